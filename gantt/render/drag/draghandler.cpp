/*
 * A plain TDragHandler does nothing on a movement and ends its operation at the release.
 * omColumnDropDown uses it that way, so it only reports its mode. MakeDragHandler maps each
 * operation mode to the factory of its family in dragkinds.h. Where one factory serves several
 * modes, the mode is passed on, so the handler's Mode() can tell them apart.
 */
#include "draghandler.h"

#include "dragkinds.h"
#include "ganttbasebars.h"
#include "ganttlayout.h"

void TDragHandler::Move(TShiftState, int, int) {}

// False leaves the chart out of the operation after this release; handlers that go on past it
// override this and return true.
bool TDragHandler::Release(const TDragRelease&)
{
    return false;
}

TRect DrawnRectOfBar(const TGanttBaseBar* ABar)
{
    return PaintedBar(ABar).Rect;
}

std::unique_ptr<TDragHandler> MakeDragHandler(TGanttChart& AChart, TOperationMode AMode)
{
    using om = TOperationMode;
    switch (AMode) {
    case om::omNothing:
    // The idle modes run no handler, so the chart has no operation to forward movements or
    // releases to.
    case om::omSelecting: return nullptr;
    case om::omSplitterMoving: return MakeSplitterDrag(AChart);
    case om::omResizing: return MakeResizeDrag(AChart);
    case om::omCellMouseDown: return MakeCellSelectDrag(AChart);
    case om::omColumnMouseDown: return MakeColumnSelectDrag(AChart);
    case om::omRangePickerMove: return MakeRangePickerDrag(AChart);
    case om::omRowMouseDown: return MakeRowPressDrag(AChart);
    case om::omRowDrag: return MakeRowDrag(AChart);
    case om::omStartDragNewBar:
    case om::omStartDragNewMultiRowBar: return MakeNewBarDrag(AChart, AMode);
    case om::omSelectionRect: return MakeSelectionRectDrag(AChart);
    case om::omClickEmptyPertChart: return MakeNetworkPressDrag(AChart, true);
    case om::omClickEmptyDCAChart: return MakeNetworkPressDrag(AChart, false);
    case om::omDragNewPertBar: return MakeNewNodeDrag(AChart, true);
    case om::omDragNewDCABar: return MakeNewNodeDrag(AChart, false);
    case om::omSelectionRectPert: return MakeNetworkRectDrag(AChart, true);
    case om::omSelectionRectDCA: return MakeNetworkRectDrag(AChart, false);
    case om::omBarMouseDown: return MakeBarPressDrag(AChart);
    case om::omMoveBar:
    case om::omResizeBarLeft:
    // The three modes share one handler class, which branches on Mode(); omMoveBar and
    // omResizeBarLeft both reach MakeBarMoveDrag.
    case om::omResizeBarRight: return MakeBarMoveDrag(AChart, AMode);
    case om::omMovePertBar:
    case om::omMoveDcaBar:
    case om::omMoveDca_StartCircleNode:
    case om::omMoveDca_EndCircleNode: return MakeNetworkMoveDrag(AChart, AMode);
    case om::omMoveBarMultiRowBar:
    case om::omResizeBarMultiRowBar: return MakeMultiRowBarDrag(AChart, AMode);
    case om::omBarChangeRow: return MakeBarChangeRowDrag(AChart);
    case om::omStartDragStartConnection:
    case om::omStartDragEndConnection: return MakeConnectionDrag(AChart, AMode);
    // The column's menu runs by itself; the press only names the mode until the release.
    case om::omColumnDropDown: return std::make_unique<TDragHandler>(AChart, AMode);
    }
    // Reached only by a mode value the switch does not list, which then runs without a handler.
    return nullptr;
}
