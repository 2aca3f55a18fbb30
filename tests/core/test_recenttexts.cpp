// Texts kept for recent dates and numbers follow a change of the helpers' locale.

#include <QDateTime>
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttdatetext.h"
#include "helperpins.h"

TEST(RecentTexts, DatesAndNumbersFollowTheHelpersLocale)
{
    const QDate day(2026, 3, 5);
    const QVariant date(QDateTime(day, QTime(14, 30)));
    struct Case {
        const char* Locale;
        QString Date;
        QString Number;
    };
    // Back to the first locale: texts kept from it must not survive the second.
    for (const Case& c : {Case{"de_DE", "05.03.26", "1,5"}, Case{"en_US", "3/5/26", "1.5"},
                          Case{"de_DE", "05.03.26", "1,5"}}) {
        SCOPED_TRACE(c.Locale);
        TPinnedLocale pin(c.Locale);
        QString text;
        ASSERT_TRUE(TGanttCell::ValueToText(date, text));
        EXPECT_EQ(text, c.Date);
        EXPECT_EQ(ShortDateText(day), c.Date);
        ASSERT_TRUE(TGanttCell::ValueToText(1.5, text));
        EXPECT_EQ(text, c.Number);
        // A day kept beside its neighbours, and one that takes the same place in the table.
        const QLocale locale(QString::fromLatin1(c.Locale));
        for (const QDate& other : {day.addDays(1), day.addDays(512)})
            EXPECT_EQ(ShortDateText(other), locale.toString(other, QLocale::ShortFormat));
        EXPECT_EQ(ShortDateText(day), c.Date);
    }
}
