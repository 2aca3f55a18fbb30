// Scheduling a generated project of 10,000 task rows and about 15,000 finish-to-start links:
// placing every bar after its predecessors from scratch with the critical path, moving one
// early bar by a day so that the project follows it, and, as the baseline, one plain pass over
// the rows and the links.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <random>
#include <vector>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcriticalpath.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace {

constexpr int RowCount = 10000;
constexpr int Window = 200;
const TDateTime ProjectStart = EncodeDate(2024, 1, 1);  // a Monday

// The project: every row has one task bar of 1 to 10 working days and is linked finish to
// start from one or two of the 200 rows before it; all bars start on the first day.
class TProject {
public:
    TProject()
    {
        chart.BaseCalendar()->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds6", 6, 6, false);
        chart.BaseCalendar()->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
        chart.OptionsSchedule()->UpdateCriticalPath = true;
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> days(1, 10);
        for (int i = 0; i < RowCount; ++i) {
            chart.Rows().push_back(std::make_unique<TGanttRow>(&chart));
            TGanttRow* row = chart.Rows().back().get();
            row->FAbsoluteIndex = i;
            chart.AbsoluteRows().push_back(row);
            const TDateTime end = chart.BaseCalendar()->AddEffective2(ProjectStart, days(rng));
            row->FBars.push_back(TGanttRow::CreateBar(TGanttBarType::btTaskBar, row, ProjectStart, end));
            bars.push_back(row->FBars.back().get());
            starts.push_back(ProjectStart);
            ends.push_back(end);
        }
        for (int i = 1; i < RowCount; ++i) {
            const int first = std::max(0, i - Window);
            std::uniform_int_distribution<int> pick(first, i - 1);
            const int count = i > 1 && rng() % 2 ? 2 : 1;
            int previous = -1;
            for (int k = 0; k < count; ++k) {
                const int from = pick(rng);
                if (from == previous)
                    continue;
                previous = from;
                links.push_back(std::make_unique<TBarConnection>(&chart, bars[from], bars[i],
                                                                 TBarConnectionType::bcFinishToStart));
                graph.Add(links.back().get());
            }
        }
    }

    // Every bar back on the first day.
    void Reset()
    {
        for (size_t i = 0; i < bars.size(); ++i)
            bars[i]->SetDates(starts[i], ends[i]);
    }
    void Remember(std::vector<std::pair<TDateTime, TDateTime>>& dates) const
    {
        dates.clear();
        for (const TGanttBaseBar* bar : bars)
            dates.emplace_back(bar->StartDate(), bar->EndDate());
    }
    void Restore(const std::vector<std::pair<TDateTime, TDateTime>>& dates)
    {
        for (size_t i = 0; i < bars.size(); ++i)
            bars[i]->SetDates(dates[i].first, dates[i].second);
    }
    int Schedule(TGanttBaseBar* moved, bool toRight)
    {
        const int moves = ResolveLinksAround(chart, graph, {moved}, false, toRight);
        ComputeCriticalPath(chart, graph);
        return moves;
    }

    TCustomGanttChart chart;
    std::vector<TGanttBaseBar*> bars;
    std::vector<TDateTime> starts, ends;
    std::vector<std::unique_ptr<TBarConnection>> links;
    TConnectionGraph graph;
};

// Built once and kept to the end of the run: it must not outlive the application object.
TProject& Project()
{
    static TProject* project = new TProject;
    return *project;
}

// One look at every bar (its working duration) and at every link (both bars by GUID and the
// working time between them): what any pass over the project costs at least.
void BM_PlainPassOverRowsAndLinks(benchmark::State& state)
{
    TProject& p = Project();
    p.Reset();
    TGanttCalendar* calendar = p.chart.BaseCalendar();
    for (auto _ : state) {
        double sum = 0;
        for (const TGanttRow* row : p.chart.AbsoluteRows())
            for (const auto& bar : row->FBars)
                sum += bar->GetEffectiveDuration();
        for (const auto& link : p.links) {
            const TGanttBaseBar* from = p.chart.FindBarByGUID(link->BarFromGUID());
            const TGanttBaseBar* to = p.chart.FindBarByGUID(link->BarToGUID());
            sum += calendar->GetWorkingTime2(from->EndDate(), to->StartDate());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["links"] = static_cast<double>(p.links.size());
}
BENCHMARK(BM_PlainPassOverRowsAndLinks)->Unit(benchmark::kMillisecond);

// Every bar on the first day; the links place them all after their predecessors, then the
// critical path is computed.
void BM_ScheduleFromScratchWithCriticalPath(benchmark::State& state)
{
    TProject& p = Project();
    int moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.Reset();
        state.ResumeTiming();
        moves = p.Schedule(p.bars.front(), true);
    }
    state.counters["moves"] = moves;
    TDateTime end = 0;
    for (const TGanttBaseBar* bar : p.bars)
        end = std::max(end, bar->EndDate());
    state.counters["project_days"] = end - ProjectStart;
}
BENCHMARK(BM_ScheduleFromScratchWithCriticalPath)->Unit(benchmark::kMillisecond);

// The scheduled project; the first bar moves one day later and everything after it follows.
void BM_MoveEarlyBarOneDay(benchmark::State& state)
{
    TProject& p = Project();
    p.Reset();
    p.Schedule(p.bars.front(), true);
    std::vector<std::pair<TDateTime, TDateTime>> scheduled;
    p.Remember(scheduled);
    TGanttBaseBar* early = p.bars.front();
    int moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.Restore(scheduled);
        state.ResumeTiming();
        early->SetDates(early->StartDate() + 1, p.chart.BaseCalendar()->AddEffective2(early->StartDate() + 1,
                                                                                     early->GetEffectiveDuration()));
        moves = p.Schedule(early, true);
    }
    state.counters["moves"] = moves;
}
BENCHMARK(BM_MoveEarlyBarOneDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
