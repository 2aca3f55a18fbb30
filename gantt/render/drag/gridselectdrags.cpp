// Selections dragged out in the grid: from a pressed cell over cells, from a pressed column
// header over headers, and the range picker's auto-fill range.

#include "dragkinds.h"
#include "ganttcell.h"
#include "ganttcellautofill.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttcursors.h"
#include "ganttoptions.h"
#include "ganttselection.h"

namespace {

// Extends the selection from the pressed cell to each cell the mouse reaches. Movements over
// anything but a cell change neither the selection nor the cursor.
class TCellSelectDrag : public TDragHandler {
public:
    explicit TCellSelectDrag(TGanttChart& AChart) : TDragHandler(AChart, TOperationMode::omCellMouseDown) {}

    void Move(TShiftState Shift, int X, int Y) override
    {
        // Auto-scrolling needs the left button held; a movement without it still updates the hot
        // object.
        if (Shift.Contains(TShiftStateItem::ssLeft))
            Chart.AutoScrollTree(X, Y, 2);
        const TGanttHit hot = Chart.TrackHot(X, Y);
        // Over a header or the chart area, the movement ends here, before the cursor is set.
        if (hot.Kind != THitKind::hkCell)
            return;
        Chart.SetMoveCursor(crCross);
        // The cross cursor is set on every cell, but the selection grows only when QuickSelect
        // accepts the current shift state.
        if (Chart.QuickSelect(Shift))
            Chart.Selection()->ExtendSelectionToCell(hot.As<TGanttCell>());
    }
};

class TColumnSelectDrag : public TDragHandler {
public:
    explicit TColumnSelectDrag(TGanttChart& AChart) : TDragHandler(AChart, TOperationMode::omColumnMouseDown) {}

    void Move(TShiftState Shift, int X, int Y) override
    {
        if (Shift.Contains(TShiftStateItem::ssLeft))
            Chart.AutoScrollTree(X, Y, 0);
        const TGanttHit hot = Chart.TrackHot(X, Y);
        // All three must hold: a column header under the mouse, header quick select enabled in the
        // options, and QuickSelect accepting the shift state. Otherwise the header selection stays
        // as it was.
        if (hot.Kind == THitKind::hkColumnHeader && Chart.OptionsSelection()->HeaderColumnQuickSelect() &&
            Chart.QuickSelect(Shift))
            Chart.Selection()->ExtendSelectionToColumn(hot.As<TGanttColumn>());
    }
};

class TRangePickerDrag : public TDragHandler {
public:
    explicit TRangePickerDrag(TGanttChart& AChart) : TDragHandler(AChart, TOperationMode::omRangePickerMove) {}

    void Move(TShiftState Shift, int X, int Y) override
    {
        if (Shift.Contains(TShiftStateItem::ssLeft))
            Chart.AutoScrollTree(X, Y, 2);
        // The cell comes from GetCellAt at the raw position rather than through TrackHot. Off
        // every cell, nothing changes.
        if (TGanttCell* cell = Chart.GetCellAt(X, Y)) {
            if (Chart.OptionsSelection()->CellSelect())
                Chart.Selection()->ExtendSelectionToCell(cell);
            else
                Chart.Selection()->ExtendSelectionToRow(cell->Row());
        }
    }

    // The range the picker was dragged over is filled from the range it started with.
    bool Release(const TDragRelease&) override
    {
        TGanttSelection* selection = Chart.Selection();
        // Fills only when the chart is enabled, auto fill is on and exactly one range is selected.
        // With two ranges nothing is filled. The stored range is the source and the single
        // selected range is the target.
        if (Chart.isEnabled() && Chart.OptionsBehaviour()->AutoFillCells() && selection->SelectedRanges().size() == 1)
            Chart.GanttRangeAutoFill()->AutoFill(selection->StoreSelectionRange(), selection->SelectedRanges().front());
        // The picker's operation always ends with this release.
        return false;
    }
};

} // namespace

std::unique_ptr<TDragHandler> MakeCellSelectDrag(TGanttChart& AChart)
{
    return std::make_unique<TCellSelectDrag>(AChart);
}

std::unique_ptr<TDragHandler> MakeColumnSelectDrag(TGanttChart& AChart)
{
    return std::make_unique<TColumnSelectDrag>(AChart);
}

std::unique_ptr<TDragHandler> MakeRangePickerDrag(TGanttChart& AChart)
{
    return std::make_unique<TRangePickerDrag>(AChart);
}
