/*
 * A milestone bar is a base bar whose end date equals its start; the constructor ignores its
 * second date. Equality and copying extend the base bar's with the glyph tag and the picture.
 */
#include "ganttmilestonebars.h"
#include "samebarkind.h"

TGanttMileStoneBar::TGanttMileStoneBar(TDateTime AStartDate, TDateTime, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AStartDate)
{
    FBarType = TGanttBarType::btMileStoneBar;
}

bool TGanttMileStoneBar::SameValues(const TGanttBaseBar& AOther) const
{
    const auto* o = SameBarKind(*this, AOther);
    return o && TGanttBaseBar::SameValues(AOther) && FGlpyhTag == o->FGlpyhTag && SamePicture(FPicture, o->FPicture);
}

void TGanttMileStoneBar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    // Only a milestone source that is a different object copies the tag and picture.
    if (const auto* source = dynamic_cast<const TGanttMileStoneBar*>(&ASource); source && source != this) {
        FGlpyhTag = source->FGlpyhTag;
        FPicture.Assign(source->FPicture);
    }
}
