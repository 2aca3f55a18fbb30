/*
 * Exercises the data controller's hierarchy edits on rows built from outline strings, in which
 * parentheses hold a row's children. The edits covered are indenting, outdenting, grouping,
 * reparenting and dragging. Each test selects rows by their first cell text, makes one controller
 * call, and checks the resulting outline, the undo captions and stack size, the chart's modified
 * flag and the selection. A refused or cancelled edit leaves no undo entry, and a call that moves
 * several runs records a single entry, which undo reverses whole.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "controllerfixture.h"
#include "ganttresources.h"
#include "messages.h"

using HierarchyTest = ControllerTest;

namespace {

// Reads the selection back as first-cell texts, in the order SelectedRows yields them, so it can
// be compared with a plain list.
QStringList Selected(const TGanttSelection* selection)
{
    QStringList names;
    for (const TGanttRow* row : selection->SelectedRows())
        names << row->Cells(0)->Text();
    return names;
}

} // namespace

TEST_F(HierarchyTest, IndentingMovesRunsUnderTheirPreviousSiblingInOneEntry)
{
    Build("A B C D(E) F");
    SelectRows({"B", "C", "E", "F"});
    // The selected rows form runs of consecutive siblings, and each run goes under the sibling
    // just before it.
    dc()->RowsDowngrade();
    // B C go under A; E has no previous sibling and stays; F goes under D.
    EXPECT_EQ(Outline(), "A(B C) D(E F)");
    // One caption only: four rows moved, but a single hierarchy entry was recorded.
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsChangeHierarchy)}));
    EXPECT_TRUE(chart.Modified());
    // The selection stays on the moved rows, so a second indent goes on from there.
    EXPECT_EQ(Selected(selection()), QStringList({"B", "C", "E", "F"}));
    // B is now the first child of the first top-level row, so its number becomes 1.1.
    EXPECT_EQ(Row("B")->HierarchicalNumber(), "1.1");
    undo()->Undo();
    EXPECT_EQ(Outline(), "A B C D(E) F");
}

TEST_F(HierarchyTest, IndentingWhatCannotMoveRecordsNothing)
{
    Build("A(B) C");
    SelectRows({"A", "B"});
    // A is first at top level and B is first under A, so neither has a previous sibling to go
    // under; nothing moves, so nothing is recorded.
    dc()->RowsDowngrade();
    EXPECT_EQ(Outline(), "A(B) C");
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_FALSE(chart.Modified());
}

TEST_F(HierarchyTest, AParentAndItsChildrenIndentTogether)
{
    Build("A B(C D) E");
    SelectRows({"B", "C", "D"});
    // C and D are selected along with their parent B, so they travel with B instead of being
    // indented again beneath each other.
    dc()->RowsDowngrade();
    EXPECT_EQ(Outline(), "A(B(C D)) E");
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
}

TEST_F(HierarchyTest, AnIndentAfterAMovedSubtreeReadsTheMovedRows)
{
    // B moves under A with its children; the run C..D (children of B) then goes under the
    // copy of X, which moved along with B.
    Build("A B(X C D) E");
    SelectRows({"B", "C", "D"});
    // Order matters here: B is indented first, and the run C..D is then read from the rows as they
    // stand after that move, which puts it under X inside the moved B.
    dc()->RowsDowngrade();
    EXPECT_EQ(Outline(), "A(B(X(C D))) E");
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
}

TEST_F(HierarchyTest, OutdentingPlacesRowsAfterTheirOldParent)
{
    Build("A(B C) D E(F(G))");
    SelectRows({"B", "G"});
    // B moves out to just after A, its old parent. G moves out of F to just after F, staying
    // inside E.
    dc()->RowsUpgrade();
    EXPECT_EQ(Outline(), "A(C) B D E(F G)");
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsChangeHierarchy)}));
    // D and E lie between B and G and are selected as well, because the new selection covers the
    // range from the first to the last moved row.
    EXPECT_EQ(Selected(selection()), QStringList({"B", "D", "E", "F", "G"})) << "one range over the marked rows";

    // A top-level row cannot go further out, and a child whose parent moves stays with it.
    Build("H(I(J))");
    // Cleared so the stack holds only the next call's entry; the outline below shows that Build
    // appended H after the earlier rows.
    undo()->Clear();
    SelectRows({"D", "I", "J"});
    dc()->RowsUpgrade();
    EXPECT_EQ(Outline(), "A(C) B D E(F G) H I(J)");
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
}

TEST_F(HierarchyTest, IndentUnderARowWithPlannedBarsAsksFirst)
{
    // The scripted service supplies the replies listed in Answers and records the text of each
    // question shown in Asked.
    TScriptedMessageService answers;
    Build("A B C D");
    // With bars on A, indenting B under A would turn a row with planned bars into a group row,
    // which needs the user's consent.
    AddBar(Row("A"), TGanttBarType::btTaskBar, 100, 101);
    AddBar(Row("A"), TGanttBarType::btTextBar, 100, 101);

    // No: the run stays and nothing is recorded.
    SelectRows({"B"});
    answers.Answers = {mrNo};
    dc()->RowsDowngrade();
    EXPECT_EQ(Outline(), "A B C D");
    EXPECT_TRUE(undo()->UndoStack().empty());
    ASSERT_EQ(answers.Asked.size(), 1);
    // The question names the target by its row number, here 1 for A, put in place of the
    // placeholder.
    EXPECT_EQ(answers.Asked[0], ResStr(TResId::rsAskConvertToSummary).replace(QStringLiteral("%s"), QStringLiteral("1")));

    // Yes: the bars go and the target becomes a group row, in one entry.
    answers.Answers = {mrYes};
    // The refused call left the selection on B, so this call retries the same run.
    dc()->RowsDowngrade();
    EXPECT_EQ(Outline(), "A(B) C D");
    // Both of A's bars go when A becomes a group, and a single undo brings both back, so the
    // removal and the move share one entry.
    EXPECT_EQ(Row("A")->BarCount(), 0);
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
    undo()->Undo();
    EXPECT_EQ(Row("A")->BarCount(), 2);
}

TEST_F(HierarchyTest, TheQuestionOfSeveralRunsCanBeAnsweredForAllOrCancelled)
{
    TScriptedMessageService answers;
    Build("A B C D");
    AddBar(Row("A"), TGanttBarType::btTaskBar, 100, 101);
    AddBar(Row("C"), TGanttBarType::btMileStoneBar, 100, 100);
    // Two runs, B under A and D under C, and each target holds a bar, so each run would raise the
    // question.
    SelectRows({"B", "D"});

    // Cancel stops the whole call, not just the first run, so neither run moves.
    answers.Answers = {mrCancel};
    dc()->RowsDowngrade();
    EXPECT_EQ(Outline(), "A B C D");
    EXPECT_EQ(answers.Asked.size(), 1);
    EXPECT_TRUE(undo()->UndoStack().empty());

    answers.Answers = {mrYesToAll};
    dc()->RowsDowngrade();
    EXPECT_EQ(Outline(), "A(B) C(D)");
    // Asked still holds the cancelled call's question, so a count of 2 means the Yes-to-all call
    // asked only once for both runs.
    EXPECT_EQ(answers.Asked.size(), 2) << "the second run took the remembered answer";
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
}

TEST_F(HierarchyTest, GroupingPutsANewRowAboveTheRange)
{
    Build("A");
    // Indexes are absolute row positions. With one row, a start of 2 or an end of 1 lies past the
    // last row and throws instead of being clamped.
    EXPECT_THROW(dc()->RowsGroup(2, 1), std::out_of_range);
    EXPECT_THROW(dc()->RowsGroup(0, 1), std::out_of_range);
    // The group row is inserted at the first index of the range, taking the range as its children;
    // its empty caption shows as () in the outline.
    TGanttRow* group = dc()->RowsGroup(0, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(chart.Rows()[0].get(), group);
    EXPECT_EQ(Outline(), "(A)");
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsGroupTasks)}));

    undo()->Clear();
    Build("B(C D) E");
    // The range C..E spans two levels. The group goes under B, the parent of the first row C, and
    // takes in E as well.
    group = dc()->RowsGroup(AbsoluteIndex("C"), AbsoluteIndex("E"));
    group->Cells(0)->SetText("G");
    EXPECT_EQ(Outline(), "(A) B(G(C D E))");
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
}

TEST_F(HierarchyTest, ChangeParentRefusesTargetsInsideOrBelowTheRange)
{
    Build("A B(C) D");
    // The new parent D lies below the range A..B, so the call refuses and returns nullptr.
    EXPECT_EQ(dc()->RowsChangeParent(AbsoluteIndex("A"), AbsoluteIndex("B"), Row("D")), nullptr);
    // C lies inside the range as B's child, so it cannot become the parent either.
    EXPECT_EQ(dc()->RowsChangeParent(AbsoluteIndex("B"), AbsoluteIndex("B"), Row("C")), nullptr);
    // An end far past the last row is accepted, unlike in RowsGroup, and the call returns the new
    // parent.
    EXPECT_EQ(dc()->RowsChangeParent(AbsoluteIndex("D"), 99, Row("B")), Row("B"));
    EXPECT_EQ(Outline(), "A B(C D)");
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsChangeHierarchy)}));
    // A null parent moves C and D to top level, and the call returns that null parent.
    EXPECT_EQ(dc()->RowsChangeParent(AbsoluteIndex("C"), AbsoluteIndex("D"), nullptr), nullptr);
    EXPECT_EQ(Outline(), "A B C D");
    EXPECT_TRUE(dc()->IsRowChildOfParent(Row("C"), Row("C")) == false);
}

TEST_F(HierarchyTest, DraggingARowPlacesItBeforeTheDropTarget)
{
    struct Case {
        int From;
        int To;
        const char* Expected;
        bool Recorded;
    };
    // From and To are absolute indexes into A..E. The row goes just before row To, and a To equal
    // to the row count means after the last top-level row: {0, 3} puts A before D.
    const Case cases[] = {
        {3, 4, "A B C D E", false}, // onto itself
        {4, 5, "A B C D E", false}, // the last row onto itself
        {3, 5, "A B C E D", true},  // past the end: the last top-level row
        {0, 3, "B C A D E", true},
        {4, 0, "E A B C D", true},
        {7, 1, "A B C D E", false}, // no such row
    };
    for (const Case& c : cases) {
        undo()->Clear();
        // The controller clear drops the previous case's rows, and undo is cleared again after it
        // so only this case's drag can be counted.
        dc()->Clear();
        undo()->Clear();
        Build("A B C D E");
        // DragRow_ returns false in every case, whether or not a row moved, so the outline and the
        // undo stack are what show the result.
        EXPECT_FALSE(dc()->DragRow_(c.From, c.To));
        EXPECT_EQ(Outline(), c.Expected) << c.From << " to " << c.To;
        EXPECT_EQ(undo()->UndoStack().size(), c.Recorded ? 1u : 0u) << c.From << " to " << c.To;
        EXPECT_EQ(chart.Modified(), c.Recorded);
    }
}

TEST_F(HierarchyTest, DraggingKeepsBarsAndRefusesTheOwnSubtree)
{
    Build("A(B C) D");
    const TGUID guid = AddBar(Row("B"), TGanttBarType::btTaskBar, 10, 12)->GUID();
    // C is A's own child, so dropping A before it would place A inside its own subtree; the drag
    // is refused.
    EXPECT_FALSE(dc()->DragRow_(AbsoluteIndex("A"), AbsoluteIndex("C")));
    EXPECT_EQ(Outline(), "A(B C) D");
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_FALSE(chart.Modified());

    TObject* sender = nullptr;
    // The handler checks each notice's action text and keeps the last sender, for the check after
    // the drag.
    chart.OnDataModified = [&](TObject* s, const QString& action) {
        EXPECT_EQ(action, ResStr(TResId::rsMoveRow));
        sender = s;
    };
    // B leaves A and goes before D at top level. The checks show it keeps its bar under the same
    // GUID and drops to level 0.
    dc()->DragRow_(AbsoluteIndex("B"), AbsoluteIndex("D"));
    EXPECT_EQ(Outline(), "A(C) B D");
    EXPECT_EQ(sender, Row("B")) << "the notice names the moved row";
    ASSERT_EQ(Row("B")->BarCount(), 1);
    EXPECT_EQ(Row("B")->Bar(0)->GUID(), guid);
    EXPECT_EQ(Row("B")->Level(), 0);
}
