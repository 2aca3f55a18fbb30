// Page geometry and page breaks of a printout.

#include "ganttprintpages.h"

#include <algorithm>
#include <cmath>

#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttindicator.h"
#include "ganttprintoptions.h"
#include "ganttprintprepare.h"
#include "ganttprintpreview.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "mathutil.h"

namespace {

// The smallest print zoom, the smallest that can be typed (0.25 %); smaller zooms print at
// it: a zero or negative scale would page forever.
constexpr double MinPrintZoom = 0.0025;

int PageCountOf(double AReal)
{
    // Rounds a fractional page count up to whole pages: 2.0 gives 2 and 2.1 gives 3. Non-finite or
    // huge values become MaxPrintPages + 1, so the too-many-pages check catches them. A count that
    // truncates below zero gives -1.
    if (!std::isfinite(AReal) || AReal > 1e9)
        return MaxPrintPages + 1;
    int n = static_cast<int>(Trunc64(AReal));
    if (AReal - n > 0)
        ++n;
    return n < 0 ? -1 : n;
}

} // namespace

TGanttPrintPages::TGanttPrintPages(TGanttPrintPreview* APrintPreview) : FPrintPreview(APrintPreview) {}

TPrintPreviewOptions* TGanttPrintPages::PrintPreviewOptions() const
{
    // Both accessors return null without a preview; most methods below use their results without
    // checking.
    return FPrintPreview ? FPrintPreview->PageSettings() : nullptr;
}

TGanttChart* TGanttPrintPages::Chart() const
{
    return FPrintPreview ? FPrintPreview->GanttChart() : nullptr;
}

QString TGanttPrintPages::PrepareResultMessage() const
{
    // Only the too-many-pages result has a message, and it names the page count computed by the
    // last preparation.
    if (FPrepareResult != TPrepareResult::rsToManyPages)
        return QString();
    return ResStr(TResId::rsPrintTooManyPages) + QStringLiteral("\n") + ResStr(TResId::rsPrintPageCountBefore) +
           QString::number(PageCount) + ResStr(TResId::rsPrintPageCountAfter);
}

void TGanttPrintPages::GetPrintDateRange(TDateTime& AStart, TDateTime& AEnd) const
{
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    TGanttChart* chart = Chart();
    // Without known bar dates the auto range runs from today less the left days to today plus ten
    // plus the right days. With bars it runs from the first bar start less the left days to the
    // last bar end plus the right days, truncated to whole days: bars from day 100.5 to 120.2 with
    // 3 days each side give 97 to 123.
    if (s->GanttRangeAuto) {
        const TDateTime today = Today();
        AStart = today - s->GanttRangeAutoDaysLeft;
        AEnd = today + 10 + s->GanttRangeAutoDaysRight;
        const TCustomTimeAxisView* view = PrintTimeAxisView(chart);
        if (view) {
            const TDateTime first = view->GetFirstBarStart();
            const TDateTime last = view->GetLastBarEnd();
            if (first > 0 && last > 0) {
                AStart = std::trunc(first - s->GanttRangeAutoDaysLeft);
                AEnd = std::trunc(last + s->GanttRangeAutoDaysRight);
                // In week mode one more week is added at the end.
                if (view->TimeMode() == TGanttChartTimeMode::tmWeek)
                    AEnd += 7;
            }
        }
    } else {
        AStart = std::trunc(s->GanttRangeStart);
        // One day is added to the fixed end, so the range covers the whole end day.
        AEnd = std::trunc(s->GanttRangeEnd) + 1;
    }
    // The dates are swapped if needed, so callers always get start no later than end.
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
}

void TGanttPrintPages::MarginBoundariesCheck(const TPrepareValues& AValues)
{
    TPrintPreviewOptions* s = PrintPreviewOptions();
    const TRect& N = AValues.NonPrintableMargin;
    const int W = AValues.FullPageMM.X;
    const int H = AValues.FullPageMM.Y;
    // top and bottom are references into the settings, so the clamps below change the stored
    // margins.
    int& top = s->MarginTopMM;
    int& bottom = s->MarginBottomMM;
    // Each vertical margin is kept between its own non-printable border and the page height less
    // the opposite border.
    top = std::min(std::max(top, N.Top), H - N.Bottom);
    bottom = std::min(std::max(bottom, N.Bottom), H - N.Top);
    // If the two margins together leave no room, the larger one is reset to a tenth of the page
    // plus its border: on a 297 mm page with 5 mm borders, top 200 and bottom 150 make 350 > 287,
    // so top becomes 29 + 5 = 34.
    if (top + bottom > H - N.Bottom - N.Top) {
        if (bottom < top)
            top = H / 10 + N.Top;
        else
            bottom = H / 10 + N.Bottom;
    }
    // A footer margin larger than the bottom margin is cut to half of it, or to the bottom margin
    // itself when that lies at its border.
    if (bottom < s->MarginFooterMM)
        s->MarginFooterMM = bottom <= N.Bottom ? bottom : bottom / 2;
    // The title margin cannot exceed the top margin. The header margin then drops to the title
    // margin when it exceeds the title margin plus the top border.
    if (top < s->MarginTitleMM)
        s->MarginTitleMM = top;
    if (s->MarginTitleMM < s->MarginHeaderMM - N.Top)
        s->MarginHeaderMM = s->MarginTitleMM;
    s->MarginLeftMM = std::max(s->MarginLeftMM, N.Left);
    s->MarginRightMM = std::max(s->MarginRightMM, N.Right);
    // In a second pass, no margin may lie inside its non-printable border.
    top = std::max(top, N.Top);
    s->MarginHeaderMM = std::max(s->MarginHeaderMM, N.Top);
    s->MarginTitleMM = std::max(s->MarginTitleMM, N.Top);
    bottom = std::max(bottom, N.Bottom);
    s->MarginFooterMM = std::max(s->MarginFooterMM, N.Bottom);
    // A horizontal margin wider than the printable width is reset to a tenth of the page width
    // plus a non-printable border.
    if (s->MarginLeftMM > W - N.Left - N.Right)
        s->MarginLeftMM = W / 10 + N.Right;
    if (s->MarginRightMM > W - N.Left - N.Right)
        s->MarginRightMM = W / 10 + N.Left;
}

void TGanttPrintPages::SetUp_SelectedColumns_And_DeviceColumns(TPrepareValues& V)
{
    TGanttChart* chart = Chart();
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    // All three lists are rebuilt on each call. Device widths are chart-pixel widths scaled by fx
    // and truncated, in visible-column order, with the indicator first when it is shown.
    V.DeviceColumnWidths.clear();
    V.PixelColumnWidths.clear();
    V.SelectedColumns.clear();
    const TGanttIndicatorColumn* indicator = chart->IndicatorColumn();
    auto add = [&V](int AWidth) {
        V.DeviceColumnWidths.push_back(static_cast<int>(Trunc64(AWidth * V.fx)));
        V.PixelColumnWidths.push_back(AWidth);
    };
    if (indicator->Visible())
        add(indicator->Width());
    const TGanttColumns* columns = chart->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->Items(i)->Visible())
            add(columns->Items(i)->Width());

    const QStringList& repeated = s->ColumnsOnEachPage();
    // The indicator's caption is matched case-sensitively, and the other columns' captions
    // case-insensitively.
    if (indicator->Visible() && repeated.contains(indicator->Caption(), Qt::CaseSensitive))
        V.SelectedColumns.push_back(0);
    // hidden counts the skipped columns, which turns i into an index among the visible widths:
    // with the indicator shown and one hidden column before column 2, that column's index is 2 + 1
    // - 1 = 2.
    int hidden = 0;
    for (int i = 0; i < columns->Count(); ++i) {
        const TGanttColumn* column = columns->Items(i);
        if (!column->Visible()) {
            ++hidden;
            continue;
        }
        if (repeated.contains(column->Caption(), Qt::CaseInsensitive))
            V.SelectedColumns.push_back(std::max(i + (indicator->Visible() ? 1 : 0) - hidden, 0));
    }
    V.RepeatedXOffset = 0;
    V.RepeatedOffsetOWidth = 0;
    // RepeatedXOffset sums the device widths of the repeated columns, and RepeatedOffsetOWidth
    // sums their chart-pixel widths.
    for (int k : V.SelectedColumns) {
        V.RepeatedXOffset += V.DeviceColumnWidths[static_cast<size_t>(k)];
        V.RepeatedOffsetOWidth += V.PixelColumnWidths[static_cast<size_t>(k)];
    }
    // The repeated header is the chart header plus one pixel, kept in chart pixels and scaled by
    // fy.
    V.RepeatedOffsetHeaderPX = chart->GetHeaderHeight() + 1;
    V.RepeatedOffsetHeader = V.RepeatedOffsetHeaderPX * V.fy;
}

void TGanttPrintPages::SetUp_ColumnBreaks(TPrepareValues& V)
{
    TGanttChart* chart = Chart();
    const TCustomTimeAxisView* view = PrintTimeAxisView(chart);
    if (!view)
        return;
    // The edges a page may end on: the table's column edges, then the time cells' edges
    // from the splitter on.
    std::vector<int> edges;
    // The edges start after the print border and add up the visible column widths, indicator
    // first.
    int x = chart->Drawer()->FPrintBorderWidth;
    if (chart->IndicatorColumn()->Visible())
        edges.push_back(x += chart->IndicatorColumn()->Width());
    for (int i = 0; i < chart->Columns()->Count(); ++i)
        if (chart->Columns()->Items(i)->Visible())
            edges.push_back(x += chart->Columns()->Items(i)->Width());
    const int cellsLeft = V.SplitterXPos;
    edges.push_back(cellsLeft);
    const int tableEnd = chart->GetTreePrintWidth();
    const int cell = view->GanttCellWidth();
    // P is the number of chart pixels one page holds across, at least one.
    const int P = std::max(V.GraphPrintAreaSize.X, 1);
    // A page right of the table carries the repeated columns first, unless they would
    // leave no room.
    const int R = V.RepeatedOffsetOWidth < P ? V.RepeatedOffsetOWidth : 0;

    // The offsets start with the first page's 0. The loop adds one cut per page and stops after
    // MaxPrintPages + 1 entries at most.
    V.PageSumColumnOffsets = {0};
    V.PageHClipCuts.clear();
    int start = 0;
    while (static_cast<int>(V.PageSumColumnOffsets.size()) <= MaxPrintPages) {
        // A page that starts at or past the table end loses R of its width to the repeated
        // columns.
        const bool repeat = !V.SelectedColumns.empty() && start >= tableEnd;
        const int end = start + P - (repeat ? R : 0);
        // The page that reaches the chart's right edge ends the walk with a zero cut.
        if (end >= V.GanttSize.X) {
            V.PageHClipCuts.push_back(0);
            break;
        }
        int cut = end;
        // In the time area the cut snaps back to the last whole cell edge: with cells starting at
        // 300, cells 20 wide and the page ending at 555, the cut is 300 + 12 × 20 = 540. In the
        // table the cut snaps to the last column edge after start. If no edge moves past start,
        // the page is cut at its full width.
        if (end > cellsLeft && cell > 0) {
            const int edge = cellsLeft + (end - cellsLeft) / cell * cell;
            if (edge > start)
                cut = edge;
        } else {
            for (int edge : edges)
                if (edge > start && edge <= end)
                    cut = edge;
        }
        // PageHClipCuts holds the width left unused at each page's right side.
        V.PageHClipCuts.push_back(end - cut);
        // Kept as the shortfall against whole pages: page n (from 0) starts at n P less it.
        V.PageSumColumnOffsets.push_back(static_cast<int>(V.PageSumColumnOffsets.size()) * P - cut);
        // The next page begins at the cut: with P 500 and a first cut at 480, the offset entry is
        // 1 × 500 - 480 = 20.
        start = cut;
    }
}

void TGanttPrintPages::SetUp_PageBreaks(TPrepareValues& V)
{
    TGanttChart* chart = Chart();
    const TCustomTimeAxisView* view = PrintTimeAxisView(chart);
    if (!view)
        return;
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    const int R = chart->GetRowsPrintHeight(view);
    const int P = std::max(V.GraphPrintAreaSize.Y, 1);
    int hh = s->HeaderOnEachPage ? chart->GetHeaderHeight() + 1 : 0;
    // A repeated header as high as a page leaves no room for rows: it is not repeated.
    if (hh >= P)
        hh = 0;
    const std::vector<TGanttRow*>& rows = chart->VisibleRows();
    // e is the height of the rows from row j to the last row, and r is the chart height not yet
    // placed on a page.
    int e = R;
    V.PageSumRowOffsets = {0};
    V.PageVClipCuts = {0};
    int r = V.GanttSize.Y;
    int total = 0;
    size_t j = 0;
    auto height = [&rows](size_t i) { return rows[i]->VisibleHeight(); };
    while (r > 0 && static_cast<int>(V.PageVClipCuts.size()) <= MaxPrintPages) {
        // After this step, r is what is left below this page, with the next page's header counted
        // in.
        r = r - P + hh;
        // r counts the next page's repeated header too: at r <= hh every row is placed, and
        // a further page would show the header alone.
        if (r <= hh)
            break;
        int l = 0;
        // The rows are measured against the chart left below this page, without the next
        // page's header: counted twice, every page would end a header's height early.
        const int left = r - hh;
        // The rows are examined only once the remainder falls within the rows part. j then skips
        // every row lying wholly above the page end, which leaves e as the height from the first
        // row that the page end cuts.
        if (left < R) {
            while (j < rows.size() && left <= e - height(j)) {
                e -= height(j);
                ++j;
            }
            // l is how much of that row lies above the page end; it is moved to the next page and
            // left blank here. With rows 30 high, 100 left below the page, and 10 rows of 300 in
            // all, e stops at 120 and l = 20.
            l = e - r + hh;
            // If the shift would reach a full page, one more row is taken off it.
            if (l >= P && j < rows.size()) {
                l -= height(j);
                e -= height(j);
                ++j;
            }
        }
        // The cut must move on, or the walk would never end: cut inside the row instead.
        if (l >= P - hh)
            l = 0;
        // The shift is added back into r, so the next page starts with the moved row.
        // PageSumRowOffsets gets the running sum of shifts, one entry per page start.
        total += l;
        r += l;
        V.PageSumRowOffsets.push_back(total);
        // The current page's clip cut is its shift, never negative, and a new 0 entry opens the
        // next page.
        V.PageVClipCuts.back() = std::max(l, 0);
        V.PageVClipCuts.push_back(0);
    }
    // With the time scale at the bottom and page breaks on, the last two pages get no cut.
    if (V.PageVClipCuts.size() >= 2 && s->ShowTimeScaleAtBottom && s->PageBreak) {
        V.PageVClipCuts[V.PageVClipCuts.size() - 1] = 0;
        V.PageVClipCuts[V.PageVClipCuts.size() - 2] = 0;
    }
}

void TGanttPrintPages::CalcMultiplePagesZoom(TPrepareValues& V, int AAcross, int ADown)
{
    // The pages counted by the layout, when known: repeated columns and headers add pages
    // that the chart's size alone does not show.
    const int a = AAcross > 0 ? AAcross
                              : std::max(1, static_cast<int>(std::ceil(V.GanttSize.X * V.zoomPrint /
                                                                       std::max(V.PrintablePageSizePX.X, 1) * V.fx)));
    // Without known counts, the pages are estimated from the chart size at the print zoom, rounded
    // up, and are at least one.
    const int d = ADown > 0 ? ADown
                            : std::max(1, static_cast<int>(std::ceil(V.GanttSize.Y * V.zoomPrint /
                                                                     std::max(V.PrintablePageSizePX.Y, 1) * V.fy)));
    // Each page gets an equal share of the panel, less 20 pixels of border and 10 pixels per page,
    // divided by the full page width: a 1000-wide panel, 3 pages across and 800-pixel pages give
    // (1000 - 20 - 30) / 3 / 800 ≈ 0.396.
    const double zx = ((PreviewPanelSize.width() - 20.0 - a * 10.0) / a) / std::max(V.FullPageSizePx.X, 1.0);
    const double zy = ((PreviewPanelSize.height() - 20.0 - d * 10.0) / d) / std::max(V.FullPageSizePx.Y, 1.0);
    // A panel too small for the pages still shows them, tiny.
    V.zoomPreview = std::max(std::min(zx, zy), 0.01);
    V.MultiplePagesZoomFactor = V.zoomPreview;
}

int TGanttPrintPages::GetBitmapPixelFormat(int AWidth, int AHeight) const
{
    // The result is bits per pixel for a page bitmap. A fixed setting wins; without a preview the
    // result is 8.
    if (!FPrintPreview)
        return 8;
    switch (FPrintPreview->PixelFormat) {
    case TGPPixelFormat::tgp8bit: return 8;
    case TGPPixelFormat::tgp16bit: return 16;
    case TGPPixelFormat::tgp24bit: return 24;
    case TGPPixelFormat::tgpPixelAuto:
        break;
    }
    // In auto mode, a side of 15000 pixels or more, or an area of 50 million pixels or more, gives
    // 8 bits. An area under 30 million gives 24 bits, and anything in between gives 16: 5000 ×
    // 7000 = 35 million gives 16.
    if (AWidth >= 15000 || AHeight >= 15000)
        return 8;
    const double area = static_cast<double>(AWidth) * AHeight;
    if (area < 30000000)
        return 24;
    if (area < 50000000)
        return 16;
    return 8;
}

void TGanttPrintPages::BuildPreviewPages()
{
    PreviewPages.clear();
    PreviewPages.reserve(static_cast<size_t>(std::max(PageCount, 0)));
    // Pages are listed row by row, so on 3 × 2 pages the fourth entry is page (1, 2); the list
    // index is later used as the page id.
    for (int y = 1; y <= Pages.Y; ++y)
        for (int x = 1; x <= Pages.X; ++x) {
            TPageInfo page;
            page.Page = TPoint(x, y);
            PreviewPages.push_back(std::move(page));
        }
}

void TGanttPrintPages::LayoutThumbnails(const TPrepareValues& AValues)
{
    const TPoint size = AValues.ResPageSize;
    // Thumbnails stack in one column centred at c, 20 pixels apart, the first one 10 pixels from
    // the top.
    const int c = (ThumbnailsPanelWidth - 18) / 2;
    for (size_t i = 0; i < PreviewPages.size(); ++i) {
        TPageInfo& page = PreviewPages[i];
        const int top = 10 + static_cast<int>(i) * (size.Y + 20);
        const TRect rect(c - size.X / 2, top, c + size.X / 2, top + size.Y);
        // Every page's empty-drawn flag is cleared, even when its bitmap is kept.
        page.thumbnailEmptyDrawn = false;
        // A thumbnail of the same size and place is still good.
        if (rect != page.thmbRect || page.thumbBitmapState != TPagePreviewBitmapState::bpsReady) {
            page.thumbBitmap = QImage();
            page.thumbBitmapState = TPagePreviewBitmapState::pbsEmpty;
        }
        page.thmbRect = rect;
    }
}

void TGanttPrintPages::LayoutAllPages(const TPrepareValues& AValues)
{
    const TPoint size = AValues.ResPageSize;
    // Pages sit side by side with 10 pixels before each, and o centres a row that is narrower than
    // the panel: two 300-pixel pages in an 800-pixel panel make 620, so o = 90 and page 2 starts
    // at 300 + 20 + 90 = 410.
    const int total = Pages.X * size.X + Pages.X * 10;
    const int o = total < PreviewPanelSize.width() ? (PreviewPanelSize.width() - total) / 2 : 0;
    for (TPageInfo& page : PreviewPages) {
        const int x = page.Page.X;
        const int y = page.Page.Y;
        const TRect rect((x - 1) * size.X + 10 * x + o, (y - 1) * size.Y + 10 * y, x * size.X + 10 * x + o,
                         y * size.Y + 10 * y + 10);
        page.whpBitmapShown = false;
        // As with the thumbnails, a ready bitmap at the same rectangle is kept; any other bitmap
        // is dropped.
        if (rect != page.whpRect || page.whpBitmapState != TPagePreviewBitmapState::bpsReady) {
            page.whpBitmap = QImage();
            page.whpBitmapState = TPagePreviewBitmapState::pbsEmpty;
        }
        page.whpRect = rect;
    }
}

namespace {

// The pages across and down that a fit option asks for (1 when it is off).
int AskedPagesAcross(const TPrintPreviewOptions& s)
{
    return s.ScaleToPagesWidth ? std::max(s.ScaleToPageWidthCount, 1) : 1;
}

int AskedPagesDown(const TPrintPreviewOptions& s)
{
    return s.ScaleToPagesHeight ? std::max(s.ScaleToPageHeightCount, 1) : 1;
}

// The chart's part of the page in mm: the page within its margins.
TRect PrintAreaMM(const TPrepareValues& V)
{
    const TRect& M = V.RealMargins;
    return TRect(M.Left, M.Top, V.FullPageMM.X - M.Right, V.FullPageMM.Y - M.Bottom);
}

} // namespace

TPrepareResult TGanttPrintPages::PreparePreview(const TDeviceCaps& ATarget, bool APrint, TPrepareValues& V,
                                                bool AKeepPagesArr, bool AKeepPageConstant)
{
    TPrintPreviewOptions* s = PrintPreviewOptions();
    TGanttChart* chart = Chart();
    // Without settings or a chart nothing is laid out and rsERROR is returned.
    if (!s || !chart) {
        FPrepareResult = TPrepareResult::rsERROR;
        return FPrepareResult;
    }
    FRowBottoms.clear();
    V.MultiplePagesZoomFactor = 1.0;
    V.RepeatedOffsetHeader = 0;
    V.RepeatedOffsetHeaderPX = 0;
    TDateTime rangeStart = 0;
    TDateTime rangeEnd = 0;
    GetPrintDateRange(rangeStart, rangeEnd);
    // The update guard lives until the function returns, so it covers every chart change below.
    TChartUpdateGuard update(chart);

    // The chart size and splitter are measured once here and shared by the layout pass and the
    // drawing pass.
    PrepareChartSize(V, rangeStart, rangeEnd);
    // The identity check against PrinterCaps decides the path: for the printer itself, geometry
    // and layout come straight from it.
    if (ATarget == PrinterCaps) {
        PrepareGeometry(ATarget, APrint, V);
        LayOutPages(V);
    } else {
        // The pages are laid out for the printer and only drawn on the target: the preview
        // and its thumbnails show the printed pages, row for row, with the printer's page
        // count, so that the page shown and the pages named are the pages printed.
        TPrepareValues layout;
        layout.GanttSize = V.GanttSize;
        layout.SplitterXPos = V.SplitterXPos;
        PrepareGeometry(PrinterCaps, true, layout);
        LayOutPages(layout);
        // The target's own geometry supplies page size, margins, factors and device column widths
        // at its fx. Only the chart-pixel layout and the print zoom are copied from the printer
        // pass.
        PrepareGeometry(ATarget, APrint, V);
        SetUp_SelectedColumns_And_DeviceColumns(V);
        V.zoomPrint = layout.zoomPrint;
        V.GraphPrintAreaSize = layout.GraphPrintAreaSize;
        V.PageChartSize = layout.PageChartSize;
        V.GraphFirstPageX = layout.GraphFirstPageX;
        V.PageSumRowOffsets = layout.PageSumRowOffsets;
        V.PageVClipCuts = layout.PageVClipCuts;
        V.PageSumColumnOffsets = layout.PageSumColumnOffsets;
        V.PageHClipCuts = layout.PageHClipCuts;
    }
    // Now that the page counts are known, the multiple-pages view refits its zoom to them.
    if (V.IsMultiplePages && !V.IsThumbnail) {
        CalcMultiplePagesZoom(V, Pages.X, Pages.Y);
        V.PrinterPageSizePXZoomed = ScalePoint(V.PrinterPageSizePX, V.zoomPreview);
        V.PageSize = ScalePoint(V.FullPageSize, V.zoomPreview);
    }
    PrepareAreas(ATarget, V);
    // The product is computed in double and capped at 1e9, so it cannot overflow int;
    // PreparePageList then rejects counts above MaxPrintPages.
    PageCount = static_cast<int>(std::min(static_cast<double>(Pages.X) * Pages.Y, 1e9));
    PreparePageList(V, APrint, AKeepPagesArr, AKeepPageConstant);
    // Prepared is set even for the too-many-pages result; the returned value tells the two apart.
    Prepared = true;
    return FPrepareResult;
}

void TGanttPrintPages::LayOutPages(TPrepareValues& V)
{
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    // The order matters here. Repeated columns must be known before the breaks are cut, the breaks
    // before the fitted zoom, and the fit or count before PageChartSize.
    SetUp_SelectedColumns_And_DeviceColumns(V);
    TBreakOffsets breaks = PrepareBreaks(V, V.zoomPrint);
    V.zoomPrint = FittedZoom(V, breaks, 0);
    if (s->FitToPage || s->ScaleToPagesWidth || s->ScaleToPagesHeight)
        FitToAskedPages(V, breaks);
    else
        CountPages(V, breaks);
    // PageChartSize is how many chart pixels one page shows: printable pixels divided by zoom
    // times factor.
    V.PageChartSize = TRealPt{V.PrintablePageSizePX.X / (V.zoomPrint * V.fx), V.PrintablePageSizePX.Y / (V.zoomPrint * V.fy)};
}

void TGanttPrintPages::PrepareChartSize(TPrepareValues& V, TDateTime ARangeStart, TDateTime ARangeEnd)
{
    TPrintPreviewOptions* s = PrintPreviewOptions();
    TGanttChart* chart = Chart();
    TGanttDrawer* drawer = chart->Drawer();
    // The drawer takes the border width, zero when the border is hidden, before the graph is
    // measured, and the column edges start after it.
    drawer->FPrintBorderWidth = s->BorderVisible ? s->BorderWidth : 0;
    drawer->FPrintBorderColor = s->BorderColor;

    TCustomTimeAxisView* view = PrintTimeAxisView(chart);
    V.GanttSize = TPoint();
    V.SplitterXPos = 0;
    // Without a time-axis view the chart size stays 0 × 0 and the splitter sits at 0.
    if (view) {
        view->SetStartDate(ARangeStart);
        view->SetShowTimeScaleAtBottom(s->ShowTimeScaleAtBottom);
        drawer->FPrintFixedLabel = s->PrintFixedLabel;
        drawer->FPrintConnections = s->PrintConnections;
        V.GanttSize =
            chart->GetGraphSize(FPrintPreview->PrintTable, FPrintPreview->PrintGraph, ARangeStart, ARangeEnd, true);
        V.SplitterXPos = chart->GetTreePrintWidth() + chart->GetSplitterWidth();
    }
}

void TGanttPrintPages::PrepareGeometry(const TDeviceCaps& ATarget, bool APrint, TPrepareValues& V)
{
    TPrintPreviewOptions* s = PrintPreviewOptions();
    // Page millimetres always come from the printer, while pixel sizes and ratios come from the
    // target.
    V.FullPageMM = GetPageSizeMM(PrinterCaps);
    V.FullPageSize = GetPageSizePx(ATarget);
    V.FullPageSizePx = MMToPixelsF(ATarget, V.FullPageMM);
    V.GraphRatio = GetScreenToDeviceFactors(ATarget);
    V.zoomPreview = s->PreviewZoom > 0 ? s->PreviewZoom : 1.0;

    // The preview zoom is the stored zoom, or a fit to the main panel width less 38 pixels.
    // Printing overrides it with 1, and thumbnails override both with a fit to the thumbnail panel
    // less 40.
    if (s->PreviewZoomMode == TPreviewZoomMode::pzmFitToPageWidth)
        V.zoomPreview = std::max(MainPanelWidth - 38, 20) / std::max(V.FullPageSizePx.X, 1.0);
    if (APrint)
        V.zoomPreview = 1.0;
    if (V.IsThumbnail)
        V.zoomPreview = std::max(ThumbnailsPanelWidth - 40, 1) / std::max(V.FullPageSizePx.X, 1.0);

    V.GraphSizeNotZoomed = TRealPt{V.FullPageSize.X * V.GraphRatio.X, V.FullPageSize.Y * V.GraphRatio.Y};
    // fx and fy convert chart pixels to target pixels; a zero graph size keeps them at 1.
    V.fx = V.GraphSizeNotZoomed.X != 0 ? V.FullPageSize.X / V.GraphSizeNotZoomed.X : 1.0;
    V.fy = V.GraphSizeNotZoomed.Y != 0 ? V.FullPageSize.Y / V.GraphSizeNotZoomed.Y : 1.0;

    const TDeviceCaps& P = PrinterCaps;
    const TPoint unprintableTopLeft = P.PhysicalOffset;
    // The printer's unprintable border at the bottom right is the physical size less the offset
    // and the printable size, converted to mm with the top left.
    const TPoint unprintableBottomRight(P.PhysicalSize.X - P.PhysicalOffset.X - P.SizePx.X,
                                        P.PhysicalSize.Y - P.PhysicalOffset.Y - P.SizePx.Y);
    TPoint nTopLeft;
    TPoint nBottomRight;
    PixelsToMM(P, unprintableTopLeft, nTopLeft);
    PixelsToMM(P, unprintableBottomRight, nBottomRight);
    V.NonPrintableMargin = TRect(nTopLeft.X, nTopLeft.Y, nBottomRight.X, nBottomRight.Y);

    // Thumbnails leave the stored margins untouched.
    if (!V.IsThumbnail)
        MarginBoundariesCheck(V);

    V.PrinterPageSizePX = MMToPixels(ATarget, GetPageSizeMM(P));
    const TRect& N = V.NonPrintableMargin;
    // Margins are measured from the printable area: a border smaller than the margin is
    // subtracted, and otherwise the margin is kept. A margin of 10 with a border of 4 gives 6; a
    // margin of 3 with a border of 4 stays 3.
    auto reduce = [](int AMargin, int ABorder) { return AMargin > ABorder ? AMargin - ABorder : AMargin; };
    V.RealMargins = TRect(reduce(s->MarginLeftMM, N.Left), reduce(s->MarginTopMM, N.Top),
                          reduce(s->MarginRightMM, N.Right), reduce(s->MarginBottomMM, N.Bottom));
    V.RealMarginHeader = reduce(s->MarginHeaderMM, N.Top);
    V.RealMarginTitle = s->MarginTitleMM;
    V.RealMarginFooter = s->MarginFooterMM;
    MarginLeft = MMToPixelsX(ATarget, V.RealMargins.Left);
    MarginRight = MMToPixelsX(ATarget, V.RealMargins.Right);
    MarginTop = MMToPixelsY(ATarget, V.RealMargins.Top);
    MarginBottom = MMToPixelsY(ATarget, V.RealMargins.Bottom);
    V.PrintablePageSizePX =
        TPoint(V.PrinterPageSizePX.X - (MarginLeft + MarginRight), V.PrinterPageSizePX.Y - (MarginTop + MarginBottom));
    // When the margins leave 10 pixels or less across (or down), those margins are dropped and the
    // full page width (or height) is used.
    if (V.PrintablePageSizePX.X <= 10) {
        MarginLeft = MarginRight = 0;
        V.RealMargins.Left = V.RealMargins.Right = 0;
        V.PrintablePageSizePX.X = V.PrinterPageSizePX.X;
    }
    if (V.PrintablePageSizePX.Y <= 10) {
        MarginTop = MarginBottom = 0;
        V.RealMargins.Top = V.RealMargins.Bottom = 0;
        V.PrintablePageSizePX.Y = V.PrinterPageSizePX.Y;
    }
    // A page without room (no paper) still lays out, on one pixel.
    V.PrintablePageSizePX.X = std::max(V.PrintablePageSizePX.X, 1);
    V.PrintablePageSizePX.Y = std::max(V.PrintablePageSizePX.Y, 1);

    // The print zoom is the stored zoom, raised to at least MinPrintZoom, or 1.0 when the stored
    // zoom is not positive or not finite.
    V.zoomPrint = std::isfinite(s->Zoom) && s->Zoom > 0 ? std::max(s->Zoom, MinPrintZoom) : 1.0;
    // Here the multiple-pages zoom uses estimated counts; PreparePreview refits it once the pages
    // are counted.
    if (V.IsMultiplePages && !V.IsThumbnail)
        CalcMultiplePagesZoom(V);
    V.PrinterPageSizePXZoomed = ScalePoint(V.PrinterPageSizePX, V.zoomPreview);
    V.PageSize = ScalePoint(V.FullPageSize, V.zoomPreview);
}

TGanttPrintPages::TBreakOffsets TGanttPrintPages::PrepareBreaks(TPrepareValues& V, double AZoom)
{
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    // The whole chart pixels a page's chart area holds at this zoom, at the scale the page is
    // drawn and the pages are counted at: a cut lies where the page ends, so no row loses
    // its bottom to the page's edge and no sliver of the next row shows below it. (The area
    // in whole millimetres divided by the zoom would miss the page by up to 1.6 chart pixels.)
    auto fits = [AZoom](int APixels, double AFactor) {
        // The small tolerance keeps an exact fit from flooring one pixel short: 1000 pixels at
        // zoom 0.5 and factor 2 give 1000 even with rounding error.
        return static_cast<int>(std::floor(APixels / (AZoom * AFactor) + 1e-6));
    };
    V.GraphPrintAreaSize = TPoint(fits(V.PrintablePageSizePX.X, V.fx), fits(V.PrintablePageSizePX.Y, V.fy));
    V.PageSumRowOffsets.clear();
    V.PageVClipCuts.clear();
    V.PageSumColumnOffsets.clear();
    V.PageHClipCuts.clear();
    if (s->PageBreak)
        SetUp_PageBreaks(V);
    // Column breaks are not cut when fitting to one page.
    if (s->ColumnBreak && !s->FitToPage)
        SetUp_ColumnBreaks(V);
    TBreakOffsets breaks;
    // Each returned break total is the last running offset, that is the extra chart pixels the
    // cuts add, or 0 when that break kind is off.
    breaks.Rows = s->PageBreak && !V.PageSumRowOffsets.empty() ? V.PageSumRowOffsets.back() : 0;
    breaks.Columns = s->ColumnBreak && !V.PageSumColumnOffsets.empty() ? V.PageSumColumnOffsets.back() : 0;
    return breaks;
}

double TGanttPrintPages::FittedZoom(const TPrepareValues& V, const TBreakOffsets& ABreaks, int AHeader) const
{
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    const int wc = AskedPagesAcross(*s);
    const int hc = AskedPagesDown(*s);
    const int S = ABreaks.Rows;
    const int Vc = ABreaks.Columns;
    // Every page column but the first repeats the repeated columns: their width is fitted too
    // (column breaks count it in their cuts).
    const bool cutColumns = s->ColumnBreak && !s->FitToPage;
    const int repeatedWidth = cutColumns ? 0 : (wc - 1) * V.RepeatedOffsetOWidth;
    // A chart of no size has nothing to fit and keeps its zoom.
    const bool canFitX = V.GanttSize.X + Vc > 0 && V.GanttSize.X > 0;
    const bool canFitY = V.GanttSize.Y + S + AHeader > 0 && V.GanttSize.Y > 0;
    // The fit zoom is the asked pages' printable chart pixels over the chart plus breaks and
    // repeated columns, less one chart pixel's worth: 2000 printable pixels, fx 1, one page and a
    // 1000-pixel chart give 2.0 - 0.001 = 1.999.
    const double ZW = canFitX ? (V.PrintablePageSizePX.X * wc / V.fx) / (V.GanttSize.X + Vc + repeatedWidth) -
                                    1.0 / V.GanttSize.X / V.fx
                              : V.zoomPrint;
    const double ZH = canFitY ? (V.PrintablePageSizePX.Y * hc / V.fy) / (V.GanttSize.Y + S + AHeader) -
                                    1.0 / V.GanttSize.Y / V.fy
                              : V.zoomPrint;
    // By the order of assignment, the height fit wins over the width fit, and both win over
    // fit-to-page.
    double z = V.zoomPrint;
    if (s->FitToPage)
        z = std::min(ZW, ZH);
    if (s->ScaleToPagesWidth)
        z = ZW;
    if (s->ScaleToPagesHeight)
        z = ZH;
    // Non-finite or tiny zooms fall back to MinPrintZoom.
    return std::isfinite(z) && z >= MinPrintZoom ? z : MinPrintZoom;
}

void TGanttPrintPages::CountPages(TPrepareValues& V, const TBreakOffsets& ABreaks)
{
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    const int S = ABreaks.Rows;
    const int Vc = ABreaks.Columns;
    // The raw counts are chart plus breaks at the print zoom, divided by the printable pixels.
    PagesReal.X = (V.GanttSize.X + Vc) * V.zoomPrint / V.PrintablePageSizePX.X * V.fx;
    PagesReal.Y = (V.GanttSize.Y + S) * V.zoomPrint / V.PrintablePageSizePX.Y * V.fy;
    // This is the one-based page across on which the splitter, and so the graph, starts.
    V.GraphFirstPageX =
        static_cast<int>(Trunc64((Vc + V.SplitterXPos) * V.zoomPrint / V.PrintablePageSizePX.X * V.fx)) + 1;
    const bool cutColumns = s->ColumnBreak && !s->FitToPage;
    if (cutColumns && !V.PageHClipCuts.empty() && static_cast<int>(V.PageHClipCuts.size()) <= MaxPrintPages) {
        // Each cut starts a page: the count follows the cuts, so no page is left blank and
        // none is missing. The repeated columns start on the first page right of the table.
        PagesReal.X = static_cast<double>(V.PageHClipCuts.size());
        const int tableEnd = Chart()->GetTreePrintWidth();
        const int Pw = std::max(V.GraphPrintAreaSize.X, 1);
        // With cuts, it counts the pages whose start lies left of the table end.
        V.GraphFirstPageX = 0;
        for (size_t n = 0; n < V.PageSumColumnOffsets.size(); ++n)
            if (static_cast<int>(n) * Pw - V.PageSumColumnOffsets[n] < tableEnd)
                ++V.GraphFirstPageX;
    } else if (!V.SelectedColumns.empty()) {
        const int Pw = std::max(V.GraphPrintAreaSize.X, 1);
        // Without cuts, each page after the graph's first page loses the repeated columns' width;
        // if those columns would fill a page, they are left out of the count.
        int d = Pw - V.RepeatedOffsetOWidth;
        if (d <= 0)
            d = Pw;
        PagesReal.X =
            std::trunc(static_cast<double>(V.GanttSize.X + d - V.GraphFirstPageX * Pw - 1) / d) + V.GraphFirstPageX;
    }
    const int Ph = V.GraphPrintAreaSize.Y;
    // With page breaks, the count down is the number of cut entries.
    if (s->PageBreak && !V.PageVClipCuts.empty() && static_cast<int>(V.PageVClipCuts.size()) <= MaxPrintPages) {
        PagesReal.Y = static_cast<double>(V.PageVClipCuts.size());
    } else if (s->HeaderOnEachPage && PagesReal.Y > 1 && Ph > V.RepeatedOffsetHeaderPX) {
        // A repeated header needs room for rows below it on every page.
        if (s->PageBreak)
            PagesReal.Y =
                std::trunc((S + V.GanttSize.Y + std::trunc(PagesReal.Y - 1) * V.RepeatedOffsetHeaderPX + Ph) /
                           static_cast<double>(Ph));
        else
            PagesReal.Y = std::trunc(static_cast<double>(V.GanttSize.Y - V.RepeatedOffsetHeaderPX - 1) /
                                     (Ph - V.RepeatedOffsetHeaderPX)) +
                          1;
    }
    Pages = TPoint(PageCountOf(PagesReal.X), PageCountOf(PagesReal.Y));
    // An empty printout is one empty page.
    Pages.X = std::max(Pages.X, 1);
    Pages.Y = std::max(Pages.Y, 1);
}

void TGanttPrintPages::FitToAskedPages(TPrepareValues& V, TBreakOffsets& ABreaks)
{
    // Breaks and page counts hold at the zoom the pages are printed at, not at the asked
    // one. Cut again at the fitted zoom, twice more with the fit taking those cuts and the
    // repeated headers into account, then shrink the chart step by step until the cuts fit
    // the asked pages: a chart never spills onto more pages than asked, nor is a row left off.
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    const int wc = AskedPagesAcross(*s);
    const int hc = AskedPagesDown(*s);
    // This adds the repeated headers of every asked page below the first: 3 pages down with a
    // 40-pixel header give 2 × 41 = 82.
    const int header = s->HeaderOnEachPage ? (hc - 1) * (Chart()->GetHeaderHeight() + 1) : 0;
    // The refitting is needed only when breaks or repeated headers change with the zoom; otherwise
    // the first fit stands.
    if (s->PageBreak || s->ColumnBreak || s->HeaderOnEachPage)
        for (int i = 0; i < 2; ++i) {
            ABreaks = PrepareBreaks(V, V.zoomPrint);
            V.zoomPrint = FittedZoom(V, ABreaks, header);
        }
    // The height goal is checked first, then the width goal; fit-to-page asks for a single page.
    auto fitsAsked = [&] {
        if (s->ScaleToPagesHeight)
            return Pages.Y <= hc;
        if (s->ScaleToPagesWidth)
            return Pages.X <= wc;
        return Pages.X <= 1 && Pages.Y <= 1;
    };
    // The loop takes at most 400 steps of 1 % and stops at the minimum zoom; 0.99 to the power 400
    // shrinks the zoom to about 1.8 % of its start.
    for (int i = 0; i < 400; ++i) {
        ABreaks = PrepareBreaks(V, V.zoomPrint);
        CountPages(V, ABreaks);
        if (fitsAsked() || V.zoomPrint <= MinPrintZoom)
            break;
        V.zoomPrint = std::max(V.zoomPrint * 0.99, MinPrintZoom);
    }
}

void TGanttPrintPages::PrepareAreas(const TDeviceCaps& ATarget, TPrepareValues& V)
{
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    const int H = V.FullPageMM.Y;
    const TRect printArea = PrintAreaMM(V);
    // The bands in mm are: header from the header margin to the title margin, title from there to
    // the print area top, and footer from the print area bottom to the footer margin above the
    // page bottom.
    const TRect headerArea(printArea.Left, V.RealMarginHeader, printArea.Right, V.RealMarginTitle);
    const TRect titleArea(printArea.Left, V.RealMarginTitle, printArea.Right, printArea.Top);
    const TRect footerArea(printArea.Left, printArea.Bottom, printArea.Right, H - s->MarginFooterMM);
    auto toPx = [&ATarget, &V](const TRect& AMM) {
        return TRect(ScalePoint(MMToPixels(ATarget, AMM.TopLeft()), V.zoomPreview),
                     ScalePoint(MMToPixels(ATarget, AMM.BottomRight()), V.zoomPreview));
    };
    V.PrintAreaBorders = V.RealMargins;
    V.PrintArea = toPx(printArea);
    V.PrintAreaBorders = toPx(V.PrintAreaBorders);
    V.PrintAreaSize = RectSize(V.PrintArea);
    auto band = [&ATarget, &V](const TRect& AMM, TRect& AUnzoomed, TRect& AZoomed, TPoint& APrintSize) {
        AUnzoomed = TRect(MMToPixels(ATarget, AMM.TopLeft()), MMToPixels(ATarget, AMM.BottomRight()));
        AZoomed =
            TRect(ScalePoint(AUnzoomed.TopLeft(), V.zoomPreview), ScalePoint(AUnzoomed.BottomRight(), V.zoomPreview));
        // The print sizes are the unzoomed pixel sizes turned into chart pixels through
        // GraphRatio.
        APrintSize = ScalePointXY(RectSize(AUnzoomed), V.GraphRatio);
    };
    band(headerArea, V.PageHeaderAreaUnzoomed, V.PageHeaderArea, V.HeaderPrintSize);
    band(footerArea, V.PageFooterAreaUnzoomed, V.PageFooterArea, V.FooterPrintSize);
    band(titleArea, V.PageTitleAreaUnzoomed, V.PageTitleArea, V.TitlePrintSize);
    // GraphSize is the page in chart pixels at the print zoom.
    V.GraphSize = TRealPt{V.GraphSizeNotZoomed.X / V.zoomPrint, V.GraphSizeNotZoomed.Y / V.zoomPrint};
}

void TGanttPrintPages::PreparePageList(TPrepareValues& V, bool APrint, bool AKeepPagesArr, bool AKeepPageConstant)
{
    // With too many pages nothing is built, and the page list keeps its old entries.
    if (PageCount > MaxPrintPages) {
        FPrepareResult = TPrepareResult::rsToManyPages;
        return;
    }
    V.ResPageSize = V.PrinterPageSizePXZoomed;
    if (!AKeepPagesArr) {
        // A fresh list returns to the first page unless told to keep it. The page id is clamped to
        // the new count either way: id 7 on 5 pages becomes 4.
        if (!V.IsThumbnail && !AKeepPageConstant) {
            CurPage = TPoint(1, 1);
            CurPageID = 0;
        }
        CurPageID = std::max(std::min(CurPageID, PageCount - 1), 0);
        ClearPreviewPages();
        BuildPreviewPages();
        if (V.IsThumbnail)
            LayoutThumbnails(V);
        else if (!APrint)
            LayoutAllPages(V);
    } else {
        // When the list is kept, only the preview bitmaps are dropped, so each page is drawn
        // again.
        for (TPageInfo& page : PreviewPages) {
            page.prvBitmap = QImage();
            page.prvBitmapState = TPagePreviewBitmapState::pbsEmpty;
            page.thumbnailEmptyDrawn = false;
        }
        // Thumbnails and the all-pages view follow their panels' new sizes.
        if (V.IsThumbnail)
            LayoutThumbnails(V);
        else if (V.IsMultiplePages && !APrint)
            LayoutAllPages(V);
    }
    FPrepareResult = TPrepareResult::rsOK;
}
