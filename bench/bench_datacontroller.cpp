// The data controller on large projects: sorting, filtering, deleting and indenting
// thousands of rows, each with the undo snapshot it takes, and the time and memory of undo
// snapshots of a project with 10,000 rows and 20,000 bars.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <random>

#include "dcachartview.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttconsts.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"
#include "humanresource.h"

#include "benchprojects.h"
#include "plannernetwork.h"

namespace {

constexpr int LargeRowCount = 20000;

// A project of top-level rows with a task-name, a number, a date, a duration and a notes
// column: 1,000 different task names, numbers up to 100,000 and dates over three years.
std::unique_ptr<TCustomGanttChart> MakeProject(int rows, int barsPerRow)
{
    auto chart = std::make_unique<TCustomGanttChart>();
    // Bars here are Gantt bars only: the DCA view would give every planned bar an activity.
    chart->DcaChartView()->SetAutoCreateDcaBars(false);
    TGanttDataController* dc = chart->DataController();
    chart->Columns()->Add(TGanttColumnEditorType::etTaskName)->SetCaption("Name");
    chart->Columns()->Add(TGanttColumnEditorType::etSpinEdit)->SetCaption("Number");
    chart->Columns()->Add(TGanttColumnEditorType::etDateTime)->SetCaption("Date");
    chart->Columns()->Add(TGanttColumnEditorType::etAutoDuration)->SetCaption("Duration");
    chart->Columns()->Add(TGanttColumnEditorType::etMultiLineText)->SetCaption("Notes");
    const TLocaleDateFormats& formats = LocaleDateFormats();
    std::mt19937 random(7);
    AddRowsInOneUpdate(*chart, rows, [&](TGanttRow* row, int i) {
        row->Cells(0)->SetText(QStringLiteral("Task %1").arg(random() % 1000));
        row->Cells(1)->SetText(QString::number(random() % 100000));
        const QDate date = QDate(2024, 1, 1).addDays(random() % 1100);
        row->Cells(2)->SetText(formats.Locale.toString(date, formats.ShortDateFormat));
        row->Cells(3)->SetText(QStringLiteral("%1 Tage").arg(random() % 40));
        if (i % 7 == 0)
            row->Cells(4)->SetText(QStringLiteral("Note of row %1\nsecond line").arg(i));
        const TDateTime start = FromQDate(date);
        if (barsPerRow > 0)
            dc->AddTaskBar(start, start + 1 + random() % 20, row);
        if (barsPerRow > 1)
            dc->AddTextBar(start, start + 3, row);
    });
    return chart;
}

// One sort per iteration, ascending and descending in turn, each with its undo snapshot.
void SortBy(benchmark::State& state, int column)
{
    auto chart = MakeProject(LargeRowCount, 0);
    chart->UndoRedoStack()->PushUndo("warm-up"); // the first snapshot of a session copies all
    bool ascending = true;
    for (auto _ : state) {
        chart->DataController()->SortColumn(column, ascending ? TColumnSortOrder::csAsc : TColumnSortOrder::csDesc);
        ascending = !ascending;
    }
    state.counters["rows"] = chart->VisibleRowCount();
}

void BM_SortByText(benchmark::State& state) { SortBy(state, 0); }
void BM_SortByNumber(benchmark::State& state) { SortBy(state, 1); }
void BM_SortByDate(benchmark::State& state) { SortBy(state, 2); }
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByDate)->Unit(benchmark::kMillisecond);

// A filter by 300 of the 1,000 task names, then by another 300, in turn.
void BM_Filter(benchmark::State& state)
{
    auto chart = MakeProject(LargeRowCount, 0);
    chart->UndoRedoStack()->PushUndo("warm-up");
    QStringList first, second;
    for (int i = 0; i < 300; ++i) {
        first << QStringLiteral("Task %1").arg(i);
        second << QStringLiteral("Task %1").arg(i + 500);
    }
    bool which = false;
    for (auto _ : state) {
        chart->DataController()->ApplyFilter(0, which ? first : second);
        which = !which;
    }
    state.counters["listed"] = chart->VisibleRowCount();
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

// 1,000 selected rows in ten ranges of 100, deleted as one operation; undone between
// iterations, outside the measurement.
void BM_DeleteSelectedRows(benchmark::State& state)
{
    auto chart = MakeProject(LargeRowCount, 0);
    chart->UndoRedoStack()->PushUndo("warm-up");
    for (int r = 0; r < 10; ++r)
        chart->Selection()->SelectRange(r * 2000, r * 2000 + 99, TSelectionAddMode::omAddToSelection);
    for (auto _ : state) {
        chart->DataController()->DeleteSelectedRows(false);
        state.PauseTiming();
        if (chart->RowCount() != LargeRowCount - 1000)
            state.SkipWithError("not 1,000 rows deleted");
        chart->UndoRedoStack()->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteSelectedRows)->Unit(benchmark::kMillisecond);

// 1,000 rows indented: one block of consecutive rows (one run), or 100 runs of 10 rows,
// each under its own previous row. Undone between iterations, outside the measurement.
void BM_IndentRows(benchmark::State& state)
{
    auto chart = MakeProject(LargeRowCount, 0);
    chart->UndoRedoStack()->PushUndo("warm-up");
    const bool runs = state.range(0) != 0;
    for (int i = 5000, selected = 0; selected < 1000; ++i)
        if (!runs || i % 11 != 0) {
            chart->Selection()->SelectRow(i, TSelectionAddMode::omAddToSelection);
            ++selected;
        }
    for (auto _ : state) {
        chart->DataController()->RowsDowngrade();
        state.PauseTiming();
        if (chart->RowCount() != LargeRowCount - 1000)
            state.SkipWithError("not 1,000 rows indented");
        chart->UndoRedoStack()->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IndentRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- Freeing 100,000 rows, with and without people -----------------------------------------

// Clear of 100,000 rows with a task bar each (undo blocked, as a new project or an open frees
// the old one), the bars each assigned to one of state.range(0) people or to none. Each
// iteration builds its project anew outside the measurement.
void BM_ClearRows(benchmark::State& state)
{
    constexpr int Rows = 100000;
    const int persons = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto chart = MakeProject(Rows, 1);
        if (persons > 0)
            plannernet::AssignPeople(*chart, persons);
        state.ResumeTiming();
        {
            TUndoBlockGuard block(chart->UndoRedoStack());
            chart->DataController()->Clear();
        }
        state.PauseTiming();
        if (chart->RowCount() != 0 || chart->BarIndex()->Count() != 0)
            state.SkipWithError("rows left after the clear");
        for (int p = 0; p < chart->HumanResource()->Count(); ++p)
            if (chart->HumanResource()->GetItem(p)->AssignmentTasksCount() != 0)
                state.SkipWithError("assignments left after the clear");
        chart.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClearRows)->ArgName("people")->Arg(0)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- Deleting half of 100,000 assigned rows, and its undo ---------------------------------------

// 100,000 rows with a task bar each, assigned to one of APeople people in turn, and the first
// 51,041 rows selected; the undo stack holds a first entry, as a session's does.
std::unique_ptr<TCustomGanttChart> AssignedProject(int APeople)
{
    auto chart = MakeProject(100000, 1);
    plannernet::AssignPeople(*chart, APeople);
    chart->UndoRedoStack()->PushUndo("warm-up");
    chart->Selection()->SelectRange(0, 51040, TSelectionAddMode::omDefaultSelect);
    return chart;
}

// Each person's list read through, as a save or the people dialog reads it.
int ReadAssignments(const TCustomGanttChart& AChart)
{
    int n = 0;
    for (int p = 0; p < AChart.HumanResource()->Count(); ++p) {
        const TAssignmentTasks* tasks = AChart.HumanResource()->GetItem(p)->AssignmentTasks();
        for (int i = 0; i < tasks->Count(); ++i)
            n += tasks->GetItem(i)->TaskBar_GUID().isNull() ? 0 : 1;
    }
    return n;
}

// The delete of 51,041 rows with state.range(0) people; undone between iterations, outside
// the measurement.
void BM_DeleteAssignedRows(benchmark::State& state)
{
    auto chart = AssignedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        chart->DataController()->DeleteSelectedRows(false);
        ReadAssignments(*chart);
        state.PauseTiming();
        if (chart->RowCount() != 100000 - 51041)
            state.SkipWithError("not 51,041 rows deleted");
        chart->UndoRedoStack()->Undo();
        ReadAssignments(*chart);
        chart->Selection()->SelectRange(0, 51040, TSelectionAddMode::omDefaultSelect);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAssignedRows)->ArgName("people")->Arg(10)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Its undo, which gives each person the returning assignments in their old places (the lists
// read once after it, so that the placing is measured too); the delete is done again between
// iterations, outside the measurement.
void BM_UndoAssignedRowDelete(benchmark::State& state)
{
    auto chart = AssignedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        chart->DataController()->DeleteSelectedRows(false);
        ReadAssignments(*chart);
        state.ResumeTiming();
        chart->UndoRedoStack()->Undo();
        const int held = ReadAssignments(*chart);
        state.PauseTiming();
        if (held != 100000)
            state.SkipWithError("not every assignment back");
        chart->Selection()->SelectRange(0, 51040, TSelectionAddMode::omDefaultSelect);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoAssignedRowDelete)->ArgName("people")->Arg(10)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- Undo snapshots of 10,000 rows with 20,000 bars --------------------------------------------

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

constexpr int SnapshotRows = 10000;

// The first snapshot copies every row's cells and bars.
void BM_UndoSnapshot_Full(benchmark::State& state)
{
    auto chart = MakeProject(SnapshotRows, 2);
    TGanttUndoRedoStack* undo = chart->UndoRedoStack();
    for (auto _ : state) {
        undo->Clear();
        undo->PushUndo("full");
    }
}
BENCHMARK(BM_UndoSnapshot_Full)->Unit(benchmark::kMillisecond);

// A snapshot after one cell was edited: the other rows' cells and bars are shared.
void BM_UndoSnapshot_AfterEdit(benchmark::State& state)
{
    auto chart = MakeProject(SnapshotRows, 2);
    TGanttUndoRedoStack* undo = chart->UndoRedoStack();
    undo->PushUndo("full");
    int i = 0;
    for (auto _ : state) {
        chart->Rows()[i % SnapshotRows]->Cells(0)->SetText(QStringLiteral("edited %1").arg(i));
        ++i;
        undo->PushUndo("edit");
    }
}
BENCHMARK(BM_UndoSnapshot_AfterEdit)->Unit(benchmark::kMillisecond);

// Memory, once: the project's own heap, one full snapshot, and twenty snapshots taken
// between operations that change one cell, or every row's order key (sorts).
void BM_UndoSnapshot_Memory(benchmark::State& state)
{
    for (auto _ : state) {
        const size_t empty = HeapInUse();
        auto chart = MakeProject(SnapshotRows, 2);
        const size_t project = HeapInUse() - empty;
        TGanttUndoRedoStack* undo = chart->UndoRedoStack();

        size_t before = HeapInUse();
        undo->PushUndo("full");
        const size_t full = HeapInUse() - before;

        undo->Clear();
        before = HeapInUse();
        for (int i = 0; i < 20; ++i) {
            chart->Rows()[i * 97]->Cells(0)->SetText(QStringLiteral("edited %1").arg(i));
            undo->PushUndo("edit");
        }
        const size_t edits = HeapInUse() - before;

        undo->Clear();
        before = HeapInUse();
        for (int i = 0; i < 20; ++i)
            chart->DataController()->SortColumn(i % 3, i % 2 ? TColumnSortOrder::csAsc : TColumnSortOrder::csDesc);
        const size_t sorts = HeapInUse() - before;

        const double mb = 1024.0 * 1024.0;
        state.counters["project_MB"] = project / mb;
        state.counters["full_snapshot_MB"] = full / mb;
        state.counters["20_after_edits_MB"] = edits / mb;
        state.counters["20_after_sorts_MB"] = sorts / mb;
        state.counters["20_sorts_per_project"] = static_cast<double>(sorts) / project;
        state.counters["bars"] = static_cast<double>(chart->BarIndex()->Count());
    }
}
BENCHMARK(BM_UndoSnapshot_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunModelBenchmarks(argc, argv);
}
