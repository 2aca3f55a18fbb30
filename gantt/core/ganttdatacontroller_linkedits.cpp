// Link changes that a column's typed text asks for (the predecessor numbers): they belong to
// the user's one action, whose entry the cell edit may have pushed already.

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttdatacontroller.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

// Joins the change to the user's single action in one of two ways.
void TGanttDataController::ChangeInOneEntry(bool AEntryPushed, const std::function<void()>& AChange)
{
    TGanttUndoRedoStack* stack = Undo();
    // An entry that is already pushed holds the change, so it runs under the block; otherwise the
    // group guard merges whatever entries the change pushes into one.
    if (AEntryPushed) {
        TUndoBlockGuard block(stack);
        AChange();
    } else {
        TUndoGroupGuard group(stack);
        AChange();
    }
}

bool TGanttDataController::SetConnectionLag(TBarConnection* ALink, TDateTime ALag)
{
    if (!ALink || ALink->MinDistance() == ALag)
        return false;
    // The lag is set before the guard, and resolving starts at the link's predecessor bar with the
    // forward flag, so its successors move to honour the new lag.
    ALink->SetMinDistance(ALag);
    TUndoBlockGuard block(Undo());
    ResolveConnections(FOwner->FindBarByGUID(ALink->BarFromGUID()), false, true);
    return true;
}

void TGanttDataController::TakeBackLinks(const std::vector<TBarConnection*>& AMade,
                                         const std::vector<TUndoConnection>& ADropped)
{
    TUndoBlockGuard block(Undo());
    // Only links still in the graph are removed, because an earlier step may already have dropped
    // some of them.
    for (TBarConnection* link : AMade)
        if (FConnectionGraph.Contains(link))
            RemoveConnection(link);
    for (const TUndoConnection& saved : ADropped) {
        // Links are re-added without an automatic lag and then given their saved lag; a refused
        // add returns null and is skipped.
        TBarConnection* link = AddConnection(FOwner->FindBarByGUID(saved.BarFromGUID),
                                             FOwner->FindBarByGUID(saved.BarToGUID), saved.ConnectionType, false);
        if (link)
            link->SetMinDistance(saved.MinDistance);
    }
}

void TGanttDataController::FollowCellTexts(const std::vector<std::pair<TGanttCell*, QString>>& ATexts)
{
    // Value and text are both set for each cell, followed by a single Update at the end.
    for (const auto& [cell, text] : ATexts) {
        cell->SetValue(text);
        cell->SetText(text);
    }
    FOwner->Update();
}
