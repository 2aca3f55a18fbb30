/*
 * Drives TProjectCommands through save, open, new, command-line and recent-file opens with a bare
 * chart and project file and no windows. TSession answers the save and open dialogs from queued
 * names, scripts the message answers and records what the commands report through their callbacks.
 * Each test then reads back the chart's modified flag, the OpenOrNew state, the file name, the
 * caption and the bytes on disk. The last two tests cover TRecentFiles' order, capacity and store,
 * and the file page that shows that list and opens the clicked entry.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "ganttprojectfile.h"
#include "menu_file_frm.h"
#include "messages.h"
#include "paths.h"
#include "projectcommands.h"
#include "projectgenerator.h"
#include "recentfiles.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

// Gives an empty array when the file cannot be opened; the tests compare these bytes before and
// after a command to prove nothing was written.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A main window without windows: the file dialogs answer from lists and count their calls.
struct TSession {
    // Declared first, so it is destroyed last, after the chart and file that point into it.
    QTemporaryDir Dir;
    TImageList Images;
    TGanttChart Chart;
    // File and Commands take pointers to members declared above them, so this declaration order is
    // also their construction order.
    TGanttProjectFile File{&Chart, &Images};
    TProjectCommands Commands{&Chart, &File};
    TScriptedMessageService Messages;
    // Each save dialog takes the first queued name; with none left it answers Cancel.
    QStringList SaveNames;  // answers of the save dialog; empty: cancelled
    QStringList OpenNames;
    QStringList SaveTitles;
    QStringList Opened;     // what reached the recent list
    QString Caption;
    int Resets = 0;
    TStandardDialogsGuard Dialogs;

    TSession()
    {
        Chart.resize(1000, 600);
        // The title is recorded even on Cancel, so SaveTitles counts every time the save dialog
        // was shown.
        Dialogs.Always(TStdDialogKind::SaveFile, [this](TStdDialogCall& call) {
            SaveTitles << call.Title;
            if (SaveNames.isEmpty())
                return false;
            call.Text = SaveNames.takeFirst();
            return true;
        });
        Dialogs.Always(TStdDialogKind::OpenFile, [this](TStdDialogCall& call) {
            if (OpenNames.isEmpty())
                return false;
            call.Text = OpenNames.takeFirst();
            return true;
        });
        // Resets counts how often the commands clear the chart before loading a file.
        Commands.InitEmptyProject = [this] { ++Resets; };
        Commands.FileOpened = [this](const QString& name) { Opened << name; };
        Commands.CaptionChanged = [this](const QString& caption) { Caption = caption; };
    }
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    // Adding a row marks the chart modified, which is what brings up the save question in later
    // commands.
    void Edit() { Chart.DataController()->AddRow(); }
    // A project file of its own with the given number of top-level rows (the generator gives
    // the second one a child).
    QString MakeFile(const char* name, int rows)
    {
        // A separate chart and image list, so building the file never touches the session's chart.
        TImageList images;
        TGanttChart chart;
        // With the child of the second row the file holds one more row than asked: 3 gives 4 rows,
        // 2 gives 3, 4 gives 5.
        projectgen::Build(chart, images, {"file", rows});
        TGanttProjectFile(&chart, &images).SaveToFile(Path(name), false);
        return Path(name);
    }
};

}  // namespace

TEST(ProjectCommands, SaveAsksForANameOnceAndThenWritesInPlace)
{
    TSession s;
    s.Edit();
    // With no name queued, the first Save shows the dialog titled "Save..." and, cancelled, leaves
    // the project modified and still new.
    s.Commands.Save();  // dialog cancelled
    EXPECT_EQ(s.SaveTitles, QStringList{QStringLiteral("Save...")});
    EXPECT_TRUE(s.Chart.Modified());
    EXPECT_EQ(s.Commands.OpenOrNew, TProjectCommands::NewGanttFile);

    // Once a name is given, the save clears the modified flag, switches to OpenGanttFile and puts
    // the path into the caption.
    s.SaveNames << s.Path("plan.gant");
    s.Commands.Save();
    EXPECT_FALSE(s.Chart.Modified());
    EXPECT_EQ(s.Commands.OpenOrNew, TProjectCommands::OpenGanttFile);
    EXPECT_EQ(s.Commands.GantteFileName, s.Path("plan.gant"));
    EXPECT_EQ(s.Caption, s.Path("plan.gant") + QStringLiteral("        Quorvatel"));

    s.Edit();
    // A file name is known now, so the dialog is not shown again and the title count stays at 2.
    s.Commands.Save();  // no dialog now
    EXPECT_EQ(s.SaveTitles.size(), 2);
    EXPECT_FALSE(s.Chart.Modified());

    // Save as onto an existing file: No to the overwrite question writes nothing.
    const QByteArray before = ReadAll(s.Path("plan.gant"));
    s.Edit();
    s.SaveNames << s.Path("plan.gant");
    // The save dialog returns the existing path, and No to the overwrite question must leave both
    // its bytes and the modified flag alone.
    s.Messages.Answers = {mrNo};
    s.Commands.SaveAs();
    EXPECT_TRUE(s.Chart.Modified());
    EXPECT_EQ(ReadAll(s.Path("plan.gant")), before);
    ASSERT_EQ(s.Messages.Asked.size(), 1);
    EXPECT_EQ(s.Messages.Asked[0], QStringLiteral("A file with the same name already exists Is it covered?"));
}

// A failed save is shown, leaves the project modified and the state as it was, and SaveFile
// says so.
TEST(ProjectCommands, FailedSaveKeepsTheProjectModified)
{
    TSession s;
    s.Edit();
    // The directory does not exist, so writing fails.
    s.SaveNames << s.Path("missing/plan.gant");
    // SaveFile returns false and leaves the project new and modified, with exactly one message.
    EXPECT_FALSE(s.Commands.SaveFile(false));
    EXPECT_TRUE(s.Chart.Modified());
    EXPECT_EQ(s.Commands.OpenOrNew, TProjectCommands::NewGanttFile);
    ASSERT_EQ(s.Messages.Asked.size(), 1);
    EXPECT_TRUE(s.Messages.Asked[0].startsWith(QStringLiteral("Exception:The file is not allowed to be edited！")));
}

TEST(ProjectCommands, OpenAsksTheSaveQuestionFirst)
{
    TSession s;
    const QString file = s.MakeFile("other.gant", 3);
    s.Edit();
    s.OpenNames << file;
    // Cancel to the save question stops Open before the open dialog, so the queued name is still
    // there and the one added row stays.
    s.Messages.Answers = {mrCancel};
    s.Commands.Open();
    EXPECT_EQ(s.Messages.Asked.size(), 1);
    EXPECT_EQ(s.Chart.AbsoluteRowCount(), 1);
    EXPECT_EQ(s.OpenNames.size(), 1);  // the dialog was not shown

    // No discards the edit: the chart is cleared once and loaded with the file's 4 rows, and the
    // path reaches the recent list.
    s.Messages.Answers = {mrNo};
    s.Commands.Open();
    EXPECT_EQ(s.Chart.AbsoluteRowCount(), 4);
    EXPECT_EQ(s.Resets, 1);
    EXPECT_FALSE(s.Chart.Modified());
    EXPECT_EQ(s.Commands.OpenOrNew, TProjectCommands::OpenGanttFile);
    EXPECT_EQ(s.Opened, QStringList{file});
}

// A damaged file: the message, then the template in its place as a new project, which Save
// never writes over.
TEST(ProjectCommands, DamagedFileFallsBackToTheTemplateAsANewProject)
{
    TSession s;
    const QString templateFile = TProjectCommands::TemplateFileName();
    ForceDirectories(QFileInfo(templateFile).path());
    s.MakeFile("template.gant", 2);
    // If the copy fails because a template already sits there, the test goes on with that file.
    ASSERT_TRUE(QFile::copy(s.Path("template.gant"), templateFile) || QFile::exists(templateFile));
    const QByteArray templateBytes = ReadAll(templateFile);
    QFile damaged(s.Path("damaged.gant"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("PK\x03\x04 not really");
    damaged.close();

    s.OpenNames << s.Path("damaged.gant");
    // After the message the template's 3 rows are loaded, but the project stays new and nothing
    // goes into the recent list.
    s.Commands.Open();
    ASSERT_EQ(s.Messages.Asked.size(), 1);
    EXPECT_TRUE(s.Messages.Asked[0].startsWith(QStringLiteral("An error occurred while opening the file! Your file may be damaged!")));
    EXPECT_EQ(s.Chart.AbsoluteRowCount(), 3);
    EXPECT_EQ(s.Commands.OpenOrNew, TProjectCommands::NewGanttFile);
    EXPECT_TRUE(s.Opened.isEmpty());

    s.Edit();
    // Save shows the save dialog instead of writing to the template; with no name queued it is
    // cancelled and the template keeps its bytes.
    s.Commands.Save();
    EXPECT_EQ(s.SaveTitles.size(), 1);  // asked for a name
    EXPECT_EQ(ReadAll(templateFile), templateBytes);
    QFile::remove(templateFile);
}

TEST(ProjectCommands, NewMakesTheNextProjectOrSavesFirst)
{
    TSession s;
    // The first New on a fresh session gives NewProject2, and the caption repeats that name.
    s.Commands.New();
    EXPECT_EQ(s.Commands.GantteFileName, QStringLiteral("NewProject2"));
    EXPECT_EQ(s.Caption, QStringLiteral("NewProject2        Quorvatel"));

    s.Edit();
    // Yes to the save question saves under the queued name and keeps this project with its one row
    // instead of starting another.
    s.Messages.Answers = {mrYes};
    s.SaveNames << s.Path("kept.gant");
    s.Commands.New();  // saves and stays
    EXPECT_EQ(s.Commands.GantteFileName, s.Path("kept.gant"));
    EXPECT_EQ(s.Chart.AbsoluteRowCount(), 1);
    s.Commands.New();
    // The next New finds the project saved and moves the counter on to NewProject3.
    EXPECT_EQ(s.Commands.GantteFileName, QStringLiteral("NewProject3"));
    // Puts the decimal separator back to '.' once the test is done.
    projectfile::SetDecimalSeparator(QLatin1Char('.'));
}

TEST(ProjectCommands, CommandLineOpensOnlyExistingGantFiles)
{
    TSession s;
    const QString file = s.MakeFile("cli.gant", 2);
    QFile::copy(file, s.Path("upper.GANT"));
    QFile::copy(file, s.Path("other.txt"));
    // Only an existing file with the exact lower-case extension is opened, and only the first
    // argument is looked at.
    struct Case {
        QStringList args;
        bool opened;
    } cases[] = {
        {{}, false},
        {{s.Path("upper.GANT")}, false},
        {{s.Path("missing.gant")}, false},
        {{s.Path("other.txt")}, false},
        {{file, s.Path("ignored.gant")}, true},
    };
    for (const Case& c : cases) {
        // A fresh session per case, so an open from one case cannot show up in the next; an
        // unopened session has 0 rows.
        TSession t;
        EXPECT_EQ(t.Commands.OpenCommandLine(c.args), c.opened) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(t.Commands.OpenOrNew, c.opened ? TProjectCommands::OpenGanttFile : TProjectCommands::NewGanttFile);
        EXPECT_EQ(t.Chart.AbsoluteRowCount(), c.opened ? 3 : 0);
        EXPECT_TRUE(t.Opened.isEmpty());  // a command-line open is not a recent file
    }
}

TEST(ProjectCommands, RecentClickOpensOrDoesNothing)
{
    TSession s;
    const QString file = s.MakeFile("recent.gant", 4);
    // A recent entry whose file is gone is skipped before the save question is even asked.
    s.Commands.OpenRecent(s.Path("gone.gant"));
    EXPECT_TRUE(s.Messages.Asked.isEmpty());
    s.Edit();
    s.Messages.Answers = {mrNo};
    // The edit brings up the save question; after No the file's 5 rows are loaded and the path
    // reaches the recent list.
    s.Commands.OpenRecent(file);
    EXPECT_EQ(s.Messages.Asked.size(), 1);  // the save question
    EXPECT_EQ(s.Chart.AbsoluteRowCount(), 5);
    EXPECT_EQ(s.Opened, QStringList{file});
}

TEST(RecentFiles, ListAndStore)
{
    TRecentFiles list;
    // Ten distinct paths, then f5 again and a path that differs from it only in case.
    for (int i = 0; i < 10; ++i)
        list.UpdateRCList(QStringLiteral("/p/f%1.gant").arg(i));
    list.UpdateRCList(QStringLiteral("/p/f5.gant"));
    list.UpdateRCList(QStringLiteral("/p/F5.gant"));  // another file here
    // 11 distinct paths but only 9 kept: the oldest two, f0 and f1, fall off the end. f5 moves to
    // the top on repeat, and F5 counts as another file and goes above it.
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Items()[0], QStringLiteral("/p/F5.gant"));
    EXPECT_EQ(list.Items()[1], QStringLiteral("/p/f5.gant"));
    EXPECT_FALSE(list.Items().contains(QStringLiteral("/p/f0.gant")));
    EXPECT_FALSE(list.Items().contains(QStringLiteral("/p/f1.gant")));

    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("registry.ini"));
    TRecentFiles empty;
    // Reading a store that does not exist fails and leaves the list empty.
    EXPECT_FALSE(empty.ReadRegistry(store));
    EXPECT_EQ(empty.Count(), 0);
    // A write followed by a read into a new list gives the same items in the same order.
    ASSERT_TRUE(list.WriteRegistry(store));
    TRecentFiles read;
    ASSERT_TRUE(read.ReadRegistry(store));
    EXPECT_EQ(read.Items(), list.Items());
}

TEST(FilePage, ShowsTheRecentFilesAndOpensTheClickedOne)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("registry.ini"));
    QStringList opened;
    {
        // The page is built in its own scope so that its destruction writes the list to the store
        // before the next page reads it.
        TfrmMenu_File page(nullptr, store);
        EXPECT_FALSE(page.RecentMenu()->isVisibleTo(&page));  // no list stored yet
        page.OnOpenRecent = [&](const QString& path) { opened << path; };
        for (int i = 0; i < 4; ++i)
            page.OpenFile(QStringLiteral("/home/user/Projects/plan %1.gant").arg(i));
        EXPECT_TRUE(page.RecentMenu()->isVisibleTo(&page));
        // The menu has 9 rows however many files are stored; rows past the 4 opened files stay
        // empty.
        EXPECT_EQ(page.RecentMenu()->count(), 9);
        // Each row shows the file name over its directory, which keeps its trailing slash; the
        // newest file is on top.
        EXPECT_EQ(page.RecentMenu()->item(0)->text(), QStringLiteral("plan 3.gant\n/home/user/Projects/"));
        EXPECT_TRUE(page.RecentMenu()->item(4)->text().isEmpty());
        page.show();
        EXPECT_TRUE(testutil::SaveScreenshot(&page, QStringLiteral("file_page")));
        // Row 1 is the second-newest entry, plan 2; clicking it calls OnOpenRecent with its full
        // path and hides the page.
        QTest::mouseClick(page.RecentMenu()->viewport(), Qt::LeftButton, {},
                          page.RecentMenu()->visualItemRect(page.RecentMenu()->item(1)).center());
        EXPECT_EQ(opened, QStringList{QStringLiteral("/home/user/Projects/plan 2.gant")});
        EXPECT_FALSE(page.isVisible());
    }
    // Stored when the page goes, read when the next one comes.
    TfrmMenu_File next(nullptr, store);
    // Read back newest first, as stored.
    EXPECT_EQ(next.Recent().Count(), 4);
    EXPECT_EQ(next.RecentPath(0), QStringLiteral("/home/user/Projects/plan 3.gant"));
}
