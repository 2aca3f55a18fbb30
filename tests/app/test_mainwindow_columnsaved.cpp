// What the column options dialog sets outlives a save and an open: the alignment new cells
// take and the header menu's entries come back from the file as the user left them.

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "col_edit_frm.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

struct ColumnSaved : TShownMainWindow {};

} // namespace

TEST_F(ColumnSaved, TheColumnDialogsCellAlignmentAndMenuEntriesOutliveASaveAndAnOpen)
{
    constexpr int column = 1;
    TDialogRunnerGuard runner([](QDialog* d) {
        auto* dlg = dynamic_cast<TfrmCol_Edit*>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return mrCancel;
        dlg->show();
        dlg->ComboBox_DefaultCellHorizontal->setCurrentIndex(2); // "Center"
        dlg->ComboBox_DefaultCellVertical->setCurrentIndex(0);   // "Up"
        // On the box itself: a check box takes clicks only on its square and its text.
        QTest::mouseClick(dlg->CheckBoxSort, Qt::LeftButton, {}, QPoint(8, dlg->CheckBoxSort->height() / 2));
        EXPECT_FALSE(dlg->CheckBoxSort->isChecked());
        testutil::SaveScreenshot(dlg, QStringLiteral("column-options-cell-alignment"));
        return dlg->PressOK() ? mrOk : mrCancel;
    });
    form->CurrentColumnIndex = column;
    QTest::mouseClick(RibbonCommand(*form, "scButton2"), Qt::LeftButton);
    const TGanttColumn* set = chart()->Columns()->Items(column);
    ASSERT_EQ(set->DefaultCellHorizontalAlignment(), TCellHorzAlign::chaCenter);
    ASSERT_EQ(set->DefaultCellVerticalAlignment(), TCellVerticalAlign::cvaTop);
    ASSERT_FALSE(set->ColumnMenueOptions().Sorting());

    TStandardDialogsGuard dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aligned.gant"));
    dialogs.SaveFile(path);
    QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
    ASSERT_EQ(dialogs.Pending(), 0);

    messages.Asked.clear();
    TfrmMain reopened(QStringList{path});
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
    TGanttChart* chart = reopened.GanttChart1;
    const TGanttColumn* read = chart->Columns()->Items(column);
    EXPECT_EQ(read->DefaultCellHorizontalAlignment(), TCellHorzAlign::chaCenter);
    EXPECT_EQ(read->DefaultCellVerticalAlignment(), TCellVerticalAlign::cvaTop);
    EXPECT_FALSE(read->ColumnMenueOptions().Sorting());
    EXPECT_TRUE(read->ColumnMenueOptions().Filtering());
    // What the user sees of it: a row added after the open aligns that column's cell so.
    chart->DataController()->AddRow();
    const TGanttCell* cell = chart->GetAbsoluteGanttRow(chart->AbsoluteRowCount() - 1)->GetGanttCell(column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->HorzAlignment(), TCellHorzAlign::chaCenter);
    EXPECT_EQ(cell->VertAlignment(), TCellVerticalAlign::cvaTop);
}
