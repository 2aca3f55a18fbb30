// Snapshots share the blocks of rows that did not change, also when rows moved to other
// places of the tree between two snapshots.

#include <gtest/gtest.h>

#include "controllerfixture.h"
#include "modeldigest.h"

using UndoSnapshotPlaces = ControllerTest;

TEST_F(UndoSnapshotPlaces, RowsAtNewPlacesStillShareTheirBlocksAndUndoGivesThemBack)
{
    Build("A B C");
    const auto before = modeldigest::Digest(chart);
    undo()->PushUndo("one");
    // Every row moves one place down.
    dc()->InsertRow(0);
    undo()->PushUndo("two");
    const auto& stack = undo()->UndoStack();
    ASSERT_EQ(stack.size(), 3u);
    const TUndoRedoStackEntry& first = *stack[0];
    const TUndoRedoStackEntry& last = *stack[2];
    ASSERT_EQ(last.Rows.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first.Rows[i].Cells, last.Rows[i + 1].Cells) << i;
        EXPECT_EQ(first.Rows[i].Bars, last.Rows[i + 1].Bars) << i;
    }
    // A changed row at a new place is copied, not shared.
    Row("B")->Cells(0)->SetText("b");
    undo()->PushUndo("three");
    EXPECT_NE(stack[2]->Rows[2].Cells, stack[3]->Rows[2].Cells);
    EXPECT_EQ(stack[2]->Rows[3].Cells, stack[3]->Rows[3].Cells);

    undo()->Undo(0);
    modeldigest::ExpectSame(before, modeldigest::Digest(chart));
}
