/*
 * Builds the two baseline bar kinds: each hands its row and dates to the base bar, then sets its
 * bar type and a height of 18. Only the task shadow also sets a colour.
 */
#include "ganttshadowbars.h"

TGanttShadowTaskBar::TGanttShadowTaskBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btShadowTaskBar;
    FHeight = 18;
    FColor = clNavy;
}

TGanttShadowProgressBar::TGanttShadowProgressBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btShadowProgressBar;
    FHeight = 18;
}
