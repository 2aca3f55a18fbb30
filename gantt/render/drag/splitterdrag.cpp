// The bar between grid and chart area dragged: it follows the mouse, the release sets the
// grid's width.

#include <algorithm>

#include "dragkinds.h"
#include "ganttchart.h"
#include "ganttresources.h"
#include "ganttsplitter.h"

namespace {

class TSplitterDrag : public TDragHandler {
public:
    explicit TSplitterDrag(TGanttChart& AChart) : TDragHandler(AChart, TOperationMode::omSplitterMoving) {}

    // The position is clamped to between 0 and 25 pixels short of the chart's width: with a width
    // of 800, X 900 gives 775 and X -10 gives 0.
    void Move(TShiftState, int X, int) override
    {
        TGanttSplitter* splitter = Chart.Splitter();
        splitter->FDragging = true;
        splitter->FHorzDragPosition = std::max(0, std::min(X, Chart.width() - 25));
        Chart.RepaintAfterMove();
    }

    bool Release(const TDragRelease&) override
    {
        TGanttSplitter* splitter = Chart.Splitter();
        // The same clamp is applied again, so the grid width cannot end up outside that range. The
        // drag position is then reset to -1 and the modified-view notice is raised after the event
        // handler.
        Chart.SetTreeWidth(std::max(0, std::min(splitter->FHorzDragPosition, Chart.width() - 25)));
        splitter->FHorzDragPosition = -1;
        splitter->FDragging = false;
        if (Chart.OnSplitterMoved)
            Chart.OnSplitterMoved(splitter);
        Chart.DoViewModified(splitter, ResStr(TResId::rsSplitter));
        return false;
    }
};

} // namespace

std::unique_ptr<TDragHandler> MakeSplitterDrag(TGanttChart& AChart)
{
    return std::make_unique<TSplitterDrag>(AChart);
}
