// Selection keys pressed on the chart while a refused cell edit is open: bringing the next cell
// into view stores the edit first, the refusal puts the model back (every row and cell made
// anew), and the move then lands on the same place in the rows that are left.

#include <QTest>
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttreecelleditor.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

struct SelectionMoveOverRefusedEdit : TShownMainWindow {
    static constexpr int Rows = 60;
    static constexpr int EditedRow = 20;

    void SetUp() override
    {
        TShownMainWindow::SetUp();
        for (int i = 0; i < Rows; ++i)
            chart()->DataController()->AddRow();
    }
    int BeforeColumn() const { return ColumnOfKind(chart(), ET::etBeforeWork); }
    TGanttCell* EditedCell() const { return chart()->GetAbsoluteGanttRow(EditedRow)->GetGanttCell(BeforeColumn()); }
};

// Where the neighbour of the edited cell is scrolled out of sight before the edit opens.
enum class THide { Nothing, RowAbove, RowBelow, ColumnsLeft };

} // namespace

TEST_F(SelectionMoveOverRefusedEdit, MovesToTheCellItWasHeadingFor)
{
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        THide Hide;
        bool Stores; // whether the move scrolls, which stores the edit first (the first column never scrolls away)
        int Rows;    // sign of the expected row change
        int Columns; // sign of the expected column change
    } cases[] = {
        {Qt::Key_End, Qt::ShiftModifier, THide::Nothing, true, 0, 1},
        {Qt::Key_End, Qt::NoModifier, THide::Nothing, true, 0, 1},
        {Qt::Key_End, Qt::ControlModifier, THide::Nothing, true, 0, 1},
        {Qt::Key_Right, Qt::NoModifier, THide::Nothing, true, 0, 1},
        {Qt::Key_Right, Qt::ShiftModifier, THide::Nothing, true, 0, 0},
        {Qt::Key_Home, Qt::NoModifier, THide::ColumnsLeft, false, 0, -1},
        {Qt::Key_Home, Qt::ShiftModifier, THide::ColumnsLeft, false, 0, -1},
        {Qt::Key_Home, Qt::ControlModifier, THide::ColumnsLeft, false, 0, -1},
        {Qt::Key_Left, Qt::NoModifier, THide::ColumnsLeft, true, 0, -1},
        {Qt::Key_Left, Qt::ShiftModifier, THide::ColumnsLeft, true, 0, -1},
        {Qt::Key_Up, Qt::NoModifier, THide::RowAbove, true, -1, 0},
        {Qt::Key_Up, Qt::ShiftModifier, THide::RowAbove, true, -1, 0},
        {Qt::Key_Down, Qt::NoModifier, THide::RowBelow, true, 1, 0},
        {Qt::Key_Down, Qt::ShiftModifier, THide::RowBelow, true, 0, 0},
        {Qt::Key_PageDown, Qt::NoModifier, THide::Nothing, true, 0, 0},
        {Qt::Key_PageDown, Qt::ShiftModifier, THide::Nothing, true, 0, 0},
        {Qt::Key_PageUp, Qt::NoModifier, THide::Nothing, true, 0, 0},
    };
    int shot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QTest::toString(QKeySequence(c.Key | c.Mods).toString()));
        chart()->SetLeftColumnIndex(0);
        chart()->SetTopRowIndex(0);
        switch (c.Hide) {
        case THide::Nothing:
            break;
        case THide::RowAbove:
            chart()->SetTopRowIndex(EditedRow);
            break;
        case THide::RowBelow:
            // Paging up from the row below leaves the edited row the last one in sight.
            chart()->SetTopRowIndex(EditedRow + 1);
            chart()->ScrollPageUp();
            break;
        case THide::ColumnsLeft:
            chart()->SetLeftColumnIndex(BeforeColumn());
            break;
        }
        messages.Asked.clear();
        TypeIntoCell(chart(), EditedCell(), QStringLiteral("1FS+"), false);
        ASSERT_TRUE(chart()->TreeCellEditor()->Active());

        QTest::keyClick(chart(), c.Key, c.Mods);

        EXPECT_EQ(!messages.Asked.isEmpty(), c.Stores) << "the move stored the edit, which was refused";
        EXPECT_EQ(EditedCell()->Text(), QString()) << "the refused text is not kept";
        EXPECT_EQ(chart()->AbsoluteRowCount(), Rows + 1);
        const TGanttCell* now = chart()->Selection()->GetFirstSelectedCell();
        ASSERT_NE(now, nullptr);
        ASSERT_NE(now->Row(), nullptr);
        const int rowMove = now->Row()->AbsoluteIndex() - EditedRow;
        const int columnMove = now->ColumnIndex() - BeforeColumn();
        if (c.Key != Qt::Key_PageDown && c.Key != Qt::Key_PageUp) {
            EXPECT_EQ((rowMove > 0) - (rowMove < 0), c.Rows);
            EXPECT_EQ((columnMove > 0) - (columnMove < 0), c.Columns);
        }
        if (shot++ == 0) {
            EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-move-over-refused-edit")));
        }
        chart()->TreeCellEditor()->CancelEditor();
    }
}
