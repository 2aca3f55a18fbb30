// The main window's project commands and the command-line open, with the file dialogs
// answered by the tests.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "menu_file_frm.h"
#include "messages.h"
#include "projectcommands.h"
#include "standarddialogs.h"
#include "testutil.h"
#include "ziparchive.h"

namespace {

struct MainWindowFile : ::testing::Test {
    QTemporaryDir dir;
    TScriptedMessageService messages;
    QStringList saveNames;
    QStringList openNames;
    TStandardDialogsGuard dialogs;

    // The save and open dialogs take the next name of their list; with none left they are
    // cancelled.
    void Answer(TfrmMain&)
    {
        const auto next = [](QStringList& names) {
            return [&names](TStdDialogCall& call) {
                if (names.isEmpty())
                    return false;
                call.Text = names.takeFirst();
                return true;
            };
        };
        dialogs.Always(TStdDialogKind::SaveFile, next(saveNames));
        dialogs.Always(TStdDialogKind::OpenFile, next(openNames));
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
        QTest::mouseClick(RibbonCommand(form, "Save_Button"), Qt::LeftButton);
        EXPECT_EQ(form.OpenOrNew, OpenGanttFile);
        EXPECT_EQ(form.GantteFileName, path);
        EXPECT_EQ(form.windowTitle(), path + QStringLiteral("        Quorvatel"));
        EXPECT_FALSE(form.Modified());

        // The first number counts the running instances; New takes the next one.
        const int counter = form.ProjectCounter;
        QTest::mouseClick(RibbonCommand(form, "New_Button"), Qt::LeftButton);
        EXPECT_EQ(form.GantteFileName, QStringLiteral("NewProject%1").arg(counter + 1));
        EXPECT_EQ(form.OpenOrNew, NewGanttFile);

        openNames << path;
        QTest::mouseClick(RibbonCommand(form, "Open_Button"), Qt::LeftButton);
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

// Open refuses a named pipe (whose read would wait for a writer), a device (that gives bytes
// without end and tells the size 0) and a folder, and says why; the open project stays.
TEST_F(MainWindowFile, OpenRefusesWhatIsNotARegularFile)
{
    const QString pipe = Path("pipe.gant");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = Path("zero.gant");
    const QString random = Path("random.gant");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), random));
    const QString folder = Path("folder.gant");
    ASSERT_TRUE(QDir().mkpath(folder));
    TfrmMain form;
    Answer(form);
    form.GanttChart1->GetAbsoluteGanttRow(0)->GetGanttCell(0)->SetText(QStringLiteral("Kept"));
    form.SetModified(false);
    const QString name = form.GantteFileName;
    for (const QString& path : {pipe, zero, random, folder}) {
        SCOPED_TRACE(path.toStdString());
        messages.Asked.clear();
        openNames << path;
        QTest::mouseClick(RibbonCommand(form, "Open_Button"), Qt::LeftButton);
        ASSERT_EQ(messages.Asked.size(), 1);
        EXPECT_TRUE(messages.Asked[0].contains(QStringLiteral("\"%1\" is not a regular file").arg(path)))
            << messages.Asked[0].toStdString();
        EXPECT_EQ(form.GanttChart1->GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text(), QStringLiteral("Kept"));
        EXPECT_EQ(form.GantteFileName, name);
    }
}

namespace {

// One print-settings element of a saved project, as its bytes stand in the document.
QByteArray PrintElement(const QString& AFile, const QByteArray& AName)
{
    QFile f(AFile);
    QByteArray doc;
    QString error;
    if (!f.open(QIODevice::ReadOnly) || !ZipReadEntry(f.readAll(), QStringLiteral("data.xml"), ProjectPassword(),
                                                      1 << 26, doc, error))
        return {};
    const qsizetype start = doc.indexOf("<" + AName + " ");
    return start < 0 ? QByteArray() : doc.mid(start, doc.indexOf("/>", start) - start);
}

}  // namespace

TEST_F(MainWindowFile, PageSettingsTravelWithTheProjectWhetherOrNotAPreviewRan)
{
    const QString first = Path("print1.gant");
    const QString second = Path("print2.gant");
    {
        TfrmMain form;
        Answer(form);
        form.GanttPrintPreview_Gantt()->PageSettings()->MarginTopMM = 44;
        form.GanttPrintPreview_AOA()->PageSettings()->Title.Text = QStringLiteral("Network plan");
        form.GanttPrintPreview_PERT()->PageSettings()->OverlayImages.Add()->Caption = QStringLiteral("Logo");
        saveNames << first;
        QTest::mouseClick(RibbonCommand(form, "Save_Button"), Qt::LeftButton);
        ASSERT_TRUE(QFileInfo::exists(first));
    }
    {
        TfrmMain form;
        Answer(form);
        // A preview made before the open is handed the project's settings by the open, one
        // made afterwards starts from them; no print command runs.
        form.GanttPrintPreview_Gantt()->PageSettings()->MarginTopMM = 1;
        openNames << first;
        QTest::mouseClick(RibbonCommand(form, "Open_Button"), Qt::LeftButton);
        EXPECT_EQ(form.GanttPrintPreview_Gantt()->PageSettings()->MarginTopMM, 44);
        EXPECT_EQ(form.GanttPrintPreview_AOA()->PageSettings()->Title.Text, QStringLiteral("Network plan"));
        ASSERT_EQ(form.GanttPrintPreview_PERT()->PageSettings()->OverlayImages.Count(), 1);
        EXPECT_FALSE(form.PrintPreviewModified);
        saveNames << second;
        QTest::mouseClick(RibbonCommand(form, "SaveAs_Button"), Qt::LeftButton);

        // New hands the previews the settings of a new project.
        QTest::mouseClick(RibbonCommand(form, "New_Button"), Qt::LeftButton);
        EXPECT_EQ(form.GanttPrintPreview_Gantt()->PageSettings()->MarginTopMM, 30);
        EXPECT_EQ(form.GanttPrintPreview_PERT()->PageSettings()->OverlayImages.Count(), 0);
    }
    for (const QByteArray name : {"PrintPreviewOptions_Gantt", "PrintPreviewOptions_AOA", "PrintPreviewOptions_PERT"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(PrintElement(first, name).isEmpty());
        EXPECT_EQ(PrintElement(second, name), PrintElement(first, name));
    }
}
