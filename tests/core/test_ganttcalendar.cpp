// The working-time calendar: its cache, the working-time arithmetic against a slot-by-slot
// reference built from the uncached answers, the limits of the date range, and the
// repository of row calendars.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <unordered_map>

#include "ganttcalendar.h"
#include "ganttsuite.h"

namespace {

// Whole-day values: the integer part of a TDateTime is the day number and the fraction is the time
// of day. D gives a day's midnight, and D(...) + h / 24.0 gives an hour within that day, as the
// tests below rely on.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime DT(int y, int m, int d, int h, int n = 0) { return EncodeDateTime(y, m, d, h, n, 0, 0); }

// Durations are fractions of a day. For example, 16 * Hour is 16/24 of a day and 30 * Minute is
// 30/1440.
constexpr double Hour = 1.0 / 24;
constexpr double Minute = 1.0 / 1440;
// Results may differ from exact values by rounding and by the walks' 1 ms stop tolerance.
constexpr double Eps = 2e-8;

// The two weekend categories of a new project.
void AddWeekends(TGanttCalendar& cal)
{
    // Each weekend day gets its own category with one week exception. Day 6 (Saturday) and day 7
    // (Sunday) are each declared not worked for the whole day.
    cal.Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds6", 6, 6, false);
    cal.Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
}

// Weekends, office hours 08:00-17:00 on weekdays, a lunch break in each month's first week,
// holidays around the year end and on a leap day, and a Saturday worked by a later element.
void BuildRichCalendar(TGanttCalendar& cal)
{
    // Categories are added in this order so that the worked Saturday in "Extra" comes after the
    // weekend categories that mark it off.
    AddWeekends(cal);
    TWeekException* office = cal.Add("Office")->AddWeekException();
    // Hour ranges are inclusive, so Night covers 00-07 and Evening covers 17-23. That leaves hours
    // 8 to 16 worked on days 1 to 5, which is 08:00-17:00.
    TDayException* hours = office->AddDayException_DayOfTheWeek("Office hours", 1, 5);
    hours->DeclareHour("Night", 0, 7, false);
    hours->DeclareHour("Evening", 17, 23, false);
    TMonthException* firstWeek = cal.Add("Lunch")->AddMonthException();
    // Week 1 of each month loses the 12:00 slot.
    firstWeek->AddDayException_WeekOfTheMonth("Lunch", 1, 1)->DeclareHour("Lunch", 12, 12, false);
    TYearException* holidays = cal.Add("Holidays")->AddYearException();
    // Holidays are declared for 2022-2027, a margin around the 2023-2026 days that the generated
    // cases draw.
    for (int y = 2022; y <= 2027; ++y) {
        holidays->DeclareDate("NotWorkDate", D(y, 1, 1), D(y, 1, 1), false);
        holidays->DeclareDate("NotWorkDate", D(y, 12, 24), D(y, 12, 26), false);
    }
    holidays->DeclareDate("NotWorkDate", D(2024, 2, 29), D(2024, 2, 29), false);
    // Declared as worked in a later category, so the Saturday 2024-06-15 is worked in this
    // calendar.
    cal.Add("Extra")->AddYearException()->DeclareDate("WorkDate", D(2024, 6, 15), D(2024, 6, 15), true);
}

// Slot-by-slot walks over the uncached per-hour answers: an independent statement of what
// the cached arithmetic must give.
class Reference {
public:
    // Keeps a reference to the calendar, so the calendar must outlive the Reference. FDays caches
    // one per-hour array per day.
    explicit Reference(const TBaseGanttCalendar& cal) : FCal(cal) {}

    // Asks GetHours2 once per day number and keeps its not-worked array. An hour counts as worked
    // when its entry is false. The hour must be in 0..23.
    bool Worked(int64_t day, int hour)
    {
        auto it = FDays.find(day);
        if (it == FDays.end()) {
            TDayExeptionInfoArr info{};
            TDayExWorkingInfoArr notWorked{};
            FCal.GetHours2(static_cast<double>(day), info, notWorked);
            it = FDays.emplace(day, notWorked).first;
        }
        return !it->second[static_cast<size_t>(hour)];
    }

    // Sums, over every hour slot of every day from a's day to b's day, the part of the slot inside
    // [a, b], for worked slots only. The arguments may come in either order. Example: from 08:50
    // to 09:10 on a worked day, slot 8 gives 10 minutes and slot 9 gives 10 minutes, 20 minutes in
    // all.
    double WorkingTime(double a, double b)
    {
        if (b < a)
            std::swap(a, b);
        double sum = 0;
        for (int64_t d = static_cast<int64_t>(a); d <= static_cast<int64_t>(b); ++d)
            for (int h = 0; h < 24; ++h) {
                const double lo = std::max(a, d + h / 24.0);
                const double hi = std::min(b, d + (h + 1) / 24.0);
                if (hi > lo && Worked(d, h))
                    sum += hi - lo;
            }
        return sum;
    }

    // Walks forward slot by slot from s's day, skipping slots that end at or before s and slots
    // that are not worked. It stops in the first slot that holds the rest of the duration, less 1
    // ms. Example: Friday 08:00 plus 16 hours uses slots 8-23; the last one holds exactly the
    // remaining hour, so the result is Saturday 00:00 and not Monday. If the walk runs out of
    // days, the result is CalendarMaxDate.
    double Add(double s, double duration)
    {
        if (duration <= OneMillisecond)
            return s;
        double rem = duration;
        // The walk stops before day 73405. The limit tests measure that many days from day 0 on an
        // all-worked calendar.
        for (int64_t d = static_cast<int64_t>(s); d < 73405; ++d)
            for (int h = 0; h < 24; ++h) {
                const double start = d + h / 24.0, end = d + (h + 1) / 24.0;
                if (end <= s + 1e-12 || !Worked(d, h))
                    continue;
                const double from = std::max(s, start);
                if (end - from >= rem - OneMillisecond)
                    return from + rem;
                rem -= end - from;
            }
        return CalendarMaxDate;
    }

    // Mirrors Add: walks backward from s's day and from hour 23 down. It skips slots that start at
    // or after s and takes each slot only up to s. Example: back 9 hours from Monday 08:00 uses
    // Monday's 8 slots, skips the weekend, and ends in Friday's last slot at 23:00. Below day 0 it
    // gives CalendarMinDate.
    double Subtract(double s, double duration)
    {
        if (duration <= OneMillisecond)
            return s;
        double rem = duration;
        for (int64_t d = static_cast<int64_t>(s); d >= 0; --d)
            for (int h = 23; h >= 0; --h) {
                const double start = d + h / 24.0, end = d + (h + 1) / 24.0;
                if (start >= s - 1e-12 || !Worked(d, h))
                    continue;
                const double to = std::min(s, end);
                if (to - start >= rem - OneMillisecond)
                    return to - rem;
                rem -= to - start;
            }
        return CalendarMinDate;
    }

private:
    const TBaseGanttCalendar& FCal;
    std::unordered_map<int64_t, TDayExWorkingInfoArr> FDays;
};

} // namespace

// --- Worked example calendar W (Saturday and Sunday off) ---------------------------------------

struct ArithmeticCase {
    const char* what;
    // Selects AddEffective2, SubtEffective2 or GetWorkingTime2.
    enum { Add, Subtract, Measure } op;
    TDateTime a;
    double b;  // duration, or the second instant
    double expected;
};

// Worked cases include these. Starting on Saturday 10:00, counting begins at Monday 00:00, so one
// day ends Tuesday 00:00. Thursday noon to Monday noon is 12 h + 24 h + 12 h = 2 days. A negative
// duration runs the other way. A duration of at most 1 ms returns the start even on a weekend.
// February 2023 spans exactly four weeks, so it holds 20 weekdays.
TEST(CalendarArithmetic, WeekendCalendarCases)
{
    TGanttCalendar w;
    AddWeekends(w);
    // 2024-06-14 is a Friday.
    const ArithmeticCase cases[] = {
        {"Friday to Tuesday over a weekend", ArithmeticCase::Add, DT(2024, 6, 14, 8), 2, DT(2024, 6, 18, 8)},
        {"ends at the slot end before the weekend", ArithmeticCase::Add, DT(2024, 6, 14, 8), 16 * Hour,
         D(2024, 6, 15)},
        {"one hour into the weekend goes to Monday", ArithmeticCase::Add, DT(2024, 6, 14, 8), 17 * Hour,
         DT(2024, 6, 17, 1)},
        {"start on Saturday counts from Monday", ArithmeticCase::Add, DT(2024, 6, 15, 10), 1, D(2024, 6, 18)},
        {"back from Monday to Friday 23:00", ArithmeticCase::Subtract, DT(2024, 6, 17, 8), 9 * Hour,
         DT(2024, 6, 14, 23)},
        {"back to the start of Monday", ArithmeticCase::Subtract, DT(2024, 6, 17, 8), 8 * Hour, D(2024, 6, 17)},
        {"back from Sunday", ArithmeticCase::Subtract, DT(2024, 6, 16, 12), 1 * Hour, DT(2024, 6, 14, 23)},
        {"Friday 08:00 to Tuesday 08:00", ArithmeticCase::Measure, DT(2024, 6, 14, 8), DT(2024, 6, 18, 8), 2},
        {"Thursday to Monday noon", ArithmeticCase::Measure, DT(2024, 6, 13, 12), DT(2024, 6, 17, 12), 2},
        {"the same, reversed", ArithmeticCase::Measure, DT(2024, 6, 17, 12), DT(2024, 6, 13, 12), 2},
        {"inside the weekend", ArithmeticCase::Measure, DT(2024, 6, 15, 1), DT(2024, 6, 16, 23), 0},
        {"partial hours", ArithmeticCase::Measure, DT(2024, 6, 13, 8, 50), DT(2024, 6, 13, 9, 10), 20 * Minute},
        {"within one slot", ArithmeticCase::Measure, DT(2024, 6, 13, 8, 10), DT(2024, 6, 13, 8, 40), 30 * Minute},
        {"minutes across an hour", ArithmeticCase::Add, DT(2024, 6, 13, 8, 45), 30 * Minute, DT(2024, 6, 13, 9, 15)},
        {"nothing to add", ArithmeticCase::Add, DT(2024, 6, 13, 8, 30), 0, DT(2024, 6, 13, 8, 30)},
        {"below the tolerance", ArithmeticCase::Add, DT(2024, 6, 15, 8), OneMillisecond / 2, DT(2024, 6, 15, 8)},
        {"negative addition subtracts", ArithmeticCase::Add, DT(2024, 6, 17, 8), -9 * Hour, DT(2024, 6, 14, 23)},
        {"negative subtraction adds", ArithmeticCase::Subtract, DT(2024, 6, 14, 8), -16 * Hour, D(2024, 6, 15)},
        {"over a year end", ArithmeticCase::Add, DT(2024, 12, 31, 12), 1, DT(2025, 1, 1, 12)},
        {"over a leap day", ArithmeticCase::Measure, D(2024, 2, 28), D(2024, 3, 1), 2},
        {"a whole non-leap February", ArithmeticCase::Measure, D(2023, 2, 1), D(2023, 3, 1), 20},
    };
    for (const ArithmeticCase& c : cases) {
        double got = 0;
        switch (c.op) {
        case ArithmeticCase::Add: got = w.AddEffective2(c.a, c.b); break;
        case ArithmeticCase::Subtract: got = w.SubtEffective2(c.a, c.b); break;
        case ArithmeticCase::Measure: got = w.GetWorkingTime2(c.a, c.b); break;
        }
        // Each failure is labelled with its case text.
        EXPECT_NEAR(got, c.expected, Eps) << c.what;
    }
}

// With no categories, every hour is worked, so working time equals elapsed time. Example: 2024 is
// a leap year, so Jan 1 03:17 plus 91 days is Apr 1, plus 9 days is Apr 10, and plus 0.25 day (6
// h) is 09:17.
TEST(CalendarArithmetic, CalendarWithoutExceptionsCountsElapsedTime)
{
    TGanttCalendar cal;
    EXPECT_NEAR(cal.GetWorkingTime2(DT(2024, 1, 1, 3, 17), DT(2024, 3, 9, 22, 5)),
                DT(2024, 3, 9, 22, 5) - DT(2024, 1, 1, 3, 17), 1e-9);
    EXPECT_NEAR(cal.AddEffective2(DT(2024, 1, 1, 3, 17), 100.25), DT(2024, 4, 10, 9, 17), Eps);
    EXPECT_NEAR(cal.SubtEffective2(DT(2024, 4, 10, 9, 17), 100.25), DT(2024, 1, 1, 3, 17), Eps);
    EXPECT_TRUE(cal.IsWorking(DT(2024, 6, 15, 3)));
    EXPECT_TRUE(cal.IsWorkingFullDay(D(2024, 6, 15)));
}

// --- One source of truth --------------------------------------------------------------------------

TEST(CalendarArithmetic, SaturdayDeclaredWorkedIsBothAcceptedAndCounted)
{
    TGanttCalendar cal;
    AddWeekends(cal);
    // Added after the weekend categories, so this worked Saturday overrides them.
    cal.Add()->AddYearException()->DeclareDate("WorkDate", D(2024, 6, 15), D(2024, 6, 15), true);

    EXPECT_TRUE(cal.IsWorking(DT(2024, 6, 15, 10)));
    EXPECT_TRUE(cal.IsWorkingFullDay(D(2024, 6, 15)));
    EXPECT_FALSE(cal.IsWorking(DT(2024, 6, 16, 10)));
    // Friday and the worked Saturday give 2 days between Friday 00:00 and Monday 00:00. Sunday
    // stays off.
    EXPECT_NEAR(cal.GetWorkingTime2(D(2024, 6, 14), D(2024, 6, 17)), 2, Eps);
    EXPECT_NEAR(cal.AddEffective2(DT(2024, 6, 14, 12), 1), DT(2024, 6, 15, 12), Eps);
    // From Monday 06:00, going back covers Monday's 6 hours, skips Sunday, and takes the last 18
    // hours of Saturday, ending Saturday 06:00.
    EXPECT_NEAR(cal.SubtEffective2(DT(2024, 6, 17, 6), 1), DT(2024, 6, 15, 6), Eps);

    TDayExWorkingInfoArr notWorked{};
    // Both flags start opposite to the expected values, so the assertions only pass if
    // GetHoursCached writes them.
    bool full = false, none = true;
    cal.GetHoursCached(D(2024, 6, 15), notWorked, full, none);
    EXPECT_TRUE(full);
    EXPECT_FALSE(none);
    // Every hour of the cached days agrees with IsWorking.
    for (int d = 0; d < 14; ++d)
        for (int h = 0; h < 24; ++h) {
            // Covers two weeks from 2024-06-10, both weekends and the worked Saturday. A one-hour
            // window has positive working time exactly when its start is worked.
            const TDateTime t = D(2024, 6, 10) + d + h / 24.0;
            ASSERT_EQ(cal.IsWorking(t), cal.GetWorkingTime2(t, t + Hour) > 0) << d << " " << h;
        }
}

// --- Generated cases against the reference ------------------------------------------------------

class CalendarProperties : public ::testing::TestWithParam<int> {
protected:
    // The parameter picks the calendar: 0 stays without categories (every hour worked), 1 gets the
    // weekends, 2 gets the rich calendar. CalendarName uses the same order.
    void SetUp() override
    {
        if (GetParam() == 1)
            AddWeekends(FCal);
        else if (GetParam() == 2)
            BuildRichCalendar(FCal);
    }
    TGanttCalendar FCal;
};

TEST_P(CalendarProperties, AgreeWithTheSlotWalksInHoursDaysAndMinutes)
{
    Reference ref(FCal);
    // Each calendar gets its own fixed seed, so failures repeat.
    std::mt19937_64 rng(20240615 + GetParam());
    std::uniform_int_distribution<int> dayDist(static_cast<int>(D(2023, 1, 1)), static_cast<int>(D(2026, 12, 31)));
    std::uniform_int_distribution<int> minuteDist(0, 1439);
    std::uniform_int_distribution<int> modeDist(0, 2);
    // Durations are whole hours up to 20 days, whole days up to 30, or whole minutes up to 10
    // days.
    std::uniform_int_distribution<int> hoursDist(1, 24 * 20), daysDist(1, 30), minutesDist(1, 1440 * 10);
    for (int i = 0; i < 1500; ++i) {
        const double s = dayDist(rng) + minuteDist(rng) / 1440.0;
        const double e = dayDist(rng) + minuteDist(rng) / 1440.0;
        double duration = 0;
        switch (modeDist(rng)) {
        case 0: duration = hoursDist(rng) / 24.0; break;
        case 1: duration = daysDist(rng); break;
        default: duration = minutesDist(rng) / 1440.0; break;
        }
        ASSERT_NEAR(FCal.AddEffective2(s, duration), ref.Add(s, duration), Eps) << i << " " << s << " " << duration;
        ASSERT_NEAR(FCal.SubtEffective2(s, duration), ref.Subtract(s, duration), Eps) << i << " " << s << " " << duration;
        // Spans are measured only under 200 days, because the reference visits every hour of the
        // span. The measured sums use a looser tolerance than Eps.
        if (std::abs(e - s) < 200) {
            ASSERT_NEAR(FCal.GetWorkingTime2(s, e), ref.WorkingTime(s, e), 1e-7) << i << " " << s << " " << e;
        }
    }
}

TEST_P(CalendarProperties, AddingWhatLiesBetweenReachesTheEndAndSubtractingReturns)
{
    std::mt19937_64 rng(7 + GetParam());
    std::uniform_int_distribution<int> dayDist(static_cast<int>(D(2023, 1, 1)), static_cast<int>(D(2026, 12, 31)));
    // The end lies 1 minute to 90 days after the start, in whole minutes.
    std::uniform_int_distribution<int> offsetDist(1, 24 * 60 * 90);  // minutes, up to 90 days
    std::uniform_int_distribution<int> minuteDist(0, 1439);
    int checked = 0;
    // Up to 20000 draws, stopping after 3000 usable pairs; at least 1000 must be usable.
    for (int i = 0; i < 20000 && checked < 3000; ++i) {
        // Instants inside a slot (not on its start), so that the time just before them is
        // worked whenever they are.
        const double s = dayDist(rng) + minuteDist(rng) / 1440.0;
        double e = s + offsetDist(rng) / 1440.0;
        // Rounds e's time of day to whole minutes; a multiple of 60 means e falls on a slot start.
        // Example: an end at 14:00 becomes 14:01.
        if (std::fmod(std::round((e - std::floor(e)) * 1440), 60) == 0)
            e += Minute;
        // Only pairs with both ends worked are checked. Adding the working time between them from
        // s must then land on e itself, not on the end of an earlier worked slot.
        if (!FCal.IsWorking(e) || !FCal.IsWorking(s))
            continue;
        ++checked;
        const double between = FCal.GetWorkingTime2(s, e);
        ASSERT_NEAR(FCal.AddEffective2(s, between), e, Eps) << s << " " << e;
        ASSERT_NEAR(FCal.SubtEffective2(e, between), s, Eps) << s << " " << e;
        ASSERT_NEAR(FCal.SubtEffective2(FCal.AddEffective2(s, between), between), s, Eps) << s << " " << e;
        // Swapping the ends must give the same working time.
        ASSERT_NEAR(FCal.GetWorkingTime2(e, s), between, 1e-12);
    }
    EXPECT_GE(checked, 1000);
}

std::string CalendarName(const ::testing::TestParamInfo<int>& info)
{
    // Indexed by the test parameter, which must be 0, 1 or 2.
    static const char* const names[] = {"AllWorked", "Weekends", "Rich"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Calendars, CalendarProperties, ::testing::Values(0, 1, 2), CalendarName);

// The span from 1950 to 2060 crosses many cache windows, which hold 3650 days each per the cache
// test below. The expected value counts weekdays one by one with DayOfTheWeek.
TEST(CalendarArithmetic, LongSpansCrossManyCacheWindowsBothWays)
{
    TGanttCalendar w;
    AddWeekends(w);
    const TDateTime from = D(1950, 1, 2);   // a Monday
    const TDateTime to = D(2060, 1, 1);     // a Thursday: the Wednesday before is worked
    double weekdays = 0;
    for (TDateTime d = from; d < to; d += 1)
        weekdays += DayOfTheWeek(d) <= 5 ? 1 : 0;
    // Whole worked days sum exactly, so no tolerance is needed.
    EXPECT_DOUBLE_EQ(w.GetWorkingTime2(from, to), weekdays);
    EXPECT_NEAR(w.AddEffective2(from, weekdays), to, Eps);
    EXPECT_NEAR(w.SubtEffective2(to, weekdays), from, Eps);
    // One day more than the weekdays, counted back from 2060, skips the weekend before Monday
    // 1950-01-02. It takes all of Friday 1949-12-30, ending at its midnight.
    EXPECT_NEAR(w.SubtEffective2(to, weekdays + 1), D(1949, 12, 30), Eps);
}

// Spans of years are summed from running totals at each year's start, kept over a run of
// years that grows both ways as questions reach further: every order of questions must give
// what the slot walks give, holidays and leap years included.
TEST(CalendarArithmetic, SpansOfYearsAgreeWithTheSlotWalksWhateverTheOrderOfQuestions)
{
    // Adds single far holidays near both limits of the date range, so the long spans also cross
    // holidays outside 2022-2027.
    auto build = [](TGanttCalendar& cal) {
        BuildRichCalendar(cal);
        TYearException* far = cal.Add("Far holidays")->AddYearException();
        for (const TDateTime day : {D(1950, 1, 4), D(1904, 12, 30), D(2060, 12, 29), D(2090, 6, 5), D(2100, 12, 17)})
            far->DeclareDate("NotWorkDate", day, day, false);
    };
    struct Span {
        TDateTime from, to;
    };
    // In this order the run starts in the middle, then grows back and forth and reaches both
    // limits of the date range; the last span crosses one year only.
    const Span spans[] = {
        {DT(2024, 3, 4, 10, 30), DT(2031, 7, 1, 14, 15)},
        {DT(1950, 1, 3, 10, 30), DT(2060, 12, 30, 9, 45)},
        {DT(2061, 6, 1, 11), DT(2100, 12, 20, 15, 30)},
        {DT(1900, 1, 2, 9), DT(1905, 1, 3, 16, 30)},
        {DT(1960, 2, 2, 13, 30), DT(2090, 6, 6, 10, 15)},
        {DT(2023, 12, 29, 10), DT(2027, 1, 4, 10)},
        {DT(2024, 12, 31, 16, 30), DT(2025, 1, 2, 8, 30)},
    };
    // One calendar answers every span in turn, so its run of year totals keeps growing between
    // questions. A fresh calendar per span starts from nothing.
    TGanttCalendar shared;
    build(shared);
    Reference ref(shared);
    for (const Span& span : spans) {
        // Both ends are worked, so the round trips must land exactly on them.
        ASSERT_TRUE(shared.IsWorking(span.from) && shared.IsWorking(span.to)) << span.from;
        const double between = ref.WorkingTime(span.from, span.to);
        EXPECT_NEAR(shared.GetWorkingTime2(span.from, span.to), between, 1e-7) << span.from;
        EXPECT_NEAR(shared.GetWorkingTime2(span.to, span.from), between, 1e-7) << span.from;
        EXPECT_NEAR(shared.AddEffective2(span.from, between), span.to, Eps) << span.from;
        EXPECT_NEAR(shared.SubtEffective2(span.to, between), span.from, Eps) << span.from;
        // A calendar that has answered nothing yet grows its run from the long walk itself.
        TGanttCalendar fresh;
        build(fresh);
        EXPECT_NEAR(fresh.SubtEffective2(span.to, between), span.from, Eps) << span.from;
        EXPECT_NEAR(fresh.AddEffective2(span.from, between), span.to, Eps) << span.from;
        // Adding one day more than the span from its start must equal adding one day from its end
        // on the shared calendar.
        EXPECT_NEAR(fresh.AddEffective2(span.from, between + 1), shared.AddEffective2(span.to, 1), Eps) << span.from;
    }
}

// --- Limits of the date range --------------------------------------------------------------------

TEST(CalendarArithmetic, WalksEndAtTheLimitsOfTheDateRange)
{
    // all has no categories; none marks days 1 to 7 as not worked; w has weekends only.
    TGanttCalendar all;
    TGanttCalendar none;
    none.Add()->AddWeekException()->DeclareDayOfTheWeek("Never", 1, 7, false);
    TGanttCalendar w;
    AddWeekends(w);
    const double inf = std::numeric_limits<double>::infinity();

    EXPECT_DOUBLE_EQ(all.GetWorkingTime2(CalendarMinDate, CalendarMaxDate), 73405);
    // Ends outside the range are held to it, so the total matches the line above.
    EXPECT_DOUBLE_EQ(all.GetWorkingTime2(-500, 1e9), 73405);
    // Starting half a day before the last day's end, one day runs past the range and gives the
    // upper limit. Adding 73404.5 from 0 stays inside and lands exactly.
    EXPECT_DOUBLE_EQ(all.AddEffective2(73404.5, 1), CalendarMaxDate);
    EXPECT_DOUBLE_EQ(all.AddEffective2(0, 73405), CalendarMaxDate);
    EXPECT_DOUBLE_EQ(all.AddEffective2(0, 73404.5), 73404.5);
    EXPECT_DOUBLE_EQ(all.SubtEffective2(CalendarMaxDate, 73405), CalendarMinDate);
    // Half a day back from 0.5 is all there is, so one day runs below the range.
    EXPECT_DOUBLE_EQ(all.SubtEffective2(0.5, 1), CalendarMinDate);
    EXPECT_DOUBLE_EQ(all.AddEffective2(1e7, 1), CalendarMaxDate);
    EXPECT_DOUBLE_EQ(all.SubtEffective2(-1e7, 1), CalendarMinDate);

    // With nothing worked, adding walks to the upper limit, subtracting walks to the lower limit,
    // and measuring gives 0.
    EXPECT_DOUBLE_EQ(none.AddEffective2(D(2024, 1, 1), 1), CalendarMaxDate);
    EXPECT_DOUBLE_EQ(none.SubtEffective2(D(2024, 1, 1), Hour), CalendarMinDate);
    EXPECT_DOUBLE_EQ(none.GetWorkingTime2(CalendarMinDate, CalendarMaxDate), 0);
    EXPECT_FALSE(none.IsWorking(D(2024, 1, 1)));

    // Huge and infinite durations end at the limits, with negative infinity going backward. A NaN
    // duration returns the start, and a NaN instant measures 0.
    EXPECT_DOUBLE_EQ(w.AddEffective2(D(2024, 1, 1), 99999999999.0), CalendarMaxDate);
    EXPECT_DOUBLE_EQ(w.AddEffective2(D(2024, 1, 1), inf), CalendarMaxDate);
    EXPECT_DOUBLE_EQ(w.SubtEffective2(D(2024, 1, 1), 1e15), CalendarMinDate);
    EXPECT_DOUBLE_EQ(w.AddEffective2(D(2024, 1, 1), -inf), CalendarMinDate);
    EXPECT_DOUBLE_EQ(w.AddEffective2(D(2024, 1, 1), std::nan("")), D(2024, 1, 1));
    EXPECT_DOUBLE_EQ(w.GetWorkingTime2(std::nan(""), 5), 0);
    // The last Friday before the upper limit (21 December 2100 is a Tuesday).
    EXPECT_NEAR(w.SubtEffective2(CalendarMaxDate, 2), D(2100, 12, 17), Eps);
    // Saturday and Sunday (days 0 and 1) are skipped, and Monday 1 January 1900 fills the day,
    // ending at its midnight.
    EXPECT_NEAR(w.AddEffective2(CalendarMinDate, 1), D(1900, 1, 2), Eps);  // day 0 is a Saturday
}

// --- Cache ---------------------------------------------------------------------------------

TEST(CalendarCache, WindowIsRebuiltOnlyForDatesOutsideIt)
{
    TGanttCalendar w;
    AddWeekends(w);
    // A new calendar has no window until its first question.
    EXPECT_TRUE(w.RequireUpdate());
    w.IsWorking(D(2024, 6, 3));
    EXPECT_FALSE(w.RequireUpdate());
    // The window holds 3650 day indexes, 0 to 3649, from CalendarCacheStart. GetCacheIndex throws
    // std::runtime_error outside them.
    EXPECT_EQ(w.CalendarCacheStart(), D(2023, 1, 1));
    EXPECT_EQ(w.CalendarCacheEnd(), D(2023, 1, 1) + 3649);
    EXPECT_EQ(w.GetCacheIndex(D(2023, 1, 1) + 3649), 3649);
    EXPECT_THROW(w.GetCacheIndex(D(2023, 1, 1) + 3650), std::runtime_error);
    EXPECT_THROW(w.GetCacheIndex(D(2022, 12, 31)), std::runtime_error);

    w.IsWorking(D(2023, 1, 1));
    // Both questions fall inside the window, so it stays where it is.
    w.IsWorking(D(2023, 1, 1) + 3648.9);
    EXPECT_EQ(w.CalendarCacheStart(), D(2023, 1, 1));

    w.IsWorking(D(2023, 1, 1) + 3649);  // the last day is never served
    // A question outside the window rebuilds it. Only the start the expectations give is checked.
    EXPECT_EQ(w.CalendarCacheStart(), D(2032, 1, 1));
    w.IsWorking(D(2031, 12, 31));
    EXPECT_EQ(w.CalendarCacheStart(), D(2031, 1, 1));
}

TEST(CalendarCache, ChangesTakeEffectOnTheNextQuestion)
{
    TGanttCalendar cal;
    EXPECT_TRUE(cal.IsWorking(DT(2024, 6, 15, 10)));
    TYearException* year = cal.Add()->AddYearException();
    // Adding an exception makes the cache stale again.
    EXPECT_TRUE(cal.RequireUpdate());
    year->DeclareDate("Holiday", D(2024, 6, 15), D(2024, 6, 15), false);
    // A date declared after the exception was added still counts on the next question.
    EXPECT_FALSE(cal.IsWorking(DT(2024, 6, 15, 10)));
    // Moving the window away and back, with a change in between, gives the changed answer.
    EXPECT_TRUE(cal.IsWorking(DT(2060, 6, 15, 10)));
    year->DeclareDate("Holiday", D(2024, 6, 17), D(2024, 6, 17), false);
    EXPECT_TRUE(cal.IsWorking(DT(2060, 6, 15, 10)));
    EXPECT_FALSE(cal.IsWorking(DT(2024, 6, 17, 10)));
    EXPECT_FALSE(cal.IsWorking(DT(2024, 6, 15, 10)));
    // Clearing the year exception restores the day, and clearing the calendar drops the categories
    // and every registration.
    year->Clear();
    EXPECT_TRUE(cal.IsWorking(DT(2024, 6, 15, 10)));
    cal.Clear();
    EXPECT_EQ(cal.Count(), 0);
    EXPECT_EQ(cal.ExceptionObserverCount(), 0);
    EXPECT_TRUE(cal.IsWorking(DT(2024, 6, 15, 10)));
}

// Sunday is off by the week exception, and Monday 00-05 is off by its nested day exception.
// Tuesday holds no exception.
TEST(CalendarCache, AnswersWhichExceptionDecidedEachHour)
{
    TGanttCalendar cal;
    TDateCategory* c = cal.Add();
    TWeekException* week = c->AddWeekException();
    week->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
    TDayException* hours = week->AddDayException_DayOfTheWeek("Mornings", 1, 1);
    hours->DeclareHour("Early", 0, 5, false);

    const int sunday = static_cast<int>(D(2024, 6, 16));
    const int monday = sunday + 1;
    const int tuesday = sunday + 2;
    EXPECT_TRUE(cal.DayHasException(sunday));
    EXPECT_TRUE(cal.DayHasException(monday));
    EXPECT_FALSE(cal.DayHasException(tuesday));
    EXPECT_EQ(cal.GetException(sunday, 12), week);
    EXPECT_EQ(cal.GetException(monday, 5), hours);
    // Hours with no deciding exception, and hours outside 0..23, give nullptr.
    EXPECT_EQ(cal.GetException(monday, 6), nullptr);
    EXPECT_EQ(cal.GetException(monday, 24), nullptr);
    EXPECT_EQ(cal.GetException(monday, -1), nullptr);

    // The sentinel shows whether IsWorking writes the decider. It leaves it alone on a day with no
    // exception, but IsWorkingFullDay writes nullptr for a fully worked day.
    TYearException sentinel;
    TBaseDateException* decider = &sentinel;
    EXPECT_TRUE(cal.IsWorking(DT(2024, 6, 18, 3), decider));
    EXPECT_EQ(decider, &sentinel);  // untouched on a plain day
    EXPECT_FALSE(cal.IsWorking(DT(2024, 6, 17, 3), decider));
    EXPECT_EQ(decider, hours);
    EXPECT_TRUE(cal.IsWorking(DT(2024, 6, 17, 6)));
    EXPECT_FALSE(cal.IsWorkingFullDay(D(2024, 6, 17), decider));
    EXPECT_EQ(decider, hours);
    EXPECT_TRUE(cal.IsWorkingFullDay(D(2024, 6, 18), decider));
    EXPECT_EQ(decider, nullptr);
}

// --- Copies ----------------------------------------------------------------------------------

TEST(CalendarCopy, AssignGivesAnIndependentCalendarWithTheSameWorkingTime)
{
    TGanttCalendar source;
    BuildRichCalendar(source);
    // The tag checks that category attributes are copied, not only the exceptions.
    source.GetCategory(0)->SetTag(7);
    TGanttCalendar copy;
    // A category present before Assign must not survive it.
    copy.Add("old")->AddYearException();
    copy.Assign(&source);

    ASSERT_EQ(copy.Count(), source.Count());
    EXPECT_EQ(copy.ExceptionObserverCount(), source.ExceptionObserverCount());
    EXPECT_EQ(copy.GetCategory(0)->Tag(), 7);
    EXPECT_EQ(copy.CategoryByName("old"), nullptr);
    // The step of 0.25 day plus one hour is 7 hours, so the samples move through every hour of the
    // day.
    for (TDateTime t = D(2024, 1, 1); t < D(2024, 3, 1); t += 0.25 + Hour)
        ASSERT_EQ(copy.IsWorking(t), source.IsWorking(t)) << t;
    EXPECT_DOUBLE_EQ(copy.GetWorkingTime2(D(2023, 12, 1), D(2025, 2, 1)),
                     source.GetWorkingTime2(D(2023, 12, 1), D(2025, 2, 1)));

    source.Clear();
    // The copy keeps its own weekend (2024-06-16 is a Sunday) after the source is cleared.
    // Assigning a calendar to itself changes nothing.
    EXPECT_FALSE(copy.IsWorking(DT(2024, 6, 16, 10)));
    copy.Assign(&copy);
    EXPECT_FALSE(copy.IsWorking(DT(2024, 6, 16, 10)));
}

// --- Repository --------------------------------------------------------------------------------

namespace {

class CountingChart : public TCustomGanttChart {
public:
    // Counts each Update and still forwards it to the chart.
    void Update() override
    {
        ++Updates;
        TCustomGanttChart::Update();
    }
    int Updates = 0;
};

} // namespace

TEST(CalendarRepository, KeepsIndexesInRangeAndNamesItsItems)
{
    TGanttCalendarRepository repo;
    TGanttRowCalendar* a = repo.Add();
    TGanttRowCalendar* b = repo.Add();
    // Insert clamps its index: 100 appends at the end and -3 inserts at 0. Items past the end give
    // nullptr.
    TGanttRowCalendar* c = repo.Insert(100);
    TGanttRowCalendar* first = repo.Insert(-3);
    ASSERT_EQ(repo.Count(), 4);
    EXPECT_EQ(repo.GetItem(0), first);
    EXPECT_EQ(repo.GetItem(3), c);
    EXPECT_EQ(repo.Items(4), nullptr);
    // b was the second item added, and a moved to index 1 when first was inserted at 0.
    EXPECT_EQ(b->GetDisplayName(), "Calendar 2");
    EXPECT_EQ(a->Index(), 1);
    EXPECT_TRUE(a->UseBaseCalendar());
    EXPECT_EQ(a->Collection(), &repo);

    // An index past the end deletes the last item (c), and a negative index deletes the first.
    // Delete on an empty repository does nothing.
    repo.Delete(99);
    EXPECT_EQ(repo.Count(), 3);
    EXPECT_EQ(repo.IndexOf(c), -1);
    repo.Delete(-4);
    EXPECT_EQ(repo.GetItem(0), a);
    repo.Clear();
    EXPECT_EQ(repo.Count(), 0);
    repo.Delete(0);
    EXPECT_EQ(repo.Count(), 0);

    TGanttCalendar base;
    // A calendar outside any repository has no collection and index -1.
    EXPECT_EQ(base.Collection(), nullptr);
    EXPECT_EQ(base.Index(), -1);
}

TEST(CalendarRepository, TellsTheChartOfChangesUnlessLoading)
{
    CountingChart chart;
    TGanttCalendarRepository repo(&chart);
    EXPECT_EQ(repo.GetOwner(), &chart);
    repo.Add();
    repo.Insert(0);
    repo.Delete(0);
    // Add, Insert and Delete each call the chart's Update once.
    EXPECT_EQ(chart.Updates, 3);

    // Between BeginUpdate and EndUpdate changes are held back; EndUpdate then calls Update once.
    // While the chart is loading, Clear calls nothing.
    repo.BeginUpdate();
    EXPECT_EQ(chart.UpdateCount(), 1);
    repo.Add();
    repo.Add();
    EXPECT_EQ(chart.Updates, 3);
    repo.EndUpdate();
    EXPECT_EQ(chart.UpdateCount(), 0);
    EXPECT_EQ(chart.Updates, 4);

    chart.BeginLoading();
    repo.Clear();
    EXPECT_EQ(chart.Updates, 4);
}

TEST(CalendarRepository, SetItemAssignsIntoTheExistingItem)
{
    TGanttCalendarRepository repo;
    TGanttRowCalendar* target = repo.Add();
    TGanttRowCalendar* source = repo.Add();
    source->SetUseBaseCalendar(false);
    AddWeekends(*source);
    // SetItem copies into the existing item, so the pointer at index 0 stays the same. An index
    // past the end changes nothing.
    repo.SetItem(0, source);
    EXPECT_EQ(repo.GetItem(0), target);
    EXPECT_FALSE(target->UseBaseCalendar());
    EXPECT_EQ(target->Count(), 2);
    EXPECT_NEAR(target->AddEffective2(DT(2024, 6, 14, 8), 2), DT(2024, 6, 18, 8), Eps);
    repo.SetItem(5, source);
    EXPECT_EQ(repo.Count(), 2);
}
