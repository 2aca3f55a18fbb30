#pragma once

// The handlers of the mouse operations, one family per file; MakeDragHandler picks among them.

#include <memory>

#include "draghandler.h"

// The bar between grid and chart area, a row's or column's border.
std::unique_ptr<TDragHandler> MakeSplitterDrag(TGanttChart& AChart);
std::unique_ptr<TDragHandler> MakeResizeDrag(TGanttChart& AChart);
// Selections in the grid: from a pressed cell, a pressed column header, the range picker.
std::unique_ptr<TDragHandler> MakeCellSelectDrag(TGanttChart& AChart);
std::unique_ptr<TDragHandler> MakeColumnSelectDrag(TGanttChart& AChart);
std::unique_ptr<TDragHandler> MakeRangePickerDrag(TGanttChart& AChart);
// A pressed row: it becomes a new bar or a range selection; a row dragged to another place.
std::unique_ptr<TDragHandler> MakeRowPressDrag(TGanttChart& AChart);
std::unique_ptr<TDragHandler> MakeRowDrag(TGanttChart& AChart);
// A new bar drawn in a row (omStartDragNewBar) or across rows (omStartDragNewMultiRowBar).
std::unique_ptr<TDragHandler> MakeNewBarDrag(TGanttChart& AChart, TOperationMode AMode);
std::unique_ptr<TDragHandler> MakeSelectionRectDrag(TGanttChart& AChart);
// A network view's empty area pressed, a new node drawn there, a rubber band over nodes;
// APert tells the PERT view from the DCA view.
std::unique_ptr<TDragHandler> MakeNetworkPressDrag(TGanttChart& AChart, bool APert);
std::unique_ptr<TDragHandler> MakeNewNodeDrag(TGanttChart& AChart, bool APert);
std::unique_ptr<TDragHandler> MakeNetworkRectDrag(TGanttChart& AChart, bool APert);
// A pressed bar of any view, before it moves.
std::unique_ptr<TDragHandler> MakeBarPressDrag(TGanttChart& AChart);
// Bars moved or resized: Gantt bars (omMoveBar, omResizeBarLeft, omResizeBarRight), network
// nodes and event circles, multi-row bars.
std::unique_ptr<TDragHandler> MakeBarMoveDrag(TGanttChart& AChart, TOperationMode AMode);
std::unique_ptr<TDragHandler> MakeNetworkMoveDrag(TGanttChart& AChart, TOperationMode AMode);
std::unique_ptr<TDragHandler> MakeMultiRowBarDrag(TGanttChart& AChart, TOperationMode AMode);
std::unique_ptr<TDragHandler> MakeBarChangeRowDrag(TGanttChart& AChart);
// A link drawn from a bar's button, from its start (omStartDragStartConnection) or end.
std::unique_ptr<TDragHandler> MakeConnectionDrag(TGanttChart& AChart, TOperationMode AMode);

// What the release of a bar drag does: the drag copies become the bars (one undo entry) when
// the mouse moved, and the pressed bar (ABarGUID) is found again for the events.
void CommitDraggedBars(TGanttChart& AChart, const TGUID& ABarGUID, bool ACommit, bool ARebuild, bool AResize);
