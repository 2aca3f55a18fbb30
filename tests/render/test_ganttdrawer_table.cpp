// The chart-area painter: row bands, calendar shading, unit and row lines, date lines.

#include <gtest/gtest.h>
#include <set>

#include "ganttbasebars.h"
#include "ganttdatacontroller.h"
#include "ganttdatelines.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

namespace {

using tm_ = TGanttChartTimeMode;

// The sample starts on Monday 6 January 2025 at x 302; day n of the view (0 = Monday) covers
// 302 + 25 n .. 302 + 25 (n + 1). y 50 lies inside the first row, clear of its lines.
constexpr int DayLeft(int n)
{
    return 302 + 25 * n;
}

} // namespace

TEST(ChartAreaPainter, AWeekendIsShadedAsOneRectangleCaptionedInEachOfItsDays)
{
    TSampleChart chart;
    AddWeekend(chart.BaseCalendar());
    const QImage& image = chart.Render();

    const TTableDrawer* table = chart.Drawer()->TableDrawer();
    ASSERT_GE(table->ExceptionsDrawInfo.size(), 2u);
    const TExceptionDrawInfoElement& first = table->ExceptionsDrawInfo[0];
    EXPECT_EQ(first.ARect, TRect(DayLeft(5), 40, DayLeft(7), 400));
    EXPECT_EQ(first.AColor, WeekendColor);
    EXPECT_EQ(first.ACaption, QStringLiteral("Weekend"));
    EXPECT_FALSE(first.RowEx);
    EXPECT_TRUE(first.Drawn);
    EXPECT_EQ(table->ExceptionsDrawInfo[1].ARect.Left, DayLeft(12));

    EXPECT_EQ(PixelColor(image, DayLeft(5) + 12, 50), WeekendColor);
    EXPECT_EQ(PixelColor(image, DayLeft(6) + 12, 50), WeekendColor);
    EXPECT_EQ(PixelColor(image, DayLeft(4) + 12, 50), clWhite);
    EXPECT_EQ(PixelColor(image, DayLeft(7) + 12, 50), clWhite);
    // The caption is written, white, into both days.
    EXPECT_GT(CountColor(image, TRect(DayLeft(5), 40, DayLeft(6), 400), clWhite), 0);
    EXPECT_GT(CountColor(image, TRect(DayLeft(6), 40, DayLeft(7), 400), clWhite), 0);
}

TEST(ChartAreaPainter, QuartersAndYearsAreNotShaded)
{
    TSampleChart chart;
    AddWeekend(chart.BaseCalendar());
    for (tm_ mode : {tm_::tmQuarter, tm_::tmYear}) {
        chart.GanttChartView()->SetTimeMode(mode);
        EXPECT_TRUE(chart.Drawer()->TableDrawer()->ExceptionsDrawInfo.empty()) << TimeModeName(mode).toStdString();
    }
    chart.GanttChartView()->SetTimeMode(tm_::tmWeek);
    EXPECT_FALSE(chart.Drawer()->TableDrawer()->ExceptionsDrawInfo.empty());
}

TEST(ChartAreaPainter, ARowCalendarOfItsOwnReplacesTheBaseShadingInItsRow)
{
    TSampleChart chart;
    AddWeekend(chart.BaseCalendar());
    TGanttRowCalendar* calendar = chart.RowCalendarRepository()->Add();
    TYearException* day = calendar->Add()->AddYearException();
    day->DeclareDate(QStringLiteral("Off"), EncodeDate(2025, 1, 8), EncodeDate(2025, 1, 8), false);
    day->SetColor(HolidayColor);
    TGanttRow* row = chart.GetVisibleGanttRow(1);  // 65 .. 90
    row->SetRowCalendar(calendar);

    calendar->SetUseBaseCalendar(false);
    const QImage& own = chart.Render();
    EXPECT_EQ(PixelColor(own, DayLeft(5) + 12, 75), clWhite);
    EXPECT_EQ(PixelColor(own, DayLeft(2) + 12, 75), HolidayColor);
    EXPECT_EQ(PixelColor(own, DayLeft(5) + 12, 100), WeekendColor);
    EXPECT_EQ(PixelColor(own, DayLeft(2) + 12, 100), clWhite);

    calendar->SetUseBaseCalendar(true);
    const QImage& both = chart.Render();
    EXPECT_EQ(PixelColor(both, DayLeft(5) + 12, 75), WeekendColor);
    EXPECT_EQ(PixelColor(both, DayLeft(2) + 12, 75), HolidayColor);
}

TEST(ChartAreaPainter, UnitLinesFollowTheOptionAndTheSmoothScrollOffset)
{
    TSampleChart chart;
    const TTableDrawer* table = chart.Drawer()->TableDrawer();
    const TColor grid = chart.OptionsView()->GridLineColor();
    EXPECT_EQ(PixelColor(chart.Render(), DayLeft(4), 50), grid);
    ASSERT_GT(table->VertLinePos.size(), 3u);
    EXPECT_EQ(table->VertLinePos[3], DayLeft(3));
    // The start of the last unit walked: 28 units fit the 698 pixels.
    EXPECT_EQ(chart.GanttChartView()->GetRightMostVisibleDate(), EncodeDate(2025, 2, 2));

    chart.OptionsView()->SetShowVerticalGridLines(false);
    EXPECT_EQ(PixelColor(chart.Render(), DayLeft(4), 50), clWhite);

    chart.SetSmoothScrollValue(6.5);  // rounds half to even
    chart.Render();
    EXPECT_EQ(table->VertLinePos[3], DayLeft(3) - 6);
    // The first row line is drawn in the border colour, the others in the grid colour.
    const QImage& image = chart.Render();
    EXPECT_EQ(PixelColor(image, 600, 40), chart.OptionsView()->GridLineBorderColor());
    EXPECT_EQ(PixelColor(image, 600, 65), grid);
}

TEST(ChartAreaPainter, TheWalkEndsAtTheEndOfTheDateRange)
{
    TSampleChart chart;
    AddWeekend(chart.BaseCalendar());
    chart.GanttChartView()->SetShowTimeScaleAtBottom(true);
    for (tm_ mode : {tm_::tmHour, tm_::tmDay, tm_::tmWeek, tm_::tmMonth, tm_::tmQuarter, tm_::tmYear}) {
        chart.GanttChartView()->SetTimeMode(mode);
        chart.GanttChartView()->SetStartDate(TCustomTimeAxisView::MaxDate - 2);
        chart.Render();
        const TTableDrawer* table = chart.Drawer()->TableDrawer();
        EXPECT_LT(table->VertLinePos.size(), 100u) << TimeModeName(mode).toStdString();
        EXPECT_LE(chart.GanttChartView()->GetRightMostVisibleDate(), TCustomTimeAxisView::MaxDate);
        EXPECT_LT(chart.TimeScales()->Items(0)->TimeUnitCount(), 100);
    }
}

TEST(ChartAreaPainter, DateLinesStandAtTheirDatesOnScreenOnly)
{
    TSampleChart chart;
    TGanttDateLine* line = chart.DateLines()->Add();
    line->SetDate(EncodeDate(2025, 1, 8) + 0.5);
    line->SetColor(clRed);
    line->SetShowDateAsCaption(false);
    // Three columns less the half day after noon: 75 - 12.5, rounded half to even.
    const int x = 302 + 63;
    EXPECT_EQ(chart.GanttChartView()->GetXFromDate2(line->Date()), 63);
    EXPECT_EQ(PixelColor(chart.Render(), x, 200), clRed);
    EXPECT_EQ(CountColor(chart.Render(), TRect(302, 40, 1000, 400), clRed), 360);

    chart.Drawer()->FPrinting = true;
    EXPECT_EQ(CountColor(chart.Render(), TRect(302, 40, 1000, 400), clRed), 0);
    chart.Drawer()->FPrinting = false;

    // The start of the selected bars: none selected, no line.
    line->SetDateLineType(TGanttDateLineType::gdlSelectedBarsStart);
    TGanttRow* row = chart.GetVisibleGanttRow(2);
    TGanttBaseBar* bar = AddBar(row, TGanttBarType::btTaskBar, EncodeDate(2025, 1, 10), EncodeDate(2025, 1, 14));
    bar->SetColor(clBlue);
    EXPECT_EQ(CountColor(chart.Render(), TRect(302, 40, 1000, 400), clRed), 0);
    bar->SetSelectedDR(true);
    EXPECT_EQ(PixelColor(chart.Render(), DayLeft(4), 200), clRed);
}

// Rows are ruled once: the faint line between the task band and the progress band is drawn
// only in rows that hold a progress bar.
TEST(ChartAreaPainter, OnlyRowsWithAProgressBarShowTheProgressSplitLine)
{
    TSampleChart chart;
    const std::vector<TGanttRow*> rows = chart.AbsoluteRows();
    const TDateTime monday = EncodeDate(2025, 1, 6);
    ASSERT_NE(chart.DataController()->AddProgressBar(monday + 1, monday + 3, rows[1]), nullptr);
    const QImage& image = chart.Render();
    const TColor split = chart.OptionsView()->GridProgressSplitLineColor();
    const int x = chart.Drawer()->LastAreas().Chart.Left + 22 * 25 + 12; // a Tuesday, far from the bar
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        int top = chart.Drawer()->Layout().Get(rows[i]).TableRect.Top;
        int bottom = chart.Drawer()->Layout().Get(rows[i]).TableRect.Bottom;
        const int y = chart.GanttChartView()->ProgressBarView()->GetSplitLinePos(top, bottom);
        ASSERT_GT(y, chart.Drawer()->Layout().Get(rows[i]).TableRect.Top);
        EXPECT_EQ(PixelColor(image, x, y) == split, i == 1);
        int lines = 0;
        for (int row = chart.Drawer()->Layout().Get(rows[i]).TableRect.Top + 1; row < chart.Drawer()->Layout().Get(rows[i]).TableRect.Bottom; ++row)
            lines += PixelColor(image, x, row) != PixelColor(image, x, chart.Drawer()->Layout().Get(rows[i]).TableRect.Top + 2);
        EXPECT_EQ(lines, i == 1 ? 1 : 0);
    }
}


// The chart draws slanted and curved shapes smooth and keeps axis-aligned edges crisp: the
// milestone diamond has colours between its own and the background, while the columns just
// outside a task bar's left and right edges keep the background, and a row crossing the day
// lines shows only the line's colour and the background's.
TEST(ChartAreaPainter, DiamondsAreSmoothWhileBarEdgesAndGridLinesStayCrisp)
{
    TSampleChart chart;
    const std::vector<TGanttRow*> rows = chart.AbsoluteRows();
    const TDateTime monday = EncodeDate(2025, 1, 6);
    TGanttBaseBar* task = chart.DataController()->AddTaskBar(monday + 1, monday + 4, rows[1]);
    TGanttBaseBar* milestone = chart.DataController()->AddMileStoneBar(monday + 8, monday + 8, rows[3]);
    ASSERT_NE(task, nullptr);
    ASSERT_NE(milestone, nullptr);
    const QImage image = chart.Render().copy();
    testutil::SaveScreenshot(image, QStringLiteral("smooth_shapes"));

    const TRect d = PaintedBar(milestone).Rect;
    ASSERT_FALSE(d.IsEmpty());
    std::set<QRgb> colours;
    for (int y = d.Top; y < d.Bottom; ++y)
        for (int x = d.Left; x < d.Right; ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3u) << "the diamond's edges are smooth";

    const TRect t = PaintedBar(task).Rect;
    const QRgb background = image.pixel(t.Left - 3, (t.Top + t.Bottom) / 2);
    for (int y = t.Top + 1; y < t.Bottom - 1; ++y) {
        EXPECT_EQ(image.pixel(t.Left - 1, y), background) << y;
        EXPECT_EQ(image.pixel(t.Right + 1, y), background) << y;
    }

    std::set<QRgb> grid;
    for (int x = DayLeft(0); x < DayLeft(5); ++x)
        grid.insert(image.pixel(x, 50));
    EXPECT_EQ(grid.size(), 2u) << "day lines and background only";
}
