// A pressed row. Over the grid the press extends a row selection; dragged along the chart
// area it starts a new bar (or, in a group row, a range selection).

#include <cstdlib>
#include <utility>

#include "dragkinds.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcursors.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttselection.h"

namespace {

// Handler for the row-press mode. Each mouse move re-tracks the hot object first, and only when
// that is a row does it go on to extend a selection or turn the press into a new-bar or range
// drag.
class TRowPressDrag : public TDragHandler {
public:
    explicit TRowPressDrag(TGanttChart& AChart) : TDragHandler(AChart, TOperationMode::omRowMouseDown) {}

    void Move(TShiftState Shift, int X, int Y) override
    {
        // The tree autoscrolls only while the left button is held.
        if (Shift.Contains(TShiftStateItem::ssLeft))
            Chart.AutoScrollTree(X, Y, 1);
        Chart.Mouse().SetHotLeft(true);
        // TrackHot reports what lies under the mouse now; anything but a row ends this move here.
        const TGanttHit hot = Chart.TrackHot(X, Y);
        if (hot.Kind != THitKind::hkRow)
            return;
        auto* hotRow = hot.As<TGanttRow>();
        // With HotLeft set, the move extends the row selection up to the hot row, but only when
        // indicator quick-select is on and QuickSelect accepts the shift state, and then goes no
        // further.
        if (Chart.Mouse().HotLeft()) {
            if (Chart.OptionsSelection()->IndicatorRowQuickSelect() && Chart.QuickSelect(Shift))
                Chart.Selection()->ExtendSelectionToRow(hotRow);
            return;
        }
        // A row gets no second task bar by dragging.
        const TCreateNewBarType type = Chart.GanttChartView()->DragNewBarType();
        // The check runs only for task-bar drags; text, image and other bar kinds may still be
        // dragged into a row that already has a task bar.
        if (type == TCreateNewBarType::nbTaskBar && hotRow->BarCount({TGanttBarType::btTaskBar}) > 0) {
            Chart.EndMoveEarly();
            return;
        }
        // Draft bars left by an earlier move are removed before another one may be started.
        Chart.ClearDraftBars();
        // The press itself must have hit a row, because the draft is built in the pressed row and
        // not in the row now under the mouse.
        if (Chart.Mouse().Pressed().Kind != THitKind::hkRow)
            return;
        auto* pressedRow = Chart.Mouse().Pressed().As<TGanttRow>();
        // A pressed group row switches to a rectangle selection instead of starting a bar.
        if (pressedRow->IsGroupRow()) {
            Chart.SetOperationMode(TOperationMode::omSelectionRect);
            return;
        }
        const TPoint pressed = Chart.Mouse().PressPoint();
        // The mouse must have moved more than 5 pixels sideways from the press point: pressed at X
        // 100, a move to 105 does nothing and a move to 106 starts the bar. Adding bars must also
        // be allowed.
        if (std::abs(X - pressed.X) <= 5 || !Chart.OptionsBehaviour()->AddBars())
            return;
        // Text and image bars go to the multi-row mode without the info panel; the other kinds
        // show the panel at the mouse first.
        if (type == TCreateNewBarType::nbTextBar || type == TCreateNewBarType::nbImageBar) {
            Chart.SetOperationMode(TOperationMode::omStartDragNewMultiRowBar);
        } else {
            Chart.ShowBarInfoPanel(TPoint(X, Y));
            Chart.SetOperationMode(TOperationMode::omStartDragNewBar);
        }
        // The draft starts at the press point, not at the current mouse position.
        Chart.DragDraftBar(pressed.X, pressed.Y, pressedRow);
    }
};

// A row pressed twice with row dragging on: the release puts it below the row under the mouse.
// The press starts it over that row, which it holds until then.
class TRowDrag : public TDragHandler {
public:
    // FPressed is taken from the hot object at construction and stays null if that is not a row.
    explicit TRowDrag(TGanttChart& AChart)
        : TDragHandler(AChart, TOperationMode::omRowDrag),
          FPressed(AChart.Mouse().Hot().Kind == THitKind::hkRow ? AChart.Mouse().Hot().As<TGanttRow>() : nullptr)
    {
    }

    // Called when an object is freed, so that a later Release never touches a freed pressed row.
    void Forget(const TObject* AObject) override
    {
        if (AObject == FPressed)
            FPressed = nullptr;
    }

    void Move(TShiftState, int X, int Y) override
    {
        Chart.AutoScrollChart(X, Y, 1);
        // Flags the row under the mouse as the drop target in the drawer's layout for the next
        // paint.
        if (Chart.Mouse().Hot().Kind == THitKind::hkRow)
            Chart.Drawer()->Layout().Row(Chart.Mouse().Hot().As<TGanttRow>()).DraggedHot = true;
        Chart.SetMoveCursor(crSizeWE);
    }

    bool Release(const TDragRelease&) override
    {
        // FPressed is cleared at once, so a second Release finds no row to move.
        TGanttRow* pressed = std::exchange(FPressed, nullptr);
        const TGanttHit hot = Chart.Mouse().Hot();
        auto* target = hot.Kind == THitKind::hkRow ? hot.As<TGanttRow>() : nullptr;
        if (pressed)
            Chart.Drawer()->Layout().Row(pressed).DraggedHot = false;
        // Both rows are needed. The destination is one past the target's absolute index, so a
        // target at index 7 sends the pressed row to index 8, just below it.
        if (pressed && target)
            Chart.DataController()->DragRow_(pressed->AbsoluteIndex(), target->AbsoluteIndex() + 1);
        return false;
    }

private:
    TGanttRow* FPressed;
};

} // namespace

std::unique_ptr<TDragHandler> MakeRowPressDrag(TGanttChart& AChart)
{
    return std::make_unique<TRowPressDrag>(AChart);
}

std::unique_ptr<TDragHandler> MakeRowDrag(TGanttChart& AChart)
{
    return std::make_unique<TRowDrag>(AChart);
}
