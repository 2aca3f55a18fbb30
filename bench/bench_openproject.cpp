// A planner's project (one task bar per row, linked as plans are) opened through the main
// window from its file: reading, making every row's PERT node and DCA activity, and the first
// paint of the window. Beside it, task bars added one by one through the data controller with
// their network nodes, as an insert of many tasks does, inside one update bracket.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "ganttprojectfile.h"
#include "imagelist.h"
#include "main_frm.h"
#include "messages.h"
#include "pertchartview.h"
#include "plannernetwork.h"

namespace {

// The file of a generated project of ARows rows, written once per size.
QString ProjectFile(int ARows)
{
    static auto* folder = new QTemporaryDir;
    static auto* files = new std::map<int, QString>;
    QString& path = (*files)[ARows];
    if (path.isEmpty()) {
        TImageList images;
        TGanttChart chart;
        plannernet::Build(chart, ARows);
        path = QDir(folder->path()).filePath(QStringLiteral("plan-%1.gant").arg(ARows));
        TGanttProjectFile(&chart, &images).SaveToFile(path, false);
    }
    return path;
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

} // namespace
