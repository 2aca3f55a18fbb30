#include <QTest>
#include <gtest/gtest.h>

#include "dcabars.h"
#include "dcachartview.h"
#include "dcadrawer.h"
#include "ganttlayout.h"
#include "networkfixture.h"
#include "networkshared.h"

using namespace networkfixture;

namespace {

constexpr TDateTime Mon = 45663;

// The anti-aliased arrow of an activity is dark grey to black.
bool Dark(TColor c)
{
    return (c & 0xFF) < 0x90 && ((c >> 8) & 0xFF) < 0x90 && ((c >> 16) & 0xFF) < 0x90;
}

// A DCA chart whose rows 0 and 1 have a task bar and an activity placed by the test.
class DcaView : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.DcaChartView()->SetAutoCreateDcaBars(true);
        chart.DcaChartView()->SetShowDcaGrid(false);
        rows = chart.AbsoluteRows();
        for (int i = 0; i < 2; ++i) {
            chart.DataController()->AddTaskBar(Mon + 2 * i, Mon + 2 * i + 2, rows[i]);
            bars.push_back(chart.DataController()->AddDcabar(rows[i], nullptr));
        }
        chart.SetGraphType(TGraphType::gtDca);
    }
    // The activity's box at (x, y), its circles at their own places.
    void Place(int i, int x, int y, TPoint start, TPoint end)
    {
        bars[i]->SetX(x);
        bars[i]->SetY(y);
        bars[i]->DCAStartCircleNode()->SetX(start.X);
        bars[i]->DCAStartCircleNode()->SetY(start.Y);
        bars[i]->DCAEndCircleNode()->SetX(end.X);
        bars[i]->DCAEndCircleNode()->SetY(end.Y);
    }
    TPoint Pivot() const { return TPoint(chart.Area().Left - 30, chart.Area().Top); }

    TNetworkChart chart;
    std::vector<TGanttRow*> rows;
    std::vector<TDcaBar*> bars;
};

} // namespace

TEST_F(DcaView, AnActivityShowsItsBoxCirclesAndArrowWhereTheyArePlaced)
{
    // Circles sit inside their box, as a drag of a circle leaves them.
    Place(0, 60, 60, {61, 61}, {184, 61});
    bars[0]->SetColor(0xFFE0C0);
    Place(1, 400, 200, {401, 201}, {520, 201});
    const QImage& image = chart.Render();
    const TPoint p = Pivot();
    EXPECT_EQ(PaintedBar(bars[0]).Rect, TRect(p.X + 60, p.Y + 60, p.X + 210, p.Y + 88));
    const TRect s = PaintedBar(bars[0]->DCAStartCircleNode()).Rect;
    const TRect e = PaintedBar(bars[0]->DCAEndCircleNode()).Rect;
    EXPECT_EQ(s, TRect(p.X + 61, p.Y + 61, p.X + 86, p.Y + 86));
    EXPECT_EQ(e, TRect(p.X + 184, p.Y + 61, p.X + 209, p.Y + 86));
    // The box and the start circle in the activity's colour, the end circle white.
    EXPECT_EQ(PixelColor(image, PaintedBar(bars[0]).Rect.Left + 3, PaintedBar(bars[0]).Rect.Bottom - 3), 0xFFE0C0);
    EXPECT_EQ(PixelColor(image, s.Left + 5, Centre(s).Y), 0xFFE0C0);
    EXPECT_EQ(PixelColor(image, Centre(e).X, Centre(e).Y - 9), clWhite);
    // A straight arrow between level circles with a filled black head just short of the end circle.
    const int y = Centre(s).Y;
    EXPECT_TRUE(Dark(PixelColor(image, (s.Right + e.Left) / 2, y)));
    EXPECT_EQ(PixelColor(image, e.Left - 4, y), clBlack);
    EXPECT_EQ(PixelColor(image, e.Left - 5, y - 3), clBlack);

    // Hit tests find the circles and the activity.
    THintInfo hint;
    EXPECT_EQ(chart.HitTest(Centre(s).X, Centre(s).Y, hint), bars[0]->DCAStartCircleNode());
    const TPoint box = Centre(PaintedBar(bars[1]).Rect);
    EXPECT_EQ(chart.HitTest(box.X, box.Y, hint), bars[1]);
}

TEST_F(DcaView, ALinkIsAGreenDashedArrowOverTheActivities)
{
    LinkRows(chart, rows[0], rows[1]);
    Place(0, 60, 60, {61, 61}, {184, 61});
    Place(1, 400, 60, {401, 61}, {520, 61});
    chart.DataController()->GetDcaConnection(0)->SetColor(0x0000FF);
    const QImage& image = chart.Render();
    ASSERT_EQ(chart.DataController()->DcaConnectionsCount(), 1);
    TDcaBarConnection* link = chart.DataController()->GetDcaConnection(0);
    const TRect a = PaintedBar(bars[0]->DCAEndCircleNode()).Rect;
    const TRect b = PaintedBar(bars[1]->DCAStartCircleNode()).Rect;
    ASSERT_EQ(PaintedLink(link).Points.size(), 4u);
    EXPECT_EQ(PaintedLink(link).Points.front(), TPoint(a.Right, Centre(a).Y));
    EXPECT_EQ(PaintedLink(link).Points.back(), TPoint(b.Left, Centre(b).Y));
    // Green whatever its own colour; dashes leave gaps.
    const TRect line(a.Right + 2, Centre(a).Y, b.Left - 8, Centre(a).Y + 1);
    const int green = CountColor(image, line, 0x008000);
    EXPECT_GT(green, line.Width() / 3);
    EXPECT_LT(green, line.Width());
    EXPECT_EQ(CountColor(image, line, 0x0000FF), 0);
    THintInfo hint;
    EXPECT_EQ(chart.HitTest((a.Right + b.Left) / 2, Centre(a).Y, hint), link);
}

TEST_F(DcaView, DraggingACircleMovesItAndChangesTheArrowsRoute)
{
    Place(0, 60, 60, {61, 61}, {184, 61});
    chart.show();
    chart.Render();
    TDCACircleNode* end = bars[0]->DCAEndCircleNode();
    const TPoint from = Centre(PaintedBar(end).Rect);
    const TPoint to(from.X + 40, from.Y + 80);
    QTest::mouseMove(&chart, QPoint(from.X, from.Y));
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(from.X, from.Y));
    chart.MouseMove(ShiftStateFromQt(Qt::NoModifier, Qt::LeftButton), from.X + 20, from.Y + 40);
    chart.MouseMove(ShiftStateFromQt(Qt::NoModifier, Qt::LeftButton), to.X, to.Y);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(to.X, to.Y));
    end = rows[0]->DcaBar()->DCAEndCircleNode();
    EXPECT_NEAR(end->X(), 224, 10);
    EXPECT_NEAR(end->Y(), 141, 10);
    chart.Render();
    // Now below and to the right: the arrow leaves the start circle downwards.
    const TRect s = PaintedBar(rows[0]->DcaBar()->DCAStartCircleNode()).Rect;
    EXPECT_EQ(ChooseRouteCase(s, PaintedBar(end).Rect), TRouteCase::rcDownRight);
    EXPECT_TRUE(Dark(PixelColor(chart.BackBuffer(), Centre(s).X, s.Bottom + 10)));
}

TEST_F(DcaView, TheEmptyViewShowsTheHintOnScreenOnly)
{
    rows[0]->FreeDcaBar();
    rows[1]->FreeDcaBar();
    const QImage& screen = chart.Render();
    const TPoint c = Centre(chart.Area());
    EXPECT_GT(CountColor(screen, TRect(c.X - 150, c.Y - 30, c.X + 150, c.Y + 40), 0x6F6F6F), 20);
    QImage page(screen.size(), QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        TCanvas canvas(&page);
        chart.Drawer()->DcaDrawer()->Draw(chart.Area(), canvas, true);
    }
    EXPECT_EQ(InkBounds(page, chart.Area(), chart.Color()), TRect());
}

// The arrow from box S to box E by where E lies: the route-choice table of the AOA activities
// and DCA links, and the DCA activity's own variant with its shortened heads.
TEST(BoxRoutes, TheCaseDecidesPointsAndHead)
{
    const TRect S(100, 100, 125, 125);  // centre (112, 112)
    using A = TArrowDirection;
    using C = TRouteCase;
    struct TCase {
        const char* name;
        TRect E;
        C kind;
        std::array<TPoint, 4> points;
        A head;
        TPoint tip;
        TPoint insideTip;  // RouteInsideDcaActivity
        TPoint insideP2;
    };
    const TCase cases[] = {
        {"up-right", {200, 20, 225, 45}, C::rcUpRight, {{{112, 100}, {112, 32}, {112, 32}, {200, 32}}}, A::adRight,
         {200, 32}, {198, 32}, {200, 32}},
        {"down-right", {200, 200, 225, 225}, C::rcDownRight, {{{112, 125}, {112, 212}, {112, 212}, {200, 212}}},
         A::adRight, {200, 212}, {198, 212}, {112, 212}},
        {"up-left", {0, 20, 25, 45}, C::rcUpLeft, {{{112, 100}, {112, 32}, {112, 32}, {25, 32}}}, A::adLeft, {25, 32},
         {26, 32}, {112, 32}},
        {"down-left", {0, 200, 25, 225}, C::rcDownLeft, {{{112, 125}, {112, 212}, {112, 212}, {25, 212}}}, A::adLeft,
         {25, 212}, {26, 212}, {112, 212}},
        {"straight up", {110, 20, 135, 45}, C::rcStraightUp, {{{112, 100}, {122, 45}, {122, 45}, {122, 45}}}, A::adUp,
         {122, 45}, {122, 45}, {122, 45}},
        {"straight down", {105, 200, 130, 225}, C::rcStraightDown, {{{112, 125}, {117, 200}, {117, 200}, {117, 200}}},
         A::adDown, {117, 198}, {117, 198}, {117, 200}},
        {"left", {0, 105, 25, 130}, C::rcLeft, {{{100, 112}, {25, 117}, {25, 117}, {25, 117}}}, A::adLeft, {25, 117},
         {25, 117}, {25, 117}},
        {"right", {200, 95, 225, 120}, C::rcRight, {{{125, 112}, {200, 107}, {200, 107}, {200, 107}}}, A::adRight,
         {200, 107}, {199, 107}, {200, 107}},
        // A box laid out near the end of the int range: its centre must not overflow.
        {"right, far off the screen", {1073742715, 95, 1073742739, 120}, C::rcRight,
         {{{125, 112}, {1073742715, 107}, {1073742715, 107}, {1073742715, 107}}}, A::adRight, {1073742715, 107},
         {1073742714, 107}, {1073742715, 107}},
        {"overlapping", {110, 110, 135, 135}, C::rcNone, {}, A::adRight, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TBoxRoute r = RouteBetweenBoxes(S, c.E);
        EXPECT_EQ(r.Case, c.kind);
        EXPECT_EQ(r.Points, c.points);
        if (c.kind == C::rcNone)
            continue;
        EXPECT_EQ(r.Head, c.head);
        EXPECT_EQ(r.Tip, c.tip);
        const TBoxRoute inside = RouteInsideDcaActivity(S, c.E);
        EXPECT_EQ(inside.Case, c.kind);
        EXPECT_EQ(inside.Head, c.head);
        EXPECT_EQ(inside.Tip, c.insideTip);
        EXPECT_EQ(inside.Points[2], c.insideP2);
        EXPECT_EQ(inside.Points[3], c.points[3]);
    }
}

// The text over an activity's box is its row's task name, in whatever language the project
// is written, not a fixed text.
TEST_F(DcaView, AnActivityShowsItsTaskName)
{
    Place(0, 60, 60, {61, 61}, {184, 61});
    Place(1, 400, 200, {401, 201}, {520, 201});
    const auto textBand = [&] {
        const TRect b = PaintedBar(bars[0]).Rect;
        return chart.Render().copy(b.Left + 28, b.Top - 20, b.Width() - 56, b.Height() + 20);
    };
    rows[0]->Cells(0)->SetText(QStringLiteral("Walls"));
    const QImage walls = textBand();
    rows[0]->Cells(0)->SetText(QStringLiteral("Roof"));
    const QImage roof = textBand();
    rows[0]->Cells(0)->SetText(QString());
    const QImage none = textBand();
    EXPECT_NE(walls, roof);
    EXPECT_NE(walls, none);
    EXPECT_NE(roof, none);
}
