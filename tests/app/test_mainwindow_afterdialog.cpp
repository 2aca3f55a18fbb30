// What a property dialog changed shows as soon as it closes, without another click or mouse move:
// the row's duration unit in its cells, and a bar's link buttons gone.

#include <QComboBox>

#include "ganttbarbuttons.h"
#include "ganttcell.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "rowedit_frm.h"
#include "testutil.h"

namespace {

// Helpers build a row with one task and read its duration cell.
struct MainWindowAfterDialog : TShownMainWindow {
    // Repaint and processEvents run before returning, so the back buffer already shows the new bar
    // when a test reads it.
    TGanttRow* RowWithTask(double ADays)
    {
        TGanttDataController* dc = chart()->DataController();
        TGanttRow* row = dc->AddRow();
        const TDateTime start = chart()->GanttChartView()->StartDate() + 2;
        dc->AddTaskBar(start, start + ADays, row);
        chart()->Repaint();
        QApplication::processEvents();
        return row;
    }
    QString DurationText(const TGanttRow* ARow) const
    {
        // With no auto-duration column, ColumnOfKind gives a negative index and an empty string
        // comes back, so endsWith checks fail instead of indexing a bad cell.
        const int duration = ColumnOfKind(chart(), TGanttColumnEditorType::etAutoDuration);
        return duration < 0 ? QString() : ARow->Cells(duration)->Text();
    }
};

} // namespace

TEST_F(MainWindowAfterDialog, TheRowsDurationUnitShowsWhenTheRowDialogCloses)
{
    // A 14-day task shows in days before the dialog runs, so a weeks suffix later can only come
    // from the dialog.
    TGanttRow* row = RowWithTask(14);
    ASSERT_TRUE(DurationText(row).endsWith(ResStr(TResId::rsUnitDays))) << DurationText(row).toStdString();
    chart()->Selection()->SelectRow(row->AbsoluteIndex());
    const auto weeks = AnswerDialogs<TfrmRowEdit>([](TfrmRowEdit* dialog) {
        // The combo index is cast from the enum, so this relies on the box listing units in enum
        // order.
        dialog->ComboBoxDurationUnit->setCurrentIndex(static_cast<int>(TSpinDurationMode::dmWeeks));
        return mrOk;
    });
    QTest::mouseClick(RibbonCommand(*form, "scButton35"), Qt::LeftButton);
    // The model check comes first: if it fails, a wrong cell text would only repeat it.
    ASSERT_EQ(row->DurationDisplayMode(), TSpinDurationMode::dmWeeks);
    EXPECT_TRUE(DurationText(row).endsWith(ResStr(TResId::rsUnitWeeks))) << DurationText(row).toStdString();
    // The screen already shows it: a fresh paint changes nothing.
    const QImage shown = chart()->BackBuffer();
    EXPECT_TRUE(testutil::SaveScreenshot(shown, QStringLiteral("row-dialog-weeks")));
    chart()->Repaint();
    EXPECT_TRUE(shown == chart()->BackBuffer()) << "the grid shows the old unit until the next paint";
}

TEST_F(MainWindowAfterDialog, ABarsLinkButtonsCloseWithItsDialog)
{
    TGanttRow* row = RowWithTask(4);
    TGanttBaseBar* bar = row->Bar(0);
    // Taken before any button shows, so pixels at the button's spot later tell whether it is still
    // painted.
    const QImage before = chart()->BackBuffer();
    const QPoint button = ShowLinkButton(chart(), bar, TBarButtonOperation::bboConnectionFromEnd);
    ASSERT_FALSE(button.isNull());
    ASSERT_NE(chart()->BackBuffer().pixel(button), before.pixel(button)) << "the button is painted";
    for (const TModalResult result : {mrOk, mrCancel}) {
        SCOPED_TRACE(result == mrOk ? "OK" : "Cancel");
        // Shown again on each pass, since the previous pass's dialog hid it.
        ShowLinkButton(chart(), bar, TBarButtonOperation::bboConnectionFromEnd);
        ASSERT_TRUE(chart()->BarButtonManager()->Visible());
        TDialogRunnerGuard close([result](QDialog*) { return result; });
        QTest::mouseDClick(chart(), Qt::LeftButton, {}, CenterOf(PaintedBar(bar).Rect));
        // Lets the repaint after the dialog closes run before visibility and pixels are read.
        QApplication::processEvents();
        EXPECT_FALSE(chart()->BarButtonManager()->Visible());
        EXPECT_EQ(chart()->BackBuffer().pixel(button), before.pixel(button)) << "the button is still painted";
    }
}
