// Links on the chart area: routes from the bars' layout, state colours, arrow heads, the
// critical overlay, and links whose bars lie far from the rows on screen.

#include <gtest/gtest.h>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "renderfixture.h"

using namespace renderfixture;

namespace {

constexpr TColor BarColor = 0x208040;
constexpr TColor LinkColor = 0xA05000;

TDateTime Day(int n)
{
    return EncodeDate(2025, 1, 6) + n;
}

TGanttBaseBar* AddTask(TGanttRow* row, int fromDay, int toDay)
{
    TGanttBaseBar* bar = AddBar(row, TGanttBarType::btTaskBar, Day(fromDay), Day(toDay));
    bar->SetColor(BarColor);
    bar->EditTextSettings([](TGanttTextSettings& texts) {
        texts.TextLeftTaskName = texts.TextRightDurationText = false;
        texts.TextLeftDurationText = texts.TextRightTaskName = false;
        texts.TextLeft = texts.TextRight = QString();
    });
    return bar;
}

TBarConnection* Link(TGanttChart& chart, TGanttBaseBar* from, TGanttBaseBar* to, TBarConnectionType type)
{
    TBarConnection* link = chart.DataController()->AddConnection(from, to, type, false);
    link->SetColor(LinkColor);
    return link;
}

// The colour halfway along the route's segment i.
TColor SegmentColor(const QImage& image, const TBarConnection* link, size_t i, TPoint shift = TPoint(0, 0))
{
    const TPoint& a = PaintedLink(link).Points[i];
    const TPoint& b = PaintedLink(link).Points[i + 1];
    return PixelColor(image, (a.X + b.X) / 2 + shift.X, (a.Y + b.Y) / 2 + shift.Y);
}

} // namespace

TEST(LinkPainter, EveryLinkTypeRunsBetweenItsBarEdgesWithItsArrowHead)
{
    TSampleChart chart(8);
    using bc = TBarConnectionType;
    struct Case {
        bc Type;
        bool EndsAtLeft;    // the route ends at the target's start
        int ArrowSide;      // where the head's body lies from its tip: -1 left, +1 right
    };
    for (const Case& c : {Case{bc::bcFinishToStart, true, -1}, Case{bc::bcStartToStart, true, -1},
                          Case{bc::bcFinishToFinish, false, +1}, Case{bc::bcStartToFinish, false, +1}}) {
        chart.DataController()->FreeConnections();
        for (TGanttRow* row : chart.AbsoluteRows())
            row->ClearBars();
        TGanttBaseBar* a = AddTask(chart.GetVisibleGanttRow(1), 2, 4);
        TGanttBaseBar* b = AddTask(chart.GetVisibleGanttRow(4), 9, 12);
        TBarConnection* link = Link(chart, a, b, c.Type);
        const QImage& image = chart.Render();
        ASSERT_GE(PaintedLink(link).Points.size(), 4u);
        const TRect from = PaintedBar(a).Rect;
        const TRect to = PaintedBar(b).Rect;
        const TPoint start = PaintedLink(link).Points.front();
        const TPoint end = PaintedLink(link).Points.back();
        const bool startsAtLeft = c.Type == bc::bcStartToStart || c.Type == bc::bcStartToFinish;
        EXPECT_EQ(start.X, startsAtLeft ? from.Left : from.Right) << int(c.Type);
        EXPECT_EQ(end.X, c.EndsAtLeft ? to.Left : to.Right) << int(c.Type);
        // At mid-height of the bars' layout bands.
        const TRect fromBand = PaintedBar(a).Info.ARect;
        const TRect toBand = PaintedBar(b).Info.ARect;
        EXPECT_EQ(start.Y, fromBand.Top + fromBand.Height() / 2);
        EXPECT_EQ(end.Y, toBand.Top + toBand.Height() / 2);
        EXPECT_GT(end.Y, to.Top);
        EXPECT_LT(end.Y, to.Bottom);
        for (size_t i = 0; i + 1 < PaintedLink(link).Points.size(); ++i)
            EXPECT_EQ(SegmentColor(image, link, i), LinkColor) << int(c.Type) << " segment " << i;
        // The head: filled on the side the link comes from, reaching 5 pixels back.
        EXPECT_EQ(PixelColor(image, end.X + 3 * c.ArrowSide, end.Y - 2), LinkColor) << int(c.Type);
        EXPECT_EQ(PixelColor(image, end.X + 3 * c.ArrowSide, end.Y + 2), LinkColor) << int(c.Type);
        EXPECT_NE(PixelColor(image, end.X + 3 * c.ArrowSide, end.Y - 5), LinkColor) << int(c.Type);
    }
}

TEST(LinkPainter, StateAndCriticalColours)
{
    TSampleChart chart(6);
    TGanttBaseBar* a = AddTask(chart.GetVisibleGanttRow(0), 2, 4);
    TGanttBaseBar* b = AddTask(chart.GetVisibleGanttRow(3), 8, 10);
    TBarConnection* link = Link(chart, a, b, TBarConnectionType::bcFinishToStart);
    TCriticalPathOptions* critical = chart.OptionsView()->CriticalPathOptions();
    critical->SetVisible(true);
    critical->SetPenStyle(TPenStyle::psSolid);
    critical->SetColor(0x0000C0);
    link->SetIsPartOfCriticalPath(true);

    // Critical: the critical colour, each horizontal run doubled a pixel higher.
    QImage image = chart.Render().copy();
    ASSERT_EQ(PaintedLink(link).Points.size(), 4u);
    EXPECT_EQ(SegmentColor(image, link, 0), 0x0000C0u);
    EXPECT_EQ(SegmentColor(image, link, 0, TPoint(0, -1)), 0x0000C0u);
    EXPECT_EQ(SegmentColor(image, link, 1, TPoint(-1, 0)), 0x0000C0u);
    EXPECT_EQ(PixelColor(image, PaintedLink(link).Points.back().X - 3, PaintedLink(link).Points.back().Y), 0x0000C0u);

    // Hot: the hot colour, no critical overlay.
    SetLinkHot(link, true);
    image = chart.Render().copy();
    EXPECT_EQ(SegmentColor(image, link, 0), chart.OptionsView()->ColorHotDarker());
    EXPECT_NE(SegmentColor(image, link, 0, TPoint(0, -2)), 0x0000C0u);

    // A link whose dates break its rule is red, 2 pixels wide.
    SetLinkHot(link, false);
    link->SetIsPartOfCriticalPath(false);
    b->SetStartDate(Day(3));
    image = chart.Render().copy();
    ASSERT_FALSE(link->GetValid());
    const TPoint& p = PaintedLink(link).Points[1];
    const TPoint& q = PaintedLink(link).Points[2];
    ASSERT_EQ(p.X, q.X);
    EXPECT_EQ(PixelColor(image, p.X, (p.Y + q.Y) / 2), 0x0000FFu);
    EXPECT_EQ(PixelColor(image, p.X - 1, (p.Y + q.Y) / 2), 0x0000FFu);

    // A fixed link carries its marker on its first run.
    link->SetDistanceFixed(true);
    link->SetMinDistance(4);
    b->SetStartDate(Day(8));
    image = chart.Render().copy();
    const TPoint m((PaintedLink(link).Points[1].X + PaintedLink(link).Points[2].X) / 2, (PaintedLink(link).Points[1].Y + PaintedLink(link).Points[2].Y) / 2);
    // Inside the marker's circle, beside the link it sits on.
    EXPECT_EQ(PixelColor(image, m.X + 1, m.Y), LinkColor);
}

TEST(LinkPainter, ALinkBetweenFarRowsCrossesTheAreaWhereverItIsScrolled)
{
    TSampleChart chart(400);
    TGanttBaseBar* a = AddTask(chart.GetVisibleGanttRow(0), 2, 4);
    TGanttBaseBar* b = AddTask(chart.GetVisibleGanttRow(399), 8, 10);
    TBarConnection* link = Link(chart, a, b, TBarConnectionType::bcFinishToStart);
    chart.Render();
    const TPtsArray top = PaintedLink(link).Points;
    ASSERT_EQ(top.size(), 4u);

    // Both bars far outside the rows on screen: the route is the same, 200 rows higher, and
    // its vertical run crosses the area.
    chart.SetTopRowIndex(200);
    const QImage& image = chart.Render();
    ASSERT_EQ(PaintedLink(link).Points.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(PaintedLink(link).Points[i], top[i] - TPoint(0, 200 * 25)) << i;
    EXPECT_EQ(PixelColor(image, PaintedLink(link).Points[1].X, 200), LinkColor);
    EXPECT_EQ(CountColor(image, TRect(302, 40, 1000, 400), LinkColor), 400 - 40);

    // A link to a row that is filtered out is not painted.
    chart.GetVisibleGanttRow(399)->SetFiltered(true);
    RebuildRowLists(chart);
    EXPECT_EQ(CountColor(chart.Render(), TRect(302, 40, 1000, 400), LinkColor), 0);
}

TEST(LinkPainter, DragCopiesOfLinksJoinTheRealBarsWhenTheBarsHaveNoCopies)
{
    TSampleChart chart(4);
    TGanttBaseBar* a = AddTask(chart.GetVisibleGanttRow(0), 2, 4);
    TGanttBaseBar* b = AddTask(chart.GetVisibleGanttRow(2), 8, 10);
    Link(chart, a, b, TBarConnectionType::bcFinishToStart);
    chart.DataController()->CopyConnectionsToOp();
    ASSERT_EQ(chart.DataController()->OpConnectionsCount(), 1);
    TBarConnection* copy = chart.DataController()->GetOpConnection(0);
    const QImage& image = chart.Render();
    ASSERT_EQ(PaintedLink(copy).Points.size(), 4u);
    EXPECT_EQ(PaintedLink(copy).Points.front().X, PaintedBar(a).Rect.Right);
    EXPECT_EQ(SegmentColor(image, copy, 1), 0x877664u);
}
