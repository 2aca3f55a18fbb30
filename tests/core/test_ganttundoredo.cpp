/*
 * Tests the chart's undo/redo stack through the ControllerTest fixture: the size cap, inactive
 * stacks, exact model round trips compared by Digest, grouping, nested blocking, a failed restore
 * and snapshot sharing. Events counts the chart's five undo notifications, so a test can check how
 * many fire for each operation. Each test builds rows with Build, then drives the data controller
 * or undo() directly. It then compares Digest snapshots or the contents of the stacks. Several
 * tests call undo()->Clear() after setup, so only the operations under test are on the stack.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "controllerfixture.h"
#include "ganttcalendar.h"
#include "ganttresources.h"
#include "modeldigest.h"

using modeldigest::Digest;
using modeldigest::ExpectSame;

namespace {

// Counters for the five undo notifications. Bind replaces the chart's handlers with lambdas that
// capture this, so an Events object must stay alive while the chart can still fire them.
struct Events {
    int Pushed = 0;
    int PushedRedo = 0;
    int Undone = 0;
    int Redone = 0;
    int Changed = 0;
    void Bind(TCustomGanttChart& chart)
    {
        chart.OnPushUndo = [this](TObject*) { ++Pushed; };
        chart.OnPushRedo = [this](TObject*) { ++PushedRedo; };
        chart.OnUndo = [this](TObject*) { ++Undone; };
        chart.OnRedo = [this](TObject*) { ++Redone; };
        chart.OnUndoRedoStackChanged = [this](TObject*) { ++Changed; };
    }
};

} // namespace

using UndoStackTest = ControllerTest;

TEST_F(UndoStackTest, TheStackKeepsTwentyEntriesAndDropsTheOldest)
{
    Events events;
    events.Bind(chart);
    // 21 pushes go into a stack capped at 20. Entry "1" is dropped, so the front holds "2". Every
    // push fires both Pushed and Changed, including the one that evicted an entry.
    for (int i = 1; i <= 21; ++i)
        undo()->PushUndo(QString::number(i));
    ASSERT_EQ(undo()->UndoStack().size(), 20u);
    EXPECT_EQ(undo()->UndoStack().front()->Caption, "2");
    EXPECT_EQ(undo()->UndoStack().back()->ID(), 21);
    EXPECT_EQ(events.Pushed, 21);
    EXPECT_EQ(events.Changed, 21);

    // A lower size trims both stacks at once.
    undo()->Undo();
    // Two undos move "21" and then "20" to the redo stack, leaving "2" to "19" on the undo side. A
    // size of 1 then keeps the newest undo entry, "19", and on the redo side "20", the entry a
    // Redo would take next.
    undo()->Undo();
    undo()->SetMaxStackSize(1);
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
    EXPECT_EQ(undo()->RedoStack().size(), 1u);
    EXPECT_EQ(undo()->UndoStack().front()->Caption, "19");
    EXPECT_EQ(undo()->RedoStack().front()->Caption, "20");
}

TEST_F(UndoStackTest, AnInactiveStackDoesNothingButClearing)
{
    Build("A");
    Events events;
    events.Bind(chart);
    // There are three ways to make the stack inactive. Variant 0 is disabled. Variant 1 is enabled
    // with size 0. Variant 2 is enabled with size 20 but blocked. In each, a push, Undo and Redo
    // must change nothing and fire no event.
    for (int variant = 0; variant < 3; ++variant) {
        undo()->SetEnabled(variant != 0);
        undo()->SetMaxStackSize(variant == 1 ? 0 : 20);
        // BlockUndo returns the block state it found, and EndBlockUndo takes that value back to
        // restore it.
        const bool blocked = variant == 2 ? undo()->BlockUndo() : false;
        undo()->PushUndo("x");
        const int paints = chart.Paints;
        undo()->Undo();
        undo()->Redo();
        EXPECT_EQ(chart.Paints, paints) << "not even a repaint";
        if (variant == 2)
            undo()->EndBlockUndo(blocked);
    }
    // Nothing was pushed in any variant and no notification fired. Clear still fires one Changed,
    // even on a stack that is already empty.
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_EQ(events.Pushed + events.Changed + events.Undone, 0);
    undo()->Clear();
    EXPECT_EQ(events.Changed, 1);
}

TEST_F(UndoStackTest, UndoAndRedoGiveBackTheModelExactly)
{
    // The setup touches columns, cell values and formatting, row settings, a bar, a collapse, the
    // selection and the scroll position, so the digest compares all of them. Clear then empties
    // the stack, so the two Undo calls reach exactly the delete and the column move.
    Build("A(B C) D");
    chart.Columns()->Add(TGanttColumnEditorType::etSpinEdit)->SetCaption("Dauer");
    TGanttColumn* third = chart.Columns()->Add(TGanttColumnEditorType::etDateTime);
    third->SetWidth(77);
    third->SetFilteredItems({"x", ""});
    TGanttCell* cell = Row("B")->Cells(1);
    cell->SetValue(QVariant(42));
    cell->SetColor(0x123456);
    TFont font;
    font.Name = "Segoe UI";
    font.Style.Include(TFontStyle::fsItalic);
    cell->SetFont(font);
    cell->SetHorzAlignment(TCellHorzAlign::chaRight);
    cell->SetWordWrap(false);
    Row("C")->SetNote("note");
    Row("C")->SetHeight(40);
    Row("C")->SetRowCalendarID(3);
    Row("D")->SetDurationDisplayMode(TSpinDurationMode::dmWeeks);
    const TGUID guid = AddBar(Row("B"), TGanttBarType::btTaskBar, 45000.25, 45003.5)->GUID();
    Row("A")->Collapse();
    selection()->SelectRange(1, 0, 2, 1);
    chart.SetTopRowIndex(1);
    chart.SetLeftColumnIndex(2);
    undo()->Clear();
    const QStringList before = Digest(chart);

    // These make two entries. The row delete, captioned rsRemoveTask, ends up at the back of the
    // redo stack after both undos because it is redone first. The column move is captioned with
    // the moved column's caption in backquotes.
    dc()->DeleteRow(Row("A"));
    dc()->MoveColumn(1, 0);
    const QStringList after = Digest(chart);
    undo()->Undo();
    undo()->Undo();
    ExpectSame(before, Digest(chart), "after undo");
    // The bar comes back under its old GUID, not as a new bar.
    EXPECT_EQ(Row("B")->Bar(0)->GUID(), guid);
    ASSERT_EQ(undo()->RedoStack().size(), 2u);
    EXPECT_EQ(undo()->RedoStack().back()->Caption, ResStr(TResId::rsRemoveTask));
    // Redoing both entries restores the after digest and empties the redo stack.
    undo()->Redo();
    undo()->Redo();
    ExpectSame(after, Digest(chart), "after redo");
    EXPECT_EQ(undo()->UndoStack().back()->Caption, ResStr(TResId::rsMoveColumn) + " `Dauer`");
    EXPECT_TRUE(undo()->RedoStack().empty());
}

TEST_F(UndoStackTest, UndoReportsADataChangeAndRefreshesOnce)
{
    Build("A");
    dc()->AddRow();
    QStringList notices;
    chart.OnDataModified = [&](TObject*, const QString& action) { notices << action; };
    chart.SetModified(false);
    const int paints = chart.Paints;
    // One Undo gives exactly one repaint, marks the chart modified and sends a single
    // OnDataModified notice with the rsClearContent text. It also leaves the update count at zero
    // with no update block.
    undo()->Undo();
    EXPECT_EQ(chart.Paints, paints + 1);
    EXPECT_TRUE(chart.Modified());
    EXPECT_EQ(notices, QStringList({ResStr(TResId::rsClearContent)}));
    EXPECT_EQ(chart.RowCount(), 1);
    EXPECT_EQ(chart.UpdateCount(), 0);
    EXPECT_FALSE(chart.IsUpdateBlocked());
}

TEST_F(UndoStackTest, GroupsMakeOneEntryAndNestInsideTheOutermost)
{
    Events events;
    events.Bind(chart);
    // Pushes inside a group, nested or not, merge into the entry made by the outermost group's
    // first push. The result is one entry captioned "first" and one Pushed event.
    undo()->BeginGroup();
    undo()->PushUndo("first");
    undo()->BeginGroup();
    undo()->PushUndo("inner");
    undo()->EndGroup();
    undo()->PushUndo("after inner");
    undo()->EndGroup();
    ASSERT_EQ(undo()->UndoStack().size(), 1u);
    EXPECT_EQ(undo()->UndoStack()[0]->Caption, "first");
    EXPECT_EQ(events.Pushed, 1);

    // A second group right after the first gets an entry of its own.
    undo()->BeginGroup();
    undo()->PushUndo("second");
    undo()->EndGroup();
    EXPECT_EQ(undo()->UndoStack().size(), 2u);

    // A push that merges fires nothing, yet empties the redo stack.
    undo()->Undo();
    ASSERT_EQ(undo()->RedoStack().size(), 1u);
    // The group opens with PushRedo, so the later PushUndo merges into that group's entry. It
    // fires no Pushed event but still clears the redo stack.
    undo()->BeginGroup();
    undo()->PushRedo("opens"); // an entry of the group that leaves the redo stack alone
    ASSERT_EQ(undo()->RedoStack().size(), 1u);
    const int pushed = events.Pushed;
    undo()->PushUndo("merged");
    EXPECT_EQ(events.Pushed, pushed);
    EXPECT_TRUE(undo()->RedoStack().empty());
    undo()->EndGroup();
}

TEST_F(UndoStackTest, NestedBlocksRestoreWhatEachSaw)
{
    // BlockUndo returns the state it found. EndBlockUndoRestoreOldValue brings back the state its
    // matching BlockUndo saw, so ending the inner block leaves the stack blocked.
    EXPECT_FALSE(undo()->BlockUndo());
    EXPECT_TRUE(undo()->BlockUndo());
    undo()->EndBlockUndoRestoreOldValue();
    EXPECT_TRUE(undo()->IsUndoBlocked()) << "the inner block restores the outer block";
    undo()->EndBlockUndoRestoreOldValue();
    EXPECT_FALSE(undo()->IsUndoBlocked());
    {
        // The guards do the same when their scope ends. After the inner guard is gone the outer
        // block still holds, so "blocked" is not pushed.
        TUndoBlockGuard outer(undo());
        {
            TUndoBlockGuard inner(undo());
        }
        undo()->PushUndo("blocked");
    }
    EXPECT_TRUE(undo()->UndoStack().empty());
    undo()->PushUndo("free");
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
}

TEST_F(UndoStackTest, AFailedUndoLeavesModelAndStacksAsTheyWere)
{
    Build("A B");
    dc()->AddRow()->Cells(0)->SetText("C");
    dc()->DeleteRow(Row("A"));
    const QStringList present = Digest(chart);
    // A snapshot bar of a kind that cannot be made breaks the restore half way.
    TUndoRedoStackEntry& entry = *undo()->UndoStack().back();
    // The last row's bar snapshot is replaced by one holding a TGanttBaseBar made with a null
    // first argument. The real snapshot is kept in intact so it can be put back after the failure.
    auto broken = std::make_shared<TUndoBars>();
    broken->Items.push_back(std::make_unique<TGanttBaseBar>(nullptr, 1, 2));
    const auto intact = entry.Rows.back().Bars;
    entry.Rows.back().Bars = broken;
    chart.SetModified(false);
    // The failed Undo must roll everything back. The digest is unchanged, both entries stay on the
    // undo stack, the redo stack is empty, Modified is still false and no update count is left
    // over.
    EXPECT_THROW(undo()->Undo(), std::logic_error);
    ExpectSame(present, Digest(chart), "after the failed undo");
    EXPECT_EQ(undo()->UndoStack().size(), 2u);
    EXPECT_TRUE(undo()->RedoStack().empty());
    EXPECT_FALSE(chart.Modified());
    EXPECT_EQ(chart.UpdateCount(), 0);
    EXPECT_FALSE(chart.IsUpdateBlocked());

    // With the real snapshot back, the same entry undoes the delete and A returns in front of B
    // and C.
    entry.Rows.back().Bars = intact;
    undo()->Undo();
    EXPECT_EQ(Outline(), "A B C");
}

TEST_F(UndoStackTest, IndexFormsStepSeveralEntriesWithOneNotice)
{
    Build("A");
    for (int i = 0; i < 4; ++i)
        dc()->AddRow();
    Events events;
    events.Bind(chart);
    // Undo(1) undoes until one entry is left. The four AddRow entries mean three steps, each
    // firing Undone and PushedRedo, but Changed fires only once for the call, and five rows drop
    // to two.
    undo()->Undo(1);
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
    EXPECT_EQ(chart.RowCount(), 2);
    EXPECT_EQ(events.Undone, 3);
    EXPECT_EQ(events.PushedRedo, 3);
    EXPECT_EQ(events.Changed, 1);
    // An index past the end of the stack undoes nothing, yet Changed still fires once.
    undo()->Undo(5);
    EXPECT_EQ(events.Changed, 2);
    EXPECT_EQ(chart.RowCount(), 2);
    // Redo(0) redoes down to and including index 0, which is all three entries, so the chart is
    // back to five rows.
    undo()->Redo(0);
    EXPECT_EQ(chart.RowCount(), 5);
    EXPECT_EQ(events.Changed, 3);
}

TEST_F(UndoStackTest, SnapshotsShareWhatDidNotChange)
{
    Build("A B C");
    // Two snapshots with nothing changed in between hold equal Cells for every row.
    undo()->PushUndo("one");
    undo()->PushUndo("two");
    const auto& stack = undo()->UndoStack();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(stack[0]->Rows[i].Cells, stack[1]->Rows[i].Cells);
    Row("B")->Cells(0)->SetText("b");
    Row("C")->SetOrder(12345); // a row value is kept per snapshot, the cells stay shared
    undo()->PushUndo("three");
    // Only B's text changed, so only row 1 gets new Cells. C's order change is kept per snapshot
    // and leaves its cells shared.
    EXPECT_EQ(stack[1]->Rows[0].Cells, stack[2]->Rows[0].Cells);
    EXPECT_NE(stack[1]->Rows[1].Cells, stack[2]->Rows[1].Cells);
    EXPECT_EQ(stack[1]->Rows[2].Cells, stack[2]->Rows[2].Cells);
    // Rows restored by an undo share the blocks they came from.
    undo()->Undo();
    // The Cells the redo entry holds for B must be what PushUndo "four" records for the restored
    // row.
    const auto restored = undo()->RedoStack().back()->Rows[1].Cells;
    undo()->PushUndo("four");
    EXPECT_EQ(stack[2]->Rows[1].Cells, restored);
}
