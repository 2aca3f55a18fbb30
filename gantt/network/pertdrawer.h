#pragma once

// The PERT view: activity boxes placed freely in a pixel plane, the links between them, the
// dot grid, the ghost of a node being dragged out, the link buttons, the selection rectangle
// and the hint of an empty diagram; and the caption strip above it.

#include "datetime.h"
#include "ganttnetworkservices.h"
#include "networkshared.h"
#include "pertrouter.h"

#include <unordered_map>
#include <unordered_set>

class TPertBar;

class TPertDrawer : public TNetworkViewDrawer {
public:
    using TNetworkViewDrawer::TNetworkViewDrawer;
    void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting) override;

    // Node coordinate (0, 0) on the screen: an unscrolled view shows (23, 20) at its corner.
    TPoint Pivot(const TRect& ARect) const override;
    // Every node's layout rectangle (its layout record's Info.ARect) and whether it shows its detail band.
    void LayoutBars(const TPoint& APivot);

private:
    void DrawConnections(TCanvas& ACanvas, const TRect& ARect, const TPoint& APivot);
    // The nodes a drag copy lies over show the collision outline. The marks belong to this
    // paint: the nodes themselves keep nothing of it.
    void MarkCollisions();
    bool Collides(const TPertBar* ANode) const { return FMarked.count(ANode) > 0; }

    std::vector<TBarConnection*> FLinks;
    TLinkEnds FEnds;
    // What the layout of this paint found: nodes on the view, drag copies, all nodes.
    std::vector<TPertBar*> FShown;
    std::vector<TPertBar*> FCopies;
    std::vector<TPertBar*> FAll;
    std::unordered_map<const TGanttBaseBar*, int> FIndexOf;
    TPertRouteCache FRoutes;
    // Nodes this paint outlines as hit by a drag copy; only compared, never followed.
    std::unordered_set<const TPertBar*> FMarked;
    int FNodeCount = 0;
    TRect FArea;
};

class TPertHeaderDrawer : public TNetworkHeaderDrawer {
public:
    using TNetworkHeaderDrawer::TNetworkHeaderDrawer;
    void Draw(const TRect& ARect, TCanvas& ACanvas, bool AFlag) override;
};

// One node box. Records the painted box in the layout record, where hit tests and links read it.
class TPertBarDrawer {
public:
    // ACollides: a drag copy lies over the node (the collision colour).
    TPertBarDrawer(TGanttChart* AOwner, TPertBar* ABar, bool ACollides = false)
        : FOwner(AOwner), FBar(ABar), FCollides(ACollides)
    {
    }
    void Draw(TCanvas& ACanvas, const TRect& ARect, const TPoint& APivot, bool Printing, bool PrintFixedSymbol);

private:
    void DrawSections(TCanvas& ACanvas, const TRect& B, bool Printing);
    void DrawTimeSpan(TCanvas& ACanvas, const TRect& B);

    TGanttChart* FOwner;
    TPertBar* FBar;
    bool FCollides;
};

// The outline of the node a drag is making.
class TDraftPertBarDrawer : public TDraftPertBarPainter {
public:
    using TDraftPertBarPainter::TDraftPertBarPainter;
    void Draw(TCanvas& ACanvas, const TPoint& APivot, const TDraftPertBar* ADraft) override;
};

// A date as "mm.dd"; a number in its shortest form with the locale's decimal separator.
QString PertDateText(TDateTime ADate);
QString PertNumberText(double AValue);
