// The links of the Gantt chart area: which of them may cross the area, where their bars lie
// (also bars far from it) and how each is painted.

#include <algorithm>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttrows.h"

namespace {

constexpr TColor OpLinkColor = 0x877664;
constexpr TColor InvalidLinkColor = 0x0000FF;
constexpr TColor InvalidOpLinkColor = 0x2500A2;
// The number of sorted spans per block. The highest High of each block is kept, so whole blocks
// can be skipped.
constexpr int SpanBlock = 64;

// The row's place in the visible-row list; -1 when it is not listed.
int ListedIndex(const TCustomGanttChart* AChart, const TGanttRow* ARow)
{
    if (!ARow)
        return -1;
    const int i = ARow->VisibleIndex();
    const auto& rows = AChart->VisibleRows();
    // The list entry at the row's VisibleIndex must be the row itself. A stale index therefore
    // gives -1.
    return i >= 0 && i < static_cast<int>(rows.size()) && rows[static_cast<size_t>(i)] == ARow ? i : -1;
}

// Needs at least one point, since it reads front(). DrawConnection checks for an empty route
// before calling it.
TRect RouteBounds(const TPtsArray& APoints)
{
    TRect r(APoints.front().X, APoints.front().Y, APoints.front().X, APoints.front().Y);
    for (const TPoint& p : APoints) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    // Room for the arrow head, the doubled critical line and the fixed-distance marker.
    r.Inflate(6, 6);
    return r;
}

bool Overlaps(const TRect& A, const TRect& B)
{
    // Edges that only touch do not count. For example, A.Right 100 and B.Left 100 do not overlap.
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

} // namespace

// Returns false when the bar, its row or the row's listing is missing. A listed row outside
// FLayoutFirst..FLayoutEnd is laid out on demand, so links to far bars still have rects.
bool TTableDrawer::EnsureBarLayout(TGanttBaseBar* ABar)
{
    TGanttRow* row = ABar ? ABar->Row() : nullptr;
    const int index = ListedIndex(FOwner, row);
    if (index < 0)
        return false;
    if (index < FLayoutFirst || index >= FLayoutEnd)
        LayoutRow(row, false);
    return true;
}

void TTableDrawer::GetConnectionsNearArea(std::vector<TBarConnection*>& AList)
{
    AList.clear();
    const TGanttDataController* controller = FOwner->DataController();
    const int count = controller->ConnectionsCount();
    const uint64_t generation = FOwner->BarIndex()->Generation();
    // The span cache is rebuilt when the link layout version, bar generation, link count or
    // visible row count changes.
    if (FSpansVersion != FOwner->LinkLayoutVersion() || FSpansBarGeneration != generation ||
        FSpansCount != count || FSpansRowCount != FOwner->VisibleRowCount()) {
        FSpans.clear();
        for (int i = 0; i < count; ++i) {
            TBarConnection* link = controller->GetConnection(i);
            const TGanttBaseBar* from = FOwner->FindBarByGUID(link->BarFromGUID());
            const TGanttBaseBar* to = FOwner->FindBarByGUID(link->BarToGUID());
            const int a = ListedIndex(FOwner, from ? from->Row() : nullptr);
            const int b = ListedIndex(FOwner, to ? to->Row() : nullptr);
            // Each span runs from the lower to the higher list index of the link's two rows. A
            // link with an end not listed is left out.
            if (a >= 0 && b >= 0)
                FSpans.push_back({std::min(a, b), std::max(a, b), i, link});
        }
        std::sort(FSpans.begin(), FSpans.end(),
                  [](const TConnectionSpan& x, const TConnectionSpan& y) { return x.Low < y.Low; });
        FSpanBlockHigh.clear();
        // For example, 130 spans make three blocks: 0..63, 64..127 and 128..129.
        for (size_t i = 0; i < FSpans.size(); i += SpanBlock) {
            int high = -1;
            for (size_t j = i; j < std::min(FSpans.size(), i + SpanBlock); ++j)
                high = std::max(high, FSpans[j].High);
            FSpanBlockHigh.push_back(high);
        }
        FSpansVersion = FOwner->LinkLayoutVersion();
        FSpansBarGeneration = generation;
        FSpansCount = count;
        FSpansRowCount = FOwner->VisibleRowCount();
    }

    // A folded row's bars lie in an ancestor's band, above the row: the rows folded after the
    // last laid-out row belong to the window too.
    const auto& rows = FOwner->VisibleRows();
    // The window starts as the laid-out rows, FLayoutFirst to FLayoutEnd - 1.
    int last = FLayoutEnd - 1;
    while (last + 1 < static_cast<int>(rows.size()) && rows[static_cast<size_t>(last + 1)]->Folded())
        ++last;
    const int first = FLayoutFirst;
    if (last < first)
        return;
    std::vector<const TConnectionSpan*> found;
    for (size_t block = 0; block < FSpanBlockHigh.size(); ++block) {
        const size_t from = block * SpanBlock;
        // Spans are sorted by Low, so once a block starts below the window, no later block can
        // reach it. A block whose highest High is above the window is skipped whole.
        if (FSpans[from].Low > last)
            break;
        if (FSpanBlockHigh[block] < first)
            continue;
        for (size_t j = from; j < std::min(FSpans.size(), from + SpanBlock); ++j)
            if (FSpans[j].Low <= last && FSpans[j].High >= first)
                found.push_back(&FSpans[j]);
    }
    // Painted in creation order, as the list holds them.
    std::sort(found.begin(), found.end(),
              [](const TConnectionSpan* x, const TConnectionSpan* y) { return x->Order < y->Order; });
    for (const TConnectionSpan* span : found)
        AList.push_back(span->Connection);
}

void TTableDrawer::DrawConnections(TCanvas& ACanvas, const std::vector<TBarConnection*>& AConnections,
                                   bool APrinting, int AOffset, const TRect& ARect)
{
    for (TBarConnection* link : AConnections)
        DrawConnection(ACanvas, link, APrinting, AOffset, ARect);
}

void TTableDrawer::DrawConnection(TCanvas& ACanvas, TBarConnection* ALink, bool APrinting, int AOffset,
                                  const TRect& ARect)
{
    // A drag copy of a link joins the drag copies of its bars, or the bars where there are none.
    const auto find = [&](const TGUID& AGUID) {
        TGanttBaseBar* bar = ALink->IsOpConnection() ? FOwner->FindOpBarByGUID(AGUID) : nullptr;
        return bar ? bar : FOwner->FindBarByGUID(AGUID);
    };
    TGanttBaseBar* from = find(ALink->BarFromGUID());
    TGanttBaseBar* to = find(ALink->BarToGUID());
    // No link is drawn when an end is missing or sits in a filtered row.
    if (!from || !to || !from->Row() || !to->Row() || from->Row()->Filtered() || to->Row()->Filtered())
        return;
    if (!EnsureBarLayout(from) || !EnsureBarLayout(to))
        return;
    // A link is drawn when at least one of its bars is visible.
    if (!PaintedBar(from).Info.AVisible && !PaintedBar(to).Info.AVisible)
        return;

    const TGanttChartView* view = FOwner->GanttChartView();
    TConnectionRouteInput route;
    route.ChartAreaLeft = ARect.Left;
    route.ScrollOffset = AOffset;
    // The print border shifts the route only when printing.
    route.PrintOffset = APrinting ? FGanttDrawer->FPrintBorderWidth : 0;
    route.FromStart = from->StartDate();
    route.FromEnd = from->GetEndDate();
    route.ToStart = to->StartDate();
    route.ToEnd = to->GetEndDate();
    route.FromRect = PaintedBar(from).Info.ARect;
    route.ToRect = PaintedBar(to).Info.ARect;
    route.ConnectionType = ALink->ConnectionType();
    route.TimeInUnit = view->TimeInUnit(from->StartDate());
    route.GanttCellWidth = view->GanttCellWidth();
    TLinkLayout* layout = LinkLayout(ALink);
    TPoint marker;
    // A missing link layout or a route that cannot be computed draws nothing.
    if (!layout || !CalcGanttConnectionPoints(route, layout->Points, marker))
        return;
    const TPtsArray& points = layout->Points;
    // The route is skipped when its padded box misses the area.
    if (points.empty() || !Overlaps(RouteBounds(points), ARect))
        return;

    const TGanttOptionsView* options = FOwner->OptionsView();
    const bool op = ALink->IsOpConnection();
    ACanvas.Pen.Style = TPenStyle::psSolid;
    ACanvas.Pen.Mode = TPenMode::pmCopy;
    ACanvas.Pen.Color = ALink->Color();
    ACanvas.Pen.Width = 1;
    // The pen is settled in order: link colour, then drag copy, then invalid, then hot (for
    // non-drag links). The last that applies wins.
    if (op) {
        ACanvas.Pen.Color = OpLinkColor;
        ACanvas.Pen.Width = 2;
    }
    if (!ALink->GetValid()) {
        ACanvas.Pen.Color = op ? InvalidOpLinkColor : InvalidLinkColor;
        ACanvas.Pen.Width = 2;
    }
    if (layout->Hot && !op) {
        ACanvas.Pen.Color = options->ColorHotDarker();
        ACanvas.Pen.Width = 2;
    }
    ACanvas.Polyline(points);

    const TCriticalPathOptions* critical = options->CriticalPathOptions();
    // The critical overlay is left out while the link is hot.
    if (ALink->IsPartOfCriticalPath() && !layout->Hot && critical->Visible()) {
        // Every segment again in the critical pen, doubled one pixel up or left.
        ACanvas.Pen.Width = 1;
        ACanvas.Brush.Style = TBrushStyle::bsClear;
        ACanvas.Pen.Color = critical->Color();
        ACanvas.Pen.Style = critical->PenStyle();
        for (size_t i = 1; i < points.size(); ++i) {
            const TPoint& a = points[i - 1];
            const TPoint& b = points[i];
            // Horizontal segments are doubled one pixel up, all others one pixel left.
            const TPoint shift = a.Y == b.Y ? TPoint(0, -1) : TPoint(-1, 0);
            ACanvas.Polyline({a, b});
            ACanvas.Polyline({a + shift, b + shift});
        }
    }

    // The arrow head at the end, pointing into the bar the link ends at.
    const TPoint& p = points.back();
    const TBarConnectionType type = ALink->ConnectionType();
    // Start-to-finish and finish-to-finish links end at a bar's finish, so the head's base lies 5
    // pixels right of the tip. Otherwise it lies 5 pixels left.
    const int dx = type == TBarConnectionType::bcStartToFinish || type == TBarConnectionType::bcFinishToFinish ? 5 : -5;
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    // The head is filled with whatever pen colour is current. When the overlay ran, that is the
    // critical colour.
    ACanvas.Brush.Color = ACanvas.Pen.Color;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Polygon({TPoint(p.X + dx, p.Y - 5), p, TPoint(p.X + dx, p.Y + 5)});

    // A marker X of -1 means the route gave no marker position.
    if (ALink->DistanceFixed() && marker.X != -1)
        ACanvas.Ellipse(marker.X - 3, marker.Y - 3, marker.X + 3, marker.Y + 3);
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
}
