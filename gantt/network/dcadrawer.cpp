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
#include "ganttoptions.h"
#include "ganttrows.h"
#include "networkshared.h"

namespace {

constexpr TColor DragCopyColor = 0x877664;
constexpr TColor CollisionColor = 0x0000FF;
constexpr TColor LinkColor = 0x008000;

bool Intersects(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TRect Inflated(const TRect& r, int d)
{
    return TRect(r.Left - d, r.Top - d, r.Right + d, r.Bottom + d);
}

} // namespace

TPoint TDcaDrawer::Pivot(const TRect& ARect) const
{
    return {ARect.Left - FGanttDrawer->LeftDcaPos() - 30, ARect.Top - FGanttDrawer->TopDcaPos()};
}

void TDcaDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting)
{
    ACanvas.Brush.Color = FOwner->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(ARect);
    const TPoint pivot = Pivot(ARect);
    for (TGanttRow* row : FOwner->AbsoluteRows())
        if (TDcaBar* a = row->DcaBar()) {
            a->DrawBarInfo.ARect = TRect(pivot.X + a->X(), pivot.Y + a->Y(), pivot.X + a->X() + a->Width(),
                                         pivot.Y + a->Y() + a->VisibleHeight());
            a->DrawBarInfo.AVisible = true;
        }
    TDCAChartView* view = FOwner->DcaChartView();
    if (!APrinting && view->ShowDcaGrid)
        DrawNetworkGrid(ACanvas, ARect, view->RasterSpacingX, view->RasterSpacingY, view->DcaGridColor);

    int count = 0;
    for (TGanttRow* row : FOwner->AbsoluteRows())
        if (TDcaBar* a = row->DcaBar()) {
            TDCABarDrawer(FOwner, a).Draw(ACanvas, ARect, pivot, APrinting, true);
            ++count;
        }
    for (TGanttRow* row : FOwner->AbsoluteRows())
        if (TDcaBar* copy = row->FOpDcaBar.get())
            TDCABarDrawer(FOwner, copy).Draw(ACanvas, ARect, pivot, APrinting, true);
    if (count == 0)
        DrawNetworkEmptyInfo(ACanvas, ARect, APrinting);
    if (FGanttDrawer->DraftDcaBarDrawer() && FOwner->FDraftDcaBar)
        FGanttDrawer->DraftDcaBarDrawer()->Draw(ACanvas, pivot, FOwner->FDraftDcaBar.get());
    ACanvas.Pen.Width = 1;
    FGanttDrawer->DrawDraftConnection(ACanvas, ARect, 0, false);
    // Unlike the PERT view, the links lie over the activities.
    DrawConnections(ACanvas, ARect);
    if (FOwner->OptionsView()->ShowBarButtons)
        DrawNetworkBarButtons(FOwner, ACanvas, ARect, APrinting);
    if (view->DcaSelectorRect()->Visible)
        DrawNetworkRangeSelector(FOwner, ACanvas, ARect, *view->DcaSelectorRect(), pivot);
}

void TDcaDrawer::DrawConnections(TCanvas& ACanvas, const TRect& ARect)
{
    TGanttDataController* controller = FOwner->DataController();
    const int n = controller->DcaConnectionsCount();
    for (int i = 0; i < n; ++i) {
        TDcaBarConnection* link = controller->GetDcaConnection(i);
        ACanvas.Pen.Width = 1;
        ACanvas.Pen.Color = link->Color();
        const auto* from = dynamic_cast<const TDcaBar*>(FOwner->FindBarByGUID(link->BarFromGUID()));
        const auto* to = dynamic_cast<const TDcaBar*>(FOwner->FindBarByGUID(link->BarToGUID()));
        if (!from || !to)
            continue;
        if (link->HotTracked() && !link->IsOpConnection()) {
            ACanvas.Pen.Color = FOwner->OptionsView()->ColorHotDarker();
            ACanvas.Pen.Width = 2;
        }
        bool routed = false;
        if (link->EndKnot) {
            // Green and dashed whatever the link's own colour or state.
            ACanvas.Pen.Color = LinkColor;
            const TBoxRoute route = RouteBetweenBoxes(from->DCAEndCircleNode()->DrawedRect(),
                                                      to->DCAStartCircleNode()->DrawedRect());
            // Overlapping circles have no route: an empty one finds no hits at the origin.
            link->FPoints.assign(route.Points.begin(), route.Points.end());
            if (route.Case == TRouteCase::rcNone) {
                link->FPoints.clear();
            } else {
                routed = true;
                TRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
                for (const TPoint& p : link->FPoints) {
                    box.Left = std::min(box.Left, p.X);
                    box.Top = std::min(box.Top, p.Y);
                    box.Right = std::max(box.Right, p.X + 1);
                    box.Bottom = std::max(box.Bottom, p.Y + 1);
                }
                if (Intersects(Inflated(box, 8), ARect)) {
                    DrawArrowHead(ACanvas, route.Head, route.Tip.X, route.Tip.Y);
                    ACanvas.Pen.Width = 1;
                    DrawDashedPolyline(ACanvas, link->FPoints, 5, 5);
                }
            }
        }
        if (link->StartKnot && routed)
            DrawArrowHead(ACanvas, TArrowDirection::adUp, link->FPoints.front().X, link->FPoints.front().Y);
        ACanvas.Pen.Style = TPenStyle::psSolid;
    }
    ACanvas.Pen.Width = 1;
}

void TDcaHeaderDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool)
{
    DrawNetworkHeader(FOwner, ACanvas, ARect, FOwner->DcaChartView()->DcaCaption(),
                      FOwner->DcaChartView()->DcaSubCaption());
}

// --- One activity ------------------------------------------------------------------------------

void TDCABarDrawer::Draw(TCanvas& ACanvas, const TRect& ARect, const TPoint& APivot, bool Printing,
                         bool PrintFixedSymbol)
{
    if (!FBar)
        return;
    const TGanttOptionsView* options = FOwner->OptionsView();
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    // Without a state the outline is black, not whatever was painted last.
    ACanvas.Pen.Color = clBlack;
    if (FBar->Selected && !Printing)
        ACanvas.Pen.Color = options->ColorHot();
    if (FBar->HotTracked() && !Printing)
        ACanvas.Pen.Color = options->ColorHotDarker();
    if (FBar->FHotCollision)
        ACanvas.Pen.Color = CollisionColor;
    if ((FBar->FOpActive || FBar->FOpActiveConn) && FBar->OpIsOpBar())
        ACanvas.Pen.Color = DragCopyColor;

    const TRect B(APivot.X + FBar->X(), APivot.Y + FBar->Y(), APivot.X + FBar->X() + FBar->Width(),
                  APivot.Y + FBar->Y() + FBar->Height());
    FBar->SetDrawedRect(B);
    FBar->DrawBarInfo.ARect = B;

    if (FOwner->OnCustomDrawBar) {
        bool done = false;
        FOwner->OnCustomDrawBar(FBar, FBar->OpIsOpBar(), ACanvas, B, done);
        if (done)
            return;
    }
    TDCACircleNode* start = FBar->DCAStartCircleNode();
    TDCACircleNode* end = FBar->DCAEndCircleNode();
    const TRect clip = ACanvas.HasClip() ? ACanvas.ClipRect() : ARect;
    const auto circleBox = [&](const TDCACircleNode* c) {
        return TRect(APivot.X + c->X(), APivot.Y + c->Y(), APivot.X + c->X() + c->GetWidth(),
                     APivot.Y + c->Y() + c->Height());
    };
    TRect all = Inflated(TRect(B.Left, B.Top - 20, B.Right, B.Bottom), 2);
    for (const TDCACircleNode* c : {start, end}) {
        const TRect cb = circleBox(c);
        all = TRect(std::min(all.Left, cb.Left - 8), std::min(all.Top, cb.Top - 8), std::max(all.Right, cb.Right + 8),
                    std::max(all.Bottom, cb.Bottom + 8));
    }
    if (!Intersects(all, clip)) {
        // Off the view: record where the circles are, draw nothing.
        start->SetDrawedRect(circleBox(start));
        end->SetDrawedRect(circleBox(end));
        return;
    }

    ACanvas.Brush.Color = FBar->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Rectangle(B);
    SetCanvasFont(ACanvas, QStringLiteral("Segoe UI"), clWindowText, 12, {});
    ACanvas.Font.SetSize(9);
    DrawWrappedText(ACanvas, TRect(B.Left + 28, B.Top - 20, B.Right - 28, B.Bottom),
                    QStringLiteral("这里是显示工作任务名称的"), 2, 2);
    if (FBar->DrawDcaBar_Frame()) {
        ACanvas.Pen.Style = TPenStyle::psDot;
        ACanvas.Pen.Width = 1;
        ACanvas.Polyline({{B.Left, B.Top}, {B.Right, B.Top}, {B.Right, B.Bottom}, {B.Left, B.Bottom}, {B.Left, B.Top}});
        ACanvas.Pen.Style = TPenStyle::psSolid;
    }

    TDCACircleNodeDrawer(FOwner, start).Draw(ACanvas, APivot, Printing);
    TDCACircleNodeDrawer(FOwner, end).Draw(ACanvas, APivot, Printing);

    const TBoxRoute route = RouteInsideDcaActivity(start->DrawedRect(), end->DrawedRect());
    if (route.Case != TRouteCase::rcNone) {
        ACanvas.Pen.Color = clBlack;
        ACanvas.Pen.Width = 1;
        DrawArrowHead(ACanvas, route.Head, route.Tip.X, route.Tip.Y);
        std::vector<TPoint> points(route.Points.begin(), route.Points.end());
        DrawAntiAliasedPolyline(ACanvas, points, 1.0f, clBlack);
    }
    ACanvas.Pen.Color = CollisionColor;
    ACanvas.Pen.Width = 1;

    if (PrintFixedSymbol || !Printing)
        DrawBarLockIcon(ACanvas, FBar);
    if (!FBar->Locked() && FBar->OpIsOpBar() && FBar->FOpActive)
        DrawBarResizerArrows(ACanvas, ARect, B, FBar->FResizerArrow);
}

void TDCACircleNodeDrawer::Draw(TCanvas& ACanvas, const TPoint& APivot, bool Printing)
{
    if (!FBar)
        return;
    if (FBar->NodeType() == TNodeType::ntStartEnd) {
        ACanvas.Brush.Color = 0xFF0000;
        return;
    }
    ACanvas.Pen.Color = clBlack;
    ACanvas.Pen.Width = 2;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    if (FBar->Selected && !Printing)
        ACanvas.Pen.Color = 0x9F9FD5;
    if (FBar->HotTracked() && !Printing)
        ACanvas.Pen.Color = 0x008000;
    if (FBar->FHotCollision)
        ACanvas.Pen.Color = CollisionColor;
    if ((FBar->FOpActive || FBar->FOpActiveConn) && FBar->OpIsOpBar())
        ACanvas.Pen.Color = DragCopyColor;
    const TRect C(APivot.X + FBar->X(), APivot.Y + FBar->Y(), APivot.X + FBar->X() + FBar->GetWidth(),
                  APivot.Y + FBar->Y() + FBar->Height());
    FBar->SetDrawedRect(C);
    const int radius = std::min(C.Width(), C.Height()) / 2;
    const int cx = C.Left + C.Width() / 2, cy = C.Top + C.Height() / 2;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
    ACanvas.Font.Name = DefaultTextFont().Name;
    ACanvas.Font.SetSize(7);
    ACanvas.Font.Color = clBlack;
    ACanvas.Font.Style = {};
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    ACanvas.Brush.Color = clWhite;
    const QString label = FBar->NodeType() == TNodeType::ntStart ? QStringLiteral("1") : QStringLiteral("9999");
    ACanvas.TextOut(cx - ACanvas.TextWidth(label) / 2, cy - ACanvas.TextHeight(label) / 2, label);
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Pen.Color = FBar->BorderColor();
}

void TDraftDcaBarDrawer::Draw(TCanvas& ACanvas, const TPoint& APivot, const TDraftDcaBar* ADraft)
{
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
