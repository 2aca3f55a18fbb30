// The network views of a ten-task project as a planner reads them in the window: each PERT
// link on a track of its own, the collision outline of a node dragged onto another, scroll
// arrows that scroll, a node drawn for a group's row within the group's summary; AOA events
// that never overlap, labels inside the view, legs that go round unrelated events, a visible
// critical path; and an AOA drag that shows where it goes and adds no undo entry when it
// changes nothing.

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <set>
#include <gtest/gtest.h>

#include "aoabars.h"
#include "aoadrawer.h"
#include "colors.h"
#include "datetime.h"
#include "dcabars.h"
#include "ganttchartview.h"
#include "ganttbarinfopanel.h"
#include "ganttconsts.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttscrollbar.h"
#include "ganttsummarybar.h"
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

// The AOA view from the ribbon, in days of AWidth pixels from the day before ADay.
void OpenAoaView(TfrmMain* AForm, TDateTime ADay, int AWidth)
{
    RibbonCommand<QAction>(*AForm, "AOA")->trigger();
    RibbonCommand<QAction>(*AForm, "Days1")->trigger();
    AForm->DateTimePicker_StartDate->setDate(ToQDate(ADay - 1));
    AForm->scSpinEdit2->setValue(AWidth);
    QApplication::processEvents();
}

// Three tasks of the given day spans from two days after the chart's start, the first linked
// to the third; the second is unrelated and lies between them. Shown in the AOA view at 40 px
// a day.
std::vector<TGanttRow*> ThreeTasksInTheAoaView(TfrmMain* AForm, const int ASpans[3][2])
{
    TGanttChart* chart = AForm->GanttChart1;
    TGanttDataController* dc = chart->DataController();
    while (chart->AbsoluteRows().size() < 3)
        dc->AddRow();
    const TDateTime d0 = static_cast<int>(chart->GanttChartView()->StartDate()) + 2;
    std::vector<TGanttRow*> rows(chart->AbsoluteRows().begin(), chart->AbsoluteRows().begin() + 3);
    for (int i = 0; i < 3; ++i)
        dc->AddTaskBar(d0 + ASpans[i][0], d0 + ASpans[i][1], rows[static_cast<size_t>(i)]);
    dc->AddConnection(rows[0]->GetBar(0), rows[2]->GetBar(0), TBarConnectionType::bcFinishToStart, false);
    OpenAoaView(AForm, d0, 40);
    chart->Repaint();
    return rows;
}

// The PERT view from the ribbon, and a new node dragged out of its empty space below the lowest
// node, away from the edges where the drag scrolls. Returns the press point.
QPoint DrawPertNodeBelowTheOthers(TfrmMain* AForm)
{
    TGanttChart* chart = AForm->GanttChart1;
    RibbonCommand<QAction>(*AForm, "Pert1")->trigger();
    QApplication::processEvents();
    chart->Repaint();
    const TRect area = chart->Drawer()->LastAreas().Network;
    int lowest = area.Top;
    for (const TGanttRow* row : chart->AbsoluteRows())
        if (row->PertBar())
            lowest = std::max(lowest, PaintedBar(row->PertBar()).Rect.Bottom);
    const QPoint from(area.Left + 120, lowest + 40);
    EXPECT_LT(from.y() + 80, area.Bottom);
    SendChartMouse(chart, QEvent::MouseMove, from, Qt::NoButton);
    SendChartMouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int k = 1; k <= 3; ++k)
        SendChartMouse(chart, QEvent::MouseMove, from + QPoint(10, 10) * k, Qt::LeftButton);
    SendChartMouse(chart, QEvent::MouseButtonRelease, from + QPoint(30, 30), Qt::NoButton);
    QApplication::processEvents();
    return from;
}

struct NetworkViews : TShownMainWindow {
    TNetworkProject* project = nullptr;
    std::unique_ptr<TNetworkProject> owned;

    void SetUp() override
    {
        TShownMainWindow::SetUp();
        // The tasks' days count from the chart's start, today unless set: a fixed Thursday keeps
        // the weekends where the tests expect them, whatever day they run on.
        chart()->GanttChartView()->SetStartDate(EncodeDate(2026, 3, 5));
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
    RibbonCommand<QAction>(*form, "Pert1")->trigger();
    QApplication::processEvents();
    const QImage image = Shown();
    testutil::SaveScreenshot(image, QStringLiteral("network-pert"));
    const std::vector<TPertBar*> nodes = Nodes();
    ASSERT_EQ(nodes.size(), size_t(TNetworkProject::Tasks));
    TGanttDataController* dc = chart()->DataController();
    ASSERT_GE(dc->PertConnectionsCount(), 10);
    for (int i = 0; i < dc->PertConnectionsCount(); ++i) {
        const TBarConnection* link = dc->GetPertConnection(i);
        ASSERT_GE(PaintedLink(link).Points.size(), 2u) << i;
        const TGanttBaseBar* from = chart()->FindBarByGUID(link->BarFromGUID());
        const TGanttBaseBar* to = chart()->FindBarByGUID(link->BarToGUID());
        ASSERT_TRUE(from && to);
        // The ends stay on the nodes' bottom and top (or bottom) edges.
        EXPECT_EQ(PaintedLink(link).Points.front().Y, PaintedBar(from).Info.ARect.Bottom) << i;
        const int endY = PaintedLink(link).Points.back().Y;
        EXPECT_TRUE(endY == PaintedBar(to).Info.ARect.Top || endY == PaintedBar(to).Info.ARect.Bottom) << i;
        for (const TSeg& s : Segments(PaintedLink(link).Points))
            for (const TPertBar* n : nodes)
                EXPECT_FALSE(Inside(s, PaintedBar(n).Info.ARect)) << "link " << i << " runs under a node";
        for (int j = i + 1; j < dc->PertConnectionsCount(); ++j)
            for (const TSeg& s : Segments(PaintedLink(link).Points))
                for (const TSeg& t : Segments(PaintedLink(dc->GetPertConnection(j)).Points))
                    EXPECT_FALSE(Shared(s, t)) << "links " << i << " and " << j << " share a stretch";
    }
}

TEST_F(NetworkViews, PertNodeDraggedOntoAnotherShowsTheCollisionOutline)
{
    RibbonCommand<QAction>(*form, "Pert1")->trigger();
    QApplication::processEvents();
    Shown();
    TPertBar* moved = project->rows[8]->PertBar();
    TPertBar* onto = project->rows[9]->PertBar();
    ASSERT_TRUE(moved && onto);
    const QPoint end = DragPertNodeOnto(chart(), moved, onto);
    const QImage image = Shown();
    testutil::SaveScreenshot(image, QStringLiteral("network-pert-collision"));
    // The moving copy lies on top, in the colour of a dragged copy.
    const TPertBar* copy = project->rows[8]->OpPertBar();
    ASSERT_TRUE(copy && copy->OpActive());
    const TRect c = PaintedBar(copy).Rect;
    int copyInk = 0;
    for (int x = c.Left; x < c.Right; ++x)
        for (int y = c.Top; y < c.Bottom; ++y)
            copyInk += image.valid(x, y) && image.pixelColor(x, y) == QColor(0x64, 0x76, 0x87);
    EXPECT_GT(copyInk, c.Width());
    // The node under the copy is outlined in red along its top edge.
    const TRect r = PaintedBar(onto).Info.ARect;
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
    RibbonCommand<QAction>(*form, "Pert1")->trigger();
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

namespace {

struct TCircle {
    TPoint c;
    int r;
};

TCircle CircleOf(const TRect& b)
{
    return {TPoint(b.Left + b.Width() / 2, b.Top + b.Height() / 2), std::min(b.Width(), b.Height()) / 2};
}

// The leg passes through the circle's inside (more than a pixel past its rim).
bool Through(const TSeg& s, const TCircle& c)
{
    const int x1 = std::min(s.a.X, s.b.X), x2 = std::max(s.a.X, s.b.X);
    const int y1 = std::min(s.a.Y, s.b.Y), y2 = std::max(s.a.Y, s.b.Y);
    const int nx = std::clamp(c.c.X, x1, x2), ny = std::clamp(c.c.Y, y1, y2);
    const int dx = nx - c.c.X, dy = ny - c.c.Y;
    return dx * dx + dy * dy < (c.r - 2) * (c.r - 2);
}

// The leg starts or ends at this circle (links start at their dates, and a short activity's
// end circle may sit a few pixels past its date).
bool Touches(const TPoint& p, const TRect& b)
{
    return p.X >= b.Left - 5 && p.X <= b.Right + 5 && p.Y >= b.Top - 5 && p.Y <= b.Bottom + 5;
}

} // namespace

// At each zoom of the ribbon the events keep apart, every label lies inside the view and no
// arrow or link leg runs through an event it does not join.
TEST_F(NetworkViews, AoaEventsKeepApartAndLabelsStayInsideTheView)
{
    for (int width : {20, 40, 80}) {
        SCOPED_TRACE(width);
        OpenAoaView(form.get(), project->day0, width);
        const QImage image = Shown();
        testutil::SaveScreenshot(image, QStringLiteral("network-aoa-%1").arg(width));
        const auto* view = static_cast<const TAOADrawer*>(chart()->Drawer()->AOADrawer());
        const TRect area = Area();
        std::vector<TRect> circles;
        for (TGanttRow* row : project->rows)
            if (!row->MileStoneTaskBar() && row->AOABar())
                for (const TAOACircleNode* n : {row->AOABar()->AOAStartCircleNode(), row->AOABar()->AOAEndCircleNode()})
                    if (!PaintedBar(n).Rect.IsEmpty() &&
                        std::find(circles.begin(), circles.end(), PaintedBar(n).Rect) == circles.end())
                        circles.push_back(PaintedBar(n).Rect);
        ASSERT_GE(circles.size(), 10u);
        for (size_t i = 0; i < circles.size(); ++i)
            for (size_t j = i + 1; j < circles.size(); ++j) {
                const TCircle a = CircleOf(circles[i]), b = CircleOf(circles[j]);
                const int dx = a.c.X - b.c.X, dy = a.c.Y - b.c.Y;
                EXPECT_GE(dx * dx + dy * dy, (a.r + b.r) * (a.r + b.r)) << "circles " << i << " and " << j << " overlap";
            }
        // The milestone's framed box holds its text, no event.
        const TRect milestone = PaintedBar(project->rows[8]->AOABar()).Rect;
        for (const TRect& c : circles)
            EXPECT_FALSE(milestone.Contains(CircleOf(c).c)) << "an event in the milestone box at " << c.Left;
        // Every activity has its arrow, name and duration.
        EXPECT_GE(view->Arrows().size(), 9u);
        ASSERT_FALSE(view->Labels().empty());
        for (const TRect& label : view->Labels())
            EXPECT_TRUE(label.Left >= area.Left && label.Right <= area.Right && label.Top >= area.Top &&
                        label.Bottom <= area.Bottom)
                << label.Left << "," << label.Top << " " << label.Right << "," << label.Bottom;
        std::vector<TPtsArray> legs = view->Arrows();
        legs.insert(legs.end(), view->LinkLegs().begin(), view->LinkLegs().end());
        for (const TPtsArray& leg : legs) {
            if (leg.size() < 2)
                continue;
            for (const TRect& c : circles) {
                if (Touches(leg.front(), c) || Touches(leg.back(), c))
                    continue;
                for (const TSeg& s : Segments(leg))
                    EXPECT_FALSE(Through(s, CircleOf(c)))
                        << "leg from " << leg.front().X << "," << leg.front().Y << " through circle at " << c.Left
                        << "," << c.Top;
            }
        }
    }
}

// A new project marks its critical path in a style that stands out from the background, and
// an event shared by two critical activities keeps that style.
TEST_F(NetworkViews, TheCriticalPathStandsOutOnTheBackground)
{
    const TCriticalPathOptions* critical = chart()->OptionsView()->CriticalPathOptions();
    const auto luminance = [](TColor c) {
        const auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c & 0xFF) + 0.7152 * lin((c >> 8) & 0xFF) + 0.0722 * lin((c >> 16) & 0xFF);
    };
    const double a = luminance(ColorToRGB(critical->Color())), b = luminance(ColorToRGB(chart()->Color()));
    EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 3.0);

    chart()->OptionsView()->CriticalPathOptions()->SetVisible(true);
    chart()->OptionsSchedule()->SetUpdateCriticalPath(true);
    chart()->DataController()->RefreshCriticalPath();
    OpenAoaView(form.get(), project->day0, 40);
    const QImage image = Shown();
    testutil::SaveScreenshot(image, QStringLiteral("network-aoa-critical"));
    // Walls is critical; Roof, which is not, starts at the event where Walls ends and is drawn
    // after it.
    const TAOABar* walls = project->rows[2]->AOABar();
    const TAOABar* roof = project->rows[5]->AOABar();
    ASSERT_TRUE(walls->IsPartOfCriticalPath());
    ASSERT_FALSE(roof->IsPartOfCriticalPath());
    const TRect shared = PaintedBar(walls->AOAEndCircleNode()).Rect;
    EXPECT_EQ(PaintedBar(roof->AOAStartCircleNode()).Rect, shared);
    const QColor ink =
        QColor::fromRgb(ColorToRGB(critical->Color()) & 0xFF, (ColorToRGB(critical->Color()) >> 8) & 0xFF,
                        (ColorToRGB(critical->Color()) >> 16) & 0xFF);
    // The circle's rim, away from the bottom where arrows leave it.
    const TPoint c((shared.Left + shared.Right) / 2, (shared.Top + shared.Bottom) / 2);
    const int r = std::min(shared.Width(), shared.Height()) / 2;
    int inCritical = 0, black = 0;
    for (int d = 150; d < 390; d += 5) {
        const double a = d * M_PI / 180;
        for (int k = -1; k <= 1; ++k) {
            const QColor px = image.pixelColor(c.X + int(std::lround((r + k) * std::cos(a))),
                                               c.Y + int(std::lround((r + k) * std::sin(a))));
            inCritical += px == ink;
            black += px == QColor(0, 0, 0);
        }
    }
    EXPECT_GT(inCritical, 10);
    EXPECT_EQ(black, 0);
}

// An activity that starts where an activity two rows up ends runs down past the row between;
// the event that row's activity ends with at the same date is gone round, not crossed.
TEST_F(TShownMainWindow, AoaArrowGoesRoundAnEventInARowBetween)
{
    // The task between ends on the day the first does.
    const int spans[3][2] = {{0, 3}, {1, 3}, {3, 7}};
    const std::vector<TGanttRow*> rows = ThreeTasksInTheAoaView(form.get(), spans);
    testutil::SaveScreenshot(chart()->BackBuffer(), QStringLiteral("network-aoa-leg-round"));
    const TRect between = PaintedBar(rows[1]->AOABar()->AOAEndCircleNode()).Rect;
    const auto* view = static_cast<const TAOADrawer*>(chart()->Drawer()->AOADrawer());
    ASSERT_EQ(view->Arrows().size(), 3u);
    for (const TPtsArray& arrow : view->Arrows())
        for (const TSeg& s : Segments(arrow))
            EXPECT_FALSE(Through(s, CircleOf(between))) << s.a.X << "," << s.a.Y << " " << s.b.X << "," << s.b.Y;
}

namespace {

// Presses on the circle, moves the mouse in steps by ADx and stops there (the button held).
void PressAndMove(TGanttChart* AChart, const TRect& ACircle, int ADx)
{
    const QPoint start = CenterOf(ACircle);
    SendChartMouse(AChart, QEvent::MouseMove, start, Qt::NoButton);
    SendChartMouse(AChart, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int k = 1; k <= 6; ++k)
        SendChartMouse(AChart, QEvent::MouseMove, start + QPoint(ADx * k / 6, 0), Qt::LeftButton);
}

} // namespace

// Dragging an event moves the task its activity stands for: a copy follows the mouse, the
// panel shows that task's dates, and only a release that moves it adds an undo entry.
TEST_F(NetworkViews, AoaEventDragMovesItsActivity)
{
    OpenAoaView(form.get(), project->day0, 40);
    Shown();
    const TUndoRedoStackArray& undo = chart()->UndoRedoStack()->UndoStack();
    TGanttRow* roof = project->rows[5];
    const TDateTime start = roof->GetBar(0)->StartDate();

    // A few pixels, less than a day: the task stays, and so does the undo stack.
    const size_t before = undo.size();
    TRect circle = PaintedBar(roof->AOABar()->AOAEndCircleNode()).Rect;
    PressAndMove(chart(), circle, 6);
    SendChartMouse(chart(), QEvent::MouseButtonRelease, CenterOf(circle) + QPoint(6, 0), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(roof->GetBar(0)->StartDate(), start);
    EXPECT_EQ(undo.size(), before);

    // Two days right: the copy shows where it goes, the release moves the task once.
    Shown();
    circle = PaintedBar(roof->AOABar()->AOAEndCircleNode()).Rect;
    PressAndMove(chart(), circle, 80);
    const QImage image = Shown();
    testutil::SaveScreenshot(image, QStringLiteral("network-aoa-drag"));
    const TGanttBaseBar* copy = chart()->FindOpBarByGUID(roof->GetBar(0)->GUID());
    ASSERT_TRUE(copy);
    EXPECT_GT(copy->StartDate(), start);
    int copyInk = 0;
    const TRect lane(circle.Left + 40, circle.Top, circle.Right + 140, circle.Bottom);
    for (int x = lane.Left; x < lane.Right; ++x)
        for (int y = lane.Top; y < lane.Bottom; ++y)
            copyInk += image.valid(x, y) && image.pixelColor(x, y) == QColor(0x64, 0x76, 0x87);
    EXPECT_GT(copyInk, 20);
    EXPECT_TRUE(chart()->BarInfoPanel()->Subtext.contains(ToQDate(copy->StartDate()).toString(QStringLiteral("yyyy/MM/dd"))))
        << chart()->BarInfoPanel()->Subtext.toStdString();
    SendChartMouse(chart(), QEvent::MouseButtonRelease, CenterOf(circle) + QPoint(80, 0), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_GT(roof->GetBar(0)->StartDate(), start);
    EXPECT_EQ(undo.size(), before + 1);
}

// The same project in the DCA view, reached from the ribbon: every task has its activity on
// the view.
TEST_F(NetworkViews, DcaViewShowsEveryTask)
{
    RibbonCommand<QAction>(*form, "Dca1")->trigger();
    QApplication::processEvents();
    const QImage image = Shown();
    testutil::SaveScreenshot(image, QStringLiteral("network-dca"));
    ASSERT_EQ(chart()->GraphType(), TGraphType::gtDca);
    for (TGanttRow* row : project->rows) {
        ASSERT_TRUE(row->DcaBar()) << row->Number().toStdString();
        EXPECT_FALSE(PaintedBar(row->DcaBar()).Rect.IsEmpty()) << row->Number().toStdString();
    }
}

// A Shift drag from an empty place of the PERT or the DCA view draws a frame while the mouse
// moves; the release selects the nodes that lie wholly inside it and takes the frame away.
TEST_F(NetworkViews, AShiftDragInANetworkViewSelectsTheNodesInsideItsFrame)
{
    chart()->OptionsView()->SetSelectionRangeColor(0xFF00FF);
    struct TCase {
        const char* command;
        TGanttBaseBar* (*node)(const TGanttRow*);
    };
    const TCase cases[] = {
        {"Pert1", [](const TGanttRow* row) -> TGanttBaseBar* { return row->PertBar(); }},
        {"Dca1", [](const TGanttRow* row) -> TGanttBaseBar* { return row->DcaBar(); }},
    };
    for (const TCase& c : cases) {
        RibbonCommand<QAction>(*form, c.command)->trigger();
        QApplication::processEvents();
        Shown();
        // Pressed just above and left of the second node, released well below and right of it.
        const TRect r = PaintedBar(c.node(project->rows[1])).Rect;
        const QPoint from(r.Left - 6, r.Top - 6);
        const QPoint to(r.Right + 40, r.Bottom + 40);
        // The frame's ink in the view.
        const auto frameInk = [&](const QImage& AImage) {
            int ink = 0;
            for (int x = Area().Left; x < Area().Right; ++x)
                for (int y = Area().Top; y < Area().Bottom; ++y)
                    ink += AImage.valid(x, y) && AImage.pixelColor(x, y) == QColor(255, 0, 255);
            return ink;
        };
        SendChartMouse(chart(), QEvent::MouseMove, from, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ShiftModifier);
        for (int k = 1; k <= 4; ++k)
            SendChartMouse(chart(), QEvent::MouseMove, from + (to - from) * k / 4, Qt::LeftButton, Qt::ShiftModifier);
        const QImage dragging = Shown();
        testutil::SaveScreenshot(dragging, QStringLiteral("network-frame-") + QLatin1String(c.command));
        EXPECT_GT(frameInk(dragging), 2 * (to.y() - from.y())) << c.command;
        SendChartMouse(chart(), QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::ShiftModifier);
        QApplication::processEvents();
        for (const TGanttRow* row : project->rows)
            EXPECT_EQ(c.node(row)->Selected(), row == project->rows[1]) << c.command << " " << row->Number().toStdString();
        EXPECT_EQ(frameInk(Shown()), 0) << c.command;
    }
}

// A frame just a few pixels larger than one node, drawn where the pointer went: its corners lie
// at the press and at the pointer, and it selects that node alone, also with the view scrolled.
TEST_F(NetworkViews, AShiftDragFrameFollowsThePointerAndSelectsTheNodeItHolds)
{
    chart()->OptionsView()->SetSelectionRangeColor(0xFF00FF);
    struct TCase {
        const char* command;
        TGanttBaseBar* (*node)(const TGanttRow*);
        TGanttScrollBar* (TGanttChart::*scrollBar)() const;
        bool scrolled;
    };
    const auto pert = [](const TGanttRow* row) -> TGanttBaseBar* { return row->PertBar(); };
    const auto dca = [](const TGanttRow* row) -> TGanttBaseBar* { return row->DcaBar(); };
    const TCase cases[] = {
        {"Pert1", pert, &TGanttChart::PertHorzScrollBar, false},
        {"Dca1", dca, &TGanttChart::DcaHorzScrollBar, false},
        {"Pert1", pert, &TGanttChart::PertHorzScrollBar, true},
        {"Dca1", dca, &TGanttChart::DcaHorzScrollBar, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.scrolled ? " scrolled" : ""));
        // A band adds to the selection; each case starts from none.
        chart()->DeselectAllBars(false);
        RibbonCommand<QAction>(*form, c.command)->trigger();
        QApplication::processEvents();
        Shown();
        if (c.scrolled) {
            TGanttScrollBar* bar = (chart()->*c.scrollBar)();
            ASSERT_TRUE(bar->isVisible());
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 4, bar->height() / 2));
            QApplication::processEvents();
            ASSERT_GT(bar->Position(), 0);
        }
        Shown();
        // A node well inside the view, away from the edges where the drag scrolls.
        const TGanttRow* target = nullptr;
        for (const TGanttRow* row : project->rows) {
            const TRect r = PaintedBar(c.node(row)).Rect;
            if (!target && r.Left > Area().Left + 40 && r.Top > Area().Top + 40 && r.Right < Area().Right - 40 &&
                r.Bottom < Area().Bottom - 40)
                target = row;
        }
        ASSERT_NE(target, nullptr);
        const TRect r = PaintedBar(c.node(target)).Rect;
        const QPoint from(r.Left - 4, r.Top - 4);
        const QPoint to(r.Right + 4, r.Bottom + 4);
        SendChartMouse(chart(), QEvent::MouseMove, from, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ShiftModifier);
        for (int k = 1; k <= 4; ++k)
            SendChartMouse(chart(), QEvent::MouseMove, from + (to - from) * k / 4, Qt::LeftButton, Qt::ShiftModifier);
        const QImage dragging = Shown();
        testutil::SaveScreenshot(dragging, QStringLiteral("network-tight-frame-") + QLatin1String(c.command) +
                                               (c.scrolled ? QStringLiteral("-scrolled") : QString()));
        // The frame's ink spans from the press to the pointer.
        QRect ink;
        for (int x = Area().Left; x < Area().Right; ++x)
            for (int y = Area().Top; y < Area().Bottom; ++y)
                if (dragging.valid(x, y) && dragging.pixelColor(x, y) == QColor(255, 0, 255))
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isNull());
        EXPECT_LE(std::abs(ink.left() - from.x()), 2) << ink.left();
        EXPECT_LE(std::abs(ink.top() - from.y()), 2) << ink.top();
        EXPECT_LE(std::abs(ink.right() - to.x()), 2) << ink.right();
        EXPECT_LE(std::abs(ink.bottom() - to.y()), 2) << ink.bottom();
        SendChartMouse(chart(), QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::ShiftModifier);
        QApplication::processEvents();
        for (const TGanttRow* row : project->rows)
            EXPECT_EQ(c.node(row)->Selected(), row == target) << row->Number().toStdString();
    }
}

// A node dragged out of the empty area of the PERT view lands where the drag began: its
// top-left corner at the press, in the view as it is painted.
TEST_F(NetworkViews, ANewNodeDraggedOutOfTheEmptyAreaLandsAtThePress)
{
    chart()->PertChartView()->SetAutoCreateNewRow(true);
    std::set<const TPertBar*> before;
    for (const TGanttRow* row : chart()->AbsoluteRows())
        if (row->PertBar())
            before.insert(row->PertBar());
    const QPoint from = DrawPertNodeBelowTheOthers(form.get());
    testutil::SaveScreenshot(Shown(), QStringLiteral("network-new-pert-node"));
    const TPertBar* made = nullptr;
    for (const TGanttRow* row : chart()->AbsoluteRows())
        if (row->PertBar() && !before.count(row->PertBar()))
            made = row->PertBar();
    ASSERT_NE(made, nullptr);
    const TRect r = PaintedBar(made).Rect;
    EXPECT_LE(std::abs(r.Left - from.x()), 2) << r.Left << " " << from.x();
    EXPECT_LE(std::abs(r.Top - from.y()), 2) << r.Top << " " << from.y();
}

// A node drawn in the PERT view goes to the first row without one; a row of a group that has no
// bars gets a day's task bar today with it, and the group's summary then reaches back to today.
TEST_F(TShownMainWindow, ANodeDrawnIntoAGroupsRowWidensTheGroupsSummary)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 58, 49));
    PinHelperClock([now] { return now; });
    const auto unpin = qScopeGuard([] { UnpinHelperClock(); });
    const TDateTime today = FromQDate(now.date());
    TGanttDataController* dc = chart()->DataController();
    ASSERT_FALSE(chart()->AbsoluteRows().empty());
    TGanttRow* group = chart()->AbsoluteRows().front();
    TGanttRow* planned = dc->AddChildRow(group);
    TGanttRow* empty = dc->AddChildRow(group);
    dc->AddTaskBar(today + 20, today + 25, planned);
    dc->RebuildSummaryBars();
    ASSERT_NE(group->GetSummaryBar(), nullptr);
    ASSERT_EQ(group->GetSummaryBar()->StartDate(), today + 20);
    ASSERT_EQ(empty->PertBar(), nullptr);

    DrawPertNodeBelowTheOthers(form.get());
    ASSERT_NE(empty->PertBar(), nullptr);
    ASSERT_EQ(empty->GetStartDate({TGanttBarType::btTaskBar}), today);
    const TGanttSummaryBar* summary = group->GetSummaryBar();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->StartDate(), today);
    EXPECT_EQ(summary->GetEndDate(), today + 25);
}

// A free-float line drops from the predecessor's level onto the successor's event two rows
// down; an event of the row between at that place is gone round, not crossed.
TEST_F(TShownMainWindow, AoaFreeFloatDropGoesRoundAnEventInARowBetween)
{
    // Two days of free float after the first task; the task between starts with the third.
    const int spans[3][2] = {{0, 1}, {3, 5}, {3, 6}};
    const std::vector<TGanttRow*> rows = ThreeTasksInTheAoaView(form.get(), spans);
    testutil::SaveScreenshot(chart()->BackBuffer(), QStringLiteral("network-aoa-drop-round"));
    const auto* view = static_cast<const TAOADrawer*>(chart()->Drawer()->AOADrawer());
    ASSERT_EQ(view->LinkLegs().size(), 1u);
    const TRect between = PaintedBar(rows[1]->AOABar()->AOAStartCircleNode()).Rect;
    for (const TSeg& s : Segments(view->LinkLegs().front()))
        EXPECT_FALSE(Through(s, CircleOf(between))) << s.a.X << "," << s.a.Y << " " << s.b.X << "," << s.b.Y;
    // It still ends at the successor's event: on its top, or at its side where the event
    // between sits right on top of it.
    const TRect target = PaintedBar(rows[2]->AOABar()->AOAStartCircleNode()).Rect;
    const TPoint end = view->LinkLegs().front().back();
    EXPECT_TRUE(end == TPoint((target.Left + target.Right) / 2, target.Top) ||
                end == TPoint(target.Left, (target.Top + target.Bottom) / 2))
        << end.X << "," << end.Y;
}
