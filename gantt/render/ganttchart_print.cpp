// The chart's sizes as printed pages need them.

#include <algorithm>

#include "dcachartview.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttindicator.h"
#include "ganttlegend.h"
#include "ganttnetworkservices.h"
#include "ganttrows.h"
#include "pertchartview.h"

namespace {

// Hidden columns add nothing. For example, an indicator of 20 and visible columns of 100 and 150
// give 270.
int ColumnsPrintWidth(const TGanttChart& AChart)
{
    int w = AChart.IndicatorColumn()->Visible() ? AChart.IndicatorColumn()->Width() : 0;
    const TGanttColumns* columns = AChart.Columns();
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->Items(i)->Visible())
            w += columns->Items(i)->Width();
    return w;
}

// Each visible row adds its VisibleHeight.
int RowsHeight(const TGanttChart& AChart)
{
    int h = 0;
    for (const TGanttRow* row : AChart.VisibleRows())
        h += row->VisibleHeight();
    return h;
}

} // namespace

// Only one print border is added here; GetViewGraphSize adds two.
int TGanttChart::GetTreePrintWidth() const
{
    return ColumnsPrintWidth(*this) + FDrawer->FPrintBorderWidth;
}

// For example, rows of 300, a time scale at the bottom with a header of 40, and a border of 2 give
// 342.
int TGanttChart::GetRowsPrintHeight(const TCustomTimeAxisView* AView) const
{
    int h = RowsHeight(*this);
    if (AView && AView->ShowTimeScaleAtBottom())
        h += GetHeaderHeight();
    return h + FDrawer->FPrintBorderWidth;
}

// The tree is sized to its columns alone, without the print border that GetTreePrintWidth adds.
void TGanttChart::FitTreeWidth()
{
    SetTreeWidth(ColumnsPrintWidth(*this));
}

// The height starts at the header plus the rows, and the header is counted again when the time
// scale is at the bottom. The width starts with the table when it is printed. Two borders go on
// both sides. Without the graph the result stops there; otherwise the graph width, the AOA hang
// and the legend follow.
TPoint TGanttChart::GetViewGraphSize(const TCustomTimeAxisView* AView, bool APrintTable, bool APrintGraph,
                                     TDateTime AStart, TDateTime AEnd, bool AWithLegend) const
{
    const int hh = GetHeaderHeight();
    TPoint size(0, hh + RowsHeight(*this));
    if (AView->ShowTimeScaleAtBottom())
        size.Y += hh;
    // The network views print their whole drawing, however few rows there are.
    if (AView == FGanttChartView.get()) {
        if (GraphType() == TGraphType::gtPert)
            size.Y = std::max(size.Y, hh + PertChartView()->MaxHeight());
        else if (GraphType() == TGraphType::gtDca)
            size.Y = std::max(size.Y, hh + DcaChartView()->MaxHeight());
    }
    if (APrintTable)
        size.X += ColumnsPrintWidth(*this) + GetSplitterWidth();
    const int border = 2 * FDrawer->FPrintBorderWidth;
    size.X += border;
    size.Y += border;
    if (!APrintGraph)
        return size;

    int w = 0;
    switch (GraphType()) {
    case TGraphType::gtGantt:
    case TGraphType::gtAOA:
    case TGraphType::gtSca:
        // The time-axis width is the X of AEnd measured from AStart. An empty or reversed span
        // gives a width of 0.
        if (AEnd > AStart) {
            TGetXFromDateResultState state;
            w = AView->GetXFromDate(AEnd, state, -1, AStart);
        }
        break;
    case TGraphType::gtPert:
        // A network graph is its drawing width plus 17, but never narrower than the graph area now
        // shown on screen.
        w = std::max(PertChartView()->MaxWidth() + 17, width() - GetTreeWidth() - GetSplitterWidth());
        break;
    case TGraphType::gtDca:
        w = std::max(DcaChartView()->MaxWidth() + 17, width() - GetTreeWidth() - GetSplitterWidth());
        break;
    }
    // The last row's duration in the AOA view hangs below the rows; a printed page keeps room
    // for it, above the time scale below the rows too, or the text would be pushed up across
    // its own arrow.
    if (AView == FAOAChartView.get())
        size.Y += AOALastRowHang(VisibleRows());
    const TGanttLegend* legend = FLegend.get();
    const bool withLegend = AWithLegend && legend->Visible;
    const TPoint extension = withLegend ? legend->GetExtension() : TPoint();
    // A legend below widens the graph to at least the legend's width and adds its height. A legend
    // at the right adds its width and raises the height to at least its own.
    if (withLegend && legend->Position == TGanttLegendPosition::glposBelow)
        w = std::max(w, extension.X);
    size.X += w;
    if (withLegend) {
        if (legend->Position == TGanttLegendPosition::glposRight) {
            size.X += extension.X;
            size.Y = std::max(size.Y, extension.Y);
        } else {
            size.Y += extension.Y;
        }
    }
    return size;
}

TPoint TGanttChart::GetGraphSize(bool APrintTable, bool APrintGraph, TDateTime AStart, TDateTime AEnd,
                                 bool AWithLegend) const
{
    // DCA and SCA charts report a size of (0, 0). PERT is measured through the Gantt view, whose
    // branch above uses the PERT drawing.
    switch (GraphType()) {
    case TGraphType::gtGantt:
    case TGraphType::gtPert:
        return GetViewGraphSize(FGanttChartView.get(), APrintTable, APrintGraph, AStart, AEnd, AWithLegend);
    case TGraphType::gtAOA:
        return GetViewGraphSize(FAOAChartView.get(), APrintTable, APrintGraph, AStart, AEnd, AWithLegend);
    case TGraphType::gtDca:
    case TGraphType::gtSca:
        break;
    }
    return TPoint(0, 0);
}
