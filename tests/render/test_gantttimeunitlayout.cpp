// The time-scale units' part of the drawer's layout record: a unit has one while the last paint
// drew it, the mouse marks the unit and its band there, and the paint shows that mark.

#include <QTest>
#include <gtest/gtest.h>

#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "gantttimescale.h"
#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

namespace {

int DrawnUnits(const TGanttChart& AChart)
{
    int count = 0;
    for (int i = 0; i < AChart.TimeScales()->Count(); ++i)
        count += AChart.TimeScales()->Items(i)->TimeUnitCount();
    return count;
}

TPoint Inside(const TRect& ARect)
{
    // Clear of the unit's label and of the lines at its edges.
    return TPoint{ARect.Left + 3, ARect.Top + 3};
}

} // namespace

TEST(PaintLayout, TimeUnitsHaveARecordOnlyWhileTheLastPaintDrewThem)
{
    TSampleChart chart;
    const TGanttLayout& layout = chart.Drawer()->Layout();
    chart.Render();
    ASSERT_GT(DrawnUnits(chart), 0);
    EXPECT_EQ(layout.TimeUnitCount(), DrawnUnits(chart));

    // Units scrolled out are forgotten with their records, however often the axis moves.
    for (int i = 1; i <= 10; ++i) {
        chart.GanttChartView()->SetProtStartDate(EncodeDate(2025, 1, 6) + i);
        chart.Render();
        EXPECT_EQ(layout.TimeUnitCount(), DrawnUnits(chart)) << i;
    }
    chart.ClearTimeScaleUnits();
    EXPECT_EQ(layout.TimeUnitCount(), 0);
}

TEST(PaintLayout, TheMouseOverATimeUnitMarksItInTheRecordAndThePaintShowsIt)
{
    TSampleChart chart;
    chart.show();
    const TColor hotColor = chart.OptionsView()->ColorHot();
    TGanttTimeScale* days = chart.TimeScales()->Items(0);
    chart.Render();
    TGanttTimeScaleTimeUnit* unit = days->TimeUnit(3);
    const TRect drawn = PaintedTimeUnit(unit).Rect;
    ASSERT_GT(drawn.Width(), 0);
    EXPECT_NE(PixelColor(chart.Render(), Inside(drawn).X, Inside(drawn).Y), hotColor);

    QTest::mouseMove(&chart, QPoint(Inside(drawn).X, Inside(drawn).Y));
    EXPECT_EQ(chart.Mouse().Hot(), unit);
    EXPECT_TRUE(PaintedTimeUnit(unit).Hot);
    EXPECT_EQ(PaintedTimeScale(days).HotUnitRect, drawn);
    const QImage& hovered = chart.Render();
    EXPECT_EQ(PixelColor(hovered, Inside(drawn).X, Inside(drawn).Y), hotColor);
    EXPECT_TRUE(testutil::SaveScreenshot(hovered, QStringLiteral("timescale_hot_unit")));

    // Off the axis nothing of it stays marked, and the next paint shows the band plain.
    QTest::mouseMove(&chart, QPoint(600, 300));
    EXPECT_FALSE(PaintedTimeUnit(unit).Hot);
    EXPECT_TRUE(PaintedTimeScale(days).HotUnitRect.IsEmpty());
    EXPECT_NE(PixelColor(chart.Render(), Inside(drawn).X, Inside(drawn).Y), hotColor);
}
