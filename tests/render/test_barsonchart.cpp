/*
 * Checks how bars on a plain, unsized chart take their width, clamp their dates and map mouse
 * positions, all through the chart's Gantt view. Each test sets the view's start date and cell
 * width, or its scroll range, then adds bars one per row with AddBarToNewRow.
 */
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttrows.h"

namespace {

// Appends a new row to the chart's row list and gives it one bar of the given kind. Returns the
// bar as the last entry of that row's bars, so the pointer lives as long as the row stays in the
// chart.
TGanttBaseBar* AddBarToNewRow(TGanttChart& chart, TGanttBarType kind, TDateTime start, TDateTime end)
{
    chart.Rows().push_back(std::make_unique<TGanttRow>(&chart));
    TGanttRow* row = chart.Rows().back().get();
    row->AppendBar(TGanttRow::CreateBar(kind, row, start, end));
    return row->Bars().back().get();
}

} // namespace

TEST(BarsOnChart, WidthComesFromTheGanttViewsAxis)
{
    TGanttChart chart;
    TGanttChartView* view = chart.GanttChartView();
    view->SetStartDate(EncodeDate(2025, 3, 3));
    view->SetGanttCellWidth(30);
    TGanttBaseBar* text = AddBarToNewRow(chart, TGanttBarType::btTextBar, EncodeDate(2025, 3, 4), EncodeDate(2025, 3, 7));
    text->UpdateWidthFromDates();
    // 4 to 7 March is three days at 30 pixels per cell: 3 × 30 = 90, the same as the view's
    // distance between the two dates.
    EXPECT_EQ(text->Width(), 90);
    EXPECT_EQ(text->Width(), view->GetXFromDate2(text->GetEndDate()) - view->GetXFromDate2(text->StartDate()));
}

TEST(BarsOnChart, ADraggedCopyStaysInTheFixedScrollRangeWithItsWorkingTime)
{
    TGanttChart chart;
    TGanttChartView* view = chart.GanttChartView();
    const TDateTime first = EncodeDate(2025, 3, 1);
    const TDateTime last = EncodeDate(2025, 3, 31);
    view->SetScrollRangeStart(first);
    view->SetScrollRangeEnd(last);
    TGanttBaseBar* bar = AddBarToNewRow(chart, TGanttBarType::btTaskBar, first + 5, first + 8);

    // Without the fixed range, or for a copy that is not dragged, the dates are taken as they are.
    bar->SetOpActive(true);
    bar->SetDatesInScrollRange(3, first - 2, first + 1);
    EXPECT_EQ(bar->StartDate(), first - 2);
    // From here the range is fixed, but the bar is not being dragged, so the end date past the
    // range is still kept.
    view->SetUseFixScrollRange(true);
    bar->SetOpActive(false);
    bar->SetDatesInScrollRange(3, last - 1, last + 2);
    EXPECT_EQ(bar->GetEndDate(), last + 2);

    bar->SetOpActive(true);
    // Both conditions now hold. The bar keeps its 3-day length and is pushed inside the range: a
    // start 2 days early becomes first..first+3, and an end 2 days late becomes last-3..last.
    bar->SetDatesInScrollRange(3, first - 2, first + 1);
    EXPECT_EQ(bar->StartDate(), first);
    EXPECT_EQ(bar->GetEndDate(), first + 3);
    bar->SetDatesInScrollRange(3, last - 1, last + 2);
    EXPECT_EQ(bar->StartDate(), last - 3);
    EXPECT_EQ(bar->GetEndDate(), last);
}

TEST(BarsOnChart, TheDateUnderTheMouseCountsFromTheChartArea)
{
    TGanttChart chart;
    TGanttChartView* view = chart.GanttChartView();
    view->SetStartDate(EncodeDate(2025, 3, 3));
    view->SetGanttCellWidth(20);
    TDateTime date = 0;
    // 50 pixels into the chart area at 20 pixels per day is 2.5 days after 3 March, which is noon
    // on 5 March. Asking for the date leaves the view's start date unchanged.
    ASSERT_TRUE(chart.GanttViewDateAbs(chart.ChartAreaLeft() + 50, date));
    EXPECT_DOUBLE_EQ(date, EncodeDate(2025, 3, 5) + 0.5);
    EXPECT_EQ(chart.GanttViewStartDate(), EncodeDate(2025, 3, 3));
}
