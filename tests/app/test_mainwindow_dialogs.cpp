// The main window opens the property dialog of what the user points at.

#include <QApplication>
#include <QCheckBox>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "messages.h"
#include "propertydialogs.h"
#include "rowedit_frm.h"
#include "workdayedit_frm.h"

namespace {

// Each test gets a new main window, scripted answers to its messages, and a dialog runner that
// shows nothing and records which dialogs were run.
struct MainWindowDialogs : ::testing::Test {
    TScriptedMessageService messages;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>();
    QStringList opened;
    // Every dialog the window runs is answered with Cancel after its class name is appended to
    // opened, so the test sees which dialog each command reached while no dialog changes the
    // chart.
    TDialogRunnerGuard runner{[this](QDialog* d) {
        opened << d->metaObject()->className();
        return mrCancel;
    }};

    TGanttChart* chart() const { return form->GanttChart1; }
    TGanttRow* row(int i) const { return chart()->AbsoluteRows()[static_cast<size_t>(i)]; }
};

} // namespace

TEST_F(MainWindowDialogs, RibbonAndDoubleClickOpenTheDialogOfTheObject)
{
    TGanttRow* first = row(0);
    TGanttTaskBar* bar = chart()->DataController()->AddTaskBar(EncodeDate(2025, 3, 3), EncodeDate(2025, 3, 5), first);
    ASSERT_NE(bar, nullptr);

    // With no bar selected, the command only asks the user to select a task bar first, and no
    // dialog is recorded.
    form->BarSettingsClick();
    EXPECT_EQ(messages.Asked, QStringList{ResStr(TResId::rsDlgSelectTaskBarFirst)});
    bar->SetSelected(true);
    form->BarSettingsClick();
    form->EditBar(bar);
    // EditBar opens a dialog only for a bar, so the expected list holds TfrmTaskBarEdit twice:
    // once from the ribbon click and once from EditBar(bar).
    form->EditBar(first);  // no bar: nothing

    // With column index -1 the column command opens the indicator column dialog, as the expected
    // list shows.
    form->CurrentColumnIndex = -1;
    form->ColumnSettingsClick();
    chart()->Selection()->SelectRow(0);
    form->RowSettingsClick();
    form->WorkingCalendarClick();
    form->PeopleClick();
    EXPECT_EQ(opened, (QStringList{"TfrmTaskBarEdit", "TfrmTaskBarEdit", "TfrmCol_IndicatorColumnEdit", "TfrmRowEdit",
                                   "TfrmWorkDayEdit", "TfrmHumanResource"}));
}

TEST_F(MainWindowDialogs, TheDefaultProjectsWeekendShowsAsNotWorkedAndOKChangesNothing)
{
    // The undo history and the modified flag are cleared first, so Modified() afterwards reflects
    // only what the calendar dialog's OK did.
    chart()->UndoRedoStack()->Clear();
    chart()->SetModified(false);
    TDialogRunnerGuard ok([](QDialog* d) {
        auto* dlg = dynamic_cast<TfrmWorkDayEdit*>(d);
        EXPECT_NE(dlg, nullptr);
        if (dlg) {
            EXPECT_FALSE(dlg->CheckBoxSaturdayWork->isChecked());
            EXPECT_FALSE(dlg->CheckBoxSundayWork->isChecked());
        }
        return mrOk;
    });
    form->WorkingCalendarClick();
    EXPECT_FALSE(chart()->Modified());
}

TEST_F(MainWindowDialogs, RowSettingsWithTwoRowsSaysSo)
{
    chart()->DataController()->AddRow();
    // With rows 0 and 1 selected, row settings ask the user to select an entire row, and no dialog
    // opens.
    chart()->Selection()->SelectRange(0, 1, TSelectionAddMode::omDefaultSelect);
    form->RowSettingsClick();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.Asked, QStringList{ResStr(TResId::rsDlgSelectEntireRow)});
}
