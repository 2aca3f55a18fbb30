#include "aitasklist.h"

#include "ganttdatacontroller.h"
#include "ganttsuite.h"

bool AddAiTasks(TCustomGanttChart* AChart, const std::vector<TAiTask>& ATasks,
                const std::function<bool(int ADone)>& AProgress)
{
    return AChart->DataController()->AddTaskRows(ATasks, AProgress);
}
