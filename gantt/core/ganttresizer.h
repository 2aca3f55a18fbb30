#pragma once

// The state of a running row-height, column-width or indicator-column-width drag, and the
// operation that applies the dragged distance when the mouse is released, with undo.

#include "geometry.h"
#include "object.h"

class TCustomGanttChart;

enum class TResizeMode { rmNone, rmHorizontal, rmVertical };

class TGanttResizer : public TObject {
public:
    explicit TGanttResizer(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

    // Applies the distance from FPosInitial to FPos (x for rmHorizontal, else y) to
    // FResizerObject by its class: a row's height within 2 .. 250 (and, when the row is
    // selected as a whole row and several rows may be resized, every such row), the
    // indicator column's or a column's width within its bounds. An object of another class,
    // none, or a drag that would change nothing records no undo entry.
    void UpdateResizedObject();

    // The border under the mouse or being dragged and its direction (rmNone: none).
    TResizeMode ResizeMode() const { return FResizeMode; }
    void SetResizeMode(TResizeMode Value) { FResizeMode = Value; }
    TObject* ResizerObject() const { return FResizerObject; }
    void SetResizerObject(TObject* Value) { FResizerObject = Value; }
    // Where the drag began and where the mouse is now.
    const TPoint& PosInitial() const { return FPosInitial; }
    void SetPosInitial(const TPoint& Value) { FPosInitial = Value; }
    const TPoint& Pos() const { return FPos; }
    void SetPos(const TPoint& Value) { FPos = Value; }
    // The guide line shows while this is set.
    bool Dragging() const { return FDragging; }
    void SetDragging(bool Value) { FDragging = Value; }

private:
    TCustomGanttChart* FOwner;
    TResizeMode FResizeMode = TResizeMode::rmNone;
    TPoint FPos{-1, -1};
    TPoint FPosInitial{-1, -1};
    bool FDragging = false;
    TObject* FResizerObject = nullptr;  // not owned
};
