// PERT nodes, DCA activities or a DCA event circle moved: their drag copies follow the mouse's
// way since the press in the view's own coordinates, so that scrolling during the drag keeps
// them under the mouse.

#include "dcabars.h"
#include "dragkinds.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"

namespace {

using om = TOperationMode;

class TNetworkMoveDrag : public TBarDragHandler {
public:
    TNetworkMoveDrag(TGanttChart& AChart, om AMode) : TBarDragHandler(AChart, AMode)
    {
        // The press point in each view's content, with the scroll offsets of this moment.
        const TPoint pressed = Chart.Mouse().PressPoint();
        FPertStart = TPoint(pressed.X + Chart.LeftPertPos(), pressed.Y + Chart.TopPertPos());
        FDcaStart = TPoint(pressed.X + Chart.LeftDcaPos(), pressed.Y + Chart.TopDcaPos());
    }

    void Move(TShiftState, int X, int Y) override
    {
        Chart.AutoScrollChart(X, Y, 2);
        TGanttBaseBar* pressed = Chart.Mouse().Pressed().Bar();
        TGanttDataController* controller = Chart.DataController();
        const TPoint dcaWay = Way(FDcaStart, Chart.LeftDcaPos(), Chart.TopDcaPos(), X, Y);
        switch (Mode()) {
        case om::omMovePertBar:
            controller->DragOpPertBars(Way(FPertStart, Chart.LeftPertPos(), Chart.TopPertPos(), X, Y));
            break;
        case om::omMoveDcaBar:
            controller->DragOpDcaBars(dcaWay);
            if (pressed && pressed->BarType() == TGanttBarType::btDcaBar) {
                auto* activity = static_cast<TDcaBar*>(pressed);
                // The activity's two event circles go along with it.
                if (TGanttRow* row = activity->Row()) {
                    if (TDCACircleNode* start = row->Dca_StartCircleNode_OpBar())
                        start->SetOpActive(true);
                    if (TDCACircleNode* end = row->Dca_EndCircleNode_OpBar())
                        end->SetOpActive(true);
                }
                controller->DragOpDca_CircleNode(activity->DCAStartCircleNode(), dcaWay);
                controller->DragOpDca_CircleNode(activity->DCAEndCircleNode(), dcaWay);
            }
            break;
        default:
            controller->DragOpDca_CircleNode(pressed, dcaWay);
            break;
        }
        Chart.RepaintAfterMove();
    }

    bool Release(const TDragRelease& ARelease) override
    {
        CommitDraggedBars(Chart, FBarDrag.BarGUID, ARelease.Moved, true, false);
        return false;
    }

private:
    // The mouse's way since the press in a view's content: the point is now at (X, Y) with the
    // view's offset (ALeft, ATop).
    static TPoint Way(const TPoint& AStart, int ALeft, int ATop, int X, int Y)
    {
        return TPoint(X + ALeft - AStart.X, Y + ATop - AStart.Y);
    }

    TPoint FPertStart;
    TPoint FDcaStart;
};

} // namespace

std::unique_ptr<TDragHandler> MakeNetworkMoveDrag(TGanttChart& AChart, TOperationMode AMode)
{
    return std::make_unique<TNetworkMoveDrag>(AChart, AMode);
}
