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
    if (number < 1 || number > 4)
        return QCursor(Qt::ArrowCursor);
    static std::array<QCursor, 4> cursors;
    static std::array<bool, 4> loaded{};
    const int i = number - 1;
    if (!loaded[i]) {
        cursors[i] = QCursor(QPixmap(QString::fromLatin1(kNames[i])), 7, 7);
        loaded[i] = true;
    }
    return cursors[i];
}
