// The main window's project commands and the command-line open, with the file dialogs
// answered by the tests.

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "main_frm.h"
#include "menu_file_frm.h"
#include "messages.h"
#include "projectcommands.h"
#include "testutil.h"

namespace {

struct MainWindowFile : ::testing::Test {
    QTemporaryDir dir;
    TScriptedMessageService messages;
    QStringList saveNames;
    QStringList openNames;

    void Answer(TfrmMain& form)
    {
        form.ProjectCommands().ChooseSaveFile = [this](const QString&, const QString&, QString& chosen) {
            if (saveNames.isEmpty())
                return false;
            chosen = saveNames.takeFirst();
            return true;
        };
        form.ProjectCommands().ChooseOpenFile = [this](QString& chosen) {
            if (openNames.isEmpty())
                return false;
            chosen = openNames.takeFirst();
            return true;
        };
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

}  // namespace

TEST_F(MainWindowFile, SaveNewOpenAndTheCommandLine)
{
    const QString path = Path("plan.gant");
    {
        TfrmMain form;
        Answer(form);
        TGanttDataController* dc = form.GanttChart1->DataController();
        dc->AddRow();
        form.GanttChart1->GetAbsoluteGanttRow(1)->GetGanttCell(0)->SetText(QStringLiteral("Second task"));
        saveNames << path;
        QTest::mouseClick(form.Save_Button, Qt::LeftButton);
        EXPECT_EQ(form.OpenOrNew, OpenGanttFile);
        EXPECT_EQ(form.GantteFileName, path);
        EXPECT_EQ(form.windowTitle(), path + QStringLiteral("        Quorvatel"));
        EXPECT_FALSE(form.Modified());

        // The first number counts the running instances; New takes the next one.
        const int counter = form.ProjectCounter;
        QTest::mouseClick(form.New_Button, Qt::LeftButton);
        EXPECT_EQ(form.GantteFileName, QStringLiteral("NewProject%1").arg(counter + 1));
        EXPECT_EQ(form.OpenOrNew, NewGanttFile);

        openNames << path;
        QTest::mouseClick(form.Open_Button, Qt::LeftButton);
        EXPECT_EQ(form.GantteFileName, path);
        ASSERT_EQ(form.GanttChart1->AbsoluteRowCount(), 2);
        EXPECT_EQ(form.GanttChart1->GetAbsoluteGanttRow(1)->GetGanttCell(0)->Text(), QStringLiteral("Second task"));
        EXPECT_EQ(form.frmMenu_File()->Recent().Items().value(0), path);
        form.resize(1400, 700);
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(testutil::SaveScreenshot(&form, QStringLiteral("main_window_opened_project")));
    }

    // Named on the command line: opened at start-up, not added to the recent files.
    TfrmMain opened({path});
    EXPECT_EQ(opened.OpenOrNew, OpenGanttFile);
    EXPECT_EQ(opened.windowTitle(), path + QStringLiteral("        Quorvatel"));
    EXPECT_EQ(opened.GanttChart1->AbsoluteRowCount(), 2);
    EXPECT_FALSE(opened.Modified());

    TfrmMain upper({dir.filePath(QStringLiteral("PLAN.GANT"))});
    EXPECT_EQ(upper.OpenOrNew, NewGanttFile);
    EXPECT_EQ(upper.GanttChart1->AbsoluteRowCount(), 1);
}
