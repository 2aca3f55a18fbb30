#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttdrawer.h"
#include "ganttindicator.h"
#include "ganttscrollbar.h"
#include "gantttimescale.h"
#include "scrollfixture.h"

using scrollfixture::TScrollChart;

namespace {

TGanttRow* Row(TScrollChart& AChart, int AIndex)
{
    return AChart.VisibleRows()[static_cast<size_t>(AIndex)];
}

} // namespace

// 300 pixels high: rows end above 283, so twelve rows of 20 fit below the 40-pixel header.
TEST(MakeVisible, RowBecomesFirstOrLastFullyShown)
{
    TScrollChart chart(20);

    chart.MakeVisible(Row(chart, 11));  // ends at 280: shown
    EXPECT_EQ(chart.TopRowIndex(), 0);
    chart.MakeVisible(Row(chart, 15));  // below: rows 4 .. 15 fill the view
    EXPECT_EQ(chart.TopRowIndex(), 4);
    EXPECT_EQ(chart.VerticalScrollBar()->Position(), 4);
    EXPECT_EQ(chart.Drawer()->Layout().TreeRect(Row(chart, 15)).Bottom, 280);
    chart.MakeVisible(Row(chart, 2));  // above: first shown
    EXPECT_EQ(chart.TopRowIndex(), 2);

    // A folded row takes no room.
    chart.SetTopRowIndex(0);
    Row(chart, 14)->SetFolded(true);
    chart.MakeVisible(Row(chart, 19));
    EXPECT_EQ(chart.TopRowIndex(), 7);
    Row(chart, 14)->SetFolded(false);

    // Rows stand below the time scales when those are taller than the header.
    chart.SetTopRowIndex(0);
    chart.TimeScales()->Items(0)->SetHeight(60);
    chart.MakeVisible(Row(chart, 15));
    EXPECT_EQ(chart.TopRowIndex(), 5);
    EXPECT_EQ(chart.Drawer()->Layout().TreeRect(Row(chart, 15)).Bottom, 280);
}

TEST(MakeVisible, RowInTheAOAViewMovesBothRowIndices)
{
    TScrollChart chart(20);
    chart.SetGraphType(TGraphType::gtAOA);
    chart.MakeVisible(Row(chart, 15));
    EXPECT_EQ(chart.AOATopRowIndex(), 4);
    EXPECT_EQ(chart.TopRowIndex(), 4);
    EXPECT_EQ(chart.AOAVertScrollBar()->Position(), 4);
    EXPECT_EQ(chart.VerticalScrollBar()->Position(), 4);
}

TEST(MakeVisible, ColumnScrollsTheGridBesideTheFixedColumns)
{
    TScrollChart chart(3);
    chart.IndicatorColumn()->SetVisible(false);
    for (int i = 0; i < 3; ++i)
        chart.Columns()->Add()->SetWidth(100);
    chart.SetTreeWidth(250);
    TGanttColumns* columns = chart.Columns();

    chart.MakeVisible(columns->Items(1));  // wholly inside
    EXPECT_EQ(chart.LeftColumnIndex(), 0);
    chart.MakeVisible(columns->Items(3));  // right of the grid: the last that fits whole
    EXPECT_EQ(chart.LeftColumnIndex(), 2);
    EXPECT_EQ(chart.TreeScrollBar()->Position(), 2);
    chart.MakeVisible(columns->Items(0));  // left of the first shown
    EXPECT_EQ(chart.LeftColumnIndex(), 0);

    // The fixed column keeps its room: column 3 follows it directly.
    columns->Items(0)->SetFixedTillHere(true);
    chart.MakeVisible(columns->Items(3));
    EXPECT_EQ(chart.LeftColumnIndex(), 3);
    EXPECT_LE(PaintedColumn(columns->Items(3)).HeaderRect.Right, 250);
    EXPECT_EQ(chart.TreeScrollBar()->Position(), 2);
}

TEST(MakeVisible, CellShowsItsRowAndColumn)
{
    TScrollChart chart(20);
    chart.IndicatorColumn()->SetVisible(false);
    for (int i = 0; i < 3; ++i)
        chart.Columns()->Add()->SetWidth(100);
    chart.SetTreeWidth(250);
    chart.MakeVisible(Row(chart, 15)->Cells(3));
    EXPECT_EQ(chart.TopRowIndex(), 4);
    EXPECT_EQ(chart.LeftColumnIndex(), 2);
}

TEST(MakeVisible, BarMovesTheTimeAxisOnlyWhenNeitherEndShows)
{
    TScrollChart chart(20);
    TGanttChartView* view = chart.GanttChartView();
    view->SetStartDate(EncodeDate(2025, 1, 6));
    const TDateTime start = view->StartDate();
    TGanttDataController* dc = chart.DataController();

    // Its end lies in view: the axis stays.
    TGanttBaseBar* early = dc->AddTaskBar(start - 30, start + 3, Row(chart, 1));
    chart.MakeVisible(early, 2);
    EXPECT_EQ(view->StartDate(), start);

    TGanttBaseBar* late = dc->AddTaskBar(EncodeDate(2025, 6, 10), EncodeDate(2025, 6, 20), Row(chart, 16));
    chart.MakeVisible(late, 2);
    EXPECT_EQ(view->StartDate(), EncodeDate(2025, 6, 8));
    EXPECT_EQ(chart.TopRowIndex(), 5);
    EXPECT_EQ(chart.GanttScrollBar()->Position(), view->ScrollPositionOf(EncodeDate(2025, 6, 8)));
    chart.MakeVisible(late);
    EXPECT_EQ(view->StartDate(), EncodeDate(2025, 6, 8));
}

// 237 pixels high: 180 pixels for rows between the header and the scroll bar.
TEST(ScrollPage, PagesByAScreenOfRows)
{
    TScrollChart chart(20, 1000, 237);
    ASSERT_EQ(chart.VerticalScrollBar()->Max(), 11);

    chart.ScrollPageUp();  // at the top: nothing
    EXPECT_EQ(chart.TopRowIndex(), 0);
    chart.ScrollPageDown();  // rows 0 .. 8 end at 220; row 9 would end at 240
    EXPECT_EQ(chart.TopRowIndex(), 9);
    EXPECT_EQ(chart.VerticalScrollBar()->Position(), 9);
    chart.ScrollPageDown();  // no further than the bar reaches
    EXPECT_EQ(chart.TopRowIndex(), 11);
    chart.ScrollPageUp();  // row 10 becomes the last fully shown
    EXPECT_EQ(chart.TopRowIndex(), 2);
    EXPECT_TRUE(chart.ViewChanges.isEmpty());

    // Folded rows are passed over.
    chart.SetTopRowIndex(0);
    Row(chart, 3)->SetFolded(true);
    chart.ScrollPageDown();
    EXPECT_EQ(chart.TopRowIndex(), 10);
    Row(chart, 3)->SetFolded(false);

    // The PERT grid pages its rows too; the AOA grid moves both indices.
    for (TGraphType graph : {TGraphType::gtPert, TGraphType::gtAOA}) {
        chart.SetGraphType(graph);
        chart.SetTopRowIndex(0);
        chart.SetAOATopRowIndex(0);
        chart.ScrollPageDown();
        EXPECT_EQ(chart.TopRowIndex(), 9) << int(graph);
        EXPECT_EQ(graph == TGraphType::gtAOA ? chart.AOATopRowIndex() : 9, 9);
    }
    chart.SetGraphType(TGraphType::gtDca);
    chart.SetTopRowIndex(0);
    chart.ScrollPageDown();
    EXPECT_EQ(chart.TopRowIndex(), 0);
}
