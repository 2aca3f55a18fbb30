// Qt's mouse events in the chart's terms (button, shift state, client point), handed to the
// press, movement and release steps; and the cursor shown over the whole screen.

#include "ganttchart.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include "ganttcursors.h"

void TGanttChart::SetScreenCursor(int ACursor)
{
    if (ACursor == crDefault) {
        if (FScreenCursor != crDefault)
            QGuiApplication::restoreOverrideCursor();
    } else if (FScreenCursor != crDefault) {
        QGuiApplication::changeOverrideCursor(ChartCursor(ACursor));
    } else {
        QGuiApplication::setOverrideCursor(ChartCursor(ACursor));
    }
    FScreenCursor = ACursor;
}

// --- Qt events ----------------------------------------------------------------------------

void TGanttChart::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseDown(MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGanttChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseDown(MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons(), true), p.x(),
              p.y());
}

void TGanttChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseMove(ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGanttChart::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseUp(MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGanttChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Nothing is under a pointer that left the control: the hot marks go.
    if (FOperationMode == TOperationMode::omSelecting)
        MouseMove(TShiftState(), -1, -1);
}
