/*
 * Adds, inserts, deletes and clears rows, and keeps the chart's flattened and visible row lists,
 * the rows' numbers and their order keys among siblings. A public operation pushes its undo entry,
 * posts the running editor and opens a TRenumberScope; it then changes only the tree through
 * primitives such as NewRow and UnlinkAndFree, and calls Finish once. Finish renumbers the rows,
 * rebuilds the lists and lets the outermost scope's tracker rewrite texts that name rows by
 * number. The chart update, the OnRowAdd or OnRowDelete handler and the data-modified notice
 * follow. AddRow is the exception: it appends to the lists directly instead of rebuilding them.
 */
#include "ganttdatacontroller.h"

#include <algorithm>
#include <unordered_set>

#include "ganttcell.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttindicator.h"
#include "ganttresources.h"
#include "ganttrownumbers.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"
#include "heappages.h"

TGanttDataController::TGanttDataController(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

TGanttDataController::~TGanttDataController() = default;

// --- Protocol helpers ------------------------------------------------------------------------

TGanttUndoRedoStack* TGanttDataController::Undo() const
{
    return FOwner->UndoRedoStack();
}

// The flag is read before silencing, so that the destructor can restore the state it found.
TSilencedEvents::TSilencedEvents(TGanttDataController* AController)
    : FController(AController), FOld(AController->EventsSilenced())
{
    FController->SilenceEvents();
}

TSilencedEvents::~TSilencedEvents()
{
    // Releases only when the events were not silenced before, so an inner scope leaves an outer
    // scope's silence in place.
    if (!FOld)
        FController->ReleaseEvents();
}

void TGanttDataController::PushUndo(const TUndoCaption& ACaption)
{
    // With no undo stack nothing is recorded and the operation still runs.
    if (TGanttUndoRedoStack* stack = Undo())
        stack->PushUndo(ACaption);
}

void TGanttDataController::Notice(TObject* ASender, const QString& ACaption)
{
    FOwner->DoDataModified(ASender, ACaption);
}

void TGanttDataController::PostEditor()
{
    FOwner->PostTreeEditor();
}

// --- Counts ------------------------------------------------------------------------------------

int TGanttDataController::GetRowCount() const
{
    return FOwner->RowCount();
}

int TGanttDataController::GetColCount() const
{
    return FOwner->Columns()->Count();
}

// --- Tree primitives ---------------------------------------------------------------------------
// They change the tree only: numbers and lists are brought up to date once, at the end of
// the public operation that uses them.

std::unique_ptr<TGanttRow> TGanttDataController::NewRow()
{
    AdviseHeapHugePages();
    return std::make_unique<TGanttRow>(FOwner);
}

std::vector<std::unique_ptr<TGanttRow>>& TGanttDataController::SiblingList(TGanttRow* ARow)
{
    // A null row and a top-level row both map to the chart's top-level list.
    return ARow && ARow->Parent() ? ARow->Parent()->ChildList() : FOwner->Rows();
}

namespace {

// The row's position among its siblings. Its FID names the place unless earlier moves of the
// same operation shifted the list, which only moves rows towards the front.
int IndexIn(const std::vector<std::unique_ptr<TGanttRow>>& list, const TGanttRow* row)
{
    const int size = static_cast<int>(list.size());
    // The search starts at the place the 1-based ID names. Example: ID 5 in a list of 3 gives a
    // hint of 2, and the search looks at 2, 1 and 0. An empty list gives -1 and finds nothing.
    const int hint = std::min(row->ID() - 1, size - 1);
    for (int i = hint; i >= 0; --i)
        if (list[i].get() == row)
            return i;
    // A hint below 0, from an ID of 0 or less, starts this upward scan at 0.
    for (int i = std::max(hint + 1, 0); i < size; ++i)
        if (list[i].get() == row)
            return i;
    return -1;
}

} // namespace

TGanttDataController::TRenumberScope::TRenumberScope(TGanttDataController* AController) : FController(AController)
{
    // Only the outermost scope makes a tracker, and only when a row-number column exists; nested
    // scopes see FRowNumbers already set and share that tracker.
    if (!FController->FRowNumbers && HasRowNumberColumn(FController->FOwner)) {
        FTracker = std::make_unique<TRowNumberTracker>(FController->FOwner);
        FController->FRowNumbers = FTracker.get();
    }
}

TGanttDataController::TRenumberScope::~TRenumberScope()
{
    // Only the scope that made the tracker clears the pointer, so an inner scope's end does not
    // detach the outer tracker.
    if (FTracker)
        FController->FRowNumbers = nullptr;
}

void TGanttDataController::TRenumberScope::Finish()
{
    // Every scope renumbers and rebuilds the lists, but only the tracker's owner rewrites the
    // texts.
    FController->Renumber();
    FController->RebuildAbsoluteRows();
    if (FTracker)
        FTracker->Apply(FController->FOwner);
}

void TGanttDataController::UnlinkAndFree(TGanttRow* ARow)
{
    auto& list = SiblingList(ARow);
    const int index = IndexIn(list, ARow);
    // A row missing from its sibling list is left alone and nothing is freed.
    if (index < 0)
        return;
    // The tracker hears of the row while it still exists.
    if (FRowNumbers)
        FRowNumbers->Freeing(ARow);
    // Bumping the node generation makes the next free-place search for network nodes walk the rows
    // again.
    NetworkNodesChanged();
    // Out of the list first, then freed: nothing can find a row that is being destroyed.
    std::unique_ptr<TGanttRow> owned = std::move(list[index]);
    list.erase(list.begin() + index);
    owned.reset();
}

// --- Adding rows --------------------------------------------------------------------------------

TGanttRow* TGanttDataController::AddRow()
{
    PushUndo(TResId::rsInsertTask);
    std::unique_ptr<TGanttRow> owned = NewRow();
    TGanttRow* row = owned.get();
    const int absoluteCount = FOwner->AbsoluteRowCount();
    row->SetAbsoluteIndex(absoluteCount);
    row->SetVisibleIndex(FOwner->VisibleRowCount());
    // The key follows the rows counted so far, including child rows. Example: 4 rows in all give
    // the new row 5000.
    row->SetOrder(absoluteCount * 1000.0 + 1000.0);
    // The lists are not rebuilt, so a sorted grid shows the row at the end: its key must
    // keep it there when they are.
    if (SortedColumnIndex() >= 0)
        for (const auto& other : FOwner->Rows())
            row->SetOrder(std::max(row->Order(), other->Order() + 1000.0));
    // The row is set up as top-level before it goes into the lists.
    row->SetParent(nullptr);
    row->SetLevel(0);
    FOwner->Rows().push_back(std::move(owned));
    FOwner->AbsoluteRows().push_back(row);
    FOwner->VisibleRows().push_back(row);
    // The new row is last in tree order, so no other row's number changes.
    row->SetID(FOwner->RowCount());
    row->SetHierarchicalNumber(QString::number(row->ID()));
    // In a flat list both numbers are the same text, which the row then holds once.
    row->SetContinuousNumber(row->ID() == absoluteCount + 1 ? row->HierarchicalNumber() : QString::number(absoluteCount + 1));
    // Only the appended row is measured, because the lists were not rebuilt.
    FitIndicatorColumnToAppendedRow(row);
    FOwner->Update();
    if (!FEventsSilenced) {
        if (FOwner->OnRowAdd)
            FOwner->OnRowAdd(row);
        Notice(FOwner, ResStr(TResId::rsAddTask));
    }
    return row;
}

TGanttRow* TGanttDataController::AddChildRow(TGanttRow* AParentRow)
{
    // A null parent falls back to appending a top-level row.
    if (!AParentRow)
        return AddRow();
    PushUndo(TResId::rsAddChildRow);
    PostEditor();
    TRenumberScope renumber(this);
    std::unique_ptr<TGanttRow> owned = NewRow();
    TGanttRow* row = owned.get();
    AParentRow->AppendChild(std::move(owned));
    row->SetLevel(AParentRow->Level() + 1);
    row->SetParent(AParentRow);
    // The ID and the key come from the new child count (3 children give ID 3 and key 3000); Finish
    // then renumbers every row.
    row->SetID(AParentRow->ChildCount());
    row->SetOrder(AParentRow->ChildCount() * 1000.0);
    renumber.Finish();
    FOwner->Update();
    Notice(FOwner, ResStr(TResId::rsAddChildRow));
    return row;
}

TGanttRow* TGanttDataController::InsertRow(TGanttRow* AParentRow, int AIndex)
{
    return AParentRow ? InsertChildRow(AParentRow, AIndex) : InsertRow(AIndex);
}

TGanttRow* TGanttDataController::InsertRow(int AIndex)
{
    // Nothing to insert before: the row is appended.
    if (FOwner->RowCount() == 0)
        return AddRow();
    PushUndo(TResId::rsInsertTask);
    TRenumberScope renumber(this);
    // An index past the end is clamped to the last row. Example: with 3 rows, index 10 becomes 2,
    // so the new row goes before the third.
    AIndex = std::clamp(AIndex, 0, FOwner->RowCount() - 1);
    // The key is taken before the insert, while AIndex still names the row that will follow the
    // new one.
    const double key = NewOrderKey(nullptr, AIndex);
    auto& rows = FOwner->Rows();
    TGanttRow* row = rows.insert(rows.begin() + AIndex, NewRow())->get();
    row->SetLevel(0);
    row->SetParent(nullptr);
    row->SetOrder(key);
    renumber.Finish();
    if (!FEventsSilenced) {
        if (FOwner->OnRowAdd)
            FOwner->OnRowAdd(row);
        Notice(FOwner, ResStr(TResId::rsAddTask));
    }
    FOwner->Update();
    return row;
}

TGanttRow* TGanttDataController::InsertChildRow(TGanttRow* AParentRow, int AInsertPos)
{
    if (!AParentRow)
        return InsertRow(AInsertPos);
    PostEditor();
    if (AInsertPos < 0)
        AInsertPos = 0;
    // At or past the end, AddChildRow appends and pushes its own undo entry, so this call pushes
    // none.
    if (AInsertPos >= AParentRow->ChildCount())
        return AddChildRow(AParentRow);
    PushUndo(TResId::rsInsertTask);
    TRenumberScope renumber(this);
    const double key = NewOrderKey(AParentRow, AInsertPos);
    auto& children = AParentRow->ChildList();
    TGanttRow* row = children.insert(children.begin() + AInsertPos, NewRow())->get();
    row->SetLevel(AParentRow->Level() + 1);
    row->SetParent(AParentRow);
    row->SetOrder(key);
    renumber.Finish();
    FOwner->Update();
    Notice(FOwner, ResStr(TResId::rsInsertTask));
    return row;
}

TGanttRow* TGanttDataController::InsertAbsoluteRow(int AAbsoluteIndex)
{
    if (FOwner->AbsoluteRowCount() == 0)
        return AddRow();
    AAbsoluteIndex = std::clamp(AAbsoluteIndex, 0, FOwner->AbsoluteRowCount() - 1);
    TGanttRow* at = FOwner->AbsoluteRows()[AAbsoluteIndex];
    // The row at the absolute place is found in its sibling list, and the new row goes before it
    // as its sibling.
    const int index = IndexIn(SiblingList(at), at);
    // A row that is not in its sibling list falls back to an append.
    if (index < 0)
        return AddRow();
    return InsertRow(at->Parent(), index);
}

// --- Deleting rows ------------------------------------------------------------------------------

bool TGanttDataController::DeleteRow(int ARowIndex)
{
    TGanttRow* row = FOwner->GetGanttRow(ARowIndex);
    if (!row)
        return false;
    PushUndo(TResId::rsRemoveTask);
    PostEditor();
    // The absolute index is read before the row is freed, because OnRowDelete receives it
    // afterwards.
    const int absoluteIndex = row->AbsoluteIndex();
    {
        TRenumberScope renumber(this);
        UnlinkAndFree(row);
        // The guard is held from here until the block ends, so Finish runs inside it.
        TChartBlockUpdateGuard block(FOwner);
        renumber.Finish();
    }
    FOwner->Update();
    // OnRowDelete fires even while events are silenced; only the notice checks the flag.
    if (FOwner->OnRowDelete)
        FOwner->OnRowDelete(FOwner, absoluteIndex);
    if (!FEventsSilenced)
        Notice(FOwner, ResStr(TResId::rsRemoveTask));
    return true;
}

bool TGanttDataController::DeleteRow(TGanttRow* ARow)
{
    if (!ARow)
        return false;
    PostEditor();
    if (!ARow->Parent()) {
        // The row's place among its siblings picks the deleting overload.
        const int index = IndexIn(FOwner->Rows(), ARow);
        return index >= 0 && DeleteRow(index);
    }
    const int index = IndexIn(ARow->Parent()->Children(), ARow);
    return index >= 0 && DeleteChildRow(ARow->Parent(), index);
}

bool TGanttDataController::DeleteAbsoluteRow(int AAbsoluteIndex)
{
    TGanttRow* row = FOwner->GetAbsoluteGanttRow(AAbsoluteIndex);
    return row && DeleteRow(row);
}

bool TGanttDataController::DeleteChildRow(TGanttRow* AParentRow, int AIndex)
{
    if (!AParentRow || AParentRow->ChildCount() == 0)
        return false;
    PushUndo(TResId::rsRemoveTask);
    PostEditor();
    // An index outside the children is clamped to the first or the last child.
    AIndex = std::clamp(AIndex, 0, AParentRow->ChildCount() - 1);
    TGanttRow* child = AParentRow->Children()[AIndex].get();
    const int absoluteIndex = child->AbsoluteIndex();
    {
        TRenumberScope renumber(this);
        UnlinkAndFree(child);
        TChartBlockUpdateGuard block(FOwner);
        renumber.Finish();
    }
    FOwner->Update();
    Notice(FOwner, ResStr(TResId::rsRemoveTask));
    if (FOwner->OnRowDelete)
        FOwner->OnRowDelete(FOwner, absoluteIndex);
    return true;
}

void TGanttDataController::DeleteChilds(TGanttRow* AParentRow)
{
    if (!AParentRow || AParentRow->ChildCount() == 0)
        return;
    // The undo caption is singular when the parent has exactly one child.
    const TResId caption = AParentRow->ChildCount() < 2 ? TResId::rsRemoveTask : TResId::rsRemoveTasks;
    PushUndo(caption);
    PostEditor();
    TRenumberScope renumber(this);
    // Every child is detached at once, then each is reported to the tracker and freed from the
    // last one back.
    std::vector<std::unique_ptr<TGanttRow>> children = AParentRow->TakeChildren();
    if (FRowNumbers)
        for (const auto& child : children)
            FRowNumbers->Freeing(child.get());
    while (!children.empty())
        children.pop_back();
    renumber.Finish();
    FOwner->Update();
    Notice(FOwner, ResStr(caption));
}

bool TGanttDataController::DeleteSelectedRows(bool AllowPartialSelectedRows)
{
    TGanttSelection* selection = FOwner->Selection();
    const std::vector<TGanttRow*> selected =
        AllowPartialSelectedRows ? selection->SelectedRowsPartial() : selection->SelectedRows();
    // An empty selection records nothing and still returns true.
    if (selected.empty())
        return true;

    TChartUpdateGuard update(FOwner);
    PushUndo(selected.size() > 1 ? TResId::rsRemoveTasks : TResId::rsRemoveTask);
    // Recording stays blocked while the deletion runs, so nested operations add no entries under
    // this one.
    TUndoBlockGuard block(Undo());
    PostEditor();
    TRenumberScope renumber(this);

    // The selected rows, and of these the ones no selected ancestor takes along.
    std::unordered_set<const TGanttRow*> doomed(selected.begin(), selected.end());
    std::vector<std::pair<int, int>> deleted; // absolute index, visible index
    deleted.reserve(selected.size());
    std::unordered_set<std::vector<std::unique_ptr<TGanttRow>>*> lists;
    for (TGanttRow* row : selected) {
        deleted.emplace_back(row->AbsoluteIndex(), row->VisibleIndex());
        bool underDoomed = false;
        // The walk goes up to the root. A row whose ancestor is already off the set is still found
        // under a selected ancestor further up, whatever order the selection lists them in.
        for (const TGanttRow* up = row->Parent(); up && !underDoomed; up = up->Parent())
            underDoomed = doomed.count(up) > 0;
        if (underDoomed)
            doomed.erase(row);
        else
            lists.insert(&SiblingList(row));
    }
    // Each list loses its doomed rows in one pass; they are freed once out of every list.
    std::vector<std::unique_ptr<TGanttRow>> freed;
    for (auto* list : lists) {
        // stable_partition keeps the surviving rows in their order and moves the doomed ones to
        // the end of the list.
        auto keep = std::stable_partition(list->begin(), list->end(),
                                          [&](const std::unique_ptr<TGanttRow>& r) { return !doomed.count(r.get()); });
        std::move(keep, list->end(), std::back_inserter(freed));
        list->erase(keep, list->end());
    }
    if (FRowNumbers)
        for (const auto& row : freed)
            FRowNumbers->Freeing(row.get());
    // The rows are freed only after every list has lost its doomed rows, and each row frees its
    // own subtree.
    while (!freed.empty())
        freed.pop_back();

    renumber.Finish();

    // A selected row inside a selected subtree counts before its ancestor, as if the rows
    // had been deleted from the last to the first.
    std::sort(deleted.begin(), deleted.end(), std::greater<>());
    if (FOwner->OnRowDelete)
        for (const auto& [absoluteIndex, visibleIndex] : deleted)
            FOwner->OnRowDelete(FOwner, absoluteIndex);
    if (!FEventsSilenced)
        Notice(FOwner, ResStr(selected.size() > 1 ? TResId::rsRemoveTasks : TResId::rsRemoveTask));

    int first = FOwner->VisibleRowCount();
    // Hidden rows carry a visible index of -1 and are skipped. Example: deleted visible rows 3 and
    // 7, with 8 rows left, select row 3.
    for (const auto& entry : deleted)
        if (entry.second >= 0)
            first = std::min(first, entry.second);
    // When only hidden rows went, first stays at the count, and the last visible row is selected.
    if (FOwner->VisibleRowCount() > 0)
        selection->SelectRow(std::min(first, FOwner->VisibleRowCount() - 1));
    return true;
}

void TGanttDataController::Clear()
{
    // An empty chart pushes no undo entry, but the rest of the clear still runs.
    if (FOwner->RowCount() > 0)
        PushUndo(TResId::rsClearContent);
    {
        TChartUpdateGuard update(FOwner);
        PostEditor();
        FOwner->CloseBarButtons();
        FOwner->Selection()->Deselect();
        NetworkNodesChanged();
        // The rows leave the chart before they are freed: the chart is empty while they go.
        std::vector<std::unique_ptr<TGanttRow>> old = std::move(FOwner->Rows());
        FOwner->Rows().clear();
        FOwner->AbsoluteRows().clear();
        FOwner->VisibleRows().clear();
        // Both top-row indices are reset, because the lists they point into are now empty.
        FOwner->SetTopRowIndex(0);
        FOwner->SetAOATopRowIndex(0);
        // The links go first, at once: no bar that leaves then looks for links of its own.
        FreeConnections();
        FreeDetachedRows(std::move(old));
        // No list holds a freed row any more.
        FOwner->Selection()->RowListsRebuilt({});
        // The numbers went with the rows: a fitted number column fits the empty grid.
        Renumber();
    }
    if (!FEventsSilenced)
        Notice(FOwner, ResStr(TResId::rsClearContent));
}

void TGanttDataController::FreeDetachedRows(std::vector<std::unique_ptr<TGanttRow>> ARows)
{
    std::vector<TGanttRow*> order;
    // The rows are collected in tree order and freed in reverse, so each row is the last entry of
    // its list when its turn comes, and its children are already gone.
    ForEachRowInTree(ARows, [&order](TGanttRow* ARow) { order.push_back(ARow); });
    int freed = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TGanttRow* parent = (*it)->Parent();
        std::vector<std::unique_ptr<TGanttRow>>& list = parent ? parent->ChildList() : ARows;
        Q_ASSERT(!list.empty() && list.back().get() == *it);
        list.pop_back();
        // OnFreeStep is called after every 128th row (128, 256, ...), never after a partial last
        // slice.
        if (++freed % FreeSliceRows == 0 && OnFreeStep)
            OnFreeStep();
    }
}

void TGanttDataController::SetRowCount(int Value)
{
    // A negative count means 0, and an unchanged count does nothing.
    Value = std::max(Value, 0);
    if (Value == FOwner->RowCount())
        return;
    {
        TUndoBlockGuard block(Undo());
        PostEditor();
        TChartUpdateGuard update(FOwner);
        // Silence covers the adds and deletes only; the notice after the block fires whatever the
        // caller's silence was.
        TSilencedEvents silence(this);
        TRenumberScope renumber(this);
        auto& rows = FOwner->Rows();
        // Keys as AddRow gives them, counting the rows added before.
        int absoluteCount = FOwner->AbsoluteRowCount();
        while (FOwner->RowCount() < Value) {
            TGanttRow* row = rows.emplace_back(NewRow()).get();
            // Keys continue as AddRow would give them. Example: with 4 rows in all, the new rows
            // get 5000, 6000, ...
            row->SetOrder(absoluteCount++ * 1000.0 + 1000.0);
        }
        // Rows are taken from the end, each with its subtree; OnRowDelete checks only for a
        // handler, so it fires under the silence.
        while (FOwner->RowCount() > Value) {
            TGanttRow* last = rows.back().get();
            const int absoluteIndex = last->AbsoluteIndex();
            UnlinkAndFree(last);
            if (FOwner->OnRowDelete)
                FOwner->OnRowDelete(FOwner, absoluteIndex);
        }
        renumber.Finish();
    }
    Notice(FOwner, ResStr(TResId::rsSetRowCount));
}

// --- Row lists ------------------------------------------------------------------------------------

int TGanttDataController::SortedColumnIndex() const
{
    const TGanttColumns* columns = FOwner->Columns();
    // The scan runs from the last column, so the highest-index visible sorted column wins.
    for (int i = columns->Count() - 1; i >= 0; --i) {
        const TGanttColumn* column = columns->Items(i);
        if (column->Visible() && column->SortOrder() != TColumnSortOrder::csNone)
            return i;
    }
    return -1;
}

void TGanttDataController::RebuildAbsoluteRows()
{
    // The old visible list is copied before it is cleared, so that the selection can map its rows
    // afterwards.
    const std::vector<TGanttRow*> oldVisible = FOwner->VisibleRows();
    // The walk over the nodes follows the row order.
    NetworkNodesChanged();
    auto& absolute = FOwner->AbsoluteRows();
    auto& visible = FOwner->VisibleRows();
    absolute.clear();
    visible.clear();

    ForEachRowInTree(FOwner->Rows(), [&](TGanttRow* row) {
        row->SetAbsoluteIndex(static_cast<int>(absolute.size()));
        // Every row starts unlisted at -1; BuildVisibleRows gives indices only to the rows it
        // lists.
        row->SetVisibleIndex(-1);
        absolute.push_back(row);
    });
    BuildVisibleRows(SortedColumnIndex() >= 0);

    // The top row stays a listed row: one equal to the count is past the end as well.
    const int count = FOwner->VisibleRowCount();
    if (FOwner->GraphType() == TGraphType::gtAOA) {
        if (FOwner->AOATopRowIndex() >= count)
            FOwner->SetAOATopRowIndex(count - 1);
    } else if (FOwner->GraphType() == TGraphType::gtGantt || FOwner->GraphType() == TGraphType::gtPert) {
        // With no visible rows the top row becomes -1. Graph types other than AOA, Gantt and PERT
        // leave both indices unchanged.
        if (FOwner->TopRowIndex() >= count)
            FOwner->SetTopRowIndex(count - 1);
    }

    FOwner->LinkLayoutChanged();
    FOwner->Selection()->RowListsRebuilt(oldVisible);
    // While a snapshot is put back the summary bars are taken as saved.
    if (!FRestoring)
        RebuildSummaryBars();
}

void TGanttDataController::BuildVisibleRows(bool ASorted)
{
    auto& visible = FOwner->VisibleRows();
    // Each sibling group in tree order, or in key order when sorted (equal keys keep the
    // tree order).
    auto ordered = [ASorted](const std::vector<std::unique_ptr<TGanttRow>>& group) {
        std::vector<TGanttRow*> members;
        members.reserve(group.size());
        for (const auto& row : group)
            members.push_back(row.get());
        if (ASorted)
            std::stable_sort(members.begin(), members.end(),
                             [](const TGanttRow* a, const TGanttRow* b) { return a->Order() < b->Order(); });
        return members;
    };
    std::vector<TGanttRow*> stack;
    auto pushGroup = [&](const std::vector<std::unique_ptr<TGanttRow>>& group) {
        const std::vector<TGanttRow*> members = ordered(group);
        // The group is pushed in reverse, so its first member pops first and the walk stays depth
        // first. Example: sorted top rows A (key 2000) and B (key 1000) list B and B's listed
        // subtree, then A.
        stack.insert(stack.end(), members.rbegin(), members.rend());
    };
    pushGroup(FOwner->Rows());
    while (!stack.empty()) {
        TGanttRow* row = stack.back();
        stack.pop_back();
        // A hidden or filtered row takes its whole subtree out of the list.
        if (!row->Visible() || row->Filtered())
            continue;
        row->SetVisibleIndex(static_cast<int>(visible.size()));
        visible.push_back(row);
        if (!row->Children().empty())
            pushGroup(row->Children());
    }
}

void TGanttDataController::Renumber()
{
    int continuous = 1;
    struct TItem {
        TGanttRow* Row;
        int Position;
    };
    std::vector<TItem> stack;
    const auto& rows = FOwner->Rows();
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        stack.push_back({rows[i].get(), i + 1});
    while (!stack.empty()) {
        const TItem item = stack.back();
        stack.pop_back();
        TGanttRow* row = item.Row;
        row->SetID(item.Position);
        if (row->Parent()) {
            // A parent is always popped before its children, so its level and number are already
            // current. Example: the third child of the second top row gets "2.3".
            row->SetLevel(row->Parent()->Level() + 1);
            row->SetHierarchicalNumber(row->Parent()->HierarchicalNumber() + QLatin1Char('.') + QString::number(item.Position));
        } else {
            row->SetLevel(0);
            row->SetHierarchicalNumber(QString::number(item.Position));
        }
        // Continuous numbers count the rows in depth-first order, starting at 1.
        row->SetContinuousNumber(QString::number(continuous++));
        for (int j = row->ChildCount() - 1; j >= 0; --j)
            stack.push_back({row->Children()[j].get(), j + 1});
    }
    TGanttIndicatorColumn* indicator = FOwner->IndicatorColumn();
    if (indicator && indicator->AutoWidth())
        ApplyBestFit(indicator);
}

void TGanttDataController::RenormaliseOrderKeys(const std::vector<std::unique_ptr<TGanttRow>>& ASiblings)
{
    std::vector<TGanttRow*> members;
    members.reserve(ASiblings.size());
    for (const auto& row : ASiblings)
        members.push_back(row.get());
    // Ties keep the list order, so the new keys 1000, 2000, ... are distinct and follow the old
    // key order.
    std::stable_sort(members.begin(), members.end(),
                     [](const TGanttRow* a, const TGanttRow* b) { return a->Order() < b->Order(); });
    for (size_t i = 0; i < members.size(); ++i)
        members[i]->SetOrder((static_cast<double>(i) + 1) * 1000.0);
}

double TGanttDataController::NewOrderKey(TGanttRow* AParent, int AIndex)
{
    const auto& siblings = AParent ? AParent->Children() : FOwner->Rows();
    // The first row of an empty group gets 1000.
    if (siblings.empty())
        return 1000.0;
    // A place outside the group goes after the highest key. Example: keys 1000 and 3000 give 4000.
    if (AIndex < 0 || AIndex >= static_cast<int>(siblings.size())) {
        double last = siblings.front()->Order();
        for (const auto& row : siblings)
            last = std::max(last, row->Order());
        return last + 1000.0;
    }
    const TGanttRow* at = siblings[AIndex].get();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The sibling right before the row at the place, in key order.
        const TGanttRow* before = nullptr;
        bool tie = false;
        for (const auto& row : siblings) {
            if (row.get() == at)
                continue;
            // A sibling with the same key as the row at the place forces fresh keys, since no key
            // fits strictly between the two.
            if (row->Order() == at->Order())
                tie = true;
            else if (row->Order() < at->Order() && (!before || row->Order() > before->Order()))
                before = row.get();
        }
        if (!tie) {
            if (!before)
                return at->Order() - 1000.0;
            // The midpoint lies strictly between the keys unless doubles have no value between
            // them. Example: 1000 and 2000 give 1500.
            const double key = before->Order() + (at->Order() - before->Order()) / 2;
            if (before->Order() < key && key < at->Order())
                return key;
        }
        // Equal keys, or no room left between two: the group gets fresh keys.
        RenormaliseOrderKeys(siblings);
    }
    // Reached only if both attempts fail.
    return at->Order() - 500.0;
}

// --- Lookups ----------------------------------------------------------------------------------------

TCellProperties TGanttDataController::GetCellProperties(const TGanttCell* ACell) const
{
    // A null cell has no row or column, so all three indices are -1.
    if (!ACell)
        return {-1, -1, -1};
    return ACell->GetCellProperties();
}

TGanttColumn* TGanttDataController::ColumnOfCell(const TGanttCell* ACell) const
{
    const int index = GetCellProperties(ACell).ColumnIndex;
    // An index outside the columns, including -1, gives null.
    return index >= 0 && index < FOwner->Columns()->Count() ? FOwner->Columns()->Items(index) : nullptr;
}

TGanttRow* TGanttDataController::RowOfCell(const TGanttCell* ACell) const
{
    return ACell ? ACell->Row() : nullptr;
}

void TGanttDataController::FillEditorItems(int Index, QStringList& AList) const
{
    ::FillEditorItems(FOwner, Index, AList);
}
