// Range auto-fill and date-time sorting on large projects: a number series filled down
// 100,000 rows, and 100,000 rows sorted by a date-and-time column and by an automatic start
// column whose cells show dates with their times.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "benchprojects.h"
#include "ganttcell.h"
#include "ganttcellautofill.h"
#include "ganttcolumns.h"
#include "ganttconsts.h"
#include "ganttdatacontroller.h"
#include "ganttdatetext.h"
#include "gantteditors.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

namespace {

constexpr int RowCount = 100000;

// Top-level rows with a number column, a date-and-time column and an automatic start column
// showing date and time; the dates spread over three years at whole hours.
std::unique_ptr<TCustomGanttChart> MakeProject()
{
    auto chart = std::make_unique<TCustomGanttChart>();
    chart->Columns()->Add(TGanttColumnEditorType::etSpinEdit)->SetCaption("Number");
    TGanttColumn* when = chart->Columns()->Add(TGanttColumnEditorType::etDateTime);
    static_cast<TDateTimeEditorProperties*>(when->CellEditor())->SetKind(TDateTimeKind::dtkDateTime);
    TGanttColumn* start = chart->Columns()->Add(TGanttColumnEditorType::etAutoStart);
    static_cast<TAutoDateEditProperties*>(start->CellEditor())->SetDisplayMode(TAutoStartEndCellDisplayMode::acdmDateTime);
    std::mt19937 random(11);
    AddRowsInOneUpdate(*chart, RowCount, [&](TGanttRow* row, int) {
        const TDateTime date = EncodeDate(2024, 1, 1) + random() % 1100 + (random() % 24) / 24.0;
        row->Cells(1)->SetText(DateTimeToStr(date));
        row->Cells(2)->SetText(AutoStartEndCellText(TAutoStartEndCellDisplayMode::acdmDateTime, date));
    });
    return chart;
}

// 1 and 2 in the first rows, continued down every other row: one undo snapshot and 100,000
// cells written.
void BM_AutoFillSeries(benchmark::State& state)
{
    auto chart = MakeProject();
    chart->GetVisibleGanttRow(0)->Cells(0)->SetText("1");
    chart->GetVisibleGanttRow(1)->Cells(0)->SetText("2");
    chart->UndoRedoStack()->PushUndo("warm-up"); // the first snapshot of a session copies all
    for (auto _ : state)
        chart->GanttRangeAutoFill()->AutoFill({0, 1, 0, 0}, {0, RowCount - 1, 0, 0});
    state.counters["rows"] = RowCount;
}
BENCHMARK(BM_AutoFillSeries)->Unit(benchmark::kMillisecond);

// One sort per iteration, ascending and descending in turn, each with its undo snapshot.
void SortBy(benchmark::State& state, int column)
{
    auto chart = MakeProject();
    chart->UndoRedoStack()->PushUndo("warm-up");
    bool ascending = true;
    for (auto _ : state) {
        chart->DataController()->SortColumn(column, ascending ? TColumnSortOrder::csAsc : TColumnSortOrder::csDesc);
        ascending = !ascending;
    }
    state.counters["rows"] = chart->VisibleRowCount();
}

void BM_SortByDateTime(benchmark::State& state) { SortBy(state, 1); }
void BM_SortByAutoStart(benchmark::State& state) { SortBy(state, 2); }
BENCHMARK(BM_SortByDateTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByAutoStart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunModelBenchmarks(argc, argv);
}
