#include "ganttimagebars.h"

TGanttImageBar::TGanttImageBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btImageBar;
}

void TGanttImageBar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    const auto* source = dynamic_cast<const TGanttImageBar*>(&ASource);
    if (!source || source == this)
        return;
    FProportional = source->FProportional;
    FPicture.Assign(source->FPicture);
    FStringData1 = source->FStringData1;
}
