// The header painter: caption cells, their recorded rectangles, sort and filter marks.

#include <gtest/gtest.h>

#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

namespace {

// Rectangle of all -1 values that the tests expect wherever a column has no recorded rectangle,
// such as a missing drop-down or a header scrolled out of view.
constexpr TRect Sentinel{-1, -1, -1, -1};

// The drop-down area of the column as painted.
QImage DropDownPixels(TSampleChart& AChart, int AColumn)
{
    // Render first, because the drop-down rectangle read next is the one recorded by this paint.
    // QImage::copy returns a separate image, so a snapshot does not change when the chart is
    // rendered again.
    const QImage& image = AChart.Render();
    const TRect r = PaintedColumn(AChart.Columns()->Items(AColumn)).DropDown.Rect();
    return image.copy(r.ToQRect());
}

} // namespace

TEST(HeaderPainter, CellsDropDownsAndResizeGripsAreRecordedAtTheHeaderHeight)
{
    TSampleChart chart;
    // Band 0 at 30 plus the other band's 20 gives 50. That is above the 40-pixel header the
    // handler test below sees, so the header grows to fit the stack.
    chart.TimeScales()->Items(0)->SetHeight(30);  // 30 + 20 > 40
    // With both sorting and filtering off, column 1 has no header menu, so its drop-down stays at
    // the sentinel below.
    chart.Columns()->Items(1)->ColumnMenueOptions().SetSorting(false);
    chart.Columns()->Items(1)->ColumnMenueOptions().SetFiltering(false);
    chart.Render();
    ASSERT_EQ(chart.GetHeaderHeight(), 50);

    const TGanttIndicatorColumn* indicator = chart.IndicatorColumn();
    EXPECT_EQ(PaintedColumn(indicator).HeaderRect, TRect(0, 0, 100, 50));
    // The resize grip reaches 5 pixels either side of the cell's right edge: 100 ± 5 gives
    // 95..105.
    EXPECT_EQ(PaintedColumn(indicator).ResizerRect, TRect(95, 0, 105, 50));
    const TGanttColumn* task = chart.Columns()->Items(0);
    EXPECT_EQ(PaintedColumn(task).HeaderRect, TRect(100, 0, 260, 50));
    // The drop-down is the rightmost 20 pixels of the cell: 260 - 20 = 240.
    EXPECT_EQ(PaintedColumn(task).DropDown.Rect(), TRect(240, 0, 260, 50));
    EXPECT_EQ(PaintedColumn(task).ResizerRect, TRect(255, 0, 265, 50));
    EXPECT_EQ(PaintedColumn(task).SelectorX1, 100);
    EXPECT_EQ(PaintedColumn(task).SelectorX2, 260);
    // Without a header menu there is no drop-down.
    EXPECT_EQ(PaintedColumn(chart.Columns()->Items(1)).DropDown.Rect(), Sentinel);
    // The first visible row's tree cell starts right under the 50-pixel header.
    EXPECT_EQ(chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(0)).TreeRect.Top, 50);

    // A scrolled-away column forgets its rectangles.
    chart.SetLeftColumnIndex(1);
    // Once column 1 is the leftmost, column 0's header rectangle and selector bounds return to -1.
    // Column 1 takes over the place after the indicator, at 100..190.
    EXPECT_EQ(PaintedColumn(task).HeaderRect, Sentinel);
    EXPECT_EQ(PaintedColumn(task).SelectorX1, -1);
    EXPECT_EQ(PaintedColumn(chart.Columns()->Items(1)).HeaderRect, TRect(100, 0, 190, 50));
}

TEST(HeaderPainter, TheFilterMarkWinsOverTheSortMarkAndPagesShowNeither)
{
    TSampleChart chart;
    TGanttColumn* column = chart.Columns()->Items(0);
    // Each snapshot renders again, so it shows the sort and filter state set on the line just
    // above it.
    const QImage none = DropDownPixels(chart, 0);
    column->SetSortOrder(TColumnSortOrder::csAsc);
    const QImage ascending = DropDownPixels(chart, 0);
    column->SetSortOrder(TColumnSortOrder::csDesc);
    const QImage descending = DropDownPixels(chart, 0);
    column->SetFilteredItems({QStringLiteral("Task 1")});
    const QImage filteredAndSorted = DropDownPixels(chart, 0);
    column->SetSortOrder(TColumnSortOrder::csNone);
    const QImage filtered = DropDownPixels(chart, 0);

    EXPECT_NE(ascending, none);
    EXPECT_NE(descending, ascending);
    EXPECT_NE(filtered, descending);
    // Once a filter is set, changing the sort order no longer changes the drop-down's pixels.
    EXPECT_EQ(filteredAndSorted, filtered);

    // On a page: no mark and no triangle, only the caption cell's colour.
    chart.Drawer()->FPrinting = true;
    const QImage page = DropDownPixels(chart, 0);
    EXPECT_TRUE(InkBounds(page, TRect(0, 0, page.width() - 1, page.height())).IsEmpty());
}

TEST(HeaderPainter, AHandledHeaderCellIsRecordedButLeftToTheHandler)
{
    TSampleChart chart;
    // Only column 0 is claimed by setting ADone, so every other header cell is painted as usual.
    chart.OnCustomDrawHeader = [](TGanttColumn* AColumn, TCanvas& ACanvas, const TRect& ARect, bool& ADone) {
        if (AColumn->Index() == 0) {
            ACanvas.Brush.Color = 0x00FF00;
            ACanvas.FillRect(ARect);
            ADone = true;
        }
    };
    const QImage& image = chart.Render();
    // A handled cell still records its rectangle. It is 40 high here because the time scales keep
    // their default heights.
    EXPECT_EQ(PaintedColumn(chart.Columns()->Items(0)).HeaderRect, TRect(100, 0, 260, 40));
    // No divider and no caption over the handler's cell.
    EXPECT_EQ(CountColor(image, TRect(101, 0, 260, 40), 0x00FF00), 159 * 40);
}

TEST(HeaderPainter, ACaptionMakesRoomForAGlyphAlignedLikeIt)
{
    TSampleChart chart;
    TGanttColumn* column = chart.Columns()->Items(0);
    column->ColumnMenueOptions().SetSorting(false);
    column->ColumnMenueOptions().SetFiltering(false);
    // The glyph is pure red, so its pixels fail the dark-ink test below, which needs both red and
    // green under 128.
    QImage glyph(20, 12, QImage::Format_ARGB32);
    glyph.fill(Qt::red);
    column->SetHeaderGlyph(glyph);
    const TRect cell(101, 1, 259, 39);
    const auto captionInk = [&] {
        const QImage& image = chart.Render();
        // The bounds start inverted, so the first dark pixel found sets both Left and Right.
        TRect ink(INT_MAX, 0, INT_MIN, 0);
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x) {
                const QColor c = QColor::fromRgb(image.pixel(x, y));
                if (c.red() < 128 && c.green() < 128) {  // dark caption ink, not the red glyph
                    ink.Left = std::min(ink.Left, x);
                    ink.Right = std::max(ink.Right, x + 1);
                }
            }
        return ink;
    };

    column->SetHorzAlignment(TCellHorzAlign::chaLeft);
    column->SetHeaderGlyphHorzAlignmnet(TCellHorzAlign::chaLeft);
    // For a left-aligned caption: the cell's left edge at 100, a 1-pixel divider, a 3-pixel margin
    // and the 20-pixel glyph put the caption at x ≥ 124.
    EXPECT_GE(captionInk().Left, 100 + 1 + 3 + 20);
    column->SetHorzAlignment(TCellHorzAlign::chaRight);
    column->SetHeaderGlyphHorzAlignmnet(TCellHorzAlign::chaRight);
    // For a right-aligned caption, the mirror case: 260 minus the 3-pixel margin and the 20-pixel
    // glyph means the caption ends at x ≤ 237.
    EXPECT_LE(captionInk().Right, 260 - 3 - 20);
}
