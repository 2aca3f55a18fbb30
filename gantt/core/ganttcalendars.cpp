/*
 * Turns instants into calendar fields and answers, from a date exception or a category, which
 * hours of a day are worked and which exception decided them. TCalendarDay splits an instant into
 * civil date, ISO weekday and week, week of the month and day of the year, using integer day
 * arithmetic only. A date exception is an ordered list of elements: each compares one of those
 * fields with a range and either marks the day worked or not worked, or hands the day to a nested
 * exception. A category refers to exceptions that its calendar owns and passes a day through each
 * of them in order, each one receiving the previous result. Every edit calls SetModified, so the
 * owning calendar rebuilds its cache before the next cached question.
 */
#include "ganttcalendars.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ganttcalendar.h"
#include "ganttresources.h"

namespace {

// Day 0 (1899-12-30) counted from 1970-01-01, the epoch of the civil-date conversion below.
constexpr int64_t DayZeroFromUnixEpoch = -25569;

// Rounds toward negative infinity, where plain division rounds toward zero. For example,
// FloorDiv(-1, 400) is 0 - 1 = -1, while -1 / 400 is 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Proleptic Gregorian date of a day counted from 1970-01-01 (the usual era-based method;
// integer arithmetic only, so that a cache rebuild does not construct date objects).
void CivilFromDays(int64_t z, int& y, int& m, int& d)
{
    // Moves the count so that years start on 1 March, which puts the leap day at the end of a
    // year. Eras are 400-year blocks of 146097 days. Worked for z = 0: z becomes 719468, era 4,
    // doe 135080, yoe 369, doy 306, mp 10, which gives 1 January 1970.
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Year within the era (0..399). The three divisions undo the leap days of the 4-, 100- and
    // 400-year rules before dividing by 365.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index counted from March = 0. The 153 is the number of days in each run of five months
    // (31+30+31+30+31).
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 10 and 11 of the March-based year are January and February, which belong to the next
    // civil year; hence the +1 on the next line.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

int64_t DaysFromCivil(int y, int m, int d)
{
    // Inverse of CivilFromDays. January and February are counted as the last months of the
    // previous year.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool LeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// ISO weekday (Monday 1) of a day counted from 1899-12-30, which was a Saturday.
int IsoDayOfWeek(int64_t day)
{
    // Day 0 is a Saturday, so (0 + 5) % 7 = 5 gives 6. The outer "+ 7) % 7" keeps negative day
    // numbers in 0..6.
    const int64_t r = ((day + 5) % 7 + 7) % 7; // 0 = Monday
    return static_cast<int>(r) + 1;
}

int IsoWeeksInYear(int y)
{
    // 53 weeks when 1 January is a Thursday, or a Wednesday in a leap year.
    const int64_t jan1 = DaysFromCivil(y, 1, 1) - DayZeroFromUnixEpoch;
    const int wd = IsoDayOfWeek(jan1);
    return (wd == 4 || (wd == 3 && LeapYear(y))) ? 53 : 52;
}

TCalendarDay MakeDay(int64_t day, double value, int hour)
{
    TCalendarDay r;
    r.Value = value;
    // Whole-day part of the instant, as std::trunc gives it. encDateDay compares this value, so
    // the time of day does not affect that scheme.
    r.DateDay = std::trunc(value);
    r.Hour = hour;
    int y, m, d;
    CivilFromDays(day + DayZeroFromUnixEpoch, y, m, d);
    r.DayOfTheMonth = d;
    r.MonthOfTheYear = m;
    r.Year = y;
    r.DayOfTheWeek = IsoDayOfWeek(day);
    const int64_t jan1 = DaysFromCivil(y, 1, 1) - DayZeroFromUnixEpoch;
    // Day of the year, counted from 1 for 1 January.
    r.DayOfTheYear = static_cast<int>(day - jan1) + 1;

    // ISO week number. Worked case: 1 January 2021 is a Friday (weekday 5, day 1), so (1 - 5 + 10)
    // / 7 = 0. That makes it the last week of 2020, which has 53 weeks because 2020 began on a
    // Wednesday in a leap year. Likewise 31 December 2019, a Tuesday and day 365, gives 53, which
    // exceeds 2019's 52 weeks, so it becomes week 1.
    int week = (r.DayOfTheYear - r.DayOfTheWeek + 10) / 7;
    if (week < 1)
        week = IsoWeeksInYear(y - 1);
    else if (week > IsoWeeksInYear(y))
        week = 1;
    r.WeekOfTheYear = week;

    // The week belongs to the month of its Thursday and is counted within that month.
    const int64_t thursday = day - (r.DayOfTheWeek - 1) + 3;
    int ty, tm, td;
    CivilFromDays(thursday + DayZeroFromUnixEpoch, ty, tm, td);
    r.WeekOfTheMonth = (td - 1) / 7 + 1;
    return r;
}

} // namespace

// --- TCalendarDay ---------------------------------------------------------------------------

TCalendarDay TCalendarDay::FromDateTime(TDateTime ADateTime)
{
    int64_t day;
    int hour;
    double fraction;
    SplitCalendarInstant(ADateTime, day, hour, fraction);
    return MakeDay(day, ADateTime, hour);
}

TCalendarDay TCalendarDay::FromDay(int64_t ADay)
{
    // A whole day, taken at midnight (hour 0).
    return MakeDay(ADay, static_cast<double>(ADay), 0);
}

double TCalendarDay::Reduce(TExceptionEncodingScheme AScheme) const
{
    // Picks the field that each encoding scheme compares with an element's range. encTime gives
    // the hour as a fraction of a day, so hour 6 gives 0.25. encDate and encRecurring compare the
    // full instant, time of day included.
    switch (AScheme) {
    case TExceptionEncodingScheme::encDate:
    case TExceptionEncodingScheme::encRecurring:
        return Value;
    case TExceptionEncodingScheme::encTime:
        return Hour / 24.0;
    case TExceptionEncodingScheme::encDayOfTheWeek:
        return DayOfTheWeek;
    case TExceptionEncodingScheme::encDayOfTheMonth:
        return DayOfTheMonth;
    case TExceptionEncodingScheme::encWeekOfTheMonth:
        return WeekOfTheMonth;
    case TExceptionEncodingScheme::encDayOfTheYear:
        return DayOfTheYear;
    case TExceptionEncodingScheme::encWeekOfTheYear:
        return WeekOfTheYear;
    case TExceptionEncodingScheme::encMonthOfTheYear:
        return MonthOfTheYear;
    case TExceptionEncodingScheme::encDateDay:
        return DateDay;
    }
    // Reached only for a scheme value outside the enumerators listed above.
    return Value;
}

// --- TBaseDateEx -----------------------------------------------------------------------------

TBaseDateEx::TBaseDateEx()
{
    FFont.Color = clWhite;
}

// --- TBaseDateException ----------------------------------------------------------------------

TBaseDateException::~TBaseDateException() = default;

void TBaseDateException::SetModified()
{
    // An exception without a calendar has no cache to invalidate.
    if (FCalendar)
        FCalendar->SetModified();
}

void TBaseDateException::AppendElement(const QString& ACaption, double AStart, double AEnd, bool AWorking,
                                       TExceptionEncodingScheme AScheme)
{
    TExceptionListElement e;
    e.ACaption = ACaption;
    e.AStart = AStart;
    e.AEnd = AEnd;
    e.AWorking = AWorking;
    e.AEncodingScheme = AScheme;
    FExceptionList.push_back(e);
    SetModified();
}

void TBaseDateException::AppendNested(const QString& ACaption, double AStart, double AEnd,
                                      TBaseDateException* AException, TExceptionEncodingScheme AScheme)
{
    if (AException) {
        // A nested exception must live as long as this one: under the same calendar, or, for
        // an exception without calendar, without one either. A nesting that leads back here
        // would never finish evaluating.
        if (AException->Calendar() != FCalendar)
            throw std::invalid_argument("The nested exception belongs to another calendar.");
        if (AException->Contains(this))
            throw std::invalid_argument("An exception cannot be nested in itself.");
    }
    TExceptionListElement e;
    e.ACaption = ACaption;
    e.AStart = AStart;
    e.AEnd = AEnd;
    // A nested element carries no working flag of its own; the nested exception answers for the
    // days it matches.
    e.AWorking = false;
    e.AException = AException;
    e.AEncodingScheme = AScheme;
    FExceptionList.push_back(e);
    SetModified();
}

TBaseDateException* TBaseDateException::AdoptNested(std::unique_ptr<TBaseDateException> AException)
{
    // With a calendar, the copy is registered with it, which raises when the calendar already
    // holds 254 exceptions. Without one, this exception owns the copy until Clear.
    if (FCalendar)
        return FCalendar->RegisterException(std::move(AException));
    FOwnedNested.push_back(std::move(AException));
    return FOwnedNested.back().get();
}

// Depth-first search through the nested exceptions. It ends because AppendNested refuses any
// nesting that would lead back to the exception being extended.
bool TBaseDateException::Contains(const TBaseDateException* AException) const
{
    if (AException == this)
        return true;
    for (const TExceptionListElement& e : FExceptionList)
        if (e.AException && e.AException->Contains(AException))
            return true;
    return false;
}

TExceptionListElement TBaseDateException::ExceptionList(int ID) const
{
    // An index out of range yields a default-constructed element rather than raising.
    if (ID < 0 || ID >= ExceptionListCount())
        return TExceptionListElement();
    return FExceptionList[static_cast<size_t>(ID)];
}

// Elements run in declaration order. A not-working element blocks all 24 hours; a working element
// leaves Hours as they are, so it does not unblock hours an earlier element blocked. Both kinds
// still record this exception as the decider. In the per-hour info arrays the last matching
// element wins.
void TBaseDateException::EvaluateDay(const TCalendarDay& ADay, TDayEvaluation& AEval) const
{
    for (const TExceptionListElement& e : FExceptionList) {
        if (!Matches(e, ADay))
            continue;
        if (e.AException) {
            e.AException->EvaluateDay(ADay, AEval);
            continue;
        }
        if (!e.AWorking)
            AEval.Hours = FullDayHourMask;
        AEval.Exception = const_cast<TBaseDateException*>(this);
        // The info arrays are set only by GetHours2, which sets ExceptionInfo and WorkingInfo
        // together; only the first is tested.
        if (AEval.ExceptionInfo) {
            AEval.ExceptionInfo->fill(FID);
            AEval.WorkingInfo->fill(!e.AWorking);
        }
    }
}

uint32_t TBaseDateException::GetHours(uint32_t AHours, TDateTime ADay) const
{
    TDayEvaluation ev;
    ev.Hours = AHours;
    EvaluateDay(TCalendarDay::FromDateTime(ADay), ev);
    return ev.Hours;
}

uint32_t TBaseDateException::GetHours(uint32_t AHours, TDateTime ADay, TBaseDateException*& AException) const
{
    TDayEvaluation ev;
    ev.Hours = AHours;
    // Seeded with the caller's exception, so AException stays unchanged when no element matches.
    ev.Exception = AException;
    EvaluateDay(TCalendarDay::FromDateTime(ADay), ev);
    AException = ev.Exception;
    return ev.Hours;
}

void TBaseDateException::GetHours2(TDateTime ADay, TDayExeptionInfoArr& ADayExeptionInfoArr,
                                   TDayExWorkingInfoArr& ADayExWorkingInfoArr) const
{
    TDayEvaluation ev;
    ev.ExceptionInfo = &ADayExeptionInfoArr;
    ev.WorkingInfo = &ADayExWorkingInfoArr;
    EvaluateDay(TCalendarDay::FromDateTime(ADay), ev);
}

// The first matching element whose answer differs from ADefault decides and stops the loop.
// Matching elements that agree with the default are recorded, and the scan goes on. Example with
// default true and elements [Mon–Fri working, Sat–Sun not working]: on a Saturday that only the
// second element matches, the result is false, and this exception is reported. For a nested
// element the nested exception itself is reported, not its inner decider.
bool TBaseDateException::IsWorkingDay(const TCalendarDay& ADay, bool ADefault, TBaseDateException** AException) const
{
    if (AException)
        *AException = nullptr;
    bool result = ADefault;
    for (const TExceptionListElement& e : FExceptionList) {
        if (!Matches(e, ADay))
            continue;
        result = e.AException ? e.AException->IsWorkingDay(ADay, ADefault, nullptr) : e.AWorking;
        if (AException)
            *AException = e.AException ? e.AException : const_cast<TBaseDateException*>(this);
        if (result != ADefault)
            break;
    }
    return result;
}

bool TBaseDateException::IsWorking(TDateTime ADateTime, bool ADefault) const
{
    return IsWorkingDay(TCalendarDay::FromDateTime(ADateTime), ADefault, nullptr);
}

bool TBaseDateException::IsWorking(TDateTime ADateTime, bool ADefault, TBaseDateException*& AException) const
{
    return IsWorkingDay(TCalendarDay::FromDateTime(ADateTime), ADefault, &AException);
}

// A matching plain element returns this exception at once. Each matching nested element replaces
// the result with the nested exception's own answer, nullptr included, until a plain element
// matches.
TBaseDateException* TBaseDateException::GetExceptionDay(const TCalendarDay& ADay) const
{
    TBaseDateException* result = nullptr;
    for (const TExceptionListElement& e : FExceptionList) {
        if (!Matches(e, ADay))
            continue;
        if (!e.AException)
            return const_cast<TBaseDateException*>(this);
        result = e.AException->GetExceptionDay(ADay);
    }
    return result;
}

TBaseDateException* TBaseDateException::GetException(TDateTime ADateTime) const
{
    return GetExceptionDay(TCalendarDay::FromDateTime(ADateTime));
}

// Caption of the last matching element, or the nested exception's caption for that day. Empty when
// no element matches.
QString TBaseDateException::GetCaption(TDateTime ADateTime) const
{
    const TCalendarDay day = TCalendarDay::FromDateTime(ADateTime);
    QString result;
    for (const TExceptionListElement& e : FExceptionList) {
        if (!Matches(e, day))
            continue;
        result = e.AException ? e.AException->GetCaption(ADateTime) : e.ACaption;
    }
    return result;
}

// The nested exceptions are collected before the list is cleared, so the calendar can free those
// that nothing else refers to once this list no longer does.
void TBaseDateException::Clear()
{
    TBaseExceptionList nested;
    for (const TExceptionListElement& e : FExceptionList)
        if (e.AException)
            nested.push_back(e.AException);
    FExceptionList.clear();
    if (FCalendar) {
        FCalendar->ReleaseUnreferenced(std::move(nested));
        FCalendar->SetModified();
    } else {
        FOwnedNested.clear();
    }
}

std::unique_ptr<TBaseDateException> TBaseDateException::CloneStandalone() const
{
    // A fresh exception of the same class, filled from this one with its own copy map.
    std::unique_ptr<TBaseDateException> clone = CreateNew();
    TCopyMap map;
    clone->AssignFrom(*this, map);
    return clone;
}

void TBaseDateException::Assign(const TBaseDateException* AException)
{
    if (!AException)
        return;
    TCopyMap map;
    AssignFrom(*AException, map);
}

// AMap links each source exception to its copy. A nested exception that several elements or
// exceptions share is copied once, and the copies share it the same way.
void TBaseDateException::AssignFrom(const TBaseDateException& ASource, TCopyMap& AMap)
{
    if (&ASource == this)
        return;
    // The source is reachable from this exception, so the Clear below could free it.
    if (Contains(&ASource)) {
        // Clearing this exception would free the source: copy from a detached copy of it.
        const std::unique_ptr<TBaseDateException> clone = ASource.CloneStandalone();
        TCopyMap map;
        AssignFrom(*clone, map);
        return;
    }
    // Clear releases this exception's current nested exceptions before the copying starts.
    Clear();
    FColor = ASource.FColor;
    FFont.Assign(ASource.FFont);
    FShowCaption = ASource.FShowCaption;
    FVisible = ASource.FVisible;
    FExceptionList.reserve(ASource.FExceptionList.size());
    for (const TExceptionListElement& src : ASource.FExceptionList) {
        TExceptionListElement e = src;
        if (src.AException) {
            auto it = AMap.find(src.AException);
            if (it != AMap.end()) {
                e.AException = it->second;
            } else {
                TBaseDateException* copy = AdoptNested(src.AException->CreateNew());
                // The mapping is stored before the copy is filled, so references met while filling
                // it resolve to this same copy.
                AMap.emplace(src.AException, copy);
                copy->AssignFrom(*src.AException, AMap);
                e.AException = copy;
            }
        }
        FExceptionList.push_back(e);
    }
    SetModified();
}

// --- TDayException ---------------------------------------------------------------------------

std::unique_ptr<TBaseDateException> TDayException::CreateNew() const
{
    return std::make_unique<TDayException>();
}

// The day's fields are not consulted: every element is a time-of-day range and applies to any day
// that reaches this exception. Unlike the base class, blocked hours accumulate by OR across
// elements.
void TDayException::EvaluateDay(const TCalendarDay&, TDayEvaluation& AEval) const
{
    for (const TExceptionListElement& e : FExceptionList) {
        const int h1 = HourOf(e.AStart);
        const int h2 = HourOf(e.AEnd);
        if (h2 < h1)
            continue;
        if (!e.AWorking) {
            // Bits h1..h2 inclusive. For h1 = 9 and h2 = 12: (1 << 13) - 1 = 0x1FFF, and masking
            // off the low 9 bits leaves 0x1E00. An h2 of 23 or more uses the whole-day mask
            // instead of shifting. A reversed range (h2 < h1) was skipped above.
            const uint32_t bits = ((h2 >= 23 ? FullDayHourMask : ((1u << (h2 + 1)) - 1))) & ~((1u << h1) - 1);
            AEval.Hours |= bits;
            AEval.Exception = const_cast<TDayException*>(this);
        }
        if (AEval.ExceptionInfo) {
            // The h < 24 bound keeps writes inside the 24-entry arrays even when h2 is past 23.
            for (int h = h1; h <= h2 && h < 24; ++h) {
                (*AEval.ExceptionInfo)[static_cast<size_t>(h)] = FID;
                (*AEval.WorkingInfo)[static_cast<size_t>(h)] = !e.AWorking;
            }
        }
    }
}

void TDayException::DeclareTime(const QString& ACaption, TDateTime AStartTime, TDateTime AEndTime, bool AWorking)
{
    AppendElement(ACaption, AStartTime, AEndTime, AWorking, TExceptionEncodingScheme::encTime);
}

// Hours are clamped to 0..23 and stored as a fraction of a day, so hour 9 is stored as 0.375 and
// hour 23 as about 0.958.
void TDayException::DeclareHour(const QString& ACaption, int AHourStart, int AHourEnd, bool AWorking)
{
    AHourStart = std::clamp(AHourStart, 0, 23);
    AHourEnd = std::clamp(AHourEnd, 0, 23);
    DeclareTime(ACaption, AHourStart / 24.0, AHourEnd / 24.0, AWorking);
}

// --- TWeekException --------------------------------------------------------------------------

std::unique_ptr<TBaseDateException> TWeekException::CreateNew() const
{
    return std::make_unique<TWeekException>();
}

void TWeekException::DeclareDayOfTheWeek(const QString& ACaption, int AFromDayOfTheWeek, int AToDayOfTheWeek,
                                         bool AWorking)
{
    AppendElement(ACaption, AFromDayOfTheWeek, AToDayOfTheWeek, AWorking, TExceptionEncodingScheme::encDayOfTheWeek);
}

void TWeekException::DeclareDayOfTheWeek(const QString& ACaption, int AFromDayOfTheWeek, int AToDayOfTheWeek,
                                         TDayException* ADayException)
{
    // The day exception decides the hours of every matching weekday. AppendNested raises when it
    // belongs to another calendar or already contains this exception.
    AppendNested(ACaption, AFromDayOfTheWeek, AToDayOfTheWeek, ADayException,
                 TExceptionEncodingScheme::encDayOfTheWeek);
}

TDayException* TWeekException::AddDayException_DayOfTheWeek(const QString& ACaption, int AFromDayOfTheWeek,
                                                            int AToDayOfTheWeek)
{
    return AddNested<TDayException>(ACaption, AFromDayOfTheWeek, AToDayOfTheWeek,
                                    TExceptionEncodingScheme::encDayOfTheWeek);
}

// --- TMonthException -------------------------------------------------------------------------

std::unique_ptr<TBaseDateException> TMonthException::CreateNew() const
{
    return std::make_unique<TMonthException>();
}

void TMonthException::DeclareDayOfTheMonth(const QString& ACaption, int AFromDayOfTheMonth, int AToDayOfTheMonth,
                                           bool AWorking)
{
    AppendElement(ACaption, AFromDayOfTheMonth, AToDayOfTheMonth, AWorking,
                  TExceptionEncodingScheme::encDayOfTheMonth);
}

void TMonthException::DeclareDayOfTheMonth(const QString& ACaption, int AFromDayOfTheMonth, int AToDayOfTheMonth,
                                           TDayException* ADayException)
{
    AppendNested(ACaption, AFromDayOfTheMonth, AToDayOfTheMonth, ADayException,
                 TExceptionEncodingScheme::encDayOfTheMonth);
}

void TMonthException::DeclareWeekOfTheMonth(const QString& ACaption, int AFromWeekOfTheMonth, int AToWeekOfTheMonth,
                                            bool AWorking)
{
    AppendElement(ACaption, AFromWeekOfTheMonth, AToWeekOfTheMonth, AWorking,
                  TExceptionEncodingScheme::encWeekOfTheMonth);
}

void TMonthException::DeclareWeekOfTheMonth(const QString& ACaption, int AFromWeekOfTheMonth, int AToWeekOfTheMonth,
                                            TDayException* ADayException)
{
    AppendNested(ACaption, AFromWeekOfTheMonth, AToWeekOfTheMonth, ADayException,
                 TExceptionEncodingScheme::encWeekOfTheMonth);
}

TDayException* TMonthException::AddDayException_DayOfTheMonth(const QString& ACaption, int AFromDayOfTheMonth,
                                                               int AToDayOfTheMonth)
{
    return AddNested<TDayException>(ACaption, AFromDayOfTheMonth, AToDayOfTheMonth,
                                    TExceptionEncodingScheme::encDayOfTheMonth);
}

TDayException* TMonthException::AddDayException_WeekOfTheMonth(const QString& ACaption, int AFromWeekOfTheMonth,
                                                                int AToWeekOfTheMonth)
{
    return AddNested<TDayException>(ACaption, AFromWeekOfTheMonth, AToWeekOfTheMonth,
                                    TExceptionEncodingScheme::encWeekOfTheMonth);
}

// --- TYearException --------------------------------------------------------------------------

std::unique_ptr<TBaseDateException> TYearException::CreateNew() const
{
    return std::make_unique<TYearException>();
}

void TYearException::DeclareDate(const QString& ACaption, TDateTime AFromDate, TDateTime AToDate, bool AWorking)
{
    // encDateDay compares whole days, so AFromDate..AToDate selects dates regardless of time of
    // day.
    AppendElement(ACaption, AFromDate, AToDate, AWorking, TExceptionEncodingScheme::encDateDay);
}

void TYearException::DeclareDate(const QString& ACaption, TDateTime AFromDate, TDateTime AToDate,
                                 TDayException* ADayException)
{
    AppendNested(ACaption, AFromDate, AToDate, ADayException, TExceptionEncodingScheme::encDateDay);
}

void TYearException::DeclareDate(const QString& ACaption, TDateTime AFromDate, TDateTime AToDate,
                                 TWeekException* AWeekException)
{
    AppendNested(ACaption, AFromDate, AToDate, AWeekException, TExceptionEncodingScheme::encDateDay);
}

void TYearException::DeclareDayOfTheYear(const QString& ACaption, int AFromDayOfTheYear, int AToDayOfTheYear,
                                         bool AWorking)
{
    AppendElement(ACaption, AFromDayOfTheYear, AToDayOfTheYear, AWorking, TExceptionEncodingScheme::encDayOfTheYear);
}

void TYearException::DeclareDayOfTheYear(const QString& ACaption, int AFromDayOfTheYear, int AToDayOfTheYear,
                                         TDayException* ADayException)
{
    AppendNested(ACaption, AFromDayOfTheYear, AToDayOfTheYear, ADayException,
                 TExceptionEncodingScheme::encDayOfTheYear);
}

void TYearException::DeclareWeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear, int AToWeekOfTheYear,
                                          bool AWorking)
{
    AppendElement(ACaption, AFromWeekOfTheYear, AToWeekOfTheYear, AWorking,
                  TExceptionEncodingScheme::encWeekOfTheYear);
}

void TYearException::DeclareWeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear, int AToWeekOfTheYear,
                                          TDayException* ADayException)
{
    AppendNested(ACaption, AFromWeekOfTheYear, AToWeekOfTheYear, ADayException,
                 TExceptionEncodingScheme::encWeekOfTheYear);
}

void TYearException::DeclareWeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear, int AToWeekOfTheYear,
                                          TWeekException* AWeekException)
{
    AppendNested(ACaption, AFromWeekOfTheYear, AToWeekOfTheYear, AWeekException,
                 TExceptionEncodingScheme::encWeekOfTheYear);
}

void TYearException::DeclareMonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear, int AToMonthOfTheYear,
                                           bool AWorking)
{
    AppendElement(ACaption, AFromMonthOfTheYear, AToMonthOfTheYear, AWorking,
                  TExceptionEncodingScheme::encMonthOfTheYear);
}

void TYearException::DeclareMonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear, int AToMonthOfTheYear,
                                           TDayException* ADayException)
{
    AppendNested(ACaption, AFromMonthOfTheYear, AToMonthOfTheYear, ADayException,
                 TExceptionEncodingScheme::encMonthOfTheYear);
}

void TYearException::DeclareMonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear, int AToMonthOfTheYear,
                                           TWeekException* AWeekException)
{
    AppendNested(ACaption, AFromMonthOfTheYear, AToMonthOfTheYear, AWeekException,
                 TExceptionEncodingScheme::encMonthOfTheYear);
}

void TYearException::DeclareMonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear, int AToMonthOfTheYear,
                                           TMonthException* AMonthException)
{
    AppendNested(ACaption, AFromMonthOfTheYear, AToMonthOfTheYear, AMonthException,
                 TExceptionEncodingScheme::encMonthOfTheYear);
}

TDayException* TYearException::AddDayException_MonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear,
                                                              int AToMonthOfTheYear)
{
    return AddNested<TDayException>(ACaption, AFromMonthOfTheYear, AToMonthOfTheYear,
                                    TExceptionEncodingScheme::encMonthOfTheYear);
}

TDayException* TYearException::AddDayException_WeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear,
                                                             int AToWeekOfTheYear)
{
    return AddNested<TDayException>(ACaption, AFromWeekOfTheYear, AToWeekOfTheYear,
                                    TExceptionEncodingScheme::encWeekOfTheYear);
}

TMonthException* TYearException::AddMonthException_MonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear,
                                                                  int AToMonthOfTheYear)
{
    return AddNested<TMonthException>(ACaption, AFromMonthOfTheYear, AToMonthOfTheYear,
                                      TExceptionEncodingScheme::encMonthOfTheYear);
}

TWeekException* TYearException::AddWeekException_MonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear,
                                                                int AToMonthOfTheYear)
{
    return AddNested<TWeekException>(ACaption, AFromMonthOfTheYear, AToMonthOfTheYear,
                                     TExceptionEncodingScheme::encMonthOfTheYear);
}

TWeekException* TYearException::AddWeekException_WeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear,
                                                               int AToWeekOfTheYear)
{
    return AddNested<TWeekException>(ACaption, AFromWeekOfTheYear, AToWeekOfTheYear,
                                     TExceptionEncodingScheme::encWeekOfTheYear);
}

// --- TBaseDateCategory -----------------------------------------------------------------------

TBaseDateCategory::TBaseDateCategory(TBaseGanttCalendar* ACalendar)
    : FCalendar(ACalendar)
{
    // n is the category count before this one is added, so the first category gets "Category 0".
    FName = QStringLiteral("Category %1").arg(ACalendar ? ACalendar->Count() : 0);
}

// The calendar owns the exceptions; a category only refers to them.
TBaseDateCategory::~TBaseDateCategory() = default;

// Returns false without adding when the exception is null, the category has no calendar, or the
// exception belongs to another calendar. The same exception may be added more than once.
bool TBaseDateCategory::AddException(TBaseDateException* ADateException)
{
    if (!ADateException || !FCalendar || ADateException->Calendar() != FCalendar)
        return false;
    FExceptionList.push_back(ADateException);
    FCalendar->SetModified();
    return true;
}

TBaseDateException* TBaseDateCategory::Exception(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FExceptionList[static_cast<size_t>(Index)];
}

void TBaseDateCategory::Assign(const TBaseDateCategory* ACategory)
{
    if (!ACategory)
        return;
    TBaseDateException::TCopyMap map;
    AssignFrom(*ACategory, map);
}

void TBaseDateCategory::AssignFrom(const TBaseDateCategory& ASource, TBaseDateException::TCopyMap& AMap)
{
    if (&ASource == this)
        return;
    FWorking = ASource.FWorking;
    FName = ASource.FName;
    FTag = ASource.FTag;
    FColor = ASource.FColor;
    FVisible = ASource.FVisible;
    // Take the source's list first: releasing ours must not touch what we are about to copy.
    const TBaseExceptionList source = ASource.FExceptionList;
    ReleaseExceptions();
    for (TBaseDateException* src : source) {
        auto it = AMap.find(src);
        TBaseDateException* copy;
        if (it != AMap.end()) {
            copy = it->second;
        } else {
            // Copies are registered with this category's calendar. Registration raises once that
            // calendar holds 254 exceptions.
            copy = FCalendar->RegisterException(src->CreateNew());
            AMap.emplace(src, copy);
            copy->AssignFrom(*src, AMap);
        }
        FExceptionList.push_back(copy);
    }
    if (FCalendar)
        FCalendar->SetModified();
}

// Exceptions run in list order, each receiving the previous result, so a later exception overrides
// an earlier one for the hours it marks.
void TBaseDateCategory::EvaluateDay(const TCalendarDay& ADay, TDayEvaluation& AEval) const
{
    for (const TBaseDateException* e : FExceptionList)
        e->EvaluateDay(ADay, AEval);
}

uint32_t TBaseDateCategory::GetHours(uint32_t AHours, TDateTime ADay) const
{
    TDayEvaluation ev;
    ev.Hours = AHours;
    EvaluateDay(TCalendarDay::FromDateTime(ADay), ev);
    return ev.Hours;
}

uint32_t TBaseDateCategory::GetHours(uint32_t AHours, TDateTime ADay, TBaseDateException*& AException) const
{
    TDayEvaluation ev;
    ev.Hours = AHours;
    ev.Exception = AException;
    EvaluateDay(TCalendarDay::FromDateTime(ADay), ev);
    AException = ev.Exception;
    return ev.Hours;
}

void TBaseDateCategory::GetHours2(TDateTime ADay, TDayExeptionInfoArr& ADayExeptionInfoArr,
                                  TDayExWorkingInfoArr& ADayExWorkingInfoArr) const
{
    TDayEvaluation ev;
    ev.ExceptionInfo = &ADayExeptionInfoArr;
    ev.WorkingInfo = &ADayExWorkingInfoArr;
    EvaluateDay(TCalendarDay::FromDateTime(ADay), ev);
}

bool TBaseDateCategory::IsWorking(TDateTime ADateTime) const
{
    TBaseDateException* ignored = nullptr;
    return IsWorking(ADateTime, ignored);
}

// FWorking is the category's default. The first exception that answers differently decides the day
// and is reported. When none does, the default stands and AException is nullptr.
bool TBaseDateCategory::IsWorking(TDateTime ADateTime, TBaseDateException*& AException) const
{
    AException = nullptr;
    const TCalendarDay day = TCalendarDay::FromDateTime(ADateTime);
    for (TBaseDateException* e : FExceptionList) {
        if (e->IsWorkingDay(day, FWorking, nullptr) != FWorking) {
            AException = e;
            return !FWorking;
        }
    }
    return FWorking;
}

// Each exception's answer replaces the previous one, nullptr included, so the result is the last
// exception's answer.
TBaseDateException* TBaseDateCategory::GetException(TDateTime ADateTime) const
{
    const TCalendarDay day = TCalendarDay::FromDateTime(ADateTime);
    TBaseDateException* result = nullptr;
    for (const TBaseDateException* e : FExceptionList)
        result = e->GetExceptionDay(day);
    return result;
}

void TBaseDateCategory::ReleaseExceptions()
{
    TBaseExceptionList released;
    // The list is emptied before release, so this category's own references no longer count when
    // the calendar checks which exceptions are still used.
    released.swap(FExceptionList);
    if (FCalendar && !released.empty()) {
        FCalendar->ReleaseUnreferenced(std::move(released));
        FCalendar->SetModified();
    }
}

// --- TDateCategory ---------------------------------------------------------------------------

TDayException* TDateCategory::AddDayException()
{
    // The exception is registered with the calendar first, which raises when the calendar is full,
    // and then added to this category. The other three Add methods follow the same order.
    TDayException* e = FCalendar->CreateException<TDayException>();
    AddException(e);
    return e;
}

TWeekException* TDateCategory::AddWeekException()
{
    TWeekException* e = FCalendar->CreateException<TWeekException>();
    AddException(e);
    return e;
}

TMonthException* TDateCategory::AddMonthException()
{
    TMonthException* e = FCalendar->CreateException<TMonthException>();
    AddException(e);
    return e;
}

TYearException* TDateCategory::AddYearException()
{
    TYearException* e = FCalendar->CreateException<TYearException>();
    AddException(e);
    return e;
}

// Maps the four built-in category identifiers to their resource texts by exact, case-sensitive
// match. Any other caption is returned unchanged.
QString ShownCategoryCaption(const QString& ACaption)
{
    static const struct {
        const char* Identifier;
        TResId Text;
    } own[] = {{"WeekEnds6", TResId::rsDlgSaturday},
               {"WeekEnds7", TResId::rsDlgSunday},
               {"WorkDate", TResId::rsWorkingTime},
               {"NotWorkDate", TResId::rsDlgNonWorkingDay}};
    for (const auto& o : own)
        if (ACaption == QLatin1String(o.Identifier))
            return ResStr(o.Text);
    return ACaption;
}
