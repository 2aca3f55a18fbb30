#pragma once

// A mouse operation that a press started: the press picks it by what it found under the
// mouse, the movements advance it and the release ends it. Each operation keeps its own state
// here; what the model and the painters read while it runs (the pressed object, the drag
// copies) stays with the chart.

#include <memory>

#include "ganttconsts.h"
#include "ganttsuite.h"
#include "guid.h"
#include "input.h"
#include "geometry.h"

class TGanttChart;
class TGanttBaseBar;
struct TBarDragState;

// What the release of an operation needs to know.
struct TDragRelease {
    TMouseButton Button = TMouseButton::mbLeft;
    TShiftState Shift;
    int X = 0;
    int Y = 0;
    // The left button carried the mouse somewhere since the press: only then does a drag
    // commit (and record its undo entry).
    bool Moved = false;
    bool Left() const { return Button == TMouseButton::mbLeft; }
};

class TDragHandler {
public:
    TDragHandler(TGanttChart& AChart, TOperationMode AMode) : Chart(AChart), FMode(AMode) {}
    virtual ~TDragHandler() = default;
    TDragHandler(const TDragHandler&) = delete;
    TDragHandler& operator=(const TDragHandler&) = delete;

    // The operation's name, as OperationMode reports it.
    TOperationMode Mode() const { return FMode; }
    virtual void Move(TShiftState Shift, int X, int Y);
    // The chart has already left the operation; True puts it back (it goes on after this
    // release).
    virtual bool Release(const TDragRelease& ARelease);
    // A left press while the operation still runs after its release.
    virtual void PressAgain() {}
    // What a bar operation carries from the press on; nil for the others.
    virtual TBarDragState* BarDrag() { return nullptr; }
    // The drag copy of the pressed bar that the operation moves; nil for the others.
    virtual TGanttBaseBar* DraggedCopy() const { return nullptr; }
    // An object the operation may hold is being freed.
    virtual void Forget(const TObject* AObject) { (void)AObject; }

protected:
    TGanttChart& Chart;

private:
    TOperationMode FMode;
};

// What a drag of a bar carries from the press to the release. A pressed bar's operation hands
// it on to the one it becomes (a move, a resize, a move into another row).
struct TBarDragState {
    // The pressed bar (or the bar a link is drawn from), found again by its GUID once the drag
    // copies became bars.
    TGUID BarGUID;
    // Where the press met the bar, and the part of the bar under it.
    TDragOrigin Origin;
    TBarMouseRegion Region = TBarMouseRegion::bmrOuter;
    // Where a bar carried into another row puts that row's PERT node; (-1, -1) for nowhere.
    TPoint PertPlace{-1, -1};
};

class TBarDragHandler : public TDragHandler {
public:
    using TDragHandler::TDragHandler;
    TBarDragState* BarDrag() override { return &FBarDrag; }

protected:
    TBarDragState FBarDrag;
};

// The handler of an operation by its name; nil for the idle modes (omSelecting, omNothing).
std::unique_ptr<TDragHandler> MakeDragHandler(TGanttChart& AChart, TOperationMode AMode);

// Where the last paint drew a bar: the one place the handlers read it.
TRect DrawnRectOfBar(const TGanttBaseBar* ABar);
