#pragma once

// What the mouse found and what one press carries across the operations it turns into. The
// chart keeps one of these; the press, the movements, the release and the running operation's
// handler read and set it through these methods, and a freed object is forgotten here.

#include "geometry.h"
#include "gantthit.h"

class TObject;

class TChartMouseState {
public:
    // The object under the mouse now, and at the previous movement.
    const TGanttHit& Hot() const { return FHot; }
    void SetHot(const TGanttHit& AHit) { FHot = AHit; }
    const TGanttHit& LastHot() const { return FLastHot; }
    void SetLastHot(const TGanttHit& AHit) { FLastHot = AHit; }
    // False when the hot object lies in the grid's indicator column (a row's number).
    bool HotLeft() const { return FHotLeft; }
    void SetHotLeft(bool AValue) { FHotLeft = AValue; }

    // What the press met, kept until the release (a running operation may put another object
    // in its place), and the object whose mouse-up event the release fires.
    const TGanttHit& Pressed() const { return FPressed; }
    void SetPressed(const TGanttHit& AHit) { FPressed = AHit; }
    const TGanttHit& ReleaseTarget() const { return FReleaseTarget; }
    void SetReleaseTarget(const TGanttHit& AHit) { FReleaseTarget = AHit; }
    // Where the last press was, in client coordinates.
    const TPoint& PressPoint() const { return FPressPoint; }
    void SetPressPoint(const TPoint& APoint) { FPressPoint = APoint; }
    // Where the last movement was, in client coordinates.
    const TPoint& MovePoint() const { return FMovePoint; }
    void SetMovePoint(const TPoint& APoint) { FMovePoint = APoint; }

    // The bar the bar events of the press name (the task an AOA object stands for, the bar
    // again after its drag copies became bars), and the bar a row change made anew.
    TObject* PressedBar() const { return FPressedBar; }
    void SetPressedBar(TObject* ABar) { FPressedBar = ABar; }
    TObject* RowChangedBar() const { return FRowChangedBar; }
    void SetRowChangedBar(TObject* ABar) { FRowChangedBar = ABar; }

    // A right click clears the bar selection unless selecting all bars of some kinds, or
    // adding a bar to the selection, just turned this off.
    bool ClearBarSelectionOnRightClick() const { return FClearBarSelectionOnRightClick; }
    void SetClearBarSelectionOnRightClick(bool AValue) { FClearBarSelectionOnRightClick = AValue; }

    // Drops every reference to an object being freed.
    void Forget(const TObject* AObject)
    {
        for (TGanttHit* hit : {&FReleaseTarget, &FLastHot, &FPressed, &FHot})
            if (hit->Object == AObject)
                *hit = {};
        for (TObject** ref : {&FPressedBar, &FRowChangedBar})
            if (*ref == AObject)
                *ref = nullptr;
    }

private:
    TGanttHit FHot;
    TGanttHit FLastHot;
    TGanttHit FPressed;
    TGanttHit FReleaseTarget;
    TPoint FPressPoint;
    TPoint FMovePoint;
    bool FHotLeft = true;
    TObject* FPressedBar = nullptr;
    TObject* FRowChangedBar = nullptr;
    bool FClearBarSelectionOnRightClick = true;
};
