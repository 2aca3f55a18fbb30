// Column commands of the ribbon given while a cell edit is open: the edit is stored first, in the
// cell it was typed into, before any column moves, appears or goes; a text the cell refuses keeps
// its editor and holds the command back.

#include <QCheckBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "col_edit_frm.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttrows.h"
#include "gantttreecelleditor.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

struct ColumnCommandOverEdit : TShownMainWindow {
    void Build()
    {
        form = std::make_unique<TfrmMain>();
        TShownMainWindow::SetUp();
        while (chart()->AbsoluteRowCount() < 2)
            Ribbon("scButton16");
        chart()->Repaint();
        messages.Asked.clear();
    }

    void Ribbon(const char* AId)
    {
        form->scGPToolPager1->SetActivePageIndex(0);
        QTest::mouseClick(RibbonCommand(*form, AId), Qt::LeftButton);
        QApplication::processEvents();
    }

    TGanttCell* Cell(int ARow, ET AKind) const
    {
        return chart()->GetAbsoluteGanttRow(ARow)->GetGanttCell(ColumnOfKind(chart(), AKind));
    }

    std::vector<ET> Kinds() const
    {
        std::vector<ET> kinds;
        for (int c = 0; c < chart()->Columns()->Count(); ++c)
            kinds.push_back(chart()->Columns()->Items(c)->PropertySelector());
        return kinds;
    }
};

struct TColumnCommand {
    const char* Name;
    const char* Id;
    // Moves the name column first, so that the command has somewhere to take it.
    bool NameColumnSecond = false;
};

const TColumnCommand kCommands[] = {
    {"add column", "scButton28"},
    {"insert column", "scButton32"},
    {"delete column", "scButton31"},
    {"move column left", "scButton30", true},
    {"move column right", "scButton29"},
};

} // namespace

// The typed name lands in its own cell, the editor is gone, and one undo takes back the column
// command alone, leaving the name.
TEST_F(ColumnCommandOverEdit, StoresTheEditInItsCellFirst)
{
    for (const TColumnCommand& c : kCommands) {
        SCOPED_TRACE(c.Name);
        Build();
        if (c.NameColumnSecond) {
            chart()->Selection()->SelectCell(Cell(1, ET::etTaskName));
            Ribbon("scButton29");
            ASSERT_EQ(ColumnOfKind(chart(), ET::etTaskName), 1);
        }
        const std::vector<ET> before = Kinds();
        TypeIntoCell(chart(), Cell(1, ET::etTaskName), QStringLiteral("Walls"), false);
        ASSERT_TRUE(chart()->TreeCellEditor()->Active());

        Ribbon(c.Id);

        EXPECT_FALSE(chart()->TreeCellEditor()->Active()) << "the editor outlives the command";
        EXPECT_TRUE(messages.Asked.isEmpty());
        EXPECT_NE(Kinds(), before) << "the command ran";
        if (ColumnOfKind(chart(), ET::etTaskName) >= 0) {
            EXPECT_EQ(Cell(1, ET::etTaskName)->Text(), QStringLiteral("Walls"));
        }
        chart()->Repaint();
        if (&c == kCommands + 3) {
            EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-column-moved-after-edit")));
        }

        QTest::keyClick(chart(), Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(Kinds(), before) << "undo takes back the column command";
        EXPECT_EQ(Cell(1, ET::etTaskName)->Text(), QStringLiteral("Walls")) << "undo keeps the stored edit";
    }
}

TEST_F(ColumnCommandOverEdit, ARefusedTextHoldsTheCommandBack)
{
    for (const TColumnCommand& c : kCommands) {
        SCOPED_TRACE(c.Name);
        Build();
        // The duration column is the second one: every command has somewhere to take it.
        TypeIntoCell(chart(), Cell(1, ET::etAutoDuration), QStringLiteral("abc"), false);
        const std::vector<ET> before = Kinds();
        ASSERT_TRUE(chart()->TreeCellEditor()->Active());

        Ribbon(c.Id);

        EXPECT_EQ(messages.Asked.size(), 1) << "the refused text is reported";
        EXPECT_TRUE(chart()->TreeCellEditor()->Active()) << "the refused text stays in its editor";
        EXPECT_EQ(chart()->TreeCellEditor()->Cell(), Cell(1, ET::etAutoDuration));
        EXPECT_EQ(Kinds(), before) << "the command waits for the edit";
        chart()->TreeCellEditor()->CancelEditor();
    }
}

// The column's options hide the column whose cell is being edited: the text is stored first.
TEST_F(ColumnCommandOverEdit, HidingTheEditedColumnStoresTheEditFirst)
{
    Build();
    TGanttCell* name = Cell(1, ET::etTaskName);
    const QPoint at = CenterOf(PaintedCellRect(chart(), name));
    SendChartMouse(chart(), QEvent::MouseMove, at, Qt::NoButton);
    SendChartMouse(chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendChartMouse(chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_EQ(form->CurrentColumnIndex, ColumnOfKind(chart(), ET::etTaskName));
    TypeIntoCell(chart(), name, QStringLiteral("Walls"), false);
    ASSERT_TRUE(chart()->TreeCellEditor()->Active());

    bool seen = false;
    TDialogRunnerGuard runner([&](QDialog* d) {
        auto* dlg = dynamic_cast<TfrmCol_Edit*>(d);
        if (!dlg)
            return mrCancel;
        seen = true;
        dlg->show();
        dlg->CheckBox2->setChecked(false);
        return dlg->PressOK() ? mrOk : mrCancel;
    });
    Ribbon("scButton2");
    ASSERT_TRUE(seen);

    EXPECT_FALSE(chart()->Columns()->Items(ColumnOfKind(chart(), ET::etTaskName))->Visible());
    EXPECT_FALSE(chart()->TreeCellEditor()->Active()) << "the editor stays over a hidden column";
    EXPECT_EQ(Cell(1, ET::etTaskName)->Text(), QStringLiteral("Walls"));
    Ribbon("UndoButton");
    EXPECT_TRUE(chart()->Columns()->Items(ColumnOfKind(chart(), ET::etTaskName))->Visible());
    EXPECT_EQ(Cell(1, ET::etTaskName)->Text(), QStringLiteral("Walls")) << "undo keeps the stored edit";
}
