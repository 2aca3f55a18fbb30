// The time-scale painter: stacked bands, the units they record, their lines and labels.

#include <gtest/gtest.h>

#include "ganttlayout.h"
#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

namespace {

using tm_ = TGanttChartTimeMode;

} // namespace

TEST(TimeScalePainter, BandsStackUpFromTheChartAreaAndRecordTheirUnits)
{
    TSampleChart chart;
    chart.Render();
    TGanttTimeScale* days = chart.TimeScales()->Items(0);
    TGanttTimeScale* months = chart.TimeScales()->Items(1);

    ASSERT_EQ(days->TimeUnitCount(), 28);
    EXPECT_EQ(days->VisibleTimeUnits(), 28);
    EXPECT_EQ(PaintedTimeUnit(days->TimeUnit(0)).Rect, TRect(302, 20, 327, 40));
    EXPECT_EQ(days->TimeUnit(0)->Date(), EncodeDate(2025, 1, 6));
    EXPECT_EQ(PaintedTimeUnit(days->TimeUnit(27)).Rect, TRect(977, 20, 1002, 40));
    // The month unit that holds the start date begins five days before it.
    ASSERT_EQ(months->TimeUnitCount(), 2);
    EXPECT_EQ(PaintedTimeUnit(months->TimeUnit(0)).Rect, TRect(302 - 125, 0, 302 - 125 + 31 * 25, 20));
    EXPECT_EQ(months->TimeUnit(1)->Date(), EncodeDate(2025, 2, 1));

    // A hidden band takes no room and walks no units.
    months->SetVisible(false);
    EXPECT_EQ(months->VisibleTimeUnits(), 0);
    EXPECT_EQ(months->TimeUnitCount(), 0);
    EXPECT_EQ(PaintedTimeUnit(days->TimeUnit(0)).Rect, TRect(302, 20, 327, 40));
}

TEST(TimeScalePainter, EveryModeStepsFromTheUnitThatHoldsTheStartDate)
{
    struct Case {
        tm_ Mode;
        TDateTime First;
        TDateTime Second;
    };
    const TDateTime start = EncodeDateTime(2025, 5, 14, 10, 20, 0, 0);  // a Wednesday
    const Case cases[] = {
        {tm_::tmHour, EncodeDate(2025, 5, 14) + 10.0 / 24, EncodeDate(2025, 5, 14) + 11.0 / 24},
        {tm_::tmDay, EncodeDate(2025, 5, 14), EncodeDate(2025, 5, 15)},
        {tm_::tmWeek, EncodeDate(2025, 5, 12), EncodeDate(2025, 5, 19)},
        {tm_::tmMonth, EncodeDate(2025, 5, 1), EncodeDate(2025, 6, 1)},
        {tm_::tmQuarter, EncodeDate(2025, 4, 1), EncodeDate(2025, 7, 1)},
        {tm_::tmYear, EncodeDate(2025, 1, 1), EncodeDate(2026, 1, 1)},
    };
    for (const Case& c : cases) {
        TSampleChart chart;
        {
            TChartBlockUpdateGuard noPaint(&chart);
            chart.TimeScales()->Delete(1);
            chart.GanttChartView()->SetTimeMode(tm_::tmHour);
            chart.GanttChartView()->SetProtStartDate(start);
            chart.TimeScales()->Items(0)->SetTimeMode(c.Mode);
        }
        chart.Render();
        const TGanttTimeScale* band = chart.TimeScales()->Items(0);
        ASSERT_GE(band->TimeUnitCount(), 1) << TimeModeName(c.Mode).toStdString();
        EXPECT_NEAR(band->TimeUnit(0)->Date(), c.First, 1e-9) << TimeModeName(c.Mode).toStdString();
        EXPECT_EQ(PaintedTimeUnit(band->TimeUnit(0)).Rect.Right, 302 + chart.GanttChartView()->GetXFromDate2(c.Second))
            << TimeModeName(c.Mode).toStdString();
    }
}

TEST(TimeScalePainter, RecordedUnitsAreThoseOfTheLastPaint)
{
    TSampleChart chart;
    chart.Render();
    TGanttTimeScale* days = chart.TimeScales()->Items(0);
    TGanttTimeScaleTimeUnit* hot = days->TimeUnit(3);
    chart.Mouse().SetHot(hot);

    // Painting the same again keeps the units, and so the hot one.
    chart.Render();
    EXPECT_EQ(days->TimeUnitCount(), 28);
    EXPECT_EQ(days->TimeUnit(3), hot);
    EXPECT_EQ(chart.Mouse().Hot(), hot);

    // Scrolling replaces them, however often.
    for (int i = 1; i <= 10; ++i) {
        chart.GanttChartView()->SetProtStartDate(EncodeDate(2025, 1, 6) + i);
        chart.Render();
        EXPECT_EQ(days->TimeUnitCount(), 28);
    }
    EXPECT_EQ(chart.Mouse().Hot(), nullptr);
    EXPECT_EQ(days->TimeUnit(0)->Date(), EncodeDate(2025, 1, 16));
}

TEST(TimeScalePainter, ALineCoincidingWithTheBandBelowRunsThroughIt)
{
    TSampleChart chart;
    {
        TChartBlockUpdateGuard noPaint(&chart);
        chart.TimeScales()->Items(0)->SetTimeMode(tm_::tmWeek);  // below, without lines of its own
        chart.TimeScales()->Items(0)->SetDrawVertLine(false);
        chart.TimeScales()->Items(1)->SetTimeMode(tm_::tmDay);   // above
        chart.OptionsView()->SetDrawGridLinesSoft(false);
    }
    const QImage& image = chart.Render();
    const TColor grid = chart.OptionsView()->GridLineColor();
    // Monday 13 January is a week boundary: its day line runs on down through the week band.
    EXPECT_EQ(PixelColor(image, 302 + 7 * 25, 30), grid);
    // Tuesday's stops at the week band.
    EXPECT_EQ(PixelColor(image, 302 + 8 * 25, 10), grid);
    EXPECT_NE(PixelColor(image, 302 + 8 * 25, 30), grid);
}

TEST(TimeScalePainter, ALabelCutByTheLeftEdgeStaysInsideWithAnArrow)
{
    TSampleChart chart;
    TGanttTimeScale* months = chart.TimeScales()->Items(1);
    TFont font = months->Font();
    font.Color = 0x0000C0;
    months->SetFont(font);
    months->SetFontAutoSize(false);
    // January's middle lies left of the area.
    chart.GanttChartView()->SetStartDate(EncodeDate(2025, 1, 25));
    const QImage& image = chart.Render();
    const int lmin = chart.GetTreeWidth() + chart.GetSplitterWidth();
    const int ty = (20 - QFontMetrics(months->Font().ToQFont()).height()) / 2;
    EXPECT_EQ(PixelColor(image, lmin + 3, ty + 6), 0x0000C0);
    EXPECT_NEAR(InkBounds(image, TRect(lmin + 5, 0, lmin + 100, 20)).Left, lmin + 8, 1);

    // A unit too narrow for that ends its label 3 px before its right edge.
    chart.GanttChartView()->SetStartDate(EncodeDate(2025, 1, 31));
    const TRect ink = InkBounds(chart.Render(), TRect(302, 1, 302 + 25 - 1, 19));
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_LE(ink.Right, 302 + 25 - 3);
}

TEST(TimeScalePainter, AutoSizedLabelsFitTheNarrowestUnit)
{
    TSampleChart chart;
    TGanttTimeScale* days = chart.TimeScales()->Items(0);
    days->SetTimeFormat(TGanttTimeFormat::tmfNone);  // "Mo 6": too wide for 25 pixels at 11
    const QImage& image = chart.Render();
    for (int n = 0; n < 5; ++n) {
        const TRect ink = InkBounds(image, TRect(302 + 25 * n + 1, 21, 302 + 25 * (n + 1), 39));
        ASSERT_FALSE(ink.IsEmpty()) << n;
        EXPECT_LT(ink.Width(), 25) << n;
    }
    // A band without room for a unit draws nothing and divides by nothing.
    QImage none = testutil::BlankImage(400, 40);
    TCanvas canvas(&none);
    chart.Drawer()->TimeScaleDrawer()->Draw(TRect(302, 0, 302, 40), canvas, false, false);
    EXPECT_EQ(days->VisibleTimeUnits(), 0);
}

TEST(TimeScalePainter, TheMirroredStackHangsUnderTheLastRow)
{
    TSampleChart chart(4);
    chart.GanttChartView()->SetShowTimeScaleAtBottom(true);
    chart.Render();
    const int rowsBottom = 40 + 4 * 25;
    const TGanttTimeScale* days = chart.TimeScales()->Items(0);
    const TGanttTimeScale* months = chart.TimeScales()->Items(1);
    // Band 0 is recorded twice: above the area and right under the last row.
    ASSERT_EQ(days->TimeUnitCount(), 56);
    EXPECT_EQ(PaintedTimeUnit(days->TimeUnit(28)).Rect, TRect(302, rowsBottom, 327, rowsBottom + 20));
    EXPECT_EQ(PaintedTimeUnit(months->TimeUnit(2)).Rect.Top, rowsBottom + 20);

    // With room to spare in the header height, band 0 still touches the rows.
    chart.SetHeaderHeight(60);
    EXPECT_EQ(PaintedTimeUnit(days->TimeUnit(28)).Rect.Top, 60 + 4 * 25);
}

// Hours under a view of years are far narrower than a pixel: the band walks them a pixel at a
// time, so that a paint costs what the area's width costs, not what the hours of decades cost.
TEST(TimeScalePainter, UnitsNarrowerThanAPixelAreWalkedAPixelAtATime)
{
    TSampleChart chart;
    {
        TChartBlockUpdateGuard noPaint(&chart);
        chart.TimeScales()->Delete(1);
        chart.GanttChartView()->SetTimeMode(tm_::tmYear);
        chart.TimeScales()->Items(0)->SetTimeMode(tm_::tmHour);
    }
    chart.Render();
    const TGanttTimeScale* band = chart.TimeScales()->Items(0);
    ASSERT_GE(band->TimeUnitCount(), 2);
    EXPECT_LE(band->VisibleTimeUnits(), chart.width() + 1);
    // Each recorded unit moves on by at least a pixel, and the walk reaches the area's edge.
    int stuck = -1;
    for (int i = 1; i < band->TimeUnitCount() && stuck < 0; ++i)
        if (PaintedTimeUnit(band->TimeUnit(i)).Rect.Left <= PaintedTimeUnit(band->TimeUnit(i - 1)).Rect.Left)
            stuck = i;
    EXPECT_EQ(stuck, -1);
    EXPECT_GE(PaintedTimeUnit(band->TimeUnit(band->TimeUnitCount() - 1)).Rect.Right, chart.width() - 20);
}
