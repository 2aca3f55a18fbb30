#pragma once

// The box shown near the mouse while bars are moved, resized or linked: a caption, the
// wrapped dates and duration of the dragged bar, the key that cancels the action and an
// error strip. The drawer owns it and paints it on screen only.

#include <QString>

#include "canvas.h"
#include "geometry.h"

class TGanttChart;

class TBarInfoPanel {
public:
    explicit TBarInfoPanel(TGanttChart* AOwner) : FOwner(AOwner) {}

    // The panel for the client rectangle: 230 wide, centred on the pivot, 40 pixels below
    // it when the pivot is in the upper third, else 40 above; moved 40 pixels inside when it
    // would leave the client at the right, then at the left.
    TRect GetPanelRect(const TRect& AClientRect) const;
    // The same placement for a panel grown to hold its texts in the canvas's fonts: no line
    // of the caption, the dates or the cancel line is wrapped or laid over another.
    TRect GetPanelRect(TCanvas& ACanvas, const TRect& AClientRect) const;
    void Draw(TCanvas& ACanvas, const TRect& AClientRect) const;

    TGanttChart* Owner() const { return FOwner; }
    bool Visible = false;
    TPoint PivotPoint{0, 0};
    QString Caption;
    QString Subtext;
    QString SmallHint;          // kept for the chart, not painted
    QString SubLabelRessource;  // the key picture of the cancel line ("ESCAPE")
    bool ErrorSection = false;
    QString ErrorMsg;

private:
    // Where the texts go inside a panel with its top-left corner at the origin.
    struct TLayout {
        int Width = 0, Height = 0;
        int SubtextTop = 0;
    };
    TLayout Measure(TCanvas& ACanvas) const;
    TRect Place(const TRect& AClientRect, int AWidth, int AHeight) const;
    TGanttChart* FOwner;
};
