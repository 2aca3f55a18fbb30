// A pressed row. Over the grid the press extends a row selection; dragged along the chart
// area it starts a new bar (or, in a group row, a range selection).

#include <cstdlib>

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

class TRowPressDrag : public TDragHandler {
public:
    explicit TRowPressDrag(TGanttChart& AChart) : TDragHandler(AChart, TOperationMode::omRowMouseDown) {}

    void Move(TShiftState Shift, int X, int Y) override
    {
        if (Shift.Contains(TShiftStateItem::ssLeft))
            Chart.AutoScrollTree(X, Y, 1);
        Chart.FHottrackedLeft = true;
        const TGanttHit hot = Chart.TrackHot(X, Y);
        if (hot.Kind != THitKind::hkRow)
            return;
        auto* hotRow = hot.As<TGanttRow>();
        if (Chart.FHottrackedLeft) {
            if (Chart.OptionsSelection()->IndicatorRowQuickSelect && Chart.QuickSelect(Shift))
                Chart.Selection()->ExtendSelectionToRow(hotRow);
            return;
        }
        // A row gets no second task bar by dragging.
        const TCreateNewBarType type = Chart.GanttChartView()->DragNewBarType();
        if (type == TCreateNewBarType::nbTaskBar && hotRow->BarCount({TGanttBarType::btTaskBar}) > 0) {
            Chart.FMoveEndsEarly = true;
            return;
        }
        Chart.ClearDraftBars();
        if (Chart.FInitialHottracked_MouseDown.Kind != THitKind::hkRow)
            return;
        auto* pressedRow = Chart.FInitialHottracked_MouseDown.As<TGanttRow>();
        if (pressedRow->IsGroupRow()) {
            Chart.SetOperationMode(TOperationMode::omSelectionRect);
            return;
        }
        const TPoint pressed = Chart.FMouseClickPt;
        if (std::abs(X - pressed.X) <= 5 || !Chart.OptionsBehaviour()->AddBars)
            return;
        if (type == TCreateNewBarType::nbTextBar || type == TCreateNewBarType::nbImageBar) {
            Chart.SetOperationMode(TOperationMode::omStartDragNewMultiRowBar);
        } else {
            Chart.ShowBarInfoPanel(TPoint(X, Y));
            Chart.SetOperationMode(TOperationMode::omStartDragNewBar);
        }
        Chart.DragDraftBar(pressed.X, pressed.Y, pressedRow);
    }
};

// A row pressed twice with row dragging on: the release puts it below the row under the mouse.
class TRowDrag : public TDragHandler {
public:
    explicit TRowDrag(TGanttChart& AChart) : TDragHandler(AChart, TOperationMode::omRowDrag) {}

    void Move(TShiftState, int X, int Y) override
    {
        Chart.AutoScrollChart(X, Y, 1);
        if (Chart.FHottracked.Kind == THitKind::hkRow)
            Chart.Drawer()->Layout().Row(Chart.FHottracked.As<TGanttRow>()).DraggedHot = true;
        Chart.mmcCursor = crSizeWE;
    }

    bool Release(const TDragRelease&) override
    {
        auto* pressed = static_cast<TGanttRow*>(Chart.FRowMouseDownObj);
        const TGanttHit hot = Chart.FHottracked;
        auto* target = hot.Kind == THitKind::hkRow ? hot.As<TGanttRow>() : nullptr;
        Chart.FRowMouseDownObj = nullptr;
        if (pressed)
            Chart.Drawer()->Layout().Row(pressed).DraggedHot = false;
        if (pressed && target)
            Chart.DataController()->DragRow_(pressed->AbsoluteIndex(), target->AbsoluteIndex() + 1);
        return false;
    }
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
