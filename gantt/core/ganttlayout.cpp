#include "ganttlayout.h"

#include "ganttsuite.h"

const TRowLayout& PaintedRow(const TCustomGanttChart* AChart, const TGanttRow* ARow)
{
    static const TRowLayout none;
    const TGanttLayout* layout = AChart ? AChart->PaintLayout() : nullptr;
    return layout ? layout->Get(ARow) : none;
}
