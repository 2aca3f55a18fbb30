#include "ganttlayout.h"

#include "ganttbasebars.h"
#include "ganttsuite.h"

const TRowLayout& PaintedRow(const TCustomGanttChart* AChart, const TGanttRow* ARow)
{
    static const TRowLayout none;
    const TGanttLayout* layout = AChart ? AChart->PaintLayout() : nullptr;
    return layout ? layout->Get(ARow) : none;
}

const TBarLayout& PaintedBar(const TGanttBaseBar* ABar)
{
    static const TBarLayout none;
    const TGanttLayout* layout = ABar && ABar->Owner() ? ABar->Owner()->PaintLayout() : nullptr;
    return layout ? layout->GetBar(ABar) : none;
}

TBarLayout* BarLayout(const TGanttBaseBar* ABar)
{
    TGanttLayout* layout = ABar && ABar->Owner() ? ABar->Owner()->PaintLayout() : nullptr;
    return layout ? &layout->Bar(ABar) : nullptr;
}

void SetPaintedRect(const TGanttBaseBar* ABar, const TRect& ARect)
{
    if (TBarLayout* layout = BarLayout(ABar))
        layout->Rect = ARect;
}

void SetLaidOutRect(const TGanttBaseBar* ABar, const TRect& ARect, bool AVisible)
{
    if (TBarLayout* layout = BarLayout(ABar))
        layout->Info = TDrawBarInfo{ARect, AVisible};
}

void SetResizerArrow(const TGanttBaseBar* ABar, int AMark)
{
    if (TBarLayout* layout = BarLayout(ABar))
        layout->ResizerArrow = AMark;
}

void SetBarHot(const TGanttBaseBar* ABar, bool AHot)
{
    if (TBarLayout* layout = BarLayout(ABar))
        layout->Hot = AHot;
}
