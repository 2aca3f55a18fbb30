// The undo keys as a user presses them, delivered to whatever has the keyboard, so that the
// window's shortcuts get their turn first: in an open cell editor they take back the typing, on
// the grid they undo and redo stored values and never start an edit.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttrows.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"

namespace {

using ET = TGanttColumnEditorType;

struct MainWindowUndoKeys : TShownMainWindow {
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        form->activateWindow();
        form->scGPToolPager1->SetActivePageIndex(0);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Undo puts other cell objects in place: the cell is found again at its place each time.
    TGanttCell* Cell(ET AKind) const
    {
        return chart()->GetAbsoluteGanttRow(1)->GetGanttCell(ColumnOfKind(chart(), AKind));
    }

    void Click(TGanttCell* ACell)
    {
        chart()->Repaint();
        const QPoint at = CenterOf(PaintedCellRect(chart(), ACell));
        QTest::mouseMove(chart(), at);
        QTest::mouseClick(chart(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    // Each key goes where the keyboard is at that moment, as typed keys do.
    static void Press(const QString& AKeys)
    {
        for (QChar c : AKeys)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void Press(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), AKey, AModifiers);
        QApplication::processEvents();
    }

    QString EditorText() const
    {
        QWidget* control = KeysOf(chart()->TreeCellEditor()->CellEditor);
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return combo->currentText();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
            return spin->text();
        auto* edit = qobject_cast<QLineEdit*>(control);
        return edit ? edit->text() : QStringLiteral("<no line edit>");
    }
    size_t Undos() const { return chart()->UndoRedoStack()->UndoStack().size(); }
};

} // namespace

TEST_F(MainWindowUndoKeys, InAnOpenEditorTakeBackTheTypingAndLeaveTheStackAlone)
{
    ASSERT_EQ(QApplication::activeWindow(), form.get());
    // The amount editor takes only what an amount is made of; the keys must still reach it.
    // The grid is widened so that the amount column shows.
    chart()->Columns()->Items(chart()->Columns()->Count() - 1)->SetPropertySelector(ET::etCurrencyEdit);
    form->scSpinEdit1->setValue(1100);
    const struct {
        ET Kind;
        const char* Typed;
    } cases[] = {{ET::etTaskName, "Roof"},  {ET::etAutoDuration, "5"}, {ET::etCurrencyEdit, "12"},
                 {ET::etBeforeWork, "1"}, {ET::etAutoStart, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        Click(Cell(c.Kind));
        Press(Qt::Key_F2);
        ASSERT_TRUE(chart()->TreeCellEditor()->Active());
        const QString opened = EditorText();
        Press(Qt::Key_Escape);
        const size_t undos = Undos();

        Press(QString::fromLatin1(c.Typed));
        ASSERT_TRUE(chart()->TreeCellEditor()->Active());
        ASSERT_NE(EditorText(), opened);
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(chart()->TreeCellEditor()->Active());
        EXPECT_EQ(EditorText(), opened);
        EXPECT_EQ(Undos(), undos);
        Press(Qt::Key_Escape);
    }
}

TEST_F(MainWindowUndoKeys, OnTheGridUndoAndRedoTheStoredValueWithoutStartingAnEdit)
{
    ASSERT_EQ(QApplication::activeWindow(), form.get());
    Click(Cell(ET::etTaskName));
    // The keys land on the grid with a cell selected: Ctrl+Z is the window's, not a typed z.
    ASSERT_EQ(QApplication::focusWidget(), chart());
    const QString before = Cell(ET::etTaskName)->Text();
    Press(QStringLiteral("Walls"));
    Press(Qt::Key_Return);
    ASSERT_EQ(Cell(ET::etTaskName)->Text(), QStringLiteral("Walls"));
    ASSERT_EQ(QApplication::focusWidget(), chart());
    const size_t undos = Undos();

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(chart()->TreeCellEditor()->Active());
    EXPECT_EQ(Cell(ET::etTaskName)->Text(), before);
    EXPECT_EQ(Undos(), undos - 1);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(chart()->TreeCellEditor()->Active());
    EXPECT_EQ(Cell(ET::etTaskName)->Text(), QStringLiteral("Walls"));
    EXPECT_EQ(Undos(), undos);
}
