// A pressed bar of any view. The first movement decides what the press becomes: a move (the
// inner part dragged sideways), a resize (an end dragged), or a move into another row; a
// release without any of them selects the bar.

#include <cstdlib>

#include "aoabars.h"
#include "dcabars.h"
#include "dragkinds.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "pertbars.h"

namespace {

using om = TOperationMode;

const TGanttBarTypeSet PlannedKinds{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar,
                                    TGanttBarType::btMileStoneBar};

// A DCA event circle that both ends one activity and starts another has no move of its own.
bool HasMoveMode(const TGanttBaseBar* ABar)
{
    return ABar->BarType() != TGanttBarType::btDcaCircleNode ||
           static_cast<const TDCACircleNode*>(ABar)->NodeType() != TNodeType::ntStartEnd;
}

om MoveModeOf(const TGanttBaseBar* ABar)
{
    if (ABar->BarType() == TGanttBarType::btDcaCircleNode)
        return static_cast<const TDCACircleNode*>(ABar)->NodeType() == TNodeType::ntStart
                   ? om::omMoveDca_StartCircleNode
                   : om::omMoveDca_EndCircleNode;
    switch (ABar->BarType()) {
    case TGanttBarType::btPertBar:
        return om::omMovePertBar;
    case TGanttBarType::btDcaBar:
        return om::omMoveDcaBar;
    default:
        return MultiRowBarTypes.Contains(ABar->BarType()) ? om::omMoveBarMultiRowBar : om::omMoveBar;
    }
}

bool AskBefore(const TGanttBarCancelEvent& AEvent, TGanttBaseBar* ABar)
{
    bool cancel = false;
    if (AEvent)
        AEvent(ABar, cancel);
    return !cancel;
}

// A task bar keeps its row: the release would only re-create it in place.
bool MayChangeRow(const TGanttBaseBar* ABar)
{
    return ABar->AllowVerticalDrag() && !ABar->AllowMultiRow() && !ABar->Locked() &&
           ABar->BarType() != TGanttBarType::btTaskBar;
}

// The task bar an AOA activity or one of its event circles stands for (its row's last task
// bar, whose dates the activity shows); nullptr for anything else.
TGanttBaseBar* TaskOfAOAObject(const TGanttBaseBar* ABar)
{
    const TAOABar* activity = nullptr;
    if (ABar->BarType() == TGanttBarType::btAOACircleNode)
        activity = static_cast<const TAOACircleNode*>(ABar)->OwnerAOABar();
    else if (ABar->BarType() == TGanttBarType::btAOABar)
        activity = static_cast<const TAOABar*>(ABar);
    TGanttRow* row = activity ? activity->Row() : nullptr;
    TGanttBaseBar* task = nullptr;
    for (int i = 0; row && i < row->BarCount(); ++i)
        if (row->GetBar(i)->BarType() == TGanttBarType::btTaskBar)
            task = row->GetBar(i);
    return task;
}

class TBarPressDrag : public TBarDragHandler {
public:
    explicit TBarPressDrag(TGanttChart& AChart) : TBarDragHandler(AChart, om::omBarMouseDown) {}

    void Move(TShiftState Shift, int X, int Y) override
    {
        if (Shift.Contains(TShiftStateItem::ssLeft))
            Chart.AutoScrollTree(X, Y, 1);
        const TGanttHit hot = Chart.TrackHot(X, Y);
        TGanttBaseBar* bar = Chart.Mouse().Pressed().Bar();
        if (bar) {
            const TPoint press = Chart.Mouse().PressPoint();
            FBarDrag.Origin.Point = press;
            FBarDrag.Region = bar->GetRegion(press);
            Chart.GanttViewDateAbs(press.X, FBarDrag.Origin.Date);
        }
        if (!bar || !Chart.OptionsBehaviour()->ModifyBars())
            return;
        // One gesture starts one operation: the first check that picks one ends the movement.
        if (StartMove(bar, X, Y) || StartResize(bar, X, Y))
            return;
        if (hot.Kind == THitKind::hkRow && bar->Row() != hot.As<TGanttRow>())
            StartRowChange(bar);
    }

    bool Release(const TDragRelease& ARelease) override
    {
        if (ARelease.Left())
            SelectPressedBar(ARelease.Shift);
        return false;
    }

private:
    bool StartMove(TGanttBaseBar* ABar, int X, int Y)
    {
        const TBarMouseRegion region = FBarDrag.Region;
        const int threshold = ABar->AllowMultiRow() ? 0 : 2;
        if (region != TBarMouseRegion::bmrInner || std::abs(X - Chart.Mouse().PressPoint().X) <= threshold ||
            !HasMoveMode(ABar))
            return false;
        if (!AskBefore(Chart.OnBeforeBarMove, ABar)) {
            Chart.EndDrag();
            return true;
        }
        // An AOA event or arrow moves the task its activity stands for: its copy follows the
        // mouse and the panel shows that task's dates.
        if (TGanttBaseBar* task = TaskOfAOAObject(ABar)) {
            task->SetSelected(true);
            Chart.Mouse().SetPressedBar(task);
            FBarDrag.BarGUID = task->GUID();
            Chart.Mouse().SetPressed(task);
            ABar = task;
        }
        const om mode = MoveModeOf(ABar);
        Chart.SetOperationMode(mode);
        if (mode == om::omMoveBar)
            Chart.ShowBarInfoPanel(TPoint(X, Y));
        Chart.PrepareOpBarsForDrag();
        return true;
    }

    bool StartResize(TGanttBaseBar* ABar, int X, int Y)
    {
        if (!ABar->AllowResize())
            return false;
        const TBarMouseRegion region = FBarDrag.Region;
        om mode = om::omBarMouseDown;
        if (ABar->AllowMultiRow()) {
            if (region != TBarMouseRegion::bmrInner && region != TBarMouseRegion::bmrOuter)
                mode = om::omResizeBarMultiRowBar;
        } else if (region == TBarMouseRegion::bmrLeft) {
            mode = om::omResizeBarLeft;
        } else if (region == TBarMouseRegion::bmrRight) {
            mode = om::omResizeBarRight;
        }
        if (mode == om::omBarMouseDown)
            return false;
        if (!AskBefore(Chart.OnBeforeBarResize, ABar)) {
            Chart.EndDrag();
            return true;
        }
        if (mode != om::omResizeBarMultiRowBar)
            Chart.ShowBarInfoPanel(TPoint(X, Y));
        Chart.SetOperationMode(mode);
        Chart.PrepareOpBarsForDrag();
        return true;
    }

    void StartRowChange(TGanttBaseBar* ABar)
    {
        // The release carries this bar into the row under the mouse.
        FBarDrag.BarGUID = ABar->GUID();
        if (!MayChangeRow(ABar))
            return;
        if (!AskBefore(Chart.OnBeforeBarChangeRow, ABar)) {
            Chart.EndDrag();
            Chart.Mouse().SetPressed(nullptr);
            return;
        }
        // The bar alone plans its row: the row it goes to takes the node's place.
        FBarDrag.PertPlace = TPoint(-1, -1);
        if (TGanttRow* row = ABar->Row(); row && row->BarCount(PlannedKinds) == 1 && row->PertBar())
            FBarDrag.PertPlace = TPoint(row->PertBar()->X(), row->PertBar()->Y());
        // The release pushes the undo entry of a row change.
        Chart.SetOperationMode(om::omBarChangeRow);
        Chart.SetCollisionCheckExceptBar(ABar);
        Chart.CreateOpBarOfBar(ABar);
    }

    // Pressed and released without a drag: the bar is selected with its row (Shift adds the row).
    void SelectPressedBar(TShiftState Shift)
    {
        TGanttBaseBar* bar = Chart.Mouse().Hot().Bar();
        if (!bar)
            return;
        const bool shift = Shift.Contains(TShiftStateItem::ssShift);
        if (!shift)
            Chart.DeselectAllBars(true);
        bar->SetSelected(true);
        bar->SetSelectedDR(true);
        if (TGanttRow* row = bar->Row()) {
            Chart.Selection()->SelectRow(row->VisibleIndex(), shift ? TSelectionAddMode::omAddToSelection
                                                                    : TSelectionAddMode::omDefaultSelect);
        }
        Chart.Mouse().SetClearBarSelectionOnRightClick(!shift);
    }
};

} // namespace

std::unique_ptr<TDragHandler> MakeBarPressDrag(TGanttChart& AChart)
{
    return std::make_unique<TBarPressDrag>(AChart);
}
