// The main window keeps its before-work column and the links in step.

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbarconnections.h"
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
#include "messages.h"
#include "predecessorcolumn.h"
#include "testutil.h"

namespace {

// Rows 1 to 3 of the window's project with a task bar each; the before-work column's index,
// -1 when the project has none.
int ThreeRowsWithTaskBars(TGanttChart* chart)
{
    TGanttDataController* dc = chart->DataController();
    while (chart->AbsoluteRowCount() < 3)
        dc->AddRow();
    const TDateTime start = chart->GanttChartView()->StartDate();
    for (int i = 0; i < 3; ++i)
        dc->AddTaskBar(start + i * 7, start + i * 7 + 2, chart->GetAbsoluteGanttRow(i));
    return ColumnOfKind(chart, TGanttColumnEditorType::etBeforeWork);
}

}  // namespace

TEST(MainWindowPredecessors, TypedAndDrawnLinksAndInsertedRowsKeepTheColumnInStep)
{
    TScriptedMessageService messages;
    TfrmMain form;
    form.resize(1400, 800);
    form.show();
    TGanttChart* chart = form.GanttChart1;
    TGanttDataController* dc = chart->DataController();
    const int column = ThreeRowsWithTaskBars(chart);
    ASSERT_GE(column, 0);
    const auto cellText = [&](int row) { return chart->GetAbsoluteGanttRow(row)->GetGanttCell(column)->Text(); };

    chart->Repaint();
    chart->TreeCellEditor()->CreateEditor(chart->GetAbsoluteGanttRow(2)->GetGanttCell(column), QChar());
    auto* combo = qobject_cast<QComboBox*>(chart->TreeCellEditor()->CellEditor.data());
    ASSERT_TRUE(combo && combo->lineEdit());
    combo->lineEdit()->insert(QStringLiteral("1"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(dc->ConnectionsCount(), 1);
    EXPECT_EQ(cellText(2), QStringLiteral("1"));

    // A link drawn with the mouse reports here after the chart made it.
    TBarConnection* drawn = dc->AddTaskBarConnection(chart->GetAbsoluteGanttRow(1)->GetBar(0),
                                                     chart->GetAbsoluteGanttRow(2)->GetBar(0),
                                                     TBarConnectionType::bcStartToStart, false);
    ASSERT_NE(drawn, nullptr);
    bool create = true;
    bool resolve = true;
    chart->OnAfterConnectionAccepted(chart, drawn->BarFrom(), drawn->BarTo(), TBarConnectionType::bcStartToStart,
                                     create, resolve);
    EXPECT_EQ(cellText(2), QStringLiteral("1,2"));

    dc->InsertAbsoluteRow(0);
    EXPECT_EQ(cellText(3), QStringLiteral("2,3"));
    QString listed = QStringLiteral("2,3");
    RemoveRowNumber(listed, 3);
    EXPECT_EQ(listed, QStringLiteral("2"));
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST(MainWindowPredecessors, AnOpenedProjectKeepsItsCellsUntilItsRowsMove)
{
    TScriptedMessageService messages;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("linked.gant"));
    TfrmMain form;
    TGanttChart* chart = form.GanttChart1;
    TGanttDataController* dc = chart->DataController();
    const int column = ThreeRowsWithTaskBars(chart);
    ASSERT_GE(column, 0);
    const auto cell = [&](int row) { return chart->GetAbsoluteGanttRow(row)->GetGanttCell(column); };
    ASSERT_NE(dc->AddTaskBarConnection(chart->GetAbsoluteGanttRow(0)->GetBar(0), chart->GetAbsoluteGanttRow(2)->GetBar(0),
                                       TBarConnectionType::bcFinishToStart, false),
              nullptr);
    cell(2)->SetText(QStringLiteral("1"));
    // Pasted text names a row without a link; a file keeps it as it was written.
    cell(1)->SetText(QStringLiteral("3"));
    form.SaveTo_XML_ZipFile(path);
    chart->SetModified(false);

    // The window saw the rows of a new project last; the opened one has its own.
    form.NewClick();
    ASSERT_NE(chart->AbsoluteRowCount(), 3);
    chart->NoticeModified();
    form.Open_File(path);
    ASSERT_EQ(chart->AbsoluteRowCount(), 3);
    ASSERT_EQ(dc->ConnectionsCount(), 1);

    chart->NoticeModified();
    EXPECT_EQ(cell(2)->Text(), QStringLiteral("1"));
    EXPECT_EQ(cell(1)->Text(), QStringLiteral("3"));

    // Rows that move renumber the cells from the opened project's links.
    dc->InsertAbsoluteRow(0);
    EXPECT_EQ(cell(3)->Text(), QStringLiteral("2"));
    EXPECT_TRUE(messages.Asked.isEmpty());
}
