#pragma once

// A project as a planner builds one: one task bar of a few hours per row, each task after the one before
// it, and every eleventh task waiting also for the task eighteen rows back. The chart keeps
// its automatic network nodes switched on, so that a file written from it makes them again
// when it is opened.

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttoptions.h"
#include "ganttundoredo.h"
#include "dcachartview.h"
#include "ganttchartview.h"
#include "humanresource.h"
#include "pertchartview.h"

namespace plannernet {

// ARows rows built into AChart inside one update bracket with undo blocked and events
// silenced; no network nodes are made here (the file does not keep them), but the chart
// makes PERT nodes and DCA activities automatically afterwards.
inline void Build(TGanttChart& AChart, int ARows)
{
    TGanttDataController* dc = AChart.DataController();
    if (AChart.Columns()->Count() == 0)
        dc->AddColumn(TGanttColumnEditorType::etTaskName);
    std::vector<TGanttTaskBar*> tasks;
    {
        TChartUpdateGuard update(&AChart);
        TUndoBlockGuard undo(AChart.UndoRedoStack());
        dc->SilenceEvents();
        AChart.PertChartView()->SetAutoCreatePertBars(false);
        AChart.DcaChartView()->SetAutoCreateDcaBars(false);
        AChart.AOAChartView()->SetAutoCreateAOABars(false);
        AChart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttHours);
        TDateTime start = EncodeDate(2026, 1, 5);
        for (int i = 0; i < ARows; ++i) {
            TGanttRow* row = dc->AddRow();
            row->GetGanttCell(0)->SetText(QStringLiteral("Task %1").arg(i + 1));
            // Tasks of 2 to 6 hours, so that 100,000 of them end long before the calendar does.
            const double length = (2 + i % 5) / 24.0;
            tasks.push_back(dc->AddTaskBar(start, start + length, row));
            start += length;
        }
        for (size_t t = 1; t < tasks.size(); ++t) {
            dc->AddConnection(tasks[t - 1], tasks[t], TBarConnectionType::bcFinishToStart, false);
            if (t % 11 == 0 && t >= 18)
                dc->AddConnection(tasks[t - 18], tasks[t], TBarConnectionType::bcFinishToStart, false);
        }
        dc->ReleaseEvents();
        AChart.PertChartView()->SetAutoCreatePertBars(true);
        AChart.DcaChartView()->SetAutoCreateDcaBars(true);
    }
    AChart.UndoRedoStack()->Clear();
    AChart.SetModified(false);
}

// APeople people ("Person 1", ...) of whom each row's first task bar gets one, in turn: row i
// the person i mod APeople, full time. The project counts as unmodified afterwards.
inline void AssignPeople(TCustomGanttChart& AChart, int APeople)
{
    {
        TChartUpdateGuard update(&AChart);
        THumanResource* people = AChart.HumanResource();
        for (int p = 0; p < APeople; ++p)
            people->Add()->SetName(QStringLiteral("Person %1").arg(p + 1));
        for (int i = 0; i < AChart.AbsoluteRowCount(); ++i)
            if (auto* task = dynamic_cast<TGanttTaskBar*>(AChart.GetAbsoluteGanttRow(i)->GetBar(0)))
                task->AddHuman(people->GetItem(i % APeople), 1);
    }
    AChart.SetModified(false);
}

} // namespace plannernet
