#pragma once

#include <QCursor>

// The chart's own screen cursors, by the numbers the mouse handlers set.
enum TGanttScreenCursor : int {
    crDragBar = 1,              // a bar is moved
    crConnection = 2,           // a link is drawn to a valid target
    crConnectionInvalid = 3,    // a link is drawn, target not valid
    crDragBarInvalid = 4,       // a locked bar is moved
};

// The cursor of that number (32 x 32, hot spot at 7, 7); created on first use, since
// cursors need the GUI application. Any other number gives the arrow.
QCursor GanttScreenCursor(int number);

// The platform cursors the mouse handlers choose, by their platform numbers.
enum TGanttCursor : int {
    crDefault = 0,
    crCross = -3,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crHSplit = -14,
    crVSplit = -15,
    crNo = -18,
    crHandPoint = -21,
};

// The cursor of a platform number above or one of the chart's own numbers 1 to 4; the arrow
// for any other.
QCursor ChartCursor(int number);
