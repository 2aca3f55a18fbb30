#include "gantttextbars.h"

TGanttTextBar::TGanttTextBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btTextBar;
}

void TGanttTextBar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    const auto* source = dynamic_cast<const TGanttTextBar*>(&ASource);
    if (!source || source == this)
        return;
    FFont.Assign(source->FFont);
    FTitleFont.Assign(source->FTitleFont);
    FText = source->FText;
    FTitle = source->FTitle;
    FTransparent = source->FTransparent;
    FShowTitle = source->FShowTitle;
}
