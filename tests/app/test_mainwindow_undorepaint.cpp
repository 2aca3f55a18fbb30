// Undo and redo put new rows in place of the painted ones: nothing the last paint or a running
// mouse operation kept of the old rows may be followed afterwards.

#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttlayout.h"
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

// Two rows with a task bar each, a grid narrow enough for the link buttons beside the bars.
struct UndoRepaint : TShownMainWindow {
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        TGanttDataController* dc = chart()->DataController();
        dc->AddRow();
        const TDateTime start = chart()->GanttChartView()->StartDate();
        for (int i = 0; i < 2; ++i)
            dc->AddTaskBar(start + i * 3, start + i * 3 + 2, chart()->GetAbsoluteGanttRow(i));
        form->scSpinEdit1->setValue(300);
        chart()->UndoRedoStack()->Clear();
        chart()->Repaint();
    }
    TGanttBaseBar* bar(int ARow) const { return chart()->GetAbsoluteGanttRow(ARow)->GetBar(0); }
};

} // namespace

TEST_F(UndoRepaint, TheActivityViewRepaintsOverRowsItNeverSaw)
{
    RibbonCommand<QAction>(*form, "AOA")->trigger();
    chart()->Repaint();
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    ASSERT_EQ(chart()->AbsoluteRowCount(), 4);
    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    QTest::mouseClick(RibbonCommand(*form, "RedoButton"), Qt::LeftButton);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 3);
    chart()->Repaint();
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-activity-view-after-undo")));
}

// A band height out of range applied in the time-scale dialog, with the activity view's scale at
// the bottom; then OK or Cancel, and Undo.
TEST_F(UndoRepaint, UndoAfterApplyingABandOutOfRangeInTheActivityView)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        RibbonCommand<QAction>(*form, "AOA")->trigger();
        chart()->Repaint();
        QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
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
        QTest::mouseClick(RibbonCommand(*form, "scButton3"), Qt::LeftButton);
        chart()->Repaint();
        QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
        QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
        chart()->Repaint();
        EXPECT_EQ(chart()->AbsoluteRowCount(), 2);
    }
}

// A drawn link whose release found no bar: the rubber band follows the mouse until the next
// press, and the bars it starts from go with an undo in between.
TEST_F(UndoRepaint, UndoWhileTheRubberBandFollowsTheMouseEndsIt)
{
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);  // something to undo
    const QPoint press = ShowLinkButton(chart(), bar(0), TBarButtonOperation::bboConnectionFromEnd);
    ASSERT_FALSE(press.isNull());
    const QPoint nowhere(press.x() + 40, chart()->height() - 60);
    QTest::mouseMove(chart(), press);
    QTest::mousePress(chart(), Qt::LeftButton, {}, press);
    QTest::mouseMove(chart(), (press + nowhere) / 2);
    QTest::mouseMove(chart(), nowhere);
    QTest::mouseRelease(chart(), Qt::LeftButton, {}, nowhere);
    ASSERT_NE(chart()->DraftConnection(), nullptr) << "the rubber band follows the mouse";

    QTest::keyClick(chart(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 2);
    EXPECT_EQ(chart()->DraftConnection(), nullptr);
    // The next press and release make nothing of the old band.
    const QPoint onto = CenterOf(PaintedBar(bar(1)).Rect);
    QTest::mouseMove(chart(), onto);
    QTest::mouseClick(chart(), Qt::LeftButton, {}, onto);
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 0);
}
