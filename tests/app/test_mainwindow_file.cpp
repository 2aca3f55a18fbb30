// The main window's project commands and the command-line open, with the file dialogs
// answered by the tests.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "projectfiletests.h"
#include "menu_file_frm.h"
#include "messages.h"
#include "projectcommands.h"
#include "projectgenerator.h"
#include "standarddialogs.h"
#include "testutil.h"
#include "ziparchive.h"

namespace {

// A window's Open and Save dialogs take the names of the lists.
struct MainWindowFile : TFileDialogAnswers {};

}  // namespace

TEST_F(MainWindowFile, SaveNewOpenAndTheCommandLine)
{
    const QString path = Path("plan.gant");
    {
        TfrmMain form;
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
    const QByteArray doc = DocumentInFile(AFile);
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
        form.GanttPrintPreview_Gantt()->PageSettings()->MarginTopMM = 44;
        form.GanttPrintPreview_AOA()->PageSettings()->Title.Text = QStringLiteral("Network plan");
        form.GanttPrintPreview_PERT()->PageSettings()->OverlayImages.Add()->Caption = QStringLiteral("Logo");
        saveNames << first;
        QTest::mouseClick(RibbonCommand(form, "Save_Button"), Qt::LeftButton);
        ASSERT_TRUE(QFileInfo::exists(first));
    }
    {
        TfrmMain form;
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

namespace {

// A window whose Open and Save dialogs take the names of the lists, with a project of two rows
// and a bar.
struct FileMessages : MainWindowFile {
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>();

    void SetUp() override
    {
        TGanttDataController* dc = form->GanttChart1->DataController();
        while (form->GanttChart1->AbsoluteRowCount() < 2)
            dc->AddRow();
        form->GanttChart1->GetAbsoluteGanttRow(0)->GetGanttCell(0)->SetText(QStringLiteral("Design"));
        dc->AddTaskBar(EncodeDate(2026, 3, 2), EncodeDate(2026, 3, 6), form->GanttChart1->GetAbsoluteGanttRow(0));
        form->GanttChart1->SetModified(false);
    }
    QByteArray Document() const { return form->ProjectFile().WriteDocument(); }
    void OpenBytes(const QByteArray& ABytes, const char* AName) { TFileDialogAnswers::OpenBytes(*form, ABytes, AName); }
};

}  // namespace

// A file that is no project, or a damaged one, is refused in words a user can act on: what the
// file is, not what the archive or the parser met on the way.
TEST_F(FileMessages, ARefusedFileSaysWhatItIs)
{
    const QByteArray doc = Document();
    QByteArray twice = ZipWriteEntry(PackedProject(doc), QStringLiteral("data.xmm"), doc, ProjectPassword());
    twice.replace("data.xmm", "data.xml");
    SetProjectPassword("another one");
    const QByteArray locked = PackedProject(doc);
    SetProjectPassword(DefaultProjectPassword());
    QByteArray deep = "<?xml version=\"1.0\"?>\r\n<GanttData>";
    deep += QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</GanttData>";
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i)
        laughs += QStringLiteral(" <!ENTITY lol%1 \"%2\">\n")
                      .arg(i)
                      .arg(QStringLiteral("&lol%1;").arg(i == 1 ? QString() : QString::number(i - 1)).repeated(10))
                      .toLatin1();
    laughs += "]>\n<lolz>&lol9;</lolz>\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* said;
        const char* notSaid;  // what the archive or the parser would have said instead
    } const cases[] = {
        {"an empty file", QByteArray(), "The file is empty: it holds no project.", "data.xml"},
        {"no archive", QByteArray("plain text, no archive"), "not a project file of this program, or it is damaged",
         "Not a ZIP archive"},
        {"two entries data.xml", twice, "two entries of its archive have the same name", "File already exists"},
        {"another password", locked, "a password that project files of this program do not use",
         "Wrong password provided"},
        {"100,000 levels deep", PackedProject(deep), "nested more than 64 levels deep", "GanttChart"},
        {"entities that expand", PackedProject(laughs), "They are not expanded", nullptr},
        {"a bar ending past the calendar",
         PackedProject(ReplacedFirst(doc, "EndDate=\"2026-03-06\"", "EndDate=\"2100-12-24\"")),
         "\"2100-12-24\", a date outside the days this program holds (1899-12-30 and 2100-12-21)", "not a valid date"},
        {"a buffer time past the calendar",
         PackedProject(ReplacedFirst(doc, "BufferTimeLeft=\"[^\"]*\"", "BufferTimeLeft=\"9999-12-31\"")),
         "\"9999-12-31\", a date outside the days this program holds (1899-12-30 and 2100-12-21)", "not a valid date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenBytes(c.bytes, "refused.gant");
        EXPECT_TRUE(Said().contains(QLatin1String(c.said))) << Said().toStdString();
        if (c.notSaid) {
            EXPECT_FALSE(Said().contains(QLatin1String(c.notSaid))) << Said().toStdString();
        }
        EXPECT_NE(form->GantteFileName, Path("refused.gant"));
    }
}

// What a file holds beyond what the program takes opens with the rest and a warning: a view
// date past the calendar is clamped as the view's setters clamp it, and said to be changed, not
// left out; entities the file declares stay as they are written; a cell of a column the file
// cannot have is left out, named by its number.
TEST_F(FileMessages, AFileOpensWithAWarningWhereItHoldsWhatTheProgramDoesNotTake)
{
    const QByteArray doc = Document();
    QByteArray withEntity = ReplacedFirst(doc, "CellText=\"Design\"", "CellText=\"&xxe;\"");
    withEntity.insert(withEntity.indexOf("<GanttData"),
                      "<!DOCTYPE GanttData [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\r\n");
    TGanttChart* c = form->GanttChart1;
    const QByteArray leftOut = "The file was opened without these parts:\n\n";
    const QByteArray changed = "The file was opened with these values changed:\n\n";
    struct Case {
        const char* what;
        QByteArray document;
        const char* warned;
        QByteArray heading;  // what the warning stands under
        const char* notSaid;
        std::function<void()> check;
    } const cases[] = {
        {"a scroll range ending in 2101",
         ReplacedFirst(doc, "GanttChart_GanttChartView_ScrollRangeEnd=\"[^\"]*\"",
                  "GanttChart_GanttChartView_ScrollRangeEnd=\"2101-01-01\""),
         "\"2101-01-01\", a date outside the days this program holds (1899-12-30 and 2100-12-21): the view uses "
         "2100-12-21",
         changed, "without these parts", [&] { EXPECT_EQ(c->GanttChartView()->ScrollRangeEnd(), CalendarMaxDate); }},
        {"a view starting in 1899",
         ReplacedFirst(doc, "GanttChart_AOAChartView_StartDate=\"[^\"]*\"",
                       "GanttChart_AOAChartView_StartDate=\"1899-12-29\""),
         "the view uses 1899-12-30", changed, "without these parts",
         [&] { EXPECT_GE(c->AOAChartView()->StartDate(), CalendarMinDate); }},
        {"an entity of its own", withEntity, "(xxe). They are not expanded", leftOut, nullptr, [&] {
             EXPECT_EQ(c->GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text(), QStringLiteral("&xxe;"));
         }},
        {"the largest cell index", ReplacedFirst(doc, "CellIndex=\"0\"", "CellIndex=\"2147483647\""),
         "Row 1: a cell was skipped: there is no column 2147483648", leftOut, "-2147483648",
         [&] { EXPECT_TRUE(c->GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text().isEmpty()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OpenBytes(PackedProject(k.document), "opened.gant");
        EXPECT_EQ(form->GantteFileName, Path("opened.gant"));
        EXPECT_TRUE(Said().contains(QLatin1String(k.warned))) << Said().toStdString();
        const qsizetype heading = Said().indexOf(QString::fromUtf8(k.heading));
        EXPECT_TRUE(heading >= 0 && heading < Said().indexOf(QLatin1String(k.warned))) << Said().toStdString();
        if (k.notSaid) {
            EXPECT_FALSE(Said().contains(QLatin1String(k.notSaid))) << Said().toStdString();
        }
        k.check();
    }
}

// Saving over a writable file in a folder that takes no new file: the save writes beside the
// file first, so the message says that the folder must be writable.
TEST_F(FileMessages, ASaveIntoAFolderThatTakesNoNewFileSaysTheFolderMustBeWritable)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.gant"));
    saveNames << path;
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(path));
    // Without the right to write into the folder; with rights that ignore it, a folder whose
    // entries cannot change.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool immutable = QFileInfo(folder.path()).isWritable() &&
                           QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder.path()}) == 0;
    const auto restore = qScopeGuard([&] {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder.path()});
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    if (QFile(folder.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no folder here refuses new files";
    ASSERT_TRUE(QFileInfo(path).isWritable());
    form->GanttChart1->GetAbsoluteGanttRow(1)->GetGanttCell(0)->SetText(QStringLiteral("Build"));
    form->GanttChart1->SetModified(true);
    messages.Asked.clear();
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    EXPECT_TRUE(Said().contains(QStringLiteral("The folder \"%1\" must be writable").arg(folder.path()))) << Said().toStdString();
    EXPECT_TRUE(form->Modified());
}

// A picture of an item-list column that cannot be read is named, and its item stays: the cells
// showing it keep their item through every save.
TEST_F(FileMessages, AnUnreadablePictureIsNamedAndItsItemStays)
{
    TImageList images;
    TGanttChart source;
    projectgen::Build(source, images, {"pictures", 3, 1, true});
    TGanttProjectFile file(&source, &images);
    QByteArray doc = file.WriteDocument();
    // The first picture's text ends in a character that is no hexadecimal digit.
    const qsizetype image = doc.indexOf("Image=\"", doc.indexOf("<ColCellEditor_Images"));
    ASSERT_GT(image, 0);
    doc[doc.indexOf('"', image + 7) - 2] = 'Z';
    OpenBytes(PackedProject(doc), "pictures.gant");
    EXPECT_TRUE(Said().contains(QLatin1String("the picture of item 1 (\"red\") (the attribute \"Image\"): its text is not "
                                              "the hexadecimal digits of a picture")))
        << Said().toStdString();

    const auto itemIndexes = [](const QByteArray& ADocument) {
        QStringList found;
        for (const auto& m : QRegularExpression(QStringLiteral("<CellImageComboBox value=\"(\\w*)\" ItemIndex=\"(-?\\d+)\""))
                                 .globalMatch(QString::fromUtf8(ADocument)))
            found << m.captured(1) + QLatin1Char('=') + m.captured(2);
        return found;
    };
    const QStringList read = itemIndexes(doc);
    ASSERT_TRUE(read.contains(QStringLiteral("green=1")));
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    const QByteArray first = DocumentInFile(Path("pictures.gant"));
    EXPECT_EQ(itemIndexes(first), read);
    OpenBytes(PackedProject(first), "again.gant");
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    EXPECT_EQ(itemIndexes(DocumentInFile(Path("again.gant"))), read);
}

// A long list of what an open dropped (ten thousand calendar entries that do not convert)
// shows in a box that fits the screen, OK included.
TEST_F(FileMessages, TheWarningBoxFitsTheScreen)
{
    QByteArray doc = Document();
    doc.insert(doc.indexOf("  <PrintPreviewOptions_Gantt"),
               QByteArray("  <Calendar_DateCategory ACaption=\"NotWorkDate\" AStart=\"soon\" AEnd=\"later\"/>\r\n")
                   .repeated(10000));
    WriteFileBytes(Path("many.gant"), PackedProject(doc));
    openNames << Path("many.gant");

    // The box as the program shows it, not the tests' stand-in.
    SetMessageService(nullptr);
    const auto restore = qScopeGuard([&] { SetMessageService(&messages); });
    QRect box, ok, screen;
    QString text;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        watch.stop();
        box = shown->frameGeometry();
        QAbstractButton* button = shown->button(QMessageBox::Ok);
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        screen = shown->screen()->availableGeometry();
        text = shown->text();
        testutil::SaveScreenshot(shown, QStringLiteral("open-warnings-box"));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    watch.start(10);
    QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
    ASSERT_TRUE(box.isValid());
    EXPECT_TRUE(text.contains(QLatin1String("Calendar entry 3 was skipped"))) << text.toStdString();
    EXPECT_TRUE(screen.contains(box)) << box.height() << " px tall on a screen of " << screen.height();
    EXPECT_TRUE(screen.contains(ok));
}
