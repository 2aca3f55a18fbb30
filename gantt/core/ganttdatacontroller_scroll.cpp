#include "ganttdatacontroller.h"

#include <algorithm>

#include "ganttbasebars.h"
#include "ganttcolumns.h"
#include "ganttindicator.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace {

// The band at the bottom of the control that the horizontal scroll bar takes.
constexpr int ScrollBarBand = 17;

bool TakesHeight(const TGanttRow* ARow)
{
    return ARow->Visible() && !ARow->Folded();
}

// The smallest index K of a row that takes height such that the rows K .. ALast, stacked
// from ATop, end at ALimit or above; ALast when not even it fits.
int FirstRowEndingAt(const std::vector<TGanttRow*>& ARows, int ALast, int ATop, int ALimit)
{
    int first = ALast;
    int y = ATop + (TakesHeight(ARows[static_cast<size_t>(ALast)]) ? ARows[static_cast<size_t>(ALast)]->Height() : 0);
    for (int i = ALast - 1; i >= 0; --i) {
        const TGanttRow* row = ARows[static_cast<size_t>(i)];
        if (!TakesHeight(row))
            continue;
        y += row->Height();
        if (y > ALimit)
            break;
        first = i;
    }
    return first;
}

// The grids that page their rows: the Gantt and the PERT grid by the Gantt rows (the PERT
// vertical bar scrolls the diagram, not the rows), the AOA grid by its own.
bool PagedGrid(const TCustomGanttChart* AChart, bool& AAOA)
{
    const TGraphType graph = AChart->GraphType();
    AAOA = graph == TGraphType::gtAOA;
    return graph == TGraphType::gtGantt || graph == TGraphType::gtPert || AAOA;
}

// The first shown row moves; in the AOA grid the Gantt rows move along.
void SetFirstRow(TCustomGanttChart* AChart, bool AAOA, int ARow)
{
    if (AAOA)
        AChart->SetAOATopRowIndex(ARow);
    AChart->SetTopRowIndex(ARow);
}

} // namespace

void TGanttDataController::MakeVisible(TGanttRow* ARow)
{
    if (!ARow)
        return;
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const int index = ARow->VisibleIndex();
    // A filtered or hidden row is not listed and cannot be scrolled to.
    if (index < 0 || index >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(index)] != ARow)
        return;
    // Rows are laid out below the whole header, time scales included.
    const int header = FOwner->GetHeaderHeight();
    const int limit = FOwner->ClientHeight() - ScrollBarBand;
    // Only a rectangle of the last paint counts: a row scrolled away keeps none.
    const TRowLayout& painted = PaintedRow(FOwner, ARow);
    const TRect& drawn = painted.TreeRect;
    if (painted.Drawed && drawn.Top >= header && drawn.Bottom <= limit)
        return;

    const bool aoa = FOwner->GraphType() == TGraphType::gtAOA;
    const int top = aoa ? FOwner->AOATopRowIndex() : FOwner->TopRowIndex();
    if (index < top) {
        if (aoa)
            FOwner->SetAOATopRowIndex(index);
        else
            FOwner->SetTopRowIndex(index);
        return;
    }
    SetFirstRow(FOwner, aoa, FirstRowEndingAt(rows, index, header, limit));
}

void TGanttDataController::MakeVisible(TGanttColumn* AColumn)
{
    if (!AColumn)
        return;
    FOwner->PostTreeEditor();
    const int index = AColumn->Index();
    const int fixed = FOwner->GetFixedColumnIndex();
    // A hidden column has no place, and the columns up to the fixed one never scroll.
    if (index < 0 || !AColumn->Visible() || index <= fixed)
        return;
    const int treeWidth = FOwner->GetTreeWidth();
    const TRect area(0, 0, treeWidth, FOwner->ClientHeight());
    const TRect& drawn = AColumn->FDrawedRect;
    if (area.Contains(drawn.TopLeft()) && area.Contains(TPoint(drawn.Right, drawn.Top)))
        return;

    if (index < FOwner->LeftColumnIndex()) {
        FOwner->SetLeftColumnIndex(index);
        return;
    }
    // The column becomes the last one that fits whole, beside the indicator column and the
    // columns that never scroll away.
    TGanttColumns* columns = FOwner->Columns();
    int width = FOwner->IndicatorColumn()->Visible() ? FOwner->IndicatorColumn()->Width() : 0;
    for (int j = 0; j <= fixed; ++j)
        if (columns->Items(j)->Visible())
            width += columns->Items(j)->Width();
    int first = index;
    for (int j = index; j > fixed; --j) {
        const TGanttColumn* column = columns->Items(j);
        if (!column->Visible())
            continue;
        width += column->Width();
        if (width >= treeWidth)
            break;
        first = j;
    }
    FOwner->SetLeftColumnIndex(first);
}

void TGanttDataController::MakeVisible(TGanttCell* Cell)
{
    if (!Cell)
        return;
    // The place first: storing a running edit that is refused puts the model back, which
    // frees every cell (the places stay).
    const TCellProperties where = GetCellProperties(Cell);
    FOwner->PostTreeEditor();
    if (TGanttRow* row = FOwner->GetVisibleGanttRow(where.VisibleRowIndex))
        MakeVisible(row);
    if (where.ColumnIndex >= 0 && where.ColumnIndex < FOwner->Columns()->Count())
        MakeVisible(FOwner->Columns()->Items(where.ColumnIndex));
}

void TGanttDataController::MakeVisible(TGanttBaseBar* ABar, int TimeUnitGaps)
{
    if (!ABar || !ABar->Row())
        return;
    MakeVisible(ABar->Row());
    TDateTime start = 0;
    TDateTime rightMost = 0;
    double unitDays = 0;
    if (!FOwner->GanttViewVisibleDates(start, rightMost, unitDays))
        return;
    auto inside = [&](TDateTime ADate) { return ADate > start && ADate < rightMost; };
    if (inside(ABar->StartDate()) || inside(ABar->EndDate()))
        return;
    FOwner->SetGanttViewStartDate(ABar->StartDate() - TimeUnitGaps * unitDays);
}

void TGanttDataController::ScrollPageDown()
{
    FOwner->PostTreeEditor();
    bool aoa = false;
    if (!PagedGrid(FOwner, aoa))
        return;
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const int limit = FOwner->ClientHeight() - ScrollBarBand;
    int y = FOwner->GetHeaderHeight();
    for (int i = std::max(aoa ? FOwner->AOATopRowIndex() : FOwner->TopRowIndex(), 0);
         i < static_cast<int>(rows.size()); ++i) {
        const TGanttRow* row = rows[static_cast<size_t>(i)];
        if (!TakesHeight(row))
            continue;
        y += row->Height();
        if (y > limit) {
            SetFirstRow(FOwner, aoa, std::min(i, FOwner->MaxTopRowIndex()));
            return;
        }
    }
}

void TGanttDataController::ScrollPageUp()
{
    FOwner->PostTreeEditor();
    bool aoa = false;
    if (!PagedGrid(FOwner, aoa))
        return;
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const int top = std::min(aoa ? FOwner->AOATopRowIndex() : FOwner->TopRowIndex(), static_cast<int>(rows.size()));
    int above = top - 1;
    while (above >= 0 && !TakesHeight(rows[static_cast<size_t>(above)]))
        --above;
    if (above < 0)
        return;
    const int first = FirstRowEndingAt(rows, above, FOwner->GetHeaderHeight(), FOwner->ClientHeight() - ScrollBarBand);
    SetFirstRow(FOwner, aoa, std::min(first, FOwner->MaxTopRowIndex()));
}
