// The bar menu's Delete while a cell editor is open, after a jump back through the undo history:
// one entry for the delete, and undo then redo leave both stacks as they were.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"

namespace {

using ET = TGanttColumnEditorType;

size_t BarCount(TGanttChart* AChart)
{
    size_t n = 0;
    for (int i = 0; i < AChart->AbsoluteRowCount(); ++i)
        n += AChart->GetAbsoluteGanttRow(i)->Bars().size();
    return n;
}

} // namespace

TEST_F(TShownMainWindow, BarMenuDeleteOverAnOpenEditorAfterAHistoryJumpIsOneEntryThatUndoAndRedoKeep)
{
    chart()->GanttChartView()->SetStartDate(EncodeDate(2026, 3, 2));
    TGanttDataController* dc = chart()->DataController();
    const TDateTime start = chart()->GanttChartView()->StartDate();
    for (int i = 0; i < 4; ++i) {
        dc->AddRow();
        dc->AddTaskBar(start + 1 + i, start + 3 + i, chart()->GetAbsoluteGanttRow(i));
    }
    TGanttUndoRedoStack* stack = chart()->UndoRedoStack();
    ASSERT_GE(stack->UndoStack().size(), 4u);

    // Back three entries through the history menu: the redo stack holds them.
    form->Undo1->actions().at(2)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(stack->RedoStack().size(), 3u);
    const size_t rowsLeft = static_cast<size_t>(chart()->AbsoluteRowCount());
    ASSERT_GE(rowsLeft, 2u);

    // A name typed and left with Tab, which opens the next cell's editor.
    TGanttCell* name = chart()->GetAbsoluteGanttRow(0)->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName));
    TypeIntoCell(chart(), name, QStringLiteral("Survey"), false);
    QTest::keyClick(KeysOf(chart()->TreeCellEditor()->CellEditor), Qt::Key_Tab);
    ASSERT_TRUE(chart()->TreeCellEditor()->Active());
    const size_t undos = stack->UndoStack().size();

    // Right-click the first row's bar and pick Delete from its menu.
    TGanttBaseBar* bar = chart()->GetAbsoluteGanttRow(0)->Bars().front().get();
    chart()->Repaint();
    const QPoint at = CenterOf(PaintedBar(bar).Rect);
    const size_t bars = BarCount(chart());
    QTest::mouseMove(chart(), at);
    QTest::mouseClick(chart(), Qt::RightButton, Qt::NoModifier, at);
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, form->BarPopUp);
    menu->close();
    form->Delete2->trigger();
    QApplication::processEvents();

    EXPECT_FALSE(chart()->TreeCellEditor()->Active());
    EXPECT_EQ(BarCount(chart()), bars - 1);
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(0)->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName))->Text(),
              QStringLiteral("Survey"));
    // The click stores the typed name, the menu deletes: one entry each, and the new change
    // drops the entries the jump left for redo.
    ASSERT_EQ(stack->UndoStack().size(), undos + 2);
    EXPECT_TRUE(stack->RedoStack().empty());

    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    EXPECT_EQ(BarCount(chart()), bars);
    EXPECT_EQ(stack->UndoStack().size(), undos + 1);
    EXPECT_EQ(stack->RedoStack().size(), 1u);
    QTest::mouseClick(RibbonCommand(*form, "RedoButton"), Qt::LeftButton);
    EXPECT_EQ(BarCount(chart()), bars - 1);
    EXPECT_EQ(stack->UndoStack().size(), undos + 2);
    EXPECT_TRUE(stack->RedoStack().empty());
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(0)->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName))->Text(),
              QStringLiteral("Survey"));
}
