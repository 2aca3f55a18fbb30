// Scrolling a full-HD chart of 1,000, 10,000 and 100,000 rows: a wheel notch, a page down and
// bringing a far row into view. Each is one repaint of the control, with the ranges of all
// nine scroll bars recomputed in it.

#include <benchmark/benchmark.h>

#include <memory>

#include "benchprojects.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttscrollbar.h"

namespace {

// A flat project of two columns, a task bar per row, on a day axis.
std::unique_ptr<TGanttChart> MakeProject(int ARows)
{
    auto chart = std::make_unique<TGanttChart>();
    TChartBlockUpdateGuard noPaint(chart.get());
    chart->resize(1920, 1080);
    chart->SetTreeWidth(400);
    chart->Columns()->Add(TGanttColumnEditorType::etTaskName)->SetWidth(200);
    chart->Columns()->Add()->SetWidth(120);
    const TDateTime start = EncodeDate(2025, 1, 6);
    for (int i = 0; i < ARows; ++i) {
        TGanttRow* row = AppendFlatRow(*chart);
        row->Cells(0)->SetText(QStringLiteral("Task number %1").arg(i + 1));
        row->Cells(1)->SetText(QStringLiteral("%1 Tage").arg(i % 9 + 1));
        const TDateTime first = start + i % 200;
        row->AppendBar(TGanttRow::CreateBar(TGanttBarType::btTaskBar, row, first, first + 3));
    }
    chart->GanttChartView()->SetStartDate(start);
    chart->GanttChartView()->SetSmoothScrolling(false);
    chart->SetUseSmoothScroll(false);
    return chart;
}

TGanttChart& Project(int ARows)
{
    return CachedProject<TGanttChart>(ARows, [](int ARowCount) {
        auto chart = MakeProject(ARowCount);
        chart->Repaint();
        return chart;
    });
}

// One notch down from the middle of the project; back to the middle at the end (untimed).
void BM_WheelNotch(benchmark::State& state)
{
    TGanttChart& chart = Project(static_cast<int>(state.range(0)));
    const int middle = chart.VisibleRowCount() / 2;
    chart.SetTopRowIndex(middle);
    bool handled = false;
    for (auto _ : state) {
        chart.HandleMouseWheelDown(&chart, TShiftState(), TPoint(1000, 500), handled);
        if (chart.VerticalScrollBar()->Position() == chart.VerticalScrollBar()->Max()) {
            state.PauseTiming();
            chart.SetTopRowIndex(middle);
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = static_cast<double>(chart.VisibleRowCount());
}
BENCHMARK(BM_WheelNotch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A screen of rows down, starting over near the top when the end is reached (untimed).
void BM_PageDown(benchmark::State& state)
{
    TGanttChart& chart = Project(static_cast<int>(state.range(0)));
    chart.SetTopRowIndex(0);
    for (auto _ : state) {
        chart.ScrollPageDown();
        if (chart.TopRowIndex() >= chart.MaxTopRowIndex()) {
            state.PauseTiming();
            chart.SetTopRowIndex(0);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PageDown)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The first and the last row brought into view in turn: the longest jumps there are.
void BM_MakeVisibleFarRow(benchmark::State& state)
{
    TGanttChart& chart = Project(static_cast<int>(state.range(0)));
    TGanttRow* rows[] = {chart.GetVisibleGanttRow(0), chart.GetVisibleGanttRow(chart.VisibleRowCount() - 1)};
    int next = 0;
    for (auto _ : state) {
        chart.MakeVisible(rows[next]);
        next = 1 - next;
    }
}
BENCHMARK(BM_MakeVisibleFarRow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
