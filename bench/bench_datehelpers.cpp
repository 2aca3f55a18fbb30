// Date texts are written for every visible start and end cell on every paint, and read for
// every date of a project file; the locale data they need is derived once.
#include <benchmark/benchmark.h>

#include "ganttconsts.h"
#include "gantthelpers.h"

namespace {

TDateTime Sample(int i)
{
    return EncodeDateTime(2025, 1, 1, 8, 30, 0, 0) + i % 3650 + (i % 7) / 24.0;
}

void BM_AutoStartEndCellDateTime(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AutoStartEndCellText(TAutoStartEndCellDisplayMode::acdmDateTime, Sample(i++)));
}
BENCHMARK(BM_AutoStartEndCellDateTime);

void BM_AutoStartEndCellWeek(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AutoStartEndCellText(TAutoStartEndCellDisplayMode::acdmCalendarWeek, Sample(i++)));
}
BENCHMARK(BM_AutoStartEndCellWeek);

void BM_FormatParseDayDateTime(benchmark::State& state)
{
    int i = 0;
    TDateTime back = 0;
    for (auto _ : state) {
        const QString text = FormatDayDateTime(Sample(i++));
        benchmark::DoNotOptimize(ParseDayDateTime(text, back));
    }
}
BENCHMARK(BM_FormatParseDayDateTime);

// The sortable form with a time is the last form tried, the slowest read.
void BM_ParseDateAnyFormatSortable(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseDateAnyFormat(DateTimeToSortableText(Sample(i++))));
}
BENCHMARK(BM_ParseDateAnyFormatSortable);

} // namespace

BENCHMARK_MAIN();
