/*
 * Checks the constant tables and small helpers behind the Gantt chart: enumeration name tables, a
 * draw-options copy, the shared default fonts, date truncation and quarter arithmetic, cell and
 * day-date text in fixed locales, and two tolerant number readers. Every test calls a free
 * function and compares its result with hand-worked values. Checks that depend on the locale or
 * the clock sit inside braces holding a TPinnedLocale or TPinnedClock, so the pinned setting
 * applies only to the expectations in that block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ganttconsts.h"
#include "helperpins.h"

namespace {

// Builds a TDateTime with seconds and milliseconds at zero; leaving out the hour and minute gives
// midnight of that day.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0)
{
    return EncodeDateTime(y, mo, d, h, mi, 0, 0);
}

// Project files store these names; every value must map to one name and back.
template <typename E>
void ExpectNamesRoundTrip(int expectedCount)
{
    // The name of ordinal 0 labels every failure below, since gtest does not print the template
    // argument E.
    SCOPED_TRACE(EnumName(static_cast<E>(0)).toStdString());
    // Stops this helper on a size mismatch, before the loop casts ordinals that the enumeration
    // may not have.
    ASSERT_EQ(EnumCount<E>(), expectedCount);
    std::set<QString> seen;
    for (int i = 0; i < expectedCount; ++i) {
        const QString name = EnumName(static_cast<E>(i));
        EXPECT_FALSE(name.isEmpty());
        // insert reports false for a name already seen, so two ordinals sharing a name fail here;
        // they could not be told apart when read back.
        EXPECT_TRUE(seen.insert(name).second) << name.toStdString();
        // Reading the name back must both succeed and land on ordinal i, which closes the
        // value-to-name-to-value loop.
        E back{};
        ASSERT_TRUE(EnumFromName(name, back)) << name.toStdString();
        EXPECT_EQ(static_cast<int>(back), i);
    }
}

} // namespace

TEST(GanttConstsEnums, NameTablesRoundTripWithTheirSizes)
{
    // Each count is the table size expected for that enumeration, so an enumerator added without a
    // matching name, or a name without an enumerator, fails the size assertion.
    ExpectNamesRoundTrip<TGraphType>(5);
    ExpectNamesRoundTrip<TGanttBarType>(14);
    ExpectNamesRoundTrip<TBarConnectionType>(4);
    ExpectNamesRoundTrip<TGanttChartTimeMode>(6);
    ExpectNamesRoundTrip<TGanttTimeFormat>(35);
    ExpectNamesRoundTrip<TOperationMode>(32);
    ExpectNamesRoundTrip<TGanttColumnEditorType>(14);
    ExpectNamesRoundTrip<TBarShape>(27);
    ExpectNamesRoundTrip<TSnapToTimeMode>(3);
    ExpectNamesRoundTrip<TRowNumeration>(3);
    ExpectNamesRoundTrip<TAutoStartEndCellDisplayMode>(6);
    ExpectNamesRoundTrip<TGanttRowAlignment>(4);
    ExpectNamesRoundTrip<TGanttIndicatorAutoItem>(4);
    ExpectNamesRoundTrip<TGanttBarDrawStyle>(4);
    ExpectNamesRoundTrip<TGanttBarDrawText>(3);
    ExpectNamesRoundTrip<TGanttDateLineType>(4);
    ExpectNamesRoundTrip<TTextOrientation>(2);
    ExpectNamesRoundTrip<TGanttLegendPosition>(2);
    ExpectNamesRoundTrip<TCreateNewBarType>(6);
    ExpectNamesRoundTrip<TCreateNewPertBarType>(2);
    ExpectNamesRoundTrip<TCreateNewDcaBarType>(2);
    ExpectNamesRoundTrip<TPertBarType>(2);
    ExpectNamesRoundTrip<TDcaBarType>(2);
    ExpectNamesRoundTrip<TAOABarType>(2);
    ExpectNamesRoundTrip<TGetXFromDateResultState>(3);
    ExpectNamesRoundTrip<TBarMouseRegion>(10);
    ExpectNamesRoundTrip<TIndicatorDrawStyle>(2);
    ExpectNamesRoundTrip<TCellEditorKeyReactionsEl>(4);
    ExpectNamesRoundTrip<TCellVerticalAlign>(3);
    ExpectNamesRoundTrip<TCellHorzAlign>(3);
    ExpectNamesRoundTrip<TNodeCollapserAlign>(2);
    ExpectNamesRoundTrip<TBarButtonAlign>(4);
    ExpectNamesRoundTrip<TBarButtonOperation>(3);
    ExpectNamesRoundTrip<TColumnSortOrder>(3);
    ExpectNamesRoundTrip<TBarWidthMode>(2);
    ExpectNamesRoundTrip<TSelectionAddMode>(3);
}

// Pins chosen names and ordinals, including the last enumerators of TGanttBarType (13 of 14) and
// TBarShape (26 of 27), so inserting or reordering enumerators ahead of them fails here.
TEST(GanttConstsEnums, StoredNamesSitAtTheirOrdinals)
{
    EXPECT_EQ(EnumName(TGanttBarType::btShadowProgressBar), "btShadowProgressBar");
    EXPECT_EQ(static_cast<int>(TGanttBarType::btAOACircleNode), 13);
    EXPECT_EQ(static_cast<int>(TGanttTimeFormat::tmfDayOfWeekChina), 9);
    EXPECT_EQ(static_cast<int>(TGanttTimeFormat::tmfMonthFullYearM), 24);
    EXPECT_EQ(static_cast<int>(TOperationMode::omMoveDca_EndCircleNode), 24);
    EXPECT_EQ(static_cast<int>(TBarShape::bsCordelia), 26);
    EXPECT_EQ(static_cast<int>(TAutoStartEndCellDisplayMode::acdmCalendarWeekYear), 3);
    EXPECT_EQ(EnumName(TAOABarType::dbtAOANoTimeSpan), "dbtAOANoTimeSpan");
    TBarConnectionType c{};
    EXPECT_FALSE(EnumFromName(QStringLiteral("bcfinishtostart"), c)); // names are case sensitive
}

// Every field is given a value before Assign, so a field that Assign leaves out makes the two
// records compare unequal, as far as the record's operator== compares that field.
TEST(GanttConstsRecords, BarDrawOptionsAssignCopiesAllSevenFields)
{
    TBarDrawOptions from;
    from.DrawStyle = TGanttBarDrawStyle::ds3D;
    from.GradientStartColor = clRed;
    from.GradientEndColor = clBlue;
    from.GradientDirection = TGradientDirection::gdVertical;
    from.BrushStyle = TBrushStyle::bsDiagCross;
    from.PatternColor = clLime;
    from.ProgressColor = clBtnFace;
    TBarDrawOptions to;
    to.Assign(from);
    EXPECT_EQ(to, from);
}

// All three fonts are expected to be black, with an empty style set and DEFAULT_CHARSET, and to
// differ only in point size. The expected face depends on the test machine: Segoe UI when it is
// installed, otherwise DefaultFontName().
TEST(GanttConstsFonts, DefaultFontsHaveTheirSizesAndStayTheSameObjects)
{
    struct Case {
        // References suffice here because each accessor hands back the same object on every call,
        // which the last check confirms by address.
        const TFont& font;
        int points;
    } cases[] = {{DefaultTitleFont(), 12}, {DefaultTextFont(), 9}, {DefaultCellFont(), 11}};
    const QString expectedName =
        IsFontInstalled(QStringLiteral("Segoe UI")) ? QStringLiteral("Segoe UI") : DefaultFontName();
    for (const Case& c : cases) {
        EXPECT_EQ(c.font.Size(), c.points);
        EXPECT_EQ(c.font.Color, clBlack);
        EXPECT_TRUE(c.font.Style.IsEmpty());
        EXPECT_EQ(c.font.Name, expectedName);
        EXPECT_EQ(c.font.Charset, DEFAULT_CHARSET);
    }
    // The same address on two calls means one shared instance, so a caller that keeps a reference
    // sees that one object.
    EXPECT_EQ(&DefaultCellFont(), &DefaultCellFont());
}

TEST(GanttConstsDates, TruncToHourDropsMinutesInEitherDirectionOfTheEpoch)
{
    // 10.99 days is 23.76 hours past the start of day 10, so the hour truncates to 23 and the
    // result is 10 + 23/24.
    EXPECT_DOUBLE_EQ(TruncToHour(10.99), 10 + 23.0 / 24);
    EXPECT_DOUBLE_EQ(TruncToHour(10.0), 10.0);
    // 9:59:59 on the same day drops back to 9:00, so seconds go as well as minutes.
    EXPECT_DOUBLE_EQ(TruncToHour(At(2025, 3, 7, 9, 59) + 59 * OneSecond), At(2025, 3, 7, 9));
    // 1899-12-29 23:45:36 is stored as -1.99; its hour lies below the day, not above it.
    EXPECT_DOUBLE_EQ(TruncToHour(-1.99), -1 - 23.0 / 24);
    // A value a hair below midnight is midnight of the next day, as the decoder rounds it.
    EXPECT_DOUBLE_EQ(TruncToHour(11.0 - OneMillisecond / 10), 11.0);
}

// Quarter lengths follow the month lengths: January to March is 31 + 28 + 31 = 90 days in 2023 and
// 91 in leap year 2024, April to June is 91, and July to September and October to December are 92
// each. The input's time of day does not carry into the start, which is midnight of the quarter's
// first day.
TEST(GanttConstsDates, QuarterStartAndLength)
{
    struct {
        TDateTime date;
        TDateTime start;
        int days;
    } cases[] = {
        {At(2023, 2, 15), At(2023, 1, 1), 90},  {At(2024, 3, 31), At(2024, 1, 1), 91},
        {At(2025, 5, 20, 13), At(2025, 4, 1), 91}, {At(2025, 7, 1), At(2025, 7, 1), 92},
        {At(2025, 12, 31, 23), At(2025, 10, 1), 92},
    };
    for (const auto& c : cases) {
        // On failure the input is printed as its raw TDateTime number.
        EXPECT_DOUBLE_EQ(StartOfQuarter(c.date), c.start) << c.date;
        EXPECT_EQ(DaysInQuarter(c.date), c.days) << c.date;
    }
}

TEST(GanttConstsDates, TimeModeNames)
{
    // The names are listed in enumeration order, so index i matches ordinal i of
    // TGanttChartTimeMode.
    const char* names[] = {"tmHour", "tmDay", "tmWeek", "tmMonth", "tmQuarter", "tmYear"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TimeModeName(static_cast<TGanttChartTimeMode>(i)), QString::fromLatin1(names[i]));
}

TEST(GanttConstsDates, CalendarWeekTextPairsTheIsoWeekWithItsOwnYear)
{
    struct {
        TDateTime date;
        const char* text;
    } cases[] = {
        {At(2021, 1, 1), "53 KW2020"},  // Friday of the last week of 2020
        {At(2024, 1, 29), "5 KW2024"},
        {At(2024, 12, 30), "1 KW2025"}, // Monday of the first week of 2025
        {At(2026, 1, 1, 10), "1 KW2026"},
    };
    // Both week modes give the same text: the ISO week number, a space, KW and the ISO year that
    // week belongs to. At the turn of the year that ISO year can differ from the calendar year.
    for (const auto& c : cases) {
        EXPECT_EQ(AutoStartEndCellText(TAutoStartEndCellDisplayMode::acdmCalendarWeek, c.date), c.text);
        EXPECT_EQ(AutoStartEndCellText(TAutoStartEndCellDisplayMode::acdmCalendarWeekYear, c.date), c.text);
    }
}

TEST(GanttConstsDates, AutoStartEndCellTextFollowsThePinnedLocale)
{
    using M = TAutoStartEndCellDisplayMode;
    const TDateTime afternoon = At(2025, 3, 7, 14, 30);
    const TDateTime midnight = At(2025, 3, 7);
    // These two run before any locale is pinned and expect year-month-day text joined by dashes.
    // acdmDays shows the same text for a midnight value.
    EXPECT_EQ(AutoStartEndCellText(M::acdmDate, afternoon), "2025-03-07");
    EXPECT_EQ(AutoStartEndCellText(M::acdmDays, midnight), "2025-03-07");
    {
        TPinnedLocale de("de_DE");
        EXPECT_EQ(AutoStartEndCellText(M::acdmTime, afternoon), "14:30:00");
        EXPECT_EQ(AutoStartEndCellText(M::acdmDateTime, afternoon), "07.03.25 14:30:00");
        // At midnight acdmDateTime leaves the time out and shows the date alone.
        EXPECT_EQ(AutoStartEndCellText(M::acdmDateTime, midnight), "07.03.25");
    }
    {
        TPinnedLocale us("en_US");
        // The same instants in en_US use a 12-hour clock with AM/PM and month/day/year order.
        EXPECT_EQ(AutoStartEndCellText(M::acdmTime, afternoon), "2:30:00 PM");
        EXPECT_EQ(AutoStartEndCellText(M::acdmDateTime, afternoon), "3/7/25 2:30:00 PM");
    }
}

// The weekday is the locale's short name. The date is year first with a separator the locale
// chooses (a dot in de_DE, a slash in en_US). The time is zero-padded hours and minutes joined by
// a dot, and it is left out at midnight, as the second line shows.
TEST(GanttConstsDates, FormatDayDateTimeWritesDayNameYearFirstDateAndDottedTime)
{
    {
        TPinnedLocale de("de_DE");
        EXPECT_EQ(FormatDayDateTime(At(2025, 3, 7, 9, 5)), "Fr., 2025.03.07 09.05");
        EXPECT_EQ(FormatDayDateTime(At(2025, 3, 9)), "So., 2025.03.09");
    }
    {
        TPinnedLocale us("en_US");
        EXPECT_EQ(FormatDayDateTime(At(2025, 3, 7, 17, 45)), "Fri, 2025/03/07 17.45");
    }
}

TEST(GanttConstsDates, ParseDayDateTimeReadsDayMonthYearAndTheFormattersOwnForm)
{
    TPinnedLocale de("de_DE");
    // The pinned clock puts today in 2025, and that sets the window which reads the two-digit year
    // 74 as 2074.
    TPinnedClock clock(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    struct {
        const char* text;
        bool ok;
        TDateTime value;
    } cases[] = {
        {"Mo, 07.03.25 09.05", true, At(2025, 3, 7, 9, 5)},     // two-letter day name
        {"Freitag, 07.03.2025", true, At(2025, 3, 7)},          // any length of day name
        {"Fr., 2025.03.07 09.05", true, At(2025, 3, 7, 9, 5)},  // year first
        {"07.03.2025 14:30", true, At(2025, 3, 7, 14, 30)},
        {"  7.3.74  08.00", true, At(2074, 3, 7, 8, 0)},       // century window from 2025
        {"7.3.25 9.05", false, 0},                              // eleven characters
        {"32.01.2025 10.00", false, 0},
        {"07.03.2025 24.00", false, 0},
        {"Fr, 2025.3.7.1 9.05", false, 0},
        {"Freitag, der 7.", false, 0},
    };
    for (const auto& c : cases) {
        // Starting from 123 shows that the parser writes the output on failure too, because
        // failing cases expect it back as 0.
        TDateTime value = 123;
        EXPECT_EQ(ParseDayDateTime(QString::fromUtf8(c.text), value), c.ok) << c.text;
        EXPECT_NEAR(value, c.value, OneMillisecond) << c.text;
    }
}

TEST(GanttConstsDates, ParseDayDateTimeReadsBackWhatFormatDayDateTimeWrites)
{
    // The values cover a time within the day, a midnight that the formatter writes without a time,
    // the last minute of a year and the first minute after midnight. Each is formatted and parsed
    // under five locales with different day names and date separators.
    const TDateTime values[] = {At(2025, 3, 7, 9, 5), At(2025, 3, 9), At(2024, 12, 31, 23, 59), At(1999, 1, 1, 0, 1)};
    for (const char* locale : {"de_DE", "en_US", "fr_FR", "zh_CN", "ru_RU"}) {
        TPinnedLocale pin(locale);
        for (TDateTime v : values) {
            const QString text = FormatDayDateTime(v);
            TDateTime back = 0;
            EXPECT_TRUE(ParseDayDateTime(text, back)) << locale << " " << text.toStdString();
            EXPECT_NEAR(back, v, OneMillisecond) << locale << " " << text.toStdString();
        }
    }
}

// The signed reader keeps a leading minus and returns the fallback when a minus appears anywhere
// else; ExtractNumber ignores every minus. Comma and dot both act as decimal separators, later
// separators are skipped so that 1,2,3 reads as 1.23, and text after the number is ignored. A
// leading separator still counts (,5 is 0.5), while input with no digit gives the fallback. A
// semicolon separates decimals only for ExtractNumber: 3;25 reads as 3.25 there but as 325 for
// ExtractSignedNumber.
TEST(GanttConstsNumbers, TolerantNumberReaders)
{
    struct {
        const char* text;
        double fallback;
        double isSigned;
        double plain;
    } cases[] = {
        {"2,5 Tage", 0, 2.5, 2.5},
        {"1.5", 0, 1.5, 1.5}, // "." is a decimal separator too, not skipped
        {"1.5 days", 0, 1.5, 1.5},
        {"-3", 0, -3, 3},
        {"-3 Wochen", 0, -3, 3},
        {"", 7, 7, 7},
        {"Tage", 7, 7, 7},
        {"5-3", 7, 7, 53},
        {"3;25", 0, 325, 3.25},
        {",5", 9, 0.5, 0.5},
        {"1,2,3", 0, 1.23, 1.23},
        {"1,-5", 4, 4, 1.5},
        {"12 Stunden", 0, 12, 12},
        {"99999999999999999999999999999999999999999999999999", 0, 1e50, 1e50},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ExtractSignedNumber(QString::fromUtf8(c.text), c.fallback), c.isSigned) << c.text;
        EXPECT_DOUBLE_EQ(ExtractNumber(QString::fromUtf8(c.text), c.fallback), c.plain) << c.text;
    }
}

TEST(GanttConstsNumbers, TheLocaleDecimalSeparatorPlaysNoPart)
{
    // The process-wide default locale is saved and restored around the loop so later tests start
    // from the same locale. Both the default and the pinned locale are switched, so neither can
    // supply the separator.
    const QLocale saved;
    for (const char* locale : {"de_DE", "en_US"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        TPinnedLocale pin(locale);
        EXPECT_DOUBLE_EQ(ExtractSignedNumber(QStringLiteral("2,5"), 0), 2.5) << locale;
        EXPECT_DOUBLE_EQ(ExtractSignedNumber(QStringLiteral("2.5"), 0), 2.5) << locale;
        EXPECT_DOUBLE_EQ(ExtractNumber(QStringLiteral("3;25"), 0), 3.25) << locale;
    }
    QLocale::setDefault(saved);
}

TEST(GanttConstsNumbers, OverflowingNumberFallsBackToTheDefault)
{
    // 400 nines lies far beyond the largest double, about 1.8e308, so the conversion overflows and
    // both readers return the fallback. With ,5 appended the overflow still wins.
    const QString huge = QString(400, QLatin1Char('9'));
    EXPECT_DOUBLE_EQ(ExtractSignedNumber(huge, 7), 7);
    EXPECT_DOUBLE_EQ(ExtractNumber(huge + QStringLiteral(",5"), 7), 7);
}
