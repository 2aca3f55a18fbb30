// Gantt bars moved or resized at one end: the drag copies follow the date under the mouse and
// the bar info panel shows the pressed bar's new dates; the release makes the copies the bars.

#include "dragkinds.h"
#include "ganttbarinfopanel.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttcursors.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"

namespace {

using om = TOperationMode;

class TBarMoveDrag : public TBarDragHandler {
public:
    TBarMoveDrag(TGanttChart& AChart, om AMode) : TBarDragHandler(AChart, AMode) {}

    void Move(TShiftState, int X, int Y) override
    {
        TGanttBaseBar* bar = Chart.Mouse().Pressed().Bar();
        if (!bar)
            return;
        const bool move = Mode() == om::omMoveBar;
        const bool left = Mode() == om::omResizeBarLeft;
        // The caption goes first, which clears the error of the previous movement; the shift
        // may set a new one. The dates are the copy's after the shift, as the grid and the
        // release show them.
        TGanttBaseBar* copy = DraggedCopy();
        if (copy) {
            const TResId caption =
                move ? TResId::rsDragMoveTask : left ? TResId::rsDragMoveStart : TResId::rsDragMoveFinish;
            Chart.SetBarInfoPanelText(ResStr(caption), Chart.BarInfoPanel()->Subtext, QString(),
                                      QStringLiteral("ESCAPE"));
        }
        Chart.AutoScrollChart(X, Y, 0);
        if (move)
            Chart.SetMoveCursor(bar->Locked() ? crDragBarInvalid : crDragBar);
        else
            Chart.SetMoveCursor(crSizeWE);
        // A point outside the time axis moves nothing.
        if (TDateTime mouse = 0; Chart.GanttViewDateAbs(X, mouse)) {
            const double shift = mouse - FBarDrag.Origin.Date;
            if (move)
                Chart.DataController()->DragOpBars(bar, shift);
            else
                Chart.DataController()->ResizeBars(bar, shift, left);
        }
        if (copy && (copy = DraggedCopy()))
            Chart.BarInfoPanel()->Subtext = TGanttChart::BarInfoPanelBarText(copy->StartDate(), copy->GetEndDate(),
                                                                             copy->GetEffectiveDuration());
        Chart.RepaintAfterMove();
    }

    TGanttBaseBar* DraggedCopy() const override
    {
        const TGanttBaseBar* bar = Chart.Mouse().Pressed().Bar();
        return bar ? Chart.FindOpBarByGUID(bar->GUID()) : nullptr;
    }

    bool Release(const TDragRelease& ARelease) override
    {
        CommitDraggedBars(Chart, FBarDrag.BarGUID, ARelease.Moved, true, Mode() != om::omMoveBar);
        return false;
    }
};

} // namespace

std::unique_ptr<TDragHandler> MakeBarMoveDrag(TGanttChart& AChart, TOperationMode AMode)
{
    return std::make_unique<TBarMoveDrag>(AChart, AMode);
}

void CommitDraggedBars(TGanttChart& AChart, const TGUID& ABarGUID, bool ACommit, bool ARebuild, bool AResize)
{
    TGanttDataController* controller = AChart.DataController();
    if (!ACommit) {
        // Nothing changed: the bars only catch up with what the drag showed on the copies.
        if (ARebuild) {
            controller->RebuildSummaryBars();
            controller->RefreshCriticalPath();
        }
        AChart.Mouse().SetPressedBar(AChart.FindBarByGUID(ABarGUID));
        return;
    }
    AChart.Mouse().SetPressedBar(
        controller->CommitBarDrag(ABarGUID, AResize, ARebuild, [&AChart, AResize](TGanttBaseBar* bar) {
            const TGanttBarEvent& event = AResize ? AChart.OnAfterBarResize : AChart.OnAfterBarMove;
            if (event)
                event(bar);
        }));
}
