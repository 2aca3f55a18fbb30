#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttlayout.h"
#include "networkfixture.h"
#include "pertbars.h"
#include "pertbars.h"
#include "pertchartview.h"
#include "pertdrawer.h"
#include "testutil.h"

using namespace networkfixture;

namespace {

constexpr TDateTime Mon = 45663;  // Monday 6 January 2025

// A PERT chart whose rows 0..2 have a task bar and a node placed by the test.
class PertView : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.PertChartView()->SetAutoCreatePertBars(true);
        rows = chart.AbsoluteRows();
        for (int i = 0; i < 3; ++i) {
            chart.DataController()->AddTaskBar(Mon + 2 * i, Mon + 2 * i + 2, rows[i]);
            nodes.push_back(chart.DataController()->AddPertbar(rows[i], nullptr));
        }
        chart.SetGraphType(TGraphType::gtPert);
        chart.PertChartView()->SetShowPertGrid(false);
    }
    void Place(int i, int x, int y)
    {
        nodes[i]->SetX(x);
        nodes[i]->SetY(y);
    }

    TNetworkChart chart;
    std::vector<TGanttRow*> rows;
    std::vector<TPertBar*> nodes;
};

} // namespace

TEST_F(PertView, NodesAreLaidOutFromThePivotAndHitTestsFindThem)
{
    Place(0, 40, 30);
    Place(1, 300, 30);
    nodes[1]->SetDetailed(false);
    // A row planned with a progress bar only has no task figures to detail.
    AddBar(rows[3], TGanttBarType::btProgressBar, Mon, Mon + 3);
    nodes.push_back(chart.DataController()->AddPertbar(rows[3], nullptr));
    ASSERT_NE(nodes[3], nullptr);
    Place(2, 40, 260);
    Place(3, 300, 260);
    const QImage& image = chart.Render();
    const TRect area = chart.Area();
    // Node (0, 0) lies 23 left of and 20 above the view's corner.
    const TPoint pivot(area.Left - 23, area.Top - 20);
    // Detailed with a task bar: the stored height plus the 50-px detail band.
    EXPECT_EQ(PaintedBar(nodes[0]).Rect, TRect(pivot.X + 40, pivot.Y + 30, pivot.X + 240, pivot.Y + 180));
    EXPECT_TRUE(nodes[0]->CanDrawDetailed());
    // Not detailed, and detailed without a task bar: the stored height.
    EXPECT_EQ(PaintedBar(nodes[1]).Rect.Height(), 100);
    EXPECT_EQ(PaintedBar(nodes[2]).Rect.Height(), 150);
    EXPECT_EQ(PaintedBar(nodes[3]).Rect.Height(), 100);
    EXPECT_FALSE(nodes[3]->CanDrawDetailed());
    EXPECT_EQ(PaintedBar(nodes[3]).Info.ARect, PaintedBar(nodes[3]).Rect);

    // The black 2-px outline, and the red progress strip above the detail band.
    const TRect b = PaintedBar(nodes[0]).Rect;
    EXPECT_EQ(PixelColor(image, b.Left, b.Top + 60), clBlack);
    EXPECT_EQ(PixelColor(image, b.Left + 100, b.Top), clBlack);
    EXPECT_EQ(PixelColor(image, b.Left + 100, b.Bottom - 1), clBlack);
    THintInfo hint;
    for (int i = 0; i < 4; ++i) {
        const TPoint c = Centre(PaintedBar(nodes[i]).Rect);
        EXPECT_EQ(chart.HitTest(c.X, c.Y, hint), nodes[i]) << i;
    }
}

TEST_F(PertView, ALinkEndsOnTopOfALowerNodeAndUnderALevelOne)
{
    chart.PertChartView()->SetAutoCreatePertBars(true);
    LinkRows(chart, rows[0], rows[1]);
    LinkRows(chart, rows[0], rows[2]);
    Place(0, 40, 30);
    Place(1, 300, 30);   // level with the source: the link comes up from below
    Place(2, 40, 260);   // well below it: the link comes down onto its top
    const QImage& image = chart.Render();
    TGanttDataController* dc = chart.DataController();
    ASSERT_EQ(dc->PertConnectionsCount(), 2);
    const TRect from = PaintedBar(nodes[0]).Rect;
    struct TCase {
        const char* name;
        int link;
        int to;
        bool onTop;
    };
    for (const TCase& c : {TCase{"level", 0, 1, false}, TCase{"lower", 1, 2, true}}) {
        SCOPED_TRACE(c.name);
        const TPtsArray& points = PaintedLink(dc->GetPertConnection(c.link)).Points;
        ASSERT_FALSE(points.empty());
        const TRect to = PaintedBar(nodes[c.to]).Rect;
        // Two links leave the source: each its own point on the bottom edge, beside the middle.
        EXPECT_EQ(points.front().Y, from.Bottom);
        EXPECT_NEAR(points.front().X, (from.Left + from.Right) / 2, 6);
        EXPECT_NE(points.front(), PaintedLink(dc->GetPertConnection(1 - c.link)).Points.front());
        const int cx = (to.Left + to.Right) / 2;
        EXPECT_EQ(points.back(), TPoint(cx, c.onTop ? to.Top : to.Bottom));
        // The filled head: a downward one stops 2 px above the box, an upward one touches it.
        if (c.onTop) {
            EXPECT_EQ(PixelColor(image, cx, to.Top - 3), clBlack);
            EXPECT_EQ(PixelColor(image, cx - 3, to.Top - 6), clBlack);
        } else {
            EXPECT_EQ(PixelColor(image, cx - 3, to.Bottom + 3), clBlack);
        }
        // Hit tests find the link on its route.
        const TPoint mid((points[points.size() / 2].X + points[points.size() / 2 - 1].X) / 2,
                         (points[points.size() / 2].Y + points[points.size() / 2 - 1].Y) / 2);
        THintInfo hint;
        EXPECT_EQ(chart.HitTest(mid.X, mid.Y, hint), dc->GetPertConnection(c.link));
    }
}

TEST_F(PertView, TheEmptyHintShowsOnScreenOnlyAndTheGridStaysWhenScrolling)
{
    for (int i = 0; i < 3; ++i)
        rows[i]->FreePertBar();
    chart.PertChartView()->SetShowPertGrid(true);
    chart.PertChartView()->SetPertGridColor(0x00AA00);
    const QImage& screen = chart.Render();
    const TRect area = chart.Area();
    const TPoint c = Centre(area);
    EXPECT_GT(CountColor(screen, TRect(c.X - 150, c.Y - 30, c.X + 150, c.Y + 40), 0x6F6F6F), 20);
    // Grid dots every 10 px from the corner, whatever the scroll position.
    EXPECT_EQ(PixelColor(screen, area.Left + 10, area.Top + 10), 0x00AA00);
    EXPECT_EQ(PixelColor(screen, area.Left + 15, area.Top + 10), chart.Color());

    // A printed page: only the background, neither grid nor hint.
    QImage page(screen.size(), QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        TCanvas canvas(&page);
        chart.Drawer()->PertDrawer()->Draw(area, canvas, true);
    }
    EXPECT_EQ(InkBounds(page, area, chart.Color()), TRect());

    // Scrolling moves nodes, not dots.
    nodes.clear();
    TPertBar* n = chart.DataController()->AddPertbar(rows[0], nullptr);
    n->SetX(100);
    n->SetY(100);
    chart.Drawer()->SetLeftPertPos(37);
    const QImage& scrolled = chart.Render();
    EXPECT_EQ(PaintedBar(n).Rect.Left, area.Left - 23 - 37 + 100);
    EXPECT_EQ(PixelColor(scrolled, area.Left + 20, area.Top + 10), 0x00AA00);
}

TEST_F(PertView, APrintedSelectedNodeKeepsItsBlackOutlineAndACollisionStaysRed)
{
    Place(0, 40, 30);
    nodes[0]->SetSelected(true);
    chart.OptionsView()->SetColorHot(0x00FFFF);
    chart.Render();
    const TRect area = chart.Area();
    const TRect b = PaintedBar(nodes[0]).Rect;
    struct TCase {
        bool printing;
        bool collision;
        TColor outline;
    };
    for (const TCase& c : {TCase{false, false, 0x00FFFF}, TCase{true, false, clBlack}, TCase{true, true, 0x0000FF}}) {
        nodes[0]->SetHotCollision(c.collision);
        QImage page(chart.BackBuffer().size(), QImage::Format_ARGB32);
        page.fill(Qt::white);
        {
            TCanvas canvas(&page);
            chart.Drawer()->PertDrawer()->Draw(area, canvas, c.printing);
        }
        EXPECT_EQ(PixelColor(page, b.Left, b.Top + 60), c.outline) << c.printing << c.collision;
    }
}

TEST_F(PertView, ACustomDrawHandlerThatIsDoneLeavesTheBoxEmpty)
{
    Place(0, 40, 30);
    nodes[0]->SetLocked(true);
    int calls = 0;
    chart.OnCustomDrawBar = [&](TGanttBaseBar* bar, bool, TCanvas&, const TRect&, bool& done) {
        calls += bar == nodes[0];
        done = bar == nodes[0];
    };
    const QImage& image = chart.Render();
    EXPECT_EQ(calls, 1);
    const TRect b = PaintedBar(nodes[0]).Rect;
    EXPECT_EQ(InkBounds(image, TRect(b.Left, b.Top, b.Right, b.Top + 40), chart.Color()), TRect());
}

TEST_F(PertView, ANodeDraggedWithTheMouseMovesAndIsFoundAtItsNewPlace)
{
    Place(0, 40, 30);
    chart.show();
    chart.Render();
    const TPoint from = Centre(PaintedBar(nodes[0]).Rect);
    const TPoint to(from.X + 120, from.Y + 60);
    QTest::mouseMove(&chart, QPoint(from.X, from.Y));
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(from.X, from.Y));
    chart.MouseMove(ShiftStateFromQt(Qt::NoModifier, Qt::LeftButton), from.X + 60, from.Y + 30);
    chart.MouseMove(ShiftStateFromQt(Qt::NoModifier, Qt::LeftButton), to.X, to.Y);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(to.X, to.Y));
    TPertBar* node = rows[0]->PertBar();
    EXPECT_NEAR(node->X(), 160, 10);
    EXPECT_NEAR(node->Y(), 90, 10);
    chart.Render();
    THintInfo hint;
    const TPoint c = Centre(PaintedBar(node).Rect);
    EXPECT_EQ(chart.HitTest(c.X, c.Y, hint), node);
}

TEST_F(PertView, TheSelectionFrameClosesItsLeftSideOnlyInsideTheView)
{
    for (int i = 0; i < 3; ++i)
        Place(i, 600 + 10 * i, 300);  // out of the way
    TNetworkRangeSelector* range = &chart.Drawer()->Layout().PertSelectorRect();
    *range = {};
    range->Left = 100;
    range->Top = 100;
    range->Right = 300;
    range->Bottom = 200;
    range->Visible = true;
    chart.OptionsView()->SetSelectionRangeColor(0xFF00FF);
    struct TCase {
        int scroll;
        bool leftSide;
    };
    for (const TCase& c : {TCase{0, true}, TCase{150, false}}) {
        chart.Drawer()->SetLeftPertPos(c.scroll);
        const QImage& image = chart.Render();
        const int left = chart.Area().Left - 23 - c.scroll + 100;
        const int right = chart.Area().Left - 23 - c.scroll + 300;
        const int y = chart.Area().Top - 20 + 150;
        EXPECT_EQ(PixelColor(image, right, y), 0xFF00FF) << c.scroll;
        EXPECT_EQ(PixelColor(image, std::max(left, chart.Area().Left), y) == 0xFF00FF, c.leftSide) << c.scroll;
    }
}

TEST_F(PertView, ALinkWhoseNodeWentAwayIsSkippedOnTheNextPaint)
{
    LinkRows(chart, rows[0], rows[1]);
    Place(0, 40, 30);
    Place(1, 300, 260);
    chart.Render();
    ASSERT_EQ(chart.DataController()->PertConnectionsCount(), 1);
    // The node goes; the painter must not reach it through what it found before.
    rows[1]->FreePertBar();
    chart.Render();
    rows[1]->SetPertBar(std::make_unique<TPertBar>(Mon, Mon + 1, rows[1]));
    chart.Render();
    SUCCEED();
}
