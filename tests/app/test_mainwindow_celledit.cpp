// Committing cell edits in the main window: a rename is one undo entry and moves nothing; a
// typed predecessor that moves bars still brings the automatic cells up to date.

#include <QLineEdit>
#include <QComboBox>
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
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

// Types AText into the cell's in-place editor and presses Enter.
void TypeAndEnter(TGanttChart* chart, TGanttCell* cell, const QString& text)
{
    chart->TreeCellEditor()->CreateEditor(cell, QChar());
    QWidget* control = chart->TreeCellEditor()->CellEditor.data();
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The texts of every automatic cell and the dates of every bar, row by row.
QStringList Schedule(TGanttChart* chart)
{
    QStringList lines;
    for (TGanttRow* row : chart->AbsoluteRows()) {
        QString line;
        for (ET kind : {ET::etAutoStart, ET::etAutoEnd, ET::etAutoDuration})
            line += row->GetGanttCell(ColumnOfKind(chart, kind))->Text() + QLatin1Char('|');
        for (int b = 0; b < row->BarCount(); ++b)
            line += QString::number(row->GetBar(b)->StartDate()) + QLatin1Char('-') +
                    QString::number(row->GetBar(b)->EndDate()) + QLatin1Char(' ');
        lines << line;
    }
    return lines;
}

} // namespace

using MainWindowCellEdit = TShownMainWindow;

TEST_F(MainWindowCellEdit, ARenameIsOneUndoEntryAndATypedLinkStillReschedules)
{
    TfrmMain& form = *this->form;
    TGanttChart* chart = form.GanttChart1;
    TGanttDataController* dc = chart->DataController();
    while (chart->AbsoluteRowCount() < 3)
        dc->AddRow();
    const TDateTime start = chart->GanttChartView()->StartDate();
    for (int i = 0; i < 3; ++i)
        dc->AddTaskBar(start, start + 2, chart->GetAbsoluteGanttRow(i));
    const int name = ColumnOfKind(chart, ET::etTaskName);
    const int before = ColumnOfKind(chart, ET::etBeforeWork);
    const int autoStart = ColumnOfKind(chart, ET::etAutoStart);
    ASSERT_GE(name, 0);
    ASSERT_GE(before, 0);
    ASSERT_GE(autoStart, 0);
    chart->Repaint();

    // Typing row 1 as the third row's predecessor moves its bar; its start cell follows.
    TGanttRow* third = chart->GetAbsoluteGanttRow(2);
    const QString oldStart = third->GetGanttCell(autoStart)->Text();
    TypeAndEnter(chart, third->GetGanttCell(before), QStringLiteral("1"));
    ASSERT_EQ(dc->ConnectionsCount(), 1);
    EXPECT_GT(third->GetBar(0)->StartDate(), start);
    EXPECT_NE(third->GetGanttCell(autoStart)->Text(), oldStart);
    const QStringList scheduled = Schedule(chart);
    third->UpdateAutoValues();
    EXPECT_EQ(Schedule(chart), scheduled) << "the automatic cells were not current";

    // A rename: one entry under its caption, the same schedule, the name back on undo.
    TGanttRow* first = chart->GetAbsoluteGanttRow(0);
    const QString oldName = first->GetGanttCell(name)->Text();
    const size_t entries = chart->UndoRedoStack()->UndoStack().size();
    chart->SetModified(false);
    TypeAndEnter(chart, first->GetGanttCell(name), QStringLiteral("Renamed"));
    EXPECT_EQ(first->GetGanttCell(name)->Text(), QStringLiteral("Renamed"));
    ASSERT_EQ(chart->UndoRedoStack()->UndoStack().size(), entries + 1);
    EXPECT_TRUE(chart->UndoRedoStack()->UndoStack().back()->Caption.Text().endsWith(QStringLiteral(" `Renamed`")));
    EXPECT_TRUE(chart->Modified());
    EXPECT_EQ(Schedule(chart), scheduled);
    EXPECT_TRUE(testutil::SaveScreenshot(&form, QStringLiteral("main-window-renamed-task")));

    chart->UndoRedoStack()->Undo();
    EXPECT_EQ(chart->GetAbsoluteGanttRow(0)->GetGanttCell(name)->Text(), oldName);
    EXPECT_EQ(Schedule(chart), scheduled);
    EXPECT_TRUE(messages.Asked.isEmpty());
}
