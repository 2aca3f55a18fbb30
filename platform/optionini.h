#pragma once

// Option.ini in the configuration folder: the interface language (section "Language", keys
// "LangIndex" and "LangName") and the visual style (section "Normal", keys "StyleIndex" and
// "StyleName"). A missing file or key, or a value of the wrong type, reads as the default.

#include <QString>

namespace OptionIni {

QString FileName();  // <configuration folder>/Option.ini; the folder is created

inline constexpr int DefaultLangIndex = 3;  // English
inline constexpr int DefaultStyleIndex = 5;
inline constexpr const char* DefaultStyleName = "Windows10 Dark";

int LangIndex();        // as stored, default 3; may lie outside the fourteen languages
QString LangName();     // default "English"
int StyleIndex(int def = DefaultStyleIndex);
QString StyleName();    // default "Windows10 Dark"

// Writes "LangName", then "LangIndex"; false when the file cannot be written.
bool WriteLanguage(int index, const QString& name);
// Writes "StyleName", then "StyleIndex"; false when the file cannot be written.
bool WriteStyle(int index, const QString& name);

} // namespace OptionIni
