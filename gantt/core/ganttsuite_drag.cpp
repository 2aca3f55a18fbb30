// What the control does with the picture of its last paint: the row and cell under a client
// point, and the drag copies of bars that span rows, which are placed in the painted rows
// (their height and offset in the row are pixels of the chart area).

#include <algorithm>

#include "ganttbardatelimits.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttsuite.h"

TGanttRow* TCustomGanttChart::GetRowAt(int Y) const
{
    for (TGanttRow* row : FVisibleRows) {
        const TRowLayout& painted = PaintedRow(this, row);
        // A row counts only if the last paint drew it and Y lies in its grid band, top inclusive
        // and bottom exclusive. The scan follows VisibleRows, so the first match in grid order
        // wins.
        if (painted.Drawed && painted.TreeRect.Top <= Y && Y < painted.TreeRect.Bottom)
            return row;
    }
    return nullptr;
}

TGanttCell* TCustomGanttChart::GetCellAt(int X, int Y) const
{
    // The row is found first, so a point between rows or below the last row gives nil before any
    // column is tested.
    TGanttRow* row = GetRowAt(Y);
    if (!row)
        return nullptr;
    for (int i = 0; i < FColumns->Count(); ++i) {
        const TRect& header = PaintedColumn(FColumns->Items(i)).HeaderRect;
        // The test point sits just inside the header's top, so only the header's horizontal span
        // decides. A column index beyond the row's cells gives nil rather than another column.
        if (header.Contains(TPoint(X, header.Top + 2)))
            return i < row->CellCount() ? row->Cells(i) : nullptr;
    }
    return nullptr;
}

namespace {

// Every copy of every row that a drag of the pressed bar moves.
template <typename Pred>
std::vector<std::pair<TGanttRow*, TGanttBaseBar*>> CopiesOf(const TCustomGanttChart* AChart, Pred APred)
{
    std::vector<std::pair<TGanttRow*, TGanttBaseBar*>> result;
    // Each row's drag copies are listed last to first. The result is built before any copy moves,
    // so the moves below cannot disturb the walk.
    for (TGanttRow* row : AChart->AbsoluteRows())
        for (auto it = row->OpBars().rbegin(); it != row->OpBars().rend(); ++it)
            if (APred(it->get()))
                result.emplace_back(row, it->get());
    return result;
}

// Markers the painters show on the copy under the mouse.
constexpr int MarkRightEdge = 1;
constexpr int MarkLeftEdge = 2;
constexpr int MarkFreeMove = 11;

} // namespace

void TCustomGanttChart::DragMultiRowBarObject(const TGanttBaseBar* APressed, const TDragOrigin& AOrigin, int AX,
                                              int AY)
{
    TDateTime mouse = 0;
    const bool hasDate = GanttViewDateAbs(AX, mouse);
    // Every copy shifts by the same date difference. Example: drag began at date 10.0, mouse now
    // at 12.5, so shift is 2.5; a copy starting at 3.0 with duration 4 becomes 5.5 to 9.5. The
    // shift is used only when hasDate is true.
    const TDateTime shift = mouse - AOrigin.Date;
    // The row is looked up with the bar's top, not the mouse point, so the bar lands where its top
    // edge is.
    TGanttRow* target = GetRowAt(AY - AOrigin.OffsetTop);
    // The copies move between rows' lists: walk a list taken before.
    const auto copies = CopiesOf(this, [&](const TGanttBaseBar* copy) {
        // Locked copies neither move in time nor change rows.
        return copy->AllowMultiRow() && !copy->Locked() && copy->OpBarRef() == APressed;
    });
    for (const auto& [row, copy] : copies) {
        SetResizerArrow(copy, MarkFreeMove);
        if (copy->OpActive() && hasDate) {
            TDateTime start = copy->OpStart() + shift;
            TDateTime end = start + copy->OpDuration();
            KeepSpanInCalendar(start, end);
            copy->SetDates(start, end);
        }
        // The copy joins the target row before it leaves its own. Its offset resets and is set
        // again for the new row below.
        if (target && target != row) {
            copy->SetVerticalRowOffset(0);
            target->AddMultiRowOpBar(copy);
            row->RemoveOpBarByGUID(copy->GUID());
        }
    }
    // After all moves, each copy of the pressed bar in the target row takes its offset in the row
    // from the bar's top.
    if (target)
        for (const auto& copy : target->OpBars())
            if (copy->OpBarRef() == APressed)
                copy->UpdateVerticalRowOffset(AY - AOrigin.OffsetTop);
}

void TCustomGanttChart::ResizeMultiRowBarObject(const TGanttBaseBar* APressed, const TDragOrigin& AOrigin, int AX,
                                                int AY, TBarMouseRegion ARegion)
{
    using R = TBarMouseRegion;
    // Corners count for both of their edges; for example, bmrTopLeft sets left and top. A region
    // that is none of these leaves every flag false and marker 0.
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
    const bool hasDate = GanttViewDateAbs(AX, mouse);
    const TDateTime shift = mouse - AOrigin.Date;
    const double shortest = FDataController->MinDuration();
    const auto copies = CopiesOf(this, [&](const TGanttBaseBar* copy) {
        return copy->AllowMultiRow() && copy->OpBarRef() == APressed;
    });
    // The copy is taken by value so that the top case can point it at the copy found in the new
    // row.
    for (auto [row, copy] : copies) {
        int y = AY;
        SetResizerArrow(copy, marker);
        // An edge stops at the calendar's first or last day.
        if (left && hasDate) {
            // The start stays at least shortest before the end. Example: end 20, shortest 1, start
            // 10, shift 15 gives min(19, 25), which is 19.
            copy->SetDates(std::max(FirstBarStart, std::min(copy->OpEnd() - shortest, copy->OpStart() + shift)),
                           copy->OpEnd());
            copy->UpdateWidthFromDates();
        }
        if (right && hasDate) {
            // The end stays at least shortest after the start, and no later than LastBarEnd.
            copy->SetDates(copy->OpStart(),
                           std::min(LastBarEnd, std::max(copy->OpEnd() + shift, copy->OpStart() + shortest)));
            copy->UpdateWidthFromDates();
        }
        if (bottom)
            copy->UpdateMultiRowHeight(AY + AOrigin.OffsetBottom);
        if (top) {
            // The bar grows upwards while its bottom stays.
            const TGanttBaseBar* source = copy->OpBarRef();
            if (!source)
                continue;
            // The top edge can come no closer than 10 pixels to the source's painted bottom.
            y = std::min(y, PaintedBar(source).Rect.Bottom - 10);
            TGanttRow* target = GetRowAt(y - AOrigin.OffsetTop);
            if (target && target != row) {
                target->AddMultiRowOpBar(copy);
                row->RemoveOpBarByGUID(copy->GUID());
                copy = nullptr;
                // After the move, the copy is sought again in the target row by its source. The
                // last match wins, and none skips this copy.
                for (const auto& candidate : target->OpBars())
                    if (candidate->OpBarRef() == source)
                        copy = candidate.get();
                if (!copy)
                    continue;
            }
            copy->UpdateVerticalRowOffset(y - AOrigin.OffsetTop);
            // The height runs from y down to the source's bottom. Example: pressed Y 100, source
            // height 30, y 80 gives 50.
            copy->SetHeight(AOrigin.Point.Y + source->Height() - y);
        }
    }
}
