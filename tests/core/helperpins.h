#pragma once

#include <QDateTime>
#include <QLocale>

#include "ganttconsts.h"

// Pins the locale and the clock of the date helpers for one test.
class TPinnedLocale {
public:
    explicit TPinnedLocale(const char* name) { PinHelperLocale(QLocale(QString::fromLatin1(name))); }
    ~TPinnedLocale() { UnpinHelperLocale(); }
    TPinnedLocale(const TPinnedLocale&) = delete;
    TPinnedLocale& operator=(const TPinnedLocale&) = delete;
};

class TPinnedClock {
public:
    explicit TPinnedClock(const QDateTime& now) { PinHelperClock([now] { return now; }); }
    ~TPinnedClock() { UnpinHelperClock(); }
    TPinnedClock(const TPinnedClock&) = delete;
    TPinnedClock& operator=(const TPinnedClock&) = delete;
};
