#pragma once

// Snapshot undo and redo. Before an operation changes rows, cells, columns or bars it pushes
// a snapshot of that part of the model under a caption; Undo puts the newest snapshot back
// and keeps the present state for Redo. There are no per-operation inverse actions.
//
// A snapshot keeps the rows depth first, each with its own values and with its cells and
// bars in blocks. A block that has not changed since the previous snapshot is shared with
// it instead of copied again, so a stack of snapshots costs little more than one copy of
// the project plus what the operations changed.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "colors.h"
#include "ganttbarconnections.h"
#include "ganttconsts.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "object.h"

class TGanttBaseBar;
class TGanttCell;
class TGanttColumn;
class TPertBar;
class TDcaBar;
class TAOABar;

// The values a row keeps of its own, besides its cells, bars and children. The tree
// positions, levels, numbers and list indices are not kept: they follow from the tree and
// are computed again when a snapshot is restored.
struct TUndoRowValues {
    bool Visible = true;
    int Height = 25;
    bool Collapsed = false;
    bool Folded = false;
    bool Filtered = false;
    TColor Color = clWhite;
    QString Note;
    bool AutomaticScheduling = true;
    int GoToBarID = 0;
    bool MileStoneTaskBar = false;
    int RowCalendarID = -1;
    TSpinDurationMode DurationDisplayMode = TSpinDurationMode::dmDays;
    double Order = 0;
    bool AllowResize = true;
    int Tag = 0;
    int Tag2 = 0;
    int Tag3 = 0;
    int Tag4 = 0;
    friend bool operator==(const TUndoRowValues&, const TUndoRowValues&) = default;
};

// Detached copies (no chart, no row) of a row's cells, in column order.
struct TUndoCells {
    std::vector<TGanttCellPtr> Items;
    ~TUndoCells();
};

// Detached copies (no chart, no row) of a row's bars, in the row's order.
struct TUndoBars {
    std::vector<std::unique_ptr<TGanttBaseBar>> Items;
    ~TUndoBars();
};

// Detached copies of a row's network bars, each nil when the row has none.
struct TUndoNetworkBars {
    std::unique_ptr<TPertBar> PertBar;
    std::unique_ptr<TDcaBar> DcaBar;
    std::unique_ptr<TAOABar> AOABar;
    ~TUndoNetworkBars();
};

// One row of a snapshot; its ChildCount children follow it in the snapshot's row list.
struct TUndoRow {
    TUndoRowValues Values;
    std::shared_ptr<const TUndoCells> Cells;
    std::shared_ptr<const TUndoBars> Bars;
    // Nil for a row without network bars.
    std::shared_ptr<const TUndoNetworkBars> NetworkBars;
    int ChildCount = 0;
};

// The view values a snapshot keeps.
struct TViusalSettings {
    int TopRowIndex = 0;
    int LeftColIndex = 0;
    friend bool operator==(const TViusalSettings&, const TViusalSettings&) = default;
};

// Chart-wide settings (the chart options, the time scales) as an entry keeps them. Only the
// entries pushed by a change of such settings carry one, so that undoing any other operation
// leaves the settings alone.
class TUndoChartState {
public:
    virtual ~TUndoChartState() = default;
    // The same settings of the chart as they are now.
    virtual std::shared_ptr<const TUndoChartState> CaptureNow() const = 0;
    // Puts the kept settings back into the chart.
    virtual void Restore() const = 0;
};

// An entry's caption: an interface text, read in the language shown at the moment the caption
// is, followed by a text of its own (the column or the typed text the entry names). A caption
// given as a plain text stays that text.
class TUndoCaption {
public:
    TUndoCaption() = default;
    TUndoCaption(TResId AId, QString ASuffix = QString()) : FId(AId), FText(std::move(ASuffix)) {}
    explicit TUndoCaption(QString AText) : FText(std::move(AText)) {}

    QString Text() const { return FId ? ResStr(*FId) + FText : FText; }
    operator QString() const { return Text(); }
    // The interface text, when the caption has one.
    std::optional<TResId> Id() const { return FId; }

    friend bool operator==(const TUndoCaption& A, const QString& B) { return A.Text() == B; }
    friend bool operator==(const QString& A, const TUndoCaption& B) { return A == B.Text(); }

private:
    std::optional<TResId> FId;
    QString FText;
};

class TUndoRedoStackEntry {
public:
    TUndoRedoStackEntry();
    ~TUndoRedoStackEntry();
    TUndoRedoStackEntry(const TUndoRedoStackEntry&) = delete;
    TUndoRedoStackEntry& operator=(const TUndoRedoStackEntry&) = delete;

    // 1 for the first entry of the stack's life.
    int ID() const { return FID; }
    void SetID(int Value) { FID = Value; }

    TUndoCaption Caption;
    int GroupIndex = 0;
    // Every row, depth first.
    std::vector<TUndoRow> Rows;
    // Free-standing copies of the columns in order.
    std::vector<std::unique_ptr<TGanttColumn>> Cols;
    TViusalSettings Visual;
    // The selection's ranges, in visible-row and column indices.
    std::vector<TSelectionRange> Selection;
    // The Gantt links; shared with the previous snapshot while they are the same.
    std::shared_ptr<const std::vector<TUndoConnection>> Links;
    // Nil unless the entry was pushed with chart-wide settings.
    std::shared_ptr<const TUndoChartState> ChartState;

private:
    int FID = 0;
};

using TUndoRedoStackArray = std::vector<std::unique_ptr<TUndoRedoStackEntry>>;

class TGanttUndoRedoStack : public TObject {
public:
    explicit TGanttUndoRedoStack(TCustomGanttChart* AOwner);
    ~TGanttUndoRedoStack() override;
    TGanttUndoRedoStack(const TGanttUndoRedoStack&) = delete;
    TGanttUndoRedoStack& operator=(const TGanttUndoRedoStack&) = delete;

    // Records the present state under ACaption and empties the redo stack. Inside an open
    // group only the group's first push records; every push empties the redo stack.
    void PushUndo(const TUndoCaption& ACaption);
    // A caption that is no interface text.
    void PushUndo(const QString& ACaption);
    // A push that also keeps chart-wide settings as they were before the change (AState);
    // undoing the entry puts them back, and its redo entry keeps them as they were then.
    void PushUndo(const TUndoCaption& ACaption, std::shared_ptr<const TUndoChartState> AState);
    void PushUndo(const QString& ACaption, std::shared_ptr<const TUndoChartState> AState);
    // The same push without emptying the redo stack.
    void PushRedo(const TUndoCaption& ACaption);
    void PushRedo(const QString& ACaption);

    // Puts the newest snapshot back and keeps the present state on the other stack. The
    // restored model is built completely before it replaces the present one, so an undo or
    // redo that fails leaves the model and both stacks as they were.
    void Undo();
    void Redo();
    // Undoes (redoes) until the stack holds AIndex entries.
    void Undo(int AIndex);
    void Redo(int AIndex);

    // Every push between the outermost BeginGroup and its EndGroup goes into one entry.
    // Groups nest; each outermost group gets an index of its own, so two groups in a row
    // never share an entry.
    void BeginGroup();
    void EndGroup();
    int GroupIndex() const { return FGroupIndex; }

    // BlockUndo switches recording off and returns the previous state, which the caller
    // hands back to EndBlockUndo. EndBlockUndoRestoreOldValue restores what its own
    // BlockUndo saw, nested or not; EndBlockUndo without a value switches recording on.
    bool BlockUndo();
    void EndBlockUndo();
    void EndBlockUndo(bool AValue);
    void EndBlockUndoRestoreOldValue();
    bool IsUndoBlocked() const { return FBlockUndo; }

    // Frees both stacks (redo first) and tells OnUndoRedoStackChanged.
    void Clear();

    // Takes now, and keeps aside, the snapshot that the next push would take, so that the
    // push copies only the rows that changed meanwhile. An open calls it once the project is
    // read: the first snapshot of a project copies all of it, which a user would otherwise
    // wait for at the first edit. Adds no entry; nothing when the stack is not active.
    void TakeBaseSnapshot();
    // The snapshot kept aside, until the next snapshot shares it or the stack is cleared.
    const TUndoRedoStackEntry* BaseSnapshot() const { return FBase.get(); }

    // Taking back an operation that failed after its push: the newest undo snapshot is put
    // back and dropped, without a redo entry and without the undo notices.
    void RollBack();

    // Lowering the size drops the oldest entries of both stacks at once.
    int MaxStackSize() const { return FMaxStackSize; }
    void SetMaxStackSize(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    // Enabled, not blocked and room for at least one entry: pushes, undo and redo do
    // nothing otherwise.
    bool IsActive() const;

    // A large entry that a change drops (the redo entries a new change replaces, the oldest
    // undo entry of a full stack) leaves the stacks at once but is freed later, a slice of
    // rows at a time, so that dropping a large project's snapshot never holds the window:
    // OnDropped tells that there is some, and FreeDropped frees up to ARows of its rows and
    // answers whether any is left. Whoever runs the event loop calls it between events; the
    // stack's end frees what is left. Smaller entries are freed as they are dropped.
    std::function<void()> OnDropped;
    bool FreeDropped(int ARows);
    bool HasDropped() const { return !FDropped.empty(); }
    static constexpr size_t FreeLaterRows = 1024;

    // Element 0 is the oldest; the last element is the next to undo (redo).
    const TUndoRedoStackArray& UndoStack() const { return FUndoStack; }
    TUndoRedoStackArray& UndoStack() { return FUndoStack; }
    const TUndoRedoStackArray& RedoStack() const { return FRedoStack; }
    TUndoRedoStackArray& RedoStack() { return FRedoStack; }

private:
    friend class TUndoCancellableChange;
    // Puts the model of a snapshot back without recording anything.
    void PutBack(const TUndoRedoStackEntry& AEntry);
    // The same into the rows, cells and columns that stand: only what differs from the
    // snapshot is written back, and only bars that differ are made anew. False (and nothing
    // done) when the rows or columns are no longer those of the snapshot in shape.
    bool PutBackInPlace(const TUndoRedoStackEntry& AEntry);
    // Undoes or redoes until the stack holds AIndex entries, as one change.
    void StepTo(bool AUndo, int AIndex);
    // The blocks a live row had in the newest snapshot; held weakly, so that the map keeps
    // no snapshot data alive.
    struct TSharedBlocks {
        std::weak_ptr<const TUndoCells> Cells;
        std::weak_ptr<const TUndoBars> Bars;
        std::weak_ptr<const TUndoNetworkBars> NetworkBars;
    };
    struct TPreparedModel;

    void PushEntry(TUndoRedoStackArray& ATarget, const TUndoCaption& ACaption, bool AClearRedo,
                   std::shared_ptr<const TUndoChartState> AState = nullptr);
    // Whether a push onto the stack merges into the open group's entry.
    bool MergesIntoGroup(const TUndoRedoStackArray& ATarget) const;
    void AppendEntry(TUndoRedoStackArray& ATarget, std::unique_ptr<TUndoRedoStackEntry> AEntry);
    void Step(TUndoRedoStackArray& AFrom, TUndoRedoStackArray& ATo, bool AUndo);
    std::unique_ptr<TUndoRedoStackEntry> Capture(const TUndoCaption& ACaption);
    TPreparedModel Prepare(const TUndoRedoStackEntry& AEntry);
    void SwapIn(TPreparedModel& AModel, const TUndoRedoStackEntry& AEntry);
    void DoStackChanged();
    void Fire(TNotifyEvent TCustomGanttChart::*AEvent);
    // Frees the entry now or, when it is large, keeps it for FreeDropped.
    void Drop(std::unique_ptr<TUndoRedoStackEntry> AEntry);
    void DropRedoStack();

    TCustomGanttChart* FOwner;
    bool FEventBlock = false;
    int FMaxStackSize = 20;
    bool FEnabled = true;
    bool FBlockUndo = false;
    std::vector<bool> FBlockStates;
    int FGroupIndex = 0;
    int FGroupDepth = 0;
    int FGroupCounter = 0;
    int FID = 0;
    TUndoRedoStackArray FUndoStack;
    TUndoRedoStackArray FRedoStack;
    // The cell and bar blocks each live row had in the newest snapshot taken or restored,
    // depth first; the next snapshot shares a block when the row's cells (bars) still equal
    // it. Rows usually keep their places between snapshots, so a row is looked for at its
    // own place first.
    struct TLastRow {
        const TGanttRow* Row;
        TSharedBlocks Blocks;
    };
    std::vector<TLastRow> FLastRows;
    // The list FLastRows had before, emptied, for the next snapshot: as with the entries' row
    // lists, memory fresh from the system costs a page fault per page on its first use.
    std::vector<TLastRow> FSpareLastRows;
    std::shared_ptr<const std::vector<TUndoConnection>> FLastLinks;
    // Holds the blocks that FLastRows names while no entry does (see TakeBaseSnapshot).
    std::unique_ptr<TUndoRedoStackEntry> FBase;
    // Dropped entries still to be freed, the next to free last.
    TUndoRedoStackArray FDropped;
};

// Scoped BlockUndo / EndBlockUndo with the state the block saw.
class TUndoBlockGuard {
public:
    explicit TUndoBlockGuard(TGanttUndoRedoStack* AStack) : FStack(AStack), FOld(AStack ? AStack->BlockUndo() : false) {}
    ~TUndoBlockGuard() { if (FStack) FStack->EndBlockUndo(FOld); }
    TUndoBlockGuard(const TUndoBlockGuard&) = delete;
    TUndoBlockGuard& operator=(const TUndoBlockGuard&) = delete;

private:
    TGanttUndoRedoStack* FStack;
    bool FOld;
};

// Scoped BeginGroup / EndGroup.
class TUndoGroupGuard {
public:
    explicit TUndoGroupGuard(TGanttUndoRedoStack* AStack) : FStack(AStack) { if (FStack) FStack->BeginGroup(); }
    ~TUndoGroupGuard() { if (FStack) FStack->EndGroup(); }
    TUndoGroupGuard(const TUndoGroupGuard&) = delete;
    TUndoGroupGuard& operator=(const TUndoGroupGuard&) = delete;

private:
    TGanttUndoRedoStack* FStack;
};

// One change that the user may cancel half-way, such as a long insert that lets events in
// between its steps. The state before it is kept aside and becomes the change's one undo
// entry when the change is kept (at destruction); Cancel puts the model back as it was and
// leaves both stacks as they were, the oldest undo entry and the redo entries included,
// which a push would have dropped. The change's own operations record nothing meanwhile.
class TUndoCancellableChange {
public:
    TUndoCancellableChange(TGanttUndoRedoStack* AStack, const TUndoCaption& ACaption);
    ~TUndoCancellableChange();
    TUndoCancellableChange(const TUndoCancellableChange&) = delete;
    TUndoCancellableChange& operator=(const TUndoCancellableChange&) = delete;

    void Cancel();

private:
    void EndBlock();

    TGanttUndoRedoStack* FStack;
    std::unique_ptr<TUndoRedoStackEntry> FBefore;
    bool FRecords;
    bool FModified;
    bool FOldBlock;
    bool FBlocked = true;
};
