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
