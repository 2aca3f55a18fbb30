/*
 * Returns the set caption, or the language resource text while none is set; a caption set to empty
 * stays empty.
 */
#include "pertchartview.h"

#include "ganttresources.h"

QString TPertChartView::PertCaption() const
{
    return FPertCaption ? *FPertCaption : ResStr(TResId::rsPertTitle);
}

QString TPertChartView::PertSubCaption() const
{
    return FPertSubCaption ? *FPertSubCaption : ResStr(TResId::rsPertSubtitle);
}
