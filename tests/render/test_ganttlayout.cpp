// The drawer's layout record: only painted rows have one, and a row's record goes with the row,
// so that a later row at the same address never shows the old row's rectangles.

#include <gtest/gtest.h>

#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttundoredo.h"
#include "renderfixture.h"

using namespace renderfixture;

TEST(PaintLayout, OnlyPaintedRowsHaveARecordAndItLeavesWithTheRow)
{
    TSampleChart chart(2000);
    const TGanttLayout& layout = chart.Drawer()->Layout();
    EXPECT_EQ(layout.Count(), 0);

    chart.Render();
    const int painted = layout.Count();
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, 50);  // the rows on the screen, not the project
    TGanttRow* first = chart.GetVisibleGanttRow(0);
    ASSERT_TRUE(layout.Drawed(first));
    EXPECT_FALSE(layout.Drawed(chart.GetVisibleGanttRow(1999)));

    // No paint in between, and no undo entry, which would keep the deleted row alive.
    TChartBlockUpdateGuard noPaint(&chart);
    TUndoBlockGuard noUndo(chart.UndoRedoStack());
    ASSERT_TRUE(chart.DataController()->DeleteRow(first));
    EXPECT_EQ(layout.Count(), painted - 1);

    // A row made now is not painted until the next paint, wherever its memory lies.
    TGanttRow* added = chart.DataController()->AddRow();
    EXPECT_FALSE(layout.Drawed(added));
    EXPECT_EQ(layout.TreeRect(added), TRowLayout::NotDrawn);
}
