#pragma once

// What a project file can hold. An XML 1.0 document has no room for the control characters
// below the blank other than tab, line feed and carriage return, for U+FFFE and U+FFFF, or for
// a surrogate that is not half of a pair. Each such character becomes U+FFFD: where text
// enters a project (typing, pasting, answers of a service, dialogs, an opened file) and, as
// the last guard, where the writer writes it, so that every file a save writes opens again.

#include <QString>
#include <QStringView>
#include <string_view>

// A code point an XML 1.0 document can hold.
constexpr bool IsStorableChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// What stands in for a character that cannot be stored.
constexpr char16_t UnstorableReplacement = 0xFFFD;

// True when every character of the text can be stored.
bool IsStorableText(QStringView AText);
// The text with every character that cannot be stored replaced by U+FFFD (the text itself,
// shared, when there is none).
QString StorableText(const QString& AText);
// The same for UTF-8 bytes; a byte that is no part of valid UTF-8 is replaced too.
bool IsStorableUtf8(std::string_view AText);
QByteArray StorableUtf8(std::string_view AText);
