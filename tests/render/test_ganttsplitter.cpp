#include <gtest/gtest.h>

#include "ganttchart.h"
#include "ganttsplitter.h"

TEST(Splitter, OpenPercentIsTheTreeWidthInTheRoomLeftRoundedHalfToEven)
{
    TGanttChart chart;
    chart.resize(1028, 400);
    TGanttSplitter* splitter = chart.Splitter();
    ASSERT_EQ(splitter->Width(), 10);
    chart.SetTreeWidth(250);
    EXPECT_DOUBLE_EQ(splitter->OpenPercent(), 25.0);
    struct Case {
        double Percent;
        int TreeWidth;
    };
    for (const Case& c : {Case{25.25, 252}, Case{25.75, 258}, Case{-3, 0}}) {
        splitter->SetOpenPercent(c.Percent);
        EXPECT_EQ(chart.TreeWidth(), c.TreeWidth) << c.Percent;
    }
    splitter->Fixed = true;
    splitter->SetOpenPercent(50);
    EXPECT_EQ(chart.TreeWidth(), 0);

    // No room left: reads 0.
    chart.resize(20, 400);
    EXPECT_EQ(splitter->OpenPercent(), 0);
}
