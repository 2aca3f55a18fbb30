// A planner's project (one task bar per row, linked as plans are) opened through the main
// window from its file: reading, making every row's PERT node and DCA activity, and the first
// paint of the window. Beside it, task bars added one by one through the data controller with
// their network nodes, as an insert of many tasks does, inside one update bracket; the first
// and the second cell edit after an open; the memory an open in a fresh process takes; and the
// open of a task named by megabytes of text, in time and in memory.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <map>
#include <memory>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"
#include "imagelist.h"
#include "main_frm.h"
#include "messages.h"
#include "openbench.h"
#include "pertchartview.h"
#include "plannernetwork.h"
#include "processmemory.h"
#include "widgetsbench.h"

namespace {

// The file of a generated project of ARows rows.
QString ProjectFile(int ARows)
{
    return PlannerFile(QStringLiteral("plan-%1.gant").arg(ARows), ARows);
}

void BM_OpenProjectInMainWindow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const QString path = ProjectFile(rows);
    TScriptedMessageService messages;  // a refused open reports here instead of waiting on a box
    TfrmMain window;
    window.resize(1600, 900);
    window.show();
    int nodes = 0;
    for (auto _ : state) {
        window.Open_File(path);
        QImage image = window.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        nodes = 0;
        for (const TGanttRow* row : window.GanttChart1->AbsoluteRows())
            nodes += (row->PertBar() ? 1 : 0) + (row->DcaBar() ? 1 : 0);
        state.ResumeTiming();
    }
    if (nodes != 2 * rows) {
        state.SkipWithError(messages.Asked.isEmpty() ? "the project did not open"
                                                     : qPrintable(messages.Asked.join(QLatin1Char(' '))));
        return;
    }
    state.counters["rows"] = rows;
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_OpenProjectInMainWindow)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first and the second commit through the cell editor after an open: the project is opened
// in the main window (not timed), then its first task is renamed by typing and Enter, twice;
// the time is that of the commit (the post, its undo entry, the notices and the repaint)
// named by the second argument (0 the first, 1 the second). The first snapshot of a project
// copies all of it unless the open took it beforehand; the third argument 1 clears the undo
// stack after the open, which drops that snapshot, for comparison.
void BM_CommitAfterOpen(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const int commit = static_cast<int>(state.range(1));
    const bool cleared = state.range(2) != 0;
    const QString path = ProjectFile(rows);
    TScriptedMessageService messages;
    TfrmMain window;
    window.resize(1600, 900);
    window.show();
    TGanttChart* chart = window.GanttChart1;
    for (auto _ : state) {
        window.Open_File(path);
        QCoreApplication::processEvents();
        if (cleared)
            chart->UndoRedoStack()->Clear();
        double seconds = 0;
        for (int i = 0; i <= commit; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            TGanttCell* cell = chart->GetAbsoluteGanttRow(0)->GetGanttCell(0);
            chart->TreeCellEditor()->CreateEditor(cell, QChar());
            auto* edit = qobject_cast<QLineEdit*>(chart->TreeCellEditor()->CellEditor.data());
            if (!edit) {
                state.SkipWithError("the task name has no line edit");
                return;
            }
            edit->setText(QStringLiteral("Renamed %1").arg(i));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            const auto start = std::chrono::steady_clock::now();
            QApplication::sendEvent(edit, &press);
            if (chart->TreeCellEditor()->CellEditor == edit)
                QApplication::sendEvent(edit, &release);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (cell->Text() != QStringLiteral("Renamed %1").arg(i)) {
                state.SkipWithError("the rename did not reach the cell");
                return;
            }
        }
        state.SetIterationTime(seconds);
        chart->SetModified(false);
    }
    state.counters["rows"] = chart->AbsoluteRowCount();
    state.counters["undo_entries"] = static_cast<double>(chart->UndoRedoStack()->UndoStack().size());
}
BENCHMARK(BM_CommitAfterOpen)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}, {0}})
    ->Args({1000, 0, 1})
    ->Args({10000, 0, 1})
    ->Args({50000, 0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_AddTaskBarsWithNetworkNodes(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto chart = std::make_unique<TGanttChart>();
        chart->resize(1200, 800);
        chart->PertChartView()->SetAutoCreatePertBars(true);
        TGanttDataController* dc = chart->DataController();
        const TDateTime start = EncodeDate(2026, 1, 5);
        state.ResumeTiming();
        {
            TChartUpdateGuard update(chart.get());
            TUndoBlockGuard undo(chart->UndoRedoStack());
            for (int i = 0; i < rows; ++i)
                dc->AddTaskBar(start + i % 200, start + i % 200 + 3, dc->AddRow());
        }
        state.PauseTiming();
        nodes = 0;
        for (const TGanttRow* row : chart->AbsoluteRows())
            nodes += (row->PertBar() ? 1 : 0) + (row->DcaBar() ? 1 : 0);
        chart.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_AddTaskBarsWithNetworkNodes)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- The memory of an open, in a fresh process ----------------------------------------------

constexpr const char* OpenInWindowOption = "--open-in-window=";

// The child: the main window shown empty, then the file opened in it and painted; prints the
// resident megabytes of the empty window, the peak of the open and the resident after it, and
// the heap in use of the empty window and after the open.
int RunOpenInWindow(int argc, char** argv, const QString& APath)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchWindow shown;
    TfrmMain& window = shown.Window;
    PaintWindow(window);
    const double empty = ResidentMB().first;
    const double emptyHeap = HeapInUseMB();
    window.Open_File(APath);
    PaintWindow(window);
    const auto [rss, peak] = ResidentMB();
    std::printf("%.1f %.1f %.1f %.1f %.1f %d\n", empty, peak, rss, emptyHeap, HeapInUseMB(),
                window.GanttChart1->AbsoluteRowCount());
    std::fflush(stdout);
    _exit(0);
}

// The counters of the child above for the file APath of ARows rows, in a process of its own.
void OpenInChild(benchmark::State& state, const QString& APath, int ARows)
{
    const int rows = ARows;
    const std::string command = ChildCommand(OpenInWindowOption, APath);
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double empty = 0, peak = 0, rss = 0, emptyHeap = 0, heap = 0;
        int opened = 0;
        const bool read = child && std::fscanf(child, "%lf %lf %lf %lf %lf %d", &empty, &peak, &rss, &emptyHeap,
                                               &heap, &opened) == 6;
        if (child)
            pclose(child);
        if (!read || opened != rows) {
            state.SkipWithError("the child did not open the project");
            return;
        }
        state.counters["empty_window_MB"] = empty;
        state.counters["peak_MB"] = peak;
        state.counters["after_open_MB"] = rss;
        // What the opened project holds (its heap beyond the empty window's), and the open's
        // rise of the resident size against it.
        state.counters["held_MB"] = heap - emptyHeap;
        state.counters["peak_per_held"] = (peak - empty) / std::max(heap - emptyHeap, 0.1);
    }
}

// BM_OpenMemory/<rows>: the counters of the child above, each size in a process of its own.
void BM_OpenMemory(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    OpenInChild(state, ProjectFile(rows), rows);
}
BENCHMARK(BM_OpenMemory)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- A task named by one long run of letters ----------------------------------------------

constexpr int LongNameRows = 3;

// The file of a planner's project of three tasks whose second task's name is AMegabytes MiB of
// one letter without a blank (a pasted log, a run-away import). The name shows in its grid cell
// and beside its bar; the file without it opens in milliseconds.
QString LongNameFile(int AMegabytes)
{
    return PlannerFile(QStringLiteral("long-name-%1.gant").arg(AMegabytes), LongNameRows, [AMegabytes](TGanttChart& AChart) {
        TGanttCell* name = AChart.GetAbsoluteGanttRow(1)->GetGanttCell(0);
        name->SetWordWrap(true);
        name->SetText(QString(qsizetype(AMegabytes) << 20, QLatin1Char('A')));
    });
}

// BM_OpenLongTaskName/<MiB>: the open of that file through the main window and its first
// paint, as one iteration (the file is written before the timing starts).
void BM_OpenLongTaskName(benchmark::State& state)
{
    const QString path = LongNameFile(static_cast<int>(state.range(0)));
    TBenchWindow shown;
    TfrmMain& window = shown.Window;
    PaintWindow(window);
    for (auto _ : state) {
        window.Open_File(path);
        PaintWindow(window);
    }
    if (window.GanttChart1->AbsoluteRowCount() != LongNameRows ||
        window.GanttChart1->GetAbsoluteGanttRow(1)->GetGanttCell(0)->Text().size() != state.range(0) << 20)
        state.SkipWithError("the project did not open");
}
BENCHMARK(BM_OpenLongTaskName)->Arg(10)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_OpenLongTaskNameMemory/<MiB>: the same open in a fresh process; peak_MB is its peak.
void BM_OpenLongTaskNameMemory(benchmark::State& state)
{
    OpenInChild(state, LongNameFile(static_cast<int>(state.range(0))), LongNameRows);
}
BENCHMARK(BM_OpenLongTaskNameMemory)->Arg(10)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], OpenInWindowOption, std::strlen(OpenInWindowOption)) == 0)
            return RunOpenInWindow(argc, argv, QFile::decodeName(argv[i] + std::strlen(OpenInWindowOption)));
    // "--copy-project <rows> <path>": the generated file kept, for profiling the open by hand.
    if (argc == 4 && std::strcmp(argv[1], "--copy-project") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return QFile::copy(ProjectFile(std::atoi(argv[2])), QFile::decodeName(argv[3])) ? 0 : 1;
    }
    return RunWidgetBenchmarks(argc, argv);
}
