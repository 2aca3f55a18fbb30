#include "localdatetimes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 DayMs = 86400000;
// Julian day of 1970-01-01.
constexpr qint64 UnixEpochDay = 2440588;
// A change of the zone moves the clock by less than this on either side of its instant, and
// before 1970 plus this Qt converts by other means than the C library's.
constexpr qint64 Margin = 2 * DayMs;
// How far a stretch reaches from the date that opened it, so that every year is checked anew.
constexpr qint64 Reach = 183 * DayMs;

// Conversions made the usual way before stretches are measured.
constexpr int FewConversions = 8;

static_assert(sizeof(QDateTime) == sizeof(std::uint64_t));

// A local date-time that needs no allocation is one word in Qt 6: a status byte below the
// clock time stamp. An allocated one is a pointer, whose lowest bit is never set.
std::uint64_t Bits(const QDateTime& ADateTime)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, static_cast<const void*>(&ADateTime), sizeof(bits));
    return bits;
}

// The status byte when ADateTime is a valid unallocated local date-time at the clock time
// AClock (milliseconds since 1970-01-01 00:00), else none.
std::optional<std::uint64_t> StatusAt(const QDateTime& ADateTime, qint64 AClock)
{
    if (!ADateTime.isValid() || ADateTime.timeSpec() != Qt::LocalTime)
        return std::nullopt;
    const std::uint64_t bits = Bits(ADateTime);
    const std::uint64_t status = bits & 0xFF;
    if (!(status & 1) || bits != ((static_cast<std::uint64_t>(AClock) << 8) | status))
        return std::nullopt;
    return status;
}

// The usual conversion of a clock time at or after 1970.
QDateTime AtClock(qint64 AClock)
{
    return QDateTime(QDate::fromJulianDay(UnixEpochDay + AClock / DayMs),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(AClock % DayMs)));
}

// The date and time of day of ToQDateTime(AValue) as milliseconds since 1970-01-01 00:00 of
// the same clock.
qint64 ClockMSecs(TDateTime AValue)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(AValue, hour, minute, second, msec);
    return (ToQDate(AValue).toJulianDay() - UnixEpochDay) * DayMs + ((hour * 60 + minute) * 60 + second) * 1000 + msec;
}

} // namespace

QDateTime TLocalDateTimes::Make(TDateTime AValue)
{
    if (FUsual)
        return ToQDateTime(AValue);
    const qint64 clock = ClockMSecs(AValue);
    if (clock >= FStretch.From && clock <= FStretch.To) {
        const std::uint64_t bits = (static_cast<std::uint64_t>(clock) << 8) | FStretch.Status;
        // A copy of an unallocated value, overwritten: nothing is shared or freed.
        QDateTime result = FStretch.Sample;
        std::memcpy(static_cast<void*>(&result), &bits, sizeof(bits));
        return result;
    }
    QDateTime usual = ToQDateTime(AValue);
    // A pass over a few dates is not worth measuring a stretch, nor is a date near a change.
    if (++FConversions > FewConversions && !(clock >= FNearFrom && clock <= FNearTo))
        Measure(usual, clock);
    return usual;
}

void TLocalDateTimes::Measure(const QDateTime& AUsual, qint64 AClock)
{
    FStretch = TStretch();
    if (AClock < Margin || !AUsual.isValid())
        return;
    const std::optional<std::uint64_t> status = StatusAt(AUsual, AClock);
    if (!status) {
        FUsual = true;
        return;
    }
    if (!FZone)
        FZone = QTimeZone::systemTimeZone();
    const int offset = AUsual.offsetFromUtc();
    // The zone's changes are only worth as much as its agreement with the C library.
    if (!FZone->isValid() || FZone->offsetFromUtc(AUsual) != offset) {
        FUsual = true;
        return;
    }
    // The clock time taken as UTC lies within a day of its instant, so the changes within
    // the margin of it are those that could touch it.
    const QTimeZone::OffsetData next =
        FZone->nextTransition(QDateTime::fromMSecsSinceEpoch(AClock - Margin, Qt::UTC));
    const QTimeZone::OffsetData previous =
        FZone->previousTransition(QDateTime::fromMSecsSinceEpoch(AClock + Margin, Qt::UTC));
    qint64 from = std::max(AClock - Reach, Margin);
    qint64 to = AClock + Reach;
    for (const QTimeZone::OffsetData* change : {&next, &previous}) {
        if (!change->atUtc.isValid())
            continue;
        const qint64 at = change->atUtc.toMSecsSinceEpoch();
        if (at - Margin < AClock && AClock < at + Margin) {
            // The other dates near this change are converted the usual way without asking.
            FNearFrom = at - Margin;
            FNearTo = at + Margin;
            return;
        }
        if (at < AClock)
            from = std::max(from, at + Margin);
        else
            to = std::min(to, at - Margin);
    }
    // Both ends converted the usual way must agree with the date that opened the stretch.
    for (const qint64 end : {from, to}) {
        const QDateTime atEnd = AtClock(end);
        if (StatusAt(atEnd, end) != status || atEnd.offsetFromUtc() != offset)
            return;
    }
    FStretch.From = from;
    FStretch.To = to;
    FStretch.Status = *status;
    FStretch.Sample = AUsual;
}
