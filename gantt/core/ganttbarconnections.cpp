#include "ganttbarconnections.h"

#include <algorithm>
#include <cmath>

#include "dcabars.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttsummarybar.h"

namespace {

using bc = TBarConnectionType;

// The walk of a moved bar onto working time gives up after a year of steps: a calendar
// without working time must not hang the program.
constexpr int WorkingTimeWalkDays = 366;
// The last moment inside a bar that the end walk probes.
constexpr double EndProbe = 0.01;

TGanttBaseBar* FindBar(const TCustomGanttChart* AOwner, const TGUID& AGUID, bool AOp)
{
    if (!AOwner)
        return nullptr;
    return AOp ? AOwner->FindOpBarByGUID(AGUID) : AOwner->FindBarByGUID(AGUID);
}

// Types whose predecessor side is its end, and whose successor side is its start.
bool FromEnd(bc AType)
{
    return AType == bc::bcFinishToStart || AType == bc::bcFinishToFinish;
}

bool AtStart(bc AType)
{
    return AType == bc::bcFinishToStart || AType == bc::bcStartToStart;
}

bool KnownType(bc AType)
{
    return AType == bc::bcFinishToStart || AType == bc::bcStartToFinish || AType == bc::bcStartToStart ||
           AType == bc::bcFinishToFinish;
}

// Working time from A to B in the bar's calendar, negative when B lies before A.
double SignedWorkingTime(const TGanttBaseBar* ABar, TDateTime A, TDateTime B)
{
    TGanttCalendar* calendar = ABar->Calendar();
    const double time = calendar ? calendar->GetWorkingTime2(A, B) : std::abs(B - A);
    return B < A ? -time : time;
}

// Where a link places the side of the moved bar that it binds, for the target date T: starts
// are snapped as starts; the predecessor's end of a finish-to-start link as an end; the other
// ends lie at T itself.
TDateTime PlacedDate(bc AType, bool AForward, bool APlaceStart, TSnapToTimeMode AMode, TDateTime T)
{
    if (APlaceStart)
        return SnapStartDate(AMode, T);
    if (AType == bc::bcFinishToStart && !AForward)
        return SnapEndDate(AMode, T);
    return T;
}

// One link between two placed bars, seen from the bar that drives it.
struct TLinkView {
    bc Type;
    bool Forward;
    TDateTime PredSide;
    TDateTime SuccSide;
    TDateTime T;          // where the rule puts the moved bar's bound side
    TDateTime Compared;   // where that side is now
    bool PlaceStart;      // the moved bar's bound side is its start
    TDateTime Placed;     // where a move would put that side
};

TLinkView ViewLink(const TBarConnection& AConnection, bool AForward, const TGanttBaseBar* ADriver,
                   const TGanttBaseBar* APred, const TGanttBaseBar* ASucc, TSnapToTimeMode AMode)
{
    TLinkView v;
    v.Type = AConnection.ConnectionType();
    v.Forward = AForward;
    v.PredSide = FromEnd(v.Type) ? APred->GetEndDate() : APred->StartDate();
    v.SuccSide = AtStart(v.Type) ? ASucc->StartDate() : ASucc->GetEndDate();
    const double lag = AConnection.MinDistance();
    if (AForward)
        v.T = lag != 0 ? ADriver->AddEffective(v.PredSide, lag) : v.PredSide;
    else
        v.T = lag != 0 ? ADriver->SubtEffective(v.SuccSide, lag) : v.SuccSide;
    v.Compared = AForward ? v.SuccSide : v.PredSide;
    v.PlaceStart = AForward ? AtStart(v.Type) : !FromEnd(v.Type);
    v.Placed = PlacedDate(v.Type, AForward, v.PlaceStart, AMode, v.T);
    return v;
}

// A fixed link holds when the working time between its two sides is its lag, or when the
// bound side lies where a move would put it anyway (snapping may keep it off the exact lag).
bool FixedLinkHolds(const TBarConnection& AConnection, const TLinkView& v, const TGanttBaseBar* APred)
{
    if (std::abs(v.Compared - v.Placed) <= LinkDateTolerance)
        return true;
    return std::abs(SignedWorkingTime(APred, v.PredSide, v.SuccSide) - AConnection.MinDistance()) <=
           LinkDateTolerance;
}

bool LinkBroken(const TBarConnection& AConnection, const TLinkView& v, const TGanttBaseBar* APred)
{
    if (AConnection.DistanceFixed())
        return !FixedLinkHolds(AConnection, v, APred);
    return v.Forward ? v.T > v.Compared + LinkDateTolerance : v.T < v.Compared - LinkDateTolerance;
}

// Moves a bar's start forward and its end backward until each lies in working time, in steps
// of a day (days snapping) or an hour. A milestone only walks its start: its end follows it.
void WalkToWorkingTime(TGanttBaseBar* ABar, TSnapToTimeMode AMode)
{
    TGanttCalendar* calendar = ABar->Calendar();
    if (!calendar || !ABar->Row())
        return;
    const double step = AMode == TSnapToTimeMode::sttDays ? 1.0 : OneHour;
    const int limit = static_cast<int>(WorkingTimeWalkDays / step);
    const bool milestone = ABar->BarType() == TGanttBarType::btMileStoneBar;
    TDateTime b = ABar->StartDate();
    for (int i = 0; i < limit && (b < ABar->GetEndDate() || milestone) && !calendar->IsWorking(b); ++i)
        b += step;
    if (milestone) {
        ABar->SetDates(b, b);
        return;
    }
    ABar->SetStartDate(b);
    b = ABar->GetEndDate();
    for (int i = 0; i < limit && b > ABar->StartDate() && !calendar->IsWorking(b - EndProbe); ++i)
        b -= step;
    ABar->SetEndDate(b);
}

} // namespace

// --- TBarConnection ----------------------------------------------------------------------------

TBarConnection::TBarConnection(TCustomGanttChart* AOwner, const TGanttBaseBar* ABarFrom, const TGanttBaseBar* ABarTo,
                               TBarConnectionType AConnectionType)
    : FOwner(AOwner),
      FBarFromGUID(ABarFrom ? ABarFrom->GUID() : TGUID()),
      FBarToGUID(ABarTo ? ABarTo->GUID() : TGUID()),
      FConnectionType(AConnectionType)
{
    if (FOwner)
        FOwner->LinkLayoutChanged();
}

TBarConnection::TBarConnection(TCustomGanttChart* AOwner, const TGUID& ABarFromGUID, const TGUID& ABarToGUID,
                               TBarConnectionType AConnectionType)
    : FOwner(AOwner), FBarFromGUID(ABarFromGUID), FBarToGUID(ABarToGUID), FConnectionType(AConnectionType)
{
    if (FOwner)
        FOwner->LinkLayoutChanged();
}

TUndoConnection TBarConnection::Snapshot() const
{
    return TUndoConnection{FBarFromGUID, FBarToGUID, FConnectionType, FMinDistance, FDistanceFixed, FColor, FVisible};
}

TBarConnection::~TBarConnection()
{
    if (FOwner) {
        FOwner->DestroyObjCheck(this);
        if (TGanttLayout* layout = FOwner->PaintLayout())
            layout->ForgetLink(this);
    }
}

void TBarConnection::Assign(const TBarConnection& ASource)
{
    if (&ASource == this)
        return;
    FBarFromGUID = ASource.FBarFromGUID;
    FBarToGUID = ASource.FBarToGUID;
    FConnectionType = ASource.FConnectionType;
    FOpActive = ASource.FOpActive;
    FMinDistance = ASource.FMinDistance;
    FDistanceFixed = ASource.FDistanceFixed;
    FDoNotRessolve = ASource.FDoNotRessolve;
    FIsPartOfCriticalPath = ASource.FIsPartOfCriticalPath;
    FColor = ASource.FColor;
    FSelected = ASource.FSelected;
}

std::unique_ptr<TBarConnection> TBarConnection::NewOfSameKind(TCustomGanttChart* AOwner) const
{
    return std::make_unique<TBarConnection>(AOwner, nullptr, nullptr, FConnectionType);
}

bool TBarConnection::Delete()
{
    return FOwner && FOwner->DataController() && FOwner->DataController()->RemoveConnection(this);
}

TGanttBaseBar* TBarConnection::BarFrom() const
{
    return FindBar(FOwner, FBarFromGUID, FIsOpConnection);
}

TGanttBaseBar* TBarConnection::BarTo() const
{
    return FindBar(FOwner, FBarToGUID, FIsOpConnection);
}

TGanttBaseBar* TBarConnection::BarFrom2(const TGUID& BarFromGUID1) const
{
    return FindBar(FOwner, BarFromGUID1, false);
}

TGanttBaseBar* TBarConnection::BarTo2(const TGUID& BarToGUID1) const
{
    return FindBar(FOwner, BarToGUID1, false);
}

bool TBarConnection::GetValid() const
{
    const TGanttBaseBar* from = BarFrom();
    const TGanttBaseBar* to = BarTo();
    // A drag copies only some bars; a link of a copy whose other bar has none holds.
    if (!from || !to)
        return FIsOpConnection;
    if (!KnownType(FConnectionType))
        return true;
    const TLinkView v = ViewLink(*this, true, from, from, to, ChartSnapToTime(FOwner));
    if (FDistanceFixed)
        return FixedLinkHolds(*this, v, from);
    return v.T <= v.SuccSide + LinkDateTolerance;
}

bool TBarConnection::HitTest(int X, int Y) const
{
    return RouteHitTest(PaintedLink(this).Points, X, Y);
}

void TKnotConnection::Assign(const TBarConnection& ASource)
{
    TBarConnection::Assign(ASource);
    if (const auto* source = dynamic_cast<const TKnotConnection*>(&ASource)) {
        FStartKnot = source->FStartKnot;
        FEndKnot = source->FEndKnot;
    }
}

std::unique_ptr<TBarConnection> TPertBarConnection::NewOfSameKind(TCustomGanttChart* AOwner) const
{
    return std::make_unique<TPertBarConnection>(AOwner, nullptr, nullptr, FConnectionType);
}

std::unique_ptr<TBarConnection> TDcaBarConnection::NewOfSameKind(TCustomGanttChart* AOwner) const
{
    return std::make_unique<TDcaBarConnection>(AOwner, nullptr, nullptr, FConnectionType);
}

std::unique_ptr<TBarConnection> TAOABarConnection::NewOfSameKind(TCustomGanttChart* AOwner) const
{
    return std::make_unique<TAOABarConnection>(AOwner, nullptr, nullptr, FConnectionType);
}

TCircleNodeConnection::TCircleNodeConnection(TCustomGanttChart* AOwner, TCircleNode* ABarFrom, TCircleNode* ABarTo)
    : TKnotConnection(AOwner, ABarFrom, ABarTo, TBarConnectionType::bcFinishToStart),
      FCircleFrom(ABarFrom),
      FCircleTo(ABarTo)
{
}

// --- TDraftConnection --------------------------------------------------------------------------

TDraftConnection::TDraftConnection(TCustomGanttChart* AOwner, TGanttBaseBar* ABarFrom, bool AFromStart)
    : FOwner(AOwner), FBarFrom(ABarFrom), FFromStart(AFromStart)
{
}

void TDraftConnection::PointTo(TGanttBaseBar* ABarTarget, const TPoint& APoint)
{
    // A target the mouse has left is forgotten, so that no link is made to it.
    FBarTarget = ABarTarget;
    FHasBar = ABarTarget != nullptr;
    FPointTo = TPoint(APoint.X - (FOwner ? FOwner->ChartAreaLeft() : 0), APoint.Y);
}

// --- Routes ------------------------------------------------------------------------------------

namespace {

bool GanttRoute(const TConnectionRouteInput& A, TPtsArray& APoints, TPoint& ALabel)
{
    const TRect& f = A.FromRect;
    const TRect& t = A.ToRect;
    ALabel = TPoint(-1, -1);
    if (f.Left == 0 && f.Top == 0 && f.Right == 0)
        return false;
    APoints.clear();
    const int fromY = f.Top + (f.Bottom - f.Top) / 2;
    const int toY = t.Top + (t.Bottom - t.Top) / 2;
    const double span = A.GanttCellWidth != 0 ? A.TimeInUnit / A.GanttCellWidth * 10 : 0;
    const int h = toY - 20 >= f.Bottom ? toY - 20 : std::min(fromY, toY) + std::abs(toY - fromY) / 2;
    std::vector<TPoint> p;
    switch (A.ConnectionType) {
    case bc::bcFinishToStart:
        p.emplace_back(f.Right, fromY);
        if (A.ToStart < A.FromEnd + span)
            p.insert(p.end(), {{f.Right + 10, fromY}, {f.Right + 10, h}, {t.Left - 10, h}, {t.Left - 10, toY}});
        else
            p.insert(p.end(), {{t.Left - 10, fromY}, {t.Left - 10, toY}});
        p.emplace_back(t.Left, toY);
        break;
    case bc::bcStartToFinish:
        p.emplace_back(f.Left, fromY);
        if (A.ToEnd > A.FromStart - span)
            p.insert(p.end(), {{f.Left - 10, fromY}, {f.Left - 10, h}, {t.Right + 10, h}, {t.Right + 10, toY}});
        else
            p.insert(p.end(), {{f.Left - 10, fromY}, {f.Left - 10, toY}});
        p.emplace_back(t.Right, toY);
        break;
    case bc::bcStartToStart: {
        const int x = std::min(f.Left, t.Left) - 10;
        p = {{f.Left, fromY}, {x, fromY}, {x, toY}, {t.Left, toY}};
        break;
    }
    case bc::bcFinishToFinish: {
        const int x = std::max(f.Right, t.Right) + 10;
        p = {{f.Right, fromY}, {x, fromY}, {x, toY}, {t.Right, toY}};
        break;
    }
    }
    const TPoint shift(A.ChartAreaLeft - A.ScrollOffset, A.PrintOffset);
    for (const TPoint& q : p)
        APoints.push_back(q + shift);
    if (APoints.size() >= 3) {
        const TPoint& a = APoints[1];
        const TPoint& b = APoints[2];
        if (a.X == b.X)
            ALabel = TPoint(a.X, std::min(a.Y, b.Y) + std::abs(b.Y - a.Y) / 2);
        else
            ALabel = TPoint(std::min(a.X, b.X) + std::abs(b.X - a.X) / 2, a.Y);
    }
    return true;
}

} // namespace

bool CalcGanttConnectionPoints(const TConnectionRouteInput& AInput, TPtsArray& APoints, TPoint& ALabel)
{
    return GanttRoute(AInput, APoints, ALabel);
}

bool CalcAOAConnectionPoints(const TConnectionRouteInput& AInput, TPtsArray& APoints, TPoint& ALabel)
{
    APoints.clear();
    return GanttRoute(AInput, APoints, ALabel);
}

void CalcPertConnectionPoints(const TRect& F, const TRect& T, TPtsArray& APoints)
{
    APoints.clear();
    if (T.Top == -1)
        return;
    const TPoint s(F.Left + (F.Right - F.Left) / 2, F.Bottom);
    TPoint e(T.Left + (T.Right - T.Left) / 2, T.Top);
    APoints.push_back(s);
    if (F.Bottom + 20 <= T.Top) {
        const int m = s.Y + (e.Y - s.Y) / 2;
        APoints.insert(APoints.end(), {{s.X, m}, {e.X, m}, e});
        return;
    }
    e = TPoint(T.Left + (T.Right - T.Left) / 2, T.Bottom);
    const int below = std::max(F.Bottom, T.Bottom) + 20;
    if (T.Right + 10 < F.Left || F.Right < T.Left - 10) {
        APoints.insert(APoints.end(), {{s.X, below}, {e.X, below}, e});
        return;
    }
    APoints.emplace_back(s.X, below);
    const int ym = std::max(T.Bottom + (F.Top - T.Bottom) / 2, T.Bottom + 20);
    const int x1 = e.X > s.X ? std::min(std::max(e.X, F.Right + 10), e.X + 10) : std::min(e.X, F.Left - 10);
    APoints.insert(APoints.end(), {{x1, std::max(ym, F.Bottom + 20)}, {x1, ym}, {e.X, ym}, e});
}

// --- TConnectionGraph ----------------------------------------------------------------------------
//
// The order is kept as in the dynamic topological sort of Pearce and Kelly: a link that runs
// forward in the order changes nothing; one that runs backward (from u to v with ord(u) >
// ord(v)) collects the nodes reached forward from v and backward from u whose order lies
// between the two (reaching u from v means a cycle), and hands their order positions to the
// backward set first, then to the forward set, each in its old order.

TConnectionGraph::TAdjacency::TAdjacency(TAdjacency&& AOther) noexcept
{
    TakeFrom(AOther);
}

TConnectionGraph::TAdjacency& TConnectionGraph::TAdjacency::operator=(TAdjacency&& AOther) noexcept
{
    if (this != &AOther) {
        Release();
        TakeFrom(AOther);
    }
    return *this;
}

void TConnectionGraph::TAdjacency::TakeFrom(TAdjacency& AOther)
{
    FSize = AOther.FSize;
    FCapacity = AOther.FCapacity;
    if (FCapacity > 1)
        FBlock = AOther.FBlock;
    else
        FOne = AOther.FOne;
    AOther.FSize = 0;
    AOther.FCapacity = 1;
    AOther.FOne = TOne{nullptr, -1};
}

void TConnectionGraph::TAdjacency::Release()
{
    if (FCapacity > 1)
        ::operator delete(FBlock.Links);
    FSize = 0;
    FCapacity = 1;
}

void TConnectionGraph::TAdjacency::Add(TBarConnection* ALink, int ANode)
{
    if (FSize == FCapacity) {
        // Links first, then the nodes: pointers keep their alignment.
        const uint32_t capacity = FCapacity * 2;
        auto** links = static_cast<TBarConnection**>(::operator new(capacity * (sizeof(TBarConnection*) + sizeof(int))));
        int* nodes = reinterpret_cast<int*>(links + capacity);
        std::copy_n(LinkData(), FSize, links);
        std::copy_n(NodeData(), FSize, nodes);
        const uint32_t size = FSize;
        Release();
        FBlock = TBlock{links, nodes};
        FSize = size;
        FCapacity = capacity;
    }
    LinkData()[FSize] = ALink;
    NodeData()[FSize] = ANode;
    ++FSize;
}

void TConnectionGraph::TAdjacency::Remove(const TBarConnection* ALink)
{
    TBarConnection** links = LinkData();
    int* nodes = NodeData();
    const uint32_t pos = static_cast<uint32_t>(std::find(links, links + FSize, ALink) - links);
    if (pos == FSize)
        return;
    std::copy(links + pos + 1, links + FSize, links + pos);
    std::copy(nodes + pos + 1, nodes + FSize, nodes + pos);
    --FSize;
}

void TConnectionGraph::Clear()
{
    FNodes.clear();
    FIndex.Clear();
    FLinks.Clear();
    FNextOrd = 0;
    FLinkCount = 0;
}

void TConnectionGraph::Reserve(std::size_t ANodes, std::size_t ALinks)
{
    FNodes.reserve(ANodes);
    FIndex.Reserve(ANodes);
    FLinks.Reserve(ALinks);
}

int TConnectionGraph::FindNode(const TGUID& AGUID) const
{
    const int* node = FIndex.Find(AGUID);
    return node ? *node : -1;
}

int TConnectionGraph::NodeOf(const TGUID& AGUID)
{
    const auto [node, added] = FIndex.Insert(AGUID, static_cast<int>(FNodes.size()));
    if (added) {
        TNode fresh;
        fresh.GUID = AGUID;
        fresh.Ord = FNextOrd++;
        FNodes.push_back(std::move(fresh));
    }
    return *node;
}

uint32_t TConnectionGraph::NextMark() const
{
    if (++FMark == 0) {
        for (const TNode& node : FNodes)
            node.Mark = 0;
        FMark = 1;
    }
    return FMark;
}

bool TConnectionGraph::Collect(int AStart, bool AForward, int64_t ALow, int64_t AHigh, int AStop,
                               std::vector<int>& AOut) const
{
    const uint32_t mark = NextMark();
    FStack.clear();
    FStack.push_back(AStart);
    FNodes[AStart].Mark = mark;
    while (!FStack.empty()) {
        const int n = FStack.back();
        FStack.pop_back();
        AOut.push_back(n);
        for (const int next : AForward ? FNodes[n].Out.Nodes() : FNodes[n].In.Nodes()) {
            if (next == AStop)
                return false;
            const TNode& node = FNodes[next];
            if (node.Mark == mark || node.Ord < ALow || node.Ord > AHigh)
                continue;
            node.Mark = mark;
            FStack.push_back(next);
        }
    }
    return true;
}

bool TConnectionGraph::CanAdd(const TGUID& AFrom, const TGUID& ATo) const
{
    if (AFrom == ATo)
        return false;
    return !Reaches(ATo, AFrom);
}

bool TConnectionGraph::Add(TBarConnection* AConnection)
{
    if (!AConnection || AConnection->BarFromGUID() == AConnection->BarToGUID())
        return false;
    const auto [nodes, added] = FLinks.Insert(AConnection, {-1, -1});
    if (!added)
        return false;
    const int u = NodeOf(AConnection->BarFromGUID());
    const int v = NodeOf(AConnection->BarToGUID());
    *nodes = {u, v};
    const int64_t ub = FNodes[u].Ord;
    const int64_t lb = FNodes[v].Ord;
    if (ub > lb) {
        std::vector<int> forward;
        if (!Collect(v, true, lb, ub, u, forward)) {
            FLinks.Erase(AConnection);
            return false;
        }
        std::vector<int> backward;
        Collect(u, false, lb, ub, -1, backward);
        auto byOrd = [this](int a, int b) { return FNodes[a].Ord < FNodes[b].Ord; };
        std::sort(forward.begin(), forward.end(), byOrd);
        std::sort(backward.begin(), backward.end(), byOrd);
        std::vector<int64_t> positions;
        positions.reserve(forward.size() + backward.size());
        for (int n : backward)
            positions.push_back(FNodes[n].Ord);
        for (int n : forward)
            positions.push_back(FNodes[n].Ord);
        std::sort(positions.begin(), positions.end());
        size_t k = 0;
        for (int n : backward)
            FNodes[n].Ord = positions[k++];
        for (int n : forward)
            FNodes[n].Ord = positions[k++];
    }
    FNodes[u].Out.Add(AConnection, v);
    FNodes[v].In.Add(AConnection, u);
    ++FLinkCount;
    return true;
}

void TConnectionGraph::Remove(const TBarConnection* AConnection)
{
    const std::pair<int, int>* nodes = FLinks.Find(AConnection);
    if (!nodes)
        return;
    FNodes[nodes->first].Out.Remove(AConnection);
    FNodes[nodes->second].In.Remove(AConnection);
    FLinks.Erase(AConnection);
    --FLinkCount;
}

bool TConnectionGraph::Contains(const TBarConnection* AConnection) const
{
    return FLinks.Contains(AConnection);
}

std::span<TBarConnection* const> TConnectionGraph::Outgoing(const TGUID& AGUID) const
{
    const int n = FindNode(AGUID);
    return n < 0 ? std::span<TBarConnection* const>() : FNodes[n].Out.Links();
}

std::span<TBarConnection* const> TConnectionGraph::Incoming(const TGUID& AGUID) const
{
    const int n = FindNode(AGUID);
    return n < 0 ? std::span<TBarConnection* const>() : FNodes[n].In.Links();
}

int64_t TConnectionGraph::Order(const TGUID& AGUID) const
{
    const int n = FindNode(AGUID);
    return n < 0 ? -1 : FNodes[n].Ord;
}

TGanttBaseBar* TConnectionGraph::NodeBar(int ANode, const TCustomGanttChart& AChart, bool AOpBar) const
{
    const TGanttBarIndex* index = AChart.BarIndex();
    if (!index)
        return nullptr;
    TBarCache& cache = FBarCache[AOpBar ? 1 : 0];
    if (cache.Index != index || cache.Generation != index->Generation() || cache.Known.size() != FNodes.size()) {
        cache.Index = index;
        cache.Generation = index->Generation();
        cache.Bars.assign(FNodes.size(), nullptr);
        cache.Known.assign(FNodes.size(), 0);
    }
    if (!cache.Known[ANode]) {
        cache.Known[ANode] = 1;
        const TGUID& guid = FNodes[ANode].GUID;
        cache.Bars[ANode] = AOpBar ? index->FindOp(guid) : index->Find(guid);
    }
    return cache.Bars[ANode];
}

bool TConnectionGraph::Reaches(const TGUID& AFrom, const TGUID& ATo) const
{
    const int a = FindNode(AFrom);
    const int b = FindNode(ATo);
    // The order has no cycles, so a node reaches itself never, and only later nodes at all.
    if (a < 0 || b < 0 || a == b || FNodes[a].Ord > FNodes[b].Ord)
        return false;
    std::vector<int> reached;
    return !Collect(a, true, FNodes[a].Ord, FNodes[b].Ord, b, reached);
}

bool IsInPredecessorChain(const TConnectionGraph& AGraph, const TGanttBaseBar* ABar, const TGanttBaseBar* AStart)
{
    if (!ABar || !AStart)
        return false;
    return AGraph.Reaches(ABar->GUID(), AStart->GUID());
}

bool IsInPredecessorChain(const TGanttBaseBar* ABar, const TGanttBaseBar* AStart)
{
    if (!ABar || !ABar->Owner() || !ABar->Owner()->DataController())
        return false;
    return IsInPredecessorChain(ABar->Owner()->DataController()->ConnectionGraph(), ABar, AStart);
}

// --- ResolveBarConnection --------------------------------------------------------------------

bool ResolveBarConnection(const TBarConnection* AConnection, int ADirection, TGanttBaseBar* ADriver,
                          TGanttBaseBar* ABar, bool* AOutOfCalendar)
{
    if (AOutOfCalendar)
        *AOutOfCalendar = false;
    if (!AConnection || !ADriver || !ABar || !ABar->GetAutomaticScheduling())
        return false;
    if (!KnownType(AConnection->ConnectionType()))
        return false;
    TCustomGanttChart* chart = ABar->Owner();
    const TSnapToTimeMode mode = ChartSnapToTime(chart);
    const bool forward = ADirection == 1;
    const TGanttBaseBar* pred = forward ? ADriver : ABar;
    const TGanttBaseBar* succ = forward ? ABar : ADriver;
    const TLinkView v = ViewLink(*AConnection, forward, ADriver, pred, succ, mode);
    if (!LinkBroken(*AConnection, v, pred))
        return false;

    TDateTime newStart;
    TDateTime newEnd;
    if (v.PlaceStart) {
        newStart = v.Placed;
        newEnd = SnapEndDate(mode, ABar->AddEffective(newStart, ABar->OpEffective()));
    } else {
        newEnd = v.Placed;
        newStart = SnapEndDate(mode, ABar->SubtEffective(newEnd, ABar->OpEffective()));
    }
    // Working-time walks stop at the calendar's limits: a bar placed there would lose its
    // duration, so it stays where it is and the link shows as not holding.
    if (newStart <= CalendarMinDate || newEnd >= CalendarMaxDate) {
        if (AOutOfCalendar)
            *AOutOfCalendar = true;
        return false;
    }

    if (TGanttRow* row = ABar->Row()) {
        std::vector<TGanttBaseBar*> collisions;
        const bool collides =
            ABar->OpIsOpBar()
                ? row->CheckOpBarCollision(collisions, ABar, newStart, newEnd, ABar->BarType())
                : row->CheckBarCollision(collisions, ABar, newStart, newEnd, ABar->BarType());
        if (collides) {
            if (chart)
                chart->SetBarInfoPanelError(
                    true, ResStr(TResId::rsTaskCannotBeRescheduled).replace(QLatin1String("%s"), row->Number()));
            return false;
        }
    }

    if (auto* summary = dynamic_cast<TGanttSummaryBar*>(ABar))
        return summary->RescheduleChilds(newStart, newEnd, ABar->OpIsOpBar());

    const TDateTime oldStart = ABar->StartDate();
    const TDateTime oldEnd = ABar->GetEndDate();
    ABar->SetDates(newStart, newEnd);
    if (chart && chart->OptionsSchedule() && chart->OptionsSchedule()->ScheduleBarsToWorkingTimes())
        WalkToWorkingTime(ABar, mode);
    return ABar->StartDate() != oldStart || ABar->GetEndDate() != oldEnd;
}

// --- Applying the links around placed bars ---------------------------------------------------------

namespace {

// Fixed links may ask for contradicting positions; their corrections stop after this many
// rounds.
constexpr int ResolveRounds = 8;

class TLinkResolver {
public:
    TLinkResolver(const TCustomGanttChart& AChart, const TConnectionGraph& AGraph, bool AOpBars,
                  TScheduleShortfall* AShortfall)
        : FShortfall(AShortfall),
          FChart(AChart),
          FGraph(AGraph),
          FOpBars(AOpBars),
          FBars(AGraph.NodeCount(), nullptr),
          FLooked(AGraph.NodeCount(), 0),
          FPrepared(AGraph.NodeCount(), 0),
          FPinned(AGraph.NodeCount(), 0),
          FStamp(AGraph.NodeCount(), 0),
          FMovedIn(AGraph.NodeCount(), 0),
          FTraits(AGraph.NodeCount(), 0)
    {
    }

    int Run(const std::vector<TGanttBaseBar*>& ASeeds, bool AToRight);

private:
    TGanttBaseBar* Bar(int ANode)
    {
        if (!FLooked[ANode]) {
            FLooked[ANode] = 1;
            FBars[ANode] = FGraph.NodeBar(ANode, FChart, FOpBars);
        }
        return FBars[ANode];
    }
    // A real bar keeps the working duration it has when the pass first reaches it.
    void Prepare(int ANode, TGanttBaseBar* ABar)
    {
        if (FOpBars || FPrepared[ANode])
            return;
        FPrepared[ANode] = 1;
        ABar->SetOpEffective(ABar->GetEffectiveDuration());
    }
    bool HasFixedLink(int ANode) const
    {
        for (const auto links : {FGraph.OutLinks(ANode), FGraph.InLinks(ANode)})
            for (const TBarConnection* link : links)
                if (link->DistanceFixed())
                    return true;
        return false;
    }
    // What a moved node hands to the next round: whether it has a fixed link, and whether its
    // bar is a summary. Found once, best while the node's links are at hand.
    enum : uint8_t { tKnown = 1, tFixedLink = 2, tSummary = 4 };
    uint8_t Traits(int ANode)
    {
        uint8_t& traits = FTraits[ANode];
        if (!traits)
            traits = tKnown | (HasFixedLink(ANode) ? tFixedLink : 0) |
                     (FBars[ANode] && FBars[ANode]->BarType() == TGanttBarType::btSummaryBar ? tSummary : 0);
        return traits;
    }
    // Asks for the memory that applying a node's links will read: the links, and the bars and
    // index entries at their other ends. Large projects leave the caches, and the order of
    // the pass jumps around in memory.
    void Prefetch(int ANode, bool AForward);
    void PrefetchRows(int ANode, bool AForward);
    void Phase(const std::vector<int>& ASeeds, bool AForward, std::vector<int>& AMoved);
    void Unplaced(int ANode, const TBarConnection* ALink);

    TScheduleShortfall* FShortfall;
    std::vector<uint8_t> FUnplaced;
    void Carried(TGanttBaseBar* ASummary, std::vector<int>& ANext);

    const TCustomGanttChart& FChart;
    const TConnectionGraph& FGraph;
    bool FOpBars;
    std::vector<TGanttBaseBar*> FBars;
    std::vector<uint8_t> FLooked;
    std::vector<uint8_t> FPrepared;
    std::vector<uint8_t> FPinned;
    std::vector<uint32_t> FStamp;
    std::vector<uint32_t> FMovedIn;  // the last phase that moved the node
    std::vector<uint8_t> FTraits;
    uint32_t FPhase = 0;
    int FMoves = 0;
};

void TLinkResolver::Phase(const std::vector<int>& ASeeds, bool AForward, std::vector<int>& AMoved)
{
    // Forward: the earliest node in the order first; backward: the latest first. Every link
    // into a node is applied before the node passes its own links on.
    using TItem = std::pair<int64_t, int>;
    std::vector<TItem> heap;
    const uint32_t phase = ++FPhase;
    auto push = [&](int ANode) {
        if (FStamp[ANode] == phase)
            return;
        FStamp[ANode] = phase;
        heap.emplace_back(AForward ? -FGraph.NodeOrder(ANode) : FGraph.NodeOrder(ANode), ANode);
        std::push_heap(heap.begin(), heap.end());
        __builtin_prefetch((AForward ? FGraph.OutLinks(ANode) : FGraph.InLinks(ANode)).data());
        __builtin_prefetch((AForward ? FGraph.OutNodes(ANode) : FGraph.InNodes(ANode)).data());
        __builtin_prefetch((AForward ? FGraph.InLinks(ANode) : FGraph.OutLinks(ANode)).data());
    };
    for (const int seed : ASeeds)
        push(seed);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const int node = heap.back().second;
        heap.pop_back();
        // The next node is known now, and the one after it is one of the next two in the
        // heap: the bars at their links' other ends arrive while this node is worked on, and
        // then the rows of the next node's bars, whose addresses the bars hold.
        for (size_t k = 1; k < 3 && k < heap.size(); ++k)
            Prefetch(heap[k].second, AForward);
        if (!heap.empty())
            PrefetchRows(heap.front().second, AForward);
        TGanttBaseBar* driver = Bar(node);
        if (!driver)
            continue;
        // Every link that moves this node in this phase came from an earlier one.
        if (FMovedIn[node] == phase)
            Traits(node);
        const auto links = AForward ? FGraph.OutLinks(node) : FGraph.InLinks(node);
        const auto others = AForward ? FGraph.OutNodes(node) : FGraph.InNodes(node);
        for (size_t k = 0; k < links.size(); ++k) {
            const int other = others[k];
            TGanttBaseBar* bar = FPinned[other] ? nullptr : Bar(other);
            if (!bar)
                continue;
            Prepare(other, bar);
            bool outOfCalendar = false;
            if (ResolveBarConnection(links[k], AForward ? 1 : 2, driver, bar, &outOfCalendar)) {
                ++FMoves;
                AMoved.push_back(other);
                FMovedIn[other] = phase;
            } else if (outOfCalendar) {
                Unplaced(other, links[k]);
            }
            push(other);
        }
    }
}

void TLinkResolver::Prefetch(int ANode, bool AForward)
{
    const auto links = AForward ? FGraph.OutLinks(ANode) : FGraph.InLinks(ANode);
    const auto others = AForward ? FGraph.OutNodes(ANode) : FGraph.InNodes(ANode);
    for (size_t k = 0; k < links.size(); ++k) {
        links[k]->PrefetchScheduleFields();
        const int other = others[k];
        FGraph.PrefetchNode(other);
        if (const TGanttBaseBar* bar = FPinned[other] ? nullptr : Bar(other))
            bar->PrefetchScheduleFields();
    }
}

void TLinkResolver::PrefetchRows(int ANode, bool AForward)
{
    for (const int other : AForward ? FGraph.OutNodes(ANode) : FGraph.InNodes(ANode))
        if (const TGanttBaseBar* bar = FPinned[other] ? nullptr : Bar(other))
            if (const TGanttRow* row = bar->Row())
                row->PrefetchScheduleFields();
}

void TLinkResolver::Unplaced(int ANode, const TBarConnection* ALink)
{
    if (!FShortfall)
        return;
    if (FUnplaced.empty())
        FUnplaced.assign(FGraph.NodeCount(), 0);
    if (!FUnplaced[ANode]) {
        FUnplaced[ANode] = 1;
        FShortfall->Bars.push_back(FBars[ANode]);
    }
    if (std::find(FShortfall->Links.begin(), FShortfall->Links.end(), ALink) == FShortfall->Links.end())
        FShortfall->Links.push_back(ALink);
}

void TLinkResolver::Carried(TGanttBaseBar* ASummary, std::vector<int>& ANext)
{
    if (!ASummary->Row())
        return;
    std::vector<TGanttBaseBar*> below;
    ASummary->Row()->GetRecursivChildBars(&below, FOpBars);
    for (const TGanttBaseBar* bar : below) {
        const int node = FGraph.NodeIndex(bar->GUID());
        if (node >= 0)
            ANext.push_back(node);
    }
}

int TLinkResolver::Run(const std::vector<TGanttBaseBar*>& ASeeds, bool AToRight)
{
    std::vector<int> seeds;
    for (const TGanttBaseBar* bar : ASeeds) {
        const int node = bar ? FGraph.NodeIndex(bar->GUID()) : -1;
        if (node < 0)
            continue;
        // The seeds are placed: looking them up again would find the real bar of a copy.
        FLooked[node] = 1;
        FBars[node] = const_cast<TGanttBaseBar*>(bar);
        FPinned[node] = 1;
        seeds.push_back(node);
    }
    std::vector<int> forwardSeeds = seeds;
    std::vector<int> backwardSeeds = seeds;
    for (int round = 0; round < ResolveRounds && !(forwardSeeds.empty() && backwardSeeds.empty()); ++round) {
        std::vector<int> movedForward;
        std::vector<int> movedBackward;
        if (AToRight) {
            Phase(forwardSeeds, true, movedForward);
            Phase(backwardSeeds, false, movedBackward);
        } else {
            Phase(backwardSeeds, false, movedBackward);
            Phase(forwardSeeds, true, movedForward);
        }
        // Next: the other side of fixed links, and the links of the bars a summary carried.
        std::vector<int> next;
        for (const auto* moved : {&movedForward, &movedBackward})
            for (const int node : *moved) {
                const uint8_t traits = Traits(node);
                if (traits & tFixedLink)
                    next.push_back(node);
                if (traits & tSummary)
                    Carried(FBars[node], next);
            }
        forwardSeeds = next;
        backwardSeeds = next;
    }
    return FMoves;
}

} // namespace

int ResolveLinksAround(const TCustomGanttChart& AChart, const TConnectionGraph& AGraph,
                       const std::vector<TGanttBaseBar*>& ASeeds, bool AOpBars, bool AToRight,
                       TScheduleShortfall* AShortfall)
{
    return TLinkResolver(AChart, AGraph, AOpBars, AShortfall).Run(ASeeds, AToRight);
}
