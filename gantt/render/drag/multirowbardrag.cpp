// A bar that may span rows (a text or image bar) moved or resized by any of its edges and
// corners.

#include "dragkinds.h"
#include "ganttbasebars.h"
#include "ganttchart.h"

namespace {

using om = TOperationMode;

class TMultiRowBarDrag : public TBarDragHandler {
public:
    TMultiRowBarDrag(TGanttChart& AChart, om AMode) : TBarDragHandler(AChart, AMode) {}

    void Move(TShiftState, int X, int Y) override
    {
        TGanttBaseBar* pressed = Chart.Mouse().Pressed().Bar();
        if (!pressed)
            return;
        if (Mode() == om::omMoveBarMultiRowBar) {
            Chart.AutoScrollChart(X, Y, 2);
            Chart.DragMultiRowBarObject(pressed, FBarDrag.Origin, X, Y);
        } else {
            Chart.AutoScrollChart(X, Y, 0);
            Chart.ResizeMultiRowBarObject(pressed, FBarDrag.Origin, X, Y, FBarDrag.Region);
        }
        Chart.RepaintAfterMove();
    }

    // A moved multi-row bar leaves the summary bars as they are.
    bool Release(const TDragRelease& ARelease) override
    {
        const bool resize = Mode() == om::omResizeBarMultiRowBar;
        CommitDraggedBars(Chart, FBarDrag.BarGUID, ARelease.Moved, resize, resize);
        return false;
    }
};

} // namespace

std::unique_ptr<TDragHandler> MakeMultiRowBarDrag(TGanttChart& AChart, TOperationMode AMode)
{
    return std::make_unique<TMultiRowBarDrag>(AChart, AMode);
}
