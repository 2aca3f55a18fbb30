// The main window driven headless: ribbon buttons pressed with QTest, the model checked.

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "messages.h"
#include "testutil.h"

namespace {

struct MainWindow : ::testing::Test {
    TScriptedMessageService messages;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>();

    void SetUp() override
    {
        form->resize(1400, 800);
        form->show();
        QApplication::processEvents();
    }
    TGanttChart* chart() const { return form->GanttChart1; }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

} // namespace

TEST_F(MainWindow, StartsWithTheDefaultEmptyProject)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("NewProject1        Quorvatel"));
    EXPECT_EQ(form->OpenOrNew, NewGanttFile);
    EXPECT_FALSE(form->Modified());
    EXPECT_FALSE(form->PrintPreviewModified);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 1);
    ASSERT_EQ(chart()->Columns()->Count(), 6);
    const QStringList captions{"Task Name", "Duration", "Predecessors", "Start date", "End date", "Notes"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chart()->Columns()->Items(i)->Caption(), captions[i]);
    EXPECT_EQ(chart()->Columns()->Items(0)->Width(), 235);
    EXPECT_EQ(chart()->IndicatorColumn()->Caption(), QStringLiteral("No"));
    EXPECT_TRUE(chart()->UndoRedoStack()->UndoStack().empty());
    EXPECT_FALSE(form->acUndo->isEnabled());
    EXPECT_EQ(form->scGPToolPager1->PageCount(), 4);
    EXPECT_EQ(form->scGPToolPager1->PageCaption(0), QStringLiteral("Start"));
    EXPECT_EQ(form->New_Button->text(), QStringLiteral("New"));
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window")));
}

TEST_F(MainWindow, AddRowButtonAddsARowWithOneUndoEntry)
{
    click(form->scButton16);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 2);
    EXPECT_EQ(chart()->UndoRedoStack()->UndoStack().size(), 1u);
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(form->acUndo->isEnabled());
    EXPECT_EQ(form->Undo1->actions().size(), 1);
}
