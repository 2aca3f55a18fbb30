/*
 * Tests the chart's splitter: how its open percent maps to the tree width in the room beside it,
 * and how the drawer paints it. The painting covers the fill, the grip dots, the hot colour, the
 * print case and the drag shadow. The paint records the rectangle that hit testing reads in
 * FDrawedRect. The drawer reads FHot, FDragging and FHorzDragPosition as they are set, so the
 * tests set them directly.
 */
#include <gtest/gtest.h>

#include "ganttchart.h"
#include "ganttsplitter.h"
#include "renderfixture.h"

TEST(Splitter, OpenPercentIsTheTreeWidthInTheRoomLeftRoundedHalfToEven)
{
    TGanttChart chart;
    chart.resize(1028, 400);
    TGanttSplitter* splitter = chart.Splitter();
    ASSERT_EQ(splitter->Width(), 10);
    chart.SetTreeWidth(250);
    // 250 reads as 25 %, so the room counted here is 1000 pixels.
    EXPECT_DOUBLE_EQ(splitter->OpenPercent(), 25.0);
    struct Case {
        double Percent;
        int TreeWidth;
    };
    // 25.25 % gives 252.5, which rounds to 252, and 25.75 % gives 257.5, which rounds to 258; both
    // round half to even. A negative percent gives 0.
    for (const Case& c : {Case{25.25, 252}, Case{25.75, 258}, Case{-3, 0}}) {
        splitter->SetOpenPercent(c.Percent);
        EXPECT_EQ(chart.TreeWidth(), c.TreeWidth) << c.Percent;
    }
    splitter->Fixed = true;
    splitter->SetOpenPercent(50);
    // A fixed splitter ignores the new percent, so the width stays at the 0 left by the last case.
    EXPECT_EQ(chart.TreeWidth(), 0);

    // No room left: reads 0.
    chart.resize(20, 400);
    EXPECT_EQ(splitter->OpenPercent(), 0);
}

namespace {

using namespace renderfixture;

// With its default width of 10 the sample's splitter lies at x 302 .. 312 over the whole
// height (400).
constexpr TRect SplitterRect(302, 0, 312, 400);

class TSplitChart : public TSampleChart {
public:
    explicit TSplitChart(int ARows = 5) : TSampleChart(ARows) { Splitter()->SetWidth(10); }
};

} // namespace

TEST(SplitterPainter, FillGripDotsAndTheRectangleHitTestingReads)
{
    TSplitChart chart;
    // The chart area starts right after the splitter: 302 + 10.
    ASSERT_EQ(chart.ChartAreaLeft(), 312);
    TGanttSplitter* splitter = chart.Splitter();
    const QImage& image = chart.Render();
    EXPECT_EQ(splitter->FDrawedRect, SplitterRect);
    EXPECT_EQ(PixelColor(image, 303, 50), clWhite);
    // Six 4 x 4 dots from 23 above the middle, 8 apart, centred in the bar.
    EXPECT_EQ(InkBounds(image, SplitterRect), TRect(305, 177, 309, 221));
    EXPECT_EQ(CountColor(image, SplitterRect, 0xC0C0C0), 6 * 16);

    splitter->FHot = true;
    const QImage& hot = chart.Render();
    EXPECT_EQ(PixelColor(hot, 303, 50), 0x9F9FD5);
    EXPECT_EQ(PixelColor(hot, 306, 178), clWhite);

    // In print the splitter is never hot.
    QImage page(400, 400, QImage::Format_RGB32);
    {
        TCanvas canvas(&page);
        chart.Drawer()->FPrinting = true;
        // Drawn with FPrinting set, the splitter is white though FHot is still true.
        chart.Drawer()->SplitterDrawer()->Draw(SplitterRect, canvas);
        chart.Drawer()->FPrinting = false;
    }
    EXPECT_EQ(PixelColor(page, 303, 50), clWhite);
}

TEST(SplitterPainter, NoGripDotsOnAFixedOrNarrowSplitter)
{
    TSplitChart chart;
    TGanttSplitter* splitter = chart.Splitter();
    splitter->Fixed = true;
    EXPECT_EQ(CountColor(chart.Render(), SplitterRect, 0xC0C0C0), 0);
    splitter->Fixed = false;
    splitter->SetWidth(7);
    EXPECT_EQ(CountColor(chart.Render(), TRect(302, 0, 309, 400), 0xC0C0C0), 0);
    // The narrower splitter moves the chart area to 302 + 7.
    EXPECT_EQ(chart.ChartAreaLeft(), 309);
}

TEST(SplitterPainter, ADragShowsAShadowOfTheSplittersWidthAtTheDragPosition)
{
    TSplitChart chart(0);
    TGanttSplitter* splitter = chart.Splitter();
    splitter->FDragging = true;
    splitter->FHorzDragPosition = 600;
    const QImage& image = chart.Render();
    // Merged over the white chart area: the shadow's own grey, 10 wide, top to bottom.
    EXPECT_EQ(InkBounds(image, TRect(592, 300, 612, 400)), TRect(600, 300, 610, 400));
    EXPECT_EQ(PixelColor(image, 605, 390), 0xC0C0C0);
}
