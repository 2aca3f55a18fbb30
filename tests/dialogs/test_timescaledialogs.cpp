/*
 * Exercises the time-scale editing dialog on a chart holding a day, a week and a month band. Some
 * tests build the dialog and call its button slots directly; the others go through EditTimeScales,
 * where a runner guard answers the add dialog with a preset mode and format and lets the test act
 * in the edit dialog before OK or Cancel. Afterwards the bands, the view settings, the undo stack
 * and the modified flag are checked.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include "dialogfixture.h"
#include "ganttchartview.h"
#include "gantttimescale.h"
#include "gc_timescalesedit_frm.h"
#include "propertydialogs.h"
#include "testutil.h"

namespace {

using M = TGanttChartTimeMode;

// Each test starts from exactly three bands, day, week and month in chart order, each given a
// height of 20 plus its mode's enum value, so a band's height tells which band the spinner shows.
struct TimeScaleDialogs : ::testing::Test, TDialogFixture {
    TimeScaleDialogs()
    {
        TGanttTimeScales* scales = Chart.TimeScales();
        scales->Clear();
        for (M mode : {M::tmDay, M::tmWeek, M::tmMonth}) {
            TGanttTimeScale* band = scales->Add();
            band->SetTimeMode(mode);
            band->SetHeight(20 + static_cast<int>(mode));
        }
        Settle();
    }
    TGanttTimeScale* Band(int AIndex) { return Chart.TimeScales()->Items(AIndex); }
    std::vector<M> Modes()
    {
        std::vector<M> modes;
        for (int i = 0; i < Chart.TimeScales()->Count(); ++i)
            modes.push_back(Band(i)->TimeMode());
        return modes;
    }
    // Texts of the dialog's rows from top to bottom; with three bands, row r shows band 2 - r,
    // because the last band is listed first.
    QStringList Rows(const TfrmGC_TimeScalesEdit& ADlg)
    {
        QStringList rows;
        for (int i = 0; i < ADlg.ListBox1->count(); ++i)
            rows << ADlg.ListBox1->item(i)->text();
        return rows;
    }
    // Opens the dialog through its opener, lets AEdit work in it and presses OK or Cancel; the
    // add dialog answers with mode and format AAdd.
    bool Edit(const std::function<void(TfrmGC_TimeScalesEdit&)>& AEdit, bool AOk = true,
              std::pair<M, TGanttTimeFormat> AAdd = {M::tmYear, TGanttTimeFormat::tmfYearFull})
    {
        // The callback answers the dialogs opened during EditTimeScales and returns the modal
        // result each one closes with.
        TDialogRunnerGuard runner([&](QDialog* d) {
            if (auto* add = dynamic_cast<TfrmGC_TimeScalesEdit_Add*>(d)) {
                // The combo indexes are set from the enum values, so this relies on each combo
                // listing its items in enum order.
                add->ComboBox1->setCurrentIndex(static_cast<int>(AAdd.first));
                add->ComboBox2->setCurrentIndex(static_cast<int>(AAdd.second));
                return mrOk;
            }
            // Any dialog other than the add dialog is taken as the edit dialog, and the test's
            // actions run in it before it closes.
            AEdit(*dynamic_cast<TfrmGC_TimeScalesEdit*>(d));
            return AOk ? mrOk : mrCancel;
        });
        // The tests expect true after an OK that changed the chart, and false after Cancel or
        // after an OK with no change.
        return EditTimeScales(nullptr, &Chart);
    }
};

} // namespace

TEST_F(TimeScaleDialogs, ListsTheLastBandFirstAndMovesBandsWithTheirRows)
{
    TfrmGC_TimeScalesEdit dlg(nullptr, &Chart);
    dlg.ShowData(Chart.TimeScales());
    EXPECT_EQ(Rows(dlg), (QStringList{ResStr(TResId::rsTimeScaleMonth), ResStr(TResId::rsTimeScaleWeek),
                                      ResStr(TResId::rsDlgDay)}));
    EXPECT_EQ(dlg.ListBox1->currentRow(), 0);
    // Row 0 is the month band, index 2, so the spinner shows that band's height.
    EXPECT_EQ(dlg.seHeight->Value(), Band(2)->Height());

    // Up on the top row and Down on the bottom row are no-ops, so the band order must stay as
    // built.
    dlg.Up(); // row 0: nothing moves
    dlg.ListBox1->setCurrentRow(2);
    dlg.Down(); // the last row: nothing moves
    EXPECT_EQ(Modes(), (std::vector<M>{M::tmDay, M::tmWeek, M::tmMonth}));

    dlg.ListBox1->setCurrentRow(1);
    dlg.Up(); // the week band changes places with the month band and stays selected
    EXPECT_EQ(Modes(), (std::vector<M>{M::tmDay, M::tmMonth, M::tmWeek}));
    // The selection follows the moved band: week is now last in chart order and therefore the top
    // row.
    EXPECT_EQ(dlg.ListBox1->currentRow(), 0);
    EXPECT_EQ(dlg.ListBox1->item(0)->text(), ResStr(TResId::rsTimeScaleWeek));
    dlg.Down();
    EXPECT_EQ(Modes(), (std::vector<M>{M::tmDay, M::tmWeek, M::tmMonth}));
    EXPECT_EQ(dlg.ListBox1->currentRow(), 1);
}

TEST_F(TimeScaleDialogs, OKWithoutChangesChangesNothingEvenAfterApply)
{
    // Values the lists do not offer, and switches the dialog does not show.
    for (TCustomTimeAxisView* view : {static_cast<TCustomTimeAxisView*>(Chart.GanttChartView()),
                                      static_cast<TCustomTimeAxisView*>(Chart.AOAChartView())})
        view->SetGanttCellWidth(35);
    Chart.GanttChartView()->SetGanttDaySpace(6);
    Chart.GanttChartView()->SetDaySpace(6);
    Band(1)->SetDrawHorzLine(false);
    Band(1)->SetHotTracked(false);
    Settle();
    // False because the values outside the lists and the band's switched-off switches must survive
    // OK after Apply unchanged.
    EXPECT_FALSE(Edit([](TfrmGC_TimeScalesEdit& d) {
        EXPECT_EQ(d.ComboBox4->currentText(), QStringLiteral("35"));
        EXPECT_EQ(d.ComboBox3->currentText(), QStringLiteral("6"));
        // Row 1 is band 1, the week band whose two switches were turned off; Apply on it must not
        // switch them on again.
        d.ListBox1->setCurrentRow(1);
        d.Apply();
    }));
    EXPECT_EQ(Chart.GanttChartView()->GanttCellWidth(), 35);
    EXPECT_EQ(Chart.GanttChartView()->GanttDaySpace(), 6);
    EXPECT_FALSE(Band(1)->DrawHorzLine());
    EXPECT_FALSE(Band(1)->HotTracked());
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(Chart.Modified());
}

TEST_F(TimeScaleDialogs, CancelPutsBackWhatTheButtonsChanged)
{
    const int height = Band(0)->Height();
    EXPECT_FALSE(Edit([](TfrmGC_TimeScalesEdit& d) {
        d.Add();
        // After Add there are four rows (year, month, week, day), so row 3 is band 0, the day
        // band, and row 1 below is the month band.
        d.ListBox1->setCurrentRow(3);
        d.seHeight->SetValue(44);
        d.ComboBox4->setCurrentIndex(3); // 50
        d.Apply();
        d.ListBox1->setCurrentRow(1);
        d.Delete();
    }, false));
    EXPECT_EQ(Modes(), (std::vector<M>{M::tmDay, M::tmWeek, M::tmMonth}));
    EXPECT_EQ(Band(0)->Height(), height);
    // 25 is the width the chart starts with, put back by Cancel although Apply had set 50.
    EXPECT_EQ(Chart.GanttChartView()->GanttCellWidth(), 25);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(Chart.Modified());
}

TEST_F(TimeScaleDialogs, OKKeepsTheChangesAsOneUndoEntry)
{
    Chart.SetGraphType(TGraphType::gtAOA);
    Settle();
    EXPECT_TRUE(Edit([](TfrmGC_TimeScalesEdit& d) {
        d.Add(); // a year band, shown on top and selected
        EXPECT_EQ(d.ListBox1->currentRow(), 0);
        EXPECT_EQ(d.ListBox1->item(0)->text(), ResStr(TResId::rsTimeScaleYear));
        d.ComboBox5->setCurrentIndex(5); // 7 days
        d.seHeight->SetValue(31);
        d.Apply();
    }));
    // The added band is last in chart order, index 3, though it shows in row 0.
    ASSERT_EQ(Chart.TimeScales()->Count(), 4);
    const TGanttTimeScale* added = Band(3);
    EXPECT_EQ(added->TimeMode(), M::tmYear);
    EXPECT_EQ(added->TimeFormat(), TGanttTimeFormat::tmfYearFull);
    EXPECT_EQ(added->Height(), 31);
    EXPECT_EQ(added->Font().Name, QStringLiteral("Segoe UI"));
    EXPECT_EQ(added->Color(), TColor(0xFFFFFF));
    // The chart shows the AOA graph: its day space is the Gantt view's.
    EXPECT_EQ(Chart.GanttChartView()->DaySpace(), 7);
    EXPECT_EQ(Chart.AOAChartView()->DaySpace(), 7);
    // One entry holds the added band, its height and the day space, so a single Undo removes all
    // of them.
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(Chart.Modified());

    Chart.UndoRedoStack()->Undo();
    EXPECT_EQ(Modes(), (std::vector<M>{M::tmDay, M::tmWeek, M::tmMonth}));
    EXPECT_EQ(Chart.AOAChartView()->DaySpace(), 1);
    Chart.UndoRedoStack()->Redo();
    EXPECT_EQ(Chart.TimeScales()->Count(), 4);
    EXPECT_EQ(Chart.AOAChartView()->DaySpace(), 7);
}

TEST_F(TimeScaleDialogs, DeletingEveryBandLeavesAnEmptyList)
{
    TfrmGC_TimeScalesEdit dlg(nullptr, &Chart);
    dlg.ShowData(Chart.TimeScales());
    for (int i = 0; i < 3; ++i) {
        dlg.ListBox1->setCurrentRow(0);
        dlg.Delete();
        // Deleting the selected row leaves no row selected rather than moving to the next one.
        EXPECT_EQ(dlg.ListBox1->currentRow(), -1);
    }
    EXPECT_EQ(Chart.TimeScales()->Count(), 0);
    EXPECT_EQ(dlg.ListBox1->count(), 0);
    // Delete with nothing selected records the rsTsSelectToDelete message; value(0) yields an
    // empty string if nothing was recorded.
    dlg.Delete();
    EXPECT_EQ(Messages.Asked.value(0), ResStr(TResId::rsTsSelectToDelete));
    dlg.Apply(); // nothing selected: nothing happens
}

TEST_F(TimeScaleDialogs, Screenshot)
{
    TfrmGC_TimeScalesEdit dlg(nullptr, &Chart);
    dlg.ShowData(Chart.TimeScales());
    EXPECT_TRUE(testutil::SaveScreenshot(&dlg, QStringLiteral("dialog_timescales")));
}
