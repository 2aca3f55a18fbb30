// Snapshots share the blocks of rows that did not change, also when rows moved to other
// places of the tree between two snapshots.

#include <functional>
#include <gtest/gtest.h>
#include <map>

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

// Each push shares the cells of every row that did not change since the push before it, also
// the cells that push copied, while rows are changed, added at the end, deleted at the end and
// inserted at the top in between (with recording blocked, so that only these pushes record).
TEST_F(UndoSnapshotPlaces, EachPushSharesWhatDidNotChangeSinceThePushBefore)
{
    Build("A B C D");
    const auto start = modeldigest::Digest(chart);
    struct Step {
        const char* Name;
        std::function<void()> Change;
        // The names of the rows whose cells the push copies.
        QStringList Copied;
    };
    auto rename = [this](const char* from, const char* to) {
        return [=, this] { Row(QLatin1String(from))->Cells(0)->SetText(QLatin1String(to)); };
    };
    const std::vector<Step> steps{
        {"a row renamed", rename("B", "B2"), {"B2"}},
        {"nothing", [] {}, {}},
        {"the same row renamed again", rename("B2", "B3"), {"B3"}},
        {"a row added at the end", [this] { dc()->AddRow()->Cells(0)->SetText("E"); }, {"E"}},
        {"nothing after the row added", [] {}, {}},
        {"the last row deleted", [this] { dc()->DeleteRow(Row("E")); }, {}},
        {"a row inserted at the top", [this] { dc()->InsertRow(0)->Cells(0)->SetText("Z"); }, {"Z"}},
        {"a row renamed after the insert", rename("C", "C2"), {"C2"}},
    };
    undo()->PushUndo("start");
    const auto& stack = undo()->UndoStack();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        {
            TUndoBlockGuard block(undo());
            step.Change();
        }
        std::map<QString, const TUndoCells*> before;
        for (const TUndoRow& row : stack.back()->Rows)
            before[row.Cells->Items[0]->Text()] = row.Cells.get();
        undo()->PushUndo(step.Name);
        QStringList copied;
        for (const TUndoRow& row : stack.back()->Rows) {
            const QString name = row.Cells->Items[0]->Text();
            if (before.count(name) == 0 || before[name] != row.Cells.get())
                copied << name;
        }
        EXPECT_EQ(copied, step.Copied);
        EXPECT_EQ(stack.back()->Rows.size(), static_cast<size_t>(chart.AbsoluteRowCount()));
    }
    undo()->Undo(0);
    modeldigest::ExpectSame(start, modeldigest::Digest(chart));
}
