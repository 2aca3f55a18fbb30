/*
 * Hands the tasks of an answer to the chart's data controller, which does the whole insert.
 */
#include "aitasklist.h"

#include "ganttdatacontroller.h"
#include "ganttsuite.h"

bool AddAiTasks(TCustomGanttChart* AChart, const std::vector<TAiTask>& ATasks,
                const std::function<bool(int ADone)>& AProgress, const std::function<void(int ALeft)>& ATakingBack)
{
    return AChart->DataController()->AddTaskRows(ATasks, AProgress, ATakingBack);
}
