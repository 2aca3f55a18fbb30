// Undo and redo while a network view shows the project: the rows they replace were painted
// a moment before.

#include <QTest>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>

#include "gc_timescalesedit_frm.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "propertydialogs.h"
#include "testutil.h"

namespace {

struct NetworkUndo : TShownMainWindow {
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        TGanttDataController* dc = chart()->DataController();
        dc->AddRow();
        const TDateTime start = chart()->GanttChartView()->StartDate();
        for (int i = 0; i < 2; ++i)
            dc->AddTaskBar(start + i * 2, start + i * 2 + 2, chart()->GetAbsoluteGanttRow(i));
        chart()->UndoRedoStack()->Clear();
    }
};

} // namespace

TEST_F(NetworkUndo, UndoAndRedoRepaintTheActivityViewOverRowsItNeverSaw)
{
    form->AOA->trigger();
    chart()->Repaint();
    // Each undo and redo puts new rows in place of the painted ones.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(form->scButton16, Qt::LeftButton);
    ASSERT_EQ(chart()->AbsoluteRowCount(), 4);
    QTest::mouseClick(form->UndoButton, Qt::LeftButton);
    QTest::mouseClick(form->UndoButton, Qt::LeftButton);
    QTest::mouseClick(form->RedoButton, Qt::LeftButton);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 3);
    chart()->Repaint();
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-activity-view-after-undo")));
}

// A band height out of range applied in the time-scale dialog, with the activity view's scale at
// the bottom; then OK or Cancel, and Undo.
TEST_F(NetworkUndo, UndoAfterApplyingABandOutOfRangeInTheActivityView)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        form->AOA->trigger();
        chart()->Repaint();
        QTest::mouseClick(form->scButton16, Qt::LeftButton);
        TDialogRunnerGuard runner([ok](QDialog* d) {
            auto* dialog = dynamic_cast<TfrmGC_TimeScalesEdit*>(d);
            if (!dialog)
                return static_cast<int>(mrCancel);
            dialog->ListBox1->setCurrentRow(0);
            dialog->seHeight->SetValue(-5);
            dialog->CheckBox4->setChecked(true);
            dialog->OKSpeedButton->click();
            if (!ok)
                return static_cast<int>(mrCancel);
            return dialog->PressOK() ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
        });
        form->scGPToolPager1->SetActivePageIndex(1);
        QTest::mouseClick(form->scButton3, Qt::LeftButton);
        chart()->Repaint();
        QTest::mouseClick(form->UndoButton, Qt::LeftButton);
        QTest::mouseClick(form->UndoButton, Qt::LeftButton);
        chart()->Repaint();
        EXPECT_EQ(chart()->AbsoluteRowCount(), 2);
    }
}
