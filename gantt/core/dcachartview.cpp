/*
 * A caption that was set wins; otherwise the localized default text is used.
 */
#include "dcachartview.h"

#include "ganttresources.h"

QString TDCAChartView::DcaCaption() const
{
    return FDcaCaption ? *FDcaCaption : ResStr(TResId::rsDcaTitle);
}

QString TDCAChartView::DcaSubCaption() const
{
    return FDcaSubCaption ? *FDcaSubCaption : ResStr(TResId::rsDcaSubtitle);
}
