#pragma once

// While a TAutoDateValues lives, the automatic date cells brought up to date on its thread
// share one conversion to local time per date: every conversion looks at the system's zone
// file, and the dates of many rows repeat. Equal dates give the very value a conversion
// gives; the set is dropped at the end of the pass, so a change of the zone is seen by the next.

#include <QVariant>
#include <cstdint>
#include <unordered_map>

#include "datetime.h"

class TAutoDateValues {
public:
    TAutoDateValues();
    ~TAutoDateValues();
    TAutoDateValues(const TAutoDateValues&) = delete;
    TAutoDateValues& operator=(const TAutoDateValues&) = delete;

    // The cell value of a date (a local date-time): from the innermost living set, else
    // converted afresh.
    static QVariant Of(TDateTime ADate);

private:
    TAutoDateValues* FOuter;
    std::unordered_map<std::uint64_t, QVariant> FValues;
};
