#pragma once

#include "datetime.h"
#include "ganttchart.h"
#include "ganttchartview.h"

// A plan of the given year, whatever year the tests run in: the Gantt and AOA axes start on
// 1 January and their range covers that year.
inline void ShowPlanYear(TGanttChart* AChart, int AYear)
{
    for (TCustomTimeAxisView* view : {static_cast<TCustomTimeAxisView*>(AChart->GanttChartView()),
                                      static_cast<TCustomTimeAxisView*>(AChart->AOAChartView())}) {
        view->SetScrollRangeStart(EncodeDate(AYear, 1, 1));
        view->SetScrollRangeEnd(EncodeDate(AYear, 12, 31));
        view->SetStartDate(EncodeDate(AYear, 1, 1));
    }
}
