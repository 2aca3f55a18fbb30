/*
 * Builds the ghost bars shown while a new bar is dragged out, and works out what they take from
 * their row: the chart, the working time between their dates, and their height and offset over the
 * painted rows.
 */
#include "ganttdraftbars.h"

#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttsuite.h"

TDraftGanttBar::TDraftGanttBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate)
    : FOwner(ARow ? ARow->GetOwner() : nullptr), FStartDate(AStartDate), FEndDate(AEndDate), FRow(ARow)
{
}

bool TDraftGanttBar::AllowMultiRow() const
{
    return MultiRowBarTypes.Contains(FBarType);
}

double TDraftGanttBar::EffectiveDuration() const
{
    if (!FRow)
        return 0;
    TGanttCalendar* calendar = FRow->GetCalendar();
    return calendar ? calendar->GetWorkingTime2(FStartDate, FEndDate) : 0;
}

void TDraftGanttBar::UpdateMultiRowHeight(int Y)
{
    const int sum = PaintedRowsHeightTo(FRow, FOwner, Y);
    // A zero sum keeps the previous height, so a Y below the rows does not collapse the ghost.
    if (sum != 0)
        FHeight = sum;
}

void TDraftGanttBar::UpdateVerticalRowOffset(int Y)
{
    PaintedRowOffsetAt(FRow, FOwner, Y, FVerticalRowOffset);
}

TDraftNetworkBar::TDraftNetworkBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate, int AWidth, int AHeight)
    : FOwner(ARow ? ARow->GetOwner() : nullptr), FStartDate(AStartDate), FEndDate(AEndDate), FHeight(AHeight),
      FWidth(AWidth), FRow(ARow)
{
}

// A PERT ghost is 200 wide and 100 high; the DCA ghost below is 150 by 28.
TDraftPertBar::TDraftPertBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate)
    : TDraftNetworkBar(ARow, AStartDate, AEndDate, 200, 100)
{
    TPoint free;
    // Without a chart or a data controller, or when no free place is found, the ghost stays at
    // 0,0.
    if (FOwner && FOwner->DataController() && FOwner->DataController()->FindFreePertPosition(free))
        PlaceAt(free);
}

TDraftDcaBar::TDraftDcaBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate)
    : TDraftNetworkBar(ARow, AStartDate, AEndDate, 150, 28)
{
    TPoint free;
    if (FOwner && FOwner->DataController() && FOwner->DataController()->FindFreeDcaPosition(free))
        PlaceAt(free);
}
