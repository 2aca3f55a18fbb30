/*
 * Paints the DCA view of a chart. Each row's activity becomes a box with a start and an end event
 * circle, placed against a pivot that turns node coordinates into screen pixels. TDcaDrawer::Draw
 * walks the rows once and records each activity's laid-out and painted rectangles through
 * TDCABarDrawer::Place. It then paints the grid, the visible activities, the drag copies, the
 * draft ghost, the links, the buttons and the range selector in that order, so later layers cover
 * earlier ones. DrawConnections reads the circle rectangles that Place stored, so it must run
 * after placement in the same paint; TDcaHeaderDrawer fills the caption strip.
 */
#include "dcadrawer.h"

#include <climits>

#include "dcabars.h"
#include "dcachartview.h"
#include "ganttbardrawer.h"
#include "ganttchart.h"
#include "ganttconsts.h"
#include "ganttdatacontroller.h"
#include "ganttdraftbars.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "networkshared.h"

namespace {

// The pen colour of every link that has an end knot, set over both the link's own colour and the
// hot colour.
constexpr TColor LinkColor = 0x008000;

// Gives back the bar as a DCA activity only when its type says so; a null bar or any other kind
// gives null, and the caller then skips the link.
const TDcaBar* AsActivity(const TGanttBaseBar* ABar)
{
    return ABar && ABar->BarType() == TGanttBarType::btDcaBar ? static_cast<const TDcaBar*>(ABar) : nullptr;
}


} // namespace

// With the view at left 0 and scrolled by 100, pivot.X is 0 - 100 - 30 = -130, so a node at X 130
// appears at the left edge.
TPoint TDcaDrawer::Pivot(const TRect& ARect) const
{
    return {ARect.Left - FGanttDrawer->LeftDcaPos() - 30, ARect.Top - FGanttDrawer->TopDcaPos()};
}

void TDcaDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting)
{
    // The whole view is cleared in the chart colour first, because every later step paints only
    // parts of it.
    ACanvas.Brush.Color = FOwner->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(ARect);
    const TPoint pivot = Pivot(ARect);
    // The view may draw up to the chart area's right edge, under the scroll bar's room.
    const TRect area(ARect.Left, ARect.Top, ARect.Right + 17, ARect.Bottom);
    // shown holds the activities whose placed extent meets the widened area. copies holds every
    // row's drag copy; copies are painted after all activities so they lie on top.
    std::vector<TDcaBar*> shown, copies;
    // count includes every activity, visible or not, so the empty-view hint appears only when no
    // row has an activity at all.
    int count = 0;
    for (TGanttRow* row : FOwner->AbsoluteRows()) {
        if (TDcaBar* copy = row->OpDcaBar())
            copies.push_back(copy);
        TDcaBar* a = row->DcaBar();
        if (!a)
            continue;
        ++count;
        // The laid-out box uses the visible height, while Place records its own box from the full
        // height.
        SetLaidOutRect(a, TRect(pivot.X + a->X(), pivot.Y + a->Y(), pivot.X + a->X() + a->Width(),
                                pivot.Y + a->Y() + a->VisibleHeight()),
                       true);
        // Activities off the view are placed for hit tests and links, not painted.
        if (TDCABarDrawer(FOwner, a).Place(pivot, area))
            shown.push_back(a);
    }
    TDCAChartView* view = FOwner->DcaChartView();
    // The grid shows only on screen and only when the view's option is on. It is painted before
    // any activity, so the dots never cover a box.
    if (!APrinting && view->ShowDcaGrid())
        DrawNetworkGrid(ACanvas, ARect, view->RasterSpacingX(), view->RasterSpacingY(), view->DcaGridColor());
    for (TDcaBar* a : shown)
        TDCABarDrawer(FOwner, a).Draw(ACanvas, ARect, pivot, APrinting, true);
    for (TDcaBar* copy : copies)
        TDCABarDrawer(FOwner, copy).Draw(ACanvas, ARect, pivot, APrinting, true);
    if (count == 0)
        DrawNetworkEmptyInfo(ACanvas, ARect, APrinting);
    // The ghost of an activity being drawn out needs both a ghost painter and a draft bar; if
    // either is absent, nothing is drawn.
    if (FGanttDrawer->DraftDcaBarDrawer() && FOwner->DraftDcaBar())
        FGanttDrawer->DraftDcaBarDrawer()->Draw(ACanvas, pivot, FOwner->DraftDcaBar());
    ACanvas.Pen.Width = 1;
    // The pen width goes back to 1 first, so the draft link line does not inherit a width left by
    // the last activity.
    FGanttDrawer->DrawDraftConnection(ACanvas, ARect, 0, false);
    // Unlike the PERT view, the links lie over the activities.
    DrawConnections(ACanvas, ARect);
    // Buttons are drawn after the links so that they lie over them.
    if (FOwner->OptionsView()->ShowBarButtons())
        DrawNetworkBarButtons(FOwner, ACanvas, ARect, APrinting);
    // The range selector is drawn last, over everything else, and only while the layout marks it
    // visible. Its rectangle is in node coordinates and is moved by the pivot.
    if (const TNetworkRangeSelector& band = FGanttDrawer->Layout().DcaSelectorRect(); band.Visible)
        DrawNetworkRangeSelector(FOwner, ACanvas, ARect, band, pivot);
}

void TDcaDrawer::DrawConnections(TCanvas& ACanvas, const TRect& ARect)
{
    TGanttDataController* controller = FOwner->DataController();
    // The link list is rebuilt from the data controller on each paint. FEnds compares it with the
    // list from its last call, so an unchanged list on an unchanged chart reuses the earlier end
    // lookups.
    FLinks.clear();
    for (int i = 0; i < controller->DcaConnectionsCount(); ++i)
        FLinks.push_back(controller->GetDcaConnection(i));
    // ends is index-aligned with FLinks.
    const std::vector<TLinkEnds::TEnds>& ends = FEnds.Get(FOwner, FLinks);
    for (size_t i = 0; i < FLinks.size(); ++i) {
        auto* link = static_cast<TDcaBarConnection*>(FLinks[i]);
        ACanvas.Pen.Width = 1;
        ACanvas.Pen.Color = link->Color();
        const TDcaBar* from = AsActivity(ends[i].From);
        const TDcaBar* to = AsActivity(ends[i].To);
        // A link is handled only if both ends are DCA activities and it has a layout record;
        // otherwise its layout is left untouched.
        TLinkLayout* layout = from && to ? LinkLayout(link) : nullptr;
        if (!layout)
            continue;
        TPtsArray& points = layout->Points;
        // Hot tracking thickens and darkens the pen only for links that are not drag-operation
        // connections.
        if (layout->Hot && !link->IsOpConnection()) {
            ACanvas.Pen.Color = FOwner->OptionsView()->ColorHotDarker();
            ACanvas.Pen.Width = 2;
        }
        bool routed = false;
        // Only links with an end knot get a route. It runs from the source activity's end circle
        // to the target's start circle, using the circle rectangles that Place recorded in this
        // paint.
        if (link->EndKnot()) {
            // Green and dashed whatever the link's own colour or state.
            ACanvas.Pen.Color = LinkColor;
            const TBoxRoute route = RouteBetweenBoxes(PaintedBar(from->DCAEndCircleNode()).Rect,
                                                      PaintedBar(to->DCAStartCircleNode()).Rect);
            // Overlapping circles have no route: an empty one finds no hits at the origin.
            points.assign(route.Points.begin(), route.Points.end());
            if (route.Case == TRouteCase::rcNone) {
                points.clear();
            } else {
                routed = true;
                // The route is stored in the layout even when it is off the view; it is painted
                // only if its bounds, grown by 8 px, meet the view. The head goes first, and the
                // width is set back to 1 for the dashes.
                if (Intersects(PointsBounds(points, 8), ARect)) {
                    DrawArrowHead(ACanvas, route.Head, route.Tip.X, route.Tip.Y);
                    ACanvas.Pen.Width = 1;
                    DrawDashedPolyline(ACanvas, points, 5, 5);
                }
            }
        }
        // The start-knot arrow sits on the first route point, pointing up. It needs a route from
        // this paint, and a link without an end knot has none.
        if (link->StartKnot() && routed)
            DrawArrowHead(ACanvas, TArrowDirection::adUp, points.front().X, points.front().Y);
        // The style is reset for the next link.
        ACanvas.Pen.Style = TPenStyle::psSolid;
    }
    ACanvas.Pen.Width = 1;
}

void TDcaHeaderDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool)
{
    // The caption strip gets the DCA view's caption and sub-caption; the printing flag plays no
    // part.
    DrawNetworkHeader(FOwner, ACanvas, ARect, FOwner->DcaChartView()->DcaCaption(),
                      FOwner->DcaChartView()->DcaSubCaption());
}

// --- One activity ------------------------------------------------------------------------------

bool TDCABarDrawer::Place(const TPoint& APivot, const TRect& AArea)
{
    // B comes from the activity's full height. When the bar has a layout, B goes into it both as
    // Rect and as Info.ARect.
    const TRect B(APivot.X + FBar->X(), APivot.Y + FBar->Y(), APivot.X + FBar->X() + FBar->Width(),
                  APivot.Y + FBar->Y() + FBar->Height());
    if (TBarLayout* layout = BarLayout(FBar)) {
        layout->Rect = B;
        layout->Info.ARect = B;
    }
    // The box, the text above it and both circles with their arrow.
    TRect all(B.Left - 2, B.Top - 22, B.Right + 2, B.Bottom + 2);
    // Each circle's rectangle is recorded as painted, and the extent grows to cover it plus 8 px.
    // Example: the box (100,100)-(200,150) starts the extent at (98,78)-(202,152); a circle at
    // (80,120)-(96,136) then pulls Left to 72.
    for (TDCACircleNode* c : {FBar->DCAStartCircleNode(), FBar->DCAEndCircleNode()}) {
        const TRect cb(APivot.X + c->X(), APivot.Y + c->Y(), APivot.X + c->X() + c->GetWidth(),
                       APivot.Y + c->Y() + c->Height());
        SetPaintedRect(c, cb);
        all = TRect(std::min(all.Left, cb.Left - 8), std::min(all.Top, cb.Top - 8), std::max(all.Right, cb.Right + 8),
                    std::max(all.Bottom, cb.Bottom + 8));
    }
    // The result only says whether anything may show in AArea; the rectangles are recorded in
    // either case.
    return Intersects(all, AArea);
}

void TDCABarDrawer::Draw(TCanvas& ACanvas, const TRect& ARect, const TPoint& APivot, bool Printing,
                         bool PrintFixedSymbol)
{
    // A drawer without a bar paints nothing.
    if (!FBar)
        return;
    const TGanttOptionsView* options = FOwner->OptionsView();
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    // Without a state the outline is black, not whatever was painted last.
    ACanvas.Pen.Color = NetworkStateColor(FBar, Printing, clBlack, options->ColorHot(), options->ColorHotDarker());

    // Placing again makes the recorded rectangles match this pivot even when the caller did not
    // place the bar first, as is the case for drag copies.
    Place(APivot, ARect);
    const TRect B = PaintedBar(FBar).Rect;
    // A custom draw handler receives the recorded box and can take over the whole activity by
    // setting done; the box, circles and arrow are then not drawn here.
    if (FOwner->OnCustomDrawBar) {
        bool done = false;
        FOwner->OnCustomDrawBar(FBar, FBar->OpIsOpBar(), ACanvas, B, done);
        if (done)
            return;
    }
    TDCACircleNode* start = FBar->DCAStartCircleNode();
    TDCACircleNode* end = FBar->DCAEndCircleNode();

    ACanvas.Brush.Color = FBar->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    // The box is filled in the bar's colour and outlined with the state pen chosen above.
    ACanvas.Rectangle(B);
    // The name is wrapped into a band that starts 20 px above the box and is inset 28 px from each
    // side.
    SetCanvasFont(ACanvas, QStringLiteral("Segoe UI"), clWindowText, 12, {});
    ACanvas.Font.SetSize(9);
    // The activity's task name, in the project's own words.
    DrawWrappedText(ACanvas, TRect(B.Left + 28, B.Top - 20, B.Right - 28, B.Bottom),
                    RowCellTextOfKind(FBar->Row(), TGanttColumnEditorType::etTaskName), 2, 2);
    // When the bar asks for it, an extra dotted frame is drawn over the outline, and the pen then
    // returns to solid.
    if (FBar->DrawDcaBar_Frame()) {
        ACanvas.Pen.Style = TPenStyle::psDot;
        ACanvas.Pen.Width = 1;
        ACanvas.Polyline({{B.Left, B.Top}, {B.Right, B.Top}, {B.Right, B.Bottom}, {B.Left, B.Bottom}, {B.Left, B.Top}});
        ACanvas.Pen.Style = TPenStyle::psSolid;
    }

    // Both circles are painted while the brush still holds the bar's colour, so they take the
    // activity's fill.
    TDCACircleNodeDrawer(FOwner, start).Draw(ACanvas, APivot, Printing);
    TDCACircleNodeDrawer(FOwner, end).Draw(ACanvas, APivot, Printing);

    // The inner arrow runs from the start circle to the end circle. Overlapping circles give
    // rcNone, and then no arrow is drawn.
    const TBoxRoute route = RouteInsideDcaActivity(PaintedBar(start).Rect, PaintedBar(end).Rect);
    if (route.Case != TRouteCase::rcNone) {
        ACanvas.Pen.Color = clBlack;
        ACanvas.Pen.Width = 1;
        DrawArrowHead(ACanvas, route.Head, route.Tip.X, route.Tip.Y);
        std::vector<TPoint> points(route.Points.begin(), route.Points.end());
        DrawAntiAliasedPolyline(ACanvas, points, 1.0f, clBlack);
    }
    ACanvas.Pen.Color = 0x0000FF;
    ACanvas.Pen.Width = 1;

    // The lock icon is requested on screen, and on paper only when PrintFixedSymbol is set.
    if (PrintFixedSymbol || !Printing)
        DrawBarLockIcon(ACanvas, FBar);
    // Resizer arrows appear only on an unlocked drag copy that is currently active.
    if (!FBar->Locked() && FBar->OpIsOpBar() && FBar->OpActive())
        DrawBarResizerArrows(ACanvas, ARect, B, PaintedBar(FBar).ResizerArrow);
}

void TDCACircleNodeDrawer::Draw(TCanvas& ACanvas, const TPoint& APivot, bool Printing)
{
    // A drawer without a node paints nothing.
    if (!FBar)
        return;
    // A start-end node paints nothing here; it only leaves the brush colour set.
    if (FBar->NodeType() == TNodeType::ntStartEnd) {
        ACanvas.Brush.Color = 0xFF0000;
        return;
    }
    // Circles use their own selected and hot colours and a 2 px pen.
    ACanvas.Pen.Color = NetworkStateColor(FBar, Printing, clBlack, CircleSelectedColor, CircleHotColor);
    ACanvas.Pen.Width = 2;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    const TRect C(APivot.X + FBar->X(), APivot.Y + FBar->Y(), APivot.X + FBar->X() + FBar->GetWidth(),
                  APivot.Y + FBar->Y() + FBar->Height());
    // The circle's painted rectangle is recorded again, so links read the rectangle from this
    // paint.
    SetPaintedRect(FBar, C);
    // The circle is the largest one that fits centred in the rectangle: a 20 by 14 rectangle gives
    // radius 7, so a 14 px circle sits at its middle.
    const int radius = std::min(C.Width(), C.Height()) / 2;
    const int cx = C.Left + C.Width() / 2, cy = C.Top + C.Height() / 2;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
    ACanvas.Font.Name = DefaultTextFont().Name;
    ACanvas.Font.SetSize(7);
    ACanvas.Font.Color = clBlack;
    ACanvas.Font.Style = {};
    // The label is drawn with a clear brush so the circle's fill shows around it; the brush is
    // made solid again afterwards.
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    ACanvas.Brush.Color = clWhite;
    // Start nodes read "1" and every other node reads "9999", centred using the label's measured
    // width and height.
    const QString label = FBar->NodeType() == TNodeType::ntStart ? QStringLiteral("1") : QStringLiteral("9999");
    ACanvas.TextOut(cx - ACanvas.TextWidth(label) / 2, cy - ACanvas.TextHeight(label) / 2, label);
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Pen.Color = FBar->BorderColor();
}

void TDraftDcaBarDrawer::Draw(TCanvas& ACanvas, const TPoint& APivot, const TDraftDcaBar* ADraft)
{
    // ADraft is only checked for null. The ghost is placed by the pivot alone: two circles of
    // radius 20, one on each side of the pivot, and a filled polygon drawn from the pivot.
    if (!ADraft)
        return;
    const int px = APivot.X, py = APivot.Y;
    ACanvas.Brush.Color = clWhite;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Pen.Color = 0x804000;
    ACanvas.Pen.Width = 3;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    ACanvas.Ellipse(px - 20, py - 20, px, py + 20);
    ACanvas.Ellipse(px, py - 20, px + 20, py + 20);
    ACanvas.Brush.Color = clBlack;
    ACanvas.Polygon({{px, py}, {px + 30, py - 10}, {px + 40, py}, {px + 50, py - 10}, {px, py}});
}
