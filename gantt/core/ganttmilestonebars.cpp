#include "ganttmilestonebars.h"

TGanttMileStoneBar::TGanttMileStoneBar(TDateTime AStartDate, TDateTime, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AStartDate)
{
    FBarType = TGanttBarType::btMileStoneBar;
}

void TGanttMileStoneBar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    if (const auto* source = dynamic_cast<const TGanttMileStoneBar*>(&ASource); source && source != this) {
        FGlpyhTag = source->FGlpyhTag;
        FPicture.Assign(source->FPicture);
    }
}
