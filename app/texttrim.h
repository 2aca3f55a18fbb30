#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>

// The text without the characters up to the blank (controls and blanks) at both ends.
inline QString TrimControls(const QString& AText)
{
    qsizetype first = 0;
    qsizetype last = AText.size();
    while (first < last && AText[first].unicode() <= 0x20)
        ++first;
    while (last > first && AText[last - 1].unicode() <= 0x20)
        --last;
    return AText.mid(first, last - first);
}

// White space, a control character or an invisible format character: the separators (the
// blank, U+00A0, U+2028, U+2029 ...), the C0 controls, DEL and the C1 controls (U+0085 among
// them), and the format characters (U+200B, U+FEFF, the direction marks ...).
inline bool IsBlankOrInvisible(char32_t AChar)
{
    switch (QChar::category(AChar)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

// The text without white space, control and invisible format characters at both ends (a key
// copied from a page brings a no-break space, a line separator or a byte order mark along).
inline QString TrimBlanksAndInvisibles(const QString& AText)
{
    qsizetype first = 0;
    qsizetype last = AText.size();
    while (first < last) {
        const bool pair = first + 1 < last && AText[first].isHighSurrogate() && AText[first + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(AText[first], AText[first + 1]) : AText[first].unicode();
        if (!IsBlankOrInvisible(c))
            break;
        first += pair ? 2 : 1;
    }
    while (last > first) {
        const bool pair = last - 2 >= first && AText[last - 1].isLowSurrogate() && AText[last - 2].isHighSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(AText[last - 2], AText[last - 1]) : AText[last - 1].unicode();
        if (!IsBlankOrInvisible(c))
            break;
        last -= pair ? 2 : 1;
    }
    return AText.mid(first, last - first);
}

// How many of the text's first AMax UTF-16 units keep its characters whole: one fewer when the
// last of them would split a character written as two.
inline qsizetype WholeCharsSize(QStringView AText, qsizetype AMax)
{
    qsizetype size = std::min(AText.size(), AMax);
    if (size > 0 && AText[size - 1].isHighSurrogate())
        --size;
    return size;
}

// At most AMax characters of the text: a longer one is cut, its characters kept whole, and
// ends in "…".
inline QString Shortened(const QString& AText, qsizetype AMax)
{
    if (AText.size() <= AMax)
        return AText;
    return AText.left(WholeCharsSize(AText, AMax - 1)) + QChar(0x2026);
}
