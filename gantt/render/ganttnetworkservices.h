#pragma once

// What the paint pipeline requires of the painters of the network diagrams (PERT, DCA and
// the time-scaled AOA view). Those painters live in the network library, which builds on
// this one, so the drawer knows them only through the interfaces below: the network library
// registers one factory per painter, and every drawer creates the registered painters when
// it is created and frees them with itself. A painter that is not registered is absent: the
// drawer then paints nothing where it would have drawn.
//
// A painter only stores the chart and the drawer it is given and never frees them.

#include <functional>
#include <memory>
#include <vector>

#include "canvas.h"
#include "geometry.h"

class TGanttChart;
class TGanttDrawer;
class TGanttRow;
class TDraftPertBar;
class TDraftDcaBar;
class TDraftDca_CircleNodeBar;

// What every network painter that the drawer owns keeps.
class TNetworkPainter {
public:
    TNetworkPainter(TGanttChart* AOwner, TGanttDrawer* ADrawer) : FOwner(AOwner), FGanttDrawer(ADrawer) {}
    virtual ~TNetworkPainter() = default;
    TNetworkPainter(const TNetworkPainter&) = delete;
    TNetworkPainter& operator=(const TNetworkPainter&) = delete;

    TGanttChart* Owner() const { return FOwner; }
    TGanttDrawer* GanttDrawer() const { return FGanttDrawer; }

protected:
    TGanttChart* FOwner;
    TGanttDrawer* FGanttDrawer;
};

// The painter of a whole view (TPertDrawer, TDcaDrawer, TAOADrawer). The drawer has made the
// clip rectangle beforehand and releases it afterwards; the painter fills the rectangle, lays
// out and paints everything of its view and records the drawn rectangles that hit testing
// reads. It may use the drawer's clip stack, FitFontHeight and DrawRowDragMarker.
class TNetworkViewDrawer : public TNetworkPainter {
public:
    using TNetworkPainter::TNetworkPainter;
    virtual void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting) = 0;
    // Where content point (0, 0) lands when the view is painted into ARect at its current scroll
    // position; pointer positions map back into content through it. Views that place nothing by
    // the pointer keep the area's corner.
    virtual TPoint Pivot(const TRect& ARect) const { return {ARect.Left, ARect.Top}; }
};

// The strip above a PERT or DCA view, where the time scale would stand (TPertHeaderDrawer,
// TDcaHeaderDrawer): the view's caption and sub-caption on the chart's colour. The drawer
// does not clip this call and passes False as the flag, which the painter does not use.
class TNetworkHeaderDrawer : public TNetworkPainter {
public:
    using TNetworkPainter::TNetworkPainter;
    virtual void Draw(const TRect& ARect, TCanvas& ACanvas, bool AFlag) = 0;
};

// The AOA view writes an activity's name in a band this high above its arrow and its duration
// in one below it; the arrow runs through the middle of the activity's row.
inline constexpr int AOALabelBandHeight = 20;
// How far the duration of the last of the shown rows reaches below that row: the room the
// view keeps under its rows (0 without rows).
int AOALastRowHang(const std::vector<TGanttRow*>& AVisibleRows);

// The time-scale bands of the AOA view (TAOATimeScaleDrawer), the counterpart of the Gantt
// view's time-scale painter: bands stacked from the rectangle's bottom on the AOA view's
// time axis; mirrored for the copy below the rows.
class TNetworkTimeScaleDrawer : public TNetworkPainter {
public:
    using TNetworkPainter::TNetworkPainter;
    virtual void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting, bool AMirrored) = 0;
};

// The ghost nodes of a drag in the PERT and DCA views (TDraftPertBarDrawer,
// TDraftDcaBarDrawer, TDraftDca_CircleNodeBarDrawer). The drawer owns them for the view
// painters, which call them; the drawer itself never does. Nothing is drawn for nil.
class TDraftPertBarPainter {
public:
    explicit TDraftPertBarPainter(TGanttChart* AOwner) : FOwner(AOwner) {}
    virtual ~TDraftPertBarPainter() = default;
    virtual void Draw(TCanvas& ACanvas, const TPoint& APivot, const TDraftPertBar* ADraft) = 0;

protected:
    TGanttChart* FOwner;
};

class TDraftDcaBarPainter {
public:
    explicit TDraftDcaBarPainter(TGanttChart* AOwner) : FOwner(AOwner) {}
    virtual ~TDraftDcaBarPainter() = default;
    virtual void Draw(TCanvas& ACanvas, const TPoint& APivot, const TDraftDcaBar* ADraft) = 0;

protected:
    TGanttChart* FOwner;
};

class TDraftDcaCircleNodePainter {
public:
    explicit TDraftDcaCircleNodePainter(TGanttChart* AOwner) : FOwner(AOwner) {}
    virtual ~TDraftDcaCircleNodePainter() = default;
    virtual void Draw(TCanvas& ACanvas, const TPoint& APivot, const TDraftDca_CircleNodeBar* ADraft) = 0;

protected:
    TGanttChart* FOwner;
};

// One factory per painter; an empty factory leaves that painter out.
struct TNetworkDrawerFactories {
    template <class T>
    using TFactory = std::function<std::unique_ptr<T>(TGanttChart* AOwner, TGanttDrawer* ADrawer)>;
    template <class T>
    using TDraftFactory = std::function<std::unique_ptr<T>(TGanttChart* AOwner)>;

    TFactory<TNetworkViewDrawer> PertDrawer;
    TFactory<TNetworkViewDrawer> DcaDrawer;
    TFactory<TNetworkViewDrawer> AOADrawer;
    TFactory<TNetworkHeaderDrawer> PertHeaderDrawer;
    TFactory<TNetworkHeaderDrawer> DcaHeaderDrawer;
    TFactory<TNetworkTimeScaleDrawer> AOATimeScaleDrawer;
    // The DCA view has no time scale; its painter is only created and freed.
    TFactory<TNetworkPainter> DCATimeScaleDrawer;
    TDraftFactory<TDraftPertBarPainter> DraftPertBarDrawer;
    TDraftFactory<TDraftDcaBarPainter> DraftDcaBarDrawer;
    TDraftFactory<TDraftDcaCircleNodePainter> DraftDca_CircleNodeBarDrawer;
};

// The network library registers its painters once at start-up; drawers created afterwards
// use them. Registering again replaces the factories (tests register their own).
void RegisterNetworkDrawers(const TNetworkDrawerFactories& AFactories);
const TNetworkDrawerFactories& NetworkDrawerFactories();
