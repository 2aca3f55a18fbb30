/*
 * Converts between the model's day-count doubles and calendar fields or Qt dates and times.
 * Encoding goes through QDate Julian day numbers minus DateDelta, and negative days get the time
 * of day subtracted so that the fraction still reads as a positive time. Decoding goes through
 * Split, which rounds the fraction to whole milliseconds and rolls a full day over.
 */
#include "datetime.h"

#include <cmath>

#include "mathutil.h"

namespace {

// Milliseconds of the time of day, rounded as the platform's decoder does.
qint64 TimeMs(TDateTime value)
{
    // fabs keeps negative values readable: -1.25 leaves a fraction of 0.25, which is 21,600,000
    // ms.
    double frac = std::fabs(value - std::trunc(value));
    qint64 ms = static_cast<qint64>(std::llround(frac * 86400000.0));
    return ms;
}

// Day number and milliseconds after rounding (23:59:59.9996 rolls into the next day).
void Split(TDateTime value, qint64& day, qint64& ms)
{
    day = static_cast<qint64>(std::trunc(value));
    ms = TimeMs(value);
    // Rounding can reach a whole day. For example, 0.99999999999 rounds to 86,400,000 ms, which
    // becomes day 1 at 0 ms.
    if (ms >= 86400000) {
        ms -= 86400000;
        day += value >= 0 ? 1 : -1;
    }
}

} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    QDate d(year, month, day);
    // QDate accepts years outside 1..9999, so the range is checked here as well.
    if (!d.isValid() || year < 1 || year > 9999)
        return false;
    // For example, 1900-01-01 is Julian day 2415021, which gives 2.0.
    result = static_cast<double>(d.toJulianDay() - DateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r = 0;
    // An invalid date leaves r at 0, which is 1899-12-30.
    TryEncodeDate(year, month, day, r);
    return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    // For example, 06:00 gives 21,600,000 / 86,400,000 = 0.25.
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const TDateTime d = EncodeDate(year, month, day);
    const TDateTime t = EncodeTime(hour, minute, second, msec);
    // A negative day takes the time as a subtraction: day -1 at 06:00 gives -1.25.
    return d >= 0 ? d + t : d - t;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    qint64 dayNo, ms;
    Split(value, dayNo, ms);
    QDate::fromJulianDay(dayNo + DateDelta).getDate(&year, &month, &day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    qint64 dayNo, ms;
    Split(value, dayNo, ms);
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

TDateTime DateOf(TDateTime value) { return std::trunc(value); }
TDateTime TimeOf(TDateTime value) { return std::fabs(value - std::trunc(value)); }

int YearOf(TDateTime value) { int y, m, d; DecodeDate(value, y, m, d); return y; }
int MonthOf(TDateTime value) { int y, m, d; DecodeDate(value, y, m, d); return m; }
int DayOf(TDateTime value) { int y, m, d; DecodeDate(value, y, m, d); return d; }
int HourOf(TDateTime value) { int h, n, s, ms; DecodeTime(value, h, n, s, ms); return h; }
int MinuteOf(TDateTime value) { int h, n, s, ms; DecodeTime(value, h, n, s, ms); return n; }

int DayOfTheWeek(TDateTime value) { return ToQDate(value).dayOfWeek(); }
// Maps the ISO Monday-first numbering to Sunday-first: Sunday 7 gives 7 % 7 + 1 = 1, and Monday 1
// gives 2.
int DayOfWeek(TDateTime value) { return DayOfTheWeek(value) % 7 + 1; }

int WeekOfTheYear(TDateTime value, int* weekYear)
{
    // QDate::weekNumber writes the ISO week's year through weekYear only when the pointer is not
    // null.
    return ToQDate(value).weekNumber(weekYear);
}

int DayOfTheYear(TDateTime value) { return ToQDate(value).dayOfYear(); }
bool IsLeapYear(int year) { return QDate::isLeapYear(year); }
int DaysInAMonth(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

TDateTime IncMonth(TDateTime value, int months)
{
    // addMonths clamps the day to the end of the target month, so January 31 plus one month lands
    // on the last day of February.
    const QDate d = ToQDate(value).addMonths(months);
    const TDateTime t = TimeOf(value);
    const TDateTime day = FromQDate(d);
    return day >= 0 ? day + t : day - t;
}

QDate ToQDate(TDateTime value)
{
    qint64 dayNo, ms;
    Split(value, dayNo, ms);
    return QDate::fromJulianDay(dayNo + DateDelta);
}

QDateTime ToQDateTime(TDateTime value)
{
    qint64 dayNo, ms;
    Split(value, dayNo, ms);
    // After Split, ms is below 86,400,000, so it fits in an int and gives a valid QTime.
    return QDateTime(QDate::fromJulianDay(dayNo + DateDelta), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

TDateTime FromQDate(const QDate& date)
{
    return static_cast<double>(date.toJulianDay() - DateDelta);
}

TDateTime FromQDateTime(const QDateTime& dateTime)
{
    const TDateTime d = FromQDate(dateTime.date());
    const TDateTime t = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    return d >= 0 ? d + t : d - t;
}

TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime()); }
TDateTime Today() { return FromQDate(QDate::currentDate()); }
