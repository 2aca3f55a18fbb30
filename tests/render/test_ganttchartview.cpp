/*
 * Tests the time axis that maps dates to pixels and back, the split of a row between progress and
 * task bands, and how the chart ties its two time-axis views to header bands. Most tests build a
 * TGanttChartView with no chart, set unit, cell width, day space and start through Configure, and
 * compare GetXFromDate2, GetDate, GetUnitCount and the unit steppers with worked values. The
 * randomised tests hold the closed-form mapping against WalkX2, which steps unit by unit with
 * GetNextTime and GetPrevTime, and check that GetDate inverts it. PinnedClock fixes the helper
 * clock so defaults tied to the current year stay stable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "gantttimescale.h"
#include "mathutil.h"
#include "testutil.h"

namespace {

using tm_ = TGanttChartTimeMode;
using rs = TGetXFromDateResultState;

// Every unit the randomised tests loop over, from the smallest to the largest.
constexpr tm_ AllModes[] = {tm_::tmHour, tm_::tmDay, tm_::tmWeek, tm_::tmMonth, tm_::tmQuarter, tm_::tmYear};

// Seconds and milliseconds are always zero; hour and minute default to midnight.
TDateTime D(int y, int m, int d, int h = 0, int n = 0)
{
    return EncodeDateTime(y, m, d, h, n, 0, 0);
}

// Configures a view that only maps dates (no chart).
void Configure(TCustomTimeAxisView& view, tm_ mode, int cellWidth, TDateTime start, int daySpace = 1)
{
    view.SetTimeMode(mode);
    view.SetGanttCellWidth(cellWidth);
    view.SetDaySpace(daySpace);
    view.SetStartDate(start);
}

// The literal unit walk from the start date, as the reference of the closed form.
int64_t WalkX2(const TCustomTimeAxisView& v, TDateTime d)
{
    const int cw = v.GanttCellWidth();
    TDateTime u = v.StartDate(), p = u;
    int64_t x = 0;
    // At or after the start: add one cell width per unit until boundary u passes d, then take back
    // the part of the last unit beyond d. Day mode, width 25, start 1 March, date 3 March 12:00:
    // three steps give 75 with p = 3 March and u = 4 March, and RoundHalfEven64(25 * -0.5) rounds
    // -12.5 to -12, so 63.
    if (d >= u) {
        bool stepped = false;
        while (d > u) {
            x += cw;
            p = u;
            u = v.GetNextTime(u);
            stepped = true;
        }
        // A date equal to the start steps no unit, so u - p would be zero; the fraction is skipped
        // and x stays 0.
        if (stepped)
            x += RoundHalfEven64(cw * (d - u) / (u - p));
    } else {
        // Before the start: step back until u is at or before d, then add the part from u to d.
        // Width 25, date 28 February 12:00, start 1 March: one step gives -25 with u = 28 February
        // and p = 1 March, plus rnd(12.5) = 12, so -13.
        while (u > d) {
            x -= cw;
            p = u;
            u = v.GetPrevTime(u);
        }
        x += RoundHalfEven64(cw * (d - u) / (p - u));
    }
    return x;
}

// Pins the helper clock to one moment for the object's lifetime and unpins it on destruction, so
// defaults derived from the current date do not depend on when the test runs.
class PinnedClock {
public:
    explicit PinnedClock(const QDateTime& now) { PinHelperClock([now] { return now; }); }
    ~PinnedClock() { UnpinHelperClock(); }
};

} // namespace

TEST(TimeAxis, ANewViewShowsDaysOfTheCurrentYear)
{
    // A June date still yields a start and scroll range covering the whole year, from 1 January to
    // its last millisecond.
    PinnedClock clock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    TGanttChartView view(nullptr);
    EXPECT_EQ(view.TimeMode(), tm_::tmDay);
    EXPECT_EQ(view.GanttCellWidth(), 25);
    EXPECT_EQ(view.DaySpace(), 1);
    EXPECT_EQ(view.GanttDaySpace(), 1);
    EXPECT_EQ(view.AOADaySpace(), 1);
    EXPECT_EQ(view.StartDate(), D(2025, 1, 1));
    EXPECT_EQ(view.ScrollRangeStart(), D(2025, 1, 1));
    EXPECT_DOUBLE_EQ(view.ScrollRangeEnd(), D(2025, 12, 31) + EncodeTime(23, 59, 59, 999));
    EXPECT_FALSE(view.UseFixScrollRange());
    EXPECT_TRUE(view.SmoothScrolling());
    EXPECT_FALSE(view.ShowTimeScaleAtBottom());
    EXPECT_EQ(view.DragNewBarType(), TCreateNewBarType::nbTaskBar);
    EXPECT_EQ(view.GetRightMostVisibleDate(), 0);
    TAOAChartView2 aoa(nullptr);
    EXPECT_TRUE(aoa.AutoCreateAOABars());
    EXPECT_EQ(aoa.StartDate(), D(2025, 1, 1));
}

TEST(TimeAxis, DateToXTakesWholeUnitsThenThePartOfTheLastRoundedHalfToEven)
{
    struct Case { tm_ Mode; int Width; TDateTime Start; TDateTime Date; int X; };
    // Month example: from 1 January, 16 February is two units on (60) less 13 of February's 28
    // days; 30 * -13 / 28 is about -13.9, rounded to -14, giving 46. Year example: going back one
    // unit to 1 January 2023 gives -50, and 182.5 of 365 days adds back 25.
    const Case cases[] = {
        {tm_::tmDay, 25, D(2023, 3, 1), D(2023, 3, 3, 12), 63},   // 75 + rnd(-12.5)
        {tm_::tmDay, 25, D(2023, 3, 1), D(2023, 2, 28, 12), -13}, // -25 + rnd(12.5)
        {tm_::tmDay, 25, D(2023, 3, 1), D(2023, 3, 1), 0},
        {tm_::tmMonth, 30, D(2023, 1, 1), D(2023, 2, 16), 46},     // 60 + rnd(30 * -13 / 28)
        {tm_::tmMonth, 30, D(2023, 1, 1), D(2022, 12, 16), -15},
        {tm_::tmHour, 20, D(2023, 1, 1), D(2023, 1, 2, 1, 30), 25 * 20 + 10},
        {tm_::tmWeek, 14, D(2024, 9, 30), D(2024, 10, 10), 20},
        {tm_::tmQuarter, 40, D(2024, 1, 1), D(2025, 1, 1), 160},
        {tm_::tmYear, 50, D(2024, 1, 1), D(2023, 7, 2, 12), -25},
    };
    for (const Case& c : cases) {
        TGanttChartView view(nullptr);
        Configure(view, c.Mode, c.Width, c.Start);
        // The DCA form of the mapping must give the same pixel as the Gantt form.
        EXPECT_EQ(view.GetXFromDate2(c.Date), c.X) << EnumName(c.Mode).toStdString();
        EXPECT_EQ(view.GetXFromDate2_DCA(c.Date), c.X);
    }
}

TEST(TimeAxis, LimitedDateToXReportsWhereTheDateLies)
{
    TGanttChartView view(nullptr);
    Configure(view, tm_::tmDay, 25, D(2023, 3, 1));
    rs state = rs::rsValid;
    // With a right limit of 500 and base 0, a date at or before the start reports rsNoResultLeft
    // with x 0, one between is valid, and 1 April at 775 pixels reports rsNoResultRight while
    // still returning its x.
    EXPECT_EQ(view.GetXFromDate(D(2023, 3, 1), state, 500, 0), 0);
    EXPECT_EQ(state, rs::rsNoResultLeft);
    EXPECT_EQ(view.GetXFromDate(D(2023, 2, 1), state, 500, 0), 0);
    EXPECT_EQ(state, rs::rsNoResultLeft);
    EXPECT_EQ(view.GetXFromDate(D(2023, 3, 3, 12), state, 500, 0), 63);
    EXPECT_EQ(state, rs::rsValid);
    EXPECT_EQ(view.GetXFromDate(D(2023, 4, 1), state, 500, 0), 31 * 25);
    EXPECT_EQ(state, rs::rsNoResultRight);
    // A limit of -1 removes the right bound, so the result matches the unlimited mapping even ten
    // years on.
    EXPECT_EQ(view.GetXFromDate(D(2033, 4, 1), state, -1, 0), view.GetXFromDate2(D(2033, 4, 1)));
    EXPECT_EQ(state, rs::rsValid);
    // Measured from another base date.
    EXPECT_EQ(view.GetXFromDate(D(2023, 3, 5), state, -1, D(2023, 3, 4)), 25);
    EXPECT_EQ(state, rs::rsValid);
}

TEST(TimeAxis, UnitsStepAndTruncateByMode)
{
    TGanttChartView view(nullptr);
    struct Step { tm_ Mode; TDateTime From; TDateTime Next; TDateTime Prev; };
    // Hour, day and week steps keep the time of day; month, quarter and year steps land on the
    // first of a month, even when starting mid-month.
    const Step steps[] = {
        {tm_::tmHour, D(2024, 3, 5, 10, 30), D(2024, 3, 5, 11, 30), D(2024, 3, 5, 9, 30)},
        {tm_::tmDay, D(2024, 3, 5, 10), D(2024, 3, 6, 10), D(2024, 3, 4, 10)},
        {tm_::tmWeek, D(2024, 3, 4, 6), D(2024, 3, 11, 6), D(2024, 2, 26, 6)},
        {tm_::tmMonth, D(2024, 12, 1), D(2025, 1, 1), D(2024, 11, 1)},
        {tm_::tmMonth, D(2024, 1, 15, 8), D(2024, 2, 1), D(2023, 12, 1)},
        {tm_::tmQuarter, D(2024, 10, 1), D(2025, 1, 1), D(2024, 7, 1)},
        {tm_::tmQuarter, D(2024, 1, 1), D(2024, 4, 1), D(2023, 10, 1)},
        {tm_::tmYear, D(2024, 6, 1), D(2025, 1, 1), D(2023, 1, 1)},
    };
    for (const Step& s : steps) {
        EXPECT_DOUBLE_EQ(view.GetNextTime(s.From, s.Mode), s.Next) << EnumName(s.Mode).toStdString();
        EXPECT_DOUBLE_EQ(view.GetPrevTime(s.From, s.Mode), s.Prev) << EnumName(s.Mode).toStdString();
    }

    struct Trunc { tm_ Mode; TDateTime Date; TDateTime Start; };
    const Trunc truncs[] = {
        {tm_::tmHour, D(2024, 5, 17, 14, 45), D(2024, 5, 17, 14)},
        {tm_::tmDay, D(2024, 5, 17, 14, 45), D(2024, 5, 17)},
        {tm_::tmWeek, D(2024, 10, 2), D(2024, 10, 7)},  // its Monday, 30 September, is in September
        {tm_::tmWeek, D(2024, 10, 10), D(2024, 10, 7)},
        {tm_::tmMonth, D(2024, 5, 17, 14), D(2024, 5, 1)},
        {tm_::tmQuarter, D(2024, 5, 17), D(2024, 4, 1)},
        {tm_::tmYear, D(2024, 5, 17), D(2024, 1, 1)},
    };
    const TDateTime start = view.StartDate();
    // GetTruncStart only computes; the view's own start date must stay untouched.
    for (const Trunc& t : truncs)
        EXPECT_DOUBLE_EQ(view.GetTruncStart(t.Date, t.Mode), t.Start) << EnumName(t.Mode).toStdString();
    EXPECT_EQ(view.StartDate(), start);

    view.SetTimeMode(tm_::tmWeek);
    // SetStartDate in week mode goes back to the Monday even across a month boundary, unlike
    // GetTruncStart for the same date.
    view.SetStartDate(D(2024, 10, 2));
    EXPECT_EQ(view.StartDate(), D(2024, 9, 30));
    // A switch of the unit truncates the start like GetTruncStart.
    view.SetTimeMode(tm_::tmMonth);
    EXPECT_EQ(view.StartDate(), D(2024, 9, 1));
    view.SetTimeMode(tm_::tmWeek);
    // 1 September 2024 is a Sunday whose Monday lies in August, so the week start moves forward to
    // Monday 2 September.
    EXPECT_EQ(view.StartDate(), D(2024, 9, 2));
}

TEST(TimeAxis, UnitLengths)
{
    TGanttChartView view(nullptr);
    struct Case { tm_ Mode; TDateTime Date; double InUnit; double Nominal; };
    // TimeInUnit is the real length of the unit holding the date and DurationTimeMode the nominal
    // one: February 2024 has 29 days against 31, the October to December quarter of 2023 has 92
    // against 91, and 2024 has 366 against 365.
    const Case cases[] = {
        {tm_::tmHour, D(2024, 2, 10), 1.0 / 24, 1.0 / 24},
        {tm_::tmDay, D(2024, 2, 10), 1, 1},
        {tm_::tmWeek, D(2024, 2, 10), 7, 7},
        {tm_::tmMonth, D(2024, 2, 10), 29, 31},
        {tm_::tmMonth, D(2023, 2, 10), 28, 31},
        {tm_::tmQuarter, D(2024, 2, 10), 91, 91},
        {tm_::tmQuarter, D(2023, 11, 10), 92, 91},
        {tm_::tmYear, D(2024, 2, 10), 366, 365},
    };
    for (const Case& c : cases) {
        view.SetTimeMode(c.Mode);
        EXPECT_DOUBLE_EQ(view.TimeInUnit(c.Date), c.InUnit) << EnumName(c.Mode).toStdString();
        EXPECT_DOUBLE_EQ(view.DurationTimeMode(), c.Nominal);
    }
}

TEST(TimeAxis, StartDateStaysInOrWidensTheScrollRange)
{
    TGanttChartView view(nullptr);
    view.SetTimeMode(tm_::tmMonth);
    view.SetScrollRangeStart(D(2024, 1, 15));
    view.SetScrollRangeEnd(D(2024, 12, 31));
    view.SetUseFixScrollRange(true);
    // With a fixed range the start is clamped into it and truncated to the unit: June 2023 becomes
    // January 2024 (from the range start of 15 January), June 2026 becomes December 2024, and the
    // range keeps its bounds.
    view.SetStartDate(D(2023, 6, 1));
    EXPECT_EQ(view.StartDate(), D(2024, 1, 1));
    view.SetStartDate(D(2026, 6, 1));
    EXPECT_EQ(view.StartDate(), D(2024, 12, 1));
    EXPECT_EQ(view.ScrollRangeStart(), D(2024, 1, 15));

    // Without a fixed range the start is truncated and the range grows to meet it: 10 June 2023
    // gives 1 June as both the start and the new range start.
    view.SetUseFixScrollRange(false);
    view.SetStartDate(D(2023, 6, 10));
    EXPECT_EQ(view.StartDate(), D(2023, 6, 1));
    EXPECT_EQ(view.ScrollRangeStart(), D(2023, 6, 1));
    view.SetStartDate(D(2026, 6, 10));
    EXPECT_EQ(view.ScrollRangeEnd(), D(2026, 6, 1));

    // Dates outside 30 December 1899 .. 21 December 2100 are clamped.
    view.SetTimeMode(tm_::tmDay);
    // Negative and NaN dates clamp to 0; the upper bound is 73405.
    view.SetStartDate(-5);
    EXPECT_EQ(view.StartDate(), 0);
    view.SetStartDate(std::nan(""));
    EXPECT_EQ(view.StartDate(), 0);
    view.SetScrollRangeEnd(80000);
    EXPECT_EQ(view.ScrollRangeEnd(), 73405);
    view.SetScrollRangeStart(-1);
    EXPECT_EQ(view.ScrollRangeStart(), 0);
    // SetProtStartDate keeps the fraction of a day and skips truncation to the unit, but still
    // clamps at the upper bound.
    view.SetProtStartDate(45000.3);
    EXPECT_EQ(view.StartDate(), 45000.3);
    view.SetProtStartDate(99999);
    EXPECT_EQ(view.StartDate(), 73405);
    view.SetTimeMode(tm_::tmWeek);
    view.SetStartDate(0);  // its Monday lies before the axis begins
    // The start cannot go before 0, so it stays at 0 instead of the earlier Monday, and the range
    // start follows.
    EXPECT_EQ(view.StartDate(), 0);
    EXPECT_EQ(view.ScrollRangeStart(), 0);
}

TEST(TimeAxis, CellWidthAndDaySpaceAreAtLeastOne)
{
    TGanttChartView view(nullptr);
    const TDateTime start = view.StartDate();
    // Zero and negative values are both raised to 1 by every setter.
    for (int bad : {0, -7}) {
        view.SetGanttCellWidth(bad);
        EXPECT_EQ(view.GanttCellWidth(), 1);
        view.SetDaySpace(bad);
        EXPECT_EQ(view.DaySpace(), 1);
        view.SetGanttDaySpace(bad);
        EXPECT_EQ(view.GanttDaySpace(), 1);
        view.SetAOADaySpace(bad);
        EXPECT_EQ(view.AOADaySpace(), 1);
    }
    // With width 1 and day space 1 one pixel is one day in both directions, and ten days count ten
    // units.
    EXPECT_EQ(view.GetXFromDate2(start + 10), 10);
    EXPECT_EQ(view.GetXFromDate2(start - 10), -10);
    EXPECT_EQ(view.GetDate(10), start + 10);
    EXPECT_EQ(view.GetUnitCount(start, start + 10), 10);
}

TEST(TimeAxis, ADayColumnSpansDaySpaceDaysEverywhere)
{
    TGanttChartView view(nullptr);
    // Each day column spans three days in 24 pixels, so one day is 8 pixels: start + 1.5 maps to
    // 12, start + 6 to 48 and start - 1 to -8.
    Configure(view, tm_::tmDay, 24, D(2024, 3, 4), 3);
    const TDateTime start = view.StartDate();
    EXPECT_EQ(view.GetNextTime(start), start + 3);
    EXPECT_EQ(view.GetPrevTime(start), start - 3);
    EXPECT_EQ(view.TimeInUnit(start), 3);
    EXPECT_EQ(view.DurationTimeMode(), 3);
    EXPECT_EQ(view.GetXFromDate2(start + 1.5), 12);
    EXPECT_EQ(view.GetXFromDate2(start + 6), 48);
    EXPECT_EQ(view.GetXFromDate2(start - 1), -8);
    EXPECT_DOUBLE_EQ(view.GetDate(12), start + 1.5);
    EXPECT_DOUBLE_EQ(view.GetDate(24), start + 3);
    // Seven days cover two whole three-day units and part of a third, which counts.
    EXPECT_EQ(view.GetUnitCount(start, start + 7), 3);
}

TEST(TimeAxis, ClosedFormAgreesWithTheUnitWalk)
{
    // A fixed seed gives the same dates on every run.
    std::mt19937 rng(20240531);
    std::uniform_real_distribution<double> startDay(D(1950, 1, 1), D(2080, 1, 1));
    std::uniform_real_distribution<double> units(-250.0, 250.0);
    const int widths[] = {1, 7, 25, 40};
    int checked = 0;
    for (tm_ mode : AllModes) {
        for (int daySpace : {1, 3}) {
            // Day space only changes the day unit, so the other modes run with 1 alone.
            if (daySpace != 1 && mode != tm_::tmDay)
                continue;
            for (int round = 0; round < 12; ++round) {
                TGanttChartView view(nullptr);
                Configure(view, mode, widths[round % 4], startDay(rng), daySpace);
                // Every third round starts off a unit boundary, as scrolling may leave it.
                if (round % 3 == 2)
                    view.SetProtStartDate(view.StartDate() + view.DurationTimeMode() * 0.37);
                for (int i = 0; i < 150; ++i) {
                    const TDateTime d =
                        TCustomTimeAxisView::ClampDate(view.StartDate() + units(rng) * view.DurationTimeMode());
                    ASSERT_EQ(view.GetXFromDate2(d), WalkX2(view, d))
                        << EnumName(mode).toStdString() << " start " << view.StartDate() << " date " << d;
                    ++checked;
                }
                // Unit boundaries themselves.
                TDateTime u = view.StartDate();
                for (int i = 0; i < 20; ++i, u = view.GetNextTime(u))
                    ASSERT_EQ(view.GetXFromDate2(u), WalkX2(view, u)) << EnumName(mode).toStdString();
                u = view.StartDate();
                for (int i = 0; i < 20; ++i, u = view.GetPrevTime(u))
                    ASSERT_EQ(view.GetXFromDate2(u), WalkX2(view, u)) << EnumName(mode).toStdString();
            }
        }
    }
    // Seven mode and day-space pairs times 12 rounds times 150 dates give 12600 random checks.
    EXPECT_GT(checked, 10000);
}

TEST(TimeAxis, GetDateInvertsGetXFromDate2)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> startDay(D(1920, 1, 1), D(2080, 1, 1));
    std::uniform_int_distribution<int> pixels(0, 30000);
    std::uniform_real_distribution<double> units(0.0, 400.0);
    const int widths[] = {1, 9, 25, 60};
    for (tm_ mode : AllModes) {
        for (int round = 0; round < 16; ++round) {
            const int cw = widths[round % 4];
            TGanttChartView view(nullptr);
            // Odd rounds use a day space of 2.
            Configure(view, mode, cw, startDay(rng), round % 2 ? 2 : 1);
            if (round % 4 == 3)
                view.SetProtStartDate(view.StartDate() + view.DurationTimeMode() * 0.61);
            // Any x at or left of 0 maps to the start date.
            EXPECT_EQ(view.GetDate(-40), view.StartDate());
            EXPECT_EQ(view.GetDate(0), view.StartDate());
            for (int i = 0; i < 200; ++i) {
                const int x = pixels(rng);
                const TDateTime d = view.GetDate(x);
                // Pixels whose date reaches MaxDate are skipped, since GetDate clamps there.
                if (d >= TCustomTimeAxisView::MaxDate)
                    continue;
                ASSERT_EQ(view.GetXFromDate2(d), x) << EnumName(mode).toStdString() << " x " << x;
            }
            for (int i = 0; i < 200; ++i) {
                // Dates are capped at 73405 so the round trip stays inside the axis.
                const TDateTime d = std::min(view.StartDate() + units(rng) * view.DurationTimeMode(), 73405.0);
                const TDateTime back = view.GetDate(view.GetXFromDate2(d));
                // Within half a pixel's worth of time.
                ASSERT_NEAR(back, d, view.TimeInUnit(d) / cw / 2 + 1e-9) << EnumName(mode).toStdString();
            }
        }
    }
}

TEST(TimeAxis, StaysInsideTheDateRangeNearItsEnd)
{
    for (tm_ mode : AllModes) {
        TGanttChartView view(nullptr);
        // A start five days before the last date 73405, near the top of the range.
        Configure(view, mode, 25, 73400);
        EXPECT_LE(view.StartDate(), 73400);
        // Dates past the end map like 73405 and NaN maps like 0.
        EXPECT_EQ(view.GetXFromDate2(1e9), view.GetXFromDate2(73405));
        EXPECT_EQ(view.GetXFromDate2(std::nan("")), view.GetXFromDate2(0));
        EXPECT_LE(view.GetDate(1 << 28), 73405);
        // Whatever the mode, the count stays within the hours of the remaining 405 days plus one.
        EXPECT_LE(view.GetUnitCount(73000, 1e12), 405 * 24 + 1);
    }
    // The whole range in the smallest unit, from its first day.
    TGanttChartView hours(nullptr);
    // One pixel per hour from day 0: the whole range is 73405 * 24 = 1761720 hours, and the unit
    // count, x and the inverse date agree with that.
    Configure(hours, tm_::tmHour, 1, 0);
    EXPECT_EQ(hours.GetUnitCount(0, 73405), 73405 * 24);
    EXPECT_EQ(hours.GetXFromDate2(73405), 73405 * 24);
    EXPECT_DOUBLE_EQ(hours.GetDate(73405 * 24), 73405);
    // Large widths saturate instead of overflowing.
    hours.SetGanttCellWidth(1 << 20);
    // 73405 * 24 hours at 2^20 pixels each far exceeds an int; the result lands between 2^29 and
    // 2^30.
    EXPECT_GT(hours.GetXFromDate2(73405), 1 << 29);
    EXPECT_LE(hours.GetXFromDate2(73405), 1 << 30);
}

TEST(TimeAxis, UnitCountFromTheStartOfTheFirstUnit)
{
    struct Case { tm_ Mode; TDateTime From; TDateTime To; int Count; };
    // Counting starts at the unit holding From, a partial last unit counts, and an empty or
    // reversed range counts 0. Weeks from 2 October start at 7 October, as GetTruncStart gives, so
    // 21 October is two units on; quarters from 1 May start on 1 April and reach 1 May 2025 in
    // five.
    const Case cases[] = {
        {tm_::tmDay, D(2024, 1, 1, 8), D(2024, 1, 3), 2},
        {tm_::tmDay, D(2024, 1, 1), D(2024, 1, 3, 1), 3},
        {tm_::tmDay, D(2024, 1, 3), D(2024, 1, 3), 0},
        {tm_::tmDay, D(2024, 1, 3), D(2024, 1, 1), 0},
        {tm_::tmMonth, D(2024, 1, 15), D(2024, 4, 1), 3},
        {tm_::tmWeek, D(2024, 10, 2), D(2024, 10, 21), 2},
        {tm_::tmQuarter, D(2024, 5, 1), D(2025, 5, 1), 5},
        {tm_::tmYear, D(2000, 5, 1), D(2010, 1, 1), 10},
        {tm_::tmHour, D(2024, 1, 1, 8, 30), D(2024, 1, 1, 12), 4},
    };
    TGanttChartView view(nullptr);
    for (const Case& c : cases) {
        view.SetTimeMode(c.Mode);
        EXPECT_EQ(view.GetUnitCount(c.From, c.To), c.Count) << EnumName(c.Mode).toStdString();
    }
}

TEST(ProgressBands, SplitARowBetweenProgressAndTaskBars)
{
    TGanttChart chart;
    TProgressBarView* pv = chart.GanttChartView()->ProgressBarView();
    int top = 0, bottom = 40;
    // By default a 40-pixel row gives its bottom 12 pixels (28 to 40) to progress and 0 to 28 to
    // the task band; the split line and the hit test use the same 28.
    pv->AdjustProgressBarBand(top, bottom, -1);
    EXPECT_EQ(TRect(0, top, 0, bottom), TRect(0, 28, 0, 40));
    top = 0, bottom = 40;
    pv->AdjustTaskBarBand(top, bottom, -1);
    EXPECT_EQ(TRect(0, top, 0, bottom), TRect(0, 0, 0, 28));
    top = 0, bottom = 40;
    EXPECT_EQ(pv->GetSplitLinePos(top, bottom), 28);
    top = 0, bottom = 40;
    EXPECT_TRUE(pv->IsInProgressBand(30, top, bottom));
    top = 0, bottom = 40;
    EXPECT_FALSE(pv->IsInProgressBand(27, top, bottom));

    // A bar is centred in its band unless the options keep it at full height.
    top = 0, bottom = 40;
    // A task bar 10 high is centred in the 0 to 28 band: (28 - 10) / 2 = 9, so 9 to 19.
    pv->AdjustTaskBarBand(top, bottom, 10);
    EXPECT_EQ(TRect(0, top, 0, bottom), TRect(0, 9, 0, 19));
    chart.OptionsView()->SetTaskBarMaxHeight(true);
    top = 0, bottom = 40;
    pv->AdjustTaskBarBand(top, bottom, 10);
    EXPECT_EQ(TRect(0, top, 0, bottom), TRect(0, 0, 0, 28));
    top = 0, bottom = 40;
    // DCA bars stay centred even with TaskBarMaxHeight on.
    pv->AdjustDcaBarBand(top, bottom, 10);
    EXPECT_EQ(TRect(0, top, 0, bottom), TRect(0, 9, 0, 19));

    // Top alignment with a fixed height of 4 puts progress at 100 to 104 and the split line one
    // pixel below, at 105.
    pv->SetAlignment(TProgressBarRowAlignment::pbaTop);
    pv->SetHeightMode(TProgressBarHeightMode::pbmFixedHeight);
    top = 100, bottom = 140;
    pv->AdjustProgressBarBand(top, bottom, 4);
    EXPECT_EQ(TRect(0, top, 0, bottom), TRect(0, 100, 0, 104));
    top = 100, bottom = 140;
    EXPECT_EQ(pv->GetSplitLinePos(top, bottom), 105);

    // A band as high as the row leaves the row whole; hidden progress bars reserve nothing.
    pv->SetHeight(50);
    top = 100, bottom = 140;
    pv->AdjustTaskBarBand(top, bottom, -1);
    EXPECT_EQ(TRect(0, top, 0, bottom), TRect(0, 100, 0, 140));
    pv->SetShowProgressBars(false);
    pv->SetHeight(5);
    top = 100, bottom = 140;
    EXPECT_FALSE(pv->IsInProgressBand(102, top, bottom));
    pv->AdjustTaskBarBand(top, bottom, -1);
    EXPECT_EQ(TRect(0, top, 0, bottom), TRect(0, 100, 0, 140));
}

TEST(ChartViews, TheChartOwnsBothAxesAndItsHeaderHoldsTheBands)
{
    TGanttChart chart;
    ASSERT_NE(chart.GanttChartView(), nullptr);
    ASSERT_NE(chart.AOAChartView(), nullptr);
    EXPECT_EQ(chart.TimeScales()->Count(), 1);
    // The results fit the larger of the header height setting and the sum of visible band heights:
    // 20 + 30 = 50 beats 40, with the second band hidden 20 loses to 40, and after setting 15 the
    // band's 20 wins.
    EXPECT_EQ(chart.GetHeaderHeight(), 40);
    chart.GetGanttTimeScale(0)->SetHeight(20);
    chart.TimeScales()->Add()->SetHeight(30);
    EXPECT_EQ(chart.GetHeaderHeight(), 50);
    chart.GetGanttTimeScale(1)->SetVisible(false);
    EXPECT_EQ(chart.GetHeaderHeight(), 40);
    chart.SetHeaderHeight(15);
    EXPECT_EQ(chart.GetHeaderHeight(), 20);
}

TEST(ChartViews, EachGraphTypeBringsItsDaySpace)
{
    TGanttChart chart;
    TGanttChartView* view = chart.GanttChartView();
    view->SetGanttDaySpace(2);
    view->SetAOADaySpace(5);
    // Gantt uses GanttDaySpace; both PERT and AOA take AOADaySpace.
    chart.SetGraphType(TGraphType::gtAOA);
    EXPECT_EQ(chart.GraphType(), TGraphType::gtAOA);
    EXPECT_EQ(view->DaySpace(), 5);
    chart.SetGraphType(TGraphType::gtPert);
    EXPECT_EQ(view->DaySpace(), 5);
    chart.SetGraphType(TGraphType::gtGantt);
    EXPECT_EQ(view->DaySpace(), 2);
}

TEST(ChartViews, ZoomingShiftsEveryBandAndForgetsTheRecordedUnits)
{
    TGanttChart chart;
    TGanttTimeScale* band = chart.GetGanttTimeScale(0);
    // The band's unit is recorded against the Gantt view's unit at that moment (day); zooming the
    // view shifts the band by as many steps: day to week moves month to quarter, and year cannot
    // go past year.
    band->SetTimeMode(tm_::tmMonth);
    EXPECT_EQ(band->GanttChartViewTimeMode(), tm_::tmDay);
    chart.GanttChartView()->SetTimeMode(tm_::tmWeek);
    EXPECT_EQ(band->VisibleTimeMode(), tm_::tmQuarter);
    chart.GanttChartView()->SetTimeMode(tm_::tmYear);
    EXPECT_EQ(band->VisibleTimeMode(), tm_::tmYear);
    // The AOA axis shifts the same bands.
    chart.AOAChartView()->SetTimeMode(tm_::tmHour);
    EXPECT_EQ(band->VisibleTimeMode(), tm_::tmWeek);
    // A band set now takes the Gantt view's unit as its reference.
    band->SetTimeMode(tm_::tmMonth);
    EXPECT_EQ(band->GanttChartViewTimeMode(), tm_::tmYear);

    // Each change of start, unit, width or day space must drop the band's recorded time units and
    // the hot item that points into them.
    const std::function<void(TCustomTimeAxisView*)> changes[] = {
        [](TCustomTimeAxisView* v) { v->SetStartDate(v->StartDate() + 40); },
        [](TCustomTimeAxisView* v) { v->SetTimeMode(tm_::tmDay); },
        [](TCustomTimeAxisView* v) { v->SetGanttCellWidth(30); },
        [](TCustomTimeAxisView* v) { v->SetDaySpace(2); },
    };
    for (TCustomTimeAxisView* view : {static_cast<TCustomTimeAxisView*>(chart.GanttChartView()),
                                      static_cast<TCustomTimeAxisView*>(chart.AOAChartView())}) {
        for (const auto& change : changes) {
            // Without a paint in between: a paint records the units of the new axis.
            TChartBlockUpdateGuard noPaint(&chart);
            // One recorded unit, made the hot item, gives each change something to forget.
            band->AddTimeUnit(TRect(0, 0, 25, 20), 45000);
            chart.Mouse().SetHot(band->TimeUnit(0));
            change(view);
            EXPECT_EQ(band->TimeUnitCount(), 0);
            EXPECT_EQ(chart.Mouse().Hot(), nullptr);
        }
    }
}

TEST(ChartViews, FirstBarStartAndLastBarEndSpanTheRowsOfTheChart)
{
    TGanttChart chart;
    // With no rows both ends are 0.
    EXPECT_EQ(chart.GanttChartView()->GetFirstBarStart(), 0);
    EXPECT_EQ(chart.GanttChartView()->GetLastBarEnd(), 0);
    const auto addRow = [&](std::initializer_list<std::pair<TDateTime, TDateTime>> bars) {
        chart.Rows().push_back(std::make_unique<TGanttRow>(&chart));
        TGanttRow* row = chart.Rows().back().get();
        // The row is owned by Rows and also listed in AbsoluteRows.
        chart.AbsoluteRows().push_back(row);
        for (const auto& [start, end] : bars)
            row->AppendBar(TGanttRow::CreateBar(TGanttBarType::btTaskBar, row, start, end));
    };
    addRow({{45010, 45020}});
    addRow({});
    addRow({{0, 45005}, {45003, 45012}});  // a start of 0 is no start
    addRow({{45030, 45044.5}});
    // The earliest nonzero start, 45003 from the third row, and the latest end, 45044.5 from the
    // fourth; the empty row adds nothing.
    EXPECT_EQ(chart.GanttChartView()->GetFirstBarStart(), 45003);
    EXPECT_EQ(chart.GanttChartView()->GetLastBarEnd(), 45044.5);
    EXPECT_EQ(chart.AOAChartView()->GetFirstBarStart(), 45003);
}
