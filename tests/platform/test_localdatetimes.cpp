#include <gtest/gtest.h>

#include <QTimeZone>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "localdatetimes.h"

namespace {

// Switches the process's zone for one test and back.
class TZoneGuard {
public:
    explicit TZoneGuard(const char* AZone) : FHad(qEnvironmentVariableIsSet("TZ")), FOld(qgetenv("TZ"))
    {
        qputenv("TZ", AZone);
        tzset();
    }
    ~TZoneGuard()
    {
        if (FHad)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool FHad;
    QByteArray FOld;
};

std::uint64_t Bits(const QDateTime& A)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, static_cast<const void*>(&A), sizeof(bits));
    return bits;
}

// Dates some days and hours apart from just before 1970 to the calendar's last year, and every
// 20 minutes within two days of each change of the zone in a few years: the first after 1970,
// some of the 2010s (a skipped day, a month without daylight time), those past 2037 (where the
// changes follow from a rule) and the last ones before the calendar ends.
std::vector<TDateTime> DatesAcross(const QTimeZone& AZone)
{
    std::vector<TDateTime> dates;
    const TDateTime first = EncodeDate(1969, 12, 20), last = EncodeDate(2100, 12, 31);
    for (TDateTime d = first; d < last; d += 4 + 7 * OneHour + 7 * OneMinute)
        dates.push_back(d);
    const int windows[][2] = {{1969, 1972}, {2010, 2014}, {2036, 2040}, {2096, 2100}};
    for (const auto& years : windows) {
        const QDateTime from(QDate(years[0], 12, 20), QTime(0, 0), Qt::UTC);
        const QDateTime to(QDate(years[1], 1, 1), QTime(0, 0), Qt::UTC);
        for (const QTimeZone::OffsetData& change : AZone.transitions(from, to)) {
            const TDateTime at = FromQDateTime(change.atUtc.toOffsetFromUtc(change.offsetFromUtc));
            for (TDateTime d = at - 2; d < at + 2; d += 20 * OneMinute)
                dates.push_back(d);
        }
    }
    return dates;
}

} // namespace

// Each made value must be the very value of the usual conversion: the same bits when Qt keeps
// it in one word, else the same date, time, validity, offset and daylight status. Dates run
// forward and then back, so that stretches are opened from both ends.
TEST(LocalDateTimes, GiveWhatTheUsualConversionGivesInEveryKindOfZone)
{
    const char* zones[] = {
        "UTC",
        "Europe/Berlin",                 // changes at 02:00 and 03:00 local
        "America/New_York",
        "Asia/Kolkata",                  // no daylight time, half-hour offset
        "Australia/Lord_Howe",           // half an hour of daylight time
        "America/Sao_Paulo",             // changes at midnight, daylight time given up in 2019
        "Pacific/Apia",                  // skipped a whole day in 2011
        "Europe/Dublin",                 // winter time is the daylight time of the zone file
        "Africa/Casablanca",             // daylight time suspended for a month each year
        "CET-1CEST,M3.5.0,M10.5.0/3",    // a rule instead of a zone file
        "Nowhere/Unknown",
    };
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        const TZoneGuard guard(zone);
        std::vector<TDateTime> dates = DatesAcross(QTimeZone::systemTimeZone());
        std::vector<TDateTime> back(dates.rbegin(), dates.rend());
        for (const std::vector<TDateTime>* pass : {&dates, &back}) {
            TLocalDateTimes made;
            int faults = 0;
            for (const TDateTime date : *pass) {
                const QDateTime value = made.Make(date);
                const QDateTime usual = ToQDateTime(date);
                const bool same = (Bits(usual) & 1)
                                      ? Bits(value) == Bits(usual)
                                      : value.isValid() == usual.isValid() && value.date() == usual.date() &&
                                            value.time() == usual.time() && value.timeSpec() == usual.timeSpec() &&
                                            value.offsetFromUtc() == usual.offsetFromUtc() &&
                                            value.isDaylightTime() == usual.isDaylightTime();
                if (!same && ++faults <= 3)
                    ADD_FAILURE() << usual.toString(Qt::ISODateWithMs).toStdString() << " made as "
                                  << value.toString(Qt::ISODateWithMs).toStdString() << " offset "
                                  << value.offsetFromUtc() << " daylight " << value.isDaylightTime() << " instead of "
                                  << usual.offsetFromUtc() << " daylight " << usual.isDaylightTime();
            }
            EXPECT_EQ(faults, 0);
        }
    }
}
