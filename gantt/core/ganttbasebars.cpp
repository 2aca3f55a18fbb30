#include "ganttbasebars.h"

#include "ganttrows.h"
#include "ganttsuite.h"

TGanttBaseBar::TGanttBaseBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate)
    : FRow(ARow),
      FOwner(ARow ? ARow->GetOwner() : nullptr),
      FGUID(CreateGUID()),
      FStartDate(AStartDate),
      FEndDate(AEndDate)
{
}

TGanttBaseBar::~TGanttBaseBar()
{
    if (FOwner)
        FOwner->DestroyObjCheck(this);
}

void TGanttBaseBar::Assign(const TGanttBaseBar& ASource)
{
    if (&ASource == this)
        return;
    FStartDate = ASource.FStartDate;
    FEndDate = ASource.FEndDate;
    FBarType = ASource.FBarType;
    Selected = ASource.Selected;
    FGUID = ASource.FGUID;
}
