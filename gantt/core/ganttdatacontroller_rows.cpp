// The shape of the row tree: grouping, indenting and outdenting runs of selected rows,
// moving ranges under another parent and dragging a row to another place. A moved row is
// copied to its new place (cells, bars with their GUIDs and the whole subtree) and the old
// row is deleted, so links, which name bars by GUID, survive the move.

#include <stdexcept>
#include <unordered_set>

#include "ganttbasebars.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrownumbers.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsummarybar.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"
#include "messages.h"

namespace {

int IndexIn(const std::vector<std::unique_ptr<TGanttRow>>& list, const TGanttRow* row)
{
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i].get() == row)
            return i;
    return -1;
}

// The bars that count as a row's planned activity, and those a summary bar spans.
const TGanttBarTypeSet PlannedBars{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar,
                                   TGanttBarType::btMileStoneBar};
const TGanttBarTypeSet SpanBars{TGanttBarType::btTaskBar, TGanttBarType::btSummaryBar, TGanttBarType::btProgressBar,
                                TGanttBarType::btMileStoneBar};

} // namespace

bool TGanttDataController::IsRowChildOfParent(const TGanttRow* ARow, const TGanttRow* AParent) const
{
    if (!ARow || !AParent)
        return false;
    for (const TGanttRow* up = ARow->Parent(); up; up = up->Parent())
        if (up == AParent)
            return true;
    return false;
}

TGanttRow* TGanttDataController::LinkNewRow(TGanttRow* AParent, int AIndex)
{
    auto& list = AParent ? AParent->ChildList() : FOwner->Rows();
    if (AIndex < 0 || AIndex > static_cast<int>(list.size()))
        AIndex = static_cast<int>(list.size());
    TGanttRow* row = list.insert(list.begin() + AIndex, NewRow())->get();
    row->SetParent(AParent);
    row->SetLevel(AParent ? AParent->Level() + 1 : 0);
    row->SetID(AIndex + 1);
    return row;
}

void TGanttDataController::CopyRowInto(TGanttRow* ANew, const TGanttRow* ASource, TGanttRow* AParent)
{
    // The copy takes the source's values but keeps the place and key it was given.
    const int id = ANew->ID();
    const double order = ANew->Order();
    ANew->Assign(ASource);
    if (FRowNumbers)
        FRowNumbers->Copied(ASource, ANew);
    ANew->SetParent(AParent);
    ANew->SetID(id);
    ANew->SetOrder(order);
    ANew->SetLevel(AParent ? AParent->Level() + 1 : 0);
    std::vector<TGanttRow*> descendants;
    ANew->GetRecursivChildRows(&descendants);
    for (TGanttRow* row : descendants)
        row->SetLevel(row->Parent()->Level() + 1);
}

TGanttRow* TGanttDataController::MoveRowToParent(TGanttRow* ARow, TGanttRow* ANewParent)
{
    TGanttRow* moved = nullptr;
    TGanttRow* oldParent = ARow->Parent();
    const bool appended = ANewParent && ANewParent->Level() >= ARow->Level();
    if (appended) {
        moved = LinkNewRow(ANewParent, -1);
        moved->SetOrder(ANewParent->ChildCount() * 1000.0);
    } else {
        // Before the first row after ARow, in tree order, whose parent is the new parent: the
        // sibling after ARow's ancestor among the new parent's children. Without one (or when
        // the new parent is no ancestor of ARow) the row is appended.
        const TGanttRow* ancestor = ARow;
        while (ancestor && ancestor->Parent() != ANewParent)
            ancestor = ancestor->Parent();
        const auto& siblings = ANewParent ? ANewParent->Children() : FOwner->Rows();
        const int at = ancestor ? IndexIn(siblings, ancestor) : -1;
        if (at >= 0 && at + 1 < static_cast<int>(siblings.size())) {
            const double key = NewOrderKey(ANewParent, at + 1);
            moved = LinkNewRow(ANewParent, at + 1);
            moved->SetOrder(key);
        } else {
            moved = LinkNewRow(ANewParent, -1);
            moved->SetOrder(ANewParent ? ANewParent->ChildCount() * 1000.0
                                       : FOwner->AbsoluteRowCount() * 1000.0 + 1000.0);
        }
    }
    CopyRowInto(moved, ARow, ANewParent);
    // A new group row gets its summary bar over the span of the row that came.
    if (appended && !ANewParent->GetSummaryBar()) {
        const TDateTime start = moved->GetStartDate(SpanBars);
        const TDateTime end = moved->GetEndDate(SpanBars);
        if (start != 0 && end != 0)
            AddSummaryBar(start, end, ANewParent);
    }
    UnlinkAndFree(ARow);
    // A row left without children is no group row: its summary bar goes.
    if (oldParent && oldParent != ANewParent && oldParent->ChildCount() == 0)
        if (TGanttSummaryBar* summary = oldParent->GetSummaryBar())
            RemoveBar(summary, false);
    return moved;
}

std::vector<TGanttRow*> TGanttDataController::CollectRange(int AbsoluteStartIndex, int AbsoluteEndIndex) const
{
    std::vector<TGanttRow*> rows;
    std::unordered_set<const TGanttRow*> taken;
    const int first = std::max(AbsoluteStartIndex, 0);
    const int last = std::min(AbsoluteEndIndex, FOwner->AbsoluteRowCount() - 1);
    for (int i = first; i <= last; ++i) {
        TGanttRow* row = FOwner->AbsoluteRows()[i];
        // A row below an earlier one of the range moves with it.
        bool below = false;
        for (const TGanttRow* up = row->Parent(); up && !below; up = up->Parent())
            below = taken.count(up) > 0;
        if (!below) {
            rows.push_back(row);
            taken.insert(row);
        }
    }
    return rows;
}

bool TGanttDataController::CanMoveUnder(const std::vector<TGanttRow*>& ARows, int AbsoluteStartIndex,
                                        const TGanttRow* ANewParent) const
{
    if (ARows.empty())
        return false;
    // The new parent must lie above the range and outside the rows that move.
    if (ANewParent && ANewParent->AbsoluteIndex() >= AbsoluteStartIndex)
        return false;
    for (const TGanttRow* row : ARows)
        if (ANewParent == row || IsRowChildOfParent(ANewParent, row))
            return false;
    return true;
}

void TGanttDataController::MoveRowsUnder(const std::vector<TGanttRow*>& ARows, TGanttRow* ANewParent)
{
    // Indenting appends the rows in order; outdenting places each right after the old
    // parent, so the last goes first.
    const bool indenting = ANewParent && ANewParent->Level() >= ARows.front()->Level();
    if (indenting)
        for (TGanttRow* row : ARows)
            MoveRowToParent(row, ANewParent);
    else
        for (auto it = ARows.rbegin(); it != ARows.rend(); ++it)
            MoveRowToParent(*it, ANewParent);
}

TGanttRow* TGanttDataController::RowsChangeParent(int AbsoluteStartIndex, int AbsoluteEndIndex, TGanttRow* ANewParent)
{
    const std::vector<TGanttRow*> rows = CollectRange(AbsoluteStartIndex, AbsoluteEndIndex);
    if (!CanMoveUnder(rows, AbsoluteStartIndex, ANewParent))
        return nullptr;
    {
        TChartBlockUpdateGuard blockUpdate(FOwner);
        TUndoGroupGuard group(Undo());
        PushUndo(TResId::rsChangeHierarchy);
        TUndoBlockGuard block(Undo());
        PostEditor();
        TRenumberScope renumber(this);
        MoveRowsUnder(rows, ANewParent);
        renumber.Finish();
    }
    FOwner->Update();
    Notice(FOwner, ResStr(TResId::rsChangeHierarchy));
    return ANewParent;
}

TGanttRow* TGanttDataController::RowsGroup(int AbsoluteStartIndex, int AbsoluteEndIndex)
{
    const int count = FOwner->AbsoluteRowCount();
    if (AbsoluteStartIndex < 0 || AbsoluteEndIndex < 0 || AbsoluteStartIndex >= count || AbsoluteEndIndex >= count ||
        AbsoluteEndIndex < AbsoluteStartIndex)
        throw std::out_of_range("Invalid row index range");
    const std::vector<TGanttRow*> rows = CollectRange(AbsoluteStartIndex, AbsoluteEndIndex);
    TGanttRow* first = rows.front();
    TGanttRow* parent = first->Parent();
    const int at = IndexIn(SiblingList(first), first);

    TGanttRow* group = nullptr;
    {
        TChartUpdateGuard update(FOwner);
        PushUndo(TResId::rsGroupTasks);
        TUndoBlockGuard block(Undo());
        PostEditor();
        TRenumberScope renumber(this);
        // The new row takes the first row's place among its siblings, so it lies above the
        // range and outside it: the move cannot be refused.
        const double key = NewOrderKey(parent, at);
        group = LinkNewRow(parent, at);
        group->SetOrder(key);
        MoveRowsUnder(rows, group);
        renumber.Finish();
    }
    Notice(FOwner, ResStr(TResId::rsGroupTasks));
    return group;
}

TRowsGroupArr TGanttDataController::BuildRowGroups() const
{
    TRowsGroupArr groups;
    const TGanttSelection* selection = FOwner->Selection();
    TRowGroupInfo run;
    int runParent = -1;
    auto close = [&] {
        if (run.AStartRowID >= 0 && run.AEndRowID >= 0)
            groups.push_back(run);
        run = TRowGroupInfo();
    };
    const auto& rows = FOwner->AbsoluteRows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const TGanttRow* row = rows[i];
        const int parent = row->Parent() ? row->Parent()->AbsoluteIndex() : -1;
        if (!selection->Selected(row)) {
            close();
            continue;
        }
        if (run.AStartRowID >= 0 && parent != runParent)
            close();
        if (run.AStartRowID < 0) {
            run.AStartRowID = i;
            runParent = parent;
        }
        run.AEndRowID = i;
    }
    close();

    for (TRowGroupInfo& group : groups) {
        const TGanttRow* first = rows[group.AStartRowID];
        const int parent = first->Parent() ? first->Parent()->AbsoluteIndex() : -1;
        // The previous sibling: rows of its subtree in between have other parents.
        for (int i = group.AStartRowID - 1; i >= 0; --i) {
            const int otherParent = rows[i]->Parent() ? rows[i]->Parent()->AbsoluteIndex() : -1;
            if (otherParent == parent) {
                group.ANewParentID_Eingliedern = ResolveGroupParent(groups, i);
                break;
            }
            if (rows[i] == first->Parent())
                break;
        }
        group.ANewParentID_Ausgliedern = parent;
        for (const TRowGroupInfo& other : groups)
            if (parent >= other.AStartRowID && parent <= other.AEndRowID)
                group.ANewParentID_Ausgliedern = -1;
    }
    return groups;
}

int TGanttDataController::ResolveGroupParent(const TRowsGroupArr& AGroups, int AIndex) const
{
    // A previous sibling that is itself being indented hands on its own target. Targets lie
    // before their runs, so the chain ends.
    for (bool moved = true; moved && AIndex >= 0;) {
        moved = false;
        for (auto it = AGroups.rbegin(); it != AGroups.rend(); ++it)
            if (AIndex >= it->AStartRowID && AIndex <= it->AEndRowID) {
                AIndex = it->ANewParentID_Eingliedern;
                moved = true;
                break;
            }
    }
    return AIndex;
}

void TGanttDataController::RowsUpgrade()
{
    const TRowsGroupArr groups = BuildRowGroups();
    // Every run with its rows and new parent, taken before anything moves. Outdented rows
    // only move further down, so rows above a run are never touched by it.
    struct TRun {
        std::vector<TGanttRow*> Rows;
        int Start;
        TGanttRow* NewParent;
    };
    std::vector<TRun> runs;
    for (const TRowGroupInfo& group : groups) {
        if (group.ANewParentID_Ausgliedern < 0)
            continue;
        TRun run{CollectRange(group.AStartRowID, group.AEndRowID), group.AStartRowID,
                 FOwner->AbsoluteRows()[group.ANewParentID_Ausgliedern]->Parent()};
        if (CanMoveUnder(run.Rows, run.Start, run.NewParent))
            runs.push_back(std::move(run));
    }
    if (runs.empty())
        return;
    {
        TChartBlockUpdateGuard blockUpdate(FOwner);
        TUndoGroupGuard group(Undo());
        PushUndo(TResId::rsChangeHierarchy);
        TUndoBlockGuard block(Undo());
        PostEditor();
        TRenumberScope renumber(this);
        FOwner->Selection()->MarkSelectedRows();
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            MoveRowsUnder(it->Rows, it->NewParent);
        renumber.Finish();
        FOwner->Selection()->RestoreMarkedRows();
    }
    Notice(FOwner, ResStr(TResId::rsChangeHierarchy));
    FOwner->Repaint();
}

void TGanttDataController::RowsDowngrade()
{
    const TRowsGroupArr groups = BuildRowGroups();
    const bool severalRuns = groups.size() >= 2;
    TMsgDlgButtons buttons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel};
    if (severalRuns)
        buttons += TMsgDlgButtons{TMsgDlgBtn::mbNoToAll, TMsgDlgBtn::mbYesToAll};

    bool changed = false;
    {
        TChartBlockUpdateGuard blockUpdate(FOwner);
        TUndoGroupGuard group(Undo());
        std::unique_ptr<TUndoBlockGuard> block;
        TRenumberScope renumber(this);
        // The moved rows are copies: the selection follows them through their marks.
        const std::vector<TSelectionRange> ranges = FOwner->Selection()->SelectedRanges();
        FOwner->Selection()->MarkRowPlaces();
        int answer = mrNone;
        // Indenting keeps the tree order, so absolute indices stay valid from run to run;
        // only rows inside a subtree that moved are new objects, and the lists are rebuilt
        // before such a run is read.
        int movedFrom = -1;
        int movedTo = -1;
        auto inMoved = [&](int index) { return index >= movedFrom && index <= movedTo; };
        for (const TRowGroupInfo& run : groups) {
            if (run.ANewParentID_Eingliedern < 0)
                continue;
            if (inMoved(run.AStartRowID) || inMoved(run.AEndRowID) || inMoved(run.ANewParentID_Eingliedern)) {
                RebuildAbsoluteRows();
                movedFrom = movedTo = -1;
            }
            try {
                TGanttRow* target = FOwner->AbsoluteRows()[run.ANewParentID_Eingliedern];
                const std::vector<TGanttRow*> rows = CollectRange(run.AStartRowID, run.AEndRowID);
                if (!CanMoveUnder(rows, run.AStartRowID, target))
                    continue;
                const int planned = target->BarCount(PlannedBars);
                if (planned > 0 && answer != mrYesToAll && answer != mrNoToAll) {
                    QString text = ResStr(TResId::rsAskConvertToSummary);
                    text.replace(QStringLiteral("%s"), target->Number());
                    answer = MessageDlg(text, TMsgDlgType::mtConfirmation, buttons, TMsgDlgBtn::mbYes);
                }
                if (planned > 0 && answer == mrCancel)
                    break;
                if (planned > 0 && answer != mrYes && answer != mrYesToAll)
                    continue;
                if (!changed) {
                    PushUndo(TResId::rsChangeHierarchy);
                    block = std::make_unique<TUndoBlockGuard>(Undo());
                    PostEditor();
                    changed = true;
                }
                // The move is known to succeed before the target loses its bars.
                if (planned > 0)
                    RemoveTargetPlannedBars(target);
                std::vector<TGanttRow*> lastSubtree;
                const int subtreeEnd = rows.back()->AbsoluteIndex() + rows.back()->GetRecursivChildRows(&lastSubtree);
                MoveRowsUnder(rows, target);
                movedFrom = movedFrom < 0 ? run.AStartRowID : std::min(movedFrom, run.AStartRowID);
                movedTo = std::max(movedTo, subtreeEnd);
            } catch (const std::exception& e) {
                ShowMessage(QStringLiteral("An error occurred during the integration process:") +
                            QString::fromUtf8(e.what()));
            }
        }
        if (changed) {
            renumber.Finish();
            FOwner->Selection()->FollowMarkedRows(ranges);
        }
    }
    if (changed)
        Notice(FOwner, ResStr(TResId::rsChangeHierarchy));
    FOwner->Repaint();
}

void TGanttDataController::RemoveTargetPlannedBars(TGanttRow* ATarget)
{
    RemoveBarsFromRow(ATarget, false);
}

bool TGanttDataController::DragRow_(int ARowIndexFrom, int ARowIndexTo)
{
    const int count = FOwner->AbsoluteRowCount();
    if (ARowIndexFrom < 0 || ARowIndexFrom >= count || ARowIndexTo < 0)
        return false;
    const int targetIndex = std::min(ARowIndexTo, count - 1);
    TGanttRow* source = FOwner->AbsoluteRows()[ARowIndexFrom];
    TGanttRow* target = FOwner->AbsoluteRows()[targetIndex];
    if (TGanttLayout* layout = FOwner->PaintLayout())
        if (TRowLayout* painted = layout->Find(target))
            painted->DraggedHot = false;
    // Dropped onto itself (the chart passes the drop row's index + 1).
    if (ARowIndexTo == ARowIndexFrom + 1)
        return false;
    const bool toEnd = ARowIndexTo > count - 1;
    // A row cannot go before itself or into its own subtree.
    if (!toEnd && (target == source || IsRowChildOfParent(target, source)))
        return false;

    TGanttRow* moved = nullptr;
    {
        TChartUpdateGuard update(FOwner);
        PushUndo(TResId::rsMoveRow);
        TUndoBlockGuard block(Undo());
        PostEditor();
        TRenumberScope renumber(this);
        if (toEnd) {
            moved = LinkNewRow(nullptr, -1);
            moved->SetOrder(count * 1000.0 + 1000.0);
            CopyRowInto(moved, source, nullptr);
        } else {
            TGanttRow* parent = target->Parent();
            const int at = IndexIn(SiblingList(target), target);
            const double key = NewOrderKey(parent, at);
            moved = LinkNewRow(parent, at);
            moved->SetOrder(key);
            CopyRowInto(moved, source, parent);
        }
        UnlinkAndFree(source);
        // The texts that name rows by number follow them, in the same undo entry.
        renumber.Finish();
        Notice(moved, ResStr(TResId::rsMoveRow));
    }
    return false;
}

void TGanttDataController::ReplaceModel(std::vector<std::unique_ptr<TGanttRow>> ARows,
                                        std::vector<std::unique_ptr<TGanttColumn>> ACols,
                                        const std::vector<TUndoConnection>* ALinks)
{
    struct TRestoring {
        TGanttDataController* Controller;
        explicit TRestoring(TGanttDataController* c) : Controller(c) { Controller->SetRestoring(true); }
        ~TRestoring() { Controller->SetRestoring(false); }
    } restoring(this);
    FOwner->CloseBarButtons();
    std::vector<std::unique_ptr<TGanttRow>> oldRows = std::move(FOwner->Rows());
    FOwner->Rows() = std::move(ARows);
    FOwner->AbsoluteRows().clear();
    FOwner->VisibleRows().clear();
    std::vector<std::unique_ptr<TGanttColumn>> oldColumns = FOwner->Columns()->ExchangeItems(std::move(ACols));
    while (!oldRows.empty())
        oldRows.pop_back();
    while (!oldColumns.empty())
        oldColumns.pop_back();
    Renumber();
    RebuildAbsoluteRows();
    // The links come back once their bars are in place.
    if (ALinks)
        RestoreConnections(*ALinks);
}
