// Undo and redo keep the rows the user looks at: a change that shows stays where it is, one
// that lies outside the rows shown is brought in at the edge of the view nearest to them.

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "mainwindowtests.h"
#include "plannernetwork.h"

namespace {

using ET = TGanttColumnEditorType;

constexpr int kTasks = 5024;

struct MainWindowUndoView : TShownMainWindow {
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        form->activateWindow();
        form->scGPToolPager1->SetActivePageIndex(0);
        plannernet::Build(*chart(), kTasks);
        chart()->SetTopRowIndex(0);
        chart()->Repaint();
    }

    // The default project's row and the tasks after it.
    int Rows() const { return chart()->AbsoluteRowCount(); }
    int NameColumn() const { return ColumnOfKind(chart(), ET::etTaskName); }
    QString Name(int ARow) const { return chart()->GetAbsoluteGanttRow(ARow)->GetGanttCell(NameColumn())->Text(); }

    // The keys go where the keyboard is, so that the window's shortcuts get their turn first.
    static void Press(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), AKey, AModifiers);
        QApplication::processEvents();
    }

    // A click on the column's header selects the whole column; the ribbon's Paste then puts
    // the clipboard's text into every cell of it.
    void PasteIntoWholeNameColumn(const QString& AText)
    {
        chart()->Repaint();
        const QPoint header = CenterOf(PaintedColumn(chart()->Columns()->Items(NameColumn())).HeaderRect);
        QTest::mouseMove(chart(), header);
        QTest::mouseClick(chart(), Qt::LeftButton, Qt::NoModifier, header);
        ASSERT_EQ(chart()->Selection()->SelectedCells().size(), static_cast<size_t>(Rows()));
        QApplication::clipboard()->setText(AText);
        QTest::mouseClick(RibbonCommand(*form, "scButton43"), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Types a new name into the row's cell, scrolled to as a user scrolls to it.
    void RenameRow(int ARow, const QString& AText)
    {
        chart()->SetTopRowIndex(ARow);
        chart()->Repaint();
        TypeIntoCell(chart(), chart()->GetAbsoluteGanttRow(ARow)->GetGanttCell(NameColumn()), AText);
        QApplication::processEvents();
    }

    // The row is drawn whole between the header and the horizontal scroll bar.
    bool FullyShown(int ARow)
    {
        chart()->Repaint();
        const TRowLayout& painted = PaintedRow(chart(), chart()->GetAbsoluteGanttRow(ARow));
        return painted.Drawed && painted.TreeRect.Top >= chart()->GetHeaderHeight() &&
               painted.TreeRect.Bottom <= chart()->ClientHeight() - TGanttChart::ScrollBarBand;
    }
};

} // namespace

TEST_F(MainWindowUndoView, UndoAndRedoOfAPasteIntoAWholeColumnKeepTheFirstShownRow)
{
    const QString last = QStringLiteral("Task %1").arg(kTasks);
    ASSERT_EQ(Name(Rows() - 1), last);
    // Pasted while the last rows show; the user then scrolls elsewhere and undoes there.
    for (const int top : {0, Rows() / 2}) {
        SCOPED_TRACE(top);
        chart()->SetTopRowIndex(chart()->MaxTopRowIndex());
        PasteIntoWholeNameColumn(QStringLiteral("Checked"));
        ASSERT_EQ(Name(1), QStringLiteral("Checked"));
        ASSERT_EQ(Name(Rows() - 1), QStringLiteral("Checked"));
        chart()->SetTopRowIndex(top);
        chart()->Repaint();

        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Name(1), QStringLiteral("Task 1"));
        EXPECT_EQ(Name(Rows() - 1), last);
        EXPECT_EQ(chart()->TopRowIndex(), top);

        // Redo likewise, wherever the user looks then.
        chart()->SetTopRowIndex(top + 7);
        chart()->Repaint();
        Press(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Name(Rows() - 1), QStringLiteral("Checked"));
        EXPECT_EQ(chart()->TopRowIndex(), top + 7);

        Press(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(Name(Rows() - 1), last);
    }
}

TEST_F(MainWindowUndoView, AnUndoneChangeOutsideTheViewIsBroughtInAtTheNearestEdge)
{
    const struct {
        const char* Name;
        int Changed;  // the row whose name changes
        int Top;      // where the user looks when undoing
    } cases[] = {
        {"below the view", kTasks - 500, 0},
        {"above the view", 10, kTasks / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString before = Name(c.Changed);
        RenameRow(c.Changed, QStringLiteral("Renamed"));
        ASSERT_EQ(Name(c.Changed), QStringLiteral("Renamed"));

        for (const bool undo : {true, false}) {
            SCOPED_TRACE(undo ? "undo" : "redo");
            chart()->SetTopRowIndex(c.Top);
            chart()->Repaint();
            ASSERT_FALSE(FullyShown(c.Changed));
            Press(undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(Name(c.Changed), undo ? before : QStringLiteral("Renamed"));
            EXPECT_TRUE(FullyShown(c.Changed));
            // As near as it can be to where the user was: at the edge of the view that faced it.
            if (c.Changed > c.Top)
                EXPECT_FALSE(FullyShown(c.Changed + 1));
            else
                EXPECT_EQ(chart()->TopRowIndex(), c.Changed);
        }
        Press(Qt::Key_Z, Qt::ControlModifier);
    }
}
