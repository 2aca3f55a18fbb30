// The data controller's work on every mouse move of a drag: the drag copies follow the mouse
// in time (and, for bars that span rows, across rows), the links move the copies they join,
// and the summary copies follow their children. Only copies change; the chart commits them
// at the release.

#include <algorithm>

#include "dcabars.h"
#include "dcachartview.h"
#include "ganttbasebars.h"
#include "ganttdatacontroller.h"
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
    if (!ACopy->FOpActive && ACopy->FOpActiveConn && !ACopy->FOpActiveSumBar)
        ACopy->SetDates(ACopy->FOpStart, ACopy->FOpEnd);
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

// Every copy of every row that a drag of the bar under the mouse moves.
template <typename Pred>
std::vector<std::pair<TGanttRow*, TGanttBaseBar*>> CopiesOf(const TCustomGanttChart* AChart, Pred APred)
{
    std::vector<std::pair<TGanttRow*, TGanttBaseBar*>> result;
    for (TGanttRow* row : AChart->AbsoluteRows())
        for (auto it = row->FOpBars.rbegin(); it != row->FOpBars.rend(); ++it)
            if (APred(it->get()))
                result.emplace_back(row, it->get());
    return result;
}

} // namespace

bool TGanttDataController::DragOpBars_(TObject* FHottracked, int AX)
{
    if (!FHottracked)
        return true;
    TDateTime mouse = 0;
    if (!FOwner->GanttViewDateAbs(AX, mouse))
        return true;
    const TDateTime shift = mouse - FOwner->FInitDragStartDate;
    std::vector<TPlannedMove> moves;
    for (TGanttRow* row : FOwner->AbsoluteRows())
        for (const auto& owned : row->FOpBars) {
            TGanttBaseBar* copy = owned.get();
            ResetLinkPushed(copy);
            if (!copy->FOpActive || !copy->HasOpBarRef() || !copy->AllowHorizontalDrag())
                continue;
            moves.push_back({row, copy, copy->StartDate(), copy->StartDate() + copy->GetDuration()});
            if (copy->OpBarRef() == FHottracked)
                copy->FResizerArrow = MarkMove;
            if (copy->AllowMultiRow()) {
                // Bars that span rows keep their calendar length and do not snap.
                const TDateTime start = copy->FOpStart + shift;
                copy->SetDatesInScrollRange(copy->FOpDuration, start, start + copy->FOpDuration);
            } else {
                const TDateTime start = SnapDate(copy->FOpStart + shift);
                copy->SetDatesInScrollRange(copy->FOpEffective, start,
                                            RoundSnapDate(copy->AddEffective(start, copy->FOpEffective)));
            }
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
    ResolveConnections(nullptr, true, FOwner->FInitDragStartDate < mouse);
    RebuildSummaryBars();
    return result;
}

bool TGanttDataController::ResizeBars_(TObject* FHottracked, int AX, bool ALeft)
{
    TDateTime mouse = 0;
    if (!FOwner->GanttViewDateAbs(AX, mouse))
        return true;
    const TDateTime shift = mouse - FOwner->FInitDragStartDate;
    const double shortest = MinDuration();
    std::vector<TPlannedMove> moves;
    for (TGanttRow* row : FOwner->AbsoluteRows())
        for (const auto& owned : row->FOpBars) {
            TGanttBaseBar* copy = owned.get();
            ResetLinkPushed(copy);
            if (!copy->FOpActive || !copy->HasOpBarRef() || !copy->AllowResize())
                continue;
            moves.push_back({row, copy, copy->StartDate(), copy->StartDate() + copy->GetDuration()});
            if (copy->OpBarRef() == FHottracked)
                copy->FResizerArrow = ALeft ? MarkLeftEdge : MarkRightEdge;
            const bool free = copy->AllowMultiRow();
            if (ALeft) {
                const TDateTime latest = copy->SubtEffective(copy->FOpEnd, shortest);
                const TDateTime start = free ? std::min(copy->FOpStart + shift, latest)
                                             : std::min(SnapDate(copy->FOpStart + shift), SnapDate(latest));
                copy->SetDates(start, copy->FOpEnd);
            } else {
                const TDateTime earliest = copy->AddEffective(copy->FOpStart, shortest);
                const TDateTime end = free ? std::max(copy->FOpEnd + shift, earliest)
                                           : std::max(RoundSnapDate(copy->FOpEnd + shift), RoundSnapDate(earliest));
                copy->SetDates(copy->FOpStart, end);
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

bool TGanttDataController::DragMultiRowBarObject_(TObject* FHottracked, int AX, int AY)
{
    TDateTime mouse = 0;
    const bool hasDate = FOwner->GanttViewDateAbs(AX, mouse);
    const TDateTime shift = mouse - FOwner->FInitDragStartDate;
    TGanttRow* target = GetRowAt(AY - FOwner->FInitDragYOffset_TOP);
    // The copies move between rows' lists: walk a list taken before.
    const auto copies = CopiesOf(FOwner, [&](const TGanttBaseBar* copy) {
        return copy->AllowMultiRow() && !copy->Locked() && copy->OpBarRef() == FHottracked;
    });
    for (const auto& [row, copy] : copies) {
        copy->FResizerArrow = MarkFreeMove;
        if (copy->FOpActive && hasDate) {
            const TDateTime start = copy->FOpStart + shift;
            copy->SetDates(start, start + copy->FOpDuration);
        }
        if (target && target != row) {
            copy->SetVerticalRowOffset(0);
            target->AddMultiRowOpBar(copy);
            row->RemoveOpBarByGUID(copy->GUID());
        }
    }
    if (target)
        for (const auto& copy : target->FOpBars)
            if (copy->OpBarRef() == FHottracked)
                copy->UpdateVerticalRowOffset(AY - FOwner->FInitDragYOffset_TOP);
    return true;
}

bool TGanttDataController::ResizeMultiRowBarObject_(TObject* FHottracked, int AX, int AY, TBarMouseRegion ARegion)
{
    using R = TBarMouseRegion;
    const bool left = ARegion == R::bmrLeft || ARegion == R::bmrBottomLeft || ARegion == R::bmrTopLeft;
    const bool right = ARegion == R::bmrRight || ARegion == R::bmrTopRight || ARegion == R::bmrBottomRight;
    const bool top = ARegion == R::bmrTop || ARegion == R::bmrTopRight || ARegion == R::bmrTopLeft;
    const bool bottom = ARegion == R::bmrBottom || ARegion == R::bmrBottomRight || ARegion == R::bmrBottomLeft;
    int marker = 0;
    if (right && bottom)
        marker = 6;
    else if (right && top)
        marker = 5;
    else if (left && bottom)
        marker = 7;
    else if (left && top)
        marker = 8;
    else if (bottom)
        marker = 4;
    else if (top)
        marker = 3;
    else if (right)
        marker = MarkRightEdge;
    else if (left)
        marker = MarkLeftEdge;

    TDateTime mouse = 0;
    const bool hasDate = FOwner->GanttViewDateAbs(AX, mouse);
    const TDateTime shift = mouse - FOwner->FInitDragStartDate;
    const double shortest = MinDuration();
    const auto copies = CopiesOf(FOwner, [&](const TGanttBaseBar* copy) {
        return copy->AllowMultiRow() && copy->OpBarRef() == FHottracked;
    });
    for (auto [row, copy] : copies) {
        int y = AY;
        copy->FResizerArrow = marker;
        if (left && hasDate) {
            copy->SetDates(std::min(copy->FOpEnd - shortest, copy->FOpStart + shift), copy->FOpEnd);
            copy->UpdateWidthFromDates();
        }
        if (right && hasDate) {
            copy->SetDates(copy->FOpStart, std::max(copy->FOpEnd + shift, copy->FOpStart + shortest));
            copy->UpdateWidthFromDates();
        }
        if (bottom)
            copy->UpdateMultiRowHeight(AY + FOwner->FInitDragYOffset_BOTTOM);
        if (top) {
            // The bar grows upwards while its bottom stays.
            const TGanttBaseBar* source = copy->OpBarRef();
            if (!source)
                continue;
            y = std::min(y, source->DrawedRect().Bottom - 10);
            TGanttRow* target = GetRowAt(y - FOwner->FInitDragYOffset_TOP);
            if (target && target != row) {
                target->AddMultiRowOpBar(copy);
                row->RemoveOpBarByGUID(copy->GUID());
                copy = nullptr;
                for (const auto& candidate : target->FOpBars)
                    if (candidate->OpBarRef() == source)
                        copy = candidate.get();
                if (!copy)
                    continue;
            }
            copy->UpdateVerticalRowOffset(y - FOwner->FInitDragYOffset_TOP);
            copy->SetHeight(FOwner->FMouseClickPt.Y + source->Height() - y);
        }
    }
    return true;
}

// --- Network views -----------------------------------------------------------------------------

namespace {

// A node's place after the mouse moved from APressed to (AX, AY): its source's place shifted
// by that way and the view's scroll offset, on the view's grid, inside the view (its left and
// top spacing win when the view is too small for the node).
template <typename TView>
TPoint PlaceNode(const TPoint& ASource, int AX, int AY, const TPoint& AOffset, const TPoint& APressed,
                 const TView* AView, int AWidth, int AHeight, TPoint (*ASnap)(const TCustomGanttChart*, const TPoint&),
                 const TCustomGanttChart* AChart)
{
    TPoint p(ASource.X + AX + AOffset.X - APressed.X, ASource.Y + AY + AOffset.Y - APressed.Y);
    p = ASnap(AChart, p);
    p.X = std::max(AView->SpacingX, std::min(p.X, AView->MaxWidth - AView->SpacingX - AWidth));
    p.Y = std::max(AView->SpacingY, std::min(p.Y, AView->MaxHeight - AView->SpacingY - AHeight));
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

bool TGanttDataController::DragOpPertBars_(TObject* FHottracked, int AX, int AY)
{
    (void)FHottracked;  // every moved copy shows the mark
    const TPoint offset(FOwner->LeftPertPos(), FOwner->TopPertPos());
    for (TGanttRow* row : FOwner->AbsoluteRows()) {
        TPertBar* copy = row->FOpPertBar.get();
        const auto* source = copy ? dynamic_cast<const TPertBar*>(copy->OpBarRef()) : nullptr;
        if (!copy || !copy->FOpActive || !source)
            continue;
        copy->FResizerArrow = MarkFreeMove;
        const TPoint p = PlaceNode(TPoint(source->X(), source->Y()), AX, AY, offset, FOwner->FInitPertDragPosition,
                                   FOwner->PertChartView(), source->GetWidth(), source->Height(), PertSnap, FOwner);
        copy->SetX(p.X);
        copy->SetY(p.Y);
    }
    return true;
}

bool TGanttDataController::DragOpDcaBars_(TObject* FHottracked, int AX, int AY)
{
    (void)FHottracked;
    const TPoint offset(FOwner->LeftDcaPos(), FOwner->TopDcaPos());
    for (TGanttRow* row : FOwner->AbsoluteRows()) {
        TDcaBar* copy = row->FOpDcaBar.get();
        const auto* source = copy ? dynamic_cast<const TDcaBar*>(copy->OpBarRef()) : nullptr;
        if (!copy || !copy->FOpActive || !source)
            continue;
        copy->FResizerArrow = MarkFreeMove;
        const TPoint p = PlaceNode(TPoint(source->X(), source->Y()), AX, AY, offset, FOwner->FInitDcaDragPosition,
                                   FOwner->DcaChartView(), source->GetWidth(), source->Height(), DcaSnap, FOwner);
        copy->SetX(p.X);
        copy->SetY(p.Y);
    }
    return true;
}

bool TGanttDataController::DragOpDca_CircleNode_(TObject* FHottracked, int AX, int AY)
{
    const auto* pressed = dynamic_cast<const TDCACircleNode*>(FHottracked);
    if (!pressed)
        return true;
    const bool starts = pressed->NodeType() == TNodeType::ntStart;
    const TPoint offset(FOwner->LeftDcaPos(), FOwner->TopDcaPos());
    for (TGanttRow* row : FOwner->AbsoluteRows()) {
        TDcaBar* activity = row->FOpDcaBar.get();
        if (!activity)
            continue;
        TDCACircleNode* copy = starts ? activity->DCAStartCircleNode() : activity->DCAEndCircleNode();
        const auto* source = dynamic_cast<const TDCACircleNode*>(copy->OpBarRef());
        if (!copy->FOpActive || !source)
            continue;
        copy->FResizerArrow = MarkFreeMove;
        const TPoint p =
            PlaceNode(TPoint(source->X(), source->Y()), AX, AY, offset, FOwner->FInitDca_CircleNodeDragPosition,
                      FOwner->DcaChartView(), source->GetWidth(), source->Height(), DcaSnap, FOwner);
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
    return true;
}
