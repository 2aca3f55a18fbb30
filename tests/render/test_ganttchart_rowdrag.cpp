/*
 * Checks that a left double press in a row's indicator column starts a row drag and that the
 * release moves the pressed row below the row under the release point. Each step reads its point
 * from the rendered layout, so the chart is rendered before points are taken, and Names lists
 * first-column texts in absolute row order for comparison.
 */
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "renderfixture.h"

using renderfixture::TSampleChart;
using OM = TOperationMode;

namespace {

QStringList Names(const TSampleChart& chart)
{
    QStringList names;
    for (const TGanttRow* row : chart.AbsoluteRows())
        names << row->Cells(0)->Text();
    return names;
}

} // namespace

// A row pressed twice in the indicator column is dragged below the row the release finds. The
// drag holds the pressed row: a row deleted meanwhile (a key, a program) moves nothing.
TEST(RowDrag, TheReleasePutsThePressedRowBelowTheRowUnderItUnlessThatRowWentMeanwhile)
{
    for (const bool deleted : {false, true}) {
        TSampleChart chart;
        chart.show();
        chart.Render();
        auto indicatorPoint = [&](int i) {
            const TRect& r = chart.Drawer()->Layout().Get(chart.AbsoluteRows()[i]).TreeRect;
            // X of 5 lies inside the indicator column; Y is the vertical middle of the row's tree
            // rectangle.
            return TPoint{5, (r.Top + r.Bottom) / 2};
        };
        const TPoint press = indicatorPoint(1);
        chart.MouseMove(TShiftState(), press.X, press.Y);
        chart.MouseDown(TMouseButton::mbLeft, TShiftState{TShiftStateItem::ssLeft, TShiftStateItem::ssDouble},
                        press.X, press.Y);
        ASSERT_EQ(chart.OperationMode(), OM::omRowDrag) << deleted;
        if (deleted) {
            ASSERT_TRUE(chart.DataController()->DeleteRow(chart.AbsoluteRows()[1]));
            // Re-rendering lets indicatorPoint(2) read the layout after the deletion, so the drop
            // point follows the shortened row list.
            chart.Render();
        }
        const TPoint drop = indicatorPoint(2);
        chart.MouseMove(TShiftState{TShiftStateItem::ssLeft}, drop.X, drop.Y);
        chart.MouseUp(TMouseButton::mbLeft, TShiftState(), drop.X, drop.Y);

        EXPECT_EQ(chart.OperationMode(), OM::omSelecting);
        const QStringList expected = deleted ? QStringList{"Task 1", "Task 3", "Task 4", "Task 5"}
                                             : QStringList{"Task 1", "Task 3", "Task 2", "Task 4", "Task 5"};
        EXPECT_EQ(Names(chart), expected) << deleted;
    }
}
