// The network views of a ten-task project as a planner reads them in the window: each PERT
// link on a track of its own, the collision outline of a node dragged onto another, scroll
// arrows that scroll; AOA events that never overlap, labels inside the view, legs that go
// round unrelated events, a visible critical path; and an AOA drag that shows where it goes
// and adds no undo entry when it changes nothing.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "aoabars.h"
#include "ganttchartview.h"
#include "ganttdrawer.h"
#include "ganttoptions.h"
#include "ganttscrollbar.h"
#include "ganttundoredo.h"
#include "networkproject.h"
#include "pertbars.h"
#include "pertchartview.h"
#include "testutil.h"

namespace {

struct TSeg {
    TPoint a, b;
};

std::vector<TSeg> Segments(const TPtsArray& p)
{
    std::vector<TSeg> s;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (!(p[i] == p[i + 1]))
            s.push_back({p[i], p[i + 1]});
    return s;
}

// Two legs that run along each other (closer than 3 px) for a stretch.
bool Shared(const TSeg& s, const TSeg& t)
{
    const bool sh = s.a.Y == s.b.Y, th = t.a.Y == t.b.Y;
    if (sh != th)
        return false;
    const int d = sh ? std::abs(s.a.Y - t.a.Y) : std::abs(s.a.X - t.a.X);
    const auto lo = [&](const TSeg& x) { return sh ? std::min(x.a.X, x.b.X) : std::min(x.a.Y, x.b.Y); };
    const auto hi = [&](const TSeg& x) { return sh ? std::max(x.a.X, x.b.X) : std::max(x.a.Y, x.b.Y); };
    return d < 3 && std::min(hi(s), hi(t)) > std::max(lo(s), lo(t));
}

// The leg runs inside the box (its edges excluded).
bool Inside(const TSeg& s, const TRect& r)
{
    if (s.a.Y == s.b.Y)
        return r.Top < s.a.Y && s.a.Y < r.Bottom && std::min(s.a.X, s.b.X) < r.Right && std::max(s.a.X, s.b.X) > r.Left;
    return r.Left < s.a.X && s.a.X < r.Right && std::min(s.a.Y, s.b.Y) < r.Bottom && std::max(s.a.Y, s.b.Y) > r.Top;
}

struct NetworkViews : TShownMainWindow {
    TNetworkProject* project = nullptr;
    std::unique_ptr<TNetworkProject> owned;

    void SetUp() override
    {
        TShownMainWindow::SetUp();
        owned = std::make_unique<TNetworkProject>(chart());
        project = owned.get();
        chart()->Repaint();
    }
    QImage Shown()
    {
        chart()->Repaint();
        return chart()->BackBuffer().copy();
    }
    TRect Area() const { return chart()->Drawer()->LastAreas().Network; }
    std::vector<TPertBar*> Nodes() const
    {
        std::vector<TPertBar*> n;
        for (TGanttRow* row : project->rows)
            if (row->PertBar())
                n.push_back(row->PertBar());
        return n;
    }
};

} // namespace

TEST_F(NetworkViews, PertLinksRunOnTracksOfTheirOwnAndNeverUnderANode)
{
    form->Pert1->trigger();
    QApplication::processEvents();
    const QImage image = Shown();
    testutil::SaveScreenshot(image, QStringLiteral("network-pert"));
    const std::vector<TPertBar*> nodes = Nodes();
    ASSERT_EQ(nodes.size(), size_t(TNetworkProject::Tasks));
    TGanttDataController* dc = chart()->DataController();
    ASSERT_GE(dc->PertConnectionsCount(), 10);
    for (int i = 0; i < dc->PertConnectionsCount(); ++i) {
        const TBarConnection* link = dc->GetPertConnection(i);
        ASSERT_GE(link->FPoints.size(), 2u) << i;
        const TGanttBaseBar* from = chart()->FindBarByGUID(link->BarFromGUID());
        const TGanttBaseBar* to = chart()->FindBarByGUID(link->BarToGUID());
        ASSERT_TRUE(from && to);
        // The ends stay on the nodes' bottom and top (or bottom) edges.
        EXPECT_EQ(link->FPoints.front().Y, from->DrawBarInfo.ARect.Bottom) << i;
        const int endY = link->FPoints.back().Y;
        EXPECT_TRUE(endY == to->DrawBarInfo.ARect.Top || endY == to->DrawBarInfo.ARect.Bottom) << i;
        for (const TSeg& s : Segments(link->FPoints))
            for (const TPertBar* n : nodes)
                EXPECT_FALSE(Inside(s, n->DrawBarInfo.ARect)) << "link " << i << " runs under a node";
        for (int j = i + 1; j < dc->PertConnectionsCount(); ++j)
            for (const TSeg& s : Segments(link->FPoints))
                for (const TSeg& t : Segments(dc->GetPertConnection(j)->FPoints))
                    EXPECT_FALSE(Shared(s, t)) << "links " << i << " and " << j << " share a stretch";
    }
}

TEST_F(NetworkViews, PertNodeDraggedOntoAnotherShowsTheCollisionOutline)
{
    form->Pert1->trigger();
    QApplication::processEvents();
    Shown();
    TPertBar* moved = project->rows[8]->PertBar();
    TPertBar* onto = project->rows[9]->PertBar();
    ASSERT_TRUE(moved && onto);
    const QPoint start = CenterOf(moved->DrawedRect());
    const QPoint end = CenterOf(onto->DrawedRect()) + QPoint(10, 10);
    SendChartMouse(chart(), QEvent::MouseMove, start, Qt::NoButton);
    SendChartMouse(chart(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int k = 1; k <= 8; ++k)
        SendChartMouse(chart(), QEvent::MouseMove, start + (end - start) * k / 8, Qt::LeftButton);
    const QImage image = Shown();
    testutil::SaveScreenshot(image, QStringLiteral("network-pert-collision"));
    // The moving copy lies on top, in the colour of a dragged copy.
    const TPertBar* copy = project->rows[8]->FOpPertBar.get();
    ASSERT_TRUE(copy && copy->FOpActive);
    const TRect c = copy->DrawedRect();
    int copyInk = 0;
    for (int x = c.Left; x < c.Right; ++x)
        for (int y = c.Top; y < c.Bottom; ++y)
            copyInk += image.valid(x, y) && image.pixelColor(x, y) == QColor(0x64, 0x76, 0x87);
    EXPECT_GT(copyInk, c.Width());
    // The node under the copy is outlined in red along its top edge.
    const TRect r = onto->DrawBarInfo.ARect;
    int red = 0;
    for (int x = r.Left + 4; x < r.Right - 4; ++x)
        for (int y = r.Top - 1; y <= r.Top + 1; ++y)
            if (image.valid(x, y) && image.pixelColor(x, y) == QColor(255, 0, 0))
                ++red;
    EXPECT_GT(red, (r.Width() - 8) / 2);
    SendChartMouse(chart(), QEvent::MouseButtonRelease, end, Qt::NoButton);
}

TEST_F(NetworkViews, PertScrollBarArrowsScroll)
{
    form->Pert1->trigger();
    QApplication::processEvents();
    Shown();
    TGanttScrollBar* bar = chart()->PertHorzScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const int before = chart()->Drawer()->LeftPertPos();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 4, bar->height() / 2));
    QApplication::processEvents();
    const int after = chart()->Drawer()->LeftPertPos();
    EXPECT_GT(after, before);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(4, bar->height() / 2));
    QApplication::processEvents();
    EXPECT_LT(chart()->Drawer()->LeftPertPos(), after);
}
