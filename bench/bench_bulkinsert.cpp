// Bulk changes through the main window: the tasks of an AI answer inserted as Generate does
// (the answer read, every task a row with its task bar and network nodes), and a paste into
// every row of a column.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "ai_assistant_frm.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "main_frm.h"
#include "messages.h"
#include "plannernetwork.h"

namespace {

// An answer that lists ACount tasks of one to three weeks each, as a service writes them.
QString AnswerWithTasks(int ACount)
{
    QStringList tasks;
    for (int i = 0; i < ACount; ++i) {
        const QDate start = QDate(2026, 1, 5).addDays(i % 300);
        tasks << QStringLiteral(R"({"StartTime":"%1","EndTime":"%2","TaskName":"Task %3"})")
                     .arg(start.toString(Qt::ISODate), start.addDays(7 + 7 * (i % 3)).toString(Qt::ISODate))
                     .arg(i + 1);
    }
    return QStringLiteral("Here is the plan:\n```json\n[") + tasks.join(QStringLiteral(",\n")) +
           QStringLiteral("]\n```");
}

void BM_AiInsertThroughMainWindow(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TScriptedMessageService messages;
    TfrmMain window;
    window.resize(1600, 900);
    window.show();
    TfrmAI_Assistant assistant(window.GanttChart1, &window);
    assistant.Memo2->setPlainText(AnswerWithTasks(count));
    int rows = 0;
    for (auto _ : state) {
        messages.Answers = {mrYes};  // add all of them
        assistant.Button_GenerateGanttTasksClick();
        // The answer is read on another thread; the insert follows on the main thread.
        while (assistant.Button_CancelRequest->isEnabled())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        rows = window.GanttChart1->AbsoluteRowCount();
        window.GanttChart1->UndoRedoStack()->Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AiInsertThroughMainWindow)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Paste into every row of one column of a planner's project: /0 a name into the task names,
// /1 a date into the start column, which moves every row's task bar and its successors.
void BM_PasteIntoEveryRow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool dates = state.range(1) != 0;
    TScriptedMessageService messages;
    TfrmMain window;
    window.resize(1600, 900);
    window.show();
    TGanttChart* chart = window.GanttChart1;
    plannernet::Build(*chart, rows);
    const TGanttColumnEditorType kind =
        dates ? TGanttColumnEditorType::etAutoStart : TGanttColumnEditorType::etTaskName;
    int column = 0;
    while (column < chart->Columns()->Count() && chart->Columns()->Items(column)->PropertySelector() != kind)
        ++column;
    chart->Selection()->SelectColumn(column);
    // Dates as the start cells write them, so that the paste reads them in any locale.
    const QString firstDates[2] = {chart->GetAbsoluteGanttRow(rows / 2)->GetGanttCell(column)->Text(),
                                   chart->GetAbsoluteGanttRow(rows - 1)->GetGanttCell(column)->Text()};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each paste changes every cell.
        QApplication::clipboard()->setText(dates ? firstDates[round % 2] : QStringLiteral("Pasted %1").arg(round));
        ++round;
        state.ResumeTiming();
        window.Command(QStringLiteral("scButton43"))->click();
    }
    state.counters["undo_entries"] = static_cast<double>(chart->UndoRedoStack()->UndoStack().size());
    state.counters["cells"] = static_cast<double>(chart->Selection()->SelectedCells().size());
}
BENCHMARK(BM_PasteIntoEveryRow)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
