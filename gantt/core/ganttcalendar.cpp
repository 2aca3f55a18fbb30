#include "ganttcalendar.h"

#include <algorithm>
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
// How far back a walk that leaves the cache's window asks for the next window, so that the
// window it gets ends just after the day it continues from (rebuilds start 356 days before the
// asked date, at the 1 January of that year, and cover 3649 days).
constexpr int64_t BackwardWindowLead = 2900;
// Days looked at one by one before a walk searches the window by bisection.
constexpr size_t LinearProbeDays = 32;

uint32_t HoursBelow(int AHour)
{
    return AHour >= 24 ? FullDayHourMask : (1u << AHour) - 1;
}

// Hour of the k-th (1-based) set bit.
int SelectBit(uint32_t ABits, int64_t k)
{
    for (; k > 1; --k)
        ABits &= ABits - 1;
    return std::countr_zero(ABits);
}

double ClampInstant(double t)
{
    return std::clamp(t, CalendarMinDate, CalendarMaxDate);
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
        throw std::runtime_error("The Calendar cannot hold more than 255 Exceptions.");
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

// --- Cache -----------------------------------------------------------------------------------

void TBaseGanttCalendar::RebuildCache(int64_t AFromDay)
{
    const TCalendarDay from = TCalendarDay::FromDay(AFromDay);
    FCacheStartDay = AFromDay - (from.DayOfTheYear - 1);
    FCalendarCache.assign(CacheDays, 0);
    FCacheExceptionInfo.assign(CacheDays, TDayExeptionInfoArr{});
    FCacheHours.assign(CacheDays + 1, 0);
    RenumberExceptions();

    for (size_t i = 0; i < static_cast<size_t>(CacheDays); ++i) {
        uint32_t mask = 0;
        if (!FCategorieArray.empty()) {
            TDayExeptionInfoArr info{};
            TDayExWorkingInfoArr notWorked{};
            TDayEvaluation ev;
            ev.ExceptionInfo = &info;
            ev.WorkingInfo = &notWorked;
            const TCalendarDay day = TCalendarDay::FromDay(FCacheStartDay + static_cast<int64_t>(i));
            for (const auto& category : FCategorieArray)
                category->EvaluateDay(day, ev);
            // The per-hour answers, where a later declaration wins, are the only source of
            // which hours are worked.
            for (int h = 0; h < 24; ++h)
                if (notWorked[static_cast<size_t>(h)])
                    mask |= 1u << h;
            if (ev.Exception)
                mask |= static_cast<uint32_t>(ev.Exception->ID()) << 24;
            FCacheExceptionInfo[i] = info;
        }
        FCalendarCache[i] = mask;
        FCacheHours[i + 1] = FCacheHours[i] + (24 - std::popcount(mask & FullDayHourMask));
    }
    FRequireUpdate = false;
}

int TBaseGanttCalendar::GetCacheIndex(TDateTime ADate) const
{
    const double index = std::trunc(ADate) - static_cast<double>(FCacheStartDay);
    if (!(index >= 0 && index < CacheDays))
        throw std::runtime_error("GetCacheIndex Overflow Error");
    return static_cast<int>(index);
}

int64_t TBaseGanttCalendar::QueryDay(TDateTime ADate)
{
    if (std::isnan(ADate))
        ADate = 0;
    ADate = std::clamp(ADate, FirstQueryDate, LastQueryDate);
    int64_t day;
    int hour;
    double fraction;
    SplitCalendarInstant(ADate, day, hour, fraction);
    return day;
}

int64_t TBaseGanttCalendar::HoursBefore(int64_t ADay, int AHour) const
{
    const size_t i = static_cast<size_t>(ADay - FCacheStartDay);
    return FCacheHours[i] + std::popcount(WorkedBits(ADay) & HoursBelow(AHour));
}

namespace {

// Day and hour of a date for the cached questions.
struct TQueryPos {
    int64_t Day;
    int Hour;
};

TQueryPos QueryPos(TDateTime ADate)
{
    if (std::isnan(ADate))
        ADate = 0;
    ADate = std::clamp(ADate, FirstQueryDate, LastQueryDate);
    TQueryPos p;
    double fraction;
    SplitCalendarInstant(ADate, p.Day, p.Hour, fraction);
    return p;
}

} // namespace

bool TBaseGanttCalendar::IsWorking(TDateTime ADate)
{
    const TQueryPos p = QueryPos(ADate);
    CheckCache(p.Day);
    const uint32_t mask = FCalendarCache[static_cast<size_t>(GetCacheIndex(static_cast<double>(p.Day)))];
    return ((mask >> p.Hour) & 1u) == 0;
}

bool TBaseGanttCalendar::IsWorking(TDateTime ADate, TBaseDateException*& AException)
{
    const TQueryPos p = QueryPos(ADate);
    CheckCache(p.Day);
    const uint32_t mask = FCalendarCache[static_cast<size_t>(GetCacheIndex(static_cast<double>(p.Day)))];
    if (mask != 0) {
        const int id = static_cast<int>(mask >> 24);
        AException = nullptr;
        for (const auto& e : FExceptionObserver)
            if (id != 0 && e->ID() == id) {
                AException = e.get();
                break;
            }
    }
    return ((mask >> p.Hour) & 1u) == 0;
}

bool TBaseGanttCalendar::IsWorkingFullDay(TDateTime ADate)
{
    const int64_t day = QueryDay(ADate);
    CheckCache(day);
    return (FCalendarCache[static_cast<size_t>(GetCacheIndex(static_cast<double>(day)))] & FullDayHourMask) == 0;
}

bool TBaseGanttCalendar::IsWorkingFullDay(TDateTime ADate, TBaseDateException*& AException)
{
    const int64_t day = QueryDay(ADate);
    CheckCache(day);
    const uint32_t mask = FCalendarCache[static_cast<size_t>(GetCacheIndex(static_cast<double>(day)))];
    const int id = static_cast<int>(mask >> 24);
    AException = nullptr;
    for (const auto& e : FExceptionObserver)
        if (id != 0 && e->ID() == id) {
            AException = e.get();
            break;
        }
    return (mask & FullDayHourMask) == 0;
}

void TBaseGanttCalendar::GetHoursCached(TDateTime ADay, TDayExWorkingInfoArr& ADayExWorkingInfoArr,
                                        bool& DayFullWorking, bool& DayFullNotWorking)
{
    const int64_t day = QueryDay(ADay);
    CheckCache(day);
    const uint32_t notWorked =
        FCalendarCache[static_cast<size_t>(GetCacheIndex(static_cast<double>(day)))] & FullDayHourMask;
    for (int h = 0; h < 24; ++h)
        ADayExWorkingInfoArr[static_cast<size_t>(h)] = ((notWorked >> h) & 1u) != 0;
    DayFullWorking = notWorked == 0;
    DayFullNotWorking = notWorked == FullDayHourMask;
}

bool TBaseGanttCalendar::DayHasException(int ADay)
{
    const int64_t day = QueryDay(ADay);
    CheckCache(day);
    const TDayExeptionInfoArr& info =
        FCacheExceptionInfo[static_cast<size_t>(GetCacheIndex(static_cast<double>(day)))];
    return std::any_of(info.begin(), info.end(), [](uint8_t id) { return id != 0; });
}

TBaseDateException* TBaseGanttCalendar::GetException(int ADay, int AHour)
{
    if (AHour < 0 || AHour > 23)
        return nullptr;
    const int64_t day = QueryDay(ADay);
    CheckCache(day);
    const uint8_t id = FCacheExceptionInfo[static_cast<size_t>(GetCacheIndex(static_cast<double>(day)))]
                                          [static_cast<size_t>(AHour)];
    if (id == 0)
        return nullptr;
    for (const auto& e : FExceptionObserver)
        if (e->ID() == id)
            return e.get();
    return nullptr;
}

// --- Working-time arithmetic -----------------------------------------------------------------
//
// The cache keeps, per day of its window, the worked hours as bits and the worked hours of
// all earlier days of the window as a running sum. The working time up to the start of hour h
// of day d is then one lookup and one bit count, so measuring is constant time and adding or
// subtracting is a search for the day where the running sum reaches the target, whatever the
// duration. A walk that leaves the window continues in the next one.

double TBaseGanttCalendar::GetWorkingTime2(TDateTime AFrom, TDateTime ATo)
{
    if (std::isnan(AFrom) || std::isnan(ATo))
        return 0;
    double a = ClampInstant(std::min(AFrom, ATo));
    double b = ClampInstant(std::max(AFrom, ATo));
    int64_t dayA, dayB;
    int hourA, hourB;
    double fracA, fracB;
    SplitCalendarInstant(a, dayA, hourA, fracA);
    SplitCalendarInstant(b, dayB, hourB, fracB);

    CheckCache(dayA);
    const bool workedA = ((WorkedBits(dayA) >> hourA) & 1u) != 0;
    if (dayA == dayB && hourA == hourB)
        return workedA ? b - a : 0.0;

    // The rest of A's hour, the whole hours between, and the part of B's hour before B.
    const double partA = workedA ? std::max(0.0, OneHour - fracA) : 0.0;
    int64_t hours = 0;
    int64_t day = dayA;
    int hour = hourA + 1;
    for (;;) {
        CheckCache(day);
        const int64_t lastServed = FCacheStartDay + CacheDays - 2;
        if (dayB <= lastServed) {
            hours += HoursBefore(dayB, hourB) - HoursBefore(day, hour);
            break;
        }
        hours += FCacheHours[CacheDays - 1] - HoursBefore(day, hour);
        day = lastServed + 1;
        hour = 0;
    }
    const double partB = (fracB > 0 && ((WorkedBits(dayB) >> hourB) & 1u) != 0) ? fracB : 0.0;
    return static_cast<double>(hours / 24) + static_cast<double>(hours % 24) / 24.0 + partA + partB;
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
    SplitCalendarInstant(start, day, hour, fraction);
    if (day >= MaxDay)
        return CalendarMaxDate;

    CheckCache(day);
    double remaining = AEffDuration;
    if (((WorkedBits(day) >> hour) & 1u) != 0) {
        const double available = OneHour - fraction;
        if (remaining - available <= Tolerance)
            return available > remaining ? start + remaining : static_cast<double>(day) + (hour + 1) / 24.0;
        remaining -= available;
    }
    ++hour;

    // From the boundary (day, hour) on, the remaining time ends inside the k-th worked hour;
    // the result is that hour's end less what it is not needed of it.
    const double hoursNeeded = remaining * 24.0;
    int64_t k = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(hoursNeeded - Tolerance * 24.0)));
    const double overshoot = std::max(0.0, static_cast<double>(k) - hoursNeeded);
    for (;;) {
        if (day >= MaxDay)
            return CalendarMaxDate;
        CheckCache(day);
        const int64_t lastUsable = std::min(FCacheStartDay + CacheDays - 2, MaxDay - 1);
        const size_t hi = static_cast<size_t>(lastUsable - FCacheStartDay);
        const int64_t base = HoursBefore(day, hour);
        const int64_t available = FCacheHours[hi + 1] - base;
        if (k > available) {
            if (lastUsable >= MaxDay - 1)
                return CalendarMaxDate;
            k -= available;
            day = lastUsable + 1;
            hour = 0;
            continue;
        }
        const int64_t target = base + k;
        // The first day whose running sum reaches the target: short durations end within a
        // few days, long ones are found by bisection.
        size_t i = static_cast<size_t>(day - FCacheStartDay);
        const size_t probeEnd = std::min(i + LinearProbeDays, hi);
        while (i < probeEnd && FCacheHours[i + 1] < target)
            ++i;
        if (FCacheHours[i + 1] < target) {
            const auto it = std::lower_bound(FCacheHours.begin() + static_cast<ptrdiff_t>(i + 2),
                                             FCacheHours.begin() + static_cast<ptrdiff_t>(hi + 2), target);
            i = static_cast<size_t>(it - FCacheHours.begin()) - 1;
        }
        const int slot = SelectBit(~FCalendarCache[i] & FullDayHourMask, target - FCacheHours[i]);
        return static_cast<double>(FCacheStartDay + static_cast<int64_t>(i)) + (slot + 1 - overshoot) / 24.0;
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
    SplitCalendarInstant(start, day, hour, fraction);

    CheckCache(day);
    double remaining = AEffDuration;
    if (fraction > 0 && ((WorkedBits(day) >> hour) & 1u) != 0) {
        if (remaining - fraction <= Tolerance)
            return fraction > remaining ? start - remaining : static_cast<double>(day) + hour / 24.0;
        remaining -= fraction;
    }

    // From the boundary (day, hour) back, the remaining time starts inside the k-th worked
    // hour; the result is that hour's start plus what it is not needed of it.
    const double hoursNeeded = remaining * 24.0;
    int64_t k = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(hoursNeeded - Tolerance * 24.0)));
    const double overshoot = std::max(0.0, static_cast<double>(k) - hoursNeeded);
    for (;;) {
        CheckCache(day);
        const int64_t firstUsable = std::max(FCacheStartDay, MinDay);
        const size_t lo = static_cast<size_t>(firstUsable - FCacheStartDay);
        const int64_t base = HoursBefore(day, hour);
        const int64_t available = base - FCacheHours[lo];
        if (k > available) {
            if (firstUsable <= MinDay)
                return CalendarMinDate;
            k -= available;
            day = FCacheStartDay - 1;
            hour = 24;
            CheckCache(day - BackwardWindowLead);
            continue;
        }
        const int64_t target = base - k;
        // The last day whose running sum is not above the target.
        size_t i = static_cast<size_t>(day - FCacheStartDay);
        const size_t probeEnd = i > lo + LinearProbeDays ? i - LinearProbeDays : lo;
        while (i > probeEnd && FCacheHours[i] > target)
            --i;
        if (FCacheHours[i] > target) {
            const auto it = std::upper_bound(FCacheHours.begin() + static_cast<ptrdiff_t>(lo),
                                             FCacheHours.begin() + static_cast<ptrdiff_t>(i), target);
            i = static_cast<size_t>(it - FCacheHours.begin()) - 1;
        }
        const int slot = SelectBit(~FCalendarCache[i] & FullDayHourMask, target - FCacheHours[i] + 1);
        return static_cast<double>(FCacheStartDay + static_cast<int64_t>(i)) + (slot + overshoot) / 24.0;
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

TGanttRowCalendar* TGanttCalendarRepository::Add()
{
    return Insert(Count());
}

TGanttRowCalendar* TGanttCalendarRepository::Insert(int Index)
{
    Index = std::clamp(Index, 0, Count());
    auto item = std::make_unique<TGanttRowCalendar>();
    item->FCollection = this;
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
