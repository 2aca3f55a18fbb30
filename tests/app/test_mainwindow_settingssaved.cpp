// What the property dialogs set for things still to come outlives a save and an open: the
// alignment a column gives new cells, its header menu's entries, and the colour new task bars
// take when drawn as milestones come back from the file as the user left them.

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "barsoptionsedit_frm.h"
#include "col_edit_frm.h"
#include "ganttbasebars.h"
#include "ganttchartview.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttoptions.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "standarddialogs.h"
#include "testutil.h"
#include <QTabWidget>

namespace {

struct SettingsSaved : TShownMainWindow {
    QTemporaryDir dir;

    // Saved through Save As and opened in a window of its own, as a user reopens it later.
    std::unique_ptr<TfrmMain> SavedAndReopened(const QString& AName)
    {
        TStandardDialogsGuard dialogs;
        const QString path = dir.filePath(AName);
        dialogs.SaveFile(path);
        QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
        EXPECT_EQ(dialogs.Pending(), 0);
        messages.Asked.clear();
        auto reopened = std::make_unique<TfrmMain>(QStringList{path});
        EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
        return reopened;
    }
};

} // namespace

TEST_F(SettingsSaved, TheColumnDialogsCellAlignmentAndMenuEntriesOutliveASaveAndAnOpen)
{
    constexpr int column = 1;
    const auto runner = AnswerDialogs<TfrmCol_Edit>([](TfrmCol_Edit* dlg) {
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

    const auto reopened = SavedAndReopened(QStringLiteral("aligned.gant"));
    TGanttChart* chart = reopened->GanttChart1;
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

TEST_F(SettingsSaved, TheMilestoneColourOfNewTaskBarsOutlivesASaveAndAnOpen)
{
    constexpr TColor picked = 0x7F2A91;
    TStandardDialogsGuard colours;
    colours.Color(picked);
    const auto runner = AnswerDialogs<TfrmBarsOptionsEdit>([](TfrmBarsOptionsEdit* dlg) {
        dlg->show();
        for (int i = 0; i < dlg->PageControl1->count(); ++i)
            if (dlg->PageControl1->widget(i)->isAncestorOf(dlg->spdFMileStoneTaskBarColor))
                dlg->PageControl1->setCurrentIndex(i);
        QTest::mouseClick(dlg->spdFMileStoneTaskBarColor, Qt::LeftButton);
        testutil::SaveScreenshot(dlg, QStringLiteral("bar-options-milestone-colour"));
        return dlg->PressOK() ? mrOk : mrCancel;
    });
    form->ChartOptionsClick();
    ASSERT_EQ(colours.Pending(), 0);
    ASSERT_EQ(chart()->OptionsView()->DefaultTaskBarOptions()->MileStoneTaskBarColor(), picked);

    const auto reopened = SavedAndReopened(QStringLiteral("milestone-colour.gant"));
    TGanttChart* chart = reopened->GanttChart1;
    EXPECT_EQ(chart->OptionsView()->DefaultTaskBarOptions()->MileStoneTaskBarColor(), picked);
    // What the user sees of it: a task bar drawn after the open takes it.
    TGanttDataController* dc = chart->DataController();
    dc->AddRow();
    TGanttRow* row = chart->GetAbsoluteGanttRow(chart->AbsoluteRowCount() - 1);
    const TDateTime start = chart->GanttChartView()->StartDate();
    auto* bar = dynamic_cast<TGanttTaskBar*>(dc->AddTaskBar(start + 1, start + 2, row));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->MileStoneTaskBarColor(), picked);
}
