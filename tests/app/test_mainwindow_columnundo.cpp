// The column options dialog opened from the ribbon over a column of each kind: its OK is one
// undo entry, undone it gives back the saved document as before the dialog and redone as
// after it, cell-editor settings included.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "col_edit_frm.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttlayout.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

void Click(QAbstractButton* AButton)
{
    ASSERT_NE(AButton, nullptr);
    QTest::mouseClick(AButton, Qt::LeftButton);
}

void Pick(QComboBox* ABox, int AIndex)
{
    ASSERT_NE(ABox, nullptr);
    ABox->setCurrentIndex(AIndex);
}

// Two rows with a task bar each, so that every column has cells to click.
struct ColumnUndo : TShownMainWindow {
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        // Every column on screen.
        chart()->SetTreeWidth(1100);
        TGanttDataController* dc = chart()->DataController();
        while (chart()->AbsoluteRowCount() < 2)
            dc->AddRow();
        const TDateTime start = static_cast<int>(chart()->GanttChartView()->StartDate()) + 2;
        for (int i = 0; i < 2; ++i)
            dc->AddTaskBar(start + 3 * i, start + 3 * i + 2, chart()->GetAbsoluteGanttRow(i));
        chart()->UndoRedoStack()->Clear();
    }

    // The saved document without the chart's size, which follows the window, not the undo.
    QByteArray Document() const
    {
        static const QRegularExpression size(QStringLiteral(" GanttChart_(Height|Width)=\"[0-9]+\""));
        return QString::fromUtf8(TGanttProjectFile(chart()).WriteDocument()).remove(size).toUtf8();
    }

    // The column of the kind; a column of another kind becomes one when the chart has none.
    int ColumnFor(ET AKind)
    {
        int column = ColumnOfKind(chart(), AKind);
        if (column < 0) {
            column = ColumnOfKind(chart(), ET::etSingleLineText);
            if (column < 0)
                column = chart()->Columns()->Count() - 1;
            chart()->Columns()->Items(column)->SetPropertySelector(AKind);
            chart()->UndoRedoStack()->Clear();
        }
        return column;
    }

    // A click on the column's cell of the first row picks the column the options open for.
    void ClickCell(int AColumn)
    {
        TGanttCell* cell = chart()->GetAbsoluteGanttRow(0)->GetGanttCell(AColumn);
        chart()->Repaint();
        const QPoint at = CenterOf(PaintedCellRect(chart(), cell));
        SendChartMouse(chart(), QEvent::MouseMove, at, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        ASSERT_EQ(form->CurrentColumnIndex, AColumn);
    }

    // The column's options from the ribbon, changed by AChange and closed with OK.
    void EditColumn(const std::function<void(TfrmCol_Edit&)>& AChange, const QString& AShot = {})
    {
        bool seen = false;
        const auto runner = AnswerDialogs<TfrmCol_Edit>([&](TfrmCol_Edit* dlg) {
            seen = true;
            dlg->show();
            AChange(*dlg);
            if (!AShot.isEmpty()) {
                // The cell tab, where the changes were made.
                if (auto* tabs = dlg->findChild<QTabWidget*>())
                    tabs->setCurrentIndex(tabs->count() - 1);
                testutil::SaveScreenshot(dlg, AShot);
            }
            return dlg->PressOK() ? mrOk : mrCancel;
        });
        QTest::mouseClick(RibbonCommand(*form, "scButton2"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(seen);
    }

    void Undo() { QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton); }
    void Redo() { QTest::mouseClick(RibbonCommand(*form, "RedoButton"), Qt::LeftButton); }
};

} // namespace

TEST_F(ColumnUndo, UndoAndRedoOfTheColumnOptionsGiveBackEveryCellEditorSetting)
{
    struct Case {
        const char* Name;
        ET Kind;
        std::function<void(TfrmCol_Edit&)> Change;
    };
    const std::vector<Case> cases{
        {"end date", ET::etAutoEnd,
         [](TfrmCol_Edit& d) {
             Pick(d.ComboBoxDateFormat, 0);
             Click(d.CheckBoxShowCalWeeks);
             Click(d.CheckBoxHandleTaskBars);
         }},
        {"start date", ET::etAutoStart,
         [](TfrmCol_Edit& d) {
             Pick(d.ComboBoxDateFormat, 0);
             Click(d.CheckBoxShowCalWeeks);
         }},
        {"free date", ET::etDateTime,
         [](TfrmCol_Edit& d) {
             Pick(d.ComboBoxDateFormat, 0);
             Pick(d.ComboBoxKind, 0);
             Click(d.CheckBoxShowCalWeeks);
         }},
        {"duration", ET::etAutoDuration,
         [](TfrmCol_Edit& d) {
             Click(d.CheckBoxHandleTaskBars);
             Click(d.CheckBoxAsWorkingTime);
             Click(d.IncludeBarBoxes[1]);
         }},
        {"whole number", ET::etSpinEdit,
         [](TfrmCol_Edit& d) {
             TypeInto(d.Edit_MinValue, QStringLiteral("-3"));
             TypeInto(d.Edit_MaxValue, QStringLiteral("9"));
         }},
        {"currency", ET::etCurrencyEdit, [](TfrmCol_Edit& d) { TypeInto(d.EditCurrencyEdit, QStringLiteral("CHF")); }},
        {"several lines", ET::etMultiLineText, [](TfrmCol_Edit& d) { Pick(d.ComboBoxScrollBars, 3); }},
        {"button", ET::etButtonEdit,
         [](TfrmCol_Edit& d) {
             TypeInto(d.Edit2, QStringLiteral("Go"));
             Click(d.CheckBoxCellEditorAutoComplete);
         }},
        {"one line", ET::etSingleLineText, [](TfrmCol_Edit& d) { Click(d.CheckBoxCellEditorAutoComplete); }},
        {"choices", ET::etComboBox, [](TfrmCol_Edit& d) { Click(d.CheckBoxCellEditorAutoComplete); }},
        {"indicator", ET::etIndicator,
         [](TfrmCol_Edit& d) {
             Pick(d.ComboBoxDrawStyle, 0);
             Click(d.CheckBoxDrawVerticalLines);
             Click(d.CheckBoxShowInactiveGlyph);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int column = ColumnFor(c.Kind);
        ClickCell(column);
        const QByteArray before = Document();
        const std::size_t entries = chart()->UndoRedoStack()->UndoStack().size();
        EditColumn(c.Change, QStringLiteral("column-options-") + QString::fromLatin1(c.Name).replace(' ', '-'));
        const QByteArray after = Document();
        ASSERT_FALSE(SameDocument(after, before));
        ASSERT_EQ(chart()->UndoRedoStack()->UndoStack().size(), entries + 1);
        Undo();
        EXPECT_TRUE(SameDocument(Document(), before));
        Redo();
        EXPECT_TRUE(SameDocument(Document(), after));
    }
}

// Settings the dialog gave a date column outlive the undo of a later, unrelated edit.
TEST_F(ColumnUndo, UndoOfALaterEditKeepsTheDateColumnsSettings)
{
    const int column = ColumnFor(ET::etAutoEnd);
    ClickCell(column);
    EditColumn([](TfrmCol_Edit& d) {
        Pick(d.ComboBoxDateFormat, 0);
        Click(d.CheckBoxShowCalWeeks);
    });
    const QByteArray set = Document();
    TypeIntoCell(chart(), chart()->GetAbsoluteGanttRow(1)->GetGanttCell(ColumnFor(ET::etTaskName)),
                 QStringLiteral("Roof"));
    ASSERT_FALSE(SameDocument(Document(), set));
    Undo();
    EXPECT_TRUE(SameDocument(Document(), set));
    const auto* editor = dynamic_cast<TAutoDateEditProperties*>(chart()->Columns()->Items(column)->CellEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->DateFormat(), TDTDateFormat::dfLong);
    EXPECT_TRUE(editor->ShowCalWeeks());
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("column-options-undone-edit")));
}
