// Bringing rows, columns, cells and bars into view and paging the grid: pixel work on the
// control's client area and what its last paint drew.

#include "ganttchart.h"

#include <algorithm>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "ganttlayout.h"
#include "ganttnetworkservices.h"
#include "ganttrows.h"

namespace {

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

// How far down rows show whole: above the horizontal scroll bar and, in the AOA view, above the
// time scale below the rows, which is painted over the lanes further down; the last row keeps
// the duration that hangs below it above the time scale too, as the scroll range does.
int RowsShownTo(const TGanttChart* AChart, bool ALastRow)
{
    int limit = AChart->ClientHeight() - TGanttChart::ScrollBarBand;
    if (AChart->GraphType() == TGraphType::gtAOA && AChart->AOAChartView()->ShowTimeScaleAtBottom()) {
        limit -= AChart->GetHeaderHeight();
        if (ALastRow)
            limit -= AOALastRowHang(AChart->VisibleRows());
    }
    return limit;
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

void TGanttChart::MakeVisible(TGanttRow* ARow)
{
    if (!ARow)
        return;
    const std::vector<TGanttRow*>& rows = VisibleRows();
    const int index = ARow->VisibleIndex();
    // A filtered or hidden row is not listed and cannot be scrolled to.
    if (index < 0 || index >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(index)] != ARow)
        return;
    // Rows are laid out below the whole header, time scales included.
    const int header = GetHeaderHeight();
    const int limit = RowsShownTo(this, ARow == rows.back());
    // Only a rectangle of the last paint counts: a row scrolled away keeps none.
    const TRowLayout& painted = PaintedRow(this, ARow);
    const TRect& drawn = painted.TreeRect;
    if (painted.Drawed && drawn.Top >= header && drawn.Bottom <= limit)
        return;

    const bool aoa = GraphType() == TGraphType::gtAOA;
    const int top = aoa ? AOATopRowIndex() : TopRowIndex();
    if (index < top) {
        if (aoa)
            SetAOATopRowIndex(index);
        else
            SetTopRowIndex(index);
        return;
    }
    SetFirstRow(this, aoa, FirstRowEndingAt(rows, index, header, limit));
}

void TGanttChart::MakeVisible(TGanttColumn* AColumn)
{
    if (!AColumn)
        return;
    PostTreeEditor();
    const int index = AColumn->Index();
    const int fixed = GetFixedColumnIndex();
    // A hidden column has no place, and the columns up to the fixed one never scroll.
    if (index < 0 || !AColumn->Visible() || index <= fixed)
        return;
    const int treeWidth = GetTreeWidth();
    const TRect area(0, 0, treeWidth, ClientHeight());
    const TRect& drawn = PaintedColumn(AColumn).HeaderRect;
    if (area.Contains(drawn.TopLeft()) && area.Contains(TPoint(drawn.Right, drawn.Top)))
        return;

    if (index < LeftColumnIndex()) {
        SetLeftColumnIndex(index);
        return;
    }
    // The column becomes the last one that fits whole, beside the indicator column and the
    // columns that never scroll away.
    TGanttColumns* columns = Columns();
    int width = IndicatorColumn()->Visible() ? IndicatorColumn()->Width() : 0;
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
    SetLeftColumnIndex(first);
}

void TGanttChart::MakeVisible(TGanttCell* Cell)
{
    if (!Cell)
        return;
    // The place first: storing a running edit that is refused puts the model back, which
    // frees every cell (the places stay).
    const TCellProperties where = FDataController->GetCellProperties(Cell);
    PostTreeEditor();
    if (TGanttRow* row = GetVisibleGanttRow(where.VisibleRowIndex))
        MakeVisible(row);
    if (where.ColumnIndex >= 0 && where.ColumnIndex < Columns()->Count())
        MakeVisible(Columns()->Items(where.ColumnIndex));
}

bool TGanttChart::CellShownToward(const TGanttCell* ACell, TGridEdge AEdge) const
{
    const TRect& r = PaintedCellRect(this, ACell);
    switch (AEdge) {
    case TGridEdge::geTop: return r.Left != -1;
    case TGridEdge::geBottom:
        return r.Bottom != -1 && r.Bottom <= RowsShownTo(this, !VisibleRows().empty() && ACell->Row() == VisibleRows().back());
    case TGridEdge::geRight: return r.Right != -1 && r.Right <= GetTreeWidth();
    case TGridEdge::geLeft: {
        const TGanttIndicatorColumn* indicator = IndicatorColumn();
        const int indicatorWidth = indicator && indicator->Visible() ? indicator->Width() : 0;
        return r.Left != -1 && r.Left >= indicatorWidth;
    }
    }
    return true;
}

void TGanttChart::MakeVisible(TGanttBaseBar* ABar, int TimeUnitGaps)
{
    if (!ABar || !ABar->Row())
        return;
    MakeVisible(ABar->Row());
    TDateTime start = 0;
    TDateTime rightMost = 0;
    double unitDays = 0;
    if (!GanttViewVisibleDates(start, rightMost, unitDays))
        return;
    auto inside = [&](TDateTime ADate) { return ADate > start && ADate < rightMost; };
    if (inside(ABar->StartDate()) || inside(ABar->EndDate()))
        return;
    SetGanttViewStartDate(ABar->StartDate() - TimeUnitGaps * unitDays);
}

void TGanttChart::ScrollPageDown()
{
    PostTreeEditor();
    bool aoa = false;
    if (!PagedGrid(this, aoa))
        return;
    const std::vector<TGanttRow*>& rows = VisibleRows();
    const int limit = RowsShownTo(this, false);
    int y = GetHeaderHeight();
    for (int i = std::max(aoa ? AOATopRowIndex() : TopRowIndex(), 0);
         i < static_cast<int>(rows.size()); ++i) {
        const TGanttRow* row = rows[static_cast<size_t>(i)];
        if (!TakesHeight(row))
            continue;
        y += row->Height();
        if (y > limit) {
            SetFirstRow(this, aoa, std::min(i, MaxTopRowIndex()));
            return;
        }
    }
}

void TGanttChart::ScrollPageUp()
{
    PostTreeEditor();
    bool aoa = false;
    if (!PagedGrid(this, aoa))
        return;
    const std::vector<TGanttRow*>& rows = VisibleRows();
    const int top = std::min(aoa ? AOATopRowIndex() : TopRowIndex(), static_cast<int>(rows.size()));
    int above = top - 1;
    while (above >= 0 && !TakesHeight(rows[static_cast<size_t>(above)]))
        --above;
    if (above < 0)
        return;
    const int first = FirstRowEndingAt(rows, above, GetHeaderHeight(), RowsShownTo(this, false));
    SetFirstRow(this, aoa, std::min(first, MaxTopRowIndex()));
}
