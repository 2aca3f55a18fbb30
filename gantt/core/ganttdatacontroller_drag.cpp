// The data controller's work on every mouse move of a drag, once the control has turned the
// mouse into a shift of dates or a way in a network view: the drag copies follow, the links
// move the copies they join, and the summary copies follow their children. Only copies
// change; the release commits them.

#include <algorithm>

#include "dcabars.h"
#include "dcachartview.h"
#include "ganttbasebars.h"
#include "ganttbardatelimits.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "pertbars.h"
#include "pertchartview.h"

namespace {

// Markers the painters show on the copy under the mouse.
constexpr int MarkRightEdge = 1;
constexpr int MarkLeftEdge = 2;
constexpr int MarkMove = 9;
constexpr int MarkFreeMove = 11;

// A copy that a link pushed in the previous move starts from where the drag began, so that
// the links are applied afresh.
void ResetLinkPushed(TGanttBaseBar* ACopy)
{
    if (!ACopy->OpActive() && ACopy->OpActiveConn() && !ACopy->OpActiveSumBar())
        ACopy->SetDates(ACopy->OpStart(), ACopy->OpEnd());
}

// A moved copy stops at the calendar's first or last day, keeping its duration where that
// fits: a bar beyond them would make every later save unreadable, and a working-time walk cut
// off at the limit would shorten the bar. Bars that span rows keep their calendar length.
void KeepMoveInCalendar(TGanttBaseBar* ACopy, double AEffDuration)
{
    if (ACopy->AllowMultiRow()) {
        TDateTime start = ACopy->StartDate();
        TDateTime end = ACopy->EndDate();
        KeepSpanInCalendar(start, end);
        ACopy->SetDates(start, end);
        return;
    }
    if (ACopy->EndDate() >= LastBarEnd) {
        const TDateTime start = std::max(FirstBarStart, ACopy->SubtEffective(LastBarEnd, AEffDuration));
        ACopy->SetDates(start, LastBarEnd);
    }
    if (ACopy->StartDate() < FirstBarStart) {
        const TDateTime end = std::min(LastBarEnd, ACopy->AddEffective(FirstBarStart, AEffDuration));
        ACopy->SetDates(FirstBarStart, end);
    }
}

struct TPlannedMove {
    TGanttRow* Row;
    TGanttBaseBar* Copy;
    TDateTime OldStart;
    TDateTime OldEnd;  // the stored end
};

// Whether a copy at its new dates collides with another bar of its row: a real bar that
// takes part in the drag's collision test (not the copy's own), or another dragged copy.
bool Collides(const TPlannedMove& AMove)
{
    std::vector<TGanttBaseBar*> hits;
    TGanttBaseBar* copy = AMove.Copy;
    const TGanttBaseBar* source = copy->OpBarRef();
    return AMove.Row->CheckBarCollision(hits, source ? source : copy, copy->StartDate(), copy->GetEndDate(),
                                        copy->BarType()) ||
           AMove.Row->CheckOpBarCollision(hits, copy, copy->StartDate(), copy->GetEndDate(), copy->BarType());
}

} // namespace

bool TGanttDataController::DragOpBars(const TGanttBaseBar* APressed, double AShift)
{
    if (!APressed)
        return true;
    const double shift = AShift;
    std::vector<TPlannedMove> moves;
    for (TGanttRow* row : FOwner->AbsoluteRows())
        for (const auto& owned : row->OpBars()) {
            TGanttBaseBar* copy = owned.get();
            ResetLinkPushed(copy);
            if (!copy->OpActive() || !copy->HasOpBarRef() || !copy->AllowHorizontalDrag())
                continue;
            moves.push_back({row, copy, copy->StartDate(), copy->StartDate() + copy->GetDuration()});
            if (copy->OpBarRef() == APressed)
                SetResizerArrow(copy, MarkMove);
            if (copy->AllowMultiRow()) {
                // Bars that span rows keep their calendar length and do not snap.
                const TDateTime start = copy->OpStart() + shift;
                copy->SetDatesInScrollRange(copy->OpDuration(), start, start + copy->OpDuration());
            } else if (const TDateTime start = SnapDate(copy->OpStart() + shift); start == copy->OpStart()) {
                // A shift that snaps back to the bar's start moves nothing: the bar keeps its
                // end, also one that a walk over the working time would bring forward (an end
                // on a weekend), and the release then records nothing.
                copy->SetDates(copy->OpStart(), copy->OpEnd());
            } else {
                copy->SetDatesInScrollRange(copy->OpEffective(), start,
                                            RoundSnapDate(copy->AddEffective(start, copy->OpEffective())));
            }
            KeepMoveInCalendar(copy, copy->OpEffective());
        }
    // A group moves as a whole or not at all.
    bool result = true;
    for (const TPlannedMove& move : moves)
        if (Collides(move)) {
            FOwner->SetBarInfoPanelError(
                true, ResStr(TResId::rsTaskCannotBeRescheduled).replace(QLatin1String("%s"), move.Row->Number()));
            result = false;
            break;
        }
    if (!result)
        for (const TPlannedMove& move : moves)
            move.Copy->SetDates(move.OldStart, move.OldEnd);
    ResolveConnections(nullptr, true, shift > 0);
    RebuildSummaryBars();
    return result;
}

bool TGanttDataController::ResizeBars(const TGanttBaseBar* APressed, double AShift, bool ALeft)
{
    const double shift = AShift;
    const double shortest = MinDuration();
    std::vector<TPlannedMove> moves;
    for (TGanttRow* row : FOwner->AbsoluteRows())
        for (const auto& owned : row->OpBars()) {
            TGanttBaseBar* copy = owned.get();
            ResetLinkPushed(copy);
            if (!copy->OpActive() || !copy->HasOpBarRef() || !copy->AllowResize())
                continue;
            moves.push_back({row, copy, copy->StartDate(), copy->StartDate() + copy->GetDuration()});
            if (copy->OpBarRef() == APressed)
                SetResizerArrow(copy, ALeft ? MarkLeftEdge : MarkRightEdge);
            const bool free = copy->AllowMultiRow();
            if (ALeft) {
                const TDateTime latest = copy->SubtEffective(copy->OpEnd(), shortest);
                const TDateTime start = free ? std::min(copy->OpStart() + shift, latest)
                                             : std::min(SnapDate(copy->OpStart() + shift), SnapDate(latest));
                // A dragged edge stops at the calendar's first day, as the file holds none earlier.
                copy->SetDates(std::max(start, FirstBarStart), copy->OpEnd());
            } else {
                const TDateTime earliest = copy->AddEffective(copy->OpStart(), shortest);
                const TDateTime end = free ? std::max(copy->OpEnd() + shift, earliest)
                                           : std::max(RoundSnapDate(copy->OpEnd() + shift), RoundSnapDate(earliest));
                copy->SetDates(copy->OpStart(), std::min(end, LastBarEnd));
            }
        }
    bool result = true;
    for (const TPlannedMove& move : moves)
        if (Collides(move)) {
            FOwner->SetBarInfoPanelError(
                true, ResStr(TResId::rsTaskCannotBeExtended).replace(QLatin1String("%s"), move.Row->Number()));
            result = false;
            break;
        }
    if (!result)
        for (const TPlannedMove& move : moves)
            move.Copy->SetDates(move.OldStart, move.OldEnd);
    ResolveConnections(nullptr, true, !ALeft);
    return result;
}

// --- Network views -----------------------------------------------------------------------------

namespace {

// A node's place after the mouse went AWay: its source's place shifted by that way, on the
// view's grid, inside the view (its left and top spacing win when the view is too small for
// the node).
template <typename TView>
TPoint PlaceNode(const TPoint& ASource, const TPoint& AWay, const TView* AView, int AWidth, int AHeight,
                 TPoint (*ASnap)(const TCustomGanttChart*, const TPoint&), const TCustomGanttChart* AChart)
{
    TPoint p(ASource.X + AWay.X, ASource.Y + AWay.Y);
    p = ASnap(AChart, p);
    p.X = std::max(AView->SpacingX(), std::min(p.X, AView->MaxWidth() - AView->SpacingX() - AWidth));
    p.Y = std::max(AView->SpacingY(), std::min(p.Y, AView->MaxHeight() - AView->SpacingY() - AHeight));
    return p;
}

TPoint PertSnap(const TCustomGanttChart* AChart, const TPoint& APoint)
{
    return AChart->PertSnapPointAt(APoint);
}

TPoint DcaSnap(const TCustomGanttChart* AChart, const TPoint& APoint)
{
    return AChart->DcaSnapPointAt(APoint);
}

} // namespace

void TGanttDataController::DragOpPertBars(const TPoint& AWay)
{
    for (TGanttRow* row : FOwner->AbsoluteRows()) {
        TPertBar* copy = row->OpPertBar();
        const auto* source = copy ? dynamic_cast<const TPertBar*>(copy->OpBarRef()) : nullptr;
        if (!copy || !copy->OpActive() || !source)
            continue;
        SetResizerArrow(copy, MarkFreeMove);
        const TPoint p = PlaceNode(TPoint(source->X(), source->Y()), AWay, FOwner->PertChartView(), source->GetWidth(),
                                   source->Height(), PertSnap, FOwner);
        copy->SetX(p.X);
        copy->SetY(p.Y);
    }
}

void TGanttDataController::DragOpDcaBars(const TPoint& AWay)
{
    for (TGanttRow* row : FOwner->AbsoluteRows()) {
        TDcaBar* copy = row->OpDcaBar();
        const auto* source = copy ? dynamic_cast<const TDcaBar*>(copy->OpBarRef()) : nullptr;
        if (!copy || !copy->OpActive() || !source)
            continue;
        SetResizerArrow(copy, MarkFreeMove);
        const TPoint p = PlaceNode(TPoint(source->X(), source->Y()), AWay, FOwner->DcaChartView(), source->GetWidth(),
                                   source->Height(), DcaSnap, FOwner);
        copy->SetX(p.X);
        copy->SetY(p.Y);
    }
}

void TGanttDataController::DragOpDca_CircleNode(const TGanttBaseBar* APressed, const TPoint& AWay)
{
    const auto* pressed = dynamic_cast<const TDCACircleNode*>(APressed);
    if (!pressed)
        return;
    const bool starts = pressed->NodeType() == TNodeType::ntStart;
    for (TGanttRow* row : FOwner->AbsoluteRows()) {
        TDcaBar* activity = row->OpDcaBar();
        if (!activity)
            continue;
        TDCACircleNode* copy = starts ? activity->DCAStartCircleNode() : activity->DCAEndCircleNode();
        const auto* source = dynamic_cast<const TDCACircleNode*>(copy->OpBarRef());
        if (!copy->OpActive() || !source)
            continue;
        SetResizerArrow(copy, MarkFreeMove);
        const TPoint p = PlaceNode(TPoint(source->X(), source->Y()), AWay, FOwner->DcaChartView(), source->GetWidth(),
                                   source->Height(), DcaSnap, FOwner);
        copy->SetX(p.X);
        copy->SetY(p.Y);
        // The activity spans its two circles.
        const TDCACircleNode* a = activity->DCAStartCircleNode();
        const TDCACircleNode* b = activity->DCAEndCircleNode();
        activity->SetX(std::min(a->X(), b->X()));
        activity->SetY(std::min(a->Y(), b->Y()));
        activity->SetWidth(std::abs(a->X() - b->X()) + 26);
        activity->SetHeight(std::abs(a->Y() - b->Y()) + 26);
    }
}
