#include <gtest/gtest.h>

#include "chartfixture.h"
#include "ganttindicator.h"

TEST(IndicatorColumn, ANewChartNumbersItsRowsInAWhiteColumnOf100Pixels)
{
    TCountingChart chart;
    const TGanttIndicatorColumn* column = chart.IndicatorColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Caption(), QStringLiteral("No"));
    EXPECT_TRUE(column->Visible());
    EXPECT_TRUE(column->Printable());
    EXPECT_EQ(column->Width(), 100);
    EXPECT_EQ(column->Color(), clWhite);
    EXPECT_EQ(column->HeaderColor(), clWhite);
    EXPECT_EQ(column->Numeration(), TRowNumeration::rnContinuous);
    EXPECT_EQ(column->MinWidth(), 10);
    EXPECT_EQ(column->MaxWidth(), 100);
    EXPECT_TRUE(column->AutoWidth());
    EXPECT_EQ(column->VertAlignment(), TCellVerticalAlign::cvaCenter);
    EXPECT_EQ(column->HorzAlignment(), TCellHorzAlign::chaCenter);
    EXPECT_EQ(column->NodeCollapserAlign, TNodeCollapserAlign::ncRight);
    EXPECT_EQ(column->TreeNodeIndentWidth(), 10);
    EXPECT_TRUE(column->AllowResize);
    EXPECT_FALSE(column->UseRowColorAsColor);
}

TEST(IndicatorColumn, SettersRepaintAndTheNumerationPicksTheRowsNumber)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    row->FContinuousNumber = QStringLiteral("7");
    row->FHierarchicalNumber = QStringLiteral("1.2");
    TGanttIndicatorColumn* column = chart.IndicatorColumn();
    EXPECT_EQ(row->Number(), QStringLiteral("7"));

    chart.Paints = 0;
    column->SetNumeration(TRowNumeration::rnHierarchical);
    EXPECT_EQ(row->Number(), QStringLiteral("1.2"));
    column->SetNumeration(TRowNumeration::rnNone);
    EXPECT_EQ(row->Number(), QString());
    TFont font;
    font.Color = clRed;
    column->SetFontRow(font);
    column->SetWidth(40);
    EXPECT_EQ(chart.Paints, 4);
    EXPECT_EQ(column->FontRow().Color, clRed);

    // The plain fields wait for the chart's next update; a loading chart is not repainted.
    column->UseRowColorAsColor = true;
    column->NodeCollapserAlign = TNodeCollapserAlign::ncLeft;
    chart.BeginLoading();
    column->SetCaption(QStringLiteral("Nr."));
    EXPECT_EQ(chart.Paints, 4);
}
