// Date exceptions and categories: how elements match dates, the hour answers of the
// exceptions, captions, and the ownership rules (registration limit, release, copy).

#include <gtest/gtest.h>

#include <stdexcept>

#include "ganttcalendar.h"
#include "ganttcalendars.h"

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime DT(int y, int m, int d, int h, int n = 0) { return EncodeDateTime(y, m, d, h, n, 0, 0); }

// Sets bit h for each hour h, in the same layout as the 24-bit hour masks. Hours must be 0 to 31
// for the shift.
uint32_t HourBits(std::initializer_list<int> hours)
{
    uint32_t r = 0;
    for (int h : hours)
        r |= 1u << h;
    return r;
}

} // namespace

// --- Reduction of dates ------------------------------------------------------------------------

struct ReduceCase {
    const char* what;
    TDateTime date;
    TExceptionEncodingScheme scheme;
    double expected;
};

// March 1 2024 is in week 5 and September 30 2024 in week 1. A week belongs to the month holding
// its Thursday: 29 February for the first, 3 October for the second. encTime keeps only the hour,
// so 08:45 gives 8/24.
TEST(CalendarDay, ReducesDatesByScheme)
{
    using S = TExceptionEncodingScheme;
    const ReduceCase cases[] = {
        {"Saturday is ISO day 6", D(2024, 6, 15), S::encDayOfTheWeek, 6},
        {"Sunday is ISO day 7", D(2024, 6, 16), S::encDayOfTheWeek, 7},
        {"Monday is ISO day 1", D(2024, 6, 17), S::encDayOfTheWeek, 1},
        {"a Friday in February's last week", D(2024, 3, 1), S::encWeekOfTheMonth, 5},
        {"a Monday whose Thursday is in October", D(2024, 9, 30), S::encWeekOfTheMonth, 1},
        {"first Thursday of a month", D(2024, 8, 1), S::encWeekOfTheMonth, 1},
        {"ISO week 53 at a year end", D(2020, 12, 31), S::encWeekOfTheYear, 53},
        {"ISO week 53 reaching into January", D(2021, 1, 3), S::encWeekOfTheYear, 53},
        {"first ISO week", D(2021, 1, 4), S::encWeekOfTheYear, 1},
        {"29 December in week 1 of next year", D(2025, 12, 29), S::encWeekOfTheYear, 1},
        {"last day of a leap year", D(2024, 12, 31), S::encDayOfTheYear, 366},
        {"leap day", D(2024, 2, 29), S::encDayOfTheMonth, 29},
        {"month", D(2024, 11, 5), S::encMonthOfTheYear, 11},
        {"time keeps only the hour", DT(2024, 1, 1, 8, 45), S::encTime, 8.0 / 24},
        {"date keeps the time", DT(2024, 1, 1, 12), S::encDate, DT(2024, 1, 1, 12)},
        {"date-day drops the time", DT(2024, 1, 1, 12), S::encDateDay, D(2024, 1, 1)},
    };
    for (const ReduceCase& c : cases)
        EXPECT_DOUBLE_EQ(TCalendarDay::FromDateTime(c.date).Reduce(c.scheme), c.expected) << c.what;
}

TEST(CalendarDay, MatchesThePlatformCalendarOverCenturies)
{
    // The cache splits days with integer arithmetic; it must agree with the platform's dates.
    for (int64_t day = -400; day <= 74000; day += 37) {
        const TCalendarDay c = TCalendarDay::FromDay(day);
        const TDateTime t = static_cast<double>(day);
        ASSERT_EQ(c.DayOfTheWeek, DayOfTheWeek(t)) << day;
        ASSERT_EQ(c.DayOfTheMonth, DayOf(t)) << day;
        ASSERT_EQ(c.MonthOfTheYear, MonthOf(t)) << day;
        ASSERT_EQ(c.DayOfTheYear, DayOfTheYear(t)) << day;
        ASSERT_EQ(c.WeekOfTheYear, WeekOfTheYear(t)) << day;
    }
}

// --- Hours of exceptions -----------------------------------------------------------------------

struct HourCase {
    int from, to;
    uint32_t mask;
};

// Ranges are clamped to 0..23: 22..30 sets 22-23 and -5..3 sets 0-3. A reversed range sets
// nothing.
TEST(DayException, DeclareHourLimitsTheHoursAndSetsExactlyThem)
{
    const HourCase cases[] = {
        {22, 30, HourBits({22, 23})},
        {-5, 3, HourBits({0, 1, 2, 3})},
        {5, 3, 0},
        {0, 23, FullDayHourMask},
    };
    for (const HourCase& c : cases) {
        TDayException e;
        e.DeclareHour("x", c.from, c.to, false);
        EXPECT_EQ(e.GetHours(0, D(2024, 1, 1)), c.mask) << c.from << ".." << c.to;
    }
    for (int h = 0; h < 24; ++h) {
        TDayException e;
        e.DeclareHour("x", h, h, false);
        ASSERT_EQ(e.GetHours(0, D(2024, 1, 1)), 1u << h) << h;
    }
}

// The mask still reports all 24 hours, while the per-hour array shows hours 8 to 16 worked by the
// later element.
TEST(DayException, WorkedHoursOnlyShowInThePerHourArrays)
{
    TDayException e;
    e.DeclareHour("off", 0, 23, false);
    e.DeclareHour("on", 8, 16, true);
    EXPECT_EQ(e.GetHours(0, D(2024, 1, 1)), FullDayHourMask);
    TDayExeptionInfoArr info{};
    TDayExWorkingInfoArr notWorked{};
    e.GetHours2(D(2024, 1, 1), info, notWorked);
    for (int h = 0; h < 24; ++h)
        EXPECT_EQ(notWorked[h], h < 8 || h > 16) << h;
}

TEST(WeekException, WeekendElementMatchesSaturdayAndSundayOnly)
{
    TWeekException e;
    e.DeclareDayOfTheWeek("WeekEnds", 6, 7, false);
    EXPECT_EQ(e.GetHours(0, D(2024, 6, 14)), 0u);               // Friday
    EXPECT_EQ(e.GetHours(0, D(2024, 6, 15)), FullDayHourMask);  // Saturday
    EXPECT_EQ(e.GetHours(0, D(2024, 6, 16)), FullDayHourMask);  // Sunday
    // The second argument is the answer to start from. A date no element holds keeps it, as
    // 2024-06-14, a Friday, does here.
    EXPECT_TRUE(e.IsWorking(DT(2024, 6, 14, 10), true));
    EXPECT_FALSE(e.IsWorking(DT(2024, 6, 15, 10), true));
}

TEST(YearException, LaterWorkedSaturdayWinsOnlyInThePerHourArrays)
{
    TGanttCalendar cal;
    TDateCategory* c = cal.Add();
    TWeekException* week = c->AddWeekException();
    week->DeclareDayOfTheWeek("WeekEnds", 6, 7, false);
    TYearException* year = c->AddYearException();
    year->DeclareDate("WorkDate", D(2024, 6, 15), D(2024, 6, 15), true);

    // The worked date does not clear the mask. The per-hour arrays give every hour as worked and
    // name the year exception as decider.
    EXPECT_EQ(cal.GetHours(0, D(2024, 6, 15)), FullDayHourMask);
    TDayExeptionInfoArr info{};
    TDayExWorkingInfoArr notWorked{};
    cal.GetHours2(D(2024, 6, 15), info, notWorked);
    for (int h = 0; h < 24; ++h) {
        EXPECT_FALSE(notWorked[h]);
        EXPECT_EQ(info[h], year->ID());
    }
}

TEST(Exceptions, NestedExceptionsDecideInsideTheirRange)
{
    TYearException year;
    TDayException* mornings = year.AddDayException_MonthOfTheYear("Winter", 1, 2);
    mornings->DeclareHour("Late start", 0, 9, false);
    TWeekException* week = year.AddWeekException_MonthOfTheYear("Summer", 7, 8);
    week->DeclareDayOfTheWeek("Fridays off", 5, 5, false);

    // January days take the nested day exception's hours 0-9. July Fridays take the nested week
    // exception, which marks them off for the whole day.
    EXPECT_EQ(year.GetHours(0, D(2024, 1, 10)), HourBits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(year.GetHours(0, D(2024, 3, 10)), 0u);
    EXPECT_EQ(year.GetHours(0, D(2024, 7, 5)), FullDayHourMask);  // a Friday in July
    EXPECT_EQ(year.GetHours(0, D(2024, 7, 4)), 0u);
    // Exceptions outside a calendar have ID 0 and no calendar.
    EXPECT_EQ(year.ID(), 0);
    EXPECT_EQ(mornings->ID(), 0);
    EXPECT_EQ(mornings->Calendar(), nullptr);

    // Through IsWorking a day exception compares the start of the instant's hour.
    EXPECT_FALSE(year.IsWorking(DT(2024, 1, 10, 9, 59), true));
    EXPECT_TRUE(year.IsWorking(DT(2024, 1, 10, 10, 0), true));
    TBaseDateException* decider = nullptr;
    year.IsWorking(DT(2024, 1, 10, 8), true, decider);
    EXPECT_EQ(decider, mornings);
    EXPECT_EQ(year.GetException(DT(2024, 1, 10, 8)), mornings);
    EXPECT_EQ(year.GetException(DT(2024, 3, 10, 8)), nullptr);
}

TEST(Exceptions, LastMatchingElementGivesTheCaption)
{
    TYearException year;
    year.DeclareDate("Holiday", D(2024, 12, 24), D(2024, 12, 26), false);
    year.DeclareDate("Christmas", D(2024, 12, 25), D(2024, 12, 25), false);
    TDayException* day = year.AddDayException_MonthOfTheYear("unused", 12, 12);
    day->DeclareHour("Evening", 18, 23, false);

    // The nested exception's own caption wins for December, and it starts empty for a
    // time that none of its elements holds.
    EXPECT_EQ(year.GetCaption(DT(2024, 12, 25, 20)), "Evening");
    EXPECT_EQ(year.GetCaption(DT(2024, 12, 25, 10)), "");
    EXPECT_EQ(year.GetCaption(DT(2024, 11, 24, 10)), "");

    TYearException plain;
    plain.DeclareDate("Holiday", D(2024, 12, 24), D(2024, 12, 26), false);
    plain.DeclareDate("Christmas", D(2024, 12, 25), D(2024, 12, 25), false);
    // Both elements hold December 25, and the later one, "Christmas", gives the caption. December
    // 24 is held by "Holiday" alone.
    EXPECT_EQ(plain.GetCaption(DT(2024, 12, 25, 10)), "Christmas");
    EXPECT_EQ(plain.GetCaption(DT(2024, 12, 24, 10)), "Holiday");
}

TEST(Exceptions, IsWorkingStopsAtTheFirstAnswerThatDiffers)
{
    TYearException year;
    year.DeclareDate("off", D(2024, 5, 1), D(2024, 5, 1), false);
    year.DeclareDate("on", D(2024, 5, 1), D(2024, 5, 1), true);
    // Both elements hold May 1. Starting from working, the first element that differs ("off")
    // decides; starting from not working, "on" decides.
    EXPECT_FALSE(year.IsWorking(DT(2024, 5, 1, 10), true));
    EXPECT_TRUE(year.IsWorking(DT(2024, 5, 1, 10), false));
    EXPECT_TRUE(year.IsWorking(DT(2024, 5, 2, 10), true));
}

TEST(Exceptions, ElementsAreReadBackAsCopies)
{
    TWeekException week;
    week.DeclareDayOfTheWeek("WeekEnds6", 6, 6, false);
    ASSERT_EQ(week.ExceptionListCount(), 1);
    const TExceptionListElement e = week.ExceptionList(0);
    EXPECT_EQ(e.ACaption, "WeekEnds6");
    EXPECT_EQ(e.AStart, 6);
    EXPECT_EQ(e.AEnd, 6);
    EXPECT_FALSE(e.AWorking);
    EXPECT_EQ(e.AException, nullptr);
    EXPECT_EQ(e.AEncodingScheme, TExceptionEncodingScheme::encDayOfTheWeek);
    EXPECT_EQ(e.RecInfo.FRepetition, -1);
    EXPECT_EQ(e.RecInfo.FDistanceToPrior, 0);
    EXPECT_EQ(e.RecInfo.FDistanceUnit, TDistanceMode::dmDay);
    // Indexes outside the list give an empty element instead of throwing.
    EXPECT_EQ(week.ExceptionList(1).ACaption, "");
    EXPECT_EQ(week.ExceptionList(-1).ACaption, "");
}

TEST(Exceptions, EnumerationNamesRoundTrip)
{
    // Every value's name must convert back to the same value.
    for (int i = 0; i < EnumCount<TExceptionEncodingScheme>(); ++i) {
        TExceptionEncodingScheme s = TExceptionEncodingScheme::encDate;
        ASSERT_TRUE(EnumFromName(EnumName(static_cast<TExceptionEncodingScheme>(i)), s));
        EXPECT_EQ(static_cast<int>(s), i);
    }
    EXPECT_EQ(EnumName(TExceptionEncodingScheme::encDateDay), "encDateDay");
    EXPECT_EQ(EnumName(TDistanceMode::dmYear), "dmYear");
}

TEST(Exceptions, NestingAcrossCalendarsIsRefused)
{
    TGanttCalendar a, b;
    TYearException* ya = a.Add()->AddYearException();
    TWeekException* wb = b.Add()->AddWeekException();
    // A nested exception from another calendar is refused with std::invalid_argument.
    EXPECT_THROW(ya->DeclareDate("x", 1, 2, wb), std::invalid_argument);

    TWeekException* wa = a.CreateException<TWeekException>();
    // An exception created by the same calendar may be nested in two parents.
    ya->DeclareDate("x", 1, 2, wa);
    TYearException* outer = a.CreateException<TYearException>();
    outer->DeclareMonthOfTheYear("m", 1, 12, wa);
    EXPECT_EQ(ya->ExceptionListCount(), 1);
    EXPECT_EQ(outer->ExceptionListCount(), 1);

    TMonthException* m = a.CreateException<TMonthException>();
    TDayException* d = m->AddDayException_DayOfTheMonth("d", 1, 5);
    // Contains finds m's nested exception, but not the other way round.
    EXPECT_TRUE(m->Contains(d));
    EXPECT_FALSE(d->Contains(m));
}

// --- Assign ----------------------------------------------------------------------------------

TEST(Exceptions, AssignCopiesEveryAttributeAndElement)
{
    TYearException source;
    source.SetColor(0x123456);
    source.SetVisible(false);
    source.SetShowCaption(false);
    source.Font().Name = "Tahoma";
    source.DeclareDate("NotWorkDate", D(2024, 1, 1), D(2024, 1, 2), false);
    TDayException* nested = source.AddDayException_WeekOfTheYear("Week", 10, 12);
    nested->DeclareHour("Night", 20, 23, false);

    TGanttCalendar cal;
    TYearException* copy = cal.Add()->AddYearException();
    // Assign copies color, visibility, caption display, font and every element.
    copy->Assign(&source);
    EXPECT_EQ(copy->Color(), 0x123456);
    EXPECT_FALSE(copy->Visible());
    EXPECT_FALSE(copy->ShowCaption());
    EXPECT_EQ(copy->Font().Name, "Tahoma");
    ASSERT_EQ(copy->ExceptionListCount(), 2);
    EXPECT_EQ(copy->ExceptionList(0).ACaption, "NotWorkDate");
    EXPECT_EQ(copy->ExceptionList(1).AEncodingScheme, TExceptionEncodingScheme::encWeekOfTheYear);

    // The nested exception is a new one of the same kind, registered with the copy's calendar.
    TBaseDateException* nestedCopy = copy->ExceptionList(1).AException;
    ASSERT_NE(nestedCopy, nullptr);
    EXPECT_NE(nestedCopy, nested);
    EXPECT_NE(dynamic_cast<TDayException*>(nestedCopy), nullptr);
    EXPECT_EQ(nestedCopy->Calendar(), &cal);
    // The copy and its nested copy are the two registrations.
    EXPECT_EQ(cal.ExceptionObserverCount(), 2);
    EXPECT_EQ(copy->GetHours(0, D(2024, 3, 5)), source.GetHours(0, D(2024, 3, 5)));

    // Assigning again replaces the old nested copy instead of piling up registrations.
    copy->Assign(&source);
    // Assigning again keeps two registrations.
    EXPECT_EQ(cal.ExceptionObserverCount(), 2);
}

TEST(Exceptions, AssignFromOwnNestedExceptionIsSafe)
{
    TGanttCalendar cal;
    TYearException* year = cal.Add()->AddYearException();
    TWeekException* week = year->AddWeekException_MonthOfTheYear("m", 1, 12);
    week->DeclareDayOfTheWeek("Sunday", 7, 7, false);
    // The year takes over the week's single element, and the week is released, leaving one
    // registration.
    year->Assign(week);
    ASSERT_EQ(year->ExceptionListCount(), 1);
    EXPECT_EQ(year->ExceptionList(0).ACaption, "Sunday");
    EXPECT_EQ(cal.ExceptionObserverCount(), 1);
    EXPECT_EQ(year->GetHours(0, D(2024, 6, 16)), FullDayHourMask);
}

// --- Categories --------------------------------------------------------------------------------

TEST(Categories, NamesFollowTheCountAndLookupIsExact)
{
    TGanttCalendar cal;
    cal.Add();
    cal.Add("Holidays");
    TDateCategory* third = cal.Add();
    // An unnamed category is named after the count at the time it is added, so the third one is
    // "Category 2". Lookup by name is case-sensitive, and out-of-range indexes give nullptr.
    EXPECT_EQ(cal.GetCategory(0)->Name(), "Category 0");
    EXPECT_EQ(third->Name(), "Category 2");
    EXPECT_EQ(cal.CategoryByName("Holidays"), cal.GetCategory(1));
    EXPECT_EQ(cal.CategoryByName("holidays"), nullptr);
    EXPECT_EQ(cal.GetCategory(3), nullptr);
    EXPECT_EQ(cal.GetCategory(-1), nullptr);
    EXPECT_TRUE(third->Working());
    EXPECT_TRUE(third->Visible());
    EXPECT_EQ(third->Tag(), 0);
    EXPECT_EQ(third->Color(), 0xDBDFE8);
}

TEST(Categories, AnswersFromTheirExceptionsInOrder)
{
    TGanttCalendar cal;
    TDateCategory* c = cal.Add();
    TWeekException* week = c->AddWeekException();
    week->DeclareDayOfTheWeek("WeekEnds", 6, 7, false);
    TYearException* year = c->AddYearException();
    year->DeclareDate("Holiday", D(2024, 6, 14), D(2024, 6, 14), false);
    ASSERT_EQ(c->Count(), 2);
    EXPECT_EQ(c->Exception(1), year);
    EXPECT_EQ(c->Exception(2), nullptr);

    TBaseDateException* decider = nullptr;
    // The Friday holiday is decided by the year exception. A plain Thursday leaves no decider.
    EXPECT_FALSE(c->IsWorking(DT(2024, 6, 14, 10), decider));
    EXPECT_EQ(decider, year);
    EXPECT_TRUE(c->IsWorking(DT(2024, 6, 13, 10), decider));
    EXPECT_EQ(decider, nullptr);
    // The last exception's answer: nil on a Saturday, since the year exception holds nothing there.
    EXPECT_EQ(c->GetException(DT(2024, 6, 15, 10)), nullptr);
    EXPECT_EQ(c->GetException(DT(2024, 6, 14, 10)), year);
    // The mask on Saturday comes from the week exception.
    EXPECT_EQ(c->GetHours(0, D(2024, 6, 15)), FullDayHourMask);
}

TEST(Categories, OnlyExceptionsOfTheOwnCalendarAreAdded)
{
    TGanttCalendar a, b;
    TDateCategory* ca = a.Add();
    TWeekException standalone;
    // Only exceptions created by the category's own calendar are accepted; standalone, foreign and
    // null ones are refused.
    EXPECT_FALSE(ca->AddException(&standalone));
    EXPECT_FALSE(ca->AddException(b.CreateException<TWeekException>()));
    EXPECT_FALSE(ca->AddException(nullptr));
    EXPECT_TRUE(ca->AddException(a.CreateException<TWeekException>()));
    EXPECT_EQ(ca->Count(), 1);
}

TEST(Categories, AssignCopiesEveryAttributeAndKeepsSharedExceptionsShared)
{
    TGanttCalendar source;
    TDateCategory* s = source.Add("Plant");
    s->SetWorking(false);
    s->SetTag(42);
    s->SetColor(0x00FF00);
    s->SetVisible(false);
    TYearException* year = s->AddYearException();
    TDayException* hours = source.CreateException<TDayException>();
    hours->DeclareHour("Night", 22, 23, false);
    year->DeclareMonthOfTheYear("Winter", 1, 2, hours);
    year->DeclareMonthOfTheYear("Autumn", 10, 11, hours);

    TGanttCalendar target;
    TDateCategory* t = target.Add();
    // Name, working flag, tag, color and visibility are copied.
    t->Assign(s);
    EXPECT_EQ(t->Name(), "Plant");
    EXPECT_FALSE(t->Working());
    EXPECT_EQ(t->Tag(), 42);
    EXPECT_EQ(t->Color(), 0x00FF00);
    EXPECT_FALSE(t->Visible());
    ASSERT_EQ(t->Count(), 1);
    const TBaseDateException* copy = t->Exception(0);
    EXPECT_EQ(copy->Calendar(), &target);
    // Both elements point to one copy of the shared day exception, so the target holds two
    // registrations: the year copy and that one.
    EXPECT_EQ(copy->ExceptionList(0).AException, copy->ExceptionList(1).AException);
    EXPECT_EQ(target.ExceptionObserverCount(), 2);
    EXPECT_EQ(target.GetHours(0, D(2024, 1, 3)), HourBits({22, 23}));
}

// --- Registration and release ----------------------------------------------------------------

TEST(Registration, HoldsAtMost254Exceptions)
{
    TGanttCalendar cal;
    TDateCategory* c = cal.Add();
    for (int i = 1; i <= 254; ++i)
        ASSERT_EQ(c->AddWeekException()->ID(), i);
    try {
        c->AddYearException();
        FAIL() << "the 255th exception was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The Calendar cannot hold more than 254 Exceptions.");
    }
    // The refused 255th exception leaves the registrations and the category unchanged.
    EXPECT_EQ(cal.ExceptionObserverCount(), 254);
    EXPECT_EQ(c->Count(), 254);
    // A factory that cannot register its nested exception declares nothing.
    TWeekException* last = dynamic_cast<TWeekException*>(c->Exception(253));
    EXPECT_THROW(last->AddDayException_DayOfTheWeek("x", 1, 5), std::runtime_error);
    EXPECT_EQ(last->ExceptionListCount(), 0);
}

TEST(Registration, ClearAndDeclareCyclesNeverExhaustTheCalendar)
{
    TGanttCalendar cal;
    TYearException* year = cal.Add()->AddYearException();
    for (int i = 0; i < 1000; ++i) {
        // Clear releases the nested exceptions the factories made, so 1000 cycles stay within the
        // 254 limit. The calendar ends with three registrations, IDs 1 to 3.
        year->Clear();
        TWeekException* week = year->AddWeekException_MonthOfTheYear("Summer", 6, 8);
        week->AddDayException_DayOfTheWeek("Short Fridays", 5, 5)->DeclareHour("pm", 12, 23, false);
    }
    EXPECT_EQ(cal.ExceptionObserverCount(), 3);
    EXPECT_EQ(cal.GetHours(0, D(2024, 7, 5)), HourBits({12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
    for (int i = 0; i < cal.ExceptionObserverCount(); ++i)
        EXPECT_EQ(cal.ExceptionObserver(i)->ID(), i + 1);
}

TEST(Registration, ClearKeepsNestedExceptionsThatOthersStillUse)
{
    TGanttCalendar cal;
    TDateCategory* c = cal.Add();
    TYearException* a = c->AddYearException();
    TYearException* b = c->AddYearException();
    TDayException* shared = cal.CreateException<TDayException>();
    shared->DeclareHour("Night", 20, 23, false);
    a->DeclareMonthOfTheYear("all", 1, 12, shared);
    b->DeclareMonthOfTheYear("all", 1, 12, shared);

    // The shared day exception survives while b still uses it. It is released with b's Clear,
    // leaving a and b.
    a->Clear();
    ASSERT_EQ(cal.ExceptionObserverCount(), 3);
    EXPECT_EQ(cal.GetHours(0, D(2024, 2, 2)), HourBits({20, 21, 22, 23}));
    b->Clear();
    EXPECT_EQ(cal.ExceptionObserverCount(), 2);
    EXPECT_EQ(cal.GetHours(0, D(2024, 2, 2)), 0u);
}

TEST(Registration, DeletingACategoryReleasesItsExceptionsOnlyWhenAsked)
{
    TGanttCalendar cal;
    TDateCategory* keep = cal.Add("keep");
    keep->AddWeekException()->DeclareDayOfTheWeek("Sunday", 7, 7, false);
    TDateCategory* drop = cal.Add("drop");
    TYearException* year = drop->AddYearException();
    year->AddDayException_MonthOfTheYear("m", 1, 12)->DeclareHour("h", 0, 5, false);
    TDateCategory* orphan = cal.Add("orphan");
    orphan->AddMonthException();
    ASSERT_EQ(cal.ExceptionObserverCount(), 4);

    // Deleting with true releases the year and its nested day exception: 4 registrations become 2.
    // Deleting with false keeps the orphan's month exception registered.
    cal.Delete(1, true);
    EXPECT_EQ(cal.Count(), 2);
    EXPECT_EQ(cal.ExceptionObserverCount(), 2);
    cal.Delete(1, false);
    EXPECT_EQ(cal.Count(), 1);
    EXPECT_EQ(cal.ExceptionObserverCount(), 2);
    // Out-of-range indexes delete nothing, and the remaining IDs stay numbered from 1 without
    // gaps.
    cal.Delete(5, true);
    cal.Delete(-1, true);
    EXPECT_EQ(cal.Count(), 1);
    for (int i = 0; i < cal.ExceptionObserverCount(); ++i)
        EXPECT_EQ(cal.ExceptionObserver(i)->ID(), i + 1);
}

TEST(Registration, RenumberedIdsKeepTheCachedDecidersRight)
{
    TGanttCalendar cal;
    TDateCategory* first = cal.Add();
    first->AddYearException()->DeclareDate("A", D(2024, 3, 4), D(2024, 3, 4), false);
    TDateCategory* second = cal.Add();
    TYearException* b = second->AddYearException();
    b->DeclareDate("B", D(2024, 3, 5), D(2024, 3, 5), false);
    const int day = static_cast<int>(D(2024, 3, 5));
    EXPECT_EQ(cal.GetException(day, 10), b);

    // Deleting the first category releases A and renumbers b to 1. The cached decider for 5 March
    // still points to b, and 4 March no longer holds an exception.
    cal.Delete(0, true);
    EXPECT_EQ(b->ID(), 1);
    EXPECT_EQ(cal.GetException(day, 10), b);
    EXPECT_FALSE(cal.DayHasException(day - 1));
    // A new registration takes the next free number, not one already in use.
    TYearException* c = second->AddYearException();
    EXPECT_EQ(c->ID(), 2);
}

TEST(Registration, ReleaseExceptionsEmptiesTheCategory)
{
    TGanttCalendar cal;
    TDateCategory* c = cal.Add();
    c->AddWeekException()->DeclareDayOfTheWeek("Sat", 6, 6, false);
    c->AddYearException();
    c->ReleaseExceptions();
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(cal.ExceptionObserverCount(), 0);
    // With its exceptions released, Saturday counts as worked again.
    EXPECT_TRUE(cal.IsWorking(DT(2024, 6, 15, 10)));
}

TEST(Registration, ClearOfAStandaloneExceptionFreesWhatItCreated)
{
    TYearException year;
    // The exception has no calendar. Each Clear removes the nested week exception made in the
    // previous cycle, so the list keeps a single element.
    for (int i = 0; i < 300; ++i) {
        year.Clear();
        year.AddWeekException_WeekOfTheYear("w", 1, 53)->DeclareDayOfTheWeek("Sun", 7, 7, false);
    }
    EXPECT_EQ(year.ExceptionListCount(), 1);
    EXPECT_EQ(year.GetHours(0, D(2024, 6, 16)), FullDayHourMask);
}
