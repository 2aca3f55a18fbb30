// A bar dragged into another row: its copy follows the row under the mouse, the release
// re-creates the bar there (one undo entry).

#include "dragkinds.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"

namespace {

using om = TOperationMode;

// Runs the drag after a press has become a row change.
class TBarChangeRowDrag : public TBarDragHandler {
public:
    explicit TBarChangeRowDrag(TGanttChart& AChart) : TBarDragHandler(AChart, om::omBarChangeRow) {}

    void Move(TShiftState, int X, int Y) override
    {
        // The operation copy moves to the row under the mouse, so the target shows before anything
        // is committed.
        Chart.AutoScrollChart(X, Y, 1);
        Chart.DataController()->ChangeOpBarRow(Chart.Mouse().Pressed().Bar(), Chart.GetRowAt(Y));
        Chart.RepaintAfterMove();
    }

    bool Release(const TDragRelease& ARelease) override
    {
        // Only a left-button release commits; any other returns without changing the bars.
        if (!ARelease.Left())
            return false;
        // The bar is found again by the GUID kept when the drag began, and PertPlace passes the
        // node position taken then. The callback tells OnAfterBarChangeRow of the bar made, if a
        // handler is set.
        Chart.DataController()->CommitBarChangeRow(Chart.FindBarByGUID(FBarDrag.BarGUID), FBarDrag.PertPlace,
                                                   [this](TGanttBaseBar* made) {
                                                       if (Chart.OnAfterBarChangeRow)
                                                           Chart.OnAfterBarChangeRow(made);
                                                   });
        return false;
    }
};

} // namespace

std::unique_ptr<TDragHandler> MakeBarChangeRowDrag(TGanttChart& AChart)
{
    return std::make_unique<TBarChangeRowDrag>(AChart);
}
