// The running mouse operation: the press names it, its handler (drag/) gets the movements and
// the release. A handler may hand over to another operation while it runs; it stays alive
// until its own call returns.

#include "dragkinds.h"
#include "ganttchart.h"
#include "ganttdrawer.h"
#include "ganttoptions.h"
#include "ganttrows.h"

bool TGanttChart::QuickSelect(TShiftState Shift) const
{
    return Shift.Contains(TShiftStateItem::ssLeft) && !Shift.Contains(TShiftStateItem::ssCtrl) &&
           OptionsSelection()->MultiSelect();
}

TGanttHit TGanttChart::TrackHot(int X, int Y)
{
    FMouse.SetHot(HitTest(X, Y, FHintInfo));
    return FMouse.Hot();
}

void TGanttChart::SetOperationMode(TOperationMode AMode)
{
    std::unique_ptr<TDragHandler> next = MakeDragHandler(*this, AMode);
    // A pressed bar's operation that becomes another hands on what the press found.
    if (next && FDrag && next->BarDrag() && FDrag->BarDrag())
        *next->BarDrag() = *FDrag->BarDrag();
    RetireDrag();
    FDrag = std::move(next);
    FOperationMode = AMode;
}

void TGanttChart::EndDrag()
{
    SetOperationMode(TOperationMode::omSelecting);
}

void TGanttChart::RetireDrag()
{
    if (!FDrag)
        return;
    if (FDragDispatchDepth > 0)
        FRetiredDrags.push_back(std::move(FDrag));
    else
        FDrag.reset();
}

void TGanttChart::DispatchDrag(const std::function<void()>& ACall)
{
    struct TDepth {
        TGanttChart& Chart;
        explicit TDepth(TGanttChart& AChart) : Chart(AChart) { ++Chart.FDragDispatchDepth; }
        ~TDepth()
        {
            if (--Chart.FDragDispatchDepth == 0)
                Chart.FRetiredDrags.clear();
        }
    } depth(*this);
    ACall();
}

void TGanttChart::MouseMoveOperation(TShiftState Shift, int X, int Y)
{
    if (TDragHandler* drag = FDrag.get())
        DispatchDrag([&] { drag->Move(Shift, X, Y); });
}

bool TGanttChart::IsRowDropAllowed(const TGanttHit& A, const TGanttHit& B, int Y) const
{
    if (A.Kind != THitKind::hkRow || B.Kind != THitKind::hkRow)
        return true;
    const auto* pressed = A.As<TGanttRow>();
    const auto* hot = B.As<TGanttRow>();
    const TRect& drawn = FDrawer->Layout().TreeRect(hot);
    const int mid = drawn.Top + drawn.Height() / 2;
    if (pressed->VisibleIndex() == hot->VisibleIndex() + 1)
        return Y < mid;
    if (hot->VisibleIndex() == pressed->VisibleIndex() + 1)
        return Y > mid;
    return true;
}
