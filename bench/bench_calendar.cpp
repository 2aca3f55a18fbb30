// Working-time arithmetic on a calendar with weekends and 50 holidays: adding, subtracting
// and measuring working time for 100,000 different instants, on the chart's base calendar and
// on a row calendar of the repository, for starts scattered over decades, and the cost of
// evaluating a year after a change.

#include <benchmark/benchmark.h>

#include <vector>

#include "ganttcalendar.h"

namespace {

constexpr int StartCount = 100000;

void BuildCalendar(TGanttCalendar& cal)
{
    cal.Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds6", 6, 6, false);
    cal.Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
    TYearException* holidays = cal.Add("Holidays")->AddYearException();
    // 50 single-day holidays spread over the two years the start dates cover.
    for (int i = 0; i < 50; ++i) {
        const TDateTime day = EncodeDate(2024, 1, 1) + 1 + i * 14.6;
        holidays->DeclareDate("NotWorkDate", static_cast<int>(day), static_cast<int>(day), false);
    }
}

// 100,000 different instants, 10.5 minutes apart: two years of starts at every time of day,
// weekends and holidays included.
const std::vector<TDateTime>& Starts()
{
    static const std::vector<TDateTime> starts = [] {
        std::vector<TDateTime> r;
        r.reserve(StartCount);
        for (int i = 0; i < StartCount; ++i)
            r.push_back(EncodeDate(2024, 1, 1) + i * 10.5 / 1440.0);
        return r;
    }();
    return starts;
}

template <class Op>
void RunOverStarts(benchmark::State& state, TBaseGanttCalendar& cal, Op op)
{
    const std::vector<TDateTime>& starts = Starts();
    cal.IsWorking(starts.front());  // build the cache outside the timing
    for (auto _ : state) {
        double sum = 0;
        for (TDateTime s : starts)
            sum += op(cal, s);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(starts.size()));
}

void BM_AddTenWorkingDays(benchmark::State& state)
{
    TGanttCalendar cal;
    BuildCalendar(cal);
    RunOverStarts(state, cal, [](TBaseGanttCalendar& c, TDateTime s) { return c.AddEffective2(s, 10); });
}
BENCHMARK(BM_AddTenWorkingDays)->Unit(benchmark::kMillisecond);

void BM_AddTenWorkingDays_RowCalendar(benchmark::State& state)
{
    TGanttCalendar base;
    BuildCalendar(base);
    TGanttCalendarRepository repository;
    TGanttRowCalendar* row = repository.Add();
    row->Assign(&base);
    RunOverStarts(state, *row, [](TBaseGanttCalendar& c, TDateTime s) { return c.AddEffective2(s, 10); });
}
BENCHMARK(BM_AddTenWorkingDays_RowCalendar)->Unit(benchmark::kMillisecond);

void BM_SubtractTenWorkingDays(benchmark::State& state)
{
    TGanttCalendar cal;
    BuildCalendar(cal);
    RunOverStarts(state, cal, [](TBaseGanttCalendar& c, TDateTime s) { return c.SubtEffective2(s, 10); });
}
BENCHMARK(BM_SubtractTenWorkingDays)->Unit(benchmark::kMillisecond);

void BM_AddOneYearOfWorkingDays(benchmark::State& state)
{
    TGanttCalendar cal;
    BuildCalendar(cal);
    RunOverStarts(state, cal, [](TBaseGanttCalendar& c, TDateTime s) { return c.AddEffective2(s, 250); });
}
BENCHMARK(BM_AddOneYearOfWorkingDays)->Unit(benchmark::kMillisecond);

void BM_WorkingTimeOverTwoWeeks(benchmark::State& state)
{
    TGanttCalendar cal;
    BuildCalendar(cal);
    RunOverStarts(state, cal,
                  [](TBaseGanttCalendar& c, TDateTime s) { return c.GetWorkingTime2(s, s + 14.3); });
}
BENCHMARK(BM_WorkingTimeOverTwoWeeks)->Unit(benchmark::kMillisecond);

void BM_IsWorking(benchmark::State& state)
{
    TGanttCalendar cal;
    BuildCalendar(cal);
    RunOverStarts(state, cal, [](TBaseGanttCalendar& c, TDateTime s) { return c.IsWorking(s) ? 1.0 : 0.0; });
}
BENCHMARK(BM_IsWorking)->Unit(benchmark::kMillisecond);

// Starts scattered over 90 years in no order: the cache's 10-year window keeps moving, and
// the days it has evaluated once are reused.
void BM_AddTenWorkingDays_ScatteredOverDecades(benchmark::State& state)
{
    TGanttCalendar cal;
    BuildCalendar(cal);
    std::vector<TDateTime> starts;
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 10000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        starts.push_back(EncodeDate(2000, 1, 1) + static_cast<double>(x % (90 * 365 * 24)) / 24.0);
    }
    for (auto _ : state) {
        double sum = 0;
        for (TDateTime s : starts)
            sum += cal.AddEffective2(s, 10);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(starts.size()));
}
BENCHMARK(BM_AddTenWorkingDays_ScatteredOverDecades)->Unit(benchmark::kMillisecond);

// After a change, the next question evaluates every rule for the days of its year.
void BM_CacheRebuild(benchmark::State& state)
{
    TGanttCalendar cal;
    BuildCalendar(cal);
    for (auto _ : state) {
        cal.SetModified();
        benchmark::DoNotOptimize(cal.IsWorking(EncodeDate(2024, 6, 3)));
    }
}
BENCHMARK(BM_CacheRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
