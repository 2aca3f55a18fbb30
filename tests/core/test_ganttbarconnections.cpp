/*
 * Checks links between bars at four levels: the pixel route and hit test of a drawn link, whether
 * one link holds, the graph that indexes links and refuses cycles, and how the scheduler moves
 * bars along links. Route builds a TConnectionRouteInput in which both bars last one day, and
 * Shifted moves the expected points into the coordinates the route functions return. The
 * ScheduleTest fixture supplies Task, Row and Link to make bars and links, with graph as the index
 * and links as the accepted links. Tests that move a bar call PrepareToMove on it first.
 * ResolveBarConnection moves one bar along one link, while ResolveLinksAround applies the links
 * around a set of seed bars and returns a count of moves.
 */
#include <gtest/gtest.h>

#include <random>

#include "ganttbarconnections.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "ganttresources.h"
#include "schedulefixture.h"
#include "testutil.h"

using bc = TBarConnectionType;

// --- Routes and hit test -----------------------------------------------------------------------

namespace {

// The predecessor's rectangle is from and the successor's is to. From covers the day before
// fromEnd and to covers the day after toStart, so the dates only set where the two bars' facing
// ends fall. Every case shares the chart-area left of 300 and the scroll offset of 20.
TConnectionRouteInput Route(bc type, TRect from, TRect to, TDateTime fromEnd, TDateTime toStart)
{
    TConnectionRouteInput in;
    in.ChartAreaLeft = 300;
    in.ScrollOffset = 20;
    in.ConnectionType = type;
    in.FromRect = from;
    in.ToRect = to;
    in.FromStart = fromEnd - 1;
    in.FromEnd = fromEnd;
    in.ToStart = toStart;
    in.ToEnd = toStart + 1;
    in.TimeInUnit = 1;  // day view, 25 pixels a day: 10 pixels are 0.4 days
    return in;
}

// Adds 280 to each X, which is the 300 chart-area left less the 20 scroll offset that Route sets;
// the route functions' points sit that far right of the rectangles passed in.
TPtsArray Shifted(std::initializer_list<TPoint> points)
{
    TPtsArray result;
    for (const TPoint& p : points)
        result.push_back(p + TPoint(280, 0));
    return result;
}

} // namespace

TEST(ConnectionRoutes, FinishToStartDetoursWhenTheSuccessorStartsWithinTenPixels)
{
    // The predecessor ends at X 100 and its middle is at Y 19, halfway down 10..28. Both full
    // routes below leave from (100, 19) and run 10 pixels right to X 110.
    const TRect from(50, 10, 100, 28);
    TPtsArray points;
    TPoint label;
    // Half a day later: straight down in front of the successor.
    ASSERT_TRUE(CalcGanttConnectionPoints(Route(bc::bcFinishToStart, from, {120, 40, 170, 58}, 10, 10.5), points, label));
    // Half a day is 12.5 pixels, more than ten, so the route drops at X 110 to the successor's
    // middle, Y 49, and enters its left edge at 120. The label at (390, 34) is the middle of that
    // vertical segment: X is 110 + 280 and Y is (19 + 49) / 2.
    EXPECT_EQ(points, Shifted({{100, 19}, {110, 19}, {110, 49}, {120, 49}}));
    EXPECT_EQ(label, TPoint(390, 34));
    // A fifth of a day: out of the predecessor, along the band above the successor, into it.
    ASSERT_TRUE(CalcGanttConnectionPoints(Route(bc::bcFinishToStart, from, {104, 40, 150, 58}, 10, 10.2), points, label));
    // A fifth of a day is only 5 pixels, so the route detours. It goes down to the band at Y 29,
    // back to X 94, which is ten pixels before the successor's left edge at 104, and then down to
    // Y 49 and in.
    EXPECT_EQ(points, Shifted({{100, 19}, {110, 19}, {110, 29}, {94, 29}, {94, 49}, {104, 49}}));
    // A successor too close below runs the band halfway between the two bars.
    ASSERT_TRUE(CalcGanttConnectionPoints(Route(bc::bcFinishToStart, from, {104, 30, 150, 40}, 10, 10.2), points, label));
    EXPECT_EQ(points[2].Y, 27);
}

TEST(ConnectionRoutes, OtherTypesRunBesideTheOuterEdge)
{
    TPtsArray points;
    TPoint label;
    // Start-to-start leaves the predecessor's left edge at 100 and turns at X 50, ten pixels left
    // of the further-left edge at 60, then enters the successor's left edge.
    CalcGanttConnectionPoints(Route(bc::bcStartToStart, {100, 0, 150, 20}, {60, 40, 90, 60}, 10, 10), points, label);
    EXPECT_EQ(points, Shifted({{100, 10}, {50, 10}, {50, 50}, {60, 50}}));
    // Finish-to-finish mirrors this on the right: the right edges are 150 and 170, so the turn is
    // at 180 and the route enters the successor's right edge at 170.
    CalcGanttConnectionPoints(Route(bc::bcFinishToFinish, {100, 0, 150, 20}, {60, 40, 170, 60}, 10, 10), points, label);
    EXPECT_EQ(points, Shifted({{150, 10}, {180, 10}, {180, 50}, {170, 50}}));
    // Start-to-finish leaves the predecessor's start at X 100, turns ten pixels to its left at 90,
    // and enters the successor's right edge at 60.
    CalcGanttConnectionPoints(Route(bc::bcStartToFinish, {100, 0, 150, 20}, {20, 40, 60, 60}, 10, 5), points, label);
    EXPECT_EQ(points, Shifted({{100, 10}, {90, 10}, {90, 50}, {60, 50}}));
}

TEST(ConnectionRoutes, ABarNeverLaidOutKeepsTheGanttRouteAndEmptiesTheAOARoute)
{
    // A from rectangle of zero width, {0, 0, 0, 18}, stands for a bar that was never laid out.
    const TConnectionRouteInput in = Route(bc::bcFinishToStart, {0, 0, 0, 18}, {120, 40, 170, 58}, 10, 11);
    TPtsArray points{{1, 2}, {3, 4}};
    TPoint label;
    // The Gantt route reports failure and leaves the two earlier points untouched.
    EXPECT_FALSE(CalcGanttConnectionPoints(in, points, label));
    EXPECT_EQ(points.size(), 2u);
    // The AOA route also reports failure, but it clears the points, so nothing is left over from
    // before.
    EXPECT_FALSE(CalcAOAConnectionPoints(in, points, label));
    EXPECT_TRUE(points.empty());
}

TEST(ConnectionRoutes, PertLinksEnterFromAboveOrRoundIntoTheNodeFromBelow)
{
    TPtsArray points;
    // The link leaves the bottom middle of the source at (20, 20), drops 20 pixels to Y 40,
    // crosses to the target's middle X of 120, and enters the target's top at Y 60.
    CalcPertConnectionPoints({0, 0, 40, 20}, {100, 60, 140, 80}, points);
    EXPECT_EQ(points, (TPtsArray{{20, 20}, {20, 40}, {120, 40}, {120, 60}}));
    // When the target is level with the source, the same band at Y 40 lies below it, so the route
    // turns up into the target's bottom edge at Y 20.
    CalcPertConnectionPoints({0, 0, 40, 20}, {100, 0, 140, 20}, points);
    EXPECT_EQ(points, (TPtsArray{{20, 20}, {20, 40}, {120, 40}, {120, 20}}));
    // A target whose top is at -1 gets no route, and the points from the previous call are emptied
    // rather than kept.
    CalcPertConnectionPoints({0, 0, 40, 20}, {100, -1, 140, 20}, points);
    EXPECT_TRUE(points.empty());
}

TEST(ConnectionHitTest, PointsWithinTwoPixelsOfASegmentHitIt)
{
    // A link built with null bars has no route yet, so no point hits it.
    TBarConnection link(nullptr, nullptr, nullptr, bc::bcFinishToStart);
    EXPECT_FALSE(link.HitTest(0, 0));
    // An L shape: a vertical segment from (0, 0) to (0, 10), then a horizontal segment on to (20,
    // 10).
    const TPtsArray route = {{0, 0}, {0, 10}, {20, 10}};
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{2, 5, true}, {3, 5, false}, {-2, 0, true}, {0, 11, true}, {0, 13, false}, {10, 12, true},
                 {21, 10, false}, {20, 8, true}};
    // The cases show a two-pixel band along each segment that stops at its end points. (-2, 0) and
    // (20, 8) hit beside the ends. (21, 10), one pixel past the last point in the segment's own
    // direction, misses, and so do (3, 5) and (0, 13), which are three pixels off.
    for (const Case& c : cases)
        EXPECT_EQ(RouteHitTest(route, c.x, c.y), c.hit) << c.x << "," << c.y;
}

// --- Whether a link holds ------------------------------------------------------------------------

TEST_F(ScheduleTest, LinksHoldByTypeLagAndFixedDistanceInWorkingTime)
{
    TGanttBaseBar* a = Task(Mon, Mon + 2);  // Monday and Tuesday
    TGanttBaseBar* b = Task(Mon + 2, Mon + 3);
    // b is the successor; each case moves it and checks Valid. With a on Monday and Tuesday, a lag
    // of 1 needs one full working day in between, so b may start on Thursday (Mon + 3) but not on
    // Wednesday. A lead of -1 lets b start on Tuesday but not on Monday. A fixed lag must be met
    // exactly, and a day late fails, yet a residue of 1e-9 still holds. FF fails because b ends on
    // Tuesday 0:00, before a ends on Wednesday 0:00.
    struct Case {
        const char* name;
        bc type;
        double lag;
        bool fixed;
        TDateTime bStart, bEnd;
        bool valid;
    } cases[] = {
        {"FS touching", bc::bcFinishToStart, 0, false, Mon + 2, Mon + 3, true},
        {"FS overlapping", bc::bcFinishToStart, 0, false, Mon + 1, Mon + 3, false},
        {"FS lag 1 too early", bc::bcFinishToStart, 1, false, Mon + 2, Mon + 3, false},
        {"FS lag 1", bc::bcFinishToStart, 1, false, Mon + 3, Mon + 4, true},
        {"FS lag -1 lead", bc::bcFinishToStart, -1, false, Mon + 1, Mon + 3, true},
        {"FS lag -1 beyond the lead", bc::bcFinishToStart, -1, false, Mon, Mon + 3, false},
        {"fixed lag 1 exact", bc::bcFinishToStart, 1, true, Mon + 3, Mon + 4, true},
        {"fixed lag 1 a day late", bc::bcFinishToStart, 1, true, Mon + 4, Mon + 5, false},
        {"fixed lag -1 exact", bc::bcFinishToStart, -1, true, Mon + 1, Mon + 3, true},
        {"fixed with residue", bc::bcFinishToStart, 1, true, Mon + 3 + 1e-9, Mon + 4, true},
        {"SS", bc::bcStartToStart, 0, false, Mon, Mon + 1, true},
        {"FF broken", bc::bcFinishToFinish, 0, false, Mon, Mon + 1, false},
        {"SF", bc::bcStartToFinish, 0, false, Mon - 3, Mon, true},
    };
    // A new link is built for each case after b's dates are set, so no case depends on the ones
    // before it.
    for (const Case& c : cases) {
        b->SetDates(c.bStart, c.bEnd);
        TBarConnection link(&chart, a, b, c.type);
        link.SetMinDistance(c.lag);
        link.SetDistanceFixed(c.fixed);
        EXPECT_EQ(link.Valid(), c.valid) << c.name;
    }
}

TEST_F(ScheduleTest, AFixedLinkOverTheWeekendHoldsWithoutWorkingTimeBetween)
{
    TGanttBaseBar* a = Task(Mon, Mon + 5);  // ends Saturday 0:00
    TGanttBaseBar* b = Task(Mon + 7, Mon + 8);
    // Everything from Saturday 0:00 to the next Monday 0:00 is weekend, so no working time lies
    // between the bars and a fixed lag of 0 is met.
    TBarConnection link(&chart, a, b, bc::bcFinishToStart);
    link.SetDistanceFixed(true);
    EXPECT_TRUE(link.Valid());
}

TEST_F(ScheduleTest, ALinkWhoseBarIsGoneDoesNotHoldUnlessItIsADragCopy)
{
    TGanttRow* row = Row();
    TGanttBaseBar* a = Task(Mon, Mon + 1, row);
    TBarConnection link(&chart, a, Task(Mon + 2, Mon + 3), bc::bcFinishToStart);
    // Clearing the row frees a, and after that the link's BarFrom returns null.
    row->ClearBars();
    EXPECT_EQ(link.BarFrom(), nullptr);
    EXPECT_FALSE(link.Valid());
    // Once the same broken link is marked as a link between drag copies, it counts as holding.
    link.SetIsOpConnection(true);
    EXPECT_TRUE(link.Valid());
}

// --- The index of links by bar -------------------------------------------------------------------

TEST_F(ScheduleTest, LinksThatWouldCloseACycleAreRefused)
{
    TGanttBaseBar* a = Task(Mon, Mon + 1);
    TGanttBaseBar* b = Task(Mon, Mon + 1);
    TGanttBaseBar* c = Task(Mon, Mon + 1);
    // The links form a -> b -> c. Adding c -> a would close a cycle and a -> a is a loop, so both
    // are refused. a -> c only adds a second path in the same direction, so it is accepted.
    ASSERT_TRUE(Link(a, b));
    ASSERT_TRUE(Link(b, c));
    EXPECT_FALSE(Link(c, a));
    EXPECT_FALSE(Link(a, a));
    EXPECT_TRUE(Link(a, c));
    // IsInPredecessorChain(graph, x, y) holds when x comes before y through the links; a bar is
    // never in its own chain.
    EXPECT_TRUE(IsInPredecessorChain(graph, a, c));
    EXPECT_FALSE(IsInPredecessorChain(graph, c, a));
    EXPECT_FALSE(IsInPredecessorChain(graph, a, a));
    EXPECT_EQ(graph.LinkCount(), 3);
    // Once a link goes, the other direction may come.
    graph.Remove(links[0].get());
    graph.Remove(links[2].get());
    // links holds only the accepted links, in order: a -> b, b -> c, a -> c. The order check in
    // the next test would fail if refused links were kept. With links[0] and links[2] gone, a no
    // longer reaches c, so c -> a is allowed.
    EXPECT_TRUE(Link(c, a));
}

TEST_F(ScheduleTest, TheOrderKeepsEveryLinkForwardAndRefusesExactlyTheCycles)
{
    // Twenty-five bars in one row and 400 random pairs. The edge matrix mirrors the accepted
    // links, and every step compares the graph with that model.
    constexpr int n = 25;
    TGanttRow* row = Row();
    std::vector<TGanttBaseBar*> bars;
    for (int i = 0; i < n; ++i)
        bars.push_back(Task(Mon, Mon + 1, row));
    std::vector<std::vector<bool>> edge(n, std::vector<bool>(n, false));
    // A depth-first search over edge. from is not marked as seen, but it is popped first and
    // checked against to, so reaches(u, u) returns true before any edge is followed.
    auto reaches = [&](int from, int to) {
        std::vector<bool> seen(n, false);
        std::vector<int> stack{from};
        while (!stack.empty()) {
            const int x = stack.back();
            stack.pop_back();
            if (x == to)
                return true;
            for (int y = 0; y < n; ++y)
                if (edge[x][y] && !seen[y]) {
                    seen[y] = true;
                    stack.push_back(y);
                }
        }
        return false;
    };
    // The seed is fixed, so every run tries the same 400 pairs and a failing step number can be
    // replayed.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, n - 1);
    int accepted = 0;
    for (int step = 0; step < 400; ++step) {
        const int u = pick(rng);
        const int v = pick(rng);
        // Pairs that are already linked are skipped, so refusing a duplicate link is not tested
        // here.
        if (edge[u][v])
            continue;
        // u -> v closes a cycle exactly when it is a loop or when v already reaches u.
        const bool closesCycle = u == v || reaches(v, u);
        const bool added = Link(bars[u], bars[v]) != nullptr;
        ASSERT_EQ(added, !closesCycle) << step;
        if (added) {
            edge[u][v] = true;
            ++accepted;
        }
        // After every step, refused or not, each accepted link must point from a lower Order to a
        // higher one.
        for (const auto& link : links)
            ASSERT_LT(graph.Order(link->BarFromGUID()), graph.Order(link->BarToGUID()));
        // The model says a bar reaches itself while the graph's Reaches does not, hence the u !=
        // v.
        EXPECT_EQ(graph.Reaches(bars[u]->GUID(), bars[v]->GUID()), reaches(u, v) && u != v);
    }
    // Guards against a seed that refuses almost every pair and so proves little.
    EXPECT_GT(accepted, 40);
}

// --- Moving a bar along one link -------------------------------------------------------------------

namespace {

// Called on the bar that is about to move, before each ResolveBarConnection below; it stores the
// bar's effective duration through SetOpEffective.
void PrepareToMove(TGanttBaseBar* bar)
{
    bar->SetOpEffective(bar->GetEffectiveDuration());
}

} // namespace

TEST_F(ScheduleTest, EachTypeAndDirectionPlacesTheMovedBarByTheTable)
{
    // Direction 1 moves the successor after the predecessor; direction 2 moves the predecessor
    // before the successor. The moved bar keeps its working duration. In FS backward, the
    // predecessor lasts three working days and must end at the successor's start, Tuesday 0:00, so
    // it covers Monday, Friday and Thursday and starts at Mon - 4. In FF backward, the two days
    // before Tuesday 0:00 are Monday and Friday, so the start is Mon - 3.
    struct Case {
        const char* name;
        bc type;
        int direction;
        TDateTime predStart, predEnd, succStart, succEnd;
        TDateTime newStart, newEnd;
    } cases[] = {
        {"FS forward", bc::bcFinishToStart, 1, Mon, Mon + 2, Mon + 1, Mon + 3, Mon + 2, Mon + 4},
        {"FS backward", bc::bcFinishToStart, 2, Mon, Mon + 3, Mon + 1, Mon + 2, Mon - 4, Mon + 1},
        {"SF forward", bc::bcStartToFinish, 1, Mon + 2, Mon + 3, Mon, Mon + 1, Mon + 1, Mon + 2},
        {"SF forward ends unsnapped", bc::bcStartToFinish, 1, Mon + 2.25, Mon + 3, Mon, Mon + 1, Mon + 1, Mon + 2.25},
        {"SF backward", bc::bcStartToFinish, 2, Mon + 3, Mon + 4, Mon, Mon + 1, Mon + 1, Mon + 2},
        {"SS forward", bc::bcStartToStart, 1, Mon + 2, Mon + 3, Mon, Mon + 2, Mon + 2, Mon + 4},
        {"SS backward", bc::bcStartToStart, 2, Mon + 2, Mon + 3, Mon, Mon + 1, Mon, Mon + 1},
        {"FF forward", bc::bcFinishToFinish, 1, Mon + 3, Mon + 4, Mon, Mon + 2, Mon + 2, Mon + 4},
        {"FF backward", bc::bcFinishToFinish, 2, Mon + 2, Mon + 4, Mon, Mon + 1, Mon - 3, Mon + 1},
    };
    for (const Case& c : cases) {
        TGanttBaseBar* pred = Task(c.predStart, c.predEnd);
        TGanttBaseBar* succ = Task(c.succStart, c.succEnd);
        TBarConnection link(&chart, pred, succ, c.type);
        // The direction picks which end of the link moves; the driver is the other end.
        TGanttBaseBar* moved = c.direction == 1 ? succ : pred;
        TGanttBaseBar* driver = c.direction == 1 ? pred : succ;
        PrepareToMove(moved);
        EXPECT_TRUE(ResolveBarConnection(&link, c.direction, driver, moved)) << c.name;
        EXPECT_DOUBLE_EQ(moved->StartDate(), c.newStart) << c.name;
        EXPECT_DOUBLE_EQ(moved->EndDate(), c.newEnd) << c.name;
        // The link holds now; a second pass changes nothing.
        EXPECT_TRUE(link.Valid()) << c.name;
        // ResolveBarConnection returns true only when it moved the bar, so a link that already
        // holds gives false.
        EXPECT_FALSE(ResolveBarConnection(&link, c.direction, driver, moved)) << c.name;
    }
}

TEST_F(ScheduleTest, OnlyAFixedLinkPullsALaterSuccessorBack)
{
    TGanttBaseBar* pred = Task(Mon, Mon + 2);
    TGanttBaseBar* succ = Task(Mon + 3, Mon + 5);
    TBarConnection link(&chart, pred, succ, bc::bcFinishToStart);
    PrepareToMove(succ);
    // The successor already starts a day after the predecessor ends, which an unfixed
    // finish-to-start link allows, so it stays.
    EXPECT_FALSE(ResolveBarConnection(&link, 1, pred, succ));
    EXPECT_EQ(succ->StartDate(), Mon + 3);
    link.SetDistanceFixed(true);
    // Once the link is fixed at lag 0, the successor must start exactly at Wednesday 0:00, and it
    // keeps its two days, ending on Friday 0:00.
    EXPECT_TRUE(ResolveBarConnection(&link, 1, pred, succ));
    EXPECT_EQ(succ->StartDate(), Mon + 2);
    EXPECT_EQ(succ->EndDate(), Mon + 4);
    EXPECT_FALSE(ResolveBarConnection(&link, 1, pred, succ));
}

TEST_F(ScheduleTest, TheLagCountsInThePredecessorsCalendarAndTheDurationInTheSuccessors)
{
    TGanttRow* allWeek = Row();
    allWeek->SetRowCalendar(chart.RowCalendarRepository()->Add());  // no exceptions: every hour works
    TGanttBaseBar* pred = Task(Mon, Mon + 5, allWeek);                // ends Saturday 0:00
    TGanttBaseBar* succ = Task(Mon, Mon + 1);
    TBarConnection link(&chart, pred, succ, bc::bcFinishToStart);
    link.SetMinDistance(1);
    PrepareToMove(succ);
    ASSERT_TRUE(ResolveBarConnection(&link, 1, pred, succ));
    // Saturday is a working day of the predecessor's calendar; the successor's day is Monday.
    EXPECT_EQ(succ->StartDate(), Mon + 6);
    // The successor's one working day in the base calendar is Monday, so it ends on Tuesday 0:00.
    EXPECT_EQ(succ->EndDate(), Mon + 8);

    // In the base calendar the weekend does not count, so the one-day lag after Saturday 0:00
    // falls on Monday and the successor starts on Tuesday 0:00.
    TGanttBaseBar* weekdays = Task(Mon, Mon + 5);
    TGanttBaseBar* next = Task(Mon, Mon + 1);
    TBarConnection weekLink(&chart, weekdays, next, bc::bcFinishToStart);
    weekLink.SetMinDistance(1);
    PrepareToMove(next);
    ASSERT_TRUE(ResolveBarConnection(&weekLink, 1, weekdays, next));
    EXPECT_EQ(next->StartDate(), Mon + 8);
}

TEST_F(ScheduleTest, AMoveIntoAnotherBarOfTheRowIsRefusedWithAMessage)
{
    TGanttBaseBar* pred = Task(Mon, Mon + 2);
    TGanttRow* row = Row();
    row->SetContinuousNumber(QStringLiteral("2"));
    TGanttBaseBar* succ = Task(Mon, Mon + 2, row);
    TGanttBaseBar* other = Task(Mon + 3, Mon + 5, row);
    other->SetCheckCollision(true);
    TBarConnection link(&chart, pred, succ, bc::bcFinishToStart);
    PrepareToMove(succ);
    // Following the predecessor would put the successor on Wednesday and Thursday. That overlaps
    // the other bar on Thursday, which checks collisions, so the move is refused and nothing
    // changes.
    EXPECT_FALSE(ResolveBarConnection(&link, 1, pred, succ));
    EXPECT_EQ(succ->StartDate(), Mon);
    EXPECT_TRUE(other->HotCollision());
    EXPECT_TRUE(chart.BarInfoPanelError());
    // The message is the resource text with %s replaced by the row's continuous number, which was
    // set to 2 above.
    EXPECT_EQ(chart.BarInfoPanelErrorText(), ResStr(TResId::rsTaskCannotBeRescheduled).replace("%s", "2"));
}

TEST_F(ScheduleTest, LockedBarsAndManuallyScheduledRowsStay)
{
    TGanttBaseBar* pred = Task(Mon, Mon + 2);
    TGanttBaseBar* locked = Task(Mon, Mon + 1);
    locked->SetLocked(true);
    TGanttRow* manual = Row();
    manual->SetAutomaticScheduling(false);
    TGanttBaseBar* free = Task(Mon, Mon + 1, manual);
    // Both bars would have to move to Wednesday. One is locked and the other sits in a row with
    // automatic scheduling off; each link is resolved on its own, and neither bar moves.
    for (TGanttBaseBar* bar : {locked, free}) {
        TBarConnection link(&chart, pred, bar, bc::bcFinishToStart);
        PrepareToMove(bar);
        EXPECT_FALSE(ResolveBarConnection(&link, 1, pred, bar));
        EXPECT_EQ(bar->StartDate(), Mon);
    }
}

TEST_F(ScheduleTest, BarsMovedOntoTheWeekendWalkToWorkingTime)
{
    chart.OptionsSchedule()->SetScheduleBarsToWorkingTimes(true);
    TGanttBaseBar* pred = Task(Mon, Mon + 5);  // ends Saturday 0:00
    TGanttBaseBar* task = Task(Mon, Mon + 1);
    TBarConnection link(&chart, pred, task, bc::bcFinishToStart);
    PrepareToMove(task);
    // Without the walk the task would start on Saturday 0:00. Instead it goes on to Monday 0:00 of
    // the next week and keeps its one day.
    ASSERT_TRUE(ResolveBarConnection(&link, 1, pred, task));
    EXPECT_EQ(task->StartDate(), Mon + 7);
    EXPECT_EQ(task->EndDate(), Mon + 8);

    // A milestone walks its start only and stays on Monday when resolved again.
    TGanttBaseBar* milestone = AddBar(Row(), TGanttBarType::btMileStoneBar, Mon, Mon);
    TBarConnection toMilestone(&chart, pred, milestone, bc::bcFinishToStart);
    for (int pass = 0; pass < 2; ++pass) {
        PrepareToMove(milestone);
        ResolveBarConnection(&toMilestone, 1, pred, milestone);
        EXPECT_EQ(milestone->StartDate(), Mon + 7) << pass;
    }
}

// --- Applying the links around placed bars -------------------------------------------------------

namespace {

// True when every link is Valid, and also for an empty list.
bool AllLinksHold(const std::vector<std::unique_ptr<TBarConnection>>& links)
{
    for (const auto& link : links)
        if (!link->Valid())
            return false;
    return true;
}

} // namespace

TEST_F(ScheduleTest, ABarReachedOverSeveralPathsEndsAtItsLatestConstraintBeforeItPassesOn)
{
    // A -> D directly and over A -> B -> C -> D; D -> E. Visiting the pairs breadth first would
    // place E from D before C pushes D again.
    TGanttBaseBar* a = Task(Mon, Mon + 1);
    TGanttBaseBar* b = Task(Mon + 1, Mon + 2);
    TGanttBaseBar* c = Task(Mon + 2, Mon + 3);
    TGanttBaseBar* d = Task(Mon + 3, Mon + 4);
    TGanttBaseBar* e = Task(Mon + 4, Mon + 5);
    Link(a, d);
    Link(a, b);
    Link(d, e);
    Link(b, c);
    Link(c, d);
    // Moving a to the next Monday pushes every bar after it; each bar is one working day long.
    a->SetDates(Mon + 7, Mon + 8);
    // D moves twice (after A, then after C); E once, from D's final place.
    EXPECT_EQ(ResolveLinksAround(chart, graph, {a}, false, true), 5);
    EXPECT_TRUE(AllLinksHold(links));
    // a now ends on Tuesday 0:00 of the next week (Mon + 8), so b starts there, c starts at Mon +
    // 9, and d starts at Mon + 10 after c. e follows d at Mon + 11.
    EXPECT_EQ(d->StartDate(), Mon + 10);
    EXPECT_EQ(e->StartDate(), Mon + 11);
    EXPECT_EQ(e->EndDate(), Mon + 12);
}

TEST_F(ScheduleTest, LinksPushSuccessorsRightAndPredecessorsLeftAndLeaveTheMovedBar)
{
    TGanttBaseBar* pred = Task(Mon, Mon + 2);
    TGanttBaseBar* moved = Task(Mon + 2, Mon + 3);
    TGanttBaseBar* succ = Task(Mon + 3, Mon + 4);
    Link(pred, moved);
    Link(moved, succ);
    // moved goes one day earlier, onto Tuesday. It is the seed, so its new dates stay.
    moved->SetDates(Mon + 1, Mon + 2);
    ResolveLinksAround(chart, graph, {moved}, false, false);
    EXPECT_EQ(moved->StartDate(), Mon + 1);
    EXPECT_EQ(pred->StartDate(), Mon - 3);  // two working days before Tuesday: Friday and Monday
    EXPECT_EQ(pred->EndDate(), Mon + 1);
    EXPECT_EQ(succ->StartDate(), Mon + 3);  // pushed by nothing, pulled by nothing
    EXPECT_TRUE(AllLinksHold(links));
}

TEST_F(ScheduleTest, SeedsStayEvenWhenALinkBetweenThemIsBroken)
{
    TGanttBaseBar* a = Task(Mon + 2, Mon + 3);
    TGanttBaseBar* b = Task(Mon, Mon + 1);
    Link(a, b);
    // a starts after b despite the link a -> b, yet both are seeds, so nothing moves and the count
    // is 0.
    EXPECT_EQ(ResolveLinksAround(chart, graph, {a, b}, false, true), 0);
    EXPECT_EQ(b->StartDate(), Mon);
}

TEST_F(ScheduleTest, AFixedLinkPullsItsOtherEndInALaterRound)
{
    TGanttBaseBar* x = Task(Mon, Mon + 1);
    TGanttBaseBar* y = Task(Mon + 1, Mon + 2);
    TGanttBaseBar* w = Task(Mon, Mon + 1);  // fixed right before y
    Link(x, y);
    // The extra arguments to Link give the type, a lag of 0 and a fixed distance, as the note on w
    // says.
    Link(w, y, TBarConnectionType::bcFinishToStart, 0, true);
    x->SetDates(Mon + 2, Mon + 3);
    // Moving x to Wednesday pushes y to Thursday. The fixed link then pulls w along so that w
    // still ends where y starts.
    ResolveLinksAround(chart, graph, {x}, false, true);
    EXPECT_EQ(y->StartDate(), Mon + 3);
    EXPECT_EQ(w->StartDate(), Mon + 2);
    EXPECT_TRUE(AllLinksHold(links));
}

TEST_F(ScheduleTest, BarsASummaryCarriesPassTheirLinksOn)
{
    TGanttRow* group = Row();
    TGanttRow* child = AddChildRow(group);
    RebuildRowLists(chart);
    TGanttBaseBar* inner = Task(Mon + 1, Mon + 2, child);
    TGanttBaseBar* summary = AddBar(group, TGanttBarType::btSummaryBar, Mon + 1, Mon + 2);
    TGanttBaseBar* x = Task(Mon, Mon + 1);
    TGanttBaseBar* after = Task(Mon + 2, Mon + 3);
    Link(x, summary);
    Link(inner, after);
    // x moves to Tuesday, so the summary must start on Wednesday. The summary carries inner in the
    // child row with it, and inner's own link then pushes after to Thursday.
    x->SetDates(Mon + 1, Mon + 2);
    ResolveLinksAround(chart, graph, {x}, false, true);
    EXPECT_EQ(summary->StartDate(), Mon + 2);
    EXPECT_EQ(inner->StartDate(), Mon + 2);
    EXPECT_EQ(after->StartDate(), Mon + 3);
}

TEST_F(ScheduleTest, WithDragCopiesOnlyTheCopiesMove)
{
    TGanttBaseBar* a = Task(Mon, Mon + 1);
    TGanttBaseBar* b = Task(Mon + 1, Mon + 2);
    Link(a, b);
    for (TGanttRow* row : chart.AbsoluteRows())
        row->CreateOpBars();
    TGanttBaseBar* copyA = chart.FindOpBarByGUID(a->GUID());
    copyA->SetDates(Mon + 2, Mon + 3);
    // The true argument makes the resolve work on the copies: b's copy follows copyA to Thursday,
    // while b itself stays on Tuesday.
    ResolveLinksAround(chart, graph, {copyA}, true, true);
    EXPECT_EQ(chart.FindOpBarByGUID(b->GUID())->StartDate(), Mon + 3);
    EXPECT_EQ(b->StartDate(), Mon + 1);
}
