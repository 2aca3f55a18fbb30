/*
 * Gives the picture bar its own bar type and extends the base bar's comparison and copy with the
 * picture, its proportional flag and the free string data.
 */
#include "ganttimagebars.h"
#include "samebarkind.h"

TGanttImageBar::TGanttImageBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btImageBar;
}

bool TGanttImageBar::SameValues(const TGanttBaseBar& AOther) const
{
    // Unequal at once when SameBarKind finds no image bar of the same kind.
    const auto* o = SameBarKind(*this, AOther);
    return o && TGanttBaseBar::SameValues(AOther) && FProportional == o->FProportional &&
           SamePicture(FPicture, o->FPicture) && FStringData1 == o->FStringData1;
}

void TGanttImageBar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    const auto* source = dynamic_cast<const TGanttImageBar*>(&ASource);
    // The base part is copied first; a source of another bar kind leaves the image fields as they
    // were.
    if (!source || source == this)
        return;
    FProportional = source->FProportional;
    FPicture.Assign(source->FPicture);
    FStringData1 = source->FStringData1;
}
