// Generated projects of 1,000 to 100,000 task rows with about 1.5 finish-to-start links a
// row: building one through the data controller inside one update bracket, placing every bar
// after its predecessors from scratch with the critical path, moving one early bar by a day so
// that the project follows it, and, as the baseline, one plain pass over the rows and the
// links. Each should cost time in proportion to the project's size.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <random>
#include <vector>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "dcachartview.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"
#include "messages.h"

#include "benchprojects.h"

namespace {

constexpr int Window = 200;
const TDateTime ProjectStart = EncodeDate(2024, 1, 1);  // a Monday

// The project, made through the data controller: every row has one task bar of 1 to 10 working
// days and is linked finish to start from one or two of the 200 rows before it; all bars
// start on the first day.
class TProject {
public:
    explicit TProject(int ARowCount)
    {
        chart.BaseCalendar()->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds6", 6, 6, false);
        chart.BaseCalendar()->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
        chart.OptionsSchedule()->SetUpdateCriticalPath(true);
        chart.DcaChartView()->SetAutoCreateDcaBars(false);
        chart.UndoRedoStack()->SetEnabled(false);
        TGanttDataController* dc = chart.DataController();
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> days(1, 10);
        chart.BeginUpdate();
        for (int i = 0; i < ARowCount; ++i) {
            TGanttRow* row = dc->AddRow();
            const TDateTime end = chart.BaseCalendar()->AddEffective2(ProjectStart, days(rng));
            bars.push_back(dc->AddTaskBar(ProjectStart, end, row));
            ends.push_back(end);
        }
        for (int i = 1; i < ARowCount; ++i) {
            std::uniform_int_distribution<int> pick(std::max(0, i - Window), i - 1);
            const int count = i > 1 && rng() % 2 ? 2 : 1;
            for (int k = 0; k < count; ++k)
                dc->AddConnection(bars[pick(rng)], bars[i], TBarConnectionType::bcFinishToStart, false);
        }
        chart.EndUpdate();
    }

    // Every bar back on the first day.
    void Reset()
    {
        for (size_t i = 0; i < bars.size(); ++i)
            bars[i]->SetDates(ProjectStart, ends[i]);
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
    // The links around the moved bar, then the critical path.
    void Schedule(TGanttBaseBar* moved) { chart.DataController()->ResolveConnections(moved, false, true); }

    TCustomGanttChart chart;
    std::vector<TGanttBaseBar*> bars;
    std::vector<TDateTime> ends;
};

TProject& Project(int ARowCount)
{
    return CachedProject<TProject>(ARowCount, [](int ARows) { return std::make_unique<TProject>(ARows); });
}

// The whole project built through the data controller inside one update bracket: what a
// project file reader costs at least. The iterations build into the memory that a first,
// untimed build of the same size left to the program; that first build, on memory fresh from
// the system, is the counter cold_ms.
void BM_BuildProjectInOneUpdate(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const auto start = std::chrono::steady_clock::now();
    auto first = std::make_unique<TProject>(rows);
    const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - start;
    first.reset();
    int links = 0;
    for (auto _ : state) {
        auto p = std::make_unique<TProject>(rows);
        links = p->chart.DataController()->ConnectionsCount();
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
    state.counters["links"] = links;
    state.counters["cold_ms"] = cold.count();
}
BENCHMARK(BM_BuildProjectInOneUpdate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One look at every bar (its working duration) and at every link (both bars by GUID and the
// working time between them): what any pass over the project costs at least.
void BM_PlainPassOverRowsAndLinks(benchmark::State& state)
{
    TProject& p = Project(static_cast<int>(state.range(0)));
    p.Reset();
    TGanttCalendar* calendar = p.chart.BaseCalendar();
    for (auto _ : state) {
        double sum = 0;
        for (const TGanttRow* row : p.chart.AbsoluteRows())
            for (const auto& bar : row->Bars())
                sum += bar->GetEffectiveDuration();
        const TGanttDataController* dc = p.chart.DataController();
        for (int i = 0; i < dc->ConnectionsCount(); ++i) {
            const TBarConnection* link = dc->GetConnection(i);
            const TGanttBaseBar* from = p.chart.FindBarByGUID(link->BarFromGUID());
            const TGanttBaseBar* to = p.chart.FindBarByGUID(link->BarToGUID());
            sum += calendar->GetWorkingTime2(from->EndDate(), to->StartDate());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["links"] = p.chart.DataController()->ConnectionsCount();
}
BENCHMARK(BM_PlainPassOverRowsAndLinks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every bar on the first day; the links place them all after their predecessors, then the
// critical path is computed.
void BM_ScheduleFromScratchWithCriticalPath(benchmark::State& state)
{
    TProject& p = Project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        p.Reset();
        state.ResumeTiming();
        p.Schedule(p.bars.front());
    }
    TDateTime end = 0;
    for (const TGanttBaseBar* bar : p.bars)
        end = std::max(end, bar->EndDate());
    state.counters["project_days"] = end - ProjectStart;
}
BENCHMARK(BM_ScheduleFromScratchWithCriticalPath)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The scheduled project; the first bar moves one day later and everything after it follows.
void BM_MoveEarlyBarOneDay(benchmark::State& state)
{
    TProject& p = Project(static_cast<int>(state.range(0)));
    p.Reset();
    p.Schedule(p.bars.front());
    std::vector<std::pair<TDateTime, TDateTime>> scheduled;
    p.Remember(scheduled);
    TGanttBaseBar* early = p.bars.front();
    for (auto _ : state) {
        state.PauseTiming();
        p.Restore(scheduled);
        state.ResumeTiming();
        early->SetDates(early->StartDate() + 1, p.chart.BaseCalendar()->AddEffective2(early->StartDate() + 1,
                                                                                     early->GetEffectiveDuration()));
        p.Schedule(early);
    }
    // How many bars the move carried along.
    int followed = 0;
    for (size_t i = 0; i < p.bars.size(); ++i)
        followed += p.bars[i]->StartDate() != scheduled[i].first;
    state.counters["followed"] = followed;
}
BENCHMARK(BM_MoveEarlyBarOneDay)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the program, as it does in a long-running application: the
    // build benchmark measures the program's own work rather than the system handing out
    // fresh pages (which on a virtual machine can cost more than the build itself).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 25);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The largest project runs past the calendar's last date; its message is answered here.
    TScriptedMessageService messages;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
