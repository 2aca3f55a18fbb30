/*
 * Implements the text bar: the constructor marks its bar type, SameValues adds the text, title,
 * fonts and flags to the base comparison, and Assign copies those same fields after the base
 * values.
 */
#include "gantttextbars.h"
#include "samebarkind.h"

TGanttTextBar::TGanttTextBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow)
    : TGanttBaseBar(ARow, AStartDate, AEndDate)
{
    FBarType = TGanttBarType::btTextBar;
}

bool TGanttTextBar::SameValues(const TGanttBaseBar& AOther) const
{
    // A bar of another kind compares unequal before any field is read.
    const auto* o = SameBarKind(*this, AOther);
    return o && TGanttBaseBar::SameValues(AOther) && FFont == o->FFont && FTitleFont == o->FTitleFont &&
           FText == o->FText && FTitle == o->FTitle && FTransparent == o->FTransparent && FShowTitle == o->FShowTitle;
}

void TGanttTextBar::Assign(const TGanttBaseBar& ASource)
{
    TGanttBaseBar::Assign(ASource);
    const auto* source = dynamic_cast<const TGanttTextBar*>(&ASource);
    // A non-text source, or the bar itself, gets only the base copy.
    if (!source || source == this)
        return;
    FFont.Assign(source->FFont);
    FTitleFont.Assign(source->FTitleFont);
    FText = source->FText;
    FTitle = source->FTitle;
    FTransparent = source->FTransparent;
    FShowTitle = source->FShowTitle;
}
