/*
 * Tests the row, row-number column and working-day dialogs on a chart from TDialogFixture. Most
 * tests open a dialog through its Edit function with a Runner that casts it to the expected type,
 * lets a lambda set its controls and answers OK or Cancel. They then check what reached the chart,
 * how many undo entries were pushed, and whether the chart is modified. The working-day tests
 * start from a calendar with Saturday and Sunday off plus one holiday under another caption. They
 * also drive TfrmWorkDayEdit directly, both for its list buttons and for the limit on how many
 * dates it holds.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>

#include "col_indicatorcolumnedit_frm.h"
#include "dialogfixture.h"
#include "ganttcalendar.h"
#include "ganttindicator.h"
#include "ganttprogressbars.h"
#include "propertydialogs.h"
#include "rowedit_frm.h"
#include "testutil.h"
#include "workdayedit_frm.h"

namespace {

// Offsets from here name weekdays in the calendar checks below: +5 is Saturday and +6 is Sunday.
const TDateTime kMonday = EncodeDate(2025, 3, 3);

struct Dialogs : ::testing::Test, TDialogFixture {
    template <class TDialog>
    TDialogRunnerGuard Runner(const std::function<void(TDialog&)>& AEdit, bool ok = true)
    {
        // AEdit and ok are captured by value because the runner outlives this call; a dialog of
        // another type fails the EXPECT_NE and skips AEdit, and a null AEdit only answers.
        return TDialogRunnerGuard([AEdit, ok](QDialog* d) {
            auto* dlg = dynamic_cast<TDialog*>(d);
            EXPECT_NE(dlg, nullptr);
            if (dlg && AEdit)
                AEdit(*dlg);
            return ok ? mrOk : mrCancel;
        });
    }
};

} // namespace

// --- Row dialog ---------------------------------------------------------------------------------

TEST_F(Dialogs, RowMilestoneFlagReachesTheTaskBarsOnly)
{
    TGanttRow* row = AddRow();
    auto* a = AddBar<TGanttTaskBar>(row, TGanttBarType::btTaskBar, kMonday, kMonday + 1);
    auto* b = AddBar<TGanttTaskBar>(row, TGanttBarType::btTaskBar, kMonday + 2, kMonday + 3);
    // A progress bar shares the row; the flag is checked on the two task bars only.
    AddBar(row, TGanttBarType::btProgressBar, kMonday, kMonday + 1);
    TGanttRow* empty = AddRow();
    Settle();
    {
        auto r = Runner<TfrmRowEdit>([](TfrmRowEdit& d) { d.CheckBoxMileStoneTaskBar->setChecked(true); });
        EXPECT_TRUE(EditRow(nullptr, &Chart, row));
        // The empty row takes the flag on itself, so both edits write and push two undo entries.
        EXPECT_TRUE(EditRow(nullptr, &Chart, empty));
    }
    EXPECT_TRUE(a->IsMileStoneTaskBar() && b->IsMileStoneTaskBar());
    EXPECT_TRUE(row->MileStoneTaskBar() && empty->MileStoneTaskBar());
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_EQ(LastUndoCaption(), ResStr(TResId::rsDlgRow));
    EXPECT_TRUE(Chart.Modified());
    auto r = Runner<TfrmRowEdit>([](TfrmRowEdit& d) { d.CheckBoxMileStoneTaskBar->setChecked(false); });
    EditRow(nullptr, &Chart, row);
    EXPECT_FALSE(a->IsMileStoneTaskBar() || b->IsMileStoneTaskBar());
}

TEST_F(Dialogs, RowOKWithoutChangesPushesNothingButStillCollapsesOrExpands)
{
    TGanttRow* parent = AddRow();
    TGanttRow* child = Chart.DataController()->AddChildRow(parent);
    TGanttRow* grandchild = Chart.DataController()->AddChildRow(child);
    parent->SetNote("line1\r\nline2");
    // The child is collapsed before the parent, so expanding the parent later leaves the child
    // collapsed and the grandchild at height 0.
    child->Collapse();
    parent->Collapse();
    Settle();
    int collapses = 0, expands = 0;
    Chart.OnRowCollapse = [&](TGanttRow*) { ++collapses; };
    Chart.OnRowExpand = [&](TGanttRow*) { ++expands; };
    {
        auto r = Runner<TfrmRowEdit>(nullptr);
        // OK with nothing changed returns false and pushes nothing, yet the collapse callback
        // fires once; the note with \r\n line ends is expected back unchanged.
        EXPECT_FALSE(EditRow(nullptr, &Chart, parent));
    }
    EXPECT_EQ(collapses, 1);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(Chart.Modified());
    EXPECT_EQ(parent->Note(), "line1\r\nline2");

    auto r = Runner<TfrmRowEdit>([](TfrmRowEdit& d) { d.CheckBoxCollapsed->setChecked(false); });
    EXPECT_TRUE(EditRow(nullptr, &Chart, parent));
    EXPECT_EQ(expands, 1);
    EXPECT_EQ(child->VisibleHeight() > 0, true);
    EXPECT_EQ(grandchild->VisibleHeight(), 0);
}

TEST_F(Dialogs, RowDialogWritesEveryField)
{
    TGanttRow* row = AddRow();
    Settle();
    auto r = Runner<TfrmRowEdit>([](TfrmRowEdit& d) {
        d.SpinEditHeight->SetValue(40);
        d.spdColor->SetColor(clYellow);
        // Index 2 of the duration-unit combo is expected to give weeks.
        d.ComboBoxDurationUnit->setCurrentIndex(2);
        d.CheckBoxResize->setChecked(false);
        d.CheckBoxAutomaticScheduling->setChecked(false);
        d.MemoNote->setPlainText("note");
    });
    EXPECT_TRUE(EditRow(nullptr, &Chart, row));
    EXPECT_EQ(row->Height(), 40);
    EXPECT_EQ(row->Color(), clYellow);
    EXPECT_EQ(row->DurationDisplayMode(), TSpinDurationMode::dmWeeks);
    EXPECT_FALSE(row->AllowResize());
    EXPECT_FALSE(row->AutomaticScheduling());
    EXPECT_EQ(row->Note(), "note");
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(Dialogs, RowSettingsNeedsExactlyOneSelectedRow)
{
    AddRow();
    AddRow();
    Settle();
    // Any dialog that opens fails the test; with two rows and no selection, only the
    // select-entire-row message is expected.
    auto r = TDialogRunnerGuard([](QDialog*) {
        ADD_FAILURE() << "no dialog expected";
        return mrCancel;
    });
    RowSettingsCommand(nullptr, &Chart);
    EXPECT_EQ(Messages.Asked, QStringList{ResStr(TResId::rsDlgSelectEntireRow)});
}

// --- Row-number column ---------------------------------------------------------------------------

TEST_F(Dialogs, IndicatorColumnAlignmentsCaptionAndNoChange)
{
    TGanttIndicatorColumn* col = Chart.IndicatorColumn();
    {
        auto r = Runner<TfrmCol_IndicatorColumnEdit>(nullptr);
        EXPECT_FALSE(EditIndicatorColumn(nullptr, &Chart));
        EXPECT_FALSE(Chart.Modified());
    }
    auto r = Runner<TfrmCol_IndicatorColumnEdit>([](TfrmCol_IndicatorColumnEdit& d) {
        // Index 1 gives right and bottom alignment.
        d.ComboBox_HorzAlignment->setCurrentIndex(1);
        d.ComboBox_VertAlignment->setCurrentIndex(1);
        // A cleared caption is written as an empty string.
        d.Edit1->clear();
        d.SpinEdit1->SetValue(77);
    });
    EXPECT_TRUE(EditIndicatorColumn(nullptr, &Chart));
    EXPECT_EQ(col->HorzAlignment(), TCellHorzAlign::chaRight);
    EXPECT_EQ(col->VertAlignment(), TCellVerticalAlign::cvaBottom);
    EXPECT_EQ(col->Caption(), QString());
    EXPECT_EQ(col->Width(), 77);
    EXPECT_TRUE(Chart.Modified());
    ASSERT_EQ(UndoCount(), 1);
    Chart.UndoRedoStack()->Undo();
    // Undo gives back width 100, centred alignment and the caption "No".
    EXPECT_EQ(col->Width(), 100);
    EXPECT_EQ(col->HorzAlignment(), TCellHorzAlign::chaCenter);
    EXPECT_EQ(col->Caption(), "No");
    Chart.UndoRedoStack()->Redo();
    EXPECT_EQ(col->Width(), 77);
}

// --- Working days ---------------------------------------------------------------------------------

namespace {

struct WorkDays : Dialogs {
    TGanttCalendar* Cal = Chart.BaseCalendar();
    void SetUp() override
    {
        Cal->Clear();
        // Each weekend day gets its own category holding one week exception that declares the day
        // not working.
        Cal->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds6", 6, 6, false);
        Cal->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
        // A holiday of another caption, which the dialog does not show.
        Cal->Add("Holidays")->AddYearException()->DeclareDate("Founding day", kMonday + 1, kMonday + 1, false);
        Settle();
    }
    // Sums the exceptions over all categories; after SetUp the sum is 3.
    int ExceptionCount() const
    {
        int n = 0;
        for (int c = 0; c < Cal->Count(); ++c)
            n += Cal->GetCategory(c)->Count();
        return n;
    }
};

} // namespace

TEST_F(WorkDays, WeekendBoxesAreSaturdayAndSundayAndOKWithoutChangesKeepsEverything)
{
    {
        auto r = Runner<TfrmWorkDayEdit>([](TfrmWorkDayEdit& d) {
            EXPECT_FALSE(d.CheckBoxSaturdayWork->isChecked());
            EXPECT_FALSE(d.CheckBoxSundayWork->isChecked());
        });
        EXPECT_FALSE(EditWorkDays(nullptr, &Chart));
    }
    EXPECT_EQ(ExceptionCount(), 3);
    EXPECT_FALSE(Chart.Modified());
    EXPECT_EQ(UndoCount(), 0);

    {
        auto r = Runner<TfrmWorkDayEdit>([](TfrmWorkDayEdit& d) { d.CheckBoxSaturdayWork->setChecked(true); });
        EXPECT_TRUE(EditWorkDays(nullptr, &Chart));
    }
    EXPECT_TRUE(Chart.Modified());
    // Adding 0.5 checks midday, inside the day.
    EXPECT_TRUE(Cal->IsWorking(kMonday + 5 + 0.5));   // Saturday
    EXPECT_FALSE(Cal->IsWorking(kMonday + 6 + 0.5));  // Sunday
    EXPECT_FALSE(Cal->IsWorking(kMonday + 1 + 0.5)); // the holiday survived
    ASSERT_EQ(UndoCount(), 1);
    Chart.UndoRedoStack()->Undo();
    EXPECT_FALSE(Cal->IsWorking(kMonday + 5 + 0.5));
    // Undo brings the count back to 3 along with Saturday's rule.
    EXPECT_EQ(ExceptionCount(), 3);
    Chart.UndoRedoStack()->Redo();
    EXPECT_TRUE(Cal->IsWorking(kMonday + 5 + 0.5));
    // Reopened and cancelled only to see that the boxes follow the calendar: Saturday working,
    // Sunday not.
    auto r = Runner<TfrmWorkDayEdit>([](TfrmWorkDayEdit& d) {
        EXPECT_TRUE(d.CheckBoxSaturdayWork->isChecked());
        EXPECT_FALSE(d.CheckBoxSundayWork->isChecked());
    }, false);
    EditWorkDays(nullptr, &Chart);
}

TEST_F(WorkDays, ListedDatesOverrideTheWeekAndCancelKeepsTheCalendar)
{
    {
        auto r = Runner<TfrmWorkDayEdit>([](TfrmWorkDayEdit& d) {
            // Sunday is listed as working and Wednesday as not working; the first run cancels, so
            // all three exceptions remain.
            d.AddDate(d.ListBoxWorkDay, kMonday + 6);
            d.AddDate(d.ListBoxNotWorkDay, kMonday + 2);
        }, false);
        EditWorkDays(nullptr, &Chart);
    }
    EXPECT_EQ(ExceptionCount(), 3);
    auto r = Runner<TfrmWorkDayEdit>([](TfrmWorkDayEdit& d) {
        d.AddDate(d.ListBoxWorkDay, kMonday + 6);
        d.AddDate(d.ListBoxNotWorkDay, kMonday + 2);
    });
    EXPECT_TRUE(EditWorkDays(nullptr, &Chart));
    EXPECT_TRUE(Cal->IsWorking(kMonday + 6 + 0.5));
    EXPECT_FALSE(Cal->IsWorking(kMonday + 2 + 0.5));
    // Thursday, listed in neither box, still follows the week.
    EXPECT_TRUE(Cal->IsWorking(kMonday + 3 + 0.5));
}

TEST_F(WorkDays, RangeAddAndDeleteWithTheirMessages)
{
    TfrmWorkDayEdit d(nullptr);
    d.ShowData(&Chart);
    d.DateTimePicker_Start->SetDay(kMonday);
    d.DateTimePicker_End->SetDay(kMonday + 6);
    // Button2 adds the Start..End range to the not-working list, 7 days; a second press adds them
    // again for 14; with Start after End nothing is added and a message is shown.
    d.Button2->click();
    EXPECT_EQ(d.ListBoxNotWorkDay->count(), 7);
    d.Button2->click();
    EXPECT_EQ(d.ListBoxNotWorkDay->count(), 14);
    d.DateTimePicker_Start->SetDay(kMonday + 7);
    d.Button2->click();
    EXPECT_EQ(d.ListBoxNotWorkDay->count(), 14);
    // With no item selected, this only shows the select-item message.
    d.DeleteSpeedButton->click();
    EXPECT_EQ(Messages.Asked, (QStringList{ResStr(TResId::rsDlgStartAfterEnd), ResStr(TResId::rsDlgSelectItemToDelete)}));
    d.ListBoxNotWorkDay->setCurrentRow(0);
    // SpeedButton1 removes the selected not-working entry.
    d.SpeedButton1->click();
    EXPECT_EQ(d.ListBoxNotWorkDay->count(), 13);

    // PickDate supplies the date that AddSpeedButton adds to the working list.
    d.PickDate = [](TDateTime& date) {
        date = kMonday + 9;
        return true;
    };
    d.AddSpeedButton->click();
    ASSERT_EQ(d.Dates(d.ListBoxWorkDay).size(), 1u);
    EXPECT_EQ(d.Dates(d.ListBoxWorkDay)[0], kMonday + 9);
}

TEST_F(WorkDays, MoreDatesThanTheCalendarHoldsAreRefusedAndTheDialogStaysOpen)
{
    TfrmWorkDayEdit d(nullptr);
    d.ShowData(&Chart);
    d.DateTimePicker_Start->SetDay(kMonday);
    // A 300-day range exceeds what the calendar holds.
    d.DateTimePicker_End->SetDay(kMonday + 299);
    // The range is refused at its Add, whole: nothing is listed.
    const int listed = d.ListBoxNotWorkDay->count();
    d.Button2->click();
    EXPECT_EQ(Messages.Asked.size(), 1);
    EXPECT_EQ(d.ListBoxNotWorkDay->count(), listed);
    // Dates listed past the limit some other way are still refused at OK.
    for (int day = 0; day < 300; ++day)
        d.AddDate(d.ListBoxNotWorkDay, kMonday + day);
    // The refused OK shows a second message and leaves the calendar at its three exceptions.
    EXPECT_FALSE(d.PressOK());
    EXPECT_EQ(Messages.Asked.size(), 2);
    EXPECT_EQ(ExceptionCount(), 3);
}

TEST_F(Dialogs, ScreenshotsOfRowColumnAndCalendarDialogs)
{
    TGanttRow* row = AddRow();
    row->SetNote("A note");
    TfrmRowEdit r(nullptr);
    r.ShowData(row);
    EXPECT_TRUE(testutil::SaveScreenshot(&r, "dialog_row"));
    TfrmCol_IndicatorColumnEdit c(nullptr);
    c.ShowData(&Chart);
    EXPECT_TRUE(testutil::SaveScreenshot(&c, "dialog_indicatorcolumn"));
    TfrmWorkDayEdit w(nullptr);
    w.ShowData(&Chart);
    w.AddDate(w.ListBoxWorkDay, kMonday + 5);
    w.AddDate(w.ListBoxNotWorkDay, kMonday + 1);
    EXPECT_TRUE(testutil::SaveScreenshot(&w, "dialog_workdays"));
}
