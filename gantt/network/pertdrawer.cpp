/*
 * Paints the PERT view. Each row's node is drawn either as stacked sections or as a time-span box
 * with number, dates, text and a progress strip; a detailed node adds a grid of working time,
 * progress and critical-path values. TPertDrawer::Draw stores the view rectangle in FArea, then
 * LayoutBars records every node's rectangles and fills FAll, FIndexOf, FShown and FCopies.
 * DrawConnections and MarkCollisions read those lists, so they must follow LayoutBars in the same
 * paint. Links are routed together through FRoutes and drawn before the nodes; drag copies follow
 * the nodes, and each node a moving copy overlaps gets its collision frame last.
 */
#include "pertdrawer.h"

#include <QLocale>
#include <algorithm>

#include "ganttbardrawer.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttconsts.h"
#include "ganttcriticalpath.h"
#include "ganttdatacontroller.h"
#include "ganttdraftbars.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "mathutil.h"
#include "networkshared.h"
#include "pertbars.h"
#include "pertchartview.h"

namespace {

// The fill colour of the progress strip in time-span nodes.
constexpr TColor ProgressColor = 0x0000FF;

// The cell text of the row in the linked column, or AOwnText when there is no such column.
QString LinkedText(const TGanttRow* ARow, const TGanttColumn* AColumn, const QString& AOwnText)
{
    // Only a missing row or column falls back to the section's own text. A row with no cell in the
    // linked column gives empty text, which the callers skip.
    if (!AColumn || !ARow)
        return AOwnText;
    const TGanttCell* cell = ARow->GetGanttCell(AColumn->Index());
    return cell ? cell->Text() : QString();
}

int HorzCode(TAlignment AAlignment)
{
    // Maps the alignment to the horizontal code that DrawWrappedText takes: 0 for left and for
    // anything unlisted, 1 for right, 2 for centre.
    switch (AAlignment) {
    case TAlignment::taRightJustify: return 1;
    case TAlignment::taCenter: return 2;
    default: return 0;
    }
}

// Where a section box of width AWidth sits in the node box B.
int SectionLeft(TAlignment AAlignment, const TRect& B, int AWidth)
{
    // For B.Left 10 and width 100, a centred section 60 wide starts at 30; one 120 wide is held at
    // 10, its left edge.
    switch (AAlignment) {
    case TAlignment::taRightJustify: return B.Right - AWidth;
    case TAlignment::taCenter: return std::max(B.Left, B.Left + (B.Width() - AWidth) / 2);
    default: return B.Left;
    }
}

void Line(TCanvas& ACanvas, int x1, int y1, int x2, int y2)
{
    ACanvas.MoveTo(x1, y1);
    ACanvas.LineTo(x2, y2);
}

} // namespace

QString PertDateText(TDateTime ADate)
{
    int y, m, d;
    // Only month and day are shown, two digits each, and the year is dropped: 3 March gives
    // "03.03".
    DecodeDate(ADate, y, m, d);
    return QString::asprintf("%02d.%02d", m, d);
}

QString PertNumberText(double AValue)
{
    // Uses up to 15 significant digits without trailing zeros, then swaps the point for the
    // locale's decimal separator: 2.5 becomes "2,5" where a comma is used.
    QString text = QString::number(AValue, 'g', 15);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

// --- The view ----------------------------------------------------------------------------------

TPoint TPertDrawer::Pivot(const TRect& ARect) const
{
    // An unscrolled view at (0,0) gives the pivot (-23,-20), so a node at (23,20) touches the
    // view's corner.
    return {ARect.Left - FGanttDrawer->LeftPertPos() - 23, ARect.Top - FGanttDrawer->TopPertPos() - 20};
}

void TPertDrawer::LayoutBars(const TPoint& APivot)
{
    // Every list is rebuilt on each paint. FIndexOf maps each node to its position in FAll, and
    // the link routing uses that position as the node's number.
    FShown.clear();
    FCopies.clear();
    FAll.clear();
    FIndexOf.clear();
    FNodeCount = 0;
    for (TGanttRow* row : FOwner->AbsoluteRows()) {
        if (TPertBar* copy = row->OpPertBar())
            FCopies.push_back(copy);
        TPertBar* n = row->PertBar();
        if (!n)
            continue;
        ++FNodeCount;
        FIndexOf[n] = static_cast<int>(FAll.size());
        FAll.push_back(n);
        TRect r(APivot.X + n->X(), APivot.Y + n->Y(), APivot.X + n->X() + n->Width(),
                APivot.Y + n->Y() + n->VisibleHeight());
        // A detailed time-span node that cannot show its detail band is laid out 50 px shorter,
        // the height DrawTimeSpan gives that band.
        if (n->PertBarType() == TPertBarType::pbtTimeSpan && n->Detailed() && !n->CanDrawDetailed())
            r.Bottom -= 50;
        SetLaidOutRect(n, r, true);
        // The painted box is the layout box; hit tests find nodes off the view there too.
        SetPaintedRect(n, r);
        // FArea must already be set. The nodes whose box, grown by 2 px, meets it are the ones
        // painted.
        if (Intersects(TRect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2), FArea))
            FShown.push_back(n);
    }
}

void TPertDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting)
{
    ACanvas.Brush.Color = FOwner->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(ARect);
    // FArea is set before LayoutBars and MarkCollisions, which both read it.
    FArea = ARect;
    const TPoint pivot = Pivot(ARect);
    LayoutBars(pivot);
    TPertChartView* view = FOwner->PertChartView();
    if (!APrinting && view->ShowPertGrid())
        DrawNetworkGrid(ACanvas, ARect, view->RasterSpacingX(), view->RasterSpacingY(), view->PertGridColor());

    // Links are routed from the boxes that LayoutBars has just recorded.
    DrawConnections(ACanvas, ARect, pivot);
    // Collisions must be known before any node is painted, since each node's outline colour
    // depends on them.
    MarkCollisions();

    // Links lie under the nodes, drag copies over them. Nodes off the view are only laid out.
    for (TPertBar* n : FShown)
        TPertBarDrawer(FOwner, n, Collides(n)).Draw(ACanvas, ARect, pivot, APrinting, true);
    // Copies that stay put first: the ones the drag moves must not vanish under them.
    for (bool moving : {false, true})
        for (TPertBar* copy : FCopies)
            if ((copy->OpActive() || copy->OpActiveConn()) == moving)
                TPertBarDrawer(FOwner, copy).Draw(ACanvas, ARect, pivot, APrinting, true);
    // The copy lies over the node it collides with: that node's red outline goes on top.
    for (TPertBar* n : FShown)
        if (Collides(n)) {
            ACanvas.Pen.Color = 0x0000FF;
            ACanvas.Pen.Width = 2;
            ACanvas.Pen.Style = TPenStyle::psSolid;
            ACanvas.Brush.Style = TBrushStyle::bsClear;
            ACanvas.Rectangle(PaintedBar(n).Rect);
            ACanvas.Brush.Style = TBrushStyle::bsSolid;
        }
    // count includes every node, visible or not, so the hint appears only for a view with no nodes
    // at all.
    const int count = FNodeCount;
    if (count == 0)
        DrawNetworkEmptyInfo(ACanvas, ARect, APrinting);
    if (FGanttDrawer->DraftPertBarDrawer() && FOwner->DraftPertBar())
        FGanttDrawer->DraftPertBarDrawer()->Draw(ACanvas, pivot, FOwner->DraftPertBar());
    ACanvas.Pen.Width = 1;
    // The pen width goes back to 1 so the draft link line does not inherit a node's border width.
    FGanttDrawer->DrawDraftConnection(ACanvas, ARect, 0, false);
    // Buttons are drawn over the nodes, and the range selector goes on top of everything.
    if (FOwner->OptionsView()->ShowBarButtons())
        DrawNetworkBarButtons(FOwner, ACanvas, ARect, APrinting);
    if (const TNetworkRangeSelector& band = FGanttDrawer->Layout().PertSelectorRect(); band.Visible)
        DrawNetworkRangeSelector(FOwner, ACanvas, ARect, band, pivot);
}

void TPertDrawer::DrawConnections(TCanvas& ACanvas, const TRect& ARect, const TPoint& APivot)
{
    TGanttDataController* controller = FOwner->DataController();
    // The link list is rebuilt each paint; the cached end lookups are reused while the list and
    // the chart stay the same.
    FLinks.clear();
    for (int i = 0; i < controller->PertConnectionsCount(); ++i)
        FLinks.push_back(controller->GetPertConnection(i));
    const std::vector<TLinkEnds::TEnds>& ends = FEnds.Get(FOwner, FLinks);
    // Every link gets its own track between the nodes it joins, worked out over all of them.
    std::vector<TRect> boxes(FAll.size());
    for (size_t i = 0; i < FAll.size(); ++i)
        boxes[i] = PaintedBar(FAll[i]).Info.ARect;
    std::vector<TPertLinkEnds> pairs(FLinks.size());
    // An end that is not among the nodes laid out in this paint maps to -1.
    const auto indexOf = [&](const TGanttBaseBar* ABar) {
        const auto it = FIndexOf.find(ABar);
        return it == FIndexOf.end() ? -1 : it->second;
    };
    for (size_t i = 0; i < FLinks.size(); ++i)
        pairs[i] = {indexOf(ends[i].From), indexOf(ends[i].To)};
    // FRoutes works out every route at once from the boxes, the pairs and the pivot; its result is
    // index-aligned with FLinks.
    const std::vector<TPtsArray>& routes = FRoutes.Get(boxes, pairs, APivot);
    for (size_t i = 0; i < FLinks.size(); ++i) {
        auto* link = static_cast<TPertBarConnection*>(FLinks[i]);
        ACanvas.Pen.Width = 1;
        ACanvas.Pen.Color = link->Color();
        const TGanttBaseBar* from = ends[i].From;
        const TGanttBaseBar* to = ends[i].To;
        TLinkLayout* layout = from && to ? LinkLayout(link) : nullptr;
        if (!layout)
            continue;
        if (layout->Hot && !link->IsOpConnection()) {
            ACanvas.Pen.Color = FOwner->OptionsView()->ColorHotDarker();
            ACanvas.Pen.Width = 2;
        }
        const TRect& toRect = PaintedBar(to).Info.ARect;
        TPtsArray& points = layout->Points;
        // Links with both ends among the laid-out nodes take the shared route. Any other link gets
        // a route computed from its two recorded boxes alone.
        if (pairs[i].From >= 0 && pairs[i].To >= 0)
            points = routes[i];
        else
            CalcPertConnectionPoints(PaintedBar(from).Info.ARect, toRect, points);
        // A link with no route draws nothing.
        if (points.empty())
            continue;
        // A link far from the view draws nothing there; its route is kept for hit tests.
        if (!Intersects(PointsBounds(points, 8), ARect))
            continue;
        ACanvas.Polyline(points);
        const TPoint last = points.back();
        const TPoint first = points.front();
        // A route that ends above the target box's bottom enters from above, so the head points
        // down and sits 2 px above the end point. Otherwise the head points up at the end point.
        if (link->EndKnot()) {
            if (last.Y < toRect.Bottom)
                DrawArrowHead(ACanvas, TArrowDirection::adDown, last.X, last.Y - 2);
            else
                DrawArrowHead(ACanvas, TArrowDirection::adUp, last.X, last.Y);
        }
        // The start knot is an upward head on the first point.
        if (link->StartKnot())
            DrawArrowHead(ACanvas, TArrowDirection::adUp, first.X, first.Y);
        ACanvas.Pen.Style = TPenStyle::psSolid;
    }
    ACanvas.Pen.Width = 1;
}

void TPertDrawer::MarkCollisions()
{
    // The marked set is rebuilt from scratch, and only copies being actively dragged mark
    // anything. Each such copy is tested against every laid-out node, shown or not, using the box
    // that node recorded in LayoutBars.
    FMarked.clear();
    const TPoint pivot = Pivot(FArea);
    for (const TPertBar* copy : FCopies) {
        if (!copy->OpActive())
            continue;
        // The copy's box where the drag has put it; its own node does not count. The copy
        // itself keeps the colour of a dragged copy.
        const TRect box(pivot.X + copy->X(), pivot.Y + copy->Y(), pivot.X + copy->X() + copy->Width(),
                        pivot.Y + copy->Y() + copy->VisibleHeight());
        // Nodes of the copy's own row are left out.
        for (TPertBar* n : FAll)
            if (n->Row() != copy->Row() && PaintedBar(n).Info.ARect.IntersectsWith(box))
                FMarked.insert(n);
    }
}

void TPertHeaderDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool)
{
    // The caption strip gets the PERT view's caption and sub-caption; the printing flag plays no
    // part.
    DrawNetworkHeader(FOwner, ACanvas, ARect, FOwner->PertChartView()->PertCaption(),
                      FOwner->PertChartView()->PertSubCaption());
}

// --- One node --------------------------------------------------------------------------------

void TPertBarDrawer::Draw(TCanvas& ACanvas, const TRect& ARect, const TPoint& APivot, bool Printing,
                          bool PrintFixedSymbol)
{
    // A drawer without a node paints nothing.
    if (!FBar)
        return;
    const TGanttOptionsView* options = FOwner->OptionsView();
    ACanvas.Pen.Style = TPenStyle::psSolid;
    // FCollides carries the view's collision mark, so a node under a dragged copy is outlined as a
    // collision.
    ACanvas.Pen.Color =
        NetworkStateColor(FBar, Printing, clBlack, options->ColorHot(), options->ColorHotDarker(), FCollides);
    ACanvas.Pen.Width = 2;

    const int px = APivot.X, py = APivot.Y;
    // No-time-span boxes use the visible height. Time-span boxes use the full height, plus 50 px
    // for the detail band when it can be drawn.
    TRect B;
    if (FBar->PertBarType() == TPertBarType::pbtNoTimeSpan)
        B = TRect(px + FBar->X(), py + FBar->Y(), px + FBar->X() + FBar->Width(),
                  py + FBar->Y() + FBar->VisibleHeight());
    else
        B = TRect(px + FBar->X(), py + FBar->Y(), px + FBar->X() + FBar->Width(),
                  py + FBar->Y() + FBar->Height() + (FBar->CanDrawDetailed() ? 50 : 0));
    // The painted rectangle is recorded before any early return, so custom-drawn and off-view
    // nodes still take part in hit tests; time-span nodes also store it as Info.ARect.
    SetPaintedRect(FBar, B);
    if (FBar->PertBarType() == TPertBarType::pbtTimeSpan)
        if (TBarLayout* layout = BarLayout(FBar))
            layout->Info.ARect = B;

    // A custom draw handler can take over the whole node by setting done.
    if (FOwner->OnCustomDrawBar) {
        bool done = false;
        FOwner->OnCustomDrawBar(FBar, FBar->OpIsOpBar(), ACanvas, B, done);
        if (done)
            return;
    }
    // A box off the view is only recorded, not drawn.
    const TRect clip = ACanvas.HasClip() ? ACanvas.ClipRect() : ARect;
    // The canvas clip is used when one is set, and the view rectangle otherwise, with 2 px of
    // margin for the border.
    if (!Intersects(TRect(B.Left - 2, B.Top - 2, B.Right + 2, B.Bottom + 2), clip))
        return;

    if (FBar->PertBarType() == TPertBarType::pbtNoTimeSpan)
        DrawSections(ACanvas, B, Printing);
    else
        DrawTimeSpan(ACanvas, B);

    // The lock icon is requested on screen, and on paper only when PrintFixedSymbol is set.
    if (PrintFixedSymbol || !Printing)
        DrawBarLockIcon(ACanvas, FBar);
    // Resizer arrows appear only on an unlocked drag copy that is currently active.
    if (!FBar->Locked() && FBar->OpIsOpBar() && FBar->OpActive())
        DrawBarResizerArrows(ACanvas, ARect, B, PaintedBar(FBar).ResizerArrow);
}

void TPertBarDrawer::DrawSections(TCanvas& ACanvas, const TRect& B, bool Printing)
{
    const TGanttOptionsView* options = FOwner->OptionsView();
    // The node's own border, or a 2-px pen in the colour of its state.
    const TColor state =
        NetworkStateColor(FBar, Printing, clNone, options->ColorHot(), options->ColorHotDarker(), FCollides);
    // With no state, the node's own border colour and width apply; any state forces a 2 px pen in
    // that state's colour.
    ACanvas.Pen.Color = state == clNone ? FBar->BorderColor() : state;
    ACanvas.Pen.Width = state == clNone ? FBar->BorderWidth() : 2;

    TGanttRow* row = FBar->Row();
    int y = B.Top;
    const TPertBarSection* sections[] = {FBar->TopSection(), FBar->MainSection(), FBar->BottomSection()};
    // The top, main and bottom sections stack downward from B.Top, each placed by its own
    // alignment and width.
    for (int i = 0; i < 3; ++i) {
        const TPertBarSection* s = sections[i];
        const int left = SectionLeft(s->Alignment(), B, s->Width());
        // The top two boxes reach the pen width plus 1 below their height, so the next box
        // overlaps their lower border; a 2 px pen adds 3 px. y still advances by the height alone.
        const int extra = i < 2 ? ACanvas.Pen.Width + 1 : 0;
        const TRect box(left, y, left + s->Width(), y + s->Height() + extra);
        ACanvas.Brush.Color = s->Color();
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        ACanvas.Rectangle(box);
        y += s->Height();
        const QString text = LinkedText(row, s->GetLinkedColumn(), s->Text());
        if (text.isEmpty())
            continue;
        AssignCanvasFont(ACanvas, s->Settings()->Font());
        DrawWrappedText(ACanvas, TRect(box.Left + 2, box.Top, box.Right - 2, box.Bottom), text,
                        HorzCode(s->TextAlignment()), 0);
    }

    const TPertBarListSection* list = FBar->AdditionalSection();
    // The item list follows only for detailed nodes with at least one item, starting where the
    // bottom section ended.
    if (!FBar->Detailed() || list->Items().isEmpty())
        return;
    ACanvas.Brush.Color = list->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    AssignCanvasFont(ACanvas, list->Settings()->Font());
    ACanvas.Pen.Width = 1;
    const int x = SectionLeft(list->Alignment(), B, list->Width());
    for (int i = 0; i < list->Items().size(); ++i) {
        const TRect item(x, y, x + list->Width() - 1, y + list->ItemHeight());
        y += list->ItemHeight();
        // The first item fills its whole box; later items are inset by 1 px at top and left,
        // keeping lines already drawn. Each item then draws its left, bottom and right lines, the
        // right one reaching 1 px above its top.
        ACanvas.FillRect(i == 0 ? item : TRect(item.Left + 1, item.Top + 1, item.Right, item.Bottom));
        DrawWrappedText(ACanvas, TRect(item.Left + 2, item.Top, item.Right - 2, item.Bottom), list->Items()[i], 0, 0);
        ACanvas.MoveTo(item.Left, item.Top);
        ACanvas.LineTo(item.Left, item.Bottom);
        ACanvas.LineTo(item.Right, item.Bottom);
        ACanvas.LineTo(item.Right, item.Top - 1);
    }
}

void TPertBarDrawer::DrawTimeSpan(TCanvas& ACanvas, const TRect& B)
{
    TGanttRow* row = FBar->Row();
    const int W = B.Width();
    const int pw = ACanvas.Pen.Width;
    // adj pulls line ends in by the pen width less 1: a 2 px pen gives -1, so horizontal lines
    // stop at B.Right - 1.
    const int adj = 1 - pw;
    const bool detailed = FBar->CanDrawDetailed();
    ACanvas.Brush.Color = FBar->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Rectangle(B);
    // The texts of these nodes use one fixed font, whatever was painted before them.
    AssignCanvasFont(ACanvas, DefaultTextFont());

    // h is a quarter of the height above the detail band, and M is the bottom of the main part. A
    // detailed box 150 px high gives h = 25 and M = B.Bottom - 50.
    const int h = detailed ? (B.Height() - 50) / 4 : B.Height() / 4;
    const int M = detailed ? B.Bottom - 50 : B.Bottom;
    const int q1 = B.Left + W / 4, q3 = B.Right - W / 4;

    // Number band: number, dates, parent's number.
    Line(ACanvas, B.Left, B.Top + h, B.Right + adj, B.Top + h);
    Line(ACanvas, q1, B.Top, q1, B.Top + h + adj);
    Line(ACanvas, q3, B.Top, q3, B.Top + h + adj);
    if (row) {
        // The left quarter shows the row's number, the right quarter its parent's number or "--"
        // for a row without a parent, and the middle the planned dates.
        DrawWrappedText(ACanvas, TRect(B.Left, B.Top, q1, B.Top + h), row->Number(), 2, 2);
        const TGanttRow* parent = row->Parent();
        DrawWrappedText(ACanvas, TRect(q3, B.Top, B.Right, B.Top + h),
                        parent ? parent->Number() : QStringLiteral("--"), 2, 2);
        const TDateTime start = row->GetStartDate(PlannedActivityBarTypes);
        // The end shown is the planned end minus 1. A start that is not positive shows "--", and
        // the end is added only when it is positive and differs from the start.
        const TDateTime end = row->GetEndDate(PlannedActivityBarTypes) - 1;
        QString dates = start > 0 ? PertDateText(start) : QStringLiteral("--");
        if (end > 0 && end != start)
            dates += QStringLiteral(" - ") + PertDateText(end);
        DrawWrappedText(ACanvas, TRect(q1, B.Top, q3, B.Top + h), dates, 2, 2);
    }

    // Text band.
    Line(ACanvas, B.Left, M - 10, B.Right + adj, M - 10);
    const QString text = LinkedText(row, FBar->GetLinkedColumn(), FBar->Text());
    if (!text.isEmpty())
        DrawWrappedText(ACanvas, TRect(B.Left, B.Top + h, B.Right, M - 10), text, 2, 2);

    // Working time and mean progress of the row's task bars.
    double wt = 0;
    double progress = 0;
    int tasks = 0;
    // Only task bars count. Each adds its working time from the row's calendar, or its raw length
    // when there is no calendar, and its progress; P is their mean, or 0 without task bars.
    if (row)
        for (int i = 0; i < row->BarCount(); ++i) {
            const TGanttBaseBar* bar = row->GetBar(i);
            if (bar->BarType() != TGanttBarType::btTaskBar)
                continue;
            TGanttCalendar* calendar = row->GetCalendar();
            wt += calendar ? calendar->GetWorkingTime2(bar->StartDate(), bar->EndDate())
                           : bar->EndDate() - bar->StartDate();
            progress += static_cast<const TGanttTaskBar*>(bar)->Progress();
            ++tasks;
        }
    const double P = tasks ? progress / tasks : 0;

    // Progress strip; a progress below 0 draws nothing rather than a strip reaching left.
    const int x = std::min(B.Left + pw + static_cast<int>(std::lround((W - 2 * pw) / 100.0 * std::clamp(P, 0.0, 100.0))),
                           B.Right - pw - 1);
    const TColor keep = ACanvas.Brush.Color;
    ACanvas.Brush.Color = ProgressColor;
    // The strip fills the band between M - 10 and M, inset by the pen width; the brush colour is
    // put back afterwards.
    ACanvas.FillRect(TRect(B.Left + pw, M - 10 + pw, x, M - pw));
    ACanvas.Brush.Color = keep;

    if (!detailed)
        return;
    const int top = B.Bottom - 50;
    Line(ACanvas, B.Left, top, B.Right + adj, top);
    // The detail grid has two 25 px rows and four columns at the box's quarters. The top row holds
    // working time, earliest start, earliest finish and local buffer; the bottom row holds the
    // rounded progress, latest start, latest finish and global buffer.
    const int edges[4] = {B.Left + W / 4, B.Left + W / 2, B.Left + W / 2 + W / 4, B.Right};
    const TCPMData& cpm = FBar->CPMData();
    const QString cells[2][4] = {
        {PertNumberText(wt), PertDateText(cpm.EarliestStart), PertDateText(cpm.EarliestFinish),
         PertNumberText(cpm.LocalBuffer)},
        {QString::number(RoundHalfEven(P)) + QLatin1Char('%'), PertDateText(cpm.LatestStart),
         PertDateText(cpm.LatestFinish), PertNumberText(cpm.GlobalBuffer)}};
    // A clear brush keeps the cell texts from painting over the grid lines.
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            const int left = c == 0 ? B.Left : edges[c - 1];
            DrawWrappedText(ACanvas, TRect(left, top + 25 * r, edges[c], top + 25 * (r + 1)), cells[r][c], 2, 2);
        }
    // The middle line starts at the first column edge, so the first column is not divided.
    Line(ACanvas, edges[0], top + 25, B.Right + adj, top + 25);
    for (int c = 0; c < 3; ++c)
        Line(ACanvas, edges[c], top, edges[c], B.Bottom + adj);
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
}

// --- The ghost -------------------------------------------------------------------------------

void TDraftPertBarDrawer::Draw(TCanvas& ACanvas, const TPoint& APivot, const TDraftPertBar* ADraft)
{
    // Pen and brush are set even when ADraft is null.
    ACanvas.Brush.Color = clWhite;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Pen.Color = 0x804000;
    ACanvas.Pen.Width = 3;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    if (!ADraft)
        return;
    const int l = APivot.X + ADraft->X(), t = APivot.Y + ADraft->Y();
    const int w = ADraft->Width(), h = ADraft->Height();
    const int r = l + w;
    if (ADraft->PertBarType() == TPertBarType::pbtNoTimeSpan) {
        ACanvas.Rectangle(l, t, r, t + h);
        Line(ACanvas, l, t + 25, r, t + 25);
        Line(ACanvas, l, t + 75, r, t + 75);
        return;
    }
    const TGanttRow* row = ADraft->Row();
    if (row && row->ChildCount() > 0) {
        const int b = t + h;
        ACanvas.Rectangle(l, t, r, b);
        ACanvas.Rectangle(l, t, r, t + h / 4);
        Line(ACanvas, l + w / 4, t, l + w / 4, t + h / 4);
        Line(ACanvas, r - w / 4, t, r - w / 4, t + h / 4);
        Line(ACanvas, l, b - 10, r, b - 10);
        return;
    }
    const int b = t + h + 50;
    ACanvas.Rectangle(l, t, r, b);
    const int band = h / 4;  // ((H + 50) - 50) div 4
    ACanvas.Rectangle(l, t, r, t + band);
    Line(ACanvas, l + w / 4, t, l + w / 4, t + band);
    Line(ACanvas, r - w / 4, t, r - w / 4, t + band);
    Line(ACanvas, l, b - 60, r, b - 60);
    Line(ACanvas, l, b - 50, r, b - 50);
    Line(ACanvas, l + w / 4, b - 50, l + w / 4, b);
    Line(ACanvas, l + w / 2, b - 50, l + w / 2, b);
    Line(ACanvas, r - w / 4, b - 50, r - w / 4, b);
    Line(ACanvas, l + w / 4, b - 25, r, b - 25);
}
