// Date to x and back on the Gantt time axis, for dates near the start date and far from it.
// Painters place every visible bar, link and unit with these conversions on every paint, so
// their cost must not grow with the distance from the start date.

#include <benchmark/benchmark.h>

#include <vector>

#include "ganttchartview.h"

namespace {

constexpr TGanttChartTimeMode Modes[] = {TGanttChartTimeMode::tmHour, TGanttChartTimeMode::tmDay,
                                         TGanttChartTimeMode::tmWeek, TGanttChartTimeMode::tmMonth,
                                         TGanttChartTimeMode::tmQuarter, TGanttChartTimeMode::tmYear};

// 1,000 dates spread over the given number of years after the start date, 1 January 2000.
std::vector<TDateTime> Dates(const TGanttChartView& view, int years)
{
    std::vector<TDateTime> dates;
    for (int i = 0; i < 1000; ++i)
        dates.push_back(view.StartDate() + years * 365.0 * (i + 0.5) / 1000.0);
    return dates;
}

// Arguments: time mode, years between the start date and the dates.
void BM_GetXFromDate2(benchmark::State& state)
{
    TGanttChartView view(nullptr);
    view.SetTimeMode(Modes[state.range(0)]);
    view.SetStartDate(EncodeDate(2000, 1, 1));
    const std::vector<TDateTime> dates = Dates(view, static_cast<int>(state.range(1)));
    for (auto _ : state)
        for (TDateTime d : dates)
            benchmark::DoNotOptimize(view.GetXFromDate2(d));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(dates.size()));
}
BENCHMARK(BM_GetXFromDate2)->ArgsProduct({{0, 1, 3, 4}, {1, 10, 100}});

void BM_GetDate(benchmark::State& state)
{
    TGanttChartView view(nullptr);
    view.SetTimeMode(Modes[state.range(0)]);
    view.SetStartDate(EncodeDate(2000, 1, 1));
    const int far = view.GetXFromDate2(view.StartDate() + state.range(1) * 365.0);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(view.GetDate(far / 1000 * i + 7));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GetDate)->ArgsProduct({{0, 3}, {1, 100}});

} // namespace

BENCHMARK_MAIN();
