#include "aitasklist.h"

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

void AddAiTasks(TCustomGanttChart* AChart, const std::vector<TAiTask>& ATasks)
{
    if (ATasks.empty())
        return;
    TGanttDataController* dc = AChart->DataController();
    const TGanttDefaultTaskBarOptions* defaults = AChart->OptionsView()->DefaultTaskBarOptions();
    TChartUpdateGuard update(AChart);
    TUndoGroupGuard group(AChart->UndoRedoStack());
    for (const TAiTask& task : ATasks) {
        TGanttRow* row = dc->AddRow();
        if (!row)
            break;
        if (TGanttTaskBar* bar = dc->AddTaskBar(task.Start, task.End, row)) {
            bar->DrawOptions.DrawStyle = defaults->DrawStyle;
            bar->SetColor(defaults->Color);
        }
        if (row->CellCount() > 0)
            row->GetGanttCell(0)->SetText(task.Name);
    }
}
