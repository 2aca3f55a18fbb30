#pragma once

// The DCA view: activities placed freely in a pixel plane, each a box with its own start and
// end event circle and an arrow between them, the links between activities drawn over them,
// the dot grid, the ghost of an activity being dragged out, the link buttons, the selection
// rectangle and the hint of an empty diagram; and the caption strip above it.

#include "ganttnetworkservices.h"
#include "networkshared.h"

class TDcaBar;
class TDCACircleNode;

class TDcaDrawer : public TNetworkViewDrawer {
public:
    using TNetworkViewDrawer::TNetworkViewDrawer;
    void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting) override;

    // Node coordinate (0, 0) on the screen: an unscrolled view shows (30, 0) at its corner.
    TPoint Pivot(const TRect& ARect) const override;

private:
    void DrawConnections(TCanvas& ACanvas, const TRect& ARect);

    std::vector<TBarConnection*> FLinks;
    TLinkEnds FEnds;
};

class TDcaHeaderDrawer : public TNetworkHeaderDrawer {
public:
    using TNetworkHeaderDrawer::TNetworkHeaderDrawer;
    void Draw(const TRect& ARect, TCanvas& ACanvas, bool AFlag) override;
};

// One activity: its box, its two circles and the arrow between them. Records the boxes that
// hit tests and links read.
class TDCABarDrawer {
public:
    TDCABarDrawer(TGanttChart* AOwner, TDcaBar* ABar) : FOwner(AOwner), FBar(ABar) {}
    void Draw(TCanvas& ACanvas, const TRect& ARect, const TPoint& APivot, bool Printing, bool PrintFixedSymbol);
    // Records the box and the circles where the activity stands; whether any of it lies in the area.
    bool Place(const TPoint& APivot, const TRect& AArea);

private:
    TGanttChart* FOwner;
    TDcaBar* FBar;
};

// One event circle, labelled "1" (start) or "9999" (end), filled with the brush colour it finds.
class TDCACircleNodeDrawer {
public:
    TDCACircleNodeDrawer(TGanttChart* AOwner, TDCACircleNode* ANode) : FOwner(AOwner), FBar(ANode) {}
    void Draw(TCanvas& ACanvas, const TPoint& APivot, bool Printing);

private:
    TGanttChart* FOwner;
    TDCACircleNode* FBar;
};

class TDraftDcaBarDrawer : public TDraftDcaBarPainter {
public:
    using TDraftDcaBarPainter::TDraftDcaBarPainter;
    void Draw(TCanvas& ACanvas, const TPoint& APivot, const TDraftDcaBar* ADraft) override;
};

// A ghost circle has no picture.
class TDraftDca_CircleNodeBarDrawer : public TDraftDcaCircleNodePainter {
public:
    using TDraftDcaCircleNodePainter::TDraftDcaCircleNodePainter;
    void Draw(TCanvas&, const TPoint&, const TDraftDca_CircleNodeBar*) override {}
};

// The DCA view has no time scale; the drawer only keeps this painter.
class TDCATimeScaleDrawer : public TNetworkPainter {
public:
    using TNetworkPainter::TNetworkPainter;
};
