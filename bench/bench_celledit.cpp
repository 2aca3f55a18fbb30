// Committing a cell edit in the main window: a task of a generated project of 1,000, 10,000
// or 50,000 rows is renamed through the in-place editor and Enter posts it, the way a user
// commits a cell; the repaint that the commit triggers is included. A rename moves no bar, so
// beside it one repaint of the same chart alone is the baseline: the commit should cost what
// its repaint costs, whatever the project's size.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "benchprojects.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"
#include "dcachartview.h"
#include "pertchartview.h"
#include "main_frm.h"

namespace {

constexpr int GroupSize = 20;
constexpr int LinkWindow = 200;

// The main window with a planner's project: groups of 19 tasks under a group row with its
// summary bar, every task one bar of 1 to 10 working days linked finish to start from one or
// two of the 200 tasks before it, scheduled; the predecessor column names the links.
struct TWindowProject {
    explicit TWindowProject(int ARows)
    {
        Form = std::make_unique<TfrmMain>();
        Form->resize(1920, 1080);
        Form->show();
        TGanttChart* chart = Form->GanttChart1;
        TGanttDataController* dc = chart->DataController();
        // The network nodes are placed elsewhere (their benchmarks): here the project only
        // needs its rows, bars and links.
        const bool pertBars = chart->PertChartView()->AutoCreatePertBars();
        const bool dcaBars = chart->DcaChartView()->AutoCreateDcaBars();
        chart->PertChartView()->SetAutoCreatePertBars(false);
        chart->DcaChartView()->SetAutoCreateDcaBars(false);
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> days(1, 10);
        const TDateTime start = chart->GanttChartView()->StartDate();
        std::vector<TGanttBaseBar*> tasks;
        {
            TChartUpdateGuard update(chart);
            TUndoBlockGuard block(chart->UndoRedoStack());
            // The window's predecessor column catches up once, after the build.
            TSilencedEvents silence(dc);
            dc->Clear();
            for (int i = 0; i < ARows; ++i)
                dc->AddRow()->GetGanttCell(0)->SetText(QStringLiteral("Task %1").arg(i + 1));
            // The rows of each group move under their group row at once (a child added by the
            // data controller rebuilds the row lists each time).
            std::vector<std::unique_ptr<TGanttRow>> rows = std::move(chart->Rows());
            chart->Rows().clear();
            for (size_t i = 0; i < rows.size(); ++i) {
                if (i % GroupSize == 0) {
                    chart->Rows().push_back(std::move(rows[i]));
                    continue;
                }
                TGanttRow* group = chart->Rows().back().get();
                rows[i]->SetParent(group);
                rows[i]->SetOrder(static_cast<double>(group->Children().size() + 1) * 1000);
                group->AppendChild(std::move(rows[i]));
            }
            dc->Renumber();
            dc->RebuildAbsoluteRows();
            for (TGanttRow* row : chart->AbsoluteRows())
                if (row->Parent()) {
                    const TDateTime end = chart->BaseCalendar()->AddEffective2(start, days(rng));
                    tasks.push_back(dc->AddTaskBar(start, end, row));
                }
            for (size_t i = 1; i < tasks.size(); ++i) {
                std::uniform_int_distribution<size_t> pick(i > LinkWindow ? i - LinkWindow : 0, i - 1);
                const int count = i > 1 && rng() % 2 ? 2 : 1;
                for (int k = 0; k < count; ++k)
                    dc->AddConnection(tasks[pick(rng)], tasks[i], TBarConnectionType::bcFinishToStart, false);
            }
            dc->ResolveConnections(tasks.front(), false, true);
            dc->RebuildSummaryBars();
        }
        chart->PertChartView()->SetAutoCreatePertBars(pertBars);
        chart->DcaChartView()->SetAutoCreateDcaBars(dcaBars);
        // The cell in the middle of the project, on screen.
        Row = chart->GetAbsoluteGanttRow(ARows / 2 + 1);
        chart->SetTopRowIndex(Row->VisibleIndex() - 5);
        // A first commit (untimed) lets the window catch up with the new rows, and leaves the
        // snapshot that the timed commits share the unchanged rows with: the first snapshot
        // after the stack is cleared copies the whole project, which is not what a commit
        // costs.
        chart->UndoRedoStack()->Clear();
        Rename(QStringLiteral("first"));
        chart->SetModified(false);
    }

    // Types ANewName into the row's task-name cell and presses Enter.
    void Rename(const QString& ANewName)
    {
        TGanttTreeCellEditor* editor = Form->GanttChart1->TreeCellEditor();
        editor->CreateEditor(Row->GetGanttCell(0), QChar());
        Edit = qobject_cast<QLineEdit*>(editor->CellEditor.data());
        if (!Edit && editor->CellEditor)
            Edit = editor->CellEditor->findChild<QLineEdit*>();
        if (!Edit)
            return;
        Edit->setText(ANewName);
        Enter();
    }

    void Enter()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Edit, &press);
        if (Edit)
            QApplication::sendEvent(Edit, &release);
    }

    std::unique_ptr<TfrmMain> Form;
    TGanttRow* Row = nullptr;
    QPointer<QLineEdit> Edit;
};

TWindowProject& Project(int ARows)
{
    return CachedProject<TWindowProject>(ARows, [](int ARowCount) { return std::make_unique<TWindowProject>(ARowCount); });
}

// One rename committed with Enter: the editor is opened and the new name typed outside the
// timing; the post, its undo entry, the notices and the repaint inside it.
void BM_CommitRename(benchmark::State& state)
{
    TWindowProject& project = Project(static_cast<int>(state.range(0)));
    TGanttChart* chart = project.Form->GanttChart1;
    TGanttTreeCellEditor* editor = chart->TreeCellEditor();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The controls of earlier edits go as the event loop would take them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        editor->CreateEditor(project.Row->GetGanttCell(0), QChar());
        project.Edit = qobject_cast<QLineEdit*>(editor->CellEditor.data());
        if (!project.Edit) {
            state.SkipWithError("the task name has no line edit");
            break;
        }
        project.Edit->setText(QStringLiteral("Renamed task %1").arg(++n % 2));
        state.ResumeTiming();
        project.Enter();
    }
    if (project.Row->GetGanttCell(0)->Text() != QStringLiteral("Renamed task %1").arg(n % 2))
        state.SkipWithError("the rename did not reach the cell");
    state.counters["undo_entries"] = static_cast<double>(chart->UndoRedoStack()->UndoStack().size());
    // Rows whose cells, bars or network bars the newest snapshot did not share with the one
    // before it: a rename should copy one row's cells and nothing else.
    const TUndoRedoStackArray& entries = chart->UndoRedoStack()->UndoStack();
    if (entries.size() >= 2) {
        const TUndoRedoStackEntry& older = *entries[entries.size() - 2];
        const TUndoRedoStackEntry& newer = *entries.back();
        int cells = 0, bars = 0, network = 0;
        for (size_t i = 0; i < std::min(older.Rows.size(), newer.Rows.size()); ++i) {
            cells += older.Rows[i].Cells != newer.Rows[i].Cells;
            bars += older.Rows[i].Bars != newer.Rows[i].Bars;
            network += older.Rows[i].NetworkBars != newer.Rows[i].NetworkBars;
        }
        state.counters["copied_cells"] = cells;
        state.counters["copied_bars"] = bars;
        state.counters["copied_network"] = network;
    }
}
BENCHMARK(BM_CommitRename)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The baseline: one repaint of the same chart, the edited row on screen.
void BM_Repaint(benchmark::State& state)
{
    TGanttChart* chart = Project(static_cast<int>(state.range(0))).Form->GanttChart1;
    for (auto _ : state)
        chart->Repaint();
}
BENCHMARK(BM_Repaint)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
