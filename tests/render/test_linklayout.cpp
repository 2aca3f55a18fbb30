// The links' part of the drawer's layout record: a route and a hover flag only for the links a
// paint routed, gone with the link, so that a later link at the same address starts unrouted.

#include <QTest>
#include <gtest/gtest.h>

#include "ganttbarconnections.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttundoredo.h"
#include "renderfixture.h"

using namespace renderfixture;

TEST(LinkLayout, OnlyRoutedLinksHaveARecordAndItLeavesWithTheLink)
{
    constexpr int Rows = 2000;
    TSampleChart chart(Rows);
    std::vector<TGanttBaseBar*> bars;
    {
        TChartBlockUpdateGuard noPaint(&chart);
        for (int i = 0; i < Rows; ++i)
            bars.push_back(AddBar(chart.GetVisibleGanttRow(i), TGanttBarType::btTaskBar,
                                  EncodeDate(2025, 1, 11) + i % 20, EncodeDate(2025, 1, 12) + i % 20));
        for (int i = 1; i < Rows; ++i)
            ASSERT_NE(chart.DataController()->AddConnection(bars[i - 1], bars[i], TBarConnectionType::bcStartToStart,
                                                            false),
                      nullptr);
    }
    const TGanttLayout& layout = chart.Drawer()->Layout();
    EXPECT_EQ(layout.LinkCount(), 0);

    chart.show();
    chart.Render();
    const int routed = layout.LinkCount();
    EXPECT_GT(routed, 0);
    EXPECT_LT(routed, 50);  // the links around the screen, not the project
    TBarConnection* first = chart.DataController()->GetConnection(0);
    ASSERT_GE(PaintedLink(first).Points.size(), 2u);
    EXPECT_TRUE(PaintedLink(chart.DataController()->GetConnection(Rows - 2)).Points.empty());

    // The mouse on the route makes it hot; off every link, no record stays hot.
    // Halfway along the route's last leg, in the chart area and off both bars.
    const TPtsArray& route = PaintedLink(first).Points;
    const TPoint& a = route[route.size() - 2];
    const TPoint& b = route.back();
    const TPoint on((a.X + b.X) / 2, (a.Y + b.Y) / 2);
    ASSERT_GT(on.X, 302);
    QTest::mouseMove(&chart, QPoint(on.X, on.Y));
    EXPECT_TRUE(PaintedLink(first).Hot);
    // The same row, far right of its bar and of every link.
    QTest::mouseMove(&chart, QPoint(950, on.Y));
    EXPECT_FALSE(PaintedLink(first).Hot);

    TChartBlockUpdateGuard noPaint(&chart);
    TUndoBlockGuard noUndo(chart.UndoRedoStack());
    ASSERT_TRUE(chart.DataController()->RemoveConnection(first));
    EXPECT_EQ(layout.LinkCount(), routed - 1);

    TBarConnection* added =
        chart.DataController()->AddConnection(bars[0], bars[1], TBarConnectionType::bcFinishToStart, false);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(PaintedLink(added).Points.empty());
    EXPECT_FALSE(added->HitTest(on.X, on.Y));
}
