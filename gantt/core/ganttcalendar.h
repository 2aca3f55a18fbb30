#pragma once

// The working-time calendar: categories of date exceptions (ganttcalendars.h), a per-day
// cache of their answers over a window of 3650 days, and the working-time arithmetic that all
// scheduling uses (GetWorkingTime2, AddEffective2, SubtEffective2). Working time is counted in
// days: a fully worked day is 1, a worked hour 1/24; a calendar without exceptions works
// every hour.
//
// Every question about working time, whether an instant is worked as well as how much working
// time lies between two instants, is answered from one per-hour table in which a later
// declaration wins over an earlier one.

#include <QString>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ganttcalendars.h"
#include "object.h"

class TCustomGanttChart;
class TGanttCalendarRepository;

// The instants that working-time walks reach: 30 December 1899 to 21 December 2100. A walk
// that runs out of working time (a calendar without worked hours, a duration longer than the
// working time left) ends at these limits.
constexpr TDateTime CalendarMinDate = 0;
constexpr TDateTime CalendarMaxDate = 73405;

class TBaseGanttCalendar : public TObject {
public:
    static constexpr int CacheDays = 3650;
    // The exceptions one calendar registers. The working-days dialog and the project file
    // reader keep within it too, so a calendar that one of them accepted is taken whole by
    // the other.
    static constexpr int MaxExceptions = 254;

    explicit TBaseGanttCalendar(TCustomGanttChart* AOwner = nullptr);
    ~TBaseGanttCalendar() override;
    TBaseGanttCalendar(const TBaseGanttCalendar&) = delete;
    TBaseGanttCalendar& operator=(const TBaseGanttCalendar&) = delete;

    TCustomGanttChart* Owner() const { return FOwner; }
    // The repository that holds this calendar, or nullptr.
    TGanttCalendarRepository* Collection() const { return FCollection; }
    int Index() const;
    // "Calendar %d" with the index in the repository.
    QString GetDisplayName() const;

    // Number of categories.
    int Count() const { return static_cast<int>(FCategorieArray.size()); }
    // Frees every category and every registered exception; the calendar then works every hour.
    void Clear();
    // The cache is rebuilt before the next cached question.
    void SetModified() { FRequireUpdate = true; }
    bool RequireUpdate() const { return FRequireUpdate; }

    // Creates an exception of class T registered with (and owned by) this calendar. Raises
    // "The Calendar cannot hold more than 254 Exceptions." when the calendar is full.
    template <class T>
    T* CreateException()
    {
        return static_cast<T*>(RegisterException(std::make_unique<T>()));
    }
    int ExceptionObserverCount() const { return static_cast<int>(FExceptionObserver.size()); }
    TBaseDateException* ExceptionObserver(int Index) const;

    // Uncached questions: every category in order, each receiving the previous result.
    uint32_t GetHours(uint32_t AHours, TDateTime ADay) const;
    uint32_t GetHours(uint32_t AHours, TDateTime ADay, TBaseDateException*& AException) const;
    void GetHours2(TDateTime ADay, TDayExeptionInfoArr& ADayExeptionInfoArr,
                   TDayExWorkingInfoArr& ADayExWorkingInfoArr) const;

    // Cached questions.
    bool IsWorking(TDateTime ADate);
    // As above; when the day has a deciding exception, AException becomes it (untouched when
    // the day has none).
    bool IsWorking(TDateTime ADate, TBaseDateException*& AException);
    bool IsWorkingFullDay(TDateTime ADate);
    bool IsWorkingFullDay(TDateTime ADate, TBaseDateException*& AException);
    void GetHoursCached(TDateTime ADay, TDayExWorkingInfoArr& ADayExWorkingInfoArr, bool& DayFullWorking,
                        bool& DayFullNotWorking);
    bool DayHasException(int ADay);
    TBaseDateException* GetException(int ADay, int AHour);

    // Working-time arithmetic, in days.
    // The working time between two instants in either order (never negative).
    double GetWorkingTime2(TDateTime AFrom, TDateTime ATo);
    // Negative durations go the other way.
    TDateTime AddEffective2(TDateTime AStart, double AEffDuration);
    TDateTime SubtEffective2(TDateTime AStart, double AEffDuration);
    // The earliest instant at which AEffDuration of working time after AStart is used up
    // (CalendarMaxDate when the working time before it is not enough).
    TDateTime AddEffective3(TDateTime AStart, double AEffDuration);
    // The latest instant before AStart from which AEffDuration of working time reaches AStart
    // (CalendarMinDate when the working time after it is not enough).
    TDateTime SubtEffective4(TDateTime AStart, double AEffDuration);

    // The cached window: CalendarCacheStart is a 1 January, CalendarCacheEnd is 3649 days later.
    TDateTime CalendarCacheStart() const { return static_cast<TDateTime>(FCacheStartDay); }
    TDateTime CalendarCacheEnd() const { return static_cast<TDateTime>(FCacheStartDay + CacheDays - 1); }
    // Index of a date in the cache; raises "GetCacheIndex Overflow Error" outside it.
    int GetCacheIndex(TDateTime ADate) const;

protected:
    std::vector<std::unique_ptr<TDateCategory>> FCategorieArray;

private:
    friend class TBaseDateException;
    friend class TBaseDateCategory;
    friend class TGanttCalendar;
    friend class TGanttCalendarRepository;

    TBaseDateException* RegisterException(std::unique_ptr<TBaseDateException> AException);
    // Unregisters and frees each candidate that neither a category nor an element of another
    // exception refers to; the nested exceptions of a freed one become candidates in turn.
    void ReleaseUnreferenced(std::vector<TBaseDateException*> ACandidates);
    bool IsReferenced(const TBaseDateException* AException) const;
    void RenumberExceptions();

    // The cache is kept per year: every day of a year with its hour mask (bits 0..23 set for
    // hours not worked, bits 24..31 the ID of the last exception whose element matched the
    // day), the exception that decided each hour, and the running sum of worked hours before
    // each day. Years stay cached until the calendar changes, so that a window that moves back
    // and forth does not evaluate the same days again; the window of 3650 days that the
    // questions see is a view of ten of them.
    struct TCachedYear {
        int Year = 0;
        int64_t FirstDay = 0;
        int Days = 0;
        std::array<uint32_t, 366> Mask{};
        std::array<int32_t, 367> Hours{};
        std::array<TDayExeptionInfoArr, 366> ExceptionInfo{};
    };
    static constexpr int WindowYears = 11;

    void CheckCache(int64_t ADay)
    {
        if (FRequireUpdate || ADay < FCacheStartDay || ADay >= FCacheStartDay + CacheDays - 1)
            RebuildCache(ADay - 356);
    }
    void RebuildCache(int64_t AFromDay);
    const TCachedYear& CachedYear(int AYear, int64_t AFirstDay);
    // The cached year that holds ADay, after the cache check for ADay.
    const TCachedYear& DayYear(int64_t ADay)
    {
        CheckCache(ADay);
        size_t s = static_cast<size_t>(ADay - FCacheStartDay) / 366;
        while (ADay >= FWindowYearStart[s + 1])
            ++s;
        const TCachedYear* year = FWindowYear[s];
        if (!year)
            year = FWindowYear[s] = &CachedYear(FWindowFirstYear + static_cast<int>(s), FWindowYearStart[s]);
        return *year;
    }
    uint32_t DayMask(int64_t ADay)
    {
        const TCachedYear& year = DayYear(ADay);
        return year.Mask[static_cast<size_t>(ADay - year.FirstDay)];
    }
    // The arithmetic reads the years directly, without moving the window: a project spanning
    // decades would otherwise move it back and forth between its questions.
    const TCachedYear& ArithmeticYear(int64_t ADay);
    const TCachedYear& YearNumbered(int AYear);
    // Worked hours from the start of year AFrom to the start of year ATo (AFrom <= ATo).
    int64_t HoursBetweenYears(int AFrom, int ATo);
    // The year, not after ALast, holding the AK-th worked hour from the start of AYear; AK
    // becomes its number within that year (AYear <= ALast).
    int YearReachedForward(int AYear, int ALast, int64_t& AK);
    // The year, not before AFirst, holding the AK-th worked hour counted back from the end of
    // AYear; AK becomes its number counted back from the end of that year.
    int YearReachedBackward(int AYear, int AFirst, int64_t& AK);
    // Running totals of worked hours at the start of each year of a run of consecutive years,
    // so that long spans cost a lookup instead of a step per year.
    int64_t RunTotal(int AYear);
    void ExtendRun(int AYear);
    // Day number of a date for the cached questions, kept inside the dates that exist.
    static int64_t QueryDay(TDateTime ADate);
    // Worked hours of the year before hour AHour (0..24) of ADay.
    static int64_t HoursBefore(const TCachedYear& AYear, int64_t ADay, int AHour);
    TBaseDateException* FindException(uint8_t AID) const;

    TCustomGanttChart* FOwner;
    TGanttCalendarRepository* FCollection = nullptr;
    bool FRequireUpdate = true;
    int64_t FCacheStartDay = 0;
    int FWindowFirstYear = 0;
    std::array<int64_t, WindowYears + 1> FWindowYearStart{};
    std::array<const TCachedYear*, WindowYears> FWindowYear{};
    // The evaluated years: owned in FYearStore, found by number in FYearIndex, whose first
    // entry is year FYearIndexFirst.
    std::vector<std::unique_ptr<TCachedYear>> FYearStore;
    std::vector<TCachedYear*> FYearIndex;
    int FYearIndexFirst = 0;
    // The years of the last two arithmetic questions: a pass over a project asks about its
    // start or end and about each bar in turn.
    std::array<const TCachedYear*, 2> FLastYears{};
    // FRunTotals[i]: worked hours from the start of year FRunFirst to the start of year
    // FRunFirst + i; every year before the last entry is evaluated.
    int FRunFirst = 0;
    std::vector<int64_t> FRunTotals;
    std::vector<std::unique_ptr<TBaseDateException>> FExceptionObserver;
};

class TGanttCalendar : public TBaseGanttCalendar {
public:
    explicit TGanttCalendar(TCustomGanttChart* AOwner = nullptr) : TBaseGanttCalendar(AOwner) {}

    // A new category named "Category n" (n = the count before it) at the end.
    TDateCategory* Add();
    TDateCategory* Add(const QString& Name);
    // Replaces everything this calendar holds with copies of ACalendar's categories and
    // exceptions.
    virtual void Assign(const TGanttCalendar* ACalendar);
    // The first category named exactly AName, or nullptr.
    TDateCategory* CategoryByName(const QString& AName) const;
    // nullptr outside 0..Count-1.
    TDateCategory* GetCategory(int I) const;
    // Removes and frees category I; with AReleaseExceptions its exceptions are released too
    // (otherwise they stay registered with the calendar).
    void Delete(int I, bool AReleaseExceptions);
};

// A row's own calendar, an item of the chart's repository.
class TGanttRowCalendar : public TGanttCalendar {
public:
    explicit TGanttRowCalendar(TCustomGanttChart* AOwner = nullptr) : TGanttCalendar(AOwner) {}

    bool UseBaseCalendar() const { return FUseBaseCalendar; }
    void SetUseBaseCalendar(bool Value) { FUseBaseCalendar = Value; }
    // Identity in the repository: given once when the item is created, never reused, and kept
    // when other items are inserted or deleted (rows refer to their calendar by it).
    int ID() const { return FID; }

    // Also copies UseBaseCalendar from another row calendar.
    void Assign(const TGanttCalendar* ACalendar) override;

private:
    friend class TGanttCalendarRepository;
    bool FUseBaseCalendar = true;
    int FID = -1;
};

// The chart's row calendars. Insert and Delete keep their index inside the valid range; every
// change tells the chart to repaint unless it is loading.
class TGanttCalendarRepository : public TObject {
public:
    explicit TGanttCalendarRepository(TCustomGanttChart* AOwner = nullptr);
    ~TGanttCalendarRepository() override;
    TGanttCalendarRepository(const TGanttCalendarRepository&) = delete;
    TGanttCalendarRepository& operator=(const TGanttCalendarRepository&) = delete;

    TGanttRowCalendar* Add();
    TGanttRowCalendar* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    // nullptr outside 0..Count-1.
    TGanttRowCalendar* GetItem(int Index) const;
    TGanttRowCalendar* Items(int Index) const { return GetItem(Index); }
    // Assigns Value into the existing item.
    void SetItem(int Index, const TGanttCalendar* Value);
    int IndexOf(const TBaseGanttCalendar* AItem) const;
    // The item with that ID, nullptr when there is none (deleted or never made).
    TGanttRowCalendar* FindItemID(int ID) const;

    void BeginUpdate();
    void EndUpdate();
    virtual void Update(TGanttRowCalendar* Item);
    TCustomGanttChart* GetOwner() const { return FOwner; }

private:
    void Changed();

    TCustomGanttChart* FOwner;
    int FUpdateCount = 0;
    int FNextID = 0;
    std::vector<std::unique_ptr<TGanttRowCalendar>> FItems;
};
