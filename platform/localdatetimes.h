#pragma once

// Local date-times made in bulk. Qt makes each local date-time through the C library, which
// checks the system's zone file again for every one: thousands of dates cost a file status
// read each. Between two changes of the zone, the local date-time of a date differs from its
// neighbours' only in its time stamp, so a stretch of such dates is checked once (through Qt,
// at its ends and at the date that opened it) and its values are made from that one. Each value
// is the very one Qt's own conversion gives; dates near a change of the zone, before 1970 or in
// a zone Qt cannot read are converted the usual way.
//
// One object is meant for one pass over many dates: a change of the zone is seen by the next
// object, as it is by the next conversion.

#include <QDateTime>
#include <QTimeZone>
#include <cstdint>
#include <optional>

#include "datetime.h"

class TLocalDateTimes {
public:
    QDateTime Make(TDateTime AValue);

private:
    // Clock times (milliseconds since 1970-01-01 00:00 of the local clock) whose date-times
    // share one offset and one daylight status, and one of them; From > To is empty.
    struct TStretch {
        qint64 From = 1;
        qint64 To = 0;
        std::uint64_t Status = 0;
        QDateTime Sample;
    };
    // Opens the stretch around AClock, the clock time of AUsual, when its ends check out.
    void Measure(const QDateTime& AUsual, qint64 AClock);

    TStretch FStretch;
    // Clock times within the margin of the last change met, which no stretch may hold.
    qint64 FNearFrom = 1;
    qint64 FNearTo = 0;
    int FConversions = 0;
    std::optional<QTimeZone> FZone;
    // Set when the zone is unknown to Qt or a value did not look as expected: this object then
    // converts every date the usual way.
    bool FUsual = false;
};
