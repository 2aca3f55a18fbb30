// The single edits every window calls: one call, one undo entry, one notice; nothing recorded
// when nothing changes.

#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttresources.h"
#include "schedulecontroller.h"

using bc = TBarConnectionType;

// Collects the action text of every data-modified notice, so each test can compare the notices
// with the undo captions.
class SingleEdits : public ScheduleControllerTest {
protected:
    void SetUp() override
    {
        ScheduleControllerTest::SetUp();
        chart.OnDataModified = [this](TObject*, const QString& action) { Notices << action; };
    }
    QStringList Notices;
};

TEST_F(SingleEdits, EachEditIsOneUndoableStepAndAnUnchangedValueRecordsNothing)
{
    TGanttColumn* column = chart.Columns()->Add(TGanttColumnEditorType::etSingleLineText);
    column->SetCaption(QStringLiteral("Task"));
    TGanttRow* row = NewRow();
    row->SetNote(QStringLiteral("old"));
    row->GetGanttCell(0)->SetText(QStringLiteral("Write"));

    struct Case {
        const char* what;
        std::function<bool()> Edit;
        std::function<bool()> Changed;
        TResId Caption;
    };
    // Each case holds an edit, a check that reads the new value, and the one caption expected for
    // both the undo entry and the notice. The lambdas look the row or column up on every call, so
    // a check after undo or redo reads whatever object is at index 0 at that time.
    const Case cases[] = {
        {"note", [&] { return dc()->SetRowNote(chart.GetAbsoluteGanttRow(0), QStringLiteral("new")); },
         [&] { return chart.GetAbsoluteGanttRow(0)->Note() == QStringLiteral("new"); }, TResId::rsEditRowNote},
        {"auto scheduling",
         [&] { return dc()->SetRowAutomaticScheduling(chart.GetAbsoluteGanttRow(0), false); },
         [&] { return !chart.GetAbsoluteGanttRow(0)->AutomaticScheduling(); }, TResId::rsRowModeAutoSchedule},
        {"cells", [&] { return dc()->ClearCellContents({chart.GetAbsoluteGanttRow(0)->GetGanttCell(0)}, nullptr); },
         [&] { return chart.GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text().isEmpty(); },
         TResId::rsRemoveCellContent},
        {"caption", [&] { return dc()->SetColumnCaption(chart.GetGanttColumn(0), QStringLiteral("Name")); },
         [&] { return chart.GetGanttColumn(0)->Caption() == QStringLiteral("Name"); }, TResId::rsEditColumnTitle},
    };
    // The undo stack and the notices are cleared per case, so each case sees only its own entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        undo()->Clear();
        Notices.clear();
        ASSERT_TRUE(c.Edit());
        EXPECT_TRUE(c.Changed());
        ASSERT_EQ(Captions(), QStringList{ResStr(c.Caption)});
        EXPECT_EQ(Notices, QStringList{ResStr(c.Caption)});
        // The same value again changes nothing: no entry, no notice.
        EXPECT_FALSE(c.Edit() && c.Changed() && Captions().size() > 1);
        EXPECT_EQ(Captions().size(), 1);
        // Undo must give back the old value and redo must put the new one back, both through the
        // single recorded step.
        undo()->Undo();
        EXPECT_FALSE(c.Changed());
        undo()->Redo();
        EXPECT_TRUE(c.Changed());
    }
    // Nil objects and empty lists are refused quietly.
    undo()->Clear();
    Notices.clear();
    EXPECT_FALSE(dc()->SetRowNote(nullptr, QString()));
    EXPECT_FALSE(dc()->SetRowAutomaticScheduling(nullptr, true));
    EXPECT_FALSE(dc()->ClearCellContents({}, nullptr));
    EXPECT_FALSE(dc()->SetColumnCaption(nullptr, QString()));
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_TRUE(Notices.isEmpty());
}

TEST_F(SingleEdits, TheAfterEventRunsBetweenTheChangeAndTheNotice)
{
    TGanttRow* row = NewRow();
    QStringList log;
    // The sender of the notice must be the edited row.
    chart.OnDataModified = [&](TObject* sender, const QString&) {
        EXPECT_EQ(sender, row);
        log << QStringLiteral("notice");
    };
    // The optional callback runs once the value has changed; the test shows it runs before the
    // notice.
    dc()->SetRowAutomaticScheduling(row, false, [&] {
        EXPECT_FALSE(row->AutomaticScheduling());
        log << QStringLiteral("after");
    });
    EXPECT_EQ(log, QStringList({"after", "notice"}));
}

TEST_F(SingleEdits, ABarMovedToAnotherRowKeepsItsLinksAndWorkingDurationInOneStep)
{
    TGanttRow* first = NewRow();
    TGanttRow* second = NewRow();
    TGanttRow* third = NewRow();
    // The bar covers Tuesday and Wednesday and has a finish-to-start link to a task on the third
    // row.
    TGanttBaseBar* bar = Task(first, Mon + 1, Mon + 3);
    TGanttBaseBar* successor = Task(third, Mon + 8, Mon + 9);
    dc()->AddConnection(bar, successor, bc::bcFinishToStart, false);
    // The GUID is kept so the moved bar and the link can be matched with the original after the
    // move.
    const TGUID guid = bar->GUID();
    undo()->Clear();
    Notices.clear();

    // The move returns the bar as it now stands in the target row.
    TGanttBaseBar* moved = dc()->MoveBarToRow(bar, second);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Row(), second);
    EXPECT_EQ(moved->GUID(), guid);
    EXPECT_EQ(first->BarCount(), 0);
    EXPECT_DOUBLE_EQ(moved->StartDate(), Mon + 1);
    EXPECT_DOUBLE_EQ(moved->GetEndDate(), Mon + 3);
    EXPECT_EQ(dc()->ConnectionsCount(), 1);
    EXPECT_EQ(dc()->GetConnection(0)->BarFromGUID(), guid);
    // The move leaves no drag copies behind in either row.
    EXPECT_TRUE(first->OpBars().empty());
    EXPECT_TRUE(second->OpBars().empty());
    EXPECT_EQ(Captions(), QStringList{ResStr(TResId::rsMoveBar)});
    ASSERT_FALSE(Notices.isEmpty());
    // Other notices may come first, so only the last one is compared with the step's caption.
    EXPECT_EQ(Notices.back(), ResStr(TResId::rsMoveBar));

    undo()->Undo();
    EXPECT_EQ(chart.GetAbsoluteGanttRow(0)->BarCount(), 1);
    EXPECT_EQ(chart.GetAbsoluteGanttRow(1)->BarCount(), 0);

    // A group row, the bar's own row and nil are refused.
    undo()->Clear();
    // After the undo, the bar is found again by its GUID instead of through the old pointer.
    TGanttBaseBar* again = chart.FindBarByGUID(guid);
    ASSERT_NE(again, nullptr);
    // Giving row 1 a child turns it into a group row.
    NewRow(chart.GetAbsoluteGanttRow(1));
    ASSERT_TRUE(chart.GetAbsoluteGanttRow(1)->IsGroupRow());
    EXPECT_EQ(dc()->MoveBarToRow(again, chart.GetAbsoluteGanttRow(1)), nullptr);
    EXPECT_EQ(dc()->MoveBarToRow(again, again->Row()), nullptr);
    EXPECT_EQ(dc()->MoveBarToRow(nullptr, chart.GetAbsoluteGanttRow(3)), nullptr);
    // None of the refused moves records an undo entry.
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_EQ(again->Row(), chart.GetAbsoluteGanttRow(0));
}
