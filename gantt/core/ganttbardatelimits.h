#pragma once

// The days a bar may be moved to with the mouse: the project file holds no date outside the
// calendar, and the calendar's day 0 stands for "no date" in the cells and the group summaries,
// so a bar starting there would lose its start cell and its summary.

#include <algorithm>

#include "ganttcalendar.h"

constexpr TDateTime FirstBarStart = CalendarMinDate + 1;
constexpr TDateTime LastBarEnd = CalendarMaxDate;

// Moves the span AStart to AEnd back inside those days, keeping its length in calendar days
// where it fits.
inline void KeepSpanInCalendar(TDateTime& AStart, TDateTime& AEnd)
{
    const TDateTime length = AEnd - AStart;
    if (AEnd > LastBarEnd) {
        AEnd = LastBarEnd;
        AStart = std::max(FirstBarStart, AEnd - length);
    }
    if (AStart < FirstBarStart) {
        AStart = FirstBarStart;
        AEnd = std::min(LastBarEnd, AStart + length);
    }
}
