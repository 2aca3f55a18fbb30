/*
 * Tests ComputeCriticalPath on small hand-worked schedules and against two independent references:
 * an exhaustive walk of every chain of links (TChainReference) and a textbook forward and backward
 * pass over random acyclic networks. Tests build bars and links with the fixture, call Compute,
 * then read each bar's CPMData and the critical flags of bars and links. The random tests clear
 * links, graph and rows and rebuild the row lists before each network, so every network stands
 * alone. Fixed seeds make each failing network reproducible by its number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "ganttcriticalpath.h"
#include "pertbars.h"
#include "schedulefixture.h"

using bc = TBarConnectionType;

namespace {

// Runs each test with critical-path updating switched on in the chart's schedule options, after
// the base fixture's own setup.
class CriticalPathTest : public ScheduleTest {
protected:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        chart.OptionsSchedule()->SetUpdateCriticalPath(true);
    }
    // Recomputes over the fixture's chart and graph. Tests call it again after changing a link to
    // see the new result.
    void Compute() { ComputeCriticalPath(chart, graph); }
};

} // namespace

TEST_F(CriticalPathTest, ATightChainIsCriticalWithItsLink)
{
    TGanttBaseBar* a = Task(Mon, Mon + 3);      // Monday to Wednesday
    TGanttBaseBar* b = Task(Mon + 3, Mon + 5);  // Thursday and Friday
    TBarConnection* link = Link(a, b);
    // a ends exactly where b starts and there is no lag, so neither has slack. Both bars and the
    // link are critical, and a's latest finish is its own end, Mon + 3.
    Compute();
    EXPECT_TRUE(a->IsPartOfCriticalPath());
    EXPECT_TRUE(b->IsPartOfCriticalPath());
    EXPECT_TRUE(link->IsPartOfCriticalPath());
    EXPECT_EQ(a->CPMData().EarliestStart, Mon);
    EXPECT_EQ(a->CPMData().LatestFinish, Mon + 3);
}

TEST_F(CriticalPathTest, ADayOfSlackShowsAsLocalAndGlobalBufferOfThePredecessor)
{
    TGanttBaseBar* a = Task(Mon, Mon + 2);
    TGanttBaseBar* b = Task(Mon + 3, Mon + 5);
    TBarConnection* link = Link(a, b);
    // a ends at Mon + 2 and b starts at Mon + 3, so the link leaves one day. That day is a's local
    // and global buffer, a may start as late as Mon + 1, and b could start as early as a's end,
    // Mon + 2. b ends the project, so it stays critical, while the link with its day of slack does
    // not.
    Compute();
    EXPECT_DOUBLE_EQ(a->CPMData().LocalBuffer, 1);
    EXPECT_DOUBLE_EQ(a->CPMData().GlobalBuffer, 1);
    EXPECT_EQ(a->CPMData().LatestStart, Mon + 1);
    EXPECT_EQ(a->CPMData().LatestFinish, Mon + 3);
    EXPECT_FALSE(a->IsPartOfCriticalPath());
    EXPECT_EQ(b->CPMData().EarliestStart, Mon + 2);
    EXPECT_EQ(b->CPMData().EarliestFinish, Mon + 4);
    EXPECT_TRUE(b->IsPartOfCriticalPath());
    EXPECT_FALSE(link->IsPartOfCriticalPath());

    // A lag of two days takes more than that slack; a fixed link has none.
    link->SetMinDistance(2);
    Compute();
    // The lag takes one day more than the gap, so the buffer goes to 1 - 2 = -1.
    EXPECT_DOUBLE_EQ(a->CPMData().GlobalBuffer, -1);
    link->SetMinDistance(0);
    link->SetDistanceFixed(true);
    Compute();
    // A fixed link gives zero buffer whatever the gap, and that also makes it critical.
    EXPECT_DOUBLE_EQ(a->CPMData().GlobalBuffer, 0);
    EXPECT_TRUE(link->IsPartOfCriticalPath());
}

TEST_F(CriticalPathTest, ResidueOfWorkingTimeSumsDoesNotHideACriticalBar)
{
    TGanttBaseBar* a = Task(Mon + 1.0 / 3, Mon + 2 + 1.0 / 3);
    TGanttBaseBar* b = Task(Mon + 2 + 1.0 / 3 + 1e-7, Mon + 4 + 0.7);
    Link(a, b);
    // a ends at Mon + 2 + 1/3 and b starts 1e-7 days later, under ten milliseconds, so a's buffer
    // is not exactly zero. The pass must still mark a and the link as critical.
    Compute();
    EXPECT_NE(a->CPMData().GlobalBuffer, 0);
    EXPECT_TRUE(a->IsPartOfCriticalPath());
    EXPECT_TRUE(links[0]->IsPartOfCriticalPath());
}

TEST_F(CriticalPathTest, UnlinkedBarsMeasureToTheProjectSpan)
{
    TGanttBaseBar* early = Task(Mon, Mon + 1);
    TGanttBaseBar* last = Task(Mon + 2, Mon + 5);
    // With no links each bar measures only to the span from Mon to Mon + 5. early ends four days
    // before the end, last ends the span, and an unlinked bar's earliest start is the project
    // start.
    Compute();
    EXPECT_DOUBLE_EQ(early->CPMData().GlobalBuffer, 4);
    EXPECT_DOUBLE_EQ(last->CPMData().GlobalBuffer, 0);
    EXPECT_EQ(last->CPMData().EarliestStart, Mon);
    EXPECT_TRUE(last->IsPartOfCriticalPath());
    EXPECT_FALSE(early->IsPartOfCriticalPath());
}

TEST_F(CriticalPathTest, WithoutPlannedBarsOnlyTheLinkMarksAreCleared)
{
    TGanttBaseBar* s1 = AddBar(Row(), TGanttBarType::btSummaryBar, Mon, Mon + 2);
    TGanttBaseBar* s2 = AddBar(Row(), TGanttBarType::btSummaryBar, Mon + 2, Mon + 4);
    s1->MutableCPMData().GlobalBuffer = 7;
    TBarConnection* link = Link(s1, s2);
    link->SetIsPartOfCriticalPath(true);
    // Summary bars alone give the pass no planned bars. It clears the link's critical mark but
    // leaves the bars' CPM data as it was, so the preset buffer of 7 survives.
    Compute();
    EXPECT_FALSE(link->IsPartOfCriticalPath());
    EXPECT_EQ(s1->CPMData().GlobalBuffer, 7);
}

TEST_F(CriticalPathTest, NetworkNodesTakeTheirRowsEarliestAndLatestTaskBars)
{
    TGanttRow* row = Row();
    TGanttBaseBar* first = Task(Mon, Mon + 1, row);
    TGanttBaseBar* last = Task(Mon + 2, Mon + 4, row);
    // This bar on its own row ends the project at Mon + 5, so last keeps a day of buffer and the
    // copied GlobalBuffer is checked against a nonzero value.
    Task(Mon + 4, Mon + 5);
    row->SetPertBar(std::make_unique<TPertBar>(Mon, Mon + 4, row));
    Compute();
    // Copying runs after Compute. The row's node takes its start values from the row's earliest
    // task bar and its finish and buffer from the latest one.
    CopyCPMToPertBars(chart);
    const TCPMData& node = row->PertBar()->CPMData();
    EXPECT_EQ(node.EarliestStart, first->CPMData().EarliestStart);
    EXPECT_EQ(node.LatestStart, first->CPMData().LatestStart);
    EXPECT_EQ(node.EarliestFinish, last->CPMData().EarliestFinish);
    EXPECT_EQ(node.GlobalBuffer, last->CPMData().GlobalBuffer);
}

TEST_F(CriticalPathTest, ALadderOfThirtyDiamondsIsComputedInOnePass)
{
    // 2^30 chains leave the first bar; the pass visits each link once.
    TGanttBaseBar* join = Task(Mon, Mon + 1);
    for (int stage = 0; stage < 30; ++stage) {
        TGanttBaseBar* upper = Task(Mon, Mon + 1);
        // Lower bars alternate between one and two days long with the stage's parity.
        TGanttBaseBar* lower = Task(Mon, Mon + 1 + stage % 2);
        TGanttBaseBar* next = Task(Mon, Mon + 1);
        Link(join, upper, bc::bcStartToStart);
        Link(join, lower, bc::bcStartToStart);
        Link(upper, next, bc::bcStartToStart);
        Link(lower, next, bc::bcStartToStart);
        join = next;
    }
    join->SetDates(Mon, Mon + 3);  // the last bar ends the project
    Compute();
    // Every bar starts on Mon and every link is start-to-start without lag. The chain from the
    // first bar to the extended last bar therefore leaves no slack, and the first link is expected
    // to be critical.
    EXPECT_TRUE(links.front()->IsPartOfCriticalPath());
}

// --- The pass against the enumeration of every chain -----------------------------------------------

namespace {

// The critical path as first described: every maximal chain of links through every bar is
// enumerated, and each bar takes the smallest chain sums.
struct TChainReference {
    // The chart and link list are borrowed from the fixture. The reference is built after Compute
    // and only reads them.
    const TCustomGanttChart& chart;
    const std::vector<std::unique_ptr<TBarConnection>>& links;

    // One entry per link. from and to stay null when the link's GUID finds no bar. bufferFrom is
    // the slack the link leaves, measured in the predecessor's calendar, and bufferTo is the same
    // slack in the successor's calendar.
    struct Entry {
        const TGanttBaseBar* from;
        const TGanttBaseBar* to;
        double bufferFrom = 0, bufferTo = 0;
        const TBarConnection* link;
    };
    std::vector<Entry> entries;
    // Span of the planned bars. ps == 0 stands for "not yet set" while the span is gathered.
    TDateTime ps = 0, pe = 0;

    // Working time from a to b in the bar's calendar, made negative when b lies before a.
    static double Time(const TGanttBaseBar* bar, TDateTime a, TDateTime b)
    {
        const double t = bar->Calendar()->GetWorkingTime2(a, b);
        return b < a ? -t : t;
    }
    // Moves a back by d of working time in the bar's calendar.
    static TDateTime Subt(const TGanttBaseBar* bar, TDateTime a, double d) { return bar->Calendar()->SubtEffective2(a, d); }

    // Also accepts null, so a link's missing end counts as not planned.
    bool Planned(const TGanttBaseBar* bar) const { return bar && PlannedActivityBarTypes.Contains(bar->BarType()); }
    // Working time from the bar's end to the project end, and from the project start to the bar's
    // start. No chain may exceed these limits.
    double Right(const TGanttBaseBar* bar) const { return Time(bar, bar->EndDate(), pe); }
    double Left(const TGanttBaseBar* bar) const { return Time(bar, ps, bar->StartDate()); }

    void Build()
    {
        // The span is gathered from every planned bar on every row before any buffer is worked
        // out.
        for (const TGanttRow* row : chart.AbsoluteRows())
            for (const auto& bar : row->Bars())
                if (Planned(bar.get())) {
                    if (ps == 0 || bar->StartDate() < ps)
                        ps = bar->StartDate();
                    pe = std::max(pe, bar->EndDate());
                }
        for (const auto& link : links) {
            Entry e{chart.FindBarByGUID(link->BarFromGUID()), chart.FindBarByGUID(link->BarToGUID()), 0, 0, link.get()};
            if (e.from && e.to && !link->DistanceFixed()) {
                const auto* f = e.from;
                const auto* t = e.to;
                const double fd = f->GetEffectiveDuration(), td = t->GetEffectiveDuration(), lag = link->MinDistance();
                // Each case measures how far one end can move before the link binds, minus the
                // lag. For finish-to-start with a from Mon to Mon + 2 and b starting at Mon + 3,
                // bufferTo is the one working day from a's end to b's start.
                switch (link->ConnectionType()) {
                case bc::bcFinishToStart:
                    e.bufferFrom = Time(f, f->StartDate(), Subt(f, t->StartDate(), fd)) - lag;
                    e.bufferTo = Time(t, f->EndDate(), t->StartDate()) - lag;
                    break;
                case bc::bcStartToFinish:
                    e.bufferFrom = Time(f, f->StartDate(), t->EndDate()) - lag;
                    e.bufferTo = Time(t, Subt(t, f->StartDate(), td), t->StartDate()) - lag;
                    break;
                case bc::bcStartToStart:
                    e.bufferFrom = Time(f, f->StartDate(), t->StartDate()) - lag;
                    e.bufferTo = Time(t, f->StartDate(), t->StartDate()) - lag;
                    break;
                case bc::bcFinishToFinish:
                    e.bufferFrom = Time(f, f->StartDate(), Subt(f, t->EndDate(), fd)) - lag;
                    e.bufferTo = Time(t, Subt(t, f->EndDate(), td), t->StartDate()) - lag;
                    break;
                }
            }
            // Every link gets an entry; fixed links and links with a missing bar keep zero
            // buffers.
            entries.push_back(e);
        }
    }

    // The sums of every chain leaving (entering) a bar: a chain ends where no link goes on, and
    // at every planned bar, which cannot move past the project's span whatever follows it.
    void Chains(const TGanttBaseBar* x, double sum, bool any, bool forward, std::vector<double>& out) const
    {
        // The starting bar itself (any false) records nothing. Every planned bar reached later
        // closes a chain, adding its distance to the project's end or start to the running sum.
        if (any && Planned(x))
            out.push_back(sum + (forward ? Right(x) : Left(x)));
        bool leaves = false;
        for (const Entry& e : entries) {
            if ((forward ? e.from : e.to) != x)
                continue;
            leaves = true;
            const TGanttBaseBar* next = forward ? e.to : e.from;
            // A link to a missing bar still counts as leaving, so it neither continues the chain
            // nor ends it here.
            if (next)
                Chains(next, sum + (forward ? e.bufferFrom : e.bufferTo), true, forward, out);
        }
        // A bar that is not planned and has no way on ends the chain at the plain sum.
        if (!leaves && any && !Planned(x))
            out.push_back(sum);
    }

    static double Smallest(const std::vector<double>& sums, double fallback)
    {
        // CriticalPathNoChain is the ceiling: a minimum that stays at it means no chain was found,
        // and the fallback is used.
        double m = CriticalPathNoChain;
        for (double s : sums)
            m = std::min(m, s);
        return m < CriticalPathNoChain ? m : fallback;
    }

    void Check(const TGanttBaseBar* bar) const
    {
        std::vector<double> right, left;
        Chains(bar, 0, false, true, right);
        Chains(bar, 0, false, false, left);
        // The global buffer is the smallest forward chain sum, never more than the bar's own
        // distance to the project end. The same rule on the left gives how much working time its
        // start may move back.
        const double global = std::min(Smallest(right, Right(bar)), Right(bar));
        const double sumLeft = std::min(Smallest(left, Left(bar)), Left(bar));
        double local = 0;
        bool first = true;
        // The local buffer is the smallest bufferTo over outgoing links whose successor leads into
        // at least one chain. Links into nothing recorded are skipped, and a bar with no such link
        // keeps 0.
        for (const Entry& e : entries) {
            if (e.from != bar || !e.to)
                continue;
            std::vector<double> through;
            Chains(e.to, 0, true, true, through);
            if (through.empty())
                continue;
            local = first ? e.bufferTo : std::min(local, e.bufferTo);
            first = false;
        }
        EXPECT_NEAR(bar->CPMData().GlobalBuffer, global, 1e-9);
        EXPECT_NEAR(bar->CPMData().LocalBuffer, local, 1e-9);
        // The earliest start is the bar's start moved back by the left sum, and the latest start
        // is its start moved forward by the global buffer, both in the bar's own calendar.
        EXPECT_NEAR(bar->CPMData().EarliestStart, Subt(bar, bar->StartDate(), sumLeft), 1e-9);
        EXPECT_NEAR(bar->CPMData().LatestStart, bar->Calendar()->AddEffective2(bar->StartDate(), global), 1e-9);
    }
};

} // namespace

TEST_F(CriticalPathTest, TheOnePassGivesWhatEnumeratingEveryChainGives)
{
    std::mt19937 rng(2024);
    // Sixty random networks come from a fixed seed. Each has four to nine rows with one bar each:
    // mostly task bars, plus some milestones, summary bars and progress bars. Task bars drawn as k
    // == 3 start at noon, so fractions of working time appear.
    for (int network = 0; network < 60; ++network) {
        links.clear();
        graph.Clear();
        chart.Rows().clear();
        RebuildRowLists(chart);
        std::vector<TGanttBaseBar*> bars;
        std::uniform_int_distribution<int> day(0, 15), length(0, 4), kind(0, 9), count(4, 9);
        const int rows = count(rng);
        for (int r = 0; r < rows; ++r) {
            TGanttRow* row = Row();
            const int k = kind(rng);
            const TGanttBarType type = k == 0   ? TGanttBarType::btMileStoneBar
                                       : k == 1 ? TGanttBarType::btSummaryBar
                                       : k == 2 ? TGanttBarType::btProgressBar
                                                : TGanttBarType::btTaskBar;
            const TDateTime start = Mon + day(rng) + (k == 3 ? 0.5 : 0);
            bars.push_back(AddBar(row, type, start, start + 1 + length(rng)));
        }
        // Links join random pairs with a random kind and one of six lags. A second lag draw of 5,
        // one chance in six, makes the link fixed.
        std::uniform_int_distribution<int> pick(0, rows - 1), type(0, 3), lag(0, 5);
        const double lags[] = {0, 0, 1, -1, 0.5, 2};
        for (int l = 0; l < rows + 4; ++l) {
            const int u = pick(rng), v = pick(rng);
            // Link can return null, and only a created link gets the fixed flag.
            if (TBarConnection* link = Link(bars[u], bars[v], static_cast<bc>(type(rng)), lags[lag(rng)]))
                link->SetDistanceFixed(lag(rng) == 5);
        }
        // A link to a bar that was deleted.
        TGanttRow* gone = Row();
        TGanttBaseBar* ghost = Task(Mon, Mon + 1, gone);
        Link(bars[0], ghost);
        // Clearing the row deletes ghost but keeps the link, whose successor GUID then finds no
        // bar.
        gone->ClearBars();

        Compute();
        // The reference reads the same chart and links after Compute and starts with an empty
        // entry list for Build to fill.
        TChainReference reference{chart, links, {}};
        reference.Build();
        for (const TGanttBaseBar* bar : bars)
            if (reference.Planned(bar)) {
                SCOPED_TRACE(testing::Message() << "network " << network);
                reference.Check(bar);
            }
        for (const auto& e : reference.entries) {
            // A link should be critical exactly when its successor exists, the link leaves it no
            // slack within 1e-9, and that successor is itself critical.
            const bool critical = e.to && std::abs(e.bufferTo) < 1e-9 && e.to->IsPartOfCriticalPath();
            EXPECT_EQ(e.link->IsPartOfCriticalPath(), critical) << "network " << network;
        }
    }
}

namespace {

// Bars that work every hour, so that working time is plain arithmetic and a textbook pass
// can be written in a few lines.
class TextbookPass : public ScheduleTest {
protected:
    // Switches on critical-path updating before each test.
    void SetUp() override { chart.OptionsSchedule()->SetUpdateCriticalPath(true); }
    void Compute() { ComputeCriticalPath(chart, graph); }
};

// One link of a generated network. From and To index the bar vector, with From always the lower
// index, and Lag is in days.
struct TTextbookLink {
    int From, To;
    bc Type;
    double Lag;
};

} // namespace

// A bar's slack is bounded by its own distance to the project's start and end, whatever its
// links say: a bar that ends the project stays critical with a start-to-start successor, and
// a finish-to-finish link with a negative lag cannot put an earliest start before the
// project start.
TEST_F(TextbookPass, SlackNeverReachesPastTheProjectSpan)
{
    TGanttBaseBar* last = Task(Mon, Mon + 5);
    TGanttBaseBar* follower = Task(Mon + 1, Mon + 3);
    Link(last, follower, bc::bcStartToStart, 1);
    TGanttBaseBar* first = Task(Mon, Mon + 1);
    TGanttBaseBar* finisher = Task(Mon + 2, Mon + 4);
    Link(first, finisher, bc::bcFinishToFinish, -3);
    Compute();
    // Worked numbers: last spans Mon to Mon + 5 and so ends the project. A finish-to-finish link
    // from first, which ends at Mon + 1, with lag -3 would let the two-day finisher start at Mon +
    // 1 - 3 - 2 = Mon - 4; the project span clamps that to Mon.
    EXPECT_DOUBLE_EQ(last->CPMData().GlobalBuffer, 0);
    EXPECT_TRUE(last->IsPartOfCriticalPath());
    EXPECT_DOUBLE_EQ(finisher->CPMData().EarliestStart, Mon);
    EXPECT_DOUBLE_EQ(follower->CPMData().EarliestStart, Mon + 1);
}

// Random networks of all four link kinds with lags, each bar placed at or after the earliest
// start its links allow: every bar's earliest and latest start agree with a textbook forward
// pass from the project start and backward pass from the project end, no earliest start lies
// before the project start, and some bar is critical.
TEST_F(TextbookPass, AgreesWithAForwardAndBackwardPassOnRandomNetworks)
{
    std::mt19937 rng(1117);
    const double lags[] = {0, 0, 1, -1, 2, -2, 0.5};
    // Eighty networks from a fixed seed, each with 2 to 30 bars lasting 1 to 5 days.
    for (int network = 0; network < 80; ++network) {
        SCOPED_TRACE(testing::Message() << "network " << network);
        links.clear();
        graph.Clear();
        chart.Rows().clear();
        RebuildRowLists(chart);
        std::uniform_int_distribution<int> count(2, 30), length(1, 5), delay(0, 3), kind(0, 3), pickLag(0, 6);
        const int n = count(rng);
        std::vector<double> d(n);
        for (double& value : d)
            value = length(rng);
        // Links run from a lower to a higher number, so the network has no cycle.
        std::vector<TTextbookLink> net;
        // Each earlier bar links to bar j with chance 2.5/n, capped at 1, so with n = 2 the one
        // pair is always linked.
        std::bernoulli_distribution linked(std::min(1.0, 2.5 / n));
        for (int j = 1; j < n; ++j)
            for (int i = 0; i < j; ++i)
                if (linked(rng))
                    net.push_back({i, j, static_cast<bc>(kind(rng)), lags[pickLag(rng)]});
        // The earliest start each link allows from its placed predecessor.
        auto bound = [&](const TTextbookLink& l, const std::vector<double>& s) {
            switch (l.Type) {
            case bc::bcFinishToStart: return s[l.From] + d[l.From] + l.Lag;
            case bc::bcStartToStart: return s[l.From] + l.Lag;
            case bc::bcFinishToFinish: return s[l.From] + d[l.From] + l.Lag - d[l.To];
            case bc::bcStartToFinish: return s[l.From] + l.Lag - d[l.To];
            }
            return 0.0;
        };
        std::vector<double> start(n, Mon);
        // Bars are placed in index order, so every predecessor already has its start. Each bar
        // starts at the later of Mon and its tightest link bound; about one in four is then pushed
        // later by a further draw of 0 to 3 days.
        for (int j = 0; j < n; ++j) {
            for (const TTextbookLink& l : net)
                if (l.To == j)
                    start[j] = std::max(start[j], bound(l, start));
            if (delay(rng) == 3)
                start[j] += delay(rng);
        }
        std::vector<TGanttBaseBar*> bars;
        for (int j = 0; j < n; ++j) {
            TGanttRow* row = Row();
            bars.push_back(AddBar(row, j % 7 == 3 ? TGanttBarType::btProgressBar : TGanttBarType::btTaskBar, start[j],
                                  start[j] + d[j]));
            // Working time equal to calendar days confirms the all-hours calendar, so the plain
            // arithmetic below applies.
            ASSERT_DOUBLE_EQ(bars.back()->GetEffectiveDuration(), d[j]);
        }
        for (const TTextbookLink& l : net)
            ASSERT_NE(Link(bars[l.From], bars[l.To], l.Type, l.Lag), nullptr);
        Compute();

        const double ps = *std::min_element(start.begin(), start.end());
        double pe = ps;
        for (int j = 0; j < n; ++j)
            pe = std::max(pe, start[j] + d[j]);
        // Forward pass: earliest starts begin at the project start ps and rise to each incoming
        // link's bound, in index order.
        std::vector<double> es(n, ps);
        for (int j = 0; j < n; ++j)
            for (const TTextbookLink& l : net)
                if (l.To == j)
                    es[j] = std::max(es[j], bound(l, es));
        // Backward pass in reverse index order, so each successor's latest finish is final before
        // its predecessors read it. Start-to-start and start-to-finish links bind the
        // predecessor's start, hence the added d[i].
        std::vector<double> lf(n, pe);
        for (int i = n - 1; i >= 0; --i)
            for (const TTextbookLink& l : net) {
                if (l.From != i)
                    continue;
                const double ls = lf[l.To] - d[l.To];
                switch (l.Type) {
                case bc::bcFinishToStart: lf[i] = std::min(lf[i], ls - l.Lag); break;
                case bc::bcStartToStart: lf[i] = std::min(lf[i], ls - l.Lag + d[i]); break;
                case bc::bcFinishToFinish: lf[i] = std::min(lf[i], lf[l.To] - l.Lag); break;
                case bc::bcStartToFinish: lf[i] = std::min(lf[i], lf[l.To] - l.Lag + d[i]); break;
                }
            }
        bool critical = false;
        for (int j = 0; j < n; ++j) {
            const TCPMData& data = bars[j]->CPMData();
            EXPECT_NEAR(data.EarliestStart, es[j], 1e-6) << "bar " << j;
            EXPECT_NEAR(data.LatestStart, lf[j] - d[j], 1e-6) << "bar " << j;
            // The global buffer is the latest start minus the start the bar was placed at.
            EXPECT_NEAR(data.GlobalBuffer, lf[j] - d[j] - start[j], 1e-6) << "bar " << j;
            // No earliest start may lie before the project start, even with negative lags.
            EXPECT_GE(data.EarliestStart, ps - 1e-9) << "bar " << j;
            critical = critical || bars[j]->IsPartOfCriticalPath();
        }
        // Every network must keep at least one critical bar.
        EXPECT_TRUE(critical);
    }
}
