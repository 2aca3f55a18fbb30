// The grid on a large project: every edit of a text cell builds the column's completion list
// from the distinct texts of all rows, and adding or deleting a column touches every row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace {

constexpr int RowCount = 20000;

// A flat project of RowCount rows whose first column holds Distinct different texts.
void Fill(TCustomGanttChart& chart, int distinct)
{
    TChartUpdateGuard update(&chart);
    chart.Columns()->Add(TGanttColumnEditorType::etTaskName);
    chart.Columns()->Add();
    for (int i = 0; i < RowCount; ++i) {
        chart.Rows().push_back(std::make_unique<TGanttRow>(&chart));
        TGanttRow* row = chart.Rows().back().get();
        row->SetAbsoluteIndex(i);
        row->GetGanttCell(0)->SetText(QStringLiteral("Task %1").arg(i % distinct));
        chart.AbsoluteRows().push_back(row);
    }
}

void BM_CompletionList(benchmark::State& state)
{
    TCustomGanttChart chart;
    Fill(chart, static_cast<int>(state.range(0)));
    QStringList list;
    for (auto _ : state) {
        FillEditorItems(&chart, 0, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["texts"] = list.size();
}
BENCHMARK(BM_CompletionList)->Arg(50)->Arg(2000)->Arg(RowCount)->Unit(benchmark::kMillisecond);

// The list-contains scan the hash set replaces, for comparison.
void BM_CompletionListByScan(benchmark::State& state)
{
    TCustomGanttChart chart;
    Fill(chart, static_cast<int>(state.range(0)));
    QStringList list;
    for (auto _ : state) {
        list.clear();
        for (const TGanttRow* row : chart.AbsoluteRows()) {
            const QString& text = row->GetGanttCell(0)->Text();
            if (!list.contains(text))
                list.append(text);
        }
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_CompletionListByScan)->Arg(50)->Arg(2000)->Arg(RowCount)->Unit(benchmark::kMillisecond);

// Opening the in-place edit of a task-name cell, completion list included.
void BM_OpenTaskNameEditor(benchmark::State& state)
{
    QWidget host;
    auto* chart = new TGanttChart(&host);
    chart->setGeometry(0, 0, 600, 400);
    chart->SetTreeWidth(300);
    Fill(*chart, static_cast<int>(state.range(0)));
    TGanttCell* cell = chart->Rows()[0]->GetGanttCell(0);
    chart->PaintLayout()->SetCellRect(cell, TRect(10, 50, 110, 75));
    TEditorProperties* kind = chart->Columns()->Items(0)->CellEditor();
    for (auto _ : state) {
        QWidget* editor = nullptr;
        TCellEditorKeyReactions keys;
        kind->CreateEditor(editor, keys, QChar(), cell);
        delete editor;
    }
}
BENCHMARK(BM_OpenTaskNameEditor)->Arg(2000)->Arg(RowCount)->Unit(benchmark::kMillisecond);

// Inserting a column in front of the others and deleting it again: one cell per row each.
void BM_InsertAndDeleteColumn(benchmark::State& state)
{
    TCustomGanttChart chart;
    Fill(chart, 100);
    for (auto _ : state) {
        chart.Columns()->Insert(0);
        chart.Columns()->Delete(0);
    }
}
BENCHMARK(BM_InsertAndDeleteColumn)->Unit(benchmark::kMillisecond);

// Copying the whole project row by row, as an undo snapshot does.
void BM_CopyRows(benchmark::State& state)
{
    TCustomGanttChart chart;
    Fill(chart, 100);
    for (auto _ : state) {
        std::vector<std::unique_ptr<TGanttRow>> copies;
        copies.reserve(RowCount);
        for (const auto& row : chart.Rows()) {
            copies.push_back(std::make_unique<TGanttRow>(&chart));
            copies.back()->Assign(row.get());
        }
        benchmark::DoNotOptimize(copies.size());
    }
}
BENCHMARK(BM_CopyRows)->Unit(benchmark::kMillisecond);

} // namespace
