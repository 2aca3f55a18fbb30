#pragma once

// A mouse operation that a press started: the press picks it by what it found under the
// mouse, the movements advance it and the release ends it. Each operation keeps its own state
// here; what the model and the painters read while it runs (the pressed object, the press
// point, the drag copies) stays with the chart.

#include <memory>

#include "ganttconsts.h"
#include "input.h"
#include "geometry.h"

class TGanttChart;
class TGanttBaseBar;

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

protected:
    TGanttChart& Chart;

private:
    TOperationMode FMode;
};

// The handler of an operation by its name; nil for the idle modes (omSelecting, omNothing).
std::unique_ptr<TDragHandler> MakeDragHandler(TGanttChart& AChart, TOperationMode AMode);

// Where the last paint drew a bar: the one place the handlers read it.
TRect DrawnRectOfBar(const TGanttBaseBar* ABar);
