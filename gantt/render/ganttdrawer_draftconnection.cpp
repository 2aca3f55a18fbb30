// The link being drawn out of a bar's button: whether it can be made, its type by the half of
// the target bar under the mouse, and its route with the arrow head.

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttrows.h"

namespace {

using CT = TBarConnectionType;

constexpr TColor ValidColor = 0x877664;
constexpr TColor InvalidColor = 0x0000FF;

// The type a point over the target gives: its left half ends the link at the target's start.
CT TypeAt(bool AFromStart, bool ALeftHalf)
{
    // Example: a link dragged from the source's start and dropped on the target's right half gives
    // bcStartToFinish.
    if (AFromStart)
        return ALeftHalf ? CT::bcStartToStart : CT::bcStartToFinish;
    return ALeftHalf ? CT::bcFinishToStart : CT::bcFinishToFinish;
}

// False when either row is null or both are the same row; otherwise true when either row is a
// child of the other in the controller's hierarchy.
bool RowsNested(const TGanttDataController& AController, const TGanttRow* A, const TGanttRow* B)
{
    return A && B && A != B && (AController.IsRowChildOfParent(A, B) || AController.IsRowChildOfParent(B, A));
}

// Needs at least two points, which the caller checks before calling. On the Gantt route the head
// lies horizontally: links that end at the target's start get wings to the left of the tip, and
// links that end at its finish get wings to the right. On other routes it points down when the
// last segment descends, with the tip raised 2 pixels, and points up otherwise.
void DrawArrowHead(TCanvas& ACanvas, const TPtsArray& APoints, bool AGanttRoute, CT AType)
{
    const TPoint p = APoints.back();
    const TPoint before = APoints[APoints.size() - 2];
    std::vector<TPoint> head;
    if (AGanttRoute) {
        const int dx = AType == CT::bcFinishToStart || AType == CT::bcStartToStart ? -5 : 5;
        head = {TPoint(p.X + dx, p.Y - 5), p, TPoint(p.X + dx, p.Y + 5)};
    } else if (p.Y > before.Y) {
        head = {TPoint(p.X - 5, p.Y - 7), TPoint(p.X, p.Y - 2), TPoint(p.X + 5, p.Y - 7)};
    } else {
        head = {TPoint(p.X - 5, p.Y + 5), p, TPoint(p.X + 5, p.Y + 5)};
    }
    ACanvas.Pen.Width = 1;
    // Fills the head with the line's own colour, so a valid or invalid link keeps one colour.
    ACanvas.Brush.Color = ACanvas.Pen.Color;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Polygon(head);
}

} // namespace

void TGanttDrawer::DrawDraftConnection(TCanvas& ACanvas, const TRect& AArea, int AOffset, bool AGanttRoute)
{
    TDraftConnection* draft = FOwner->DraftConnection();
    if (!draft)
        return;
    // Reset on every paint, so validity and type from an earlier frame never carry over. Only the
    // over-an-allowed-bar branch can set it valid again.
    draft->SetValid(false);
    draft->SetConnectionType(draft->FromStart() ? CT::bcStartToStart : CT::bcFinishToStart);
    TGanttBaseBar* from = draft->BarFrom();
    TGanttBaseBar* to = draft->BarTarget();
    const bool allowed = to && to->AllowConnections();
    const TGanttChartView* view = FOwner->GanttChartView();

    TConnectionRouteInput route;
    route.ChartAreaLeft = AArea.Left;
    route.ScrollOffset = AOffset;
    if (from) {
        route.FromStart = from->StartDate();
        route.FromEnd = from->GetEndDate();
        route.FromRect = PaintedBar(from).Info.ARect;
        route.TimeInUnit = view->TimeInUnit(from->StartDate());
        route.GanttCellWidth = view->GanttCellWidth();
    }
    // Over an allowed bar other than the source, the link routes to that bar. Over no bar, it
    // routes to the mouse point. Otherwise, for example over the source itself, nothing is drawn.
    if (draft->HasBar() && from && to && allowed && from != to) {
        // A link that would close a cycle, or join a row to its own ancestor, cannot be made.
        draft->SetValid(!IsInPredecessorChain(to, from) &&
                        !RowsNested(*FOwner->DataController(), from->Row(), to->Row()));
        // Shifted by the area's left edge to compare against the painted bar rectangle.
        const TPoint mouse(draft->GetPointTo().X + AArea.Left, draft->GetPointTo().Y);
        const TRect& target = PaintedBar(to).Rect;
        // Outside the target's rectangle the default type set above stays. Example: Left 100 and
        // width 60 split at 130, so a mouse at X 130 counts as the right half.
        if (target.Contains(mouse))
            draft->SetConnectionType(TypeAt(draft->FromStart(), mouse.X < target.Left + target.Width() / 2));
        route.ToStart = to->StartDate();
        route.ToEnd = to->GetEndDate();
        route.ToRect = PaintedBar(to).Info.ARect;
    } else if (!draft->HasBar() && from) {
        const TPoint p = draft->GetPointTo();
        // A free end has zero duration at the date under the mouse and a 2-pixel box moved by the
        // scroll offset.
        route.ToStart = route.ToEnd = view->GetDate(p.X);
        route.ToRect = TRect(p.X + AOffset - 1, p.Y - 1, p.X + AOffset + 1, p.Y + 1);
    } else {
        return;
    }
    route.ConnectionType = draft->ConnectionyType();
    TPtsArray& points = FLayout.DraftLinkRoute();
    TPoint label;
    if (AGanttRoute) {
        CalcGanttConnectionPoints(route, points, label);
    } else {
        // The network views route between the drawn rectangles.
        TRect toRect = route.ToRect;
        toRect.Left += AArea.Left;
        toRect.Right += AArea.Left;
        CalcPertConnectionPoints(PaintedBar(from).Rect, draft->HasBar() ? PaintedBar(to).Rect : toRect, points);
    }
    // A route with fewer than two points gives no line and no arrow head.
    if (points.size() < 2)
        return;
    ACanvas.Pen.Color = draft->Valid() ? ValidColor : InvalidColor;
    ACanvas.Pen.Width = 2;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    ACanvas.Polyline(points);
    DrawArrowHead(ACanvas, points, AGanttRoute, draft->ConnectionyType());
    ACanvas.Pen.Width = 1;
}
