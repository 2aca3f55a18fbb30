#pragma once

// The rules that describe working time: date exceptions (a list of elements, each a range of
// a date reduced by its encoding scheme, worked or not worked, or a nested exception that
// decides inside the range) and the named categories that group them. A working-time
// calendar (ganttcalendar.h) asks its categories, the categories ask their exceptions, and
// the calendar caches the answers per day.
//
// Ownership: an exception created for a calendar is registered with it and owned by it alone
// (TBaseGanttCalendar::CreateException, the category and exception factories); categories and
// elements only refer to it. An exception without a calendar (made with std::make_unique)
// owns the nested exceptions that it creates itself.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "colors.h"
#include "datetime.h"
#include "enumnames.h"
#include "fonts.h"
#include "object.h"

class TBaseGanttCalendar;
class TGanttCalendar;
class TBaseDateException;
class TDayException;
class TWeekException;
class TMonthException;
class TYearException;

DECLARE_NAMED_ENUM(TExceptionEncodingScheme, encDate, encTime, encDayOfTheWeek, encDayOfTheMonth,
                   encWeekOfTheMonth, encDayOfTheYear, encWeekOfTheYear, encMonthOfTheYear, encRecurring,
                   encDateDay)
DECLARE_NAMED_ENUM(TDistanceMode, dmDay, dmWeek, dmYear)

// Kept with every element and copied with it; no calendar operation evaluates it.
struct TRecurringInfo {
    int32_t FRepetition = -1;
    int32_t FDistanceToPrior = 0;
    TDistanceMode FDistanceUnit = TDistanceMode::dmDay;
};

// One rule: AStart <= value(D) <= AEnd, with value(D) the date reduced by AEncodingScheme.
struct TExceptionListElement {
    double AStart = 0;
    double AEnd = 0;
    bool AWorking = false;
    TBaseDateException* AException = nullptr;
    TRecurringInfo RecInfo;
    TExceptionEncodingScheme AEncodingScheme = TExceptionEncodingScheme::encDate;
    QString ACaption;
};

// Per hour of a day: the ID of the exception that decided the hour (0 = none), and whether
// the hour is not worked.
using TDayExeptionInfoArr = std::array<uint8_t, 24>;
using TDayExWorkingInfoArr = std::array<bool, 24>;

// Bits 0..23 of an hour mask: the hour is not worked.
constexpr uint32_t FullDayHourMask = 0xFFFFFF;

// A date split once into every value an encoding scheme can compare, so that evaluating many
// elements for one day decodes the date only once.
struct TCalendarDay {
    double Value = 0;        // the date-time itself (encDate, encRecurring)
    double DateDay = 0;      // whole-day part, truncated toward zero (encDateDay)
    int Hour = 0;            // hour of the day (encTime compares Hour / 24)
    int DayOfTheWeek = 1;    // ISO: Monday 1 .. Sunday 7
    int DayOfTheMonth = 1;
    int WeekOfTheMonth = 1;  // weeks run Monday to Sunday and belong to the month of their Thursday
    int DayOfTheYear = 1;
    int WeekOfTheYear = 1;   // ISO 8601
    int MonthOfTheYear = 1;
    int Year = 1900;

    static TCalendarDay FromDateTime(TDateTime ADateTime);
    // Midnight of a whole day number (days since 1899-12-30).
    static TCalendarDay FromDay(int64_t ADay);

    double Reduce(TExceptionEncodingScheme AScheme) const;
};

// Splits an instant into its day number, hour and the part of the hour already past (in
// days), decoding like the platform does (to the millisecond, 23:59:59.9996 is the next day).
void SplitCalendarInstant(TDateTime ADateTime, int64_t& ADay, int& AHour, double& AFraction);

// Display attributes of every exception.
class TBaseDateEx : public TObject {
public:
    TBaseDateEx();

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    const TFont& Font() const { return FFont; }
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { FShowCaption = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

protected:
    TColor FColor = 0xDBDFE8;
    TFont FFont;
    bool FShowCaption = true;
    bool FVisible = true;
};

// What one evaluation of a day collects: the hour mask of the not-worked declarations with
// the last exception that matched (GetHours), and optionally the per-hour arrays in which a
// later declaration wins (GetHours2).
struct TDayEvaluation {
    uint32_t Hours = 0;
    TBaseDateException* Exception = nullptr;
    TDayExeptionInfoArr* ExceptionInfo = nullptr;
    TDayExWorkingInfoArr* WorkingInfo = nullptr;
};

class TBaseDateException : public TBaseDateEx {
public:
    ~TBaseDateException() override;
    TBaseDateException(const TBaseDateException&) = delete;
    TBaseDateException& operator=(const TBaseDateException&) = delete;

    // A new empty exception of the receiver's own class, not registered anywhere.
    virtual std::unique_ptr<TBaseDateException> CreateNew() const = 0;

    // Copies every attribute and element. Nested exceptions are copied too, created for this
    // exception's calendar (or owned by this exception when it has none); an exception that
    // several elements share stays shared in the copy. The ID is not copied: it is the
    // position of the registration.
    virtual void Assign(const TBaseDateException* AException);

    // Hour mask (bits set for hours declared not worked) of ADay, starting from AHours.
    uint32_t GetHours(uint32_t AHours, TDateTime ADay) const;
    // The same; AException becomes the last exception whose element matched.
    uint32_t GetHours(uint32_t AHours, TDateTime ADay, TBaseDateException*& AException) const;
    // Per-hour arrays of ADay; later elements overwrite earlier ones.
    void GetHours2(TDateTime ADay, TDayExeptionInfoArr& ADayExeptionInfoArr,
                   TDayExWorkingInfoArr& ADayExWorkingInfoArr) const;
    bool IsWorking(TDateTime ADateTime, bool ADefault) const;
    bool IsWorking(TDateTime ADateTime, bool ADefault, TBaseDateException*& AException) const;
    TBaseDateException* GetException(TDateTime ADateTime) const;
    QString GetCaption(TDateTime ADateTime) const;

    // Empties the element list. Nested exceptions that nothing else refers to any more are
    // unregistered and freed with it.
    void Clear();

    int ExceptionListCount() const { return static_cast<int>(FExceptionList.size()); }
    // A copy of element ID (0-based); an empty element outside the list.
    TExceptionListElement ExceptionList(int ID) const;

    uint8_t ID() const { return FID; }
    TBaseGanttCalendar* Calendar() const { return FCalendar; }

    // True when AException is this exception or nested in it at any depth.
    bool Contains(const TBaseDateException* AException) const;

    // Used by the calendar to evaluate a day once for every question.
    virtual void EvaluateDay(const TCalendarDay& ADay, TDayEvaluation& AEval) const;
    bool IsWorkingDay(const TCalendarDay& ADay, bool ADefault, TBaseDateException** AException) const;
    TBaseDateException* GetExceptionDay(const TCalendarDay& ADay) const;

protected:
    TBaseDateException() = default;

    void AppendElement(const QString& ACaption, double AStart, double AEnd, bool AWorking,
                       TExceptionEncodingScheme AScheme);
    void AppendNested(const QString& ACaption, double AStart, double AEnd, TBaseDateException* AException,
                      TExceptionEncodingScheme AScheme);
    // Creates a nested exception of class T for this exception's owner and declares it.
    template <class T>
    T* AddNested(const QString& ACaption, double AStart, double AEnd, TExceptionEncodingScheme AScheme)
    {
        T* nested = static_cast<T*>(AdoptNested(std::make_unique<T>()));
        AppendNested(ACaption, AStart, AEnd, nested, AScheme);
        return nested;
    }
    TBaseDateException* AdoptNested(std::unique_ptr<TBaseDateException> AException);
    void SetModified();

    static bool Matches(const TExceptionListElement& AElement, const TCalendarDay& ADay)
    {
        const double v = ADay.Reduce(AElement.AEncodingScheme);
        return AElement.AStart <= v && v <= AElement.AEnd;
    }

    TBaseGanttCalendar* FCalendar = nullptr;
    uint8_t FID = 0;
    std::vector<TExceptionListElement> FExceptionList;

private:
    friend class TBaseGanttCalendar;
    friend class TGanttCalendar;
    friend class TBaseDateCategory;
    using TCopyMap = std::unordered_map<const TBaseDateException*, TBaseDateException*>;
    void AssignFrom(const TBaseDateException& ASource, TCopyMap& AMap);
    std::unique_ptr<TBaseDateException> CloneStandalone() const;

    // Nested exceptions owned by an exception without a calendar.
    std::vector<std::unique_ptr<TBaseDateException>> FOwnedNested;
};

// Hours of a day. Its elements are not tested against the day: they apply to the day that
// the element holding this exception matched.
class TDayException : public TBaseDateException {
public:
    TDayException() = default;
    std::unique_ptr<TBaseDateException> CreateNew() const override;
    void EvaluateDay(const TCalendarDay& ADay, TDayEvaluation& AEval) const override;

    void DeclareTime(const QString& ACaption, TDateTime AStartTime, TDateTime AEndTime, bool AWorking);
    // Hours limited to 0..23, declared as the times hour / 24.
    void DeclareHour(const QString& ACaption, int AHourStart, int AHourEnd, bool AWorking);
};

class TWeekException : public TBaseDateException {
public:
    TWeekException() = default;
    std::unique_ptr<TBaseDateException> CreateNew() const override;

    void DeclareDayOfTheWeek(const QString& ACaption, int AFromDayOfTheWeek, int AToDayOfTheWeek, bool AWorking);
    void DeclareDayOfTheWeek(const QString& ACaption, int AFromDayOfTheWeek, int AToDayOfTheWeek,
                             TDayException* ADayException);
    TDayException* AddDayException_DayOfTheWeek(const QString& ACaption, int AFromDayOfTheWeek, int AToDayOfTheWeek);
};

class TMonthException : public TBaseDateException {
public:
    TMonthException() = default;
    std::unique_ptr<TBaseDateException> CreateNew() const override;

    void DeclareDayOfTheMonth(const QString& ACaption, int AFromDayOfTheMonth, int AToDayOfTheMonth, bool AWorking);
    void DeclareDayOfTheMonth(const QString& ACaption, int AFromDayOfTheMonth, int AToDayOfTheMonth,
                              TDayException* ADayException);
    void DeclareWeekOfTheMonth(const QString& ACaption, int AFromWeekOfTheMonth, int AToWeekOfTheMonth, bool AWorking);
    void DeclareWeekOfTheMonth(const QString& ACaption, int AFromWeekOfTheMonth, int AToWeekOfTheMonth,
                               TDayException* ADayException);
    TDayException* AddDayException_DayOfTheMonth(const QString& ACaption, int AFromDayOfTheMonth, int AToDayOfTheMonth);
    TDayException* AddDayException_WeekOfTheMonth(const QString& ACaption, int AFromWeekOfTheMonth,
                                                  int AToWeekOfTheMonth);
};

class TYearException : public TBaseDateException {
public:
    TYearException() = default;
    std::unique_ptr<TBaseDateException> CreateNew() const override;

    void DeclareDate(const QString& ACaption, TDateTime AFromDate, TDateTime AToDate, bool AWorking);
    void DeclareDate(const QString& ACaption, TDateTime AFromDate, TDateTime AToDate, TDayException* ADayException);
    void DeclareDate(const QString& ACaption, TDateTime AFromDate, TDateTime AToDate, TWeekException* AWeekException);
    void DeclareDayOfTheYear(const QString& ACaption, int AFromDayOfTheYear, int AToDayOfTheYear, bool AWorking);
    void DeclareDayOfTheYear(const QString& ACaption, int AFromDayOfTheYear, int AToDayOfTheYear,
                             TDayException* ADayException);
    void DeclareWeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear, int AToWeekOfTheYear, bool AWorking);
    void DeclareWeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear, int AToWeekOfTheYear,
                              TDayException* ADayException);
    void DeclareWeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear, int AToWeekOfTheYear,
                              TWeekException* AWeekException);
    void DeclareMonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear, int AToMonthOfTheYear, bool AWorking);
    void DeclareMonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear, int AToMonthOfTheYear,
                               TDayException* ADayException);
    void DeclareMonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear, int AToMonthOfTheYear,
                               TWeekException* AWeekException);
    void DeclareMonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear, int AToMonthOfTheYear,
                               TMonthException* AMonthException);

    TDayException* AddDayException_MonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear,
                                                  int AToMonthOfTheYear);
    TDayException* AddDayException_WeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear, int AToWeekOfTheYear);
    TMonthException* AddMonthException_MonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear,
                                                      int AToMonthOfTheYear);
    TWeekException* AddWeekException_MonthOfTheYear(const QString& ACaption, int AFromMonthOfTheYear,
                                                    int AToMonthOfTheYear);
    TWeekException* AddWeekException_WeekOfTheYear(const QString& ACaption, int AFromWeekOfTheYear,
                                                   int AToWeekOfTheYear);
};

using TBaseExceptionList = std::vector<TBaseDateException*>;

// A named group of exceptions. Categories exist only inside a calendar, which creates and
// frees them (TGanttCalendar::Add, Delete, Clear); a category refers to exceptions that its
// calendar owns.
class TBaseDateCategory : public TObject {
public:
    ~TBaseDateCategory() override;
    TBaseDateCategory(const TBaseDateCategory&) = delete;
    TBaseDateCategory& operator=(const TBaseDateCategory&) = delete;

    // Appends an exception registered with this category's calendar and marks the calendar
    // modified; an exception of another owner is refused (False).
    bool AddException(TBaseDateException* ADateException);
    int Count() const { return static_cast<int>(FExceptionList.size()); }
    // nullptr outside 0..Count-1.
    TBaseDateException* Exception(int Index) const;

    // Copies every attribute (Working, Name, Tag, colour, visibility) and the exceptions,
    // created anew for this category's calendar.
    void Assign(const TBaseDateCategory* ACategory);

    uint32_t GetHours(uint32_t AHours, TDateTime ADay) const;
    uint32_t GetHours(uint32_t AHours, TDateTime ADay, TBaseDateException*& AException) const;
    void GetHours2(TDateTime ADay, TDayExeptionInfoArr& ADayExeptionInfoArr,
                   TDayExWorkingInfoArr& ADayExWorkingInfoArr) const;
    bool IsWorking(TDateTime ADateTime) const;
    virtual bool IsWorking(TDateTime ADateTime, TBaseDateException*& AException) const;
    TBaseDateException* GetException(TDateTime ADateTime) const;

    // Empties the list; the exceptions (and their nested ones) that nothing else refers to
    // are unregistered from the calendar and freed.
    void ReleaseExceptions();

    void EvaluateDay(const TCalendarDay& ADay, TDayEvaluation& AEval) const;

    bool Working() const { return FWorking; }
    void SetWorking(bool Value) { FWorking = Value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TBaseGanttCalendar* Calendar() const { return FCalendar; }

protected:
    explicit TBaseDateCategory(TBaseGanttCalendar* ACalendar);

    TBaseExceptionList FExceptionList;
    bool FWorking = true;
    TBaseGanttCalendar* FCalendar;
    QString FName;
    int32_t FTag = 0;
    TColor FColor = 0xDBDFE8;
    bool FVisible = true;

private:
    friend class TBaseGanttCalendar;
    friend class TGanttCalendar;
    void AssignFrom(const TBaseDateCategory& ASource, TBaseDateException::TCopyMap& AMap);
};

class TDateCategory : public TBaseDateCategory {
public:
    TDayException* AddDayException();
    TWeekException* AddWeekException();
    TMonthException* AddMonthException();
    TYearException* AddYearException();

private:
    friend class TGanttCalendar;
    explicit TDateCategory(TBaseGanttCalendar* ACalendar) : TBaseDateCategory(ACalendar) {}
};

// The caption a reader sees for an exception caption: the identifiers that the program gives
// its own categories ("WeekEnds6", "WeekEnds7", "WorkDate", "NotWorkDate") read as interface
// texts of the language now shown; any other caption is the user's and stays. The calendar and
// the file keep the identifiers.
QString ShownCategoryCaption(const QString& ACaption);
