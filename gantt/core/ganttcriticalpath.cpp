#include "ganttcriticalpath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "aoabars.h"
#include "dcabars.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "pertbars.h"

namespace {

using bc = TBarConnectionType;

constexpr double NoValue = std::numeric_limits<double>::infinity();
// How many items ahead the passes over scattered links ask for them.
constexpr size_t PrefetchAhead = 8;

// Widens the range (0 while empty) by the row's planned bars.
void AddToProjectRange(const TGanttRow& ARow, TDateTime& AStart, TDateTime& AEnd)
{
    const TDateTime start = ARow.GetStartDate(PlannedActivityBarTypes);
    const TDateTime end = ARow.GetEndDate(PlannedActivityBarTypes);
    if (start != 0 && (AStart == 0 || start < AStart))
        AStart = start;
    if (end != 0 && end > AEnd)
        AEnd = end;
}

// The node of each linked bar by the bar's address, open addressing in one array: asked once
// for every bar of the project, it costs one memory access where a look-up by GUID costs
// several.
class TBarNodes {
public:
    explicit TBarNodes(int ACount)
    {
        size_t size = 16;
        while (size < static_cast<size_t>(ACount) * 2)
            size *= 2;
        FSlots.assign(size, TSlot{});
    }
    void Insert(const TGanttBaseBar* ABar, int ANode)
    {
        for (size_t i = Slot(ABar);; i = (i + 1) & (FSlots.size() - 1)) {
            if (FSlots[i].Bar == ABar)
                return;
            if (!FSlots[i].Bar) {
                FSlots[i] = TSlot{ABar, ANode};
                return;
            }
        }
    }
    // -1 for a bar without links.
    int Find(const TGanttBaseBar* ABar) const
    {
        for (size_t i = Slot(ABar);; i = (i + 1) & (FSlots.size() - 1)) {
            if (FSlots[i].Bar == ABar)
                return FSlots[i].Node;
            if (!FSlots[i].Bar)
                return -1;
        }
    }

private:
    struct TSlot {
        const TGanttBaseBar* Bar = nullptr;
        int Node = -1;
    };
    size_t Slot(const TGanttBaseBar* ABar) const
    {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(ABar) >> 4) * 0x9E3779B97F4A7C15ull) &
               (FSlots.size() - 1);
    }
    std::vector<TSlot> FSlots;
};

// Working-time arithmetic in a bar's calendar; a bar without one works every hour.
struct TWork {
    TGanttCalendar* Calendar;

    explicit TWork(TGanttCalendar* ACalendar) : Calendar(ACalendar) {}

    // From A to B, negative when B lies before A: a link that binds has no slack even with a
    // negative lag.
    double Time(TDateTime A, TDateTime B) const
    {
        const double time = Calendar ? Calendar->GetWorkingTime2(A, B) : std::abs(B - A);
        return B < A ? -time : time;
    }
    TDateTime Add(TDateTime A, double D) const { return Calendar ? Calendar->AddEffective2(A, D) : A + D; }
    TDateTime Subt(TDateTime A, double D) const { return Calendar ? Calendar->SubtEffective2(A, D) : A - D; }
};

// A bar as the pass reads it: its calendar and dates are looked up once, not once per link.
struct TNode {
    TGanttBaseBar* Bar = nullptr;
    TGanttCalendar* Calendar = nullptr;
    TDateTime Start = 0;
    TDateTime End = 0;  // GetEndDate
    bool Planned = false;
    bool HasOut = false;   // some link leaves the bar (found target or not)
    bool HasIn = false;
    double Duration = 0;
    double BufferLeft = 0;
    double BufferRight = 0;
    bool Critical = false;  // the bar's IsPartOfCriticalPath once its data is written
};

struct TEdge {
    int From;
    int To;
    double BufferFrom;  // how far the from bar can move later on this link
    double BufferTo;    // how far the to bar can move earlier
    TBarConnection* Link;
    bool Ignored = false;  // would close a cycle
};

class TPass {
public:
    TPass(const TCustomGanttChart& AChart, const TConnectionGraph& AGraph) : FChart(AChart), FGraph(AGraph) {}

    void Run();

private:
    void LinkBuffers(TEdge& AEdge, const TBarConnection& ALink);
    void Order();
    // What the pass reads of a node's bar: whether it is planned, its calendar, dates and
    // working duration.
    static void ReadBar(TNode& ANode);

    const TCustomGanttChart& FChart;
    const TConnectionGraph& FGraph;
    // The nodes of the link index (same numbers), then the planned bars without links.
    std::vector<TNode> FNodes;
    // Smallest chain sums to the right (left) of each node, apart from the nodes: the passes
    // read them for every link in scattered order, and a compact array keeps them in cache.
    std::vector<double> FRight, FLeft;
    std::vector<TEdge> FEdges;
    // Compressed adjacency: the edges leaving (entering) node i are FOut[FOutStart[i] ..].
    std::vector<int> FOutStart, FOut, FInStart, FIn;
    std::vector<int> FTopo;
};

void TPass::LinkBuffers(TEdge& e, const TBarConnection& ALink)
{
    e.BufferFrom = 0;
    e.BufferTo = 0;
    if (ALink.DistanceFixed())
        return;
    const TNode& from = FNodes[e.From];
    const TNode& to = FNodes[e.To];
    const TWork wf(from.Calendar);
    const TWork wt(to.Calendar);
    const double fromDur = from.Duration;
    const double toDur = to.Duration;
    const double lag = ALink.MinDistance();
    switch (ALink.ConnectionType()) {
    case bc::bcFinishToStart:
        e.BufferFrom = wf.Time(from.Start, wf.Subt(to.Start, fromDur)) - lag;
        e.BufferTo = wt.Time(from.End, to.Start) - lag;
        break;
    case bc::bcStartToFinish:
        e.BufferFrom = wf.Time(from.Start, to.End) - lag;
        e.BufferTo = wt.Time(wt.Subt(from.Start, toDur), to.Start) - lag;
        break;
    case bc::bcStartToStart:
        e.BufferFrom = wf.Time(from.Start, to.Start) - lag;
        e.BufferTo = wt.Time(from.Start, to.Start) - lag;
        break;
    case bc::bcFinishToFinish:
        e.BufferFrom = wf.Time(from.Start, wf.Subt(to.End, fromDur)) - lag;
        e.BufferTo = wt.Time(wt.Subt(from.End, toDur), to.Start) - lag;
        break;
    }
}

void TPass::ReadBar(TNode& ANode)
{
    const TGanttBaseBar& bar = *ANode.Bar;
    ANode.Planned = PlannedActivityBarTypes.Contains(bar.BarType());
    ANode.Calendar = bar.Calendar();
    ANode.Start = bar.StartDate();
    ANode.End = bar.GetEndDate();
    ANode.Duration = bar.GetEffectiveDuration();
}

// Depth-first post order over the found links; a link to a bar still on the walk's path would
// close a cycle and is left out, so every remaining link runs forward in FTopo.
void TPass::Order()
{
    const int n = static_cast<int>(FNodes.size());
    std::vector<uint8_t> state(n, 0);  // 0 new, 1 on the path, 2 done
    std::vector<std::pair<int, int>> stack;
    std::vector<int> post;
    post.reserve(n);
    for (int root = 0; root < n; ++root) {
        if (state[root])
            continue;
        stack.emplace_back(root, FOutStart[root]);
        state[root] = 1;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next < FOutStart[node + 1]) {
                TEdge& e = FEdges[FOut[next++]];
                if (state[e.To] == 1) {
                    e.Ignored = true;
                } else if (state[e.To] == 0) {
                    state[e.To] = 1;
                    stack.emplace_back(e.To, FOutStart[e.To]);
                }
                continue;
            }
            state[node] = 2;
            post.push_back(node);
            stack.pop_back();
        }
    }
    FTopo.assign(post.rbegin(), post.rend());
}

void TPass::Run()
{
    const int linked = FGraph.NodeCount();
    FNodes.resize(linked);
    TBarNodes linkedBars(linked);
    for (int u = 0; u < linked; ++u)
        if ((FNodes[u].Bar = FGraph.NodeBar(u, FChart, false)))
            linkedBars.Insert(FNodes[u].Bar, u);
    // One walk over the rows finds the project's range and the planned bars without links,
    // and reads each bar while it is at hand: the bars of a large project lie beyond the
    // caches, and the rows hold them in the order they were made.
    std::vector<uint8_t> read(linked, 0);
    TDateTime ps = 0;
    TDateTime pe = 0;
    for (const TGanttRow* row : FChart.AbsoluteRows()) {
        AddToProjectRange(*row, ps, pe);
        for (const auto& bar : row->Bars()) {
            const int u = linkedBars.Find(bar.get());
            if (u >= 0) {
                if (!read[u])
                    ReadBar(FNodes[u]);
                read[u] = 1;
                continue;
            }
            if (!PlannedActivityBarTypes.Contains(bar->BarType()))
                continue;
            TNode node;
            node.Bar = bar.get();
            ReadBar(node);
            FNodes.push_back(node);
        }
    }
    // Linked bars outside the rows' bar lists.
    for (int u = 0; u < linked; ++u)
        if (FNodes[u].Bar && !read[u])
            ReadBar(FNodes[u]);
    if (ps == 0 || pe == 0) {
        for (int u = 0; u < linked; ++u)
            for (TBarConnection* link : FGraph.OutLinks(u))
                link->SetIsPartOfCriticalPath(false);
        return;
    }
    // A link whose other bar is gone still leaves (enters) its bar: it ends every chain there.
    // The links between two bars are marked at the end; the others are on no path.
    FEdges.reserve(FGraph.LinkCount());
    for (int u = 0; u < linked; ++u) {
        const auto links = FGraph.OutLinks(u);
        const auto targets = FGraph.OutNodes(u);
        for (size_t k = 0; k < links.size(); ++k) {
            const int v = targets[k];
            if (FNodes[u].Bar && FNodes[v].Bar) {
                FEdges.push_back(TEdge{u, v, 0, 0, links[k]});
                continue;
            }
            links[k]->SetIsPartOfCriticalPath(false);
            if (FNodes[u].Bar)
                FNodes[u].HasOut = true;
            else if (FNodes[v].Bar)
                FNodes[v].HasIn = true;
        }
    }

    for (TNode& node : FNodes) {
        if (!node.Bar || !node.Planned)
            continue;
        const TWork w(node.Calendar);
        node.BufferLeft = w.Time(ps, node.Start);
        node.BufferRight = w.Time(node.End, pe);
    }
    const int n = static_cast<int>(FNodes.size());
    FOutStart.assign(n + 1, 0);
    FInStart.assign(n + 1, 0);
    for (size_t i = 0; i < FEdges.size(); ++i) {
        // The links and their bars' nodes lie scattered in memory: they are asked for a few
        // edges ahead, so that their loads overlap.
        if (i + PrefetchAhead < FEdges.size()) {
            const TEdge& ahead = FEdges[i + PrefetchAhead];
            ahead.Link->PrefetchScheduleFields();
            __builtin_prefetch(&FNodes[ahead.From]);
            __builtin_prefetch(&FNodes[ahead.To]);
        }
        TEdge& e = FEdges[i];
        LinkBuffers(e, *e.Link);
        FNodes[e.From].HasOut = true;
        FNodes[e.To].HasIn = true;
        ++FOutStart[e.From + 1];
        ++FInStart[e.To + 1];
    }
    for (int i = 0; i < n; ++i) {
        FOutStart[i + 1] += FOutStart[i];
        FInStart[i + 1] += FInStart[i];
    }
    FOut.resize(FEdges.size());
    FIn.resize(FEdges.size());
    {
        std::vector<int> out(FOutStart.begin(), FOutStart.end() - 1);
        std::vector<int> in(FInStart.begin(), FInStart.end() - 1);
        for (int i = 0; i < static_cast<int>(FEdges.size()); ++i) {
            FOut[out[FEdges[i].From]++] = i;
            FIn[in[FEdges[i].To]++] = i;
        }
    }
    Order();
    // Each sum starts at what the bar itself allows, so the passes read only these arrays and
    // the links. Right: the chains end at a bar no link leaves, worth that bar's distance to
    // the project end (nothing for a bar that is not planned); a link whose target is gone ends
    // no chain. Whatever its links allow, a planned bar cannot end after the project does, nor
    // start before it. The left side mirrors it.
    FRight.resize(n);
    FLeft.resize(n);
    for (int i = 0; i < n; ++i) {
        const TNode& node = FNodes[i];
        FRight[i] = node.Planned ? node.BufferRight : node.HasOut ? NoValue : 0;
        FLeft[i] = node.Planned ? node.BufferLeft : node.HasIn ? NoValue : 0;
    }
    for (auto it = FTopo.rbegin(); it != FTopo.rend(); ++it) {
        double right = FRight[*it];
        for (int k = FOutStart[*it]; k < FOutStart[*it + 1]; ++k) {
            const TEdge& e = FEdges[FOut[k]];
            if (!e.Ignored)
                right = std::min(right, e.BufferFrom + FRight[e.To]);
        }
        FRight[*it] = right;
    }
    for (const int i : FTopo) {
        double left = FLeft[i];
        for (int k = FInStart[i]; k < FInStart[i + 1]; ++k) {
            const TEdge& e = FEdges[FIn[k]];
            if (!e.Ignored)
                left = std::min(left, e.BufferTo + FLeft[e.From]);
        }
        FLeft[i] = left;
    }

    for (int i = 0; i < n; ++i) {
        TNode& node = FNodes[i];
        if (!node.Planned)
            continue;
        const double right = node.HasOut && FRight[i] < CriticalPathNoChain ? FRight[i] : node.BufferRight;
        const double left = node.HasIn && FLeft[i] < CriticalPathNoChain ? FLeft[i] : node.BufferLeft;
        // The slack to the nearest direct successor among the links that start a chain.
        double local = NoValue;
        for (int k = FOutStart[i]; k < FOutStart[i + 1]; ++k) {
            const TEdge& e = FEdges[FOut[k]];
            if (!e.Ignored && FRight[e.To] != NoValue)
                local = std::min(local, e.BufferTo);
        }
        const TWork w(node.Calendar);
        TCPMData& data = node.Bar->MutableCPMData();
        data.EarliestStart = w.Subt(node.Start, left);
        data.EarliestFinish = w.Add(data.EarliestStart, node.Duration);
        data.LatestStart = w.Add(node.Start, right);
        data.LatestFinish = w.Add(data.LatestStart, node.Duration);
        data.GlobalBuffer = right;
        data.LocalBuffer = local == NoValue ? 0 : local;
        node.Critical = node.Bar->IsPartOfCriticalPath();
    }

    for (size_t i = 0; i < FEdges.size(); ++i) {
        if (i + PrefetchAhead < FEdges.size())
            FEdges[i + PrefetchAhead].Link->PrefetchScheduleFields();
        const TEdge& e = FEdges[i];
        const TNode& to = FNodes[e.To];
        e.Link->SetIsPartOfCriticalPath(std::abs(e.BufferTo) < CriticalBufferTolerance &&
                                        (to.Planned ? to.Critical : to.Bar->IsPartOfCriticalPath()));
    }
}

// The earliest-starting and the latest-ending task bar of a row (the first of equals).
bool TaskBarSpan(const TGanttRow* ARow, const TGanttBaseBar*& AFirst, const TGanttBaseBar*& ALast)
{
    AFirst = nullptr;
    ALast = nullptr;
    for (const auto& bar : ARow->Bars()) {
        if (bar->BarType() != TGanttBarType::btTaskBar)
            continue;
        if (!AFirst || bar->StartDate() < AFirst->StartDate())
            AFirst = bar.get();
        if (!ALast || bar->GetEndDate() > ALast->GetEndDate())
            ALast = bar.get();
    }
    return AFirst != nullptr;
}

void CopyCPM(TGanttBaseBar* ANetworkBar, const TGanttRow* ARow)
{
    const TGanttBaseBar* first = nullptr;
    const TGanttBaseBar* last = nullptr;
    if (!ANetworkBar || !TaskBarSpan(ARow, first, last))
        return;
    TCPMData& data = ANetworkBar->MutableCPMData();
    data.EarliestStart = first->CPMData().EarliestStart;
    data.LatestStart = first->CPMData().LatestStart;
    data.EarliestFinish = last->CPMData().EarliestFinish;
    data.LatestFinish = last->CPMData().LatestFinish;
    data.LocalBuffer = last->CPMData().LocalBuffer;
    data.GlobalBuffer = last->CPMData().GlobalBuffer;
}

} // namespace

void GetProjectRange(const TCustomGanttChart& AChart, TDateTime& AStart, TDateTime& AEnd)
{
    AStart = 0;
    AEnd = 0;
    for (const TGanttRow* row : AChart.AbsoluteRows())
        AddToProjectRange(*row, AStart, AEnd);
}

void ComputeCriticalPath(const TCustomGanttChart& AChart, const TConnectionGraph& AGraph)
{
    TPass(AChart, AGraph).Run();
}

void CopyCPMToPertBars(const TCustomGanttChart& AChart)
{
    for (const TGanttRow* row : AChart.AbsoluteRows())
        CopyCPM(row->PertBar(), row);
}

void CopyCPMToAOABars(const TCustomGanttChart& AChart)
{
    for (const TGanttRow* row : AChart.AbsoluteRows())
        CopyCPM(row->AOABar(), row);
}

void CopyCPMToDcaBars(const TCustomGanttChart& AChart)
{
    for (const TGanttRow* row : AChart.AbsoluteRows())
        CopyCPM(row->DcaBar(), row);
}
