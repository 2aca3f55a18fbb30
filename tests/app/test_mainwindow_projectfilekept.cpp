// Opening project files in the main window keeps what they hold: people of bars as stored, an
// element with one value that does not convert, and no text changed behind the user's back.

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the bytes the program holds (its allocator replaces malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttselection.h"
#include "ganttdatelines.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "gantttimescale.h"
#include "humanresource.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "projectfiletests.h"
#include "messages.h"
#include "projectcommands.h"
#include "standarddialogs.h"
#include "testutil.h"
#include "ziparchive.h"

namespace {

struct MainWindowProjectFileKept : TFileDialogAnswers {
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>();

    TGanttChart* chart() const { return form->GanttChart1; }

    // Two rows with a task bar each, linked; Ada (assigned to the first bar from the first
    // of May) and Bob in the people list; one date line.
    void BuildProject()
    {
        TGanttChart* c = chart();
        TGanttDataController* dc = c->DataController();
        while (c->AbsoluteRowCount() < 2)
            dc->AddRow();
        c->GetAbsoluteGanttRow(0)->GetGanttCell(0)->SetText(QStringLiteral("Design"));
        TGanttTaskBar* first = dc->AddTaskBar(EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 4), c->GetAbsoluteGanttRow(0));
        TGanttTaskBar* second = dc->AddTaskBar(EncodeDate(2024, 5, 6), EncodeDate(2024, 5, 8), c->GetAbsoluteGanttRow(1));
        dc->AddConnection(first, second, TBarConnectionType::bcFinishToStart, false);
        THuman* ada = c->HumanResource()->Add();
        ada->SetId(1);
        ada->SetName(QStringLiteral("Ada"));
        ada->SetStandardRate(50);
        THuman* bob = c->HumanResource()->Add();
        bob->SetId(2);
        bob->SetName(QStringLiteral("Bob"));
        first->AddHuman(ada, 1);
        ada->AssignmentTasks()->Items(0)->SetStartDate(EncodeDate(2024, 5, 1));
        ada->AssignmentTasks()->Items(0)->SetEndDate(EncodeDate(2024, 5, 4));
        TGanttDateLine* line = c->DateLines()->Add();
        line->SetCaption(QStringLiteral("Review"));
        line->SetDate(EncodeDate(2024, 5, 10));
    }

    // The document packed as a project file, opened unmodified with the Open command.
    void OpenDocument(const QByteArray& document, const QString& name = QStringLiteral("plan.gant"))
    {
        chart()->SetModified(false);
        OpenBytes(*form, PackedProject(document), name);
    }
};

}  // namespace

// People of a bar are stored with their own fields. One that differs from its list entry keeps
// its fields, one of no list stays on the bar alone: the list never grows, and a save writes
// them back as they were read.
TEST_F(MainWindowProjectFileKept, PeopleOfBarsKeepTheirOwnFields)
{
    BuildProject();
    QByteArray doc = form->ProjectFile().WriteDocument();
    doc = ReplacedFirst(doc, "AssignedHuman_Job=\"\"", "AssignedHuman_Job=\"Engineer\"");
    doc = ReplacedFirst(doc, "AssignedHuman_Email=\"\"", "AssignedHuman_Email=\"ada@example.org\"");
    const qsizetype end = doc.indexOf("AssignedHuman_Description=\"\"/>");
    ASSERT_GT(end, 0);
    const QByteArray own =
        "\r\n        <BarAssignedHumans AssignedHuman_Index=\"-1\" AssignedHuman_ID=\"7\" AssignedHuman_Name=\"Cy\" "
        "AssignedHuman_Job=\"Tester\" AssignedHuman_Phone=\"\" AssignedHuman_Email=\"cy@example.org\" "
        "AssignedHuman_StandardRate=\"30\" AssignedHuman_Description=\"\"/>";
    doc.insert(end + qsizetype(std::strlen("AssignedHuman_Description=\"\"/>")), own);

    OpenDocument(doc);
    EXPECT_EQ(chart()->HumanResource()->Count(), 2);
    auto* bar = dynamic_cast<TGanttTaskBar*>(chart()->GetAbsoluteGanttRow(0)->GetBar(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetHumanNames(), QStringLiteral("Ada, Cy"));
    EXPECT_EQ(chart()->HumanResource()->GetItem(0)->Job(), QString());

    // Saved (an update of the opened file) and opened again: the same people, as stored.
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    const QByteArray saved = DocumentInFile(Path(QStringLiteral("plan.gant")));
    for (const char* kept : {"AssignedHuman_Index=\"0\"", "AssignedHuman_Job=\"Engineer\"",
                             "AssignedHuman_Email=\"ada@example.org\"", "AssignedHuman_Name=\"Cy\"",
                             "AssignedHuman_Job=\"Tester\""})
        EXPECT_TRUE(saved.contains(kept)) << kept;
    EXPECT_EQ(saved.count("<BarAssignedHumans "), 2);
    EXPECT_EQ(saved.count("<HumanResource "), 2);

    OpenDocument(saved, QStringLiteral("again.gant"));
    EXPECT_EQ(chart()->HumanResource()->Count(), 2);
    EXPECT_EQ(form->ProjectFile().WriteDocument(), saved);
}

// An element with one value that does not convert stays, with that value at its default, and
// the warning names the attribute.
TEST_F(MainWindowProjectFileKept, OneBadValueKeepsItsElement)
{
    BuildProject();
    const QByteArray doc = form->ProjectFile().WriteDocument();
    const int timeScales = chart()->TimeScales()->Count();
    const int dateLines = chart()->DateLines()->Count();
    const int categories = chart()->BaseCalendar()->Count();
    struct Case {
        const char* what;
        const char* pattern;
        QByteArray to;
        const char* attribute;
        std::function<void(TGanttChart*)> check;
    } const cases[] = {
        {"person with a rate that is no number", "GanttChart_HumanResource_Human_StandardRate=\"50\"",
         "GanttChart_HumanResource_Human_StandardRate=\"NaN\"", "GanttChart_HumanResource_Human_StandardRate",
         [](TGanttChart* c) {
             ASSERT_EQ(c->HumanResource()->Count(), 2);
             EXPECT_EQ(c->HumanResource()->GetItem(0)->Name(), QStringLiteral("Ada"));
             EXPECT_EQ(c->HumanResource()->GetItem(0)->Id(), 1);
             EXPECT_EQ(c->HumanResource()->GetItem(0)->StandardRate(), 0);
         }},
        {"assignment with an end date that is no date", "HumanResource_AssignmentTasks_EndDate=\"[^\"]*\"",
         "HumanResource_AssignmentTasks_EndDate=\"the day after\"", "HumanResource_AssignmentTasks_EndDate",
         [](TGanttChart* c) {
             ASSERT_EQ(c->HumanResource()->GetItem(0)->AssignmentTasksCount(), 1);
             const TAssignmentTask* task = c->HumanResource()->GetItem(0)->AssignmentTasks()->Items(0);
             EXPECT_EQ(task->StartDate(), EncodeDate(2024, 5, 1));
             EXPECT_EQ(task->EndDate(), 0);
         }},
        {"date line with a date that is no date", "GanttChart_DateLines_Date=\"[^\"]*\"",
         "GanttChart_DateLines_Date=\"someday\"", "GanttChart_DateLines_Date",
         [dateLines](TGanttChart* c) {
             ASSERT_EQ(c->DateLines()->Count(), dateLines);
             EXPECT_EQ(c->DateLines()->Items(dateLines - 1)->Caption(), QStringLiteral("Review"));
         }},
        {"time scale with a height that is no number", "GanttChart_TimeScales_Height=\"[^\"]*\"",
         "GanttChart_TimeScales_Height=\"tall\"", "GanttChart_TimeScales_Height",
         [timeScales](TGanttChart* c) { EXPECT_EQ(c->TimeScales()->Count(), timeScales); }},
        {"cell with a colour that is no colour", "CellColor=\"[^\"]*\"", "CellColor=\"pink\"", "CellColor",
         [](TGanttChart* c) { EXPECT_EQ(c->GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text(), QStringLiteral("Design")); }},
        {"link with a flag that is no flag", "DistanceFixed=\"[^\"]*\"", "DistanceFixed=\"perhaps\"", "DistanceFixed",
         [](TGanttChart* c) { EXPECT_EQ(c->DataController()->ConnectionsCount(), 1); }},
        {"assigned person with a rate that is no number", "AssignedHuman_StandardRate=\"[^\"]*\"",
         "AssignedHuman_StandardRate=\"lots\"", "AssignedHuman_StandardRate",
         [](TGanttChart* c) {
             EXPECT_EQ(c->HumanResource()->Count(), 2);
             auto* bar = dynamic_cast<TGanttTaskBar*>(c->GetAbsoluteGanttRow(0)->GetBar(0));
             ASSERT_NE(bar, nullptr);
             EXPECT_EQ(bar->GetHumanNames(), QStringLiteral("Ada"));
         }},
        {"calendar entry with a flag that is no flag", "AWorking=\"[^\"]*\"", "AWorking=\"maybe\"", "AWorking",
         [categories](TGanttChart* c) { EXPECT_EQ(c->BaseCalendar()->Count(), categories); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDocument(ReplacedFirst(doc, c.pattern, c.to), QStringLiteral("bad%1.gant").arg(++n));
        EXPECT_EQ(form->GantteFileName, Path(QStringLiteral("bad%1.gant").arg(n)));
        EXPECT_TRUE(Said().contains(QLatin1String(c.attribute))) << Said().toStdString();
        c.check(chart());
    }
}

// Bytes that are no UTF-8 refuse the file with a message that names their place; the open
// project stays. A bar of a kind the chart does not know is named when it is skipped.
TEST_F(MainWindowProjectFileKept, DamagedTextsAndUnknownBarsAreNamed)
{
    BuildProject();
    const QByteArray doc = form->ProjectFile().WriteDocument();
    for (const QByteArray& bad : {QByteArray("\xC3\x28"), QByteArray("\xFF"), QByteArray("\xED\xA0\x80")}) {
        SCOPED_TRACE(bad.toHex().toStdString());
        OpenDocument(ReplacedFirst(doc, "CellText=\"Design\"", "CellText=\"De" + bad + "sign\""),
                     QStringLiteral("damaged.gant"));
        EXPECT_TRUE(Said().contains(QLatin1String("UTF-8"))) << Said().toStdString();
        EXPECT_TRUE(Said().contains(QLatin1String("\"CellText\""))) << Said().toStdString();
        EXPECT_TRUE(Said().contains(QLatin1String("\"Cell\""))) << Said().toStdString();
        EXPECT_NE(form->GantteFileName, Path(QStringLiteral("damaged.gant")));
        EXPECT_EQ(chart()->GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text(), QStringLiteral("Design"));
    }

    OpenDocument(ReplacedFirst(doc, "BarType=\"btTaskBar\"", "BarType=\"btCloudBar\""), QStringLiteral("kinds.gant"));
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(0)->BarCount(), 0);
    EXPECT_TRUE(Said().contains(QLatin1String("btCloudBar"))) << Said().toStdString();
    EXPECT_TRUE(Said().contains(QLatin1String("Row 1"))) << Said().toStdString();
}

namespace {

// The general-purpose flags of the archive's first entry, whose bits 1 and 2 tell the deflate
// level the entry was packed at.
int EntryFlags(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(8);
    if (!head.startsWith("PK\x03\x04"))
        return -1;
    return static_cast<unsigned char>(head[6]) | static_cast<unsigned char>(head[7]) << 8;
}

size_t AllocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

}  // namespace

// Saving an opened project updates its archive at the same (fastest) deflate level that a new
// archive gets.
TEST_F(MainWindowProjectFileKept, SavingAnOpenedProjectPacksLikeANewOne)
{
    BuildProject();
    const QString path = Path(QStringLiteral("plan.gant"));
    saveNames << path;
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    const int created = EntryFlags(path);
    ASSERT_GE(created, 0);
    chart()->GetAbsoluteGanttRow(1)->GetGanttCell(0)->SetText(QStringLiteral("Build"));
    chart()->SetModified(true);
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    EXPECT_TRUE(DocumentInFile(path).contains("CellText=\"Build\""));
    EXPECT_EQ(EntryFlags(path), created);
}

// A save the system refuses part-way (here a file-size limit, as a full disk would) names the
// system's reason and the file, and leaves the old file and the modified project as they were.
TEST_F(MainWindowProjectFileKept, AFailedWriteNamesTheReason)
{
    BuildProject();
    const QString path = Path(QStringLiteral("plan.gant"));
    saveNames << path;
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();

    // Letters drawn at random: the archive stays far above the limit however it is packed.
    QString text(20000, Qt::Uninitialized);
    QRandomGenerator random(11);
    for (QChar& ch : text)
        ch = QChar(u'a' + random.bounded(26));
    chart()->GetAbsoluteGanttRow(1)->GetGanttCell(0)->SetText(text);
    chart()->SetModified(true);
    messages.Asked.clear();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1024;
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_TRUE(Said().contains(QLatin1String("File too large"))) << Said().toStdString();
    EXPECT_TRUE(Said().contains(path)) << Said().toStdString();
    EXPECT_FALSE(Said().contains(QLatin1String("Unknown error"))) << Said().toStdString();
    EXPECT_TRUE(chart()->Modified());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
}

// When the open replaces the project, the file's text is held once: by the new model, not
// also by the archive bytes or the parsed document.
TEST_F(MainWindowProjectFileKept, AnOpenHoldsTheTextOnce)
{
    BuildProject();
    // Letters drawn at random, so that the archive is not much smaller than the text.
    QString note(4 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (QChar& ch : note)
        ch = QChar(u'a' + random.bounded(26));
    chart()->GetAbsoluteGanttRow(1)->SetNote(note);
    const QString path = Path(QStringLiteral("large.gant"));
    saveNames << path;
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    note.clear();
    QTest::mouseClick(RibbonCommand(*form, "New_Button"), Qt::LeftButton);

    const size_t before = AllocatedBytes();
    size_t atReplace = 0;
    std::function<void()> reset = form->ProjectCommands().InitEmptyProject;
    form->ProjectCommands().InitEmptyProject = [&] {
        atReplace = AllocatedBytes();
        reset();
    };
    chart()->SetModified(false);
    openNames << path;
    QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
    ASSERT_EQ(chart()->GetAbsoluteGanttRow(1)->Note().size(), 4 * 1024 * 1024);
    const size_t text = 4 * 1024 * 1024 * sizeof(QChar);
    EXPECT_LT(atReplace - before, text + text / 4) << "held beside the model: " << (atReplace - before - text);
}

// A font size typed into the ribbon is one the file can hold: a size past the largest is taken
// as the largest, so that the saved project opens again without a word and as it was.
TEST_F(MainWindowProjectFileKept, ATypedFontSizeIsOneTheFileCanHold)
{
    BuildProject();
    TGanttCell* cell = chart()->GetAbsoluteGanttRow(0)->GetGanttCell(0);
    chart()->Selection()->SelectCell(cell);
    form->cbFontSize->setEditText(QStringLiteral("100000"));
    emit form->cbFontSize->textActivated(QStringLiteral("100000"));
    EXPECT_EQ(cell->Font().Size(), TFont::MaxSize);

    const QString path = Path(QStringLiteral("plan.gant"));
    saveNames << path;
    QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
    messages.Asked.clear();
    chart()->SetModified(false);
    openNames << path;
    QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
    EXPECT_EQ(Said(), QString());
    EXPECT_EQ(chart()->GetAbsoluteGanttRow(0)->GetGanttCell(0)->Font().Size(), TFont::MaxSize);
}
