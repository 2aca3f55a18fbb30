#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <string>

#include "../core/modeldigest.h"
#include "ganttbarconnections.h"
#include "ganttprojectfile.h"
#include "ganttundoredo.h"
#include "projectgenerator.h"
#include "xmldocument.h"
#include "ziparchive.h"

using namespace projectgen;

namespace {

// The whole model as lines: the rows, cells, bars and columns of the undo digest (without what
// a file does not keep: column identities and the rows' internal order keys), and everything
// else a project file carries that the undo digest leaves out.
QStringList ProjectDigest(TGanttChart& c)
{
    QStringList lines = modeldigest::Digest(c);
    static const QRegularExpression guid(QStringLiteral("'\\{[0-9A-F-]{36}\\}' "));
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("column ")))
            line.remove(guid);
        if (line.startsWith(QLatin1String("row "))) {
            QStringList parts = line.split(QLatin1Char(' '));
            parts.removeAt(6);  // the order key among siblings
            line = parts.join(QLatin1Char(' '));
        }
    }
    auto font = [](const TFont& f) {
        return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8")
            .arg(f.Name)
            .arg(f.Height())
            .arg(f.Color)
            .arg(f.Style.Bits())
            .arg(f.Charset)
            .arg(static_cast<int>(f.Pitch))
            .arg(static_cast<int>(f.Quality))
            .arg(f.Orientation);
    };
    TGanttDataController* dc = c.DataController();
    for (int i = 0; i < dc->ConnectionsCount(); ++i) {
        const TBarConnection* l = dc->GetConnection(i);
        lines << QStringLiteral("link %1 %2 %3 %4 %5 %6")
                     .arg(GUIDToString(l->BarFromGUID()), GUIDToString(l->BarToGUID()))
                     .arg(static_cast<int>(l->ConnectionType()))
                     .arg(l->MinDistance(), 0, 'g', 17)
                     .arg(l->DistanceFixed())
                     .arg(l->Color());
    }
    THumanResource* people = c.HumanResource();
    for (int i = 0; i < people->Count(); ++i) {
        const THuman* h = people->GetItem(i);
        lines << QStringLiteral("person %1 %2 %3 %4 %5 %6 %7")
                     .arg(h->Id())
                     .arg(h->Name(), h->Job(), h->Phone(), h->Email(), h->Description())
                     .arg(h->StandardRate(), 0, 'g', 17);
        for (int k = 0; k < h->AssignmentTasksCount(); ++k) {
            const TAssignmentTask* t = h->AssignmentTasks()->GetItem(k);
            lines << QStringLiteral("  task %1 %2 %3 %4 %5 %6")
                         .arg(GUIDToString(t->TaskBar_GUID()), t->TaskName())
                         .arg(t->Units(), 0, 'g', 17)
                         .arg(t->StartDate(), 0, 'g', 17)
                         .arg(t->EndDate(), 0, 'g', 17)
                         .arg(t->IsCompleted());
        }
    }
    for (int i = 0; i < c.BaseCalendar()->Count(); ++i) {
        const TDateCategory* category = c.BaseCalendar()->GetCategory(i);
        for (int e = 0; e < category->Count(); ++e)
            for (int n = 0; n < category->Exception(e)->ExceptionListCount(); ++n) {
                const TExceptionListElement x = category->Exception(e)->ExceptionList(n);
                lines << QStringLiteral("calendar %1 %2 %3 %4 %5").arg(category->Name(), x.ACaption).arg(x.AStart).arg(x.AEnd).arg(x.AWorking);
            }
    }
    for (int i = 0; i < c.DateLines()->Count(); ++i) {
        const TGanttDateLine* d = c.DateLines()->GetItem(i);
        lines << QStringLiteral("dateline %1 %2 %3 %4 %5 %6")
                     .arg(d->Caption())
                     .arg(d->Date(), 0, 'g', 17)
                     .arg(d->Color())
                     .arg(static_cast<int>(d->PenStyle()))
                     .arg(d->Visible())
                     .arg(font(d->Font()));
    }
    for (int i = 0; i < c.TimeScales()->Count(); ++i) {
        const TGanttTimeScale* t = c.GetGanttTimeScale(i);
        lines << QStringLiteral("band %1 %2 %3 %4 %5")
                     .arg(static_cast<int>(t->TimeMode()))
                     .arg(t->Height())
                     .arg(t->Color())
                     .arg(t->DisplayFormat())
                     .arg(font(t->Font()));
    }
    const TGanttOptionsView* ov = c.OptionsView();
    lines << QStringLiteral("chart %1 %2 %3 %4 %5 %6 %7 %8")
                 .arg(c.Color())
                 .arg(static_cast<int>(c.GraphType()))
                 .arg(c.GanttChartView()->StartDate(), 0, 'g', 17)
                 .arg(static_cast<int>(c.GanttChartView()->TimeMode()))
                 .arg(c.TreeWidth())
                 .arg(ov->DefaultSummaryBarOptions()->Color())
                 .arg(static_cast<int>(c.OptionsSchedule()->SnapToTime()))
                 .arg(font(ov->DefaultTextBarOptions()->TitleFont()));
    return lines;
}

// The first line where two documents part, for a readable failure.
void ExpectSameDocument(const QByteArray& expected, const QByteArray& actual, const char* what)
{
    if (expected == actual)
        return;
    const QList<QByteArray> a = expected.split('\n');
    const QList<QByteArray> b = actual.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            ADD_FAILURE() << what << ": documents part at line " << i + 1 << "\n  expected " << a[i].left(600).toStdString()
                          << "\n  actual   " << b[i].left(600).toStdString();
            return;
        }
    ADD_FAILURE() << what << ": documents differ in length";
}

struct TFixture {
    TImageList Images;
    std::unique_ptr<TGanttChart> Chart = std::make_unique<TGanttChart>();
    TGanttProjectFile File{Chart.get(), &Images};
    TFixture()
    {
        Chart->resize(1200, 700);
        Chart->PertChartView()->SetAutoCreatePertBars(false);
        Chart->DcaChartView()->SetAutoCreateDcaBars(false);
        Chart->AOAChartView()->SetAutoCreateAOABars(false);
    }
};

QByteArray ReadFileBytes(const QString& APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every match of the pattern replaced.
QByteArray Replace(const QByteArray& document, const QByteArray& pattern, const QByteArray& to)
{
    QString text = QString::fromUtf8(document);
    const QRegularExpression re(QString::fromUtf8(pattern));
    EXPECT_TRUE(text.contains(re)) << pattern.toStdString();
    return text.replace(re, QString::fromUtf8(to)).toUtf8();
}

}  // namespace

// Save then open gives back the same project, for projects that use every feature the file
// stores: the model after the open equals the one saved, and saving it again gives the same bytes.
TEST(ProjectFile, RoundTripKeepsTheWholeProject)
{
    const TShape shapes[] = {
        {"empty"},
        {"flat", 6},
        {"deep tree", 4, 12},
        {"every feature", 24, 9, true, true, true, true, true, true},
    };
    for (const TShape& shape : shapes) {
        SCOPED_TRACE(shape.Name);
        TFixture source;
        Build(*source.Chart, source.Images, shape);
        source.Chart->RefreshCriticalPath();
        source.Chart->RefreshAutoValues();
        const QStringList before = ProjectDigest(*source.Chart);
        const QByteArray archive = source.File.WriteArchive();

        TFixture target;
        target.File.ReadArchive(archive);
        EXPECT_TRUE(target.File.Warnings().isEmpty()) << target.File.Warnings().join(QLatin1Char('\n')).toStdString();
        modeldigest::ExpectSame(before, ProjectDigest(*target.Chart), shape.Name);
        ExpectSameDocument(source.File.WriteDocument(), target.File.WriteDocument(), shape.Name);
        EXPECT_FALSE(target.Chart->Modified());
        EXPECT_TRUE(target.Chart->UndoRedoStack()->UndoStack().empty());
        if (shape.AllColumns) {
            EXPECT_EQ(target.Images.Count(), 2);
        }
    }
}

// A file may hold values that an open takes otherwise: a drawing too small for the network
// nodes that the open places again, a scroll range that starts after the view's start. The
// project opened from it is saved as it was opened, and that file opens to the same project.
TEST(ProjectFile, WhatAnOpenTakesOtherwiseSettlesInOneOpen)
{
    const struct {
        const char* Name;
        const char* Pattern;
        const char* Value;
    } cases[] = {
        {"a PERT drawing lower than its nodes", "GanttChart_PertChartView_MaxHeight=\"\\d+\"",
         "GanttChart_PertChartView_MaxHeight=\"5\""},
        {"a scroll range that starts after its end and the view's start",
         "GanttChart_GanttChartView_ScrollRangeStart=\"[^\"]*\"",
         "GanttChart_GanttChartView_ScrollRangeStart=\"2099-05-22\""},
    };
    TFixture source;
    Build(*source.Chart, source.Images, {"every feature", 24, 9, true, true, true, true, true, true});
    source.Chart->RefreshCriticalPath();
    source.Chart->RefreshAutoValues();
    // An open places the rows' PERT nodes again.
    source.Chart->PertChartView()->SetAutoCreatePertBars(true);
    const QByteArray saved = source.File.WriteDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray file = Replace(saved, c.Pattern, c.Value);
        TFixture first, second;
        first.File.ReadDocument(file);
        const QByteArray opened = first.File.WriteDocument();
        EXPECT_NE(opened, file) << "the open took the value as written";
        second.File.ReadDocument(opened);
        ExpectSameDocument(opened, second.File.WriteDocument(), c.Name);
    }
}

// A save writes into the memory of the one before: a smaller project after a larger one
// leaves nothing of the larger in the archive.
TEST(ProjectFile, ASaveHoldsOnlyTheProjectSaved)
{
    TFixture f;
    Build(*f.Chart, f.Images, {"every feature", 24, 9, true, true, true, true, true, true});
    f.File.WriteArchive();
    TFixture small;
    Build(*small.Chart, small.Images, {"flat", 2});
    f.File.ReadArchive(small.File.WriteArchive());
    QByteArray document;
    QString error;
    ASSERT_TRUE(ZipReadEntry(f.File.WriteArchive(), QStringLiteral("data.xml"), ProjectPassword(),
                             MaxProjectDocumentSize, document, error));
    EXPECT_EQ(document, f.File.WriteDocument());
    EXPECT_EQ(document, small.File.WriteDocument());
}

// Reader and writer share one bound on the document: a project over it is refused at save
// (the file on disk stays as it was), never written as a file that cannot be opened again.
TEST(ProjectFile, ASaveWritesNoFileThatItsOpenRefuses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.gant"));
    TFixture small;
    Build(*small.Chart, small.Images, {"flat", 2});
    small.File.SaveToFile(path, false);
    const QByteArray before = ReadFileBytes(path);
    const qint64 bound = small.File.WriteDocument().size() + 1024;

    TFixture big;
    Build(*big.Chart, big.Images, {"every feature", 24, 9, true, true, true, true, true, true});
    ASSERT_GT(big.File.WriteDocument().size(), bound);
    big.File.SetMaxDocumentSize(bound);
    for (bool update : {false, true}) {
        try {
            big.File.SaveToFile(path, update);
            ADD_FAILURE() << "saved over the bound";
        } catch (const EProjectFileError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("too large"))) << e.Message().toStdString();
        }
        EXPECT_EQ(ReadFileBytes(path), before);
    }

    // What fits is saved and opened again under the same bound.
    small.File.SetMaxDocumentSize(bound);
    small.File.SaveToFile(path, true);
    TFixture reopened;
    reopened.File.SetMaxDocumentSize(bound);
    reopened.File.LoadFromFile(path);
    EXPECT_EQ(ProjectDigest(*reopened.Chart), ProjectDigest(*small.Chart));
}

TEST(ProjectFile, DocumentBytesAndEncodings)
{
    TFixture f;
    TGanttDataController* dc = f.Chart->DataController();
    f.Chart->OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttMinutes);
    dc->AddColumn(TGanttColumnEditorType::etTaskName);
    // Rows A (group), B (group, child of A), D (child of B), C (child of A).
    TGanttRow* a = dc->AddRow();
    TGanttRow* b = dc->AddChildRow(a);
    TGanttRow* d = dc->AddChildRow(b);
    dc->AddChildRow(a);
    TGanttTaskBar* first = dc->AddTaskBar(EncodeDate(2024, 5, 1), EncodeDateTime(2024, 5, 2, 8, 30, 0, 0), b);
    TGanttTaskBar* second = dc->AddTaskBar(EncodeDate(2024, 5, 6), EncodeDate(2024, 5, 7), d);
    first->SetBufferTimeLeft(3);
    first->EditTextSettings([](TGanttTextSettings& t) {
        t.SetFont(MakeFont(QStringLiteral("Tahoma"), 8, {TFontStyle::fsBold, TFontStyle::fsItalic}, clRed));
    });
    first->SetLocked(true);
    dc->AddConnection(first, second, TBarConnectionType::bcFinishToStart, false)->SetMinDistance(2);
    const QByteArray doc = f.File.WriteDocument();

    EXPECT_TRUE(doc.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<GanttData>\r\n  <GanttChart "));
    EXPECT_FALSE(doc.contains("\n\n"));
    const std::vector<QByteArray> expected = {
        "StartDate=\"2024-05-01\" EndDate=\"2024-05-02 08:30:00\" BarType=\"btTaskBar\"",
        "Locked=\"-1\"",
        "TextSettings_Font_Color=\"clRed\"",
        "TextSettings_Font_Style=\"[fsBold,fsItalic]\"",
        "BufferTimeLeft=\"1900-01-02\" BufferTimeRight=\"1899-12-30\"",
        "MinDistance=\"1900-01-01\"",
        "ConnectionType=\"bcFinishToStart\"",
        // A: first group row of level 0.
        "IsGroupRow=\"True\" Number=\"1\" Level0_Index=\"1\" Level=\"0\" AbsoluteIndex=\"0\"",
        "AbsoluteStartIndex=\"1\" AbsoluteEndIndex=\"3\" ChildCount=\"2\" AllChildRows=\"3\"",
        // B: under A.
        "Level1_Index=\"1\" Parent_Level=\"0\" Parent_AbsoluteIndex=\"0\" Parent_AbsoluteStartIndex=\"1\" "
        "Parent_AbsoluteEndIndex=\"3\" Parent_ChildCount=\"2\" Parent_AllChildRows=\"3\" Level=\"1\"",
        "AbsoluteStartIndex=\"2\" AbsoluteEndIndex=\"2\"",
        "IsGroupRow=\"False\"",
        "<PrintPreviewOptions_Gantt PrinterName=\"Microsoft Print to PDF\" Paperformat=\"A4\"",
        "Overlayimagescount=\"0\"/>\r\n  <PrintPreviewOptions_AOA ",
        "</GanttData>\r\n",
    };
    for (const QByteArray& piece : expected)
        EXPECT_TRUE(doc.contains(piece)) << piece.toStdString();

    // The tree comes back from the hierarchy attributes: A(B(D), C).
    TFixture g;
    g.File.ReadDocument(doc);
    ASSERT_EQ(g.Chart->AbsoluteRowCount(), 4);
    EXPECT_EQ(g.Chart->RowCount(), 1);
    EXPECT_EQ(g.Chart->GetAbsoluteGanttRow(0)->ChildCount(), 2);
    EXPECT_EQ(g.Chart->GetAbsoluteGanttRow(1)->ChildCount(), 1);
    EXPECT_EQ(g.Chart->GetAbsoluteGanttRow(2)->Level(), 2);
    EXPECT_EQ(g.Chart->GetAbsoluteGanttRow(3)->Level(), 1);
}

// Values written by other runs: booleans in their other forms, a decimal comma, a row without
// "Level" attributes and a person assigned from an older file's own list.
TEST(ProjectFile, ReadsTheOtherFormsOfValues)
{
    TFixture f;
    Build(*f.Chart, f.Images, {"people", 3, 1, false, false, false, true, true, false});
    QByteArray doc = f.File.WriteDocument();
    doc = Replace(doc, "GanttChart_OptionsView_ShowBarButtons=\"-1\"", "GanttChart_OptionsView_ShowBarButtons=\"False\"");
    doc = Replace(doc, "GanttChart_Legend_Visible=\"-1\"", "GanttChart_Legend_Visible=\"7\"");
    doc = Replace(doc, "GanttChart_HumanResource_Human_StandardRate=\"12.5\"",
                  "GanttChart_HumanResource_Human_StandardRate=\"12,5\"");
    TFixture g;
    g.File.ReadDocument(doc);
    EXPECT_FALSE(g.Chart->OptionsView()->ShowBarButtons());
    EXPECT_TRUE(g.Chart->Legend()->Visible);
    EXPECT_DOUBLE_EQ(g.Chart->HumanResource()->GetItem(0)->StandardRate(), 12.5);

    // An assigned person of no list (index -1) is found again by id and name.
    doc = Replace(doc, "AssignedHuman_Index=\"0\"", "AssignedHuman_Index=\"-1\"");
    TFixture h;
    h.File.ReadDocument(doc);
    EXPECT_EQ(h.Chart->HumanResource()->Count(), 3);
}

// A damaged or hostile file gives one message and leaves the open project as it was.
TEST(ProjectFile, DamagedFilesChangeNothing)
{
    TFixture good;
    Build(*good.Chart, good.Images, {"small", 4, 3, true, true, false, true, true, true});
    const QByteArray doc = good.File.WriteDocument();

    struct Case {
        const char* what;
        QByteArray from;
        QByteArray to;
    } cases[] = {
        {"not XML", "<GanttData>", "<GanttData"},
        {"no chart node", "<GanttChart ", "<GanttChartX "},
        {"row index that names another row", "RowIndex=\"1\"", "RowIndex=\"7\""},
        {"group range past the end", "AbsoluteEndIndex=\"2\"", "AbsoluteEndIndex=\"900\""},
        {"bar date out of range", "StartDate=\"2024-05-01 08:00:00\"", "StartDate=\"2300-01-01\""},
        {"bar date that is no date", "StartDate=\"2024-05-01 08:00:00\"", "StartDate=\"soon\""},
        {"number that is no number", "Progress=\"0\"", "Progress=\"none\""},
        {"time mode that names no value", "GanttChart_GanttChartView_TimeMode=\"tmDay\"",
         "GanttChart_GanttChartView_TimeMode=\"tmCentury\""},
        {"missing always-read option", "GanttChart_OptionsView_DefaultTaskBarOptions_Color=\"[^\"]*\"", ""},
        {"bad colour", "GanttChart_Color=\"clWhite\"", "GanttChart_Color=\"pink\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFixture f;
        Build(*f.Chart, f.Images, {"open", 2, 1, false, true, true, true, true, false});
        f.Chart->SetModified(true);
        const QStringList before = ProjectDigest(*f.Chart);
        const QByteArray before_doc = f.File.WriteDocument();
        EXPECT_THROW(f.File.ReadDocument(Replace(doc, c.from, c.to)), EProjectFileError);
        modeldigest::ExpectSame(before, ProjectDigest(*f.Chart), c.what);
        ExpectSameDocument(before_doc, f.File.WriteDocument(), c.what);
        EXPECT_TRUE(f.Chart->Modified());
    }

    struct ArchiveCase {
        const char* what;
        QByteArray archive;
    } archives[] = {
        {"not an archive", QByteArray("not a zip file at all")},
        {"another password", [&] {
             SetProjectPassword("other");
             QByteArray a = good.File.WriteArchive();
             SetProjectPassword(DefaultProjectPassword());
             return a;
         }()},
        {"no data.xml", ZipWriteEntry({}, QStringLiteral("other.xml"), doc, DefaultProjectPassword())},
        {"empty data.xml", ZipWriteEntry({}, QStringLiteral("data.xml"), {}, DefaultProjectPassword())},
    };
    for (const ArchiveCase& c : archives) {
        SCOPED_TRACE(c.what);
        TFixture f;
        Build(*f.Chart, f.Images, {"open", 2});
        const QStringList before = ProjectDigest(*f.Chart);
        EXPECT_THROW(f.File.ReadArchive(c.archive), EProjectFileError);
        modeldigest::ExpectSame(before, ProjectDigest(*f.Chart), c.what);
    }
}

// Parts of a file that cannot be taken over are dropped, each named: the rest opens.
TEST(ProjectFile, DropsWhatCannotBeTakenAndSaysWhich)
{
    TFixture f;
    Build(*f.Chart, f.Images, {"linked", 4, 1, false, false, false, false, true, false});
    ASSERT_EQ(f.Chart->DataController()->ConnectionsCount(), 4);
    QByteArray doc = f.File.WriteDocument();
    // A link back from the last bar to the first closes a cycle; a second link between the same
    // two bars and one to a bar that does not exist are dropped too.
    const QByteArray extra =
        "  <GanttConnection Index=\"3\" BarFromIndex=\"0\" BarToIndex=\"0\" ConnectionType=\"bcFinishToStart\" "
        "BarFrom_Row_AbsoluteIndex=\"4\" BarTo_Row_AbsoluteIndex=\"0\"/>\r\n"
        "  <GanttConnection Index=\"4\" BarFromIndex=\"0\" BarToIndex=\"0\" ConnectionType=\"bcStartToStart\" "
        "BarFrom_Row_AbsoluteIndex=\"0\" BarTo_Row_AbsoluteIndex=\"1\"/>\r\n"
        "  <GanttConnection Index=\"5\" BarFromIndex=\"4\" BarToIndex=\"0\" ConnectionType=\"bcFinishToStart\" "
        "BarFrom_Row_AbsoluteIndex=\"0\" BarTo_Row_AbsoluteIndex=\"1\"/>\r\n"
        "  <GanttConnection Index=\"6\" BarFromIndex=\"0\" BarToIndex=\"0\" ConnectionType=\"bcNoSuchType\" "
        "BarFrom_Row_AbsoluteIndex=\"0\" BarTo_Row_AbsoluteIndex=\"2\"/>\r\n";
    doc.insert(doc.indexOf("  <PrintPreviewOptions_Gantt"), extra);
    TFixture g;
    g.File.ReadDocument(doc);
    EXPECT_EQ(g.Chart->DataController()->ConnectionsCount(), 4);
    const QString warnings = g.File.Warnings().join(QLatin1Char('\n'));
    EXPECT_EQ(g.File.Warnings().size(), 3) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(QLatin1String("from row 5 to row 1"))) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(QLatin1String("cycle")));
}

// The rows of a document of megabytes are read while the text of the rows read so far is let
// go, also where another element stands among the rows: the project comes back whole.
TEST(ProjectFile, ALargeDocumentWithAnElementAmongItsRowsReadsWhole)
{
    TFixture source;
    {
        // Built inside one update, as a bulk insert builds: row by row outside one, building
        // the 1,500 rows took most of this test's time.
        TChartUpdateGuard update(source.Chart.get());
        Build(*source.Chart, source.Images, {"linked", 1500, 1, false, false, false, false, true, false});
    }
    const QString note(2000, QLatin1Char('n'));
    for (TGanttRow* row : source.Chart->AbsoluteRows())
        row->SetNote(note + QString::number(row->AbsoluteIndex()));
    const QStringList before = ProjectDigest(*source.Chart);
    const QByteArray written = source.File.WriteDocument();
    ASSERT_GT(written.size(), 3 << 20);
    QByteArray doc = written;
    // The first link moved after the 500th row.
    const qsizetype link = doc.indexOf("  <GanttConnection ");
    ASSERT_GT(link, 0);
    const qsizetype linkEnd = doc.indexOf("\r\n", link) + 2;
    const QByteArray element = doc.mid(link, linkEnd - link);
    doc.remove(link, linkEnd - link);
    qsizetype row = doc.indexOf("  <Row ");
    for (int i = 0; i < 500 && row >= 0; ++i)
        row = doc.indexOf("  <Row ", row + 1);
    ASSERT_GT(row, 0);
    doc.insert(row, element);

    TFixture target;
    target.File.ReadDocument(doc);
    EXPECT_TRUE(target.File.Warnings().isEmpty()) << target.File.Warnings().join(QLatin1Char('\n')).toStdString();
    modeldigest::ExpectSame(before, ProjectDigest(*target.Chart), "large");
    ExpectSameDocument(written, target.File.WriteDocument(), "large");
}

// A save writes beside the file and renames it over it: a failure leaves the old file as it
// was and says so; an update keeps the archive's other entries.
TEST(ProjectFile, SaveIsAtomic)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.gant"));
    TFixture f;
    Build(*f.Chart, f.Images, {"saved", 3});
    f.File.SaveToFile(path, false);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray saved = file.readAll();
    file.close();
    // Another entry in the archive survives an update.
    saved = ZipWriteEntry(saved, QStringLiteral("notes.txt"), "keep", DefaultProjectPassword());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved);
    file.close();
    f.Chart->DataController()->AddRow();
    f.File.SaveToFile(path, true);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    saved = file.readAll();
    file.close();
    QByteArray notes;
    QString error;
    EXPECT_TRUE(ZipReadEntry(saved, QStringLiteral("notes.txt"), DefaultProjectPassword(), 100, notes, error));
    EXPECT_EQ(notes, "keep");

    // A folder that does not exist: the save fails with a message.
    EXPECT_THROW(f.File.SaveToFile(dir.filePath(QStringLiteral("missing/plan.gant")), false), EProjectFileError);

    // The folder cannot be written: the save fails and the file keeps its bytes.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    f.Chart->DataController()->AddRow();
    if (QFileInfo(dir.path()).isWritable())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_THROW(f.File.SaveToFile(path, true), EProjectFileError);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
}

// Written archives open with Python's zipfile and Info-ZIP's unzip with the password, and
// the document inside is well-formed XML for xmllint.
TEST(ProjectFile, OtherToolsReadTheArchive)
{
    for (const char* tool : {"python3", "unzip", "xmllint"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " missing";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.gant"));
    TFixture f;
    Build(*f.Chart, f.Images, {"tools", 5, 3, true, true, true, true, true, true});
    f.File.SaveToFile(path, false);
    const QByteArray doc = f.File.WriteDocument();
    const QString script = QStringLiteral(
        "import sys,zipfile,subprocess; pw=bytes.fromhex(sys.argv[2]);"
        "a=zipfile.ZipFile(sys.argv[1]).read('data.xml', pwd=pw);"
        "b=subprocess.run([b'unzip',b'-p',b'-P',pw,sys.argv[1].encode(),b'data.xml'],capture_output=True,check=True).stdout;"
        "assert a==b; open(sys.argv[3],'wb').write(a)");
    const QString extracted = dir.filePath(QStringLiteral("data.xml"));
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path,
                                             QString::fromLatin1(DefaultProjectPassword().toHex()), extracted});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QFile out(extracted);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), doc);
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), extracted});
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
}

// Writes the seed corpus of the project-file fuzz target:
//   test_app --gtest_also_run_disabled_tests --gtest_filter=ProjectFile.DISABLED_WriteFuzzSeeds
// with QUORVATEL_FUZZ_SEEDS naming the folder (tests/fuzz/projectfile/seeds).
TEST(ProjectFile, DISABLED_WriteFuzzSeeds)
{
    const QString folder = qEnvironmentVariable("QUORVATEL_FUZZ_SEEDS");
    ASSERT_FALSE(folder.isEmpty());
    const TShape shapes[] = {
        {"empty"},
        {"tree", 3, 4},
        {"kinds", 8, 2, true, true, false, false, false, false},
        {"linked", 6, 1, false, false, true, true, true, true},
    };
    for (const TShape& shape : shapes) {
        TFixture f;
        Build(*f.Chart, f.Images, shape);
        QFile xml(QDir(folder).filePath(QString::fromLatin1(shape.Name) + QStringLiteral(".xml")));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write(f.File.WriteDocument());
        if (shape.Rows == 3) {
            QFile archive(QDir(folder).filePath(QStringLiteral("tree.gant")));
            ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
            archive.write(f.File.WriteArchive());
        }
    }
}

// The quick readers of the forms the writer makes either decline a text or read what the
// general readers read from it.
TEST(ProjectFileValues, QuickReadersAgreeWithTheGeneralOnes)
{
    using namespace projectfile;
    auto check = [](const char* text, auto quick, auto general) {
        bool generalOk = true;
        decltype(general(QString())) expected{};
        try {
            expected = general(QString::fromUtf8(text));
        } catch (const EProjectFileError&) {
            generalOk = false;
        }
        decltype(expected) value{};
        if (quick(text, value)) {
            EXPECT_TRUE(generalOk) << text;
            EXPECT_EQ(value, expected) << text;
        }
    };
    const char* numbers[] = {"0",   "-1",  "42", "007", "2147483647", "-2147483648", "2147483648", "+5",
                             " 5",  "5 ",  "",   "-",   "1.0",        "0x10",        "99999999999"};
    for (const char* t : numbers) {
        check(t, ReadWrittenInt, [](const QString& s) { return ReadInt(s, "n"); });
        check(t, ReadWrittenBool, [](const QString& s) { return ReadBool(s, "n"); });
    }
    const char* colours[] = {"clRed", "clred", "clBtnFace", "clNone", "$000000FF", "$ff",
                             "$",     "$123456789", "$0000FF00 ", "$-1", "255", ""};
    for (const char* t : colours)
        check(t, ReadWrittenColour, [](const QString& s) { return ReadColour(s, "c"); });
    const char* pens[] = {"psSolid", "psDashDot", "pssolid", "psNone", ""};
    for (const char* t : pens)
        check(t, ReadWrittenEnum<TPenStyle>, [](const QString& s) { return ReadEnum<TPenStyle>(s, "e"); });
    const std::string huge = "1" + std::string(400, '0');
    const char* floats[] = {"0",   "-0",    "1.5", "-12.25", "3.14159265358979", "0.1", "1e5", "1,5", ".5",
                            "5.",  "1.2.3", "- 1", "99999999999999999999999", huge.c_str(), "inf", "nan", ""};
    for (const char* t : floats)
        check(t, ReadWrittenFloat, [](const QString& s) { return ReadFloat(s, "f"); });
    double negativeZero = 1;
    ASSERT_TRUE(ReadWrittenFloat("-0", negativeZero));
    EXPECT_TRUE(std::signbit(negativeZero));
    const char* guids[] = {"{935A17D0-3459-4350-BADD-C820C11DB9AB}", "{935a17d0-3459-4350-badd-c820c11db9ab}",
                           "{00000000-0000-0000-0000-000000000000}", "935A17D0-3459-4350-BADD-C820C11DB9AB",
                           " {935A17D0-3459-4350-BADD-C820C11DB9AB}", "{935A17D0-3459-4350-BADD-C820C11DB9AZ}",
                           "{935A17D0-3459-4350-BADD-C820C11DB9AB}x", ""};
    for (const char* t : guids)
        check(t, ReadWrittenGuid, [](const QString& s) { return ReadGuid(s, "g"); });

    // Dates in the locale's form come back, with and without a time of day.
    const TLocalDateFormat format;
    const QLocale locale = QLocale::system();
    // Dates repeat, one with another time of day.
    for (TDateTime d : {EncodeDate(2024, 1, 5), EncodeDate(2024, 1, 5), EncodeDate(1900, 2, 28),
                        EncodeDateTime(2024, 12, 31, 23, 59, 59, 0), EncodeDate(2024, 12, 31),
                        EncodeDateTime(2100, 12, 31, 12, 0, 0, 0)}) {
        const QString text = format.Text(d);
        EXPECT_NEAR(format.Read(text, "d"), d, 1e-8) << text.toStdString();
        EXPECT_EQ(ToQDate(format.Read(text, "d")), ToQDate(d)) << text.toStdString();
    }
    EXPECT_THROW(format.Read(QStringLiteral("no date"), "d"), EProjectFileError);
}
