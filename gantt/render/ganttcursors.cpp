/*
 * Turns cursor numbers into QCursor objects. The chart's own numbers 1 to 4 load resource images
 * once and keep them; platform numbers map to Qt shapes; any other number gives the arrow.
 */
#include "ganttcursors.h"

#include <QPixmap>
#include <array>

#include "ganttresourcefiles.h"

QCursor GanttScreenCursor(int number)
{
    static const std::array<const char*, 4> kNames = {
        ":/gantt/DRAGBARCURSOR.png", ":/gantt/CURSORCONNECTION.png",
        ":/gantt/CURSORCONNECTIONINVALID.png", ":/gantt/DRAGBARCURSORINVALID.png"};
    EnsureRenderResources();
    // Checked before the arrays are indexed, so 0 and negative numbers never reach the cache.
    if (number < 1 || number > 4)
        return QCursor(Qt::ArrowCursor);
    static std::array<QCursor, 4> cursors;
    // Marks which slots hold a built cursor; number 3 uses slot 2 and is loaded only on its first
    // call.
    static std::array<bool, 4> loaded{};
    const int i = number - 1;
    if (!loaded[i]) {
        cursors[i] = QCursor(QPixmap(QString::fromLatin1(kNames[i])), 7, 7);
        loaded[i] = true;
    }
    return cursors[i];
}

QCursor ChartCursor(int number)
{
    switch (number) {
    case crCross: return QCursor(Qt::CrossCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    // Numbers 1 to 4 drop through the switch to the chart's own cursors, while crDefault (0) and
    // unknown numbers give the arrow.
    default: return number >= 1 && number <= 4 ? GanttScreenCursor(number) : QCursor(Qt::ArrowCursor);
    }
}
