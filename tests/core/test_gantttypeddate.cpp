#include <gtest/gtest.h>

#include "gantttypeddate.h"
#include "helperpins.h"

// Dates as users type them into date cells: read as meant, or not at all.
TEST(TypedDate, ReadAsTheUserMeantItOrNotAtAll)
{
    TPinnedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    struct Case {
        const char* locale;
        const char* display; // the cell's Qt display format
        const char* typed;
        int y, m, d, h, n; // y 0: refused
    };
    const Case cases[] = {
        // Dots put the day first, whatever the display or the locale.
        {"en_US", "yyyy-MM-dd", "15.12.2026", 2026, 12, 15, 0, 0},
        {"en_US", "yyyy-MM-dd", "1.2.2026", 2026, 2, 1, 0, 0},
        {"en_US", "M/d/yy", "15.12.26", 2026, 12, 15, 0, 0},
        {"de_DE", "dd.MM.yy", "15.12.2026 08:30", 2026, 12, 15, 8, 30},
        // Four digits first: year, month, day.
        {"en_US", "yyyy-MM-dd", "2026-12-15", 2026, 12, 15, 0, 0},
        {"de_DE", "dd.MM.yyyy", "2026/12/15 17:05", 2026, 12, 15, 17, 5},
        // Slashes follow the order of the format that uses them.
        {"en_US", "yyyy-MM-dd", "12/15/2026", 2026, 12, 15, 0, 0},
        {"en_US", "M/d/yy", "3/4/25", 2025, 3, 4, 0, 0},
        {"en_GB", "dd/MM/yyyy", "04/03/2025", 2025, 3, 4, 0, 0},
        {"en_US", "dd/MM/yyyy", "04/03/2025", 2025, 3, 4, 0, 0},
        // Dashes with the year last: the display's order, else the day first.
        {"en_US", "dd-MM-yyyy", "15-12-2026", 2026, 12, 15, 0, 0},
        {"en_US", "yyyy-MM-dd", "15-12-2026", 2026, 12, 15, 0, 0},
        // Two-digit years lie within fifty years of now.
        {"de_DE", "dd.MM.yy", "1.1.75", 2075, 1, 1, 0, 0},
        {"de_DE", "dd.MM.yy", "1.1.77", 1977, 1, 1, 0, 0},
        // The display form itself, with names.
        {"en_US", "d MMM yyyy", "17 Jan 2025", 2025, 1, 17, 0, 0},
        {"de_DE", "dddd, d. MMMM yyyy", "Freitag, 17. Januar 2025", 2025, 1, 17, 0, 0},
        // Never another date.
        {"en_US", "yyyy-MM-dd", "15/12/2026", 0, 0, 0, 0, 0},
        {"en_US", "yyyy-MM-dd", "2026-02-30", 0, 0, 0, 0, 0},
        {"de_DE", "dd.MM.yyyy", "31.4.2026", 0, 0, 0, 0, 0},
        {"de_DE", "dd.MM.yyyy", "15.12.2026 25:00", 0, 0, 0, 0, 0},
        {"de_DE", "dd.MM.yyyy", "15.12", 0, 0, 0, 0, 0},
        {"de_DE", "dd.MM.yyyy", "15.12/2026", 0, 0, 0, 0, 0},
        {"de_DE", "dd.MM.yyyy", "abc", 0, 0, 0, 0, 0},
        {"de_DE", "dd.MM.yyyy", "", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " " << c.display << " [" << c.typed << "]");
        TPinnedLocale locale(c.locale);
        TDateTime value = -1;
        const bool read = ReadTypedDateTime(QString::fromUtf8(c.typed), QString::fromLatin1(c.display), value);
        ASSERT_EQ(read, c.y != 0);
        if (read) {
            EXPECT_EQ(ToQDateTime(value), QDateTime(QDate(c.y, c.m, c.d), QTime(c.h, c.n)));
        }
    }
}
