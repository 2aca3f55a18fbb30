#pragma once

#include <QString>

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
