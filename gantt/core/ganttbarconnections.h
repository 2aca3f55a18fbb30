#pragma once

// Links between bars: the link objects of the Gantt chart and of the network views, the link
// the user drags out of a bar, their routes on screen and hit test, whether a link holds, the
// index of links by bar that keeps them free of cycles, and the rule that moves a bar along
// one link.
//
// A link names its two bars by GUID, never by reference: bars are copied for drags, undo and
// row moves, and only the GUID survives that. The data controller owns the links.

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "colors.h"
#include "datetime.h"
#include "flathashmap.h"
#include "ganttconsts.h"
#include "geometry.h"
#include "guid.h"
#include "object.h"

class TCustomGanttChart;
class TGanttBaseBar;
class TGanttBarIndex;
class TCircleNode;

using TPtsArray = std::vector<TPoint>;

// A link holds (or a fixed link is kept) when the dates differ by less than this: working-time
// sums of day fractions leave residue in the last bits, far below it.
constexpr double LinkDateTolerance = OneSecond;

// Why a link was not made.
enum class TConnectionRefusal {
    crNone,
    crNoBar,        // a bar is missing
    crNoLinks,      // a bar takes no links
    crSameBar,      // from a bar to itself
    crDuplicate,    // a link with the same two bars exists
    crCycle,        // the link would close a cycle
    crSameRow,      // both bars lie in one row
    crHierarchy,    // one row lies below the other
    crCancelled     // OnBeforeConnectionAdd refused it
};

// What an undo snapshot keeps of a link.
struct TUndoConnection {
    TGUID BarFromGUID;
    TGUID BarToGUID;
    TBarConnectionType ConnectionType = TBarConnectionType::bcFinishToStart;
    TDateTime MinDistance = 0;
    bool DistanceFixed = false;
    TColor Color = 0;
    bool Visible = true;
    friend bool operator==(const TUndoConnection&, const TUndoConnection&) = default;
};

class TBarConnection : public TObject {
public:
    // Lag 0, not fixed, black, visible. A nil bar gives the empty GUID.
    TBarConnection(TCustomGanttChart* AOwner, const TGanttBaseBar* ABarFrom, const TGanttBaseBar* ABarTo,
                   TBarConnectionType AConnectionType);
    // A link between the bars with these GUIDs (a link read back from a snapshot).
    TBarConnection(TCustomGanttChart* AOwner, const TGUID& ABarFromGUID, const TGUID& ABarToGUID,
                   TBarConnectionType AConnectionType);
    // Tells the chart to drop every reference it holds to the link, its painted route included.
    ~TBarConnection() override;
    TBarConnection(const TBarConnection&) = delete;
    TBarConnection& operator=(const TBarConnection&) = delete;

    // Copies the bars, type, drag state, lag, fixed flag, critical mark, colour and selection;
    // not the visibility, the hot state, the route or whether this is a drag copy.
    virtual void Assign(const TBarConnection& ASource);
    // A new link of the same kind for AOwner, not yet assigned (the virtual constructor).
    virtual std::unique_ptr<TBarConnection> NewOfSameKind(TCustomGanttChart* AOwner) const;

    TCustomGanttChart* Owner() const { return FOwner; }

    const TGUID& BarFromGUID() const { return FBarFromGUID; }
    const TGUID& BarToGUID() const { return FBarToGUID; }
    // The bars by GUID: among the drag copies for a drag copy of a link, else among the real
    // bars; nil when the bar no longer exists.
    TGanttBaseBar* BarFrom() const;
    TGanttBaseBar* BarTo() const;
    TGanttBaseBar* BarFrom2(const TGUID& BarFromGUID1) const;
    TGanttBaseBar* BarTo2(const TGUID& BarToGUID1) const;

    TBarConnectionType ConnectionType() const { return FConnectionType; }
    void SetConnectionType(TBarConnectionType Value) { FConnectionType = Value; }
    // The lag in working days of the predecessor's row calendar; may be negative.
    TDateTime MinDistance() const { return FMinDistance; }
    void SetMinDistance(TDateTime Value) { FMinDistance = Value; }
    // The lag is an exact distance, not a minimum.
    bool DistanceFixed() const { return FDistanceFixed; }
    void SetDistanceFixed(bool Value) { FDistanceFixed = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool IsPartOfCriticalPath() const { return FIsPartOfCriticalPath; }
    void SetIsPartOfCriticalPath(bool Value) { FIsPartOfCriticalPath = Value; }
    // Raised on the drag copies of links; a copy looks up its bars among the drag copies.
    bool IsOpConnection() const { return FIsOpConnection; }
    void SetIsOpConnection(bool Value) { FIsOpConnection = Value; }
    bool OpActive() const { return FOpActive; }
    void SetOpActive(bool Value) { FOpActive = Value; }
    // Asks for the cache lines of the link's type, lag and marks, ahead of passes over many
    // links.
    void PrefetchScheduleFields() const
    {
        __builtin_prefetch(&FConnectionType);
        __builtin_prefetch(&FIsPartOfCriticalPath);
    }

    // Asks the data controller to remove this link; False when it is none of the chart's or
    // the removal is refused.
    bool Delete();

    // The link as an undo snapshot keeps it.
    TUndoConnection Snapshot() const;

    // Whether the bars' dates keep the link's rule. A link whose bar is gone does not hold:
    // it is removed with its bar, and none may be saved or painted as a good one.
    bool GetValid() const;
    bool Valid() const { return GetValid(); }

    // Whether a point lies within 2 pixels of a horizontal or vertical segment of the route the
    // last paint gave the link (kept in the chart's layout record), ends included.
    bool HitTest(int X, int Y) const;

private:
    bool FOpActive = false;
    bool FIsOpConnection = false;

protected:
    // The flags first, beside the two above, so that a link has no gaps between its fields.
    bool FSelected = false;
    bool FDistanceFixed = false;
    bool FIsPartOfCriticalPath = false;
    bool FVisible = true;
    bool FDoNotRessolve = false;
    TCustomGanttChart* FOwner;
    TGUID FBarFromGUID;
    TGUID FBarToGUID;
    TBarConnectionType FConnectionType;
    TColor FColor = 0;
    TDateTime FMinDistance = 0;
};

// The links of the network views, derived from the Gantt links between rows: EndKnot is set
// when a Gantt link runs from the first row to the second, StartKnot when one runs back.
class TKnotConnection : public TBarConnection {
public:
    using TBarConnection::TBarConnection;
    void Assign(const TBarConnection& ASource) override;
    bool StartKnot() const { return FStartKnot; }
    void SetStartKnot(bool Value) { FStartKnot = Value; }
    bool EndKnot() const { return FEndKnot; }
    void SetEndKnot(bool Value) { FEndKnot = Value; }

private:
    bool FStartKnot = false;
    bool FEndKnot = false;
};

class TPertBarConnection : public TKnotConnection {
public:
    using TKnotConnection::TKnotConnection;
    std::unique_ptr<TBarConnection> NewOfSameKind(TCustomGanttChart* AOwner) const override;
};

class TDcaBarConnection : public TKnotConnection {
public:
    using TKnotConnection::TKnotConnection;
    std::unique_ptr<TBarConnection> NewOfSameKind(TCustomGanttChart* AOwner) const override;
};

class TAOABarConnection : public TKnotConnection {
public:
    using TKnotConnection::TKnotConnection;
    std::unique_ptr<TBarConnection> NewOfSameKind(TCustomGanttChart* AOwner) const override;
};

// The link inside a DCA or AOA activity between its two event circles. It belongs to the
// activity and holds its circles directly.
class TCircleNodeConnection : public TKnotConnection {
public:
    TCircleNodeConnection(TCustomGanttChart* AOwner, TCircleNode* ABarFrom, TCircleNode* ABarTo);
    TCircleNode* CircleFrom() const { return FCircleFrom; }
    TCircleNode* CircleTo() const { return FCircleTo; }

private:
    TCircleNode* FCircleFrom;
    TCircleNode* FCircleTo;
};

class TDcaCircleNodeConnection : public TCircleNodeConnection {
public:
    using TCircleNodeConnection::TCircleNodeConnection;
};

class TAOACircleNodeConnection : public TCircleNodeConnection {
public:
    using TCircleNodeConnection::TCircleNodeConnection;
};

// The link the user drags out of a bar's link button.
class TDraftConnection : public TObject {
public:
    TDraftConnection(TCustomGanttChart* AOwner, TGanttBaseBar* ABarFrom, bool AFromStart);

    TGanttBaseBar* BarFrom() const { return FBarFrom; }
    // The bar under the mouse; nil whenever the mouse is over no bar.
    TGanttBaseBar* BarTarget() const { return FBarTarget; }
    bool Valid() const { return FValid; }
    void SetValid(bool Value) { FValid = Value; }
    bool FromStart() const { return FFromStart; }
    TBarConnectionType ConnectionyType() const { return FConnectionType; }
    void SetConnectionType(TBarConnectionType Value) { FConnectionType = Value; }
    const TPoint& GetPointTo() const { return FPointTo; }

    // The target under the mouse (nil: none) and the mouse position in client coordinates,
    // kept in chart-area coordinates.
    void PointTo(TGanttBaseBar* ABarTarget, const TPoint& APoint);
    // False once the mouse was last over no bar; True until it first moves, so that nothing
    // is drawn before there is a point to draw to.
    bool HasBar() const { return FHasBar; }

private:
    TCustomGanttChart* FOwner;
    TGanttBaseBar* FBarFrom;
    TGanttBaseBar* FBarTarget = nullptr;
    bool FHasBar = true;
    TPoint FPointTo;
    bool FFromStart;
    TBarConnectionType FConnectionType = TBarConnectionType::bcFinishToStart;
    bool FValid = false;
};

// --- Routes --------------------------------------------------------------------------------

// What the Gantt and AOA routes are computed from. Rectangles are the bars' layout rectangles;
// the route is shifted by (ChartAreaLeft - ScrollOffset, PrintOffset). TimeInUnit and
// GanttCellWidth are the Gantt view's at the from bar's start: 10 pixels stand for
// TimeInUnit / GanttCellWidth * 10 days.
struct TConnectionRouteInput {
    int ChartAreaLeft = 0;
    int ScrollOffset = 0;
    int PrintOffset = 0;
    TDateTime FromStart = 0;
    TDateTime FromEnd = 0;
    TDateTime ToStart = 0;
    TDateTime ToEnd = 0;
    TRect FromRect;
    TRect ToRect;
    TBarConnectionType ConnectionType = TBarConnectionType::bcFinishToStart;
    double TimeInUnit = 1;
    int GanttCellWidth = 25;
};

// The orthogonal route of a Gantt link (4 or 6 points) and the point where a fixed link's
// marker goes ((-1, -1) when there is none). A from bar that was never laid out leaves the
// route as it was and returns False.
bool CalcGanttConnectionPoints(const TConnectionRouteInput& AInput, TPtsArray& APoints, TPoint& ALabel);
// The same for the AOA view, whose route is emptied first.
bool CalcAOAConnectionPoints(const TConnectionRouteInput& AInput, TPtsArray& APoints, TPoint& ALabel);
// The route between two PERT nodes, in diagram coordinates: from the bottom centre of the
// from node to the top centre of the to node, or round into it from below when it does not
// lie at least 20 pixels lower. Empty when the to node was never laid out.
void CalcPertConnectionPoints(const TRect& AFromRect, const TRect& AToRect, TPtsArray& APoints);

// --- The links by bar ------------------------------------------------------------------------

// The links of one list indexed by the GUIDs of their bars, with an order of those GUIDs in
// which every link runs forward. A link that would close a cycle (a link of a bar to itself
// included) is not taken in. The order is kept up to date as links come (reordering only the
// part between the two bars when a link runs backward), so that adding links in an order that
// already runs forward costs nothing beyond storing them.
class TConnectionGraph {
public:
    TConnectionGraph() = default;
    TConnectionGraph(const TConnectionGraph&) = delete;
    TConnectionGraph& operator=(const TConnectionGraph&) = delete;

    void Clear();
    // Room for ALinks links among ANodes bars, for adds in bulk whose counts are known: the
    // indexes are then written once instead of growing step by step.
    void Reserve(std::size_t ANodes, std::size_t ALinks);
    // False, changing nothing, when the link would close a cycle.
    bool Add(TBarConnection* AConnection);
    // Whether a link from AFrom to ATo could be added.
    bool CanAdd(const TGUID& AFrom, const TGUID& ATo) const;
    void Remove(const TBarConnection* AConnection);
    bool Contains(const TBarConnection* AConnection) const;

    // Links leaving (entering) the bar with that GUID, in the order they were added.
    std::span<TBarConnection* const> Outgoing(const TGUID& AGUID) const;
    std::span<TBarConnection* const> Incoming(const TGUID& AGUID) const;
    // Whether ATo is reached from AFrom over links (a bar reaches itself only over a cycle).
    bool Reaches(const TGUID& AFrom, const TGUID& ATo) const;
    // Position of a GUID in the order; -1 for a GUID without links so far.
    int64_t Order(const TGUID& AGUID) const;
    int LinkCount() const { return FLinkCount; }

    // The same by node: every GUID that ever had a link is a node until Clear.
    int NodeCount() const { return static_cast<int>(FNodes.size()); }
    // -1 for a GUID that is no node.
    int NodeIndex(const TGUID& AGUID) const { return FindNode(AGUID); }
    const TGUID& NodeGUID(int ANode) const { return FNodes[ANode].GUID; }
    int64_t NodeOrder(int ANode) const { return FNodes[ANode].Ord; }
    // The links leaving (entering) a node, and the node at the other end of each.
    std::span<TBarConnection* const> OutLinks(int ANode) const { return FNodes[ANode].Out.Links(); }
    std::span<const int> OutNodes(int ANode) const { return FNodes[ANode].Out.Nodes(); }
    std::span<TBarConnection* const> InLinks(int ANode) const { return FNodes[ANode].In.Links(); }
    std::span<const int> InNodes(int ANode) const { return FNodes[ANode].In.Nodes(); }
    // The chart's bar (drag copy) with the node's GUID, nil when there is none. Lookups are
    // remembered while no bar enters or leaves the chart's GUID index.
    TGanttBaseBar* NodeBar(int ANode, const TCustomGanttChart& AChart, bool AOpBar) const;
    // Asks for the cache lines of a node's order and links, ahead of a pass that visits it.
    void PrefetchNode(int ANode) const
    {
        __builtin_prefetch(&FNodes[ANode].Ord);
        __builtin_prefetch(&FNodes[ANode].In);
    }

private:
    // The links of one direction of a node, each with the node at its other end. Most bars
    // have one link each way, which is kept inside; more go to one block of their own.
    class TAdjacency {
    public:
        TAdjacency() = default;
        TAdjacency(TAdjacency&& AOther) noexcept;
        TAdjacency& operator=(TAdjacency&& AOther) noexcept;
        ~TAdjacency() { Release(); }

        std::span<TBarConnection* const> Links() const { return {LinkData(), FSize}; }
        std::span<const int> Nodes() const { return {NodeData(), FSize}; }
        void Add(TBarConnection* ALink, int ANode);
        // Drops ALink, keeping the order of the others.
        void Remove(const TBarConnection* ALink);

    private:
        TBarConnection* const* LinkData() const { return FCapacity > 1 ? FBlock.Links : &FOne.Link; }
        TBarConnection** LinkData() { return FCapacity > 1 ? FBlock.Links : &FOne.Link; }
        const int* NodeData() const { return FCapacity > 1 ? FBlock.Nodes : &FOne.Node; }
        int* NodeData() { return FCapacity > 1 ? FBlock.Nodes : &FOne.Node; }
        void Release();
        void TakeFrom(TAdjacency& AOther);

        struct TOne {
            TBarConnection* Link;
            int Node;
        };
        struct TBlock {
            TBarConnection** Links;
            int* Nodes;  // in the same allocation, after the links
        };
        union {
            TOne FOne{nullptr, -1};
            TBlock FBlock;
        };
        uint32_t FSize = 0;
        uint32_t FCapacity = 1;
    };
    struct TNode {
        TGUID GUID;
        int64_t Ord = 0;
        TAdjacency Out;
        TAdjacency In;
        mutable uint32_t Mark = 0;
    };
    int NodeOf(const TGUID& AGUID);
    int FindNode(const TGUID& AGUID) const;
    // Nodes reached from AStart forward (backward) whose order lies within the bounds; False
    // when AStop is among them.
    bool Collect(int AStart, bool AForward, int64_t ALow, int64_t AHigh, int AStop, std::vector<int>& AOut) const;
    uint32_t NextMark() const;

    struct TBarCache {
        const TGanttBarIndex* Index = nullptr;
        uint64_t Generation = 0;
        std::vector<TGanttBaseBar*> Bars;
        std::vector<uint8_t> Known;
    };
    std::vector<TNode> FNodes;
    mutable TBarCache FBarCache[2];
    TGUIDMap<int> FIndex;
    // The from and to node of every link.
    TFlatHashMap<const TBarConnection*, std::pair<int, int>, TAddressHash> FLinks;
    int64_t FNextOrd = 0;
    int FLinkCount = 0;
    mutable uint32_t FMark = 0;
    mutable std::vector<int> FStack;
};

// The cycle test: whether ABar is met walking backwards over links from AStart, that is
// whether a link from AStart to ABar would close a cycle. False for nils.
bool IsInPredecessorChain(const TConnectionGraph& AGraph, const TGanttBaseBar* ABar, const TGanttBaseBar* AStart);
// The same over the links of ABar's chart.
bool IsInPredecessorChain(const TGanttBaseBar* ABar, const TGanttBaseBar* AStart);

// --- Moving a bar along one link ---------------------------------------------------------------

// Applies a link's rule to ABar after ADriver was placed. ADirection 1: the driver is the
// link's predecessor and its successor ABar moves; any other value: the driver is the
// successor and the predecessor ABar moves. The lag is stepped in the driver's calendar, the
// kept working duration (ABar's OpEffective) in ABar's. A move that would make ABar collide
// with another bar of its row is refused and the chart's bar info panel says so. Returns
// whether ABar's dates (or, for a summary bar, its subtree's) were changed. A place that
// lies past the calendar's first or last date (CalendarMinDate, CalendarMaxDate) is refused
// too, so that no bar is cut short at the limit; AOutOfCalendar (when given) tells that case.
bool ResolveBarConnection(const TBarConnection* AConnection, int ADirection, TGanttBaseBar* ADriver,
                          TGanttBaseBar* ABar, bool* AOutOfCalendar = nullptr);

// What a pass could not do because the calendar ends: the bars it could not place (each
// once) and the links that therefore do not hold.
struct TScheduleShortfall {
    std::vector<const TGanttBaseBar*> Bars;
    std::vector<const TBarConnection*> Links;
    bool Empty() const { return Bars.empty(); }
};

// Applies the links around bars that were placed (the seeds) to the bars they reach: the
// successors, in an order in which every link runs forward, so that a bar reached over several
// links is placed once all of them have pushed it and ends where the latest one puts it; and
// the predecessors in the opposite order. AToRight applies the successors first. The seeds
// themselves stay where they are. A bar is placed with the working duration it has when the
// pass first reaches it (for drag copies, the one the drag started with). Bars moved by a
// fixed link, and the bars a summary bar carried along, pass their own links on in further
// rounds (a few at most, since fixed links may contradict each other). With AOpBars the drag
// copies are moved instead of the real bars. Returns the number of moves.
// The bars left unplaced at the calendar's limits go to AShortfall when it is given.
int ResolveLinksAround(const TCustomGanttChart& AChart, const TConnectionGraph& AGraph,
                       const std::vector<TGanttBaseBar*>& ASeeds, bool AOpBars, bool AToRight,
                       TScheduleShortfall* AShortfall = nullptr);
