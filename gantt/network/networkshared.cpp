/*
 * Holds the drawing pieces that the PERT, DCA and AOA views share; each works only on the canvas
 * and the screen-pixel rectangles it is given. The route functions pick one of eight ways from box
 * S to box E by where E's centre lies, and fill in four points and an arrow head. The drawers
 * store those points in link layouts for hit tests. TLinkEnds caches each link's two bars between
 * paints, keyed on the chart's bar index, its generation, the link-layout version and the exact
 * link list.
 */
#include "networkshared.h"

#include <QPolygon>
#include <algorithm>
#include <climits>

#include "ganttbarbuttons.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttconsts.h"
#include "ganttdrawutils.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttresources.h"

void DrawArrowHead(TCanvas& ACanvas, TArrowDirection ADirection, int ATipX, int ATipY, int ASize)
{
    // A right-pointing head of size 5 with its tip at (100,50) has corners (95,45), (100,50) and
    // (95,55).
    const int s = ASize;
    const int x = ATipX, y = ATipY;
    std::vector<TPoint> corners;
    switch (ADirection) {
    case TArrowDirection::adRight: corners = {{x - s, y - s}, {x, y}, {x - s, y + s}}; break;
    case TArrowDirection::adLeft: corners = {{x + s, y - s}, {x, y}, {x + s, y + s}}; break;
    case TArrowDirection::adUp: corners = {{x - s, y + s}, {x, y}, {x + s, y + s}}; break;
    case TArrowDirection::adDown: corners = {{x - s, y - s}, {x, y}, {x + s, y - s}}; break;
    }
    // Only the pen width and the brush colour are restored; the brush style stays solid and the
    // pen colour is not touched.
    const int oldWidth = ACanvas.Pen.Width;
    const TColor oldColor = ACanvas.Brush.Color;
    ACanvas.Pen.Width = 1;
    ACanvas.Brush.Color = ACanvas.Pen.Color;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Polygon(corners);
    ACanvas.Pen.Width = oldWidth;
    ACanvas.Brush.Color = oldColor;
}

TColor NetworkStateColor(const TGanttBaseBar* ABar, bool APrinting, TColor ANormal, TColor ASelected, TColor AHot,
                         bool ACollides)
{
    // Each later test overrides the earlier ones. A bar that is both selected and hot on screen
    // gets AHot; when printing, only a collision or an active drag copy changes ANormal.
    TColor color = ANormal;
    if (ABar->Selected() && !APrinting)
        color = ASelected;
    if (PaintedBar(ABar).Hot && !APrinting)
        color = AHot;
    if (ABar->HotCollision() || ACollides)
        color = 0x0000FF;
    if ((ABar->OpActive() || ABar->OpActiveConn()) && ABar->OpIsOpBar())
        color = 0x877664;
    return color;
}

TRect PointsBounds(const std::vector<TPoint>& APoints, int AMargin)
{
    // The box starts inverted so that the first point sets every side. An empty list returns this
    // inverted box, which Intersects never reports as meeting anything. Right and Bottom lie one
    // past the point: a single point (10,10) with margin 8 gives (2,2)-(19,19).
    TRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const TPoint& p : APoints) {
        box.Left = std::min(box.Left, p.X - AMargin);
        box.Top = std::min(box.Top, p.Y - AMargin);
        box.Right = std::max(box.Right, p.X + 1 + AMargin);
        box.Bottom = std::max(box.Bottom, p.Y + 1 + AMargin);
    }
    return box;
}

bool Intersects(const TRect& a, const TRect& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not intersect.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

void DrawNetworkGrid(TCanvas& ACanvas, const TRect& ARect, int ASpacingX, int ASpacingY, TColor AColor)
{
    // A negative width or height also draws nothing.
    if (ASpacingX <= 0 || ASpacingY <= 0 || ARect.Width() < 0 || ARect.Height() < 0)
        return;
    // One batched call instead of a pixel at a time.
    QPolygon points;
    // The grid has nx+1 columns by ny+1 rows of dots, the first one a full spacing in from the
    // corner. Example: width 100 at spacing 20 gives nx 5, with columns starting at Left+20 in
    // steps of 20.
    const int nx = ARect.Width() / ASpacingX;
    const int ny = ARect.Height() / ASpacingY;
    points.reserve((nx + 1) * (ny + 1));
    for (int c = 0; c <= nx; ++c)
        for (int e = 0; e <= ny; ++e)
            points.append(QPoint(ARect.Left + ASpacingX * (c + 1), ARect.Top + ASpacingY * (e + 1)));
    QPainter* painter = ACanvas.Painter();
    // Saving and restoring the painter keeps the antialiasing and pen changes local to the grid.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(ColorToQColor(AColor), 1));
    painter->drawPoints(points);
    painter->restore();
}

void DrawNetworkEmptyInfo(TCanvas& ACanvas, const TRect& ARect, bool APrinting)
{
    if (APrinting)
        return;
    SetCanvasFont(ACanvas, QStringLiteral("Segoe UI"), 0x6F6F6F, 12, {});
    // Both lines are centred on the view. The first sits one font size above the centre and the
    // second one font size below, with the icon 20 px left of the first line.
    const int cx = ARect.Left + ARect.Width() / 2;
    const int cy = ARect.Top + ARect.Height() / 2;
    const QString l1 = ResStr(TResId::rsNetworkPromptLine1);
    const QString l2 = ResStr(TResId::rsNetworkPromptLine2);
    const int w1 = ACanvas.TextWidth(l1);
    const int s = ACanvas.Font.Size();
    DrawResourcePNG(ACanvas, QStringLiteral("INFO"), cx - w1 / 2 - 20, cy - s, 16, 16);
    ACanvas.TextOut(cx - w1 / 2, cy - s, l1);
    ACanvas.TextOut(cx - ACanvas.TextWidth(l2) / 2, cy + s, l2);
    // The frame is sized from the first line's width only. It runs from 35 px left of that line,
    // around the icon, to 15 px right of it, and from 10 px above the first line to 24 px below
    // the second line's top.
    ACanvas.Pen.Color = 0x6F6F6F;
    ACanvas.MoveTo(cx - w1 / 2 - 35, cy - s - 10);
    ACanvas.LineTo(cx + w1 / 2 + 15, cy - s - 10);
    ACanvas.LineTo(cx + w1 / 2 + 15, cy + s + 24);
    ACanvas.LineTo(cx - w1 / 2 - 35, cy + s + 24);
    ACanvas.LineTo(cx - w1 / 2 - 35, cy - s - 10);
}

void DrawNetworkRangeSelector(const TGanttChart* AChart, TCanvas& ACanvas, const TRect& ARect,
                              const TNetworkRangeSelector& ASelector, const TPoint& APivot)
{
    // The selector's node coordinates are moved by the pivot into screen pixels; the view's left
    // edge is passed on for the frame.
    DrawRangeFrame(ACanvas, AChart->OptionsView()->SelectionRangeColor(),
                   TRect(ASelector.Left + APivot.X, ASelector.Top + APivot.Y, ASelector.Right + APivot.X,
                         ASelector.Bottom + APivot.Y),
                   ARect.Left);
}

void DrawNetworkBarButtons(const TGanttChart* AChart, TCanvas& ACanvas, const TRect& ARect, bool APrinting)
{
    TBarButtonManager* manager = AChart->BarButtonManager();
    if (!manager)
        return;
    // Each button gets its own copy of the view rectangle, so whatever one button does to it does
    // not reach the next.
    for (const auto& button : manager->Buttons()) {
        TRect area = ARect;
        button->Draw(ACanvas, area, ARect.Left, APrinting);
    }
}

void DrawNetworkHeader(const TGanttChart* AChart, TCanvas& ACanvas, const TRect& ARect, const QString& ACaption,
                       const QString& ASubCaption)
{
    // The caption goes at (5,3) in the title font and the sub-caption at (5,26) in the text font,
    // over the strip filled in the chart colour.
    ACanvas.Brush.Color = AChart->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(ARect);
    AssignCanvasFont(ACanvas, DefaultTitleFont());
    ACanvas.TextOut(ARect.Left + 5, ARect.Top + 3, ACaption);
    AssignCanvasFont(ACanvas, DefaultTextFont());
    ACanvas.TextOut(ARect.Left + 5, ARect.Top + 26, ASubCaption);
}

// --- Routes between boxes ----------------------------------------------------------------------

TRouteCase ChooseRouteCase(const TRect& S, const TRect& E)
{
    // Only E's centre decides up, down or level, and the four diagonal cases are tried first.
    // Example: S (0,0)-(20,20) with E centred at (50,-30) is above and right of S, which gives
    // rcUpRight.
    const TPoint e = E.CenterPoint();
    const int ex = e.X, ey = e.Y;
    const bool up = ey < S.Top;
    const bool down = S.Bottom < ey;
    if (up && S.Right < ex)
        return TRouteCase::rcUpRight;
    if (down && S.Right < ex)
        return TRouteCase::rcDownRight;
    if (up && ex < S.Left)
        return TRouteCase::rcUpLeft;
    if (down && ex < S.Left)
        return TRouteCase::rcDownLeft;
    // The straight cases need E wholly beyond S vertically and overlapping it horizontally. A
    // centre above S whose box still reaches into S's rows falls through to rcNone.
    const bool overlapX = E.Left < S.Right && S.Left < E.Right;
    if (up && E.Bottom < S.Top && overlapX)
        return TRouteCase::rcStraightUp;
    if (down && S.Bottom < E.Top && overlapX)
        return TRouteCase::rcStraightDown;
    // The level cases need the centre within S's top and bottom and E wholly to one side; anything
    // else, such as overlapping boxes, gives rcNone.
    if (!up && !down && E.Right < S.Left)
        return TRouteCase::rcLeft;
    if (!up && !down && S.Right < E.Left)
        return TRouteCase::rcRight;
    return TRouteCase::rcNone;
}

namespace {

// The common geometry; AInside selects the tips and second corners of the DCA activity arrow.
TBoxRoute Route(const TRect& S, const TRect& E, bool AInside)
{
    TBoxRoute r;
    r.Case = ChooseRouteCase(S, E);
    const TPoint s = S.CenterPoint(), e = E.CenterPoint();
    const int sx = s.X, sy = s.Y, ex = e.X, ey = e.Y;
    using A = TArrowDirection;
    // Every case fills all four points, the head direction and the tip in one call; rcNone leaves
    // the zeroed defaults.
    auto set = [&](TPoint p0, TPoint p1, TPoint p2, TPoint p3, A head, TPoint tip) {
        r.Points = {p0, p1, p2, p3};
        r.Head = head;
        r.Tip = tip;
    };
    switch (r.Case) {
    case TRouteCase::rcUpRight:
        // The inside route doubles the last point instead of the corner and stops the head 2 px
        // short of E's left edge.
        if (AInside)
            set({sx, S.Top}, {sx, ey}, {E.Left, ey}, {E.Left, ey}, A::adRight, {E.Left - 2, ey});
        else
            set({sx, S.Top}, {sx, ey}, {sx, ey}, {E.Left, ey}, A::adRight, {E.Left, ey});
        break;
    case TRouteCase::rcDownRight:
        set({sx, S.Bottom}, {sx, ey}, {sx, ey}, {E.Left, ey}, A::adRight, {AInside ? E.Left - 2 : E.Left, ey});
        break;
    case TRouteCase::rcUpLeft:
        set({sx, S.Top}, {sx, ey}, {sx, ey}, {E.Right, ey}, A::adLeft, {AInside ? E.Right + 1 : E.Right, ey});
        break;
    case TRouteCase::rcDownLeft:
        set({sx, S.Bottom}, {sx, ey}, {sx, ey}, {E.Right, ey}, A::adLeft, {AInside ? E.Right + 1 : E.Right, ey});
        break;
    case TRouteCase::rcStraightUp:
        set({sx, S.Top}, {ex, E.Bottom}, {ex, E.Bottom}, {ex, E.Bottom}, A::adUp, {ex, E.Bottom});
        break;
    case TRouteCase::rcStraightDown:
        set({sx, S.Bottom}, {ex, E.Top}, {ex, E.Top}, {ex, E.Top}, A::adDown, {ex, E.Top - 2});
        break;
    case TRouteCase::rcLeft:
        set({S.Left, sy}, {E.Right, ey}, {E.Right, ey}, {E.Right, ey}, A::adLeft, {E.Right, ey});
        break;
    case TRouteCase::rcRight:
        set({S.Right, sy}, {E.Left, ey}, {E.Left, ey}, {E.Left, ey}, A::adRight, {AInside ? E.Left - 1 : E.Left, ey});
        break;
    case TRouteCase::rcNone: break;
    }
    return r;
}

} // namespace

TBoxRoute RouteBetweenBoxes(const TRect& S, const TRect& E)
{
    return Route(S, E, false);
}

TBoxRoute RouteInsideDcaActivity(const TRect& S, const TRect& E)
{
    return Route(S, E, true);
}

const std::vector<TLinkEnds::TEnds>& TLinkEnds::Get(const TGanttChart* AChart, const std::vector<TBarConnection*>& ALinks)
{
    const TGanttBarIndex* index = AChart->BarIndex();
    // A chart without a bar index is keyed on a null index and generation 0.
    const uint64_t generation = index ? index->Generation() : 0;
    // The cache is used only when the index, its generation, the chart's link-layout version and
    // the whole link list all match the last call; any change rebuilds every entry.
    if (index == FIndex && generation == FGeneration && AChart->LinkLayoutVersion() == FVersion && ALinks == FLinks)
        return FEnds;
    FIndex = index;
    FGeneration = generation;
    FVersion = AChart->LinkLayoutVersion();
    FLinks = ALinks;
    FEnds.resize(ALinks.size());
    for (size_t i = 0; i < ALinks.size(); ++i)
        FEnds[i] = {AChart->FindBarByGUID(ALinks[i]->BarFromGUID()), AChart->FindBarByGUID(ALinks[i]->BarToGUID())};
    return FEnds;
}
