// A double click after an undo or a redo acts on what the chart shows now under the pointer,
// even when the mouse has not moved since the model was put back.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

// Each test starts with one row holding a task bar from two to five days after the view's start,
// and records by class name every dialog the chart opens.
struct DoubleClickAfterUndo : TShownMainWindow {
    QStringList opened;
    // The runner cancels each dialog it is given, so a double click changes nothing and only the
    // dialog's class is checked.
    TDialogRunnerGuard runner{[this](QDialog* d) {
        opened << d->metaObject()->className();
        return mrCancel;
    }};

    void SetUp() override
    {
        TShownMainWindow::SetUp();
        chart()->GanttChartView()->SetStartDate(EncodeDate(2026, 3, 2));
        QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
        const TDateTime day = chart()->GanttChartView()->StartDate();
        chart()->DataController()->AddTaskBar(day + 2, day + 5, Row());
        chart()->Repaint();
        QApplication::processEvents();
    }

    TGanttRow* Row() const { return chart()->GetAbsoluteGanttRow(0); }
    QPoint BarMiddle() const { return CenterOf(PaintedBar(Row()->Bar(0)).Rect); }

    void DoubleClick(QPoint AAt)
    {
        // Cleared first, so each double click is judged only by the dialogs it opens itself.
        opened.clear();
        QTest::mouseDClick(chart(), Qt::LeftButton, {}, AAt);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(DoubleClickAfterUndo, OpensTheDialogOfTheBarUnderAStillPointer)
{
    const struct {
        const char* Name;
        Qt::Key Key;
    } steps[] = {{"undo", Qt::Key_Z}, {"redo", Qt::Key_Y}};

    // A new task name is an undo entry that leaves the bar in place, so after the undo and the
    // redo the bar is still painted at the same point.
    TypeIntoCell(chart(), Row()->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName)), QStringLiteral("Walls"));
    const QPoint at = BarMiddle();
    // The pointer moves onto the bar only here; the double clicks after Ctrl+Z and Ctrl+Y come
    // with no move in between.
    QTest::mouseMove(chart(), at);
    DoubleClick(at);
    ASSERT_EQ(opened, QStringList{QStringLiteral("TfrmTaskBarEdit")});

    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        QTest::keyClick(chart(), step.Key, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(BarMiddle(), at) << "the bar stays where it was painted";
        DoubleClick(at);
        EXPECT_EQ(opened, QStringList{QStringLiteral("TfrmTaskBarEdit")});
    }
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-double-click-after-undo")));
}

// An undo that takes the bar away from under the pointer leaves nothing there to open.
TEST_F(DoubleClickAfterUndo, OpensNothingWhereTheBarWasBeforeTheUndo)
{
    const TDateTime start = Row()->Bar(0)->StartDate();
    // The start typed seven days later moves the bar, so the undo below moves it back and away
    // from the point under the pointer.
    TypeIntoCell(chart(), Row()->GetGanttCell(ColumnOfKind(chart(), ET::etAutoStart)),
                 ToQDate(start + 7).toString(QStringLiteral("dd.MM.yyyy")));
    chart()->Repaint();
    const QPoint at = BarMiddle();
    QTest::mouseMove(chart(), at);
    QTest::keyClick(chart(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(Row()->Bar(0)->StartDate(), start);
    ASSERT_NE(BarMiddle(), at);

    // The double click lands where the bar was before the undo, so no dialog may open.
    DoubleClick(at);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(' ')).toStdString();
}
