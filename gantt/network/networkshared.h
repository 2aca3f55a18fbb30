#pragma once

// What the three network views share: the filled arrow heads, the dot grid, the hint of an
// empty view, the rubber-band rectangle, the link buttons, the caption strip and the choice
// of an arrow's route between two event boxes.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "geometry.h"

class TGanttChart;
class TGanttBaseBar;
class TBarConnection;
struct TNetworkRangeSelector;

enum class TArrowDirection { adRight, adLeft, adUp, adDown };

// A triangle of size s filled in the pen colour with a 1-px outline, its tip at (ATipX, ATipY):
// right-pointing corners (x - s, y - s), (x, y), (x - s, y + s) and so on. The pen width and the
// brush colour come back afterwards; the brush stays solid.
void DrawArrowHead(TCanvas& ACanvas, TArrowDirection ADirection, int ATipX, int ATipY, int ASize = 5);

// The event circles' own colours of the selected and the hot-tracked state.
constexpr TColor CircleSelectedColor = 0x9F9FD5;
constexpr TColor CircleHotColor = 0x008000;
// The outline colour of a node by its state, later states winning: selected, then hot-tracked
// (both on screen only), a hot collision red (or ACollides: the view found a drag copy over
// the node in this paint), an active drag copy $877664; ANormal for none.
TColor NetworkStateColor(const TGanttBaseBar* ABar, bool APrinting, TColor ANormal, TColor ASelected, TColor AHot,
                         bool ACollides = false);
// The smallest rectangle holding the points, grown by AMargin on every side.
TRect PointsBounds(const std::vector<TPoint>& APoints, int AMargin);
bool Intersects(const TRect& a, const TRect& b);

// One pixel per grid point of the view rectangle, fixed to the rectangle (scrolling does not
// move the dots). A spacing that is not positive draws no grid.
void DrawNetworkGrid(TCanvas& ACanvas, const TRect& ARect, int ASpacingX, int ASpacingY, TColor AColor);
// The "INFO" picture and the two hint lines centred in the view, with their frame; nothing on
// a printed page.
void DrawNetworkEmptyInfo(TCanvas& ACanvas, const TRect& ARect, bool APrinting);
// The selection rectangle (node coordinates) moved by the pivot: a 2-px frame in the chart's
// selection colour, its left edge closed only right of the view's left edge, a white frame
// inside.
void DrawNetworkRangeSelector(const TGanttChart* AChart, TCanvas& ACanvas, const TRect& ARect,
                              const TNetworkRangeSelector& ASelector, const TPoint& APivot);
// Every button of the chart's bar-button manager; the node rectangles are already in screen
// pixels, so the offset is the view's left edge.
void DrawNetworkBarButtons(const TGanttChart* AChart, TCanvas& ACanvas, const TRect& ARect, bool APrinting);
// The caption strip above a PERT or DCA view.
void DrawNetworkHeader(const TGanttChart* AChart, TCanvas& ACanvas, const TRect& ARect, const QString& ACaption,
                       const QString& ASubCaption);

// --- Arrows between two event boxes ----------------------------------------------------------
// Which way an arrow runs from box S to box E: by whether E's centre lies above S (up), below
// it (down), or level, and whether E lies right or left of S. rcNone: the boxes overlap.
enum class TRouteCase { rcUpRight, rcDownRight, rcUpLeft, rcDownLeft, rcStraightUp, rcStraightDown, rcLeft, rcRight,
                        rcNone };
TRouteCase ChooseRouteCase(const TRect& S, const TRect& E);

// The four route points and the head of an arrow. Points all (0, 0) for rcNone.
struct TBoxRoute {
    TRouteCase Case = TRouteCase::rcNone;
    std::array<TPoint, 4> Points{};
    TArrowDirection Head = TArrowDirection::adRight;
    TPoint Tip;
};
// The arrow of an AOA activity and of a DCA link: the corner (or the far end) doubled as
// p1 = p2, heads at the box edge, a downward head 2 px above the box.
TBoxRoute RouteBetweenBoxes(const TRect& S, const TRect& E);
// The arrow inside a DCA activity: heads stop short of the circle (2 px at a right-pointing
// corner route, 1 px on a straight one, 1 px beyond the circle's right edge when pointing left).
TBoxRoute RouteInsideDcaActivity(const TRect& S, const TRect& E);

// The two bars of every link of a view's list, found by GUID once and kept while the chart's
// bars and the list stay the same, so that a repaint does not look up every link again.
class TLinkEnds {
public:
    struct TEnds {
        TGanttBaseBar* From;
        TGanttBaseBar* To;
    };
    // ALinks: the view's links in list order.
    const std::vector<TEnds>& Get(const TGanttChart* AChart, const std::vector<TBarConnection*>& ALinks);

private:
    std::vector<TBarConnection*> FLinks;
    std::vector<TEnds> FEnds;
    const void* FIndex = nullptr;
    uint64_t FGeneration = 0;
    uint64_t FVersion = 0;
};
