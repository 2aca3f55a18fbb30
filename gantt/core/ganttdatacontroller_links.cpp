// Links through the data controller: adding (with the checks the user's input needs),
// removing, the links of the network views derived from them, their drag copies, and links
// leaving with their bars.

#include <algorithm>
#include <unordered_map>

#include "aoabars.h"
#include "dcabars.h"
#include "dcachartview.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"
#include "heappages.h"
#include "pertbars.h"
#include "pertchartview.h"

namespace {

using bc = TBarConnectionType;

// Working time from A to B in the bar's calendar (never negative).
double WorkingTime(const TGanttBaseBar* ABar, TDateTime A, TDateTime B)
{
    TGanttCalendar* calendar = ABar->Calendar();
    // Without a calendar this is the plain distance: from day 10 to day 8 gives abs(8 - 10) = 2.
    return calendar ? calendar->GetWorkingTime2(A, B) : std::abs(B - A);
}

// The lag that makes a link hold for the bars' present dates: minus the working time (in the
// successor's calendar) by which they break it; 0 when they keep it.
double AutoLag(const TGanttBaseBar* AFrom, const TGanttBaseBar* ATo, bc AType)
{
    switch (AType) {
    case bc::bcFinishToStart:
        // For example, with no calendar, a predecessor ending on day 10 and a successor starting
        // on day 8 give a lag of -2; a successor starting on day 11 gives 0.
        return ATo->StartDate() < AFrom->GetEndDate() ? -WorkingTime(ATo, AFrom->GetEndDate(), ATo->StartDate()) : 0;
    case bc::bcStartToFinish:
        return AFrom->StartDate() > ATo->GetEndDate() ? -WorkingTime(ATo, AFrom->StartDate(), ATo->GetEndDate()) : 0;
    case bc::bcStartToStart:
        return AFrom->StartDate() > ATo->StartDate() ? -WorkingTime(ATo, AFrom->StartDate(), ATo->StartDate()) : 0;
    case bc::bcFinishToFinish:
        return AFrom->GetEndDate() > ATo->GetEndDate() ? -WorkingTime(ATo, AFrom->GetEndDate(), ATo->GetEndDate()) : 0;
    }
    // Any type not listed above gets no lag.
    return 0;
}

// The last task bar of a row, in bar order.
TGanttBaseBar* LastTaskBar(const TGanttRow* ARow)
{
    // Walks the row from the back, so the task bar nearest the end of the row's list wins; a row
    // with no task bar gives null.
    for (auto it = ARow->Bars().rbegin(); it != ARow->Bars().rend(); ++it)
        if ((*it)->BarType() == TGanttBarType::btTaskBar)
            return it->get();
    return nullptr;
}

template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& AList, int I)
{
    // An index out of range returns null instead of reading past the list.
    return I >= 0 && I < static_cast<int>(AList.size()) ? AList[I].get() : nullptr;
}

// The network bar of a row that the view of kind T shows.
template <typename T>
TGanttBaseBar* NetworkBarOf(const TGanttRow* ARow);
template <>
TGanttBaseBar* NetworkBarOf<TPertBarConnection>(const TGanttRow* ARow)
{
    return ARow->PertBar();
}
template <>
TGanttBaseBar* NetworkBarOf<TAOABarConnection>(const TGanttRow* ARow)
{
    return ARow->AOABar();
}
template <>
TGanttBaseBar* NetworkBarOf<TDcaBarConnection>(const TGanttRow* ARow)
{
    return ARow->DcaBar();
}

// One network link per pair of rows whose nodes Gantt links join, marked with the directions
// the Gantt links run in. AAutomatic: the view makes its nodes from the Gantt bars; otherwise
// only links between two of its own nodes count.
template <typename TLink, typename TNode>
void RebuildNetworkLinks(TCustomGanttChart* AChart, const std::vector<std::unique_ptr<TBarConnection>>& ALinks,
                         std::vector<std::unique_ptr<TLink>>& ANetwork, bool AAutomatic)
{
    // The list is built again from scratch on every call, and the old network links are freed
    // here.
    ANetwork.clear();
    // The map is keyed by the network bars of the two rows, not by the linked Gantt bars, so links
    // between different bars of the same two rows fall on one entry.
    std::unordered_map<const TGanttBaseBar*, std::unordered_map<const TGanttBaseBar*, TLink*>> byPair;
    for (const auto& link : ALinks) {
        const TGanttBaseBar* from = AChart->FindBarByGUID(link->BarFromGUID());
        const TGanttBaseBar* to = AChart->FindBarByGUID(link->BarToGUID());
        if (!from || !to)
            continue;
        // When the view does not make its own nodes, a link counts only if both ends are nodes of
        // the view's own type.
        if (!AAutomatic && !(dynamic_cast<const TNode*>(from) && dynamic_cast<const TNode*>(to)))
            continue;
        if (!from->Row() || !to->Row())
            continue;
        TGanttBaseBar* first = NetworkBarOf<TLink>(from->Row());
        TGanttBaseBar* second = NetworkBarOf<TLink>(to->Row());
        if (!first || !second)
            continue;
        // Example: Gantt links A to B and then B to A between the same two rows make one network
        // link from A's node to B's node, carrying both an end knot and a start knot. Each link is
        // created as finish-to-start, whatever type the Gantt links have.
        if (TLink* existing = byPair[first][second]) {
            existing->SetEndKnot(true);
        } else if (TLink* back = byPair[second][first]) {
            back->SetStartKnot(true);
        } else {
            ANetwork.push_back(std::make_unique<TLink>(AChart, first, second, bc::bcFinishToStart));
            ANetwork.back()->SetEndKnot(true);
            byPair[first][second] = ANetwork.back().get();
        }
    }
}

} // namespace

// --- Adding ---------------------------------------------------------------------------------

TBarConnection* TGanttDataController::Refuse(TConnectionRefusal AReason)
{
    // Records the reason and returns null, so a check can end with a single return statement;
    // callers then read FLastRefusal.
    FLastRefusal = AReason;
    return nullptr;
}

TBarConnection* TGanttDataController::AddConnection(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo,
                                                    TBarConnectionType AConnectionType, bool AAutoResolve)
{
    // This overload pushes no undo entry; the one with a caption pushes one.
    return DoAddConnection(ABarFrom, ABarTo, AConnectionType, AAutoResolve, nullptr);
}

TBarConnection* TGanttDataController::AddConnection(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo,
                                                    TBarConnectionType AConnectionType, bool AAutoResolve,
                                                    const QString& AUndoCaption)
{
    const TUndoCaption caption(AUndoCaption);
    return DoAddConnection(ABarFrom, ABarTo, AConnectionType, AAutoResolve, &caption);
}

TBarConnection* TGanttDataController::DoAddConnection(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo,
                                                      TBarConnectionType AConnectionType, bool AAutoResolve,
                                                      const TUndoCaption* AUndo)
{
    // Cleared first, so a link that is added leaves crNone behind.
    FLastRefusal = TConnectionRefusal::crNone;
    if (!ABarFrom || !ABarTo)
        return Refuse(TConnectionRefusal::crNoBar);
    if (!ABarFrom->AllowConnections() || !ABarTo->AllowConnections())
        return Refuse(TConnectionRefusal::crNoLinks);
    if (ABarFrom->GUID() == ABarTo->GUID())
        return Refuse(TConnectionRefusal::crSameBar);
    // Each bar is looked up once: a project file adds many links.
    const int fromNode = FConnectionGraph.NodeIndex(ABarFrom->GUID());
    // The target is looked up only when the source is already a node: a bar that is not a node has
    // no links, so it can neither repeat a link nor close a cycle.
    const int toNode = fromNode < 0 ? -1 : FConnectionGraph.NodeIndex(ABarTo->GUID());
    if (toNode >= 0) {
        // Duplicates are matched by target alone, so with a finish-to-start link from A to B
        // already present, a start-to-start link from A to B is refused.
        for (const TBarConnection* link : FConnectionGraph.OutLinks(fromNode))
            if (link->BarToGUID() == ABarTo->GUID())
                return Refuse(TConnectionRefusal::crDuplicate);
        // Wherever links come from (the user, a project file, the assistant), none closes a
        // cycle; a link that runs forward in the order of the links closes none.
        if (FConnectionGraph.NodeOrder(toNode) < FConnectionGraph.NodeOrder(fromNode) &&
            !FConnectionGraph.CanAdd(ABarFrom->GUID(), ABarTo->GUID()))
            return Refuse(TConnectionRefusal::crCycle);
    }

    AdviseHeapHugePages();
    auto link = std::make_unique<TBarConnection>(FOwner, ABarFrom, ABarTo, AConnectionType);
    if (AAutoResolve)
        link->SetMinDistance(AutoLag(ABarFrom, ABarTo, AConnectionType));
    // The cancel check runs before the push, so a cancelled link leaves no entry; the unique
    // pointer frees the unused link when the function returns.
    if (!FEventsSilenced && FOwner->OnBeforeConnectionAdd) {
        bool cancel = false;
        FOwner->OnBeforeConnectionAdd(link.get(), cancel);
        if (cancel)
            return Refuse(TConnectionRefusal::crCancelled);
    }
    if (AUndo)
        PushUndo(*AUndo);
    TUndoBlockGuard block(Undo());
    TBarConnection* result = link.get();
    // The link enters the graph before the list; the network views are marked for a lazy rebuild
    // rather than rebuilt here.
    FConnectionGraph.Add(result);
    FConnections.push_back(std::move(link));
    FDerivedDirty = true;

    // Linking two PERT nodes links the tasks they stand for.
    bool barsMoved = false;
    // The inner call pushes no entry of its own, and its refusal code is cleared afterwards,
    // because the outer link has still been added.
    if (FOwner->PertChartView()->AutoCreatePertBars() && dynamic_cast<TPertBar*>(ABarFrom) &&
        dynamic_cast<TPertBar*>(ABarTo) && ABarFrom->Row() && ABarTo->Row()) {
        TGanttBaseBar* fromTask = LastTaskBar(ABarFrom->Row());
        TGanttBaseBar* toTask = LastTaskBar(ABarTo->Row());
        if (fromTask && toTask && DoAddConnection(fromTask, toTask, bc::bcFinishToStart, false, nullptr)) {
            ResolveConnections(fromTask, false, true);
            barsMoved = true;
        }
        FLastRefusal = TConnectionRefusal::crNone;
    }

    if (!FEventsSilenced && FOwner->OnAfterConnectionAdd)
        FOwner->OnAfterConnectionAdd(result);
    // A link alone moves no bar, so the automatic cells stay as they are; whoever resolves the
    // new link brings them up to date.
    FOwner->DoDataModified(result, ResStr(TResId::rsCreateLink), barsMoved);
    return result;
}

TBarConnection* TGanttDataController::AddTaskBarConnection(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo,
                                                           TBarConnectionType AConnectionType, bool AAutoResolve)
{
    FLastRefusal = TConnectionRefusal::crNone;
    if (!ABarFrom || !ABarTo)
        return Refuse(TConnectionRefusal::crNoBar);
    if (ABarFrom == ABarTo)
        return Refuse(TConnectionRefusal::crSameBar);
    const TGanttRow* fromRow = ABarFrom->Row();
    const TGanttRow* toRow = ABarTo->Row();
    // Rows are compared only when they exist, so two bars without rows pass this check.
    if (fromRow && fromRow == toRow)
        return Refuse(TConnectionRefusal::crSameRow);
    // A summary row cannot be linked to its own sub-tasks.
    if (fromRow && toRow && (IsRowChildOfParent(fromRow, toRow) || IsRowChildOfParent(toRow, fromRow)))
        return Refuse(TConnectionRefusal::crHierarchy);
    // Only task links go through the row and hierarchy checks above; DoAddConnection still applies
    // its own checks.
    return AddConnectionAndResolve(ABarFrom, ABarTo, AConnectionType, AAutoResolve);
}

TBarConnection* TGanttDataController::AddConnectionAndResolve(TGanttBaseBar* ABarFrom, TGanttBaseBar* ABarTo,
                                                              TBarConnectionType AConnectionType, bool AAutoResolve)
{
    const TUndoCaption caption(TResId::rsCreateLink);
    // DoAddConnection pushes the rsCreateLink entry; the resolve and the row values below run
    // under the block that follows it.
    TBarConnection* link = DoAddConnection(ABarFrom, ABarTo, AConnectionType, AAutoResolve, &caption);
    if (!link)
        return nullptr;
    TUndoBlockGuard block(Undo());
    ResolveConnections(ABarFrom, false, true);
    // The link was noticed before it moved its successors: their cells show where they went.
    RebuildRowAutoValues();
    return link;
}

// --- Removing ---------------------------------------------------------------------------------

void TGanttDataController::DropConnection(TBarConnection* AConnection)
{
    // A bare removal with no event, no entry and no critical path update; the graph drops the
    // pointer before the list frees the object.
    FConnectionGraph.Remove(AConnection);
    const auto it = std::find_if(FConnections.begin(), FConnections.end(),
                                 [&](const auto& link) { return link.get() == AConnection; });
    if (it != FConnections.end())
        FConnections.erase(it);
    FDerivedDirty = true;
}

bool TGanttDataController::RemoveConnection(TBarConnection* AConnection)
{
    // A link missing from the graph, such as one already dropped, is refused with false.
    if (!AConnection || !FConnectionGraph.Contains(AConnection))
        return false;
    if (!FEventsSilenced && FOwner->OnBeforeConnectionDelete) {
        bool cancel = false;
        FOwner->OnBeforeConnectionDelete(AConnection, cancel);
        if (cancel)
            return false;
    }
    // While events are silenced no entry is pushed, so the caller's entry covers the removal.
    if (!FEventsSilenced)
        PushUndo(TResId::rsRemoveLink);
    TUndoBlockGuard block(Undo());
    DropConnection(AConnection);
    RefreshCriticalPath();
    if (!FEventsSilenced && FOwner->OnAfterConnectionDelete)
        FOwner->OnAfterConnectionDelete(FOwner);
    Notice(FOwner, ResStr(TResId::rsRemoveLink));
    return true;
}

void TGanttDataController::RemoveLinksBetweenRowsOf(const TGUID& AFrom, const TGUID& ATo, bool AAllowed,
                                                   const std::function<bool(TBarConnection*)>& ARemove)
{
    const TGanttBaseBar* first = FOwner->FindBarByGUID(AFrom);
    const TGanttBaseBar* second = FOwner->FindBarByGUID(ATo);
    if (!first || !second || !first->Row() || !second->Row() || !AAllowed)
        return;
    const TGanttRow* r1 = first->Row();
    const TGanttRow* r2 = second->Row();
    // The loop runs backwards because removals erase from FConnections, and a removal together
    // with its handlers can shrink the list by more than one; the bound check skips indices that
    // have fallen off the end.
    for (int i = ConnectionsCount() - 1; i >= 0; --i) {
        if (i >= ConnectionsCount())
            continue;
        TBarConnection* link = FConnections[i].get();
        const TGanttBaseBar* from = FOwner->FindBarByGUID(link->BarFromGUID());
        const TGanttBaseBar* to = FOwner->FindBarByGUID(link->BarToGUID());
        if (!from || !to)
            continue;
        // Links between the two rows are matched in both directions.
        if ((from->Row() == r1 && to->Row() == r2) || (from->Row() == r2 && to->Row() == r1)) {
            if (ARemove)
                ARemove(link);
            else
                RemoveConnection(link);
        }
    }
}

bool TGanttDataController::NetworkLinkAllowsRemoval(const TBarConnection* ALink) const
{
    const TGanttBaseBar* from = FOwner->FindBarByGUID(ALink->BarFromGUID());
    const TGanttBaseBar* to = FOwner->FindBarByGUID(ALink->BarToGUID());
    // A network link may be removed when both ends are nodes of that view, or when the view makes
    // its nodes itself; any link that is neither PERT nor AOA is tested as a DCA link.
    if (dynamic_cast<const TPertBarConnection*>(ALink))
        return (dynamic_cast<const TPertBar*>(from) && dynamic_cast<const TPertBar*>(to)) ||
               FOwner->PertChartView()->AutoCreatePertBars();
    if (dynamic_cast<const TAOABarConnection*>(ALink))
        return (dynamic_cast<const TAOABar*>(from) && dynamic_cast<const TAOABar*>(to)) || FOwner->AutoCreateAOABars();
    return (dynamic_cast<const TDcaBar*>(from) && dynamic_cast<const TDcaBar*>(to)) ||
           FOwner->DcaChartView()->AutoCreateDcaBars();
}

bool TGanttDataController::RemoveLink(TBarConnection* ALink)
{
    if (!ALink)
        return false;
    bool removed = false;
    // Both bars are looked up before the removal, since removing the link frees it and its GUIDs
    // could no longer be read.
    auto remove = [&](TBarConnection* link) {
        TGanttBaseBar* from = FOwner->FindBarByGUID(link->BarFromGUID());
        TGanttBaseBar* to = FOwner->FindBarByGUID(link->BarToGUID());
        if (!RemoveConnection(link))
            return false;
        removed = true;
        // Still inside the entry, so that undo puts back what the handler writes.
        if (!FEventsSilenced && FOwner->OnAfterLinkRemoved)
            FOwner->OnAfterLinkRemoved(from, to);
        return true;
    };
    // Both the selection test and the type test run before any removal, while ALink is still
    // valid.
    const bool selected = FOwner->Selection()->SelectedConnection() == ALink;
    // A network link removes every Gantt link between the rows of its two ends, not just the link
    // itself.
    const bool network = dynamic_cast<TPertBarConnection*>(ALink) || dynamic_cast<TAOABarConnection*>(ALink) ||
                         dynamic_cast<TDcaBarConnection*>(ALink);
    {
        // Every removal and what its handlers write make one entry.
        TUndoGroupGuard group(Undo());
        TChartUpdateGuard update(FOwner);
        if (network)
            RemoveLinksBetweenRowsOf(ALink->BarFromGUID(), ALink->BarToGUID(), NetworkLinkAllowsRemoval(ALink), remove);
        else
            remove(ALink);
    }
    // A network link is freed when the network links are next rebuilt.
    if (removed && selected)
        FOwner->Selection()->SetSelectedConnection(nullptr);
    return removed;
}

void TGanttDataController::RemovePertConnection(TPertBarConnection* AConnection)
{
    if (AConnection)
        RemoveLinksBetweenRowsOf(AConnection->BarFromGUID(), AConnection->BarToGUID(),
                                 NetworkLinkAllowsRemoval(AConnection));
}

void TGanttDataController::RemoveAOAConnection(TAOABarConnection* AConnection)
{
    if (AConnection)
        RemoveLinksBetweenRowsOf(AConnection->BarFromGUID(), AConnection->BarToGUID(),
                                 NetworkLinkAllowsRemoval(AConnection));
}

void TGanttDataController::RemoveDcaConnection(TDcaBarConnection* AConnection)
{
    if (AConnection)
        RemoveLinksBetweenRowsOf(AConnection->BarFromGUID(), AConnection->BarToGUID(),
                                 NetworkLinkAllowsRemoval(AConnection));
}

void TGanttDataController::RemoveHierarchyLinks(const TGUID& AGUID)
{
    for (int i = ConnectionsCount() - 1; i >= 0; --i) {
        if (i >= ConnectionsCount())
            continue;
        TBarConnection* link = FConnections[i].get();
        // Only links with AGUID at one end, whose two rows are parent and child, are removed;
        // other links of the bar stay.
        if (link->BarFromGUID() != AGUID && link->BarToGUID() != AGUID)
            continue;
        const TGanttBaseBar* from = FOwner->FindBarByGUID(link->BarFromGUID());
        const TGanttBaseBar* to = FOwner->FindBarByGUID(link->BarToGUID());
        if (!from || !to || !from->Row() || !to->Row())
            continue;
        if (IsRowChildOfParent(from->Row(), to->Row()) || IsRowChildOfParent(to->Row(), from->Row()))
            RemoveConnection(link);
    }
}

void TGanttDataController::FreeConnections()
{
    // The graph is cleared first so that it holds no pointers to the links freed below.
    FConnectionGraph.Clear();
    while (!FConnections.empty())
        FConnections.pop_back();
    FPertConnections.clear();
    FAOAConnections.clear();
    FDcaConnections.clear();
    // The derived lists are empty now, so no rebuild is pending.
    FDerivedDirty = false;
}

void TGanttDataController::BarGUIDLeft(const TGUID& AGUID)
{
    // Without links there is nothing to look up: a cleared chart frees its links first.
    if (FRestoring || FConnections.empty())
        return;
    // The outgoing and incoming links are copied into one list before any drop, because dropping
    // changes the graph these views read.
    const auto out = FConnectionGraph.Outgoing(AGUID);
    std::vector<TBarConnection*> gone(out.begin(), out.end());
    const auto in = FConnectionGraph.Incoming(AGUID);
    gone.insert(gone.end(), in.begin(), in.end());
    for (TBarConnection* link : gone)
        DropConnection(link);
}

// --- Lists ------------------------------------------------------------------------------------

TBarConnection* TGanttDataController::GetConnection(int I) const
{
    // Returns null for an index out of range.
    return At(FConnections, I);
}

TBarConnection* TGanttDataController::GetOpConnection(int I) const
{
    return At(FOpConnections, I);
}

void TGanttDataController::EnsureDerivedConnections()
{
    if (!FDerivedDirty)
        return;
    // The flag is cleared before the rebuild, and only the link lists themselves set it again.
    FDerivedDirty = false;
    RebuildPertConnections();
    RebuildAOAConnections();
    RebuildDcaConnections();
}

int TGanttDataController::PertConnectionsCount()
{
    // Every count and every getter may rebuild first, which is why these are not const.
    EnsureDerivedConnections();
    return static_cast<int>(FPertConnections.size());
}

TPertBarConnection* TGanttDataController::GetPertConnection(int I)
{
    EnsureDerivedConnections();
    return At(FPertConnections, I);
}

int TGanttDataController::AOAConnectionsCount()
{
    EnsureDerivedConnections();
    return static_cast<int>(FAOAConnections.size());
}

TAOABarConnection* TGanttDataController::GetAOAConnection(int I)
{
    EnsureDerivedConnections();
    return At(FAOAConnections, I);
}

int TGanttDataController::DcaConnectionsCount()
{
    EnsureDerivedConnections();
    return static_cast<int>(FDcaConnections.size());
}

TDcaBarConnection* TGanttDataController::GetDcaConnection(int I)
{
    EnsureDerivedConnections();
    return At(FDcaConnections, I);
}

void TGanttDataController::RebuildPertConnections()
{
    RebuildNetworkLinks<TPertBarConnection, TPertBar>(FOwner, FConnections, FPertConnections,
                                                       FOwner->PertChartView()->AutoCreatePertBars());
}

void TGanttDataController::RebuildAOAConnections()
{
    RebuildNetworkLinks<TAOABarConnection, TAOABar>(FOwner, FConnections, FAOAConnections, FOwner->AutoCreateAOABars());
}

void TGanttDataController::RebuildDcaConnections()
{
    RebuildNetworkLinks<TDcaBarConnection, TDcaBar>(FOwner, FConnections, FDcaConnections,
                                                     FOwner->DcaChartView()->AutoCreateDcaBars());
}

int TGanttDataController::FindBarIndexByGUID(int AbsoluteRowIndex, const TGUID& AGUID) const
{
    const TGanttRow* row = FOwner->GetAbsoluteGanttRow(AbsoluteRowIndex);
    if (!row)
        return -1;
    // Returns the bar's position within that row's bar list, or -1 when the row or the bar is
    // absent.
    for (int i = 0; i < row->BarCount(); ++i)
        if (row->Bars()[i]->GUID() == AGUID)
            return i;
    return -1;
}

// --- Undo --------------------------------------------------------------------------------------

std::vector<TUndoConnection> TGanttDataController::SaveConnections() const
{
    std::vector<TUndoConnection> result;
    result.reserve(FConnections.size());
    // Each link is snapshotted in list order, and the restore below adds them back in that same
    // order.
    for (const auto& link : FConnections)
        result.push_back(link->Snapshot());
    return result;
}

void TGanttDataController::RestoreConnections(const std::vector<TUndoConnection>& AConnections)
{
    FreeConnections();
    // Each link joins two bars, and there are no more nodes than bars.
    const std::size_t bars = static_cast<std::size_t>(FOwner->BarIndex()->Count());
    // For example, 10 links among 15 bars reserve min(20, 15) = 15 nodes and 10 links.
    FConnectionGraph.Reserve(std::min(2 * AConnections.size(), bars), AConnections.size());
    FConnections.reserve(AConnections.size());
    for (const TUndoConnection& saved : AConnections) {
        auto link = std::make_unique<TBarConnection>(FOwner, saved.BarFromGUID, saved.BarToGUID, saved.ConnectionType);
        link->SetMinDistance(saved.MinDistance);
        link->SetDistanceFixed(saved.DistanceFixed);
        link->SetColor(saved.Color);
        link->SetVisible(saved.Visible);
        // A link the graph refuses is not kept, and the unique pointer frees it.
        if (FConnectionGraph.Add(link.get()))
            FConnections.push_back(std::move(link));
    }
    // The network views are rebuilt on their next read.
    FDerivedDirty = true;
}

// --- Drag copies ---------------------------------------------------------------------------------

void TGanttDataController::CopyConnectionsToOp()
{
    FreeOpConnections();
    FOpConnections.reserve(FConnections.size());
    for (const auto& link : FConnections) {
        std::unique_ptr<TBarConnection> copy = link->NewOfSameKind(FOwner);
        // Each copy is of the same kind as its link and takes its values, then is marked as a drag
        // copy and starts inactive.
        copy->Assign(*link);
        copy->SetOpActive(false);
        copy->SetIsOpConnection(true);
        FOpConnections.push_back(std::move(copy));
    }
}

void TGanttDataController::FreeOpConnections()
{
    while (!FOpConnections.empty())
        FOpConnections.pop_back();
}

namespace {

void CollectReached(const TCustomGanttChart* AChart, const TConnectionGraph& AGraph, TGanttBaseBar* ABar,
                    bool AForward, std::vector<TGanttBaseBar*>& AList)
{
    AList.clear();
    if (!ABar)
        return;
    // When the start bar is a drag copy, the walk returns the drag copies of the reached bars
    // rather than the bars themselves.
    const bool op = ABar->OpIsOpBar();
    std::vector<uint8_t> seen(AGraph.NodeCount(), 0);
    std::vector<int> stack;
    const int start = AGraph.NodeIndex(ABar->GUID());
    // A bar without a node in the graph yields an empty list; the start bar itself is never
    // listed.
    if (start < 0)
        return;
    seen[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        const auto next = AForward ? AGraph.OutNodes(node) : AGraph.InNodes(node);
        // Depth first in link order: push the last link's bar first.
        for (auto it = next.rbegin(); it != next.rend(); ++it) {
            if (seen[*it])
                continue;
            // A node is marked seen even when it has no bar; such a node is not listed, and the
            // walk does not continue past it.
            seen[*it] = 1;
            if (TGanttBaseBar* bar = AGraph.NodeBar(*it, *AChart, op)) {
                AList.push_back(bar);
                stack.push_back(*it);
            }
        }
    }
}

} // namespace

void TGanttDataController::CollectPredecessorsRecursive(TGanttBaseBar* ABar, std::vector<TGanttBaseBar*>& AList) const
{
    // Follows links backwards, from successor to predecessor.
    CollectReached(FOwner, FConnectionGraph, ABar, false, AList);
}

void TGanttDataController::CollectSuccessorsRecursive(TGanttBaseBar* ABar, std::vector<TGanttBaseBar*>& AList) const
{
    CollectReached(FOwner, FConnectionGraph, ABar, true, AList);
}
