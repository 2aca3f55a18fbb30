#include "ganttcalendar.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "ganttsuite.h"

namespace {

// A walk stops as soon as the working time still to be used is not above one millisecond.
constexpr double Tolerance = OneMillisecond;
constexpr int64_t MinDay = static_cast<int64_t>(CalendarMinDate);
// The start of this day is the last instant a walk reaches; its hours are not counted.
constexpr int64_t MaxDay = static_cast<int64_t>(CalendarMaxDate);
// Longer than all the working time between the limits: no walk can use it up.
constexpr double UnreachableDuration = CalendarMaxDate - CalendarMinDate + 1;
// Cached questions accept the days of the years 1 to 9999.
constexpr double FirstQueryDate = -693593;
constexpr double LastQueryDate = 2958465;
// Years of evaluated days kept for later windows (about 12 KB each): enough for every year
// that a walk between the limits of the date range passes.
constexpr size_t MaxCachedYears = 256;
// Days looked at one by one before a walk searches the rest of a year by bisection.
constexpr size_t LinearProbeDays = 32;

uint32_t HoursBelow(int AHour)
{
    return AHour >= 24 ? FullDayHourMask : (1u << AHour) - 1;
}

// Set bits of a day's hour mask. The plain bit trick: without a CPU-specific build flag the
// standard count becomes a library call, and this runs for every working-time question.
int HourCount(uint32_t ABits)
{
    ABits = ABits - ((ABits >> 1) & 0x55555555u);
    ABits = (ABits & 0x33333333u) + ((ABits >> 2) & 0x33333333u);
    return static_cast<int>((((ABits + (ABits >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// Hour of the k-th (1-based) set bit; 32 when there are fewer. Byte by byte, so that a late
// hour of a full day takes a few steps rather than one per earlier hour.
int SelectBit(uint32_t ABits, int64_t k)
{
    k = std::max<int64_t>(k, 1);
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t byte = (ABits >> shift) & 0xFFu;
        const int count = HourCount(byte);
        if (k > count) {
            k -= count;
            continue;
        }
        for (; k > 1; --k)
            byte &= byte - 1;
        return shift + std::countr_zero(byte);
    }
    return 32;
}

// The start of hour h as a fraction of the day, h / 24.0 exactly as the division gives it: a
// look-up costs far less than a division, and the working-time arithmetic needs it for every
// date.
constexpr std::array<double, 24> HourStarts = [] {
    std::array<double, 24> starts{};
    for (int h = 0; h < 24; ++h)
        starts[static_cast<size_t>(h)] = h / 24.0;
    return starts;
}();

double HourStart(int AHour)
{
    return AHour >= 0 && AHour < 24 ? HourStarts[static_cast<size_t>(AHour)] : AHour / 24.0;
}

// std::ceil as a whole number, without the library call for the values a walk meets.
int64_t CeilToInt(double x)
{
    if (!(x > -9.0e18 && x < 9.0e18))
        return static_cast<int64_t>(std::ceil(x));
    const int64_t whole = static_cast<int64_t>(x);
    return static_cast<double>(whole) < x ? whole + 1 : whole;
}

int DaysInYear(int AYear)
{
    // Proleptic Gregorian years, as the day numbers are counted.
    return ((AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0) ? 366 : 365;
}

double ClampInstant(double t)
{
    return std::clamp(t, CalendarMinDate, CalendarMaxDate);
}

// Day number of 1 January of a year (1 to 9999), counted from 30 December 1899.
int64_t FirstDayOfYear(int AYear)
{
    const int64_t p = AYear - 1;
    return 365 * p + p / 4 - p / 100 + p / 400 - 693593;
}

int YearOfDay(int64_t ADay)
{
    int year = static_cast<int>((ADay + 693593) * 400 / 146097) + 1;
    while (FirstDayOfYear(year + 1) <= ADay)
        ++year;
    while (year > 1 && FirstDayOfYear(year) > ADay)
        --year;
    return year;
}

// The years that hold the limits of the walks.
const int MinYear = YearOfDay(MinDay);
const int MaxYear = YearOfDay(MaxDay);
// Spans of up to this many years are summed year by year rather than from the running totals,
// which may first have to be extended over the years between.
constexpr int DirectYears = 3;

// Whether the AK-th worked hour lies within the year; if not, AK is counted on past it.
template <class TYear>
bool HoldsOrPasses(const TYear& AYear, int64_t& AK)
{
    const int64_t worked = AYear.Hours[static_cast<size_t>(AYear.Days)];
    if (AK <= worked)
        return true;
    AK -= worked;
    return false;
}

} // namespace

// --- TBaseGanttCalendar ----------------------------------------------------------------------

TBaseGanttCalendar::TBaseGanttCalendar(TCustomGanttChart* AOwner)
    : FOwner(AOwner)
{
}

TBaseGanttCalendar::~TBaseGanttCalendar()
{
    // Categories refer to the exceptions: they go first.
    FCategorieArray.clear();
    FExceptionObserver.clear();
}

int TBaseGanttCalendar::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

QString TBaseGanttCalendar::GetDisplayName() const
{
    return QStringLiteral("Calendar %1").arg(Index());
}

void TBaseGanttCalendar::Clear()
{
    FCategorieArray.clear();
    FExceptionObserver.clear();
    SetModified();
}

TBaseDateException* TBaseGanttCalendar::ExceptionObserver(int Index) const
{
    if (Index < 0 || Index >= ExceptionObserverCount())
        return nullptr;
    return FExceptionObserver[static_cast<size_t>(Index)].get();
}

TBaseDateException* TBaseGanttCalendar::RegisterException(std::unique_ptr<TBaseDateException> AException)
{
    if (FExceptionObserver.size() >= static_cast<size_t>(MaxExceptions))
        throw std::runtime_error(
            QStringLiteral("The Calendar cannot hold more than %1 Exceptions.").arg(MaxExceptions).toStdString());
    AException->FCalendar = this;
    AException->FID = static_cast<uint8_t>(FExceptionObserver.size() + 1);
    FExceptionObserver.push_back(std::move(AException));
    return FExceptionObserver.back().get();
}

bool TBaseGanttCalendar::IsReferenced(const TBaseDateException* AException) const
{
    for (const auto& category : FCategorieArray)
        for (const TBaseDateException* e : category->FExceptionList)
            if (e == AException)
                return true;
    for (const auto& e : FExceptionObserver) {
        if (e.get() == AException)
            continue;
        for (const TExceptionListElement& element : e->FExceptionList)
            if (element.AException == AException)
                return true;
    }
    return false;
}

void TBaseGanttCalendar::ReleaseUnreferenced(std::vector<TBaseDateException*> ACandidates)
{
    bool removed = false;
    while (!ACandidates.empty()) {
        TBaseDateException* candidate = ACandidates.back();
        ACandidates.pop_back();
        const auto it = std::find_if(FExceptionObserver.begin(), FExceptionObserver.end(),
                                     [candidate](const auto& e) { return e.get() == candidate; });
        if (it == FExceptionObserver.end() || IsReferenced(candidate))
            continue;
        for (const TExceptionListElement& element : candidate->FExceptionList)
            if (element.AException)
                ACandidates.push_back(element.AException);
        FExceptionObserver.erase(it);
        removed = true;
    }
    if (removed) {
        RenumberExceptions();
        SetModified();
    }
}

void TBaseGanttCalendar::RenumberExceptions()
{
    for (size_t i = 0; i < FExceptionObserver.size(); ++i)
        FExceptionObserver[i]->FID = static_cast<uint8_t>(i + 1);
}

uint32_t TBaseGanttCalendar::GetHours(uint32_t AHours, TDateTime ADay) const
{
    TBaseDateException* ignored = nullptr;
    return GetHours(AHours, ADay, ignored);
}

uint32_t TBaseGanttCalendar::GetHours(uint32_t AHours, TDateTime ADay, TBaseDateException*& AException) const
{
    TDayEvaluation ev;
    ev.Hours = AHours;
    ev.Exception = AException;
    const TCalendarDay day = TCalendarDay::FromDateTime(ADay);
    for (const auto& category : FCategorieArray)
        category->EvaluateDay(day, ev);
    AException = ev.Exception;
    return ev.Hours;
}

void TBaseGanttCalendar::GetHours2(TDateTime ADay, TDayExeptionInfoArr& ADayExeptionInfoArr,
                                   TDayExWorkingInfoArr& ADayExWorkingInfoArr) const
{
    TDayEvaluation ev;
    ev.ExceptionInfo = &ADayExeptionInfoArr;
    ev.WorkingInfo = &ADayExWorkingInfoArr;
    const TCalendarDay day = TCalendarDay::FromDateTime(ADay);
    for (const auto& category : FCategorieArray)
        category->EvaluateDay(day, ev);
}

// --- Instants ---------------------------------------------------------------------------------

namespace {

// Kept in line with the arithmetic below, which splits every date it is given.
inline void SplitInstant(TDateTime ADateTime, int64_t& ADay, int& AHour, double& AFraction)
{
    const double whole = std::trunc(ADateTime);
    ADay = static_cast<int64_t>(whole);
    // Rounded half away from zero as llround does, without the library call: this runs for
    // every date of the working-time arithmetic. Taking the whole part off a double is exact.
    const double exact = std::fabs(ADateTime - whole) * 86400000.0;
    int64_t ms = static_cast<int64_t>(exact);
    if (exact - static_cast<double>(ms) >= 0.5)
        ++ms;
    if (ms >= 86400000) {
        ms -= 86400000;
        ADay += ADateTime >= 0 ? 1 : -1;
    }
    AHour = static_cast<int>(ms / 3600000);
    if (ADateTime >= 0) {
        AFraction = ADateTime - (static_cast<double>(ADay) + HourStart(AHour));
        AFraction = std::clamp(AFraction, 0.0, OneHour);
    } else {
        AFraction = 0;
    }
}

} // namespace

void SplitCalendarInstant(TDateTime ADateTime, int64_t& ADay, int& AHour, double& AFraction)
{
    SplitInstant(ADateTime, ADay, AHour, AFraction);
}

// --- Cache -----------------------------------------------------------------------------------

const TBaseGanttCalendar::TCachedYear& TBaseGanttCalendar::CachedYear(int AYear, int64_t AFirstDay)
{
    if (FYearIndex.empty())
        FYearIndexFirst = AYear;
    if (AYear < FYearIndexFirst) {
        FYearIndex.insert(FYearIndex.begin(), static_cast<size_t>(FYearIndexFirst - AYear), nullptr);
        FYearIndexFirst = AYear;
    }
    const size_t at = static_cast<size_t>(AYear - FYearIndexFirst);
    if (at >= FYearIndex.size())
        FYearIndex.resize(at + 1, nullptr);
    if (FYearIndex[at])
        return *FYearIndex[at];
    FYearStore.push_back(std::make_unique<TCachedYear>());
    TCachedYear& year = *FYearStore.back();
    FYearIndex[at] = &year;
    year.Year = AYear;
    year.FirstDay = AFirstDay;
    year.Days = DaysInYear(AYear);
    for (size_t i = 0; i < static_cast<size_t>(year.Days); ++i) {
        uint32_t mask = 0;
        if (!FCategorieArray.empty()) {
            TDayExeptionInfoArr& info = year.ExceptionInfo[i];
            TDayExWorkingInfoArr notWorked{};
            TDayEvaluation ev;
            ev.ExceptionInfo = &info;
            ev.WorkingInfo = &notWorked;
            const TCalendarDay day = TCalendarDay::FromDay(year.FirstDay + static_cast<int64_t>(i));
            for (const auto& category : FCategorieArray)
                category->EvaluateDay(day, ev);
            // The per-hour answers, where a later declaration wins, are the only source of
            // which hours are worked.
            for (int h = 0; h < 24; ++h)
                if (notWorked[static_cast<size_t>(h)])
                    mask |= 1u << h;
            if (ev.Exception)
                mask |= static_cast<uint32_t>(ev.Exception->ID()) << 24;
        }
        year.Mask[i] = mask;
        year.Hours[i + 1] = year.Hours[i] + (24 - HourCount(mask & FullDayHourMask));
    }
    return year;
}

void TBaseGanttCalendar::RebuildCache(int64_t AFromDay)
{
    if (FRequireUpdate || FYearStore.size() > MaxCachedYears) {
        FYearStore.clear();
        FYearIndex.clear();
        FLastYears.fill(nullptr);
        FRunTotals.clear();
    }
    RenumberExceptions();
    const TCalendarDay from = TCalendarDay::FromDay(AFromDay);
    FCacheStartDay = AFromDay - (from.DayOfTheYear - 1);
    FWindowFirstYear = from.Year;
    FWindowYearStart[0] = FCacheStartDay;
    for (size_t s = 0; s < static_cast<size_t>(WindowYears); ++s)
        FWindowYearStart[s + 1] = FWindowYearStart[s] + DaysInYear(FWindowFirstYear + static_cast<int>(s));
    FWindowYear.fill(nullptr);
    FRequireUpdate = false;
}

const TBaseGanttCalendar::TCachedYear& TBaseGanttCalendar::YearNumbered(int AYear)
{
    return CachedYear(AYear, FirstDayOfYear(AYear));
}

inline const TBaseGanttCalendar::TCachedYear& TBaseGanttCalendar::ArithmeticYear(int64_t ADay)
{
    if (FRequireUpdate)
        RebuildCache(ADay - 356);
    for (const TCachedYear* year : FLastYears)
        if (year && ADay >= year->FirstDay && ADay < year->FirstDay + year->Days)
            return *year;
    FLastYears[1] = FLastYears[0];
    FLastYears[0] = &YearNumbered(YearOfDay(ADay));
    return *FLastYears[0];
}

void TBaseGanttCalendar::ExtendRun(int AYear)
{
    if (FRunTotals.empty()) {
        FRunFirst = AYear;
        FRunTotals.push_back(0);
        return;
    }
    while (AYear >= FRunFirst + static_cast<int>(FRunTotals.size())) {
        const TCachedYear& year = YearNumbered(FRunFirst + static_cast<int>(FRunTotals.size()) - 1);
        FRunTotals.push_back(FRunTotals.back() + year.Hours[static_cast<size_t>(year.Days)]);
    }
    if (AYear < FRunFirst) {
        // Totals are kept from the run's first year on: the earlier years shift them all.
        std::vector<int64_t> totals{0};
        for (int y = AYear; y < FRunFirst; ++y) {
            const TCachedYear& year = YearNumbered(y);
            totals.push_back(totals.back() + year.Hours[static_cast<size_t>(year.Days)]);
        }
        const int64_t shift = totals.back();
        for (size_t i = 1; i < FRunTotals.size(); ++i)
            totals.push_back(FRunTotals[i] + shift);
        FRunTotals = std::move(totals);
        FRunFirst = AYear;
    }
}

int64_t TBaseGanttCalendar::RunTotal(int AYear)
{
    ExtendRun(AYear);
    return FRunTotals[static_cast<size_t>(AYear - FRunFirst)];
}

int64_t TBaseGanttCalendar::HoursBetweenYears(int AFrom, int ATo)
{
    if (ATo - AFrom > DirectYears) {
        // Both ends first: reaching an earlier year shifts the totals.
        ExtendRun(AFrom);
        ExtendRun(ATo);
        return FRunTotals[static_cast<size_t>(ATo - FRunFirst)] - FRunTotals[static_cast<size_t>(AFrom - FRunFirst)];
    }
    int64_t hours = 0;
    for (int y = AFrom; y < ATo; ++y) {
        const TCachedYear& year = YearNumbered(y);
        hours += year.Hours[static_cast<size_t>(year.Days)];
    }
    return hours;
}

int TBaseGanttCalendar::YearReachedForward(int AYear, int ALast, int64_t& AK)
{
    for (int step = 0; step < DirectYears && AYear < ALast; ++step, ++AYear)
        if (HoldsOrPasses(YearNumbered(AYear), AK))
            return AYear;
    if (AYear >= ALast)
        return AYear;
    // Many years ahead: the running totals, extended only as far as the target.
    const int64_t target = RunTotal(AYear) + AK;
    int end = FRunFirst + static_cast<int>(FRunTotals.size()) - 1;
    while (end < ALast && FRunTotals.back() < target)
        ExtendRun(++end);
    const auto it = std::lower_bound(FRunTotals.begin() + (AYear - FRunFirst), FRunTotals.end(), target);
    const int year = it == FRunTotals.end() ? end : FRunFirst + static_cast<int>(it - FRunTotals.begin()) - 1;
    AYear = std::min(year, ALast);
    AK = target - RunTotal(AYear);
    return AYear;
}

int TBaseGanttCalendar::YearReachedBackward(int AYear, int AFirst, int64_t& AK)
{
    for (int step = 0; step < DirectYears && AYear > AFirst; ++step, --AYear)
        if (HoldsOrPasses(YearNumbered(AYear), AK))
            return AYear;
    if (AYear <= AFirst)
        return AYear;
    // The hour sought starts at the running total target; earlier years shift the totals, so
    // it is taken again after each.
    int64_t target = RunTotal(AYear + 1) - AK;
    while (FRunFirst > AFirst && FRunTotals.front() > target) {
        ExtendRun(FRunFirst - 1);
        target = RunTotal(AYear + 1) - AK;
    }
    const auto it = std::upper_bound(FRunTotals.begin(), FRunTotals.begin() + (AYear + 2 - FRunFirst), target);
    AYear = std::max(FRunFirst + static_cast<int>(it - FRunTotals.begin()) - 1, AFirst);
    AK = RunTotal(AYear + 1) - target;
    return AYear;
}

int TBaseGanttCalendar::GetCacheIndex(TDateTime ADate) const
{
    const double index = std::trunc(ADate) - static_cast<double>(FCacheStartDay);
    if (!(index >= 0 && index < CacheDays))
        throw std::runtime_error("GetCacheIndex Overflow Error");
    return static_cast<int>(index);
}

namespace {

// Day and hour of a date for the cached questions, kept inside the dates that exist.
void QueryPos(TDateTime ADate, int64_t& ADay, int& AHour)
{
    if (std::isnan(ADate))
        ADate = 0;
    ADate = std::clamp(ADate, FirstQueryDate, LastQueryDate);
    double fraction;
    SplitInstant(ADate, ADay, AHour, fraction);
}

} // namespace

int64_t TBaseGanttCalendar::QueryDay(TDateTime ADate)
{
    int64_t day;
    int hour;
    QueryPos(ADate, day, hour);
    return day;
}

TBaseDateException* TBaseGanttCalendar::FindException(uint8_t AID) const
{
    if (AID == 0)
        return nullptr;
    for (const auto& e : FExceptionObserver)
        if (e->ID() == AID)
            return e.get();
    return nullptr;
}

bool TBaseGanttCalendar::IsWorking(TDateTime ADate)
{
    int64_t day;
    int hour;
    QueryPos(ADate, day, hour);
    return ((DayMask(day) >> hour) & 1u) == 0;
}

bool TBaseGanttCalendar::IsWorking(TDateTime ADate, TBaseDateException*& AException)
{
    int64_t day;
    int hour;
    QueryPos(ADate, day, hour);
    const uint32_t mask = DayMask(day);
    if (mask != 0)
        AException = FindException(static_cast<uint8_t>(mask >> 24));
    return ((mask >> hour) & 1u) == 0;
}

bool TBaseGanttCalendar::IsWorkingFullDay(TDateTime ADate)
{
    return (DayMask(QueryDay(ADate)) & FullDayHourMask) == 0;
}

bool TBaseGanttCalendar::IsWorkingFullDay(TDateTime ADate, TBaseDateException*& AException)
{
    const uint32_t mask = DayMask(QueryDay(ADate));
    AException = FindException(static_cast<uint8_t>(mask >> 24));
    return (mask & FullDayHourMask) == 0;
}

void TBaseGanttCalendar::GetHoursCached(TDateTime ADay, TDayExWorkingInfoArr& ADayExWorkingInfoArr,
                                        bool& DayFullWorking, bool& DayFullNotWorking)
{
    const uint32_t notWorked = DayMask(QueryDay(ADay)) & FullDayHourMask;
    for (int h = 0; h < 24; ++h)
        ADayExWorkingInfoArr[static_cast<size_t>(h)] = ((notWorked >> h) & 1u) != 0;
    DayFullWorking = notWorked == 0;
    DayFullNotWorking = notWorked == FullDayHourMask;
}

bool TBaseGanttCalendar::DayHasException(int ADay)
{
    const int64_t day = QueryDay(ADay);
    const TCachedYear& year = DayYear(day);
    const TDayExeptionInfoArr& info = year.ExceptionInfo[static_cast<size_t>(day - year.FirstDay)];
    return std::any_of(info.begin(), info.end(), [](uint8_t id) { return id != 0; });
}

TBaseDateException* TBaseGanttCalendar::GetException(int ADay, int AHour)
{
    if (AHour < 0 || AHour > 23)
        return nullptr;
    const int64_t day = QueryDay(ADay);
    const TCachedYear& year = DayYear(day);
    return FindException(year.ExceptionInfo[static_cast<size_t>(day - year.FirstDay)][static_cast<size_t>(AHour)]);
}

// --- Working-time arithmetic -----------------------------------------------------------------
//
// Each cached year keeps its days' worked hours as bits and the running sum of worked hours
// before each day, and a run of consecutive years keeps the running sum at each year's start.
// The working time up to the start of hour h of a day is then a few lookups and one bit count,
// whatever the span, and adding or subtracting is a search for the year and then the day where
// the running sum reaches the target, whatever the duration.

inline int64_t TBaseGanttCalendar::HoursBefore(const TCachedYear& AYear, int64_t ADay, int AHour)
{
    const size_t j = static_cast<size_t>(ADay - AYear.FirstDay);
    return AYear.Hours[j] + HourCount(~AYear.Mask[j] & HoursBelow(AHour));
}

double TBaseGanttCalendar::GetWorkingTime2(TDateTime AFrom, TDateTime ATo)
{
    if (std::isnan(AFrom) || std::isnan(ATo))
        return 0;
    const double a = ClampInstant(std::min(AFrom, ATo));
    const double b = ClampInstant(std::max(AFrom, ATo));
    int64_t dayA, dayB;
    int hourA, hourB;
    double fracA, fracB;
    SplitInstant(a, dayA, hourA, fracA);
    SplitInstant(b, dayB, hourB, fracB);

    const TCachedYear& yearA = ArithmeticYear(dayA);
    const bool workedA = ((yearA.Mask[static_cast<size_t>(dayA - yearA.FirstDay)] >> hourA) & 1u) == 0;
    if (dayA == dayB && hourA == hourB)
        return workedA ? b - a : 0.0;

    // The rest of A's hour, the whole hours between, and the part of B's hour before B.
    const double partA = workedA ? std::max(0.0, OneHour - fracA) : 0.0;
    const int64_t fromA = HoursBefore(yearA, dayA, hourA + 1);
    const TCachedYear* yearB = &yearA;
    int64_t hours;
    if (dayB < yearA.FirstDay + yearA.Days) {
        hours = HoursBefore(yearA, dayB, hourB) - fromA;
    } else {
        yearB = &ArithmeticYear(dayB);
        hours = yearA.Hours[static_cast<size_t>(yearA.Days)] - fromA + HoursBetweenYears(yearA.Year + 1, yearB->Year) +
                HoursBefore(*yearB, dayB, hourB);
    }
    const bool workedB = ((yearB->Mask[static_cast<size_t>(dayB - yearB->FirstDay)] >> hourB) & 1u) == 0;
    const double partB = fracB > 0 && workedB ? fracB : 0.0;
    return static_cast<double>(hours / 24) + HourStart(static_cast<int>(hours % 24)) + partA + partB;
}

TDateTime TBaseGanttCalendar::AddEffective2(TDateTime AStart, double AEffDuration)
{
    if (AEffDuration < 0)
        return SubtEffective4(AStart, -AEffDuration);
    return AddEffective3(AStart, AEffDuration);
}

TDateTime TBaseGanttCalendar::SubtEffective2(TDateTime AStart, double AEffDuration)
{
    if (AEffDuration < 0)
        return AddEffective3(AStart, -AEffDuration);
    return SubtEffective4(AStart, AEffDuration);
}

TDateTime TBaseGanttCalendar::AddEffective3(TDateTime AStart, double AEffDuration)
{
    if (!(AEffDuration > Tolerance) || std::isnan(AStart))
        return AStart;
    if (AEffDuration >= UnreachableDuration)
        return CalendarMaxDate;
    const double start = ClampInstant(AStart);
    int64_t day;
    int hour;
    double fraction;
    SplitInstant(start, day, hour, fraction);
    if (day >= MaxDay)
        return CalendarMaxDate;

    const TCachedYear* year = &ArithmeticYear(day);
    double remaining = AEffDuration;
    if (((year->Mask[static_cast<size_t>(day - year->FirstDay)] >> hour) & 1u) == 0) {
        const double available = OneHour - fraction;
        if (remaining - available <= Tolerance)
            return available > remaining ? start + remaining : static_cast<double>(day) + (hour + 1) / 24.0;
        remaining -= available;
    }
    ++hour;

    // From the boundary (day, hour) on, the remaining time ends inside the k-th worked hour;
    // the result is that hour's end less what is not needed of it.
    const double hoursNeeded = remaining * 24.0;
    int64_t k = std::max<int64_t>(1, CeilToInt(hoursNeeded - Tolerance * 24.0));
    const double overshoot = std::max(0.0, static_cast<double>(k) - hoursNeeded);
    for (;;) {
        if (day >= MaxDay)
            return CalendarMaxDate;
        const size_t last = static_cast<size_t>(std::min<int64_t>(year->Days - 1, MaxDay - 1 - year->FirstDay));
        const int64_t base = HoursBefore(*year, day, hour);
        const int64_t available = year->Hours[last + 1] - base;
        if (k > available) {
            if (year->FirstDay + static_cast<int64_t>(last) >= MaxDay - 1)
                return CalendarMaxDate;
            k -= available;
            year = &YearNumbered(YearReachedForward(year->Year + 1, MaxYear, k));
            day = year->FirstDay;
            hour = 0;
            continue;
        }
        const int64_t target = base + k;
        // The first day whose running sum reaches the target: short durations end within a
        // few days, long ones are found by bisection.
        size_t i = static_cast<size_t>(day - year->FirstDay);
        const size_t probeEnd = std::min(i + LinearProbeDays, last);
        while (i < probeEnd && year->Hours[i + 1] < target)
            ++i;
        if (year->Hours[i + 1] < target) {
            const auto it = std::lower_bound(year->Hours.begin() + static_cast<ptrdiff_t>(i + 2),
                                             year->Hours.begin() + static_cast<ptrdiff_t>(last + 2), target);
            i = static_cast<size_t>(it - year->Hours.begin()) - 1;
        }
        const int slot = SelectBit(~year->Mask[i] & FullDayHourMask, target - year->Hours[i]);
        return static_cast<double>(year->FirstDay + static_cast<int64_t>(i)) + (slot + 1 - overshoot) / 24.0;
    }
}

TDateTime TBaseGanttCalendar::SubtEffective4(TDateTime AStart, double AEffDuration)
{
    if (!(AEffDuration > Tolerance) || std::isnan(AStart))
        return AStart;
    if (AEffDuration >= UnreachableDuration)
        return CalendarMinDate;
    const double start = ClampInstant(AStart);
    int64_t day;
    int hour;
    double fraction;
    SplitInstant(start, day, hour, fraction);

    const TCachedYear* year = &ArithmeticYear(day);
    double remaining = AEffDuration;
    if (fraction > 0 && ((year->Mask[static_cast<size_t>(day - year->FirstDay)] >> hour) & 1u) == 0) {
        if (remaining - fraction <= Tolerance)
            return fraction > remaining ? start - remaining : static_cast<double>(day) + hour / 24.0;
        remaining -= fraction;
    }

    // From the boundary (day, hour) back, the remaining time starts inside the k-th worked
    // hour; the result is that hour's start plus what is not needed of it.
    const double hoursNeeded = remaining * 24.0;
    int64_t k = std::max<int64_t>(1, CeilToInt(hoursNeeded - Tolerance * 24.0));
    const double overshoot = std::max(0.0, static_cast<double>(k) - hoursNeeded);
    for (;;) {
        const size_t first = static_cast<size_t>(std::max<int64_t>(0, MinDay - year->FirstDay));
        const int64_t base = HoursBefore(*year, day, hour);
        const int64_t available = base - year->Hours[first];
        if (k > available) {
            if (year->FirstDay + static_cast<int64_t>(first) <= MinDay)
                return CalendarMinDate;
            k -= available;
            year = &YearNumbered(YearReachedBackward(year->Year - 1, MinYear, k));
            day = year->FirstDay + year->Days - 1;
            hour = 24;
            continue;
        }
        const int64_t target = base - k;
        // The last day whose running sum is not above the target.
        size_t i = static_cast<size_t>(day - year->FirstDay);
        const size_t probeEnd = i > first + LinearProbeDays ? i - LinearProbeDays : first;
        while (i > probeEnd && year->Hours[i] > target)
            --i;
        if (year->Hours[i] > target) {
            const auto it = std::upper_bound(year->Hours.begin() + static_cast<ptrdiff_t>(first),
                                             year->Hours.begin() + static_cast<ptrdiff_t>(i), target);
            i = static_cast<size_t>(it - year->Hours.begin()) - 1;
        }
        const int slot = SelectBit(~year->Mask[i] & FullDayHourMask, target - year->Hours[i] + 1);
        return static_cast<double>(year->FirstDay + static_cast<int64_t>(i)) + (slot + overshoot) / 24.0;
    }
}

// --- TGanttCalendar --------------------------------------------------------------------------

TDateCategory* TGanttCalendar::Add()
{
    FCategorieArray.push_back(std::unique_ptr<TDateCategory>(new TDateCategory(this)));
    SetModified();
    return FCategorieArray.back().get();
}

TDateCategory* TGanttCalendar::Add(const QString& Name)
{
    TDateCategory* category = Add();
    category->SetName(Name);
    return category;
}

void TGanttCalendar::Assign(const TGanttCalendar* ACalendar)
{
    if (!ACalendar || ACalendar == this)
        return;
    Clear();
    // One map for the whole copy, so that an exception shared by several categories or
    // elements is copied once and stays shared.
    TBaseDateException::TCopyMap map;
    for (const auto& source : ACalendar->FCategorieArray) {
        FCategorieArray.push_back(std::unique_ptr<TDateCategory>(new TDateCategory(this)));
        FCategorieArray.back()->AssignFrom(*source, map);
    }
    SetModified();
}

TDateCategory* TGanttCalendar::CategoryByName(const QString& AName) const
{
    for (const auto& category : FCategorieArray)
        if (category->Name() == AName)
            return category.get();
    return nullptr;
}

TDateCategory* TGanttCalendar::GetCategory(int I) const
{
    if (I < 0 || I >= Count())
        return nullptr;
    return FCategorieArray[static_cast<size_t>(I)].get();
}

void TGanttCalendar::Delete(int I, bool AReleaseExceptions)
{
    if (I < 0 || I >= Count())
        return;
    if (AReleaseExceptions)
        FCategorieArray[static_cast<size_t>(I)]->ReleaseExceptions();
    FCategorieArray.erase(FCategorieArray.begin() + I);
    SetModified();
}

void TGanttRowCalendar::Assign(const TGanttCalendar* ACalendar)
{
    TGanttCalendar::Assign(ACalendar);
    if (const auto* row = dynamic_cast<const TGanttRowCalendar*>(ACalendar))
        FUseBaseCalendar = row->FUseBaseCalendar;
}

// --- TGanttCalendarRepository ----------------------------------------------------------------

TGanttCalendarRepository::TGanttCalendarRepository(TCustomGanttChart* AOwner)
    : FOwner(AOwner)
{
}

// Frees the items without telling the chart: the repository goes while the chart is torn down.
TGanttCalendarRepository::~TGanttCalendarRepository() = default;

TGanttRowCalendar* TGanttCalendarRepository::FindItemID(int ID) const
{
    for (const auto& item : FItems)
        if (item->FID == ID)
            return item.get();
    return nullptr;
}

TGanttRowCalendar* TGanttCalendarRepository::Add()
{
    return Insert(Count());
}

TGanttRowCalendar* TGanttCalendarRepository::Insert(int Index)
{
    Index = std::clamp(Index, 0, Count());
    auto item = std::make_unique<TGanttRowCalendar>(FOwner);
    item->FCollection = this;
    item->FID = FNextID++;
    TGanttRowCalendar* result = item.get();
    FItems.insert(FItems.begin() + Index, std::move(item));
    Changed();
    return result;
}

void TGanttCalendarRepository::Delete(int Index)
{
    if (FItems.empty())
        return;
    Index = std::clamp(Index, 0, Count() - 1);
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TGanttCalendarRepository::Clear()
{
    FItems.clear();
    Changed();
}

TGanttRowCalendar* TGanttCalendarRepository::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItems[static_cast<size_t>(Index)].get();
}

void TGanttCalendarRepository::SetItem(int Index, const TGanttCalendar* Value)
{
    if (TGanttRowCalendar* item = GetItem(Index))
        item->Assign(Value);
}

int TGanttCalendarRepository::IndexOf(const TBaseGanttCalendar* AItem) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == AItem)
            return static_cast<int>(i);
    return -1;
}

void TGanttCalendarRepository::BeginUpdate()
{
    ++FUpdateCount;
    if (FOwner)
        FOwner->BeginUpdate();
}

void TGanttCalendarRepository::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    Changed();
    if (FOwner && !FOwner->IsDestroying())
        FOwner->EndUpdate();
}

void TGanttCalendarRepository::Update(TGanttRowCalendar*)
{
    if (FOwner && !FOwner->IsLoading())
        FOwner->Update();
}

void TGanttCalendarRepository::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}
