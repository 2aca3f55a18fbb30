// The bars' part of the drawer's layout record: only bars a paint laid out have one, it holds
// what the mouse did to the bar, and it goes with the bar, so that a later bar at the same
// address never shows the old bar's rectangle or hover.

#include <QTest>
#include <gtest/gtest.h>

#include "aoabars.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttundoredo.h"
#include "renderfixture.h"

using namespace renderfixture;

TEST(PaintLayout, OnlyPaintedBarsHaveARecordAndItLeavesWithTheBar)
{
    TSampleChart chart(2000);
    std::vector<TGanttBaseBar*> bars;
    for (TGanttRow* row : chart.AbsoluteRows())
        bars.push_back(AddBar(row, TGanttBarType::btTaskBar, EncodeDate(2025, 1, 7), EncodeDate(2025, 1, 9)));
    const TGanttLayout& layout = chart.Drawer()->Layout();
    EXPECT_EQ(layout.BarCount(), 0);

    chart.show();
    chart.Render();
    // The platform drops a move to where the pointer already is.
    QTest::mouseMove(&chart, QPoint(997, 1));
    const int painted = layout.BarCount();
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, 100);  // the bars around the screen, not the project
    const TRect drawn = PaintedBar(bars[0]).Rect;
    EXPECT_GT(drawn.Width(), 0);
    EXPECT_TRUE(PaintedBar(bars[0]).Info.AVisible);
    EXPECT_EQ(PaintedBar(bars[1999]).Rect, TRect());

    // The mouse over the bar marks it hot in the record, not in the bar.
    QTest::mouseMove(&chart, QPoint((drawn.Left + drawn.Right) / 2, (drawn.Top + drawn.Bottom) / 2));
    EXPECT_TRUE(PaintedBar(bars[0]).Hot);

    // No paint in between, and no undo entry, which would keep the deleted bar alive.
    TChartBlockUpdateGuard noPaint(&chart);
    TUndoBlockGuard noUndo(chart.UndoRedoStack());
    ASSERT_TRUE(chart.DataController()->DeleteRow(bars[0]->Row()));
    EXPECT_EQ(layout.BarCount(), painted - 1);

    // A bar made now is neither drawn nor hot until the mouse and the next paint say so.
    TGanttBaseBar* added =
        AddBar(chart.AbsoluteRows()[0], TGanttBarType::btTaskBar, EncodeDate(2025, 1, 7), EncodeDate(2025, 1, 8));
    EXPECT_EQ(PaintedBar(added).Rect, TRect());
    EXPECT_FALSE(PaintedBar(added).Hot);
}

TEST(PaintLayout, NewEventCirclesStandAtTheTasksDatesPaintedOrNot)
{
    TSampleChart chart(3);
    TGanttRow* rows[2] = {chart.AbsoluteRows()[0], chart.AbsoluteRows()[1]};
    TGanttBaseBar* tasks[2];
    for (int i = 0; i < 2; ++i)
        tasks[i] = AddBar(rows[i], TGanttBarType::btTaskBar, EncodeDate(2025, 1, 8), EncodeDate(2025, 1, 10));
    int start = 0;
    int end = 0;
    ASSERT_TRUE(chart.GanttViewXFromDate(EncodeDate(2025, 1, 8), start));
    ASSERT_TRUE(chart.GanttViewXFromDate(EncodeDate(2025, 1, 10), end));

    // The first before any paint, the second after one.
    TGanttDataController* dc = chart.DataController();
    TAOABar* unpainted = dc->AddAOAbar(tasks[0], tasks[0]->StartDate(), tasks[0]->GetEndDate(), rows[0], nullptr);
    chart.Render();
    TAOABar* painted = dc->AddAOAbar(tasks[1], tasks[1]->StartDate(), tasks[1]->GetEndDate(), rows[1], nullptr);
    for (TAOABar* activity : {unpainted, painted}) {
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(activity->AOAStartCircleNode()->X(), start);
        EXPECT_EQ(activity->AOAEndCircleNode()->X(), end + 122);
    }
    EXPECT_EQ(painted->AOAStartCircleNode()->Y(), chart.Drawer()->Layout().TableRect(rows[1]).Top);
}
