// Opening and saving a project file of 10,000 rows (two bars each, 15,000 links, 8 columns,
// people assigned), each beside its floor in the same run: for the open, unpacking "data.xml"
// and parsing it with pugixml alone; for the saves (a new archive, and the update of the
// archive an opened project came from), packing the same document bytes alone. The first open
// of a process is measured in processes of its own (this program started again in a mode that
// opens the file once, then again, and reports both times).

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "dcachartview.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "humanresource.h"
#include "imagelist.h"
#include "pertchartview.h"
#include "xmldocument.h"
#include "ziparchive.h"

namespace {

constexpr int RowCount = 10000;
constexpr int LinkCount = 15000;

struct TProject {
    TImageList Images;
    TGanttChart Chart;
    TGanttProjectFile File{&Chart, &Images};

    TProject()
    {
        Chart.resize(1200, 800);
        Chart.PertChartView()->SetAutoCreatePertBars(false);
        Chart.DcaChartView()->SetAutoCreateDcaBars(false);
        Chart.AOAChartView()->SetAutoCreateAOABars(false);
    }
};

// Built once through the data controller with undo blocked and events silenced.
TProject& Source()
{
    static TProject* project = [] {
        auto* p = new TProject;
        TGanttChart& c = p->Chart;
        TGanttDataController* dc = c.DataController();
        TChartUpdateGuard update(&c);
        TUndoBlockGuard undo(c.UndoRedoStack());
        dc->SilenceEvents();
        c.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttMinutes);
        const TGanttColumnEditorType kinds[] = {
            TGanttColumnEditorType::etTaskName,      TGanttColumnEditorType::etAutoStart,
            TGanttColumnEditorType::etAutoEnd,       TGanttColumnEditorType::etAutoDuration,
            TGanttColumnEditorType::etSingleLineText, TGanttColumnEditorType::etComboBox,
            TGanttColumnEditorType::etCurrencyEdit,  TGanttColumnEditorType::etSpinEdit};
        for (TGanttColumnEditorType kind : kinds)
            dc->AddColumn(kind);
        for (int i = 0; i < 4; ++i) {
            THuman* h = c.HumanResource()->Add();
            h->SetName(QStringLiteral("Person %1").arg(i));
            h->SetStandardRate(40 + i);
        }
        std::vector<TGanttTaskBar*> tasks;
        TGanttRow* group = nullptr;
        for (int i = 0; i < RowCount; ++i) {
            TGanttRow* row;
            if (i % 10 == 0) {
                row = group = dc->AddRow();
            } else {
                row = dc->AddChildRow(group);
            }
            const TDateTime start = EncodeDate(2024, 1, 1) + i % 300;
            row->GetGanttCell(0)->SetText(QStringLiteral("Task %1").arg(i + 1));
            row->GetGanttCell(4)->SetText(QStringLiteral("Note of row %1").arg(i + 1));
            row->GetGanttCell(5)->SetText(QStringLiteral("high"));
            TGanttTaskBar* task = dc->AddTaskBar(start, start + 3, row);
            dc->AddMileStoneBar(start + 4, start + 4, row);
            task->AddHuman(c.HumanResource()->GetItem(i % 4), 1);
            tasks.push_back(task);
        }
        for (int k = 0; k < LinkCount; ++k) {
            const int from = k < RowCount - 1 ? k : (k - RowCount + 1) * 2 % (RowCount - 3);
            const int to = k < RowCount - 1 ? k + 1 : from + 3;
            dc->AddConnection(tasks[static_cast<size_t>(from)], tasks[static_cast<size_t>(to)],
                              TBarConnectionType::bcFinishToStart, false);
        }
        dc->ReleaseEvents();
        return p;
    }();
    return *project;
}

const QByteArray& SourceDocument()
{
    static const QByteArray document = Source().File.WriteDocument();
    return document;
}

const QByteArray& SourceArchive()
{
    static const QByteArray archive = Source().File.WriteArchive();
    return archive;
}

void BM_OpenProject(benchmark::State& state)
{
    const QByteArray& archive = SourceArchive();
    TProject target;
    for (auto _ : state)
        target.File.ReadArchive(archive);
    state.counters["rows"] = target.Chart.AbsoluteRowCount();
    state.counters["links"] = target.Chart.DataController()->ConnectionsCount();
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

// The floor of an open: inflating the entry and parsing the document, nothing more.
void BM_OpenFloor_InflateAndParse(benchmark::State& state)
{
    const QByteArray& archive = SourceArchive();
    for (auto _ : state) {
        QByteArray document;
        QString error;
        ZipReadEntry(archive, QStringLiteral("data.xml"), ProjectPassword(), MaxProjectDocumentSize, document, error);
        pugi::xml_document doc;
        doc.load_buffer(document.constData(), static_cast<size_t>(document.size()), XmlParseOptions());
        benchmark::DoNotOptimize(doc.document_element());
    }
}
BENCHMARK(BM_OpenFloor_InflateAndParse)->Unit(benchmark::kMillisecond);

void BM_SaveProject(benchmark::State& state)
{
    TProject& source = Source();
    for (auto _ : state)
        benchmark::DoNotOptimize(source.File.WriteArchive());
    state.counters["bytes"] = static_cast<double>(SourceDocument().size());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

// Save of an opened project: the document written into the archive the file already is
// (its entry replaced, any other entries kept), at the same deflate level as a new archive.
void BM_SaveProject_Update(benchmark::State& state)
{
    TProject& source = Source();
    const QByteArray& base = SourceArchive();
    for (auto _ : state)
        benchmark::DoNotOptimize(source.File.WriteArchive(base));
    state.counters["bytes"] = static_cast<double>(SourceDocument().size());
}
BENCHMARK(BM_SaveProject_Update)->Unit(benchmark::kMillisecond);

// The floor of a save: the same document bytes copied out and packed, nothing more.
void BM_SaveFloor_WriteAndDeflate(benchmark::State& state)
{
    const QByteArray& document = SourceDocument();
    for (auto _ : state) {
        QByteArray copy(document.constData(), document.size());
        benchmark::DoNotOptimize(ZipWriteEntry({}, QStringLiteral("data.xml"), copy, ProjectPassword()));
    }
}
BENCHMARK(BM_SaveFloor_WriteAndDeflate)->Unit(benchmark::kMillisecond);

// Bar identities as other tools write them: 20,000 rows with a task bar each, linked in a
// chain, whose GUIDs are random (0) or count up in two places at once (1,
// {5EEDkkkk-1A2B-4C3D-8E9F-ABCDEF00kkkk}). Both opens should cost about the same: the reader's
// and the links' tables of GUIDs hash all 16 bytes.
const QByteArray& GUIDDocument(bool APatterned)
{
    static const auto documents = [] {
        constexpr int Bars = 20000;
        TProject source;
        TGanttDataController* dc = source.Chart.DataController();
        {
            TChartUpdateGuard update(&source.Chart);
            TUndoBlockGuard undo(source.Chart.UndoRedoStack());
            dc->SilenceEvents();
            dc->AddColumn(TGanttColumnEditorType::etTaskName);
            TGanttTaskBar* previous = nullptr;
            for (int i = 0; i < Bars; ++i) {
                TGanttRow* row = dc->AddRow();
                row->GetGanttCell(0)->SetText(QStringLiteral("Task %1").arg(i + 1));
                const TDateTime start = EncodeDate(2024, 1, 1) + i % 300;
                TGanttTaskBar* bar = dc->AddTaskBar(start, start + 3, row);
                if (previous)
                    dc->AddConnection(previous, bar, TBarConnectionType::bcFinishToStart, false);
                previous = bar;
            }
            dc->ReleaseEvents();
        }
        const QByteArray written = source.File.WriteDocument();
        // Each GUID of the document replaced by the bar's new one, wherever it stands.
        std::array<QByteArray, 2> result;
        for (int patterned = 0; patterned < 2; ++patterned) {
            QHash<QByteArray, QByteArray> renamed;
            QByteArray& document = result[static_cast<size_t>(patterned)];
            document.reserve(written.size());
            qsizetype from = 0;
            for (qsizetype at; (at = written.indexOf("=\"{", from)) >= 0;) {
                at += 2;
                document.append(written.constData() + from, at - from);
                const QByteArray guid = written.mid(at, 38);
                if (QUuid::fromString(QLatin1StringView(guid)).isNull()) {
                    from = at;
                    continue;
                }
                QByteArray& replacement = renamed[guid];
                if (replacement.isEmpty()) {
                    const QByteArray k = QByteArray::number(renamed.size(), 16).rightJustified(4, '0').toUpper();
                    replacement = patterned ? "{5EED" + k + "-1A2B-4C3D-8E9F-ABCDEF00" + k + "}"
                                            : GUIDToString(CreateGUID()).toLatin1();
                }
                document.append(replacement);
                from = at + 38;
            }
            document.append(written.constData() + from, written.size() - from);
        }
        return result;
    }();
    return documents[APatterned ? 1 : 0];
}

void BM_OpenBarsByGUIDPattern(benchmark::State& state)
{
    const QByteArray& document = GUIDDocument(state.range(0) != 0);
    TProject target;
    for (auto _ : state)
        target.File.ReadDocument(document);
    state.counters["rows"] = target.Chart.AbsoluteRowCount();
    state.counters["links"] = target.Chart.DataController()->ConnectionsCount();
}
BENCHMARK(BM_OpenBarsByGUIDPattern)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first open of a fresh process and the warm open after it: this program started again
// with "--open-once <file>" for each iteration, its own start left out of the time.
void BM_OpenProject_FreshProcess(benchmark::State& state)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("project.gant"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(SourceArchive()) != SourceArchive().size()) {
            state.SkipWithError("the project file cannot be written");
            return;
        }
    }
    double firstSum = 0, warmSum = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const QByteArray file = QFile::encodeName(path);
        const pid_t child = fork();
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl("/proc/self/exe", "bench_projectfile", "--open-once", file.constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char text[128] = {};
        size_t got = 0;
        for (ssize_t n; got < sizeof text - 1 && (n = read(out[0], text + got, sizeof text - 1 - got)) > 0;)
            got += static_cast<size_t>(n);
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        double first = 0, warm = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(text, "%lf %lf", &first, &warm) != 2) {
            state.SkipWithError("the child process did not open the project");
            return;
        }
        state.SetIterationTime(first / 1000);
        firstSum += first;
        warmSum += warm;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_ms"] = firstSum / n;
    state.counters["warm_ms"] = warmSum / n;
    state.counters["first_per_warm"] = firstSum / std::max(warmSum, 1e-9);
}
BENCHMARK(BM_OpenProject_FreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The child of the benchmark above: opens AFile twice in a chart of a fresh process and prints
// both times in milliseconds.
int OpenOnce(const char* AFile)
{
    TProject target;
    const QString path = QFile::decodeName(AFile);
    double ms[2];
    for (double& m : ms) {
        const auto start = std::chrono::steady_clock::now();
        try {
            target.File.LoadFromFile(path);
        } catch (const EProjectFileError&) {
            return 1;
        }
        m = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (target.Chart.AbsoluteRowCount() != RowCount)
        return 1;
    std::printf("%.3f %.3f\n", ms[0], ms[1]);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--open-once") == 0)
        return OpenOnce(argv[2]);
    // The project file alone, for profiling "--open-once" by hand.
    if (argc == 3 && std::strcmp(argv[1], "--write-project") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(SourceArchive()) == SourceArchive().size() ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
