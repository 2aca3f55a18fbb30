#include "aitasklist.h"

#include <utility>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

namespace {

// Holds the chart's data-modified listener aside for a scope, so that it hears of an insert
// once and not once per row: a listener that walks the rows would make n rows cost n².
class THeldDataNotices {
public:
    explicit THeldDataNotices(TCustomGanttChart* AChart)
        : FChart(AChart), FListener(std::exchange(AChart->OnDataModified, nullptr)) {}
    ~THeldDataNotices() { FChart->OnDataModified = std::move(FListener); }
    THeldDataNotices(const THeldDataNotices&) = delete;
    THeldDataNotices& operator=(const THeldDataNotices&) = delete;

private:
    TCustomGanttChart* FChart;
    TGanttActionEvent FListener;
};

} // namespace

bool AddAiTasks(TCustomGanttChart* AChart, const std::vector<TAiTask>& ATasks,
                const std::function<bool(int ADone)>& AProgress)
{
    if (ATasks.empty())
        return true;
    TGanttDataController* dc = AChart->DataController();
    const TGanttDefaultTaskBarOptions* defaults = AChart->OptionsView()->DefaultTaskBarOptions();
    TChartUpdateGuard update(AChart);
    TUndoCancellableChange change(AChart->UndoRedoStack(), TResId::rsInsertTask);
    {
        THeldDataNotices held(AChart);
        int done = 0;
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
            if (AProgress && !AProgress(++done)) {
                change.Cancel();
                return false;
            }
        }
    }
    // Listeners hear of the insert once.
    AChart->SetModified();
    return true;
}
