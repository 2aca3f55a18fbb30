/*
 * Reads and writes the language and style settings of Option.ini, opening the file afresh through
 * TIniFile at each call, so no value is kept between calls.
 */
#include "optionini.h"

#include <QDir>

#include "inifiles.h"
#include "paths.h"

namespace OptionIni {
namespace {

const QString Language = QStringLiteral("Language");
const QString Normal = QStringLiteral("Normal");

TIniFile Ini()
{
    return TIniFile(FileName());
}

} // namespace

QString FileName()
{
    return QDir(ConfigurationFolder()).filePath(QStringLiteral("Option.ini"));
}

int LangIndex()
{
    return Ini().ReadInteger(Language, QStringLiteral("LangIndex"), DefaultLangIndex);
}

QString LangName()
{
    return Ini().ReadString(Language, QStringLiteral("LangName"), QStringLiteral("English"));
}

int StyleIndex(int def)
{
    return Ini().ReadInteger(Normal, QStringLiteral("StyleIndex"), def);
}

QString StyleName()
{
    return Ini().ReadString(Normal, QStringLiteral("StyleName"), QString::fromLatin1(DefaultStyleName));
}

bool WriteLanguage(int index, const QString& name)
{
    TIniFile ini = Ini();
    // The && stops at the first failed write, so LangIndex is not written when LangName could not
    // be.
    return ini.WriteString(Language, QStringLiteral("LangName"), name)
        && ini.WriteInteger(Language, QStringLiteral("LangIndex"), index);
}

bool WriteStyle(int index, const QString& name)
{
    TIniFile ini = Ini();
    return ini.WriteString(Normal, QStringLiteral("StyleName"), name)
        && ini.WriteInteger(Normal, QStringLiteral("StyleIndex"), index);
}

} // namespace OptionIni
