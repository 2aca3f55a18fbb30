// The chart's keys, typed into a shown chart.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "../core/schedulefixture.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttshadowbars.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"

using ET = TGanttColumnEditorType;

namespace {

// Three rows under two text columns, the second read-only, and a task bar in each row.
class ChartKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(1000, 500);
        chart->setGeometry(0, 0, 1000, 500);
        chart->SetTreeWidth(400);
        // Columns are indexed from 0 in the order added, so Items(1) is the second column; End can
        // still select it, but Delete and the editor leave its cells alone.
        chart->Columns()->Add(ET::etSingleLineText)->SetWidth(150);
        chart->Columns()->Add(ET::etSingleLineText)->SetWidth(150);
        chart->Columns()->Items(1)->SetReadOnly(true);
        for (int i = 0; i < 3; ++i) {
            TGanttRow* row = Controller()->AddRow();
            row->GetGanttCell(0)->SetText(QStringLiteral("Task %1").arg(i + 1));
            row->GetGanttCell(1)->SetText(QStringLiteral("fixed %1").arg(i + 1));
            // Each row gets one two-day task bar, one day later than the row above: row 2 spans
            // Mon + 2 to Mon + 4. BarOf reads this bar back as Bar(0).
            Controller()->AddTaskBar(Mon + i, Mon + i + 2, row);
        }
        host.show();
        // Cleared after building, so UndoCount() counts only what the keys under test record, and
        // a single Delete reads as 1.
        Undo()->Clear();
        chart->Repaint();
    }

    TGanttDataController* Controller() { return chart->DataController(); }
    TGanttUndoRedoStack* Undo() { return chart->UndoRedoStack(); }
    int UndoCount() { return static_cast<int>(Undo()->UndoStack().size()); }
    TGanttRow* Row(int i) { return chart->GetAbsoluteGanttRow(i); }
    TGanttCell* Cell(int row, int column) { return Row(row)->GetGanttCell(column); }
    TGanttBaseBar* BarOf(int row) { return Row(row)->Bar(0); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(chart, key, modifiers);
    }

    QWidget host;
    // Parented to host, which deletes it through Qt ownership; host is declared first, so it
    // already exists when this initializer runs.
    TGanttChart* chart = new TGanttChart(&host);
};

// From Cell(0, 0), Down moves one row, Shift+Down adds the next row's cell, and a plain Up drops
// back to one cell. With two columns End lands on column 1, the read-only one, so moving the
// selection ignores read-only.
TEST_F(ChartKeys, ArrowsHomeAndEndMoveTheSelectionAndShiftExtendsIt)
{
    TGanttSelection* selection = chart->Selection();
    selection->SelectCell(Cell(0, 0));

    Key(Qt::Key_Down);
    EXPECT_EQ(selection->SelectedCells(), std::vector<TGanttCell*>{Cell(1, 0)});
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selection->SelectedCells(), (std::vector<TGanttCell*>{Cell(1, 0), Cell(2, 0)}));
    Key(Qt::Key_Up);
    EXPECT_EQ(selection->SelectedCells().size(), 1u);
    Key(Qt::Key_End);
    EXPECT_EQ(selection->GetFirstSelectedCell()->ColumnIndex(), 1);
    Key(Qt::Key_Home);
    EXPECT_EQ(selection->GetFirstSelectedCell()->ColumnIndex(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(selection->GetFirstSelectedCell()->ColumnIndex(), 1);
}

TEST_F(ChartKeys, PageKeysPageTheRowsAndArrowsKeepTheSelectionInView)
{
    // Forty more rows make 43, more than the chart shows at once, so the page keys have room to
    // scroll; Repaint lays the new rows out first.
    for (int i = 0; i < 40; ++i)
        Controller()->AddRow();
    chart->Repaint();
    TGanttSelection* selection = chart->Selection();
    selection->SelectCell(Cell(0, 0));
    const auto selectedRow = [&] { return selection->GetFirstSelectedCell()->Row()->VisibleIndex(); };

    // PageDown scrolls the rows and puts the selection on the new top row, keeping its column.
    Key(Qt::Key_PageDown);
    ASSERT_GT(chart->TopRowIndex(), 0);
    EXPECT_EQ(selectedRow(), chart->TopRowIndex());
    EXPECT_EQ(selection->GetFirstSelectedCell()->ColumnIndex(), 0);
    // Five more pages reach the end: the top row stops at MaxTopRowIndex, and the selection goes
    // to the last visible row instead of the top one.
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_PageDown);
    EXPECT_EQ(chart->TopRowIndex(), chart->MaxTopRowIndex());
    EXPECT_EQ(selectedRow(), chart->VisibleRowCount() - 1);  // at the end: the last row
    Key(Qt::Key_PageUp);
    EXPECT_LT(chart->TopRowIndex(), chart->MaxTopRowIndex());
    EXPECT_EQ(selectedRow(), chart->TopRowIndex());

    // Down past the last fully shown row scrolls it into view.
    chart->SetTopRowIndex(0);
    selection->SelectCell(Cell(0, 0));
    chart->Repaint();
    for (int i = 0; i < 25; ++i)
        Key(Qt::Key_Down);
    // 25 single steps from row 0 land on visible row 25, and the top row must have moved to show
    // it.
    EXPECT_EQ(selectedRow(), 25);
    EXPECT_GT(chart->TopRowIndex(), 0);
    // The painted cell must lie below the top edge and end at least 17 pixels above the chart's
    // bottom.
    const TRect shown = PaintedCellRect(Cell(25, 0)->Owner(), Cell(25, 0));
    EXPECT_GT(shown.Top, 0);
    EXPECT_LE(shown.Bottom, chart->height() - 17);
}

TEST_F(ChartKeys, EnterF2AndTypingOpenTheEditorOnTheFirstSelectedCell)
{
    TGanttTreeCellEditor* editor = chart->TreeCellEditor();
    // The umlaut case sends Qt::Key_unknown with only the text, so the editor must open from the
    // typed text, not from a key code; '$' is typed text that opens nothing.
    const struct {
        const char* what;
        std::function<void()> type;
        bool opens;
        QString startsWith;
    } cases[] = {
        {"Enter", [&] { Key(Qt::Key_Return); }, true, QString()},
        {"F2", [&] { Key(Qt::Key_F2); }, true, QString()},
        {"letter", [&] { QTest::keyClick(chart, 'a'); }, true, QStringLiteral("a")},
        {"umlaut", [&] { QTest::sendKeyEvent(QTest::Click, chart, Qt::Key_unknown, QStringLiteral("\u00F6"), {}); },
         true, QStringLiteral("\u00F6")},
        {"dollar", [&] { QTest::keyClick(chart, '$'); }, false, QString()},
    };
    // Each case selects Cell(1, 0) afresh, types once and checks whether the editor opened on that
    // cell; for typed characters the line edit must start with that character.
    for (const auto& c : cases) {
        chart->Selection()->SelectCell(Cell(1, 0));
        c.type();
        EXPECT_EQ(editor->Active(), c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(editor->Cell(), Cell(1, 0)) << c.what;
            auto* edit = qobject_cast<QLineEdit*>(editor->CellEditor.data());
            ASSERT_NE(edit, nullptr) << c.what;
            if (!c.startsWith.isEmpty()) {
                EXPECT_TRUE(edit->text().startsWith(c.startsWith)) << c.what << edit->text().toStdString();
            }
        }
        // Cancelled after every case, even when it never opened, so the next case starts with a
        // closed editor.
        editor->CancelEditor();
    }

    // Not in a read-only column, and Enter not when the option is off.
    chart->Selection()->SelectCell(Cell(0, 1));
    Key(Qt::Key_Return);
    EXPECT_FALSE(editor->Active());
    chart->OptionsBehaviour()->SetTreeCellEditOnEnter(false);
    chart->Selection()->SelectCell(Cell(0, 0));
    Key(Qt::Key_Return);
    EXPECT_FALSE(editor->Active());
}

TEST_F(ChartKeys, DeleteRemovesTheBarUnderTheMouseOnce)
{
    // Bar 0 is selected but bar 1 is under the mouse: Delete acts on the hot bar only, so row 1
    // loses its bar and row 0 keeps its own.
    TGanttBaseBar* selected = BarOf(0);
    selected->SetSelected(true);
    chart->Mouse().SetLastHot(BarOf(1));
    Key(Qt::Key_Delete);
    EXPECT_EQ(Row(1)->BarCount(), 0);
    EXPECT_EQ(Row(0)->BarCount(), 1);
    // The hot reference is cleared, since the bar it named is gone.
    EXPECT_EQ(chart->Mouse().LastHot(), nullptr);
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_EQ(Undo()->UndoStack().back()->Caption, ResStr(TResId::rsDeleteBar));
    Undo()->Clear();

    // A shadow bar stays.
    TGanttBaseBar* shadow = Controller()->AddShadowTaskBar(Mon, Mon + 1, Row(2));
    Undo()->Clear();
    ASSERT_NE(shadow, nullptr);
    chart->Mouse().SetLastHot(shadow);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Row(2)->BarCount(), 2);
    EXPECT_EQ(UndoCount(), 0);
}

// A handler may refuse the deletion; then nothing was done and nothing is recorded.
TEST_F(ChartKeys, ARefusedOrSuppressedDeletionLeavesNoUndoEntry)
{
    // The before-delete handler sets cancel, so the hot bar stays and nothing is pushed.
    chart->OnBeforeBarDelete = [](TGanttBaseBar*, bool& cancel) { cancel = true; };
    chart->Mouse().SetLastHot(BarOf(0));
    Key(Qt::Key_Delete);
    EXPECT_EQ(Row(0)->BarCount(), 1);
    EXPECT_EQ(UndoCount(), 0);

    chart->OnBeforeBarDelete = nullptr;
    // The key handler sees Delete as VK::DELETE_; setting the key to 0 swallows it before the
    // chart deletes anything.
    chart->OnKeyDown = [](TObject*, int& key, TShiftState) {
        if (key == VK::DELETE_)
            key = 0;
    };
    chart->Mouse().SetLastHot(BarOf(0));
    Key(Qt::Key_Delete);
    EXPECT_EQ(Row(0)->BarCount(), 1);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(ChartKeys, DeleteOverACellClearsTheSelectedCellsItMayInOneStep)
{
    // Of the cells the range selects, the handler refuses Cell(1, 0) and column 1 is read-only, so
    // only Cell(0, 0) is cleared.
    chart->Selection()->SelectRange(0, 1, TSelectionAddMode::omDefaultSelect);
    chart->OnCellAllowEdit = [&](TGanttCell* cell, bool& canEdit) { canEdit = cell != Cell(1, 0); };
    chart->Mouse().SetLastHot(Cell(0, 0));
    QStringList notices;
    chart->OnDataModified = [&](TObject*, const QString& action) { notices << action; };
    Key(Qt::Key_Delete);

    EXPECT_EQ(Cell(0, 0)->Text(), QString());
    EXPECT_EQ(Cell(1, 0)->Text(), QStringLiteral("Task 2"));  // refused
    EXPECT_EQ(Cell(0, 1)->Text(), QStringLiteral("fixed 1"));  // read-only column
    // All cleared cells share one undo entry, and OnDataModified hears the same caption.
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_EQ(Undo()->UndoStack().back()->Caption, ResStr(TResId::rsRemoveCellContent));
    EXPECT_TRUE(notices.contains(ResStr(TResId::rsRemoveCellContent)));

    // Nothing it may clear: nothing recorded.
    chart->Selection()->SelectCell(Cell(1, 0));
    // Only the refused cell is selected now, so nothing changes and the count stays at the 1 from
    // before.
    Key(Qt::Key_Delete);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(ChartKeys, DeleteOverARowDeletesTheFullySelectedRows)
{
    chart->OptionsBehaviour()->SetDeleteRows(true);
    chart->OptionsBehaviour()->SetDeleteCellContent(false);
    chart->Selection()->SelectRow(1);
    TGanttRow* last = Row(2);
    // The mouse is over row 0, but row 1 is the selected one: the selected row goes, and the old
    // row 2 moves up to index 1.
    chart->Mouse().SetLastHot(Row(0));
    Key(Qt::Key_Delete);
    EXPECT_EQ(chart->AbsoluteRowCount(), 2);
    EXPECT_EQ(Row(1), last);
}

TEST_F(ChartKeys, DeleteRemovesTheSelectedLink)
{
    TBarConnection* link = Controller()->AddConnection(BarOf(0), BarOf(2), TBarConnectionType::bcFinishToStart, false);
    ASSERT_NE(link, nullptr);
    link->SetSelected(true);
    // The link is marked selected on itself and in the selection; with no hot object, Delete falls
    // to it and also clears the selected link.
    chart->Selection()->SetSelectedConnection(link);
    chart->Mouse().SetLastHot(nullptr);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Controller()->ConnectionsCount(), 0);
    EXPECT_EQ(chart->Selection()->SelectedConnection(), nullptr);
}

TEST_F(ChartKeys, InsertAppendsOrInsertsBeforeTheRowUnderTheMouseWithItsLook)
{
    Key(Qt::Key_Insert);
    EXPECT_EQ(chart->AbsoluteRowCount(), 3);  // off by default

    chart->OptionsBehaviour()->SetInsertRows(true);
    // With nothing under the mouse, Insert appends an empty row at index 3.
    chart->Mouse().SetLastHot(nullptr);
    Key(Qt::Key_Insert);
    ASSERT_EQ(chart->AbsoluteRowCount(), 4);
    EXPECT_EQ(Cell(3, 0)->Text(), QString());

    TGanttRow* hot = Row(1);
    hot->SetHeight(40);
    hot->SetColor(0x00FF00);
    // A hot row and a hot cell of it both count as the row under the mouse. The new row takes the
    // hot row's index, pushes it down one and copies its height and colour. The index is read on
    // each pass, since the first pass moves hot from 1 to 2.
    for (const TGanttHit over : {TGanttHit(hot), TGanttHit(hot->GetGanttCell(1))}) {
        chart->Mouse().SetLastHot(over);
        const int index = hot->AbsoluteIndex();
        Key(Qt::Key_Insert);
        TGanttRow* made = Row(index);
        ASSERT_NE(made, hot);
        EXPECT_EQ(Row(index + 1), hot);
        EXPECT_EQ(made->Height(), 40);
        EXPECT_EQ(made->Color(), 0x00FF00u);
    }
}

// A drag works on copies until the release, which records it; Escape throws the copies away
// and records nothing.
TEST_F(ChartKeys, EscapeCancelsADragAndLeavesNoUndoEntry)
{
    chart->GanttChartView()->SetStartDate(Mon - 1);
    // Pushing and then undoing an entry leaves one redo entry; the checks after Escape expect it
    // still to be there.
    Undo()->PushUndo(QStringLiteral("earlier"));
    Undo()->Undo();
    ASSERT_EQ(Undo()->RedoStack().size(), 1u);
    chart->Repaint();
    TGanttBaseBar* bar = BarOf(0);
    const TDateTime start = bar->StartDate();
    const TRect r = PaintedBar(bar).Rect;
    const QPoint grip((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);

    QTest::mouseMove(chart, grip);
    QTest::mousePress(chart, Qt::LeftButton, {}, grip);
    // Two moves, to 20 and then 50 pixels right, turn the press into a bar move with copies in
    // OpBars and nothing recorded yet.
    QTest::mouseMove(chart, grip + QPoint(20, 0));
    QTest::mouseMove(chart, grip + QPoint(50, 0));
    ASSERT_EQ(chart->OperationMode(), TOperationMode::omMoveBar);
    EXPECT_EQ(UndoCount(), 0);
    ASSERT_FALSE(Row(0)->OpBars().empty());

    Key(Qt::Key_Escape);
    // Escape returns to selecting, drops the copies, clears the bar's active mark and the pressed
    // object, and leaves both undo stacks as they were.
    EXPECT_EQ(chart->OperationMode(), TOperationMode::omSelecting);
    EXPECT_TRUE(Row(0)->OpBars().empty());
    EXPECT_FALSE(bar->OpActive());
    EXPECT_EQ(chart->Mouse().Pressed(), nullptr);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(Undo()->RedoStack().size(), 1u);

    // The rest of the gesture changes nothing.
    QTest::mouseMove(chart, grip + QPoint(80, 0));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, grip + QPoint(80, 0));
    EXPECT_EQ(bar->StartDate(), start);
    EXPECT_EQ(UndoCount(), 0);
}

} // namespace
