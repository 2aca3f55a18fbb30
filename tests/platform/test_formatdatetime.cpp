/*
 * Checks FormatDateTime against fixed dates: the first test reads each format code with German
 * settings, the second takes day and month names, the date separator and the AM/PM text from US
 * English settings. Both settings objects are built once, on first use, and shared by every case.
 */
#include <gtest/gtest.h>

#include "formatdatetime.h"

namespace {

const TFormatSettings& German()
{
    // Built on the first call and kept for the rest of the run; the cases expect its date
    // separator to be a dot and its short name of Tuesday to be Di.
    static const TFormatSettings s = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    return s;
}

const TFormatSettings& English()
{
    static const TFormatSettings s = TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    return s;
}

} // namespace

TEST(FormatDateTime, ReadsTheDelphiFormatCodes)
{
    // Tuesday 5 March 2024, 14:07:09.045.
    const TDateTime tue = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    // Half past midnight: a 12-hour code shows hour 0 as 12, as the h am/pm case expects.
    const TDateTime night = EncodeDateTime(2024, 3, 5, 0, 30, 0, 0);
    struct Case { const char16_t* Format; TDateTime Value; const char* Expected; };
    const Case cases[] = {
        {u"dd.mm.yyyy hh:nn:ss.zzz", tue, "05.03.2024 14:07:09.045"},
        {u"d.m.yy h:n:s z", tue, "5.3.24 14:7:9 45"},
        {u"y yyy", tue, "24 2024"},
        {u"ddd, dddd", tue, "Di, Dienstag"},
        {u"mmm / mmmm", tue, "Mär . März"},
        {u"DD.MM.YYYY", tue, "05.03.2024"},
        // m after an hour code counts minutes, also across a separator.
        {u"hh:mm", tue, "14:07"},
        {u"h mmmm", tue, "14 07"},
        {u"h AM/PM", tue, "2 PM"},
        {u"h am/pm", night, "12 am"},
        {u"hh a/p", tue, "02 p"},
        {u"h", tue, "14"},
        {u"dd/mm/yyyy", tue, "05.03.2024"},
        {u"yyyy 'dd mm' \"hh\"", tue, "2024 dd mm hh"},
        {u"'open", tue, "open"},
        {u"ddddd", tue, "05.03.24"},
        {u"c", EncodeDate(2024, 3, 5), "05.03.24"},
        {u"c", tue, "05.03.24 14:07:09"},
        {u"t", tue, "14:07"},
        // Anything else is copied; nothing reaches a printf-style call.
        {u"%s%n%d Q", tue, "%9%7%5 Q"},
        {u"aaa", tue, "Di"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.Format, c.Value, German()), QString::fromUtf8(c.Expected))
            << QString::fromUtf16(c.Format).toStdString();
}

TEST(FormatDateTime, TakesNamesAndSeparatorsFromTheLocale)
{
    // The -1.25 below is one day before 1899-12-30 plus a quarter of a day, so 06:00 on
    // 1899-12-29.
    const TDateTime d = EncodeDateTime(2024, 12, 1, 9, 5, 0, 0);
    EXPECT_EQ(FormatDateTime(u"dddd d mmmm", d, English()), QStringLiteral("Sunday 1 December"));
    EXPECT_EQ(FormatDateTime(u"m/d/yyyy", d, English()), QStringLiteral("12/1/2024"));
    EXPECT_EQ(FormatDateTime(u"h:nn ampm", d, English()), QStringLiteral("9:05 AM"));
    // Dates before 1899-12-30 keep a positive time of day.
    EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn", -1.25, English()), QStringLiteral("1899-12-29 06:00"));
}
