#pragma once

// While a TAutoDateValues lives, the automatic date cells brought up to date on its thread
// share one conversion to local time per date: every conversion looks at the system's zone
// file, and the dates of many rows repeat. Equal dates give the very value a conversion
// gives; the set is dropped at the end of the pass, so a change of the zone is seen by the
// next.
// The duration texts of a pass, and the date texts of its days, are shared the same way (a
// change of language or locale reaches the next pass).

#include <QLocale>
#include <QVariant>
#include <array>
#include <cstdint>
#include <memory>

#include "datetime.h"
#include "ganttconsts.h"
#include "ganttresources.h"

class TAutoDateValues {
public:
    TAutoDateValues();
    ~TAutoDateValues();
    TAutoDateValues(const TAutoDateValues&) = delete;
    TAutoDateValues& operator=(const TAutoDateValues&) = delete;

    // The cell value of a date (a local date-time): from the innermost living set, else
    // converted afresh.
    static QVariant Of(TDateTime ADate);

    // ANumber written in the locale's number format without group separators, a blank and
    // the unit word.
    static QString DurationText(double ANumber, TResId AUnit);
    // The text of an automatic date cell in that display mode. The modes that show the day
    // alone share one text among the cells of a day.
    static QString DateText(TAutoStartEndCellDisplayMode AMode, TDateTime ADate);

    // The helpers' locale without group separators, for the numbers of the cells.
    static const QLocale& NumberLocale();

private:
    struct TDurationSlot {
        std::uint64_t Key = 0;
        TResId Unit{};
        QString Text;
    };
    static constexpr std::size_t DurationSlotCount = 64;

    struct TDaySlot {
        std::int64_t Key = -1;
        QString Text;
    };
    static constexpr std::size_t DaySlotCount = 64;

    struct TSlot {
        std::uint64_t Key = 0;
        QVariant Value;
    };
    // A table of recent dates by the hash of their bits (a newer date takes an older one's
    // place): its size is fixed, so a project of many distinct dates costs no node per date,
    // and the few hundred days of a usual project all stay in it.
    static constexpr std::size_t SlotCount = 1024;

    TAutoDateValues* FOuter;
    std::unique_ptr<std::array<TSlot, SlotCount>> FSlots;
    std::unique_ptr<std::array<TDurationSlot, DurationSlotCount>> FDurations;
    std::unique_ptr<std::array<TDaySlot, DaySlotCount>> FDays;
};
