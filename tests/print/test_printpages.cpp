/*
 * Checks how a print sample's chart is laid out on pages. The tests cover margin bands and scale,
 * the page counts the fit options give, and where row and column breaks fall. They also cover
 * degenerate settings, the page limit, repeated columns, the date range, margin clamping, bitmap
 * formats, unit rounding and a legend beside the chart. Each test builds a TPrintSample and calls
 * Prepare with screen device caps before reading PrepValues_Preview. Tests that call helpers
 * directly skip Prepare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ganttlegend.h"
#include "printfixture.h"

using namespace printfixture;

namespace {

// The chart y at which page row n (from 0) begins, in chart pixels.
int PageRowStart(const TPrepareValues& V, int n)
{
    // Page row n starts n full print heights down, less the shift the breaks have built up before
    // it. Example: height 480, n = 2, offset 30 gives 930.
    return n * V.GraphPrintAreaSize.Y - V.PageSumRowOffsets[static_cast<size_t>(n)];
}

// Fit to one page, to wc pages wide or to hc pages high.
void SetFit(TPrintPreviewOptions& S, bool AFit, bool AWidth, bool AHeight, int AWc, int AHc)
{
    // Sets the three fit switches together so one case never inherits another's flags.
    S.FitToPage = AFit;
    S.ScaleToPagesWidth = AWidth;
    S.ScaleToPagesHeight = AHeight;
    S.ScaleToPageWidthCount = AWc;
    S.ScaleToPageHeightCount = AHc;
}

} // namespace

TEST(PrintPages, BandsAndScaleFollowTheMarginsAndTheTarget)
{
    TPrintSample sample(8);
    ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
    const TPrepareValues& v = sample.Pages.PrepValues_Preview;
    // 5 mm of each margin lie on the printer's unprintable border.
    EXPECT_EQ(v.NonPrintableMargin, TRect(5, 5, 5, 5));
    // Margins of 5 mm are converted at 3.78 px per mm: 5 mm is 18.9 px, rounded to 19.
    EXPECT_EQ(v.RealMargins, TRect(5, 35, 5, 15));
    // A4 landscape, 297 × 210 mm, less the 5 mm unprintable border on each side.
    EXPECT_EQ(v.FullPageMM, TPoint(287, 200));
    // Screen pixels per mm over chart units per mm.
    EXPECT_DOUBLE_EQ(v.fx, 3.78 / 3.2);
    // (5, 35, 282, 185) mm at 3.78 px per mm; header from 10 - 5 mm to the title at 25 mm
    // (94.5 rounds to 94), title down to the chart, footer from the chart to 5 mm above the
    // page's bottom.
    EXPECT_EQ(v.PrintArea, TRect(19, 132, 1066, 699));
    EXPECT_EQ(v.PageHeaderArea, TRect(19, 19, 1066, 94));
    EXPECT_EQ(v.PageTitleArea, TRect(19, 94, 1066, 132));
    // 195 mm × 3.78 = 737.1, rounded to 737.
    EXPECT_EQ(v.PageFooterArea, TRect(19, 699, 1066, 737));
    // 38 is both side margins (2 × 19); 57 is the 15 mm bottom margin (56.7 rounded up).
    EXPECT_EQ(v.PrintablePageSizePX, TPoint(1085 - 38, 756 - 132 - 57));
    // 282 − 5 = 277 mm wide and 185 − 35 = 150 mm high; 277 × 3.2 = 886.4 gives 886.
    EXPECT_EQ(v.GraphPrintAreaSize, TPoint(886, 480));  // (277, 150) mm in 1/3.2 mm
    // 287 × 3.78 = 1084.86 gives 1085; 200 × 3.78 = 756.
    EXPECT_EQ(v.ResPageSize, TPoint(1085, 756));
}

TEST(PrintPages, FitsScaleTheChartOntoTheAskedPages)
{
    struct TCase {
        const char* name;
        bool fit, width, height;
        int wc, hc;
        TPoint pages;
    };
    // A page count of 0 in a case means that axis is left unchecked. When the height count is set,
    // it decides the layout over fit-to-page and over the width count.
    const TCase cases[] = {
        {"fit to one page", true, false, false, 1, 1, {1, 1}},
        {"three pages across", false, true, false, 3, 1, {3, 0}},
        {"two pages down", false, false, true, 1, 2, {0, 2}},
        {"fit and height: the height wins", true, false, true, 1, 4, {0, 4}},
        {"both counts: the height wins", false, true, true, 2, 3, {0, 3}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPrintSample sample(120);
        TPrintPreviewOptions* s = sample.Settings();
        SetFit(*s, c.fit, c.width, c.height, c.wc, c.hc);
        ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
        // Only the axes a case fixes are compared; the other follows from the chart's aspect.
        if (c.pages.X) {
            EXPECT_EQ(sample.Pages.Pages.X, c.pages.X);
        }
        if (c.pages.Y) {
            EXPECT_EQ(sample.Pages.Pages.Y, c.pages.Y);
        }
        EXPECT_EQ(sample.Pages.PageCount, sample.Pages.Pages.X * sample.Pages.Pages.Y);
        // Every page gets exactly one preview entry.
        EXPECT_EQ(static_cast<int>(sample.Pages.PreviewPages.size()), sample.Pages.PageCount);
    }
}

TEST(PrintPages, RowBreaksFallBetweenRowsAndColumnBreaksOnEdges)
{
    TPrintSample sample(60);
    TPrintPreviewOptions* s = sample.Settings();
    s->PageBreak = true;
    s->ColumnBreak = true;
    s->Zoom = 1.3;
    ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
    const TPrepareValues& v = sample.Pages.PrepValues_Preview;
    ASSERT_GE(sample.Pages.Pages.Y, 3);
    ASSERT_EQ(v.PageSumRowOffsets.size(), v.PageVClipCuts.size());
    // Rows begin below the chart header and the print border and are 25 px high, so an inner break
    // must fall on a multiple of 25 from here.
    const int rowsTop = sample.Chart.GetHeaderHeight() + sample.Chart.Drawer()->FPrintBorderWidth;
    // Inner page rows only: row 0 always starts at 0, and the last offsets entry has no following
    // page to compare with.
    for (int n = 1; n + 1 < static_cast<int>(v.PageSumRowOffsets.size()); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ((PageRowStart(v, n) - rowsTop) % 25, 0);
        // What a page cuts off at its bottom is what the next one starts with.
        EXPECT_EQ(v.PageSumRowOffsets[static_cast<size_t>(n)] - v.PageSumRowOffsets[static_cast<size_t>(n - 1)],
                  v.PageVClipCuts[static_cast<size_t>(n - 1)]);
    }
    // Column cuts: the table's columns end at 1 + 160 + 90 (+ border); time cells are 25 wide
    // after that.
    ASSERT_GE(sample.Pages.Pages.X, 2);
    const int tree = sample.Chart.GetTreePrintWidth();
    for (int n = 1; n + 1 < static_cast<int>(v.PageSumColumnOffsets.size()); ++n) {
        // Start x of page column n, computed the same way as PageRowStart.
        const int x = n * v.GraphPrintAreaSize.X - v.PageSumColumnOffsets[static_cast<size_t>(n)];
        SCOPED_TRACE(x);
        // Breaks inside the table part are not checked; only starts in the time scale must fall on
        // a cell edge.
        if (x >= tree) {
            EXPECT_EQ((x - tree) % sample.Chart.GanttChartView()->GanttCellWidth(), 0);
        }
    }
}

TEST(PrintPages, FittedPagesHoldEveryRowOnceAndNoneIsEmpty)
{
    // The breaks must be cut at the zoom the pages are printed at: cut at the asked zoom, a
    // long chart fitted onto few pages came out as hundreds of pages, most of them blank.
    struct TCase {
        const char* name;
        int rows;
        bool fit, width, height;
        int wc, hc;
        bool breaks, header;
    };
    const TCase cases[] = {
        {"one page", 150, true, false, false, 1, 1, false, false},
        {"one page, breaks and header", 150, true, false, false, 1, 1, true, true},
        {"two pages wide, breaks and header", 150, false, true, false, 2, 1, true, true},
        {"three pages high", 150, false, false, true, 1, 3, false, false},
        {"three pages high, breaks", 150, false, false, true, 1, 3, true, false},
        {"three pages high, breaks and header", 150, false, false, true, 1, 3, true, true},
        {"2 x 3: the height wins, breaks and header", 150, false, true, true, 2, 3, true, true},
        {"twelve pages high, breaks and header", 1200, false, false, true, 1, 12, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPrintSample sample(c.rows);
        TPrintPreviewOptions* s = sample.Settings();
        SetFit(*s, c.fit, c.width, c.height, c.wc, c.hc);
        s->PageBreak = s->ColumnBreak = c.breaks;
        s->HeaderOnEachPage = c.header;
        ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
        const TPrepareValues& v = sample.Pages.PrepValues_Preview;
        const TPoint pages = sample.Pages.Pages;
        if (c.height) {
            EXPECT_LE(pages.Y, c.hc);
        } else if (c.width) {
            EXPECT_LE(pages.X, c.wc);
        } else {
            EXPECT_EQ(pages, TPoint(1, 1));
        }
        EXPECT_EQ(static_cast<int>(sample.Pages.PreviewPages.size()), pages.X * pages.Y);

        // The chart y range each page row shows below its repeated header.
        const int P = v.GraphPrintAreaSize.Y;
        // The repeated header only takes room when it is switched on and there is more than one
        // page row.
        const int hh = c.header && pages.Y > 1 ? v.RepeatedOffsetHeaderPX : 0;
        std::vector<std::pair<int, int>> shown;
        for (int k = 0; k < pages.Y; ++k) {
            const int offset = c.breaks ? v.PageSumRowOffsets.at(static_cast<size_t>(k)) : 0;
            const int clip = c.breaks ? v.PageVClipCuts.at(static_cast<size_t>(k)) : 0;
            // Each later page moves up by the accumulated break offset and loses the header height
            // once per earlier non-first page. Example: P = 480, hh = 40, k = 1, offset 10 gives
            // top 470.
            const int top = k == 0 ? 0 : k * P - offset - (k - 1) * hh;
            // A page shows P rows of chart, less the repeated header on every page but the first
            // and less the part cut off at its bottom.
            shown.emplace_back(top, top + P - (k == 0 ? 0 : hh) - clip);
        }
        const int rowsTop = sample.Chart.GetHeaderHeight() + sample.Chart.Drawer()->FPrintBorderWidth;
        std::vector<int> rowsOnPage(static_cast<size_t>(pages.Y), 0);
        for (int i = 0; i < c.rows; ++i) {
            const int top = rowsTop + 25 * i;
            int on = 0;
            for (int k = 0; k < pages.Y; ++k)
                if (shown[static_cast<size_t>(k)].first < top + 25 && top < shown[static_cast<size_t>(k)].second) {
                    ++on;
                    ++rowsOnPage[static_cast<size_t>(k)];
                }
            // Without breaks a row may straddle two pages; with them it lies on one.
            if (c.breaks) {
                EXPECT_EQ(on, 1) << "row " << i;
            } else {
                EXPECT_GE(on, 1) << "row " << i;
            }
        }
        // No page row may be empty, which catches layouts that spill into blank pages.
        for (int k = 0; k < pages.Y; ++k)
            EXPECT_GT(rowsOnPage[static_cast<size_t>(k)], 0) << "page row " << k + 1;
        // The last page as printed shows chart below its repeated header.
        const QImage last = sample.RenderPage(pages.X, pages.Y);
        // The case's index in the array names the screenshot file.
        testutil::SaveScreenshot(last, QStringLiteral("print-fitted-last-page-%1").arg(&c - cases));
        // The ink search starts below the scaled repeated header, plus 2 px, so the header alone
        // cannot count as chart on the last page.
        const int below = v.PrintArea.Top + (pages.Y > 1 && c.header ? static_cast<int>(v.zoomPreview * v.RepeatedOffsetHeader * v.zoomPrint) + 2 : 0);
        const TRect ink = renderfixture::InkBounds(last, TRect(v.PrintArea.Left, below, v.PrintArea.Right,
                                                               v.PrintArea.Bottom));
        // Some ink below the header proves the last page shows chart content.
        EXPECT_LT(ink.Top, ink.Bottom);
        // Every page column starts inside the chart.
        for (int k = 1; k < pages.X; ++k) {
            // Without breaks, or with no column offsets, page column k starts at exactly k widths.
            const int offset = c.breaks && !v.PageSumColumnOffsets.empty()
                                   ? v.PageSumColumnOffsets.at(static_cast<size_t>(k))
                                   : 0;
            // A page column starting at or beyond the chart width would be blank.
            EXPECT_LT(k * v.GraphPrintAreaSize.X - offset, v.GanttSize.X) << "page column " << k + 1;
        }
    }
}

TEST(PrintPages, DegenerateLayoutsEnd)
{
    struct TCase {
        const char* name;
        std::function<void(TPrintPreviewOptions&)> set;
    };
    // Each case breaks the layout in a different way: a header taller than the page, a zero zoom,
    // a negative zoom, or margins wider than the page.
    const TCase cases[] = {
        {"repeated header higher than a page",
         [](TPrintPreviewOptions& s) {
             s.PageBreak = true;
             s.HeaderOnEachPage = true;
             s.MarginTopMM = 100;
             s.MarginBottomMM = 95;
             s.Zoom = 3;
         }},
        {"zero zoom", [](TPrintPreviewOptions& s) { s.Zoom = 0; }},
        {"negative zoom with breaks", [](TPrintPreviewOptions& s) {
             s.Zoom = -2;
             s.PageBreak = s.ColumnBreak = true;
         }},
        {"margins over the page", [](TPrintPreviewOptions& s) {
             s.MarginLeftMM = s.MarginRightMM = 400;
             s.MarginTopMM = s.MarginBottomMM = 300;
             s.PageBreak = s.ColumnBreak = s.HeaderOnEachPage = true;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPrintSample sample(40);
        c.set(*sample.Settings());
        const TPrepareResult r = sample.Prepare(ScreenDeviceCaps());
        // Any result but an error is accepted, as long as at least one page results and the
        // offsets stay bounded.
        EXPECT_NE(r, TPrepareResult::rsERROR);
        EXPECT_GE(sample.Pages.PageCount, 1);
        const TPrepareValues& v = sample.Pages.PrepValues_Preview;
        // Offsets may have at most two entries more than the page limit, so a runaway break loop
        // is capped.
        EXPECT_LE(v.PageSumRowOffsets.size(), size_t(MaxPrintPages + 2));
        // Pages are only rendered for a successful layout; rendering them must not crash.
        if (r == TPrepareResult::rsOK)
            for (int i = 0; i < sample.Pages.PageCount; ++i)
                sample.RenderPage(sample.Pages.PreviewPages[static_cast<size_t>(i)].Page.X,
                                  sample.Pages.PreviewPages[static_cast<size_t>(i)].Page.Y);
    }
}

TEST(PrintPages, MoreThanFiveHundredPagesAreRefused)
{
    TPrintSample sample(200);
    sample.Settings()->Zoom = 1;
    ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
    const size_t pages = sample.Pages.PreviewPages.size();
    // A zoom at which about 20 x 8 pages become some 40 times as many.
    sample.Settings()->Zoom = 6.5;
    // The refused layout still reports its page count but keeps the previous preview pages.
    EXPECT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsToManyPages);
    EXPECT_GT(sample.Pages.PageCount, MaxPrintPages);
    EXPECT_EQ(sample.Pages.PreviewPages.size(), pages);
    EXPECT_TRUE(sample.Pages.PrepareResultMessage().contains(QString::number(sample.Pages.PageCount)));
    sample.Settings()->Zoom = 1;
    sample.Prepare(ScreenDeviceCaps());
    // A later successful prepare clears the refusal message.
    EXPECT_TRUE(sample.Pages.PrepareResultMessage().isEmpty());
}

TEST(PrintPages, RepeatedColumnsAreTheVisibleListedOnes)
{
    TPrintSample sample(10);
    TPrintPreviewOptions* s = sample.Settings();
    s->SetColumnsOnEachPage({QStringLiteral("dauer"), QStringLiteral("nr")});
    sample.Chart.IndicatorColumn()->SetCaption(QStringLiteral("Nr"));
    s->Zoom = 2;
    ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
    const TPrepareValues& v = sample.Pages.PrepValues_Preview;
    // The indicator column needs its exact caption; a column is found in any case.
    EXPECT_EQ(v.SelectedColumns, std::vector<int>({2}));
    EXPECT_EQ(v.RepeatedOffsetOWidth, 90);

    s->SetColumnsOnEachPage({QStringLiteral("Nr"), QStringLiteral("Task")});
    sample.Chart.Columns()->Items(0)->SetVisible(false);
    ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
    // Of the two names listed, only one yields a column once the first column is hidden.
    EXPECT_EQ(sample.Pages.PrepValues_Preview.SelectedColumns, std::vector<int>({0}));
}

TEST(PrintPages, PrintDateRange)
{
    TPrintSample sample(0);
    TPrintPreviewOptions* s = sample.Settings();
    TDateTime start = 0, end = 0;
    s->GanttRangeAuto = true;
    sample.Pages.GetPrintDateRange(start, end);
    // The automatic range runs from three days before today to thirteen days after.
    EXPECT_EQ(start, Today() - 3);
    EXPECT_EQ(end, Today() + 13);
    s->GanttRangeAuto = false;
    s->GanttRangeStart = EncodeDate(2025, 5, 20) + 0.5;
    s->GanttRangeEnd = EncodeDate(2025, 5, 10);
    sample.Pages.GetPrintDateRange(start, end);
    // The reversed pair comes back ordered: the earlier date gains one day, and the later one
    // loses its half day.
    EXPECT_EQ(start, EncodeDate(2025, 5, 11));
    EXPECT_EQ(end, EncodeDate(2025, 5, 20));
}

TEST(PrintPages, MarginBoundariesCheck)
{
    struct TCase {
        int top, bottom, header, title, footer, left, right;
        int eTop, eBottom, eHeader, eTitle, eFooter, eLeft, eRight;
    };
    // Page 287 x 200 mm, unprintable 5 mm on every side.
    const TCase cases[] = {
        {40, 10, 10, 25, 5, 10, 10, 40, 10, 10, 25, 5, 10, 10},     // fits as it is
        {2, 1, 1, 1, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5},                 // up to the unprintable border
        {150, 150, 10, 20, 8, 10, 10, 150, 25, 10, 20, 8, 10, 10},  // both too large: the bottom resets
        {30, 8, 10, 60, 20, 300, 300, 30, 8, 10, 30, 5, 33, 33},    // title above the top; sides over the page
    };
    for (const TCase& c : cases) {
        TPrintSample sample(1);
        TPrintPreviewOptions* s = sample.Settings();
        s->MarginTopMM = c.top;
        s->MarginBottomMM = c.bottom;
        s->MarginHeaderMM = c.header;
        s->MarginTitleMM = c.title;
        s->MarginFooterMM = c.footer;
        s->MarginLeftMM = c.left;
        s->MarginRightMM = c.right;
        TPrepareValues v;
        v.FullPageMM = TPoint(287, 200);
        v.NonPrintableMargin = TRect(5, 5, 5, 5);
        sample.Pages.MarginBoundariesCheck(v);
        SCOPED_TRACE(c.top);
        // Row 2 raises every margin below 5 to 5. Row 3 resets the bottom margin to 25, because
        // top and bottom together exceed the page. Row 4 lowers the title margin to the top
        // margin, the footer margin to 5, and both sides to 33.
        EXPECT_EQ(s->MarginTopMM, c.eTop);
        EXPECT_EQ(s->MarginBottomMM, c.eBottom);
        EXPECT_EQ(s->MarginHeaderMM, c.eHeader);
        EXPECT_EQ(s->MarginTitleMM, c.eTitle);
        EXPECT_EQ(s->MarginFooterMM, c.eFooter);
        EXPECT_EQ(s->MarginLeftMM, c.eLeft);
        EXPECT_EQ(s->MarginRightMM, c.eRight);
    }
}

TEST(PrintPages, BitmapPixelFormat)
{
    TPrintSample sample(1);
    struct TCase {
        TGPPixelFormat format;
        int w, h, bits;
    };
    const TCase cases[] = {
        {TGPPixelFormat::tgp8bit, 100, 100, 8},       {TGPPixelFormat::tgp16bit, 100, 100, 16},
        {TGPPixelFormat::tgp24bit, 100, 100, 24},     {TGPPixelFormat::tgpPixelAuto, 5000, 5000, 24},
        {TGPPixelFormat::tgpPixelAuto, 6000, 6000, 16}, {TGPPixelFormat::tgpPixelAuto, 7500, 7500, 8},
        {TGPPixelFormat::tgpPixelAuto, 15000, 10, 8},
    };
    for (const TCase& c : cases) {
        sample.Preview.PixelFormat = c.format;
        // Explicit formats give their own bit depth. Auto lowers the depth as the bitmap grows:
        // 5000² gives 24, 6000² gives 16, 7500² gives 8. A single dimension of 15000 also gives 8,
        // even though the area is small.
        EXPECT_EQ(sample.Pages.GetBitmapPixelFormat(c.w, c.h), c.bits) << c.w;
    }
}

TEST(PrintPages, UtilityConversionsRoundHalvesToEven)
{
    TDeviceCaps dc;
    dc.SizeMM = TPoint(100, 100);
    dc.SizePx = TPoint(250, 350);  // 2.5 and 3.5 px per mm
    // 2.5 px rounds to 2 and 3.5 px rounds to 4: halves go to the even neighbour.
    EXPECT_EQ(MMToPixels(dc, TPoint(1, 1)), TPoint(2, 4));
    EXPECT_EQ(MMToPixels(dc, TPoint(3, 3)), TPoint(8, 10));  // 7.5 -> 8, 10.5 -> 10
    TPoint mm(7, 7);
    TDeviceCaps empty;
    PixelsToMM(empty, TPoint(40, 40), mm);
    // Empty device caps leave the mm value as it was instead of dividing by zero.
    EXPECT_EQ(mm, TPoint(7, 7));
    // A zero scale leaves the point unchanged.
    EXPECT_EQ(UnscalePoint(TPoint(5, 7), 0), TPoint(5, 7));
    // 2.5 rounds to 2 and 3.5 rounds to 4.
    EXPECT_EQ(ScalePoint(TPoint(5, 7), 0.5), TPoint(2, 4));
}

TEST(PrintPages, ALegendRightOfTheChartEndsTheChartAreaWithTheRows)
{
    TPrintSample sample(2);
    TGanttLegend* legend = sample.Chart.Legend();
    legend->Position = TGanttLegendPosition::glposRight;
    for (int i = 0; i < 6; ++i)
        legend->AddRow()->AddCell()->Width = 120;
    TGanttDrawer* drawer = sample.Chart.Drawer();
    // With no border, the rows end exactly at header height plus two 25 px rows.
    drawer->FPrintBorderWidth = 0;
    const TDateTime start = sample.Chart.GanttChartView()->StartDate();
    const TPoint size = sample.Chart.GetGraphSize(true, true, start, start + 10, true);
    const int rowsBottom = sample.Chart.GetHeaderHeight() + 2 * 25;
    // Six legend rows of 20 px make 120 px, more than the header and two rows.
    ASSERT_EQ(size.Y, 6 * 20);  // the legend is taller than header and rows
    QImage image = testutil::BlankImage(size.X, size.Y);
    TCanvas canvas(&image);
    drawer->Draw(canvas, TRect(0, 0, size.X, size.Y), true, true, true, true);
    const TDrawAreas& a = drawer->LastAreas();
    // The legend fills the right 120 px for the full height.
    EXPECT_EQ(a.Legend, TRect(size.X - 120, 0, size.X, size.Y));
    // Chart, grid and splitter stop where the rows end instead of stretching to the legend's
    // height.
    EXPECT_EQ(a.Chart.Bottom, rowsBottom);
    EXPECT_EQ(a.Grid.Bottom, rowsBottom);
    EXPECT_EQ(a.Splitter.Bottom, rowsBottom);
}
