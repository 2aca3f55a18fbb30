/*
 * Builds a progress bar: the base bar with the progress type and a height of 10.
 */
#include "ganttprogressbars.h"

TGanttProgressBar::TGanttProgressBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btProgressBar;
    FHeight = 10;
}
