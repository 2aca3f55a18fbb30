// Memory per row of large projects, read from the allocator, and the time to build one in a
// fresh process (where touching new memory costs most of the build).
//
// - BM_TaskRowsMemory/<rows>: task rows with one bar each and 1.5 links per row.
// - BM_EmptyRowsMemory/<rows>: empty rows added through the data controller.
// - BM_EmptyRowsFromFile/<rows>: empty rows read from a project file.
// - BM_WhereTheBytesGo: the heap each kind of object adds (rows, cells, bars, links), beside
//   its sizeof.
// - BM_FreshProcessBuild/<rows>: this program started again to build the task-row project
//   once; the time is the child's own measure of the build.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "dcachartview.h"
#include "defaultproject.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "pertchartview.h"
#include "widgetsbench.h"

namespace {

// Bytes the program holds from malloc: small chunks plus the large ones that are mapped.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

constexpr double KB = 1024.0;

// A chart in the application's default columns whose network views make no nodes of their
// own, so that only the Gantt model counts.
std::unique_ptr<TGanttChart> NewChart()
{
    auto chart = std::make_unique<TGanttChart>();
    CreateDefaultColumns(chart.get());
    chart->PertChartView()->SetAutoCreatePertBars(false);
    chart->DcaChartView()->SetAutoCreateDcaBars(false);
    chart->AOAChartView()->SetAutoCreateAOABars(false);
    return chart;
}

// ARows rows through the data controller, one update bracket, undo blocked, events silenced;
// AFill(row, index) fills each.
template <class TFill>
void AddRows(TGanttChart& AChart, int ARows, TFill AFill)
{
    TGanttDataController* dc = AChart.DataController();
    TChartUpdateGuard update(&AChart);
    TUndoBlockGuard undo(AChart.UndoRedoStack());
    dc->SilenceEvents();
    for (int i = 0; i < ARows; ++i)
        AFill(dc->AddRow(), i);
    dc->ReleaseEvents();
}

// Task rows: a named task of 2 to 6 hours per row, each after the one before it, and every
// second task waiting also for the task eighteen rows back: 1.5 links per row.
void BuildTaskRows(TGanttChart& AChart, int ARows)
{
    TGanttDataController* dc = AChart.DataController();
    AChart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttHours);
    std::vector<TGanttTaskBar*> tasks;
    tasks.reserve(ARows);
    TDateTime start = EncodeDate(2026, 1, 5);
    AddRows(AChart, ARows, [&](TGanttRow* row, int i) {
        row->GetGanttCell(0)->SetText(QStringLiteral("Task %1").arg(i + 1));
        const double length = (2 + i % 5) / 24.0;
        tasks.push_back(dc->AddTaskBar(start, start + length, row));
        start += length;
    });
    TChartUpdateGuard update(&AChart);
    TUndoBlockGuard undo(AChart.UndoRedoStack());
    dc->SilenceEvents();
    for (size_t t = 1; t < tasks.size(); ++t) {
        dc->AddConnection(tasks[t - 1], tasks[t], TBarConnectionType::bcFinishToStart, false);
        if (t % 2 == 0 && t >= 18)
            dc->AddConnection(tasks[t - 18], tasks[t], TBarConnectionType::bcFinishToStart, false);
    }
    dc->ReleaseEvents();
}

int LinkCount(const TGanttChart& AChart)
{
    return AChart.DataController()->ConnectionsCount();
}

void BM_TaskRowsMemory(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto chart = NewChart();
        BuildTaskRows(*chart, rows);
        const size_t used = HeapInUse() - before;
        state.counters["KB_per_row"] = used / KB / rows;
        state.counters["MB"] = used / KB / KB;
        state.counters["links_per_row"] = static_cast<double>(LinkCount(*chart)) / rows;
    }
}
BENCHMARK(BM_TaskRowsMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EmptyRowsMemory(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto chart = NewChart();
        AddRows(*chart, rows, [](TGanttRow*, int) {});
        const size_t used = HeapInUse() - before;
        state.counters["KB_per_row"] = used / KB / rows;
        state.counters["MB"] = used / KB / KB;
        state.counters["cells_per_row"] = chart->Columns()->Count();
    }
}
BENCHMARK(BM_EmptyRowsMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The file of ARows empty rows in a chart's default columns, written once.
QString EmptyRowsFile(int ARows)
{
    static auto* folder = new QTemporaryDir;
    const QString path = QDir(folder->path()).filePath(QStringLiteral("empty-%1.gant").arg(ARows));
    if (!QFile::exists(path)) {
        auto chart = NewChart();
        AddRows(*chart, ARows, [](TGanttRow*, int) {});
        TGanttProjectFile(chart.get()).SaveToFile(path, false);
    }
    return path;
}

void BM_EmptyRowsFromFile(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const QString path = EmptyRowsFile(rows);
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto chart = NewChart();
        TGanttProjectFile(chart.get()).LoadFromFile(path);
        const size_t used = HeapInUse() - before;
        if (chart->RowCount() != rows) {
            state.SkipWithError("the file did not give back its rows");
            return;
        }
        state.counters["KB_per_row"] = used / KB / rows;
        state.counters["MB"] = used / KB / KB;
    }
}
BENCHMARK(BM_EmptyRowsFromFile)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The heap each kind of object adds, step by step on one project, beside its sizeof.
void BM_WhereTheBytesGo(benchmark::State& state)
{
    constexpr int rows = 50000;
    for (auto _ : state) {
        auto chart = NewChart();
        TGanttDataController* dc = chart->DataController();
        const int cells = chart->Columns()->Count();

        size_t before = HeapInUse();
        AddRows(*chart, rows, [](TGanttRow*, int) {});
        const size_t rowBytes = HeapInUse() - before;

        before = HeapInUse();
        {
            TChartUpdateGuard update(chart.get());
            for (int i = 0; i < rows; ++i)
                chart->AbsoluteRows()[i]->GetGanttCell(0)->SetText(QStringLiteral("Task %1").arg(i + 1));
        }
        const size_t textBytes = HeapInUse() - before;

        std::vector<TGanttTaskBar*> tasks;
        before = HeapInUse();
        {
            TChartUpdateGuard update(chart.get());
            TUndoBlockGuard undo(chart->UndoRedoStack());
            dc->SilenceEvents();
            TDateTime start = EncodeDate(2026, 1, 5);
            for (int i = 0; i < rows; ++i, start += 0.25)
                tasks.push_back(dc->AddTaskBar(start, start + 0.25, chart->AbsoluteRows()[i]));
            dc->ReleaseEvents();
        }
        const size_t barBytes = HeapInUse() - before - tasks.capacity() * sizeof(void*);

        before = HeapInUse();
        {
            TChartUpdateGuard update(chart.get());
            TUndoBlockGuard undo(chart->UndoRedoStack());
            dc->SilenceEvents();
            for (int i = 1; i < rows; ++i)
                dc->AddConnection(tasks[i - 1], tasks[i], TBarConnectionType::bcFinishToStart, false);
            dc->ReleaseEvents();
        }
        const size_t linkBytes = HeapInUse() - before;

        state.counters["cells_per_row"] = cells;
        state.counters["row_heap_B"] = static_cast<double>(rowBytes) / rows;
        state.counters["row_sizeof_B"] = sizeof(TGanttRow);
        state.counters["cell_sizeof_B"] = sizeof(TGanttCell);
        state.counters["cell_text_heap_B"] = static_cast<double>(textBytes) / rows;
        state.counters["bar_heap_B"] = static_cast<double>(barBytes) / rows;
        state.counters["bar_sizeof_B"] = sizeof(TGanttTaskBar);
        state.counters["bar_texts_sizeof_B"] = sizeof(TGanttTextSettings);
        state.counters["link_heap_B"] = static_cast<double>(linkBytes) / (rows - 1);
        state.counters["link_sizeof_B"] = sizeof(TBarConnection);
    }
}
BENCHMARK(BM_WhereTheBytesGo)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- The build in a fresh process ------------------------------------------------------------

constexpr const char* FreshBuildOption = "--fresh-build=";

// The child: builds the project once and prints the seconds it took.
int RunFreshBuild(int argc, char** argv, int ARows)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    auto chart = NewChart();
    BuildTaskRows(*chart, ARows);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%.6f %d\n", seconds, chart->RowCount());
    std::fflush(stdout);
    // The exit frees nothing: a user's build is not followed by freeing it either.
    _exit(0);
}

std::string SelfPath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, n) : std::string();
}

void BM_FreshProcessBuild(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string command = SelfPath() + " " + FreshBuildOption + std::to_string(rows);
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double seconds = 0;
        int built = 0;
        const bool read = child && std::fscanf(child, "%lf %d", &seconds, &built) == 2;
        if (child)
            pclose(child);
        if (!read || built != rows) {
            state.SkipWithError("the child did not build the project");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FreshProcessBuild)->Arg(100000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], FreshBuildOption, std::strlen(FreshBuildOption)) == 0)
            return RunFreshBuild(argc, argv, std::atoi(argv[i] + std::strlen(FreshBuildOption)));
    return RunWidgetBenchmarks(argc, argv);
}
