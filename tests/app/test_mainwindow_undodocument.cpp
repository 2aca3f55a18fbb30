// Undo and redo of the edits a user makes in the main window: undone, an edit gives back the
// saved document as it was before, and redone, as it was after, while the snapshots share the
// rows that did not change (also rows that moved to other places).

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "menu_file_frm.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

constexpr int RowCount = 300;

// The main window with RowCount rows, a task bar of two days in each, linked finish to start
// in runs of nine; every tenth row's bar has no link. The middle rows are on screen.
struct UndoDocument : TShownMainWindow {
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        chart()->SetTreeWidth(900);
        TGanttDataController* dc = chart()->DataController();
        const TDateTime start = chart()->GanttChartView()->StartDate();
        {
            TChartUpdateGuard update(chart());
            TUndoBlockGuard block(chart()->UndoRedoStack());
            TGanttTaskBar* previous = nullptr;
            while (chart()->AbsoluteRowCount() < RowCount)
                dc->AddRow();
            for (int i = 0; i < RowCount; ++i) {
                TGanttRow* row = chart()->GetAbsoluteGanttRow(i);
                row->GetGanttCell(Column(ET::etTaskName))->SetText(QStringLiteral("Task %1").arg(i + 1));
                TGanttTaskBar* bar = dc->AddTaskBar(start, start + 2, row);
                if (previous && i % 10 != 0 && i % 10 != 9)
                    dc->AddConnection(previous, bar, TBarConnectionType::bcFinishToStart, false);
                previous = bar;
            }
        }
        ShowNear(Middle);
        chart()->UndoRedoStack()->Clear();
    }

    int Column(ET AKind) const
    {
        const int column = ColumnOfKind(chart(), AKind);
        EXPECT_GE(column, 0);
        return column;
    }
    TGanttRow* Row(int number) const { return chart()->GetAbsoluteGanttRow(number - 1); }
    TGanttCell* Cell(int number, ET AKind) const { return Row(number)->GetGanttCell(Column(AKind)); }

    void ShowNear(int number)
    {
        chart()->SetTopRowIndex(Row(number)->VisibleIndex() - 3);
        chart()->Repaint();
    }

    void Mouse(QEvent::Type AType, const QPoint& APoint, Qt::MouseButtons AHeld)
    {
        SendChartMouse(chart(), AType, APoint, AHeld);
    }

    void Click(TGanttCell* ACell)
    {
        chart()->Repaint();
        const TRect& r = PaintedCellRect(ACell->Owner(), ACell);
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    // Clicks the cell, types the text (the first key opens the editor with it) and presses
    // Enter.
    void Type(int number, ET AKind, const QString& text)
    {
        Click(Cell(number, AKind));
        QTest::keyClicks(chart(), text.left(1));
        QWidget* editor = chart()->TreeCellEditor()->CellEditor.data();
        ASSERT_TRUE(editor && editor->isVisible());
        QLineEdit* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            line = editor->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, text.mid(1));
        QTest::keyClick(line, Qt::Key_Return);
    }

    QPoint NumberOf(int number) const
    {
        return RowNumberPoint(chart(), Row(number));
    }

    // Selects the row by its number.
    void SelectRow(int number)
    {
        chart()->Repaint();
        const QPoint at = NumberOf(number);
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    // A double press on the row's number starts the drag; the release over another row's
    // number drops it there.
    void DragRow(int from, int onto)
    {
        DragRowByNumber(chart(), Row(from), Row(onto));
    }

    QByteArray Document() const { return TGanttProjectFile(chart()).WriteDocument(); }

    // Saves the project and opens it again through the File page's Open item.
    void SaveAndOpen(const QString& APath)
    {
        TGanttProjectFile(chart()).SaveToFile(APath, false);
        // Saved: the open replaces the project without the save question.
        chart()->SetModified(false);
        TStandardDialogsGuard dialogs;
        dialogs.OpenFile(APath);
        QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
        QTest::mouseClick(form->frmMenu_File()->Item(1), Qt::LeftButton);
        ShowNear(Middle);
    }

    // The edit makes one undo entry; undone, the document is as before it, redone, as after.
    void ExpectUndoAndRedoGiveBackTheDocuments(const std::function<void(UndoDocument&)>& AEdit);

    static constexpr int Middle = RowCount / 2;
};

void UndoDocument::ExpectUndoAndRedoGiveBackTheDocuments(const std::function<void(UndoDocument&)>& AEdit)
{
    messages.Answers.clear();
    ShowNear(Middle);
    const QByteArray before = Document();
    const size_t entries = chart()->UndoRedoStack()->UndoStack().size();
    AEdit(*this);
    const QByteArray after = Document();
    ASSERT_FALSE(SameDocument(after, before));
    ASSERT_EQ(chart()->UndoRedoStack()->UndoStack().size(), entries + 1);

    form->acUndo->trigger();
    EXPECT_TRUE(SameDocument(Document(), before));
    form->acRedo->trigger();
    EXPECT_TRUE(SameDocument(Document(), after));
}

} // namespace

TEST_F(UndoDocument, EachEditUndoneAndRedoneGivesBackTheSavedDocument)
{
    struct Case {
        const char* Name;
        std::function<void(UndoDocument&)> Edit;
    };
    const std::vector<Case> cases{
        {"rename", [](UndoDocument& t) { t.Type(Middle, ET::etTaskName, QStringLiteral("Renamed")); }},
        {"duration", [](UndoDocument& t) { t.Type(Middle + 1, ET::etAutoDuration, QStringLiteral("5")); }},
        {"indent",
         [](UndoDocument& t) {
             // The row above becomes a summary, which the window asks about first.
             t.messages.Answers.push_back(mrYes);
             t.SelectRow(Middle + 2);
             t.form->DowngradeRows();
         }},
        {"row move", [](UndoDocument& t) { t.DragRow(Middle, Middle + 5); }},
        {"delete",
         [](UndoDocument& t) {
             // A row without links: the window keeps rows that link ends name.
             t.SelectRow(Middle + 10);
             t.form->DeleteSelectedRows();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectUndoAndRedoGiveBackTheDocuments(c.Edit);
    }
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), "edits_undone_and_redone"));
}

// Typing a predecessor number: the editor's drop-down list of row numbers is the editor's own,
// so neither the saved document nor an undo of the edit holds it.
TEST_F(UndoDocument, ATypedPredecessorUndoneAndRedoneGivesBackTheSavedDocument)
{
    ExpectUndoAndRedoGiveBackTheDocuments(
        [](UndoDocument& t) { t.Type(Middle + 4, ET::etBeforeWork, QString::number(Middle - 1)); });
}

// The first edit after an open shares the snapshot the open took of every row that did not
// change since, and copies the others: the edited row and rows changed meanwhile without an
// undo entry. Undone, the edit gives back the document as it was just before it.
TEST_F(UndoDocument, TheFirstEditAfterAnOpenCopiesOnlyTheRowsThatChanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.gant"));
    struct Case {
        const char* Name;
        // Changes made after the open that record nothing; the rows they change.
        std::function<std::vector<int>(UndoDocument&)> Meanwhile;
    };
    const std::vector<Case> cases{
        {"nothing", [](UndoDocument&) { return std::vector<int>{}; }},
        {"a cell and a bar changed unrecorded",
         [](UndoDocument& t) {
             TUndoBlockGuard block(t.chart()->UndoRedoStack());
             t.Cell(Middle + 3, ET::etTaskName)->SetText(QStringLiteral("Changed quietly"));
             // A colour: the grid shows nothing the bar's dates would make it show again.
             t.Row(Middle - 20)->GetBar(0)->SetColor(clBlue);
             return std::vector<int>{Middle - 20, Middle + 3};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SaveAndOpen(path);
        TGanttUndoRedoStack* stack = chart()->UndoRedoStack();
        ASSERT_EQ(chart()->AbsoluteRowCount(), RowCount);
        EXPECT_TRUE(stack->UndoStack().empty());
        ASSERT_NE(stack->BaseSnapshot(), nullptr);
        std::vector<const TUndoCells*> baseCells;
        std::vector<const TUndoBars*> baseBars;
        for (const TUndoRow& row : stack->BaseSnapshot()->Rows) {
            baseCells.push_back(row.Cells.get());
            baseBars.push_back(row.Bars.get());
        }
        ASSERT_EQ(baseCells.size(), static_cast<size_t>(RowCount));

        std::vector<int> expected = c.Meanwhile(*this);
        const QByteArray before = Document();
        // A text of its own per case: the project saved by the case before holds that case's.
        Type(Middle, ET::etTaskName, QStringLiteral("Renamed: %1").arg(QLatin1String(c.Name)));
        ASSERT_EQ(stack->UndoStack().size(), 1u);
        EXPECT_EQ(stack->BaseSnapshot(), nullptr);
        const TUndoRedoStackEntry& entry = *stack->UndoStack().back();
        ASSERT_EQ(entry.Rows.size(), baseCells.size());
        std::vector<int> copied;
        for (size_t i = 0; i < entry.Rows.size(); ++i)
            if (entry.Rows[i].Cells.get() != baseCells[i] || entry.Rows[i].Bars.get() != baseBars[i])
                copied.push_back(static_cast<int>(i) + 1);
        // The renamed row was as the open left it when the snapshot was taken.
        EXPECT_EQ(copied, expected);

        const QByteArray after = Document();
        form->acUndo->trigger();
        EXPECT_TRUE(SameDocument(Document(), before));
        form->acRedo->trigger();
        EXPECT_TRUE(SameDocument(Document(), after));
    }
}
