#pragma once

// The bar between the task grid and the chart area: its width and colours, whether it may be
// dragged, the state of a running drag, and the grid width as a percentage of the room left
// for grid and chart.

#include "colors.h"
#include "geometry.h"
#include "object.h"

class TGanttChart;

class TGanttSplitter : public TObject {
public:
    explicit TGanttSplitter(TGanttChart* AOwner) : FOwner(AOwner) {}

    bool IsHotTracked() const { return FHot; }

    // The tree width in per cent of the client width less the splitter and 18 pixels; 0
    // when there is no such room.
    double GetOpenPercent() const;
    double OpenPercent() const { return GetOpenPercent(); }
    // Sets the tree width to that share of the room (rounded half to even); nothing on a
    // fixed splitter.
    void SetOpenPercent(double Value);

    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor ColorHot() const { return FColorHot; }
    void SetColorHot(TColor Value);
    TColor DotColor() const { return FDotColor; }
    void SetDotColor(TColor Value);
    TColor DotColorHot() const { return FDotColorHot; }
    void SetDotColorHot(TColor Value);
    // Written directly, without a repaint.
    bool Fixed = false;

    TRect FDrawedRect;
    bool FHot = false;
    int FHorzDragPosition = -1;
    bool FDragging = false;

private:
    // Repaints the chart unless it is being loaded.
    void Changed();

    TGanttChart* FOwner;
    int FWidth = 10;
    TColor FColor = 0xFFFFFF;
    TColor FColorHot = 0x9F9FD5;
    TColor FDotColor = 0xC0C0C0;
    TColor FDotColorHot = 0xFFFFFF;
};
