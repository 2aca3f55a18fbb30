// Commands given while a cell edit is still open: the edit is stored (or refused) first, and
// the command then works on the model that is left.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "gantttreecelleditor.h"
#include "main_frm.h"
#include "mainwindowtests.h"

namespace {

using ET = TGanttColumnEditorType;

struct PendingEdit : TShownMainWindow {
    // Opens the cell's editor and types AText without ending the edit.
    void StartTyping(TGanttCell* cell, const QString& text)
    {
        chart()->TreeCellEditor()->CreateEditor(cell, QChar());
        QWidget* control = chart()->TreeCellEditor()->CellEditor.data();
        ASSERT_NE(control, nullptr);
        auto* edit = qobject_cast<QLineEdit*>(control);
        if (auto* combo = qobject_cast<QComboBox*>(control))
            edit = combo->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

} // namespace

TEST_F(PendingEdit, AddingARowOverARefusedPredecessorKeepsTheNewRow)
{
    TGanttDataController* dc = chart()->DataController();
    dc->AddRow();
    const TDateTime start = chart()->GanttChartView()->StartDate();
    dc->AddTaskBar(start, start + 2, chart()->GetAbsoluteGanttRow(0));
    TGanttCell* before = chart()->GetAbsoluteGanttRow(1)->GetGanttCell(ColumnOfKind(chart(), ET::etBeforeWork));
    StartTyping(before, QStringLiteral("100%"));
    const int rows = chart()->AbsoluteRowCount();
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    EXPECT_EQ(chart()->AbsoluteRowCount(), rows + 1);
    EXPECT_FALSE(messages.Asked.isEmpty()) << "the refused text is reported";
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(1)->GetGanttCell(ColumnOfKind(chart(), ET::etBeforeWork))->Text(), QString());
}

// A refused predecessor text ends its edit with the message; the editor the click asked for
// opens in the cell the user pointed at.
TEST_F(PendingEdit, EditingTheNextCellAfterARefusedPredecessorOpensItsEditor)
{
    TGanttDataController* dc = chart()->DataController();
    dc->AddRow();
    TGanttCell* before = chart()->GetAbsoluteGanttRow(1)->GetGanttCell(ColumnOfKind(chart(), ET::etBeforeWork));
    StartTyping(before, QStringLiteral("1FS+"));
    TGanttCell* name = chart()->GetAbsoluteGanttRow(0)->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName));
    chart()->TreeCellEditor()->CreateEditor(name, QChar());
    EXPECT_FALSE(messages.Asked.isEmpty()) << "the refused text is reported";
    ASSERT_NE(chart()->TreeCellEditor()->Cell(), nullptr);
    EXPECT_EQ(chart()->TreeCellEditor()->Cell(),
              chart()->GetAbsoluteGanttRow(0)->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName)));
}
