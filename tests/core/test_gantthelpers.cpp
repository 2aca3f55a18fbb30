/*
 * Tests the helpers for parsing dates, writing sortable date text, making timestamp IDs, counting
 * running processes, reading leading digits, naming Chinese weekdays and detecting a Simplified
 * Chinese UI. The pinned locale and clock fix month names and the current year, so the parse
 * results do not depend on the machine.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "gantthelpers.h"
#include "helperpins.h"

namespace {

// Builds an expected value with zero milliseconds; omitted time parts default to midnight.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return EncodeDateTime(y, mo, d, h, mi, s, 0);
}

// Fixes the year at 2025, which the year-less "7.3" case uses. The two-digit-year window also
// follows from it: 25 reads as 2025, 74 as 2074 (49 ahead) and 75 as 1975 (50 back).
const QDateTime PinnedNow(QDate(2025, 6, 15), QTime(10, 0));

// Returns the EConvertError message, or "(read)" when parsing succeeds, so an unexpected success
// fails as a string mismatch. Other exception types propagate out of the test.
QString ConvertErrorOf(const QString& text)
{
    try {
        ParseDateAnyFormat(text);
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return QStringLiteral("(read)");
}

} // namespace

TEST(GanttHelpersDates, ParseDateAnyFormatReadsEveryFamilyOfForms)
{
    TPinnedLocale us("en_US");
    TPinnedClock clock(PinnedNow);
    // The last case is negative: day part -1 is 1899-12-29 and the fraction .25 is 06:00.
    struct {
        const char* text;
        TDateTime value;
    } cases[] = {
        {"2025/3/7", At(2025, 3, 7)},
        {"2025-03-07", At(2025, 3, 7)},
        {"25-03-07", At(2025, 3, 7)},            // century window
        {"74-03-07", At(2074, 3, 7)},            // the window ends 49 years ahead
        {"75-03-07", At(1975, 3, 7)},            // and starts 50 years back
        {"2025.3.7", At(2025, 3, 7)},
        {"2025年3月7日", At(2025, 3, 7)},
        {"2025년 03월 07일", At(2025, 3, 7)},
        {"7.3.2025", At(2025, 3, 7)},            // one digit where the form has two letters
        {"03/04/2025", At(2025, 4, 3)},          // day first wins over month first
        {"12/31/2025", At(2025, 12, 31)},        // month first when the day-first read fails
        {"07-03-2025", At(2025, 3, 7)},
        {"07 March 2025", At(2025, 3, 7)},
        {"7 march 2025", At(2025, 3, 7)},
        {"07 Mar 2025", At(2025, 3, 7)},
        {"07032025", At(2025, 3, 7)},            // day, month, year without separators
        {"20250307", At(2025, 3, 7)},            // year, month, day without separators
        {"2025.03.07", At(2025, 3, 7)},
        {"03 07, 2025", At(2025, 3, 7)},
        {"  2025-03-07 ", At(2025, 3, 7)},
        {"7.3", At(2025, 3, 7)},                 // no year: the current one
        {"2025-03-07 14:30:00", At(2025, 3, 7, 14, 30)},
        {"2025-03-07 14:30", At(2025, 3, 7, 14, 30)},
        {"1899-12-29 06:00:00", -1.25},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        TDateTime value = 0;
        // The assignment sits inside the macro, so a throw leaves value at 0 and the next check
        // fails with the same text.
        EXPECT_NO_THROW(value = ParseDateAnyFormat(text)) << c.text;
        // A one-millisecond tolerance absorbs floating rounding in the time-of-day fraction.
        EXPECT_NEAR(value, c.value, OneMillisecond) << c.text;
    }
}

TEST(GanttHelpersDates, ParseDateAnyFormatReadsTheLocalesMonthNames)
{
    TPinnedLocale de("de_DE");
    TPinnedClock clock(PinnedNow);
    // Under de_DE, full German month names and dotted abbreviations are read.
    EXPECT_DOUBLE_EQ(ParseDateAnyFormat(QStringLiteral("7 März 2025")), At(2025, 3, 7));
    EXPECT_DOUBLE_EQ(ParseDateAnyFormat(QStringLiteral("07 Dez. 2024")), At(2024, 12, 7));
    // English month names are refused once the locale is German.
    EXPECT_EQ(ConvertErrorOf(QStringLiteral("07 March 2025")), "Unrecognized date format: 07 March 2025");
}

TEST(GanttHelpersDates, ParseDateAnyFormatRefusesWithTheTextInTheMessage)
{
    TPinnedLocale us("en_US");
    struct {
        const char* text;
    } cases[] = {{"Montag"}, {""}, {"2025-02-30"}, {"31/31/2025"}, {"2025-03-07 25:00:00"}, {"2025-03-07T14:30"},
                 {"7.3.2025x"}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ConvertErrorOf(text), QStringLiteral("Unrecognized date format: ") + text);
    }
    // Passes only because EConvertError can be caught as std::runtime_error.
    EXPECT_THROW(ParseDateAnyFormat(QStringLiteral("Montag")), std::runtime_error);
}

TEST(GanttHelpersDates, SortableTextIsLocaleFreeAndReadsBackWithItsTime)
{
    // A value with no time part prints the date alone, while any nonzero time, even one second,
    // prints full seconds.
    EXPECT_EQ(DateTimeToSortableText(At(2025, 3, 7)), "2025-03-07");
    EXPECT_EQ(DateTimeToSortableText(At(2025, 3, 7, 14, 30)), "2025-03-07 14:30:00");
    EXPECT_EQ(DateTimeToSortableText(At(2025, 3, 7, 0, 0, 1)), "2025-03-07 00:00:01");

    const TDateTime values[] = {At(2025, 3, 7), At(2025, 3, 7, 14, 30), At(2024, 2, 29, 23, 59, 59), At(1901, 1, 1, 8)};
    // Round-tripping under two locales shows that the sortable text does not depend on the locale.
    for (const char* locale : {"de_DE", "en_US"}) {
        TPinnedLocale pin(locale);
        for (TDateTime v : values) {
            const QString text = DateTimeToSortableText(v);
            EXPECT_NEAR(ParseDateAnyFormat(text), v, OneMillisecond) << locale << " " << text.toStdString();
        }
    }
}

TEST(GanttHelpersIdentity, TimeStampIdHashesTheSeventeenDigitStamp)
{
    // h = h * 33 + c over "20250307090503045" wraps to a negative 64-bit value; its
    // absolute value is returned.
    TPinnedClock clock(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3, 45)));
    EXPECT_EQ(NewTimeStampID(), INT64_C(6006294137416650851));
}

TEST(GanttHelpersIdentity, CountsProcessesByExecutableNameIgnoringCase)
{
    // Builds a process tree with one subdirectory per pid, each holding an optional exe symlink, a
    // cmdline file and a comm file.
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    auto addProcess = [&](const QString& pid, const QString& exeLink, const QByteArray& cmdline,
                          const QByteArray& comm) {
        QDir(proc.path()).mkpath(pid);
        const QString dir = proc.path() + QLatin1Char('/') + pid;
        // An empty link target skips the exe link, so entries 103 and 104 offer only cmdline and
        // comm.
        if (!exeLink.isEmpty())
            QFile::link(exeLink, dir + QLatin1String("/exe"));
        for (const auto& [name, data] : {std::pair{"cmdline", cmdline}, std::pair{"comm", comm}}) {
            QFile f(dir + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
    };
    addProcess("101", "/opt/q/bin/quorvatel", QByteArray("quorvatel\0", 10), "quorvatel\n");
    addProcess("102", "/usr/local/bin/Quorvatel (deleted)", QByteArray(), "Quorvatel\n");
    addProcess("103", QString(), QByteArray("/home/u/QUORVATEL\0--open\0x.gant\0", 32), "QUORVATEL\n");
    addProcess("104", QString(), QByteArray(), "quorvatel\n");
    addProcess("105", "/usr/bin/quorvatel-helper", QByteArray("quorvatel\0", 10), "quorvatel-helpe\n");
    addProcess("106", "/usr/bin/bash", QByteArray("bash\0", 5), "bash\n");
    addProcess("self", "/opt/q/bin/quorvatel", QByteArray(), QByteArray());

    // Four of the seven entries count. A root that does not exist yields zero rather than an
    // error.
    EXPECT_EQ(CountRunningInstances(proc.path(), QStringLiteral("quorvatel")), 4);
    EXPECT_EQ(CountRunningInstances(proc.path() + QLatin1String("/missing"), QStringLiteral("quorvatel")), 0);
    // This test program is running, so the real process list holds it at least once.
    EXPECT_GE(CountRunningInstances(), 1);
}

TEST(GanttHelpersText, LeadingDigitsToInt)
{
    struct {
        const char* text;
        int value;
    } cases[] = {
        {"12 Tage", 12}, {"7", 7}, {"007x", 7}, {"Tage 12", 0}, {" 12", 0}, {"", 0},
        {"99999999999", 0}, {"2147483647 h", 2147483647}, {"2147483648", 0}, {"-5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingDigitsToInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(GanttHelpersText, ChineseWeekdayNames)
{
    struct {
        TDateTime date;
        const char* name;
    } cases[] = {
        {0, "六"},                 // 1899-12-30, a Saturday
        {At(2025, 3, 7, 15), "五"},
        {At(2025, 3, 9), "日"},
        {At(2025, 3, 10), "一"},
        {-1.25, "五"},             // 1899-12-29 06:00
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChineseWeekdayName(c.date), QString::fromUtf8(c.name)) << c.date;
}

TEST(GanttHelpersLanguage, SimplifiedChineseFromLanguageIdsOrTheFirstPreferredLanguage)
{
    struct {
        QStringList ids;
        QStringList preferred;
        bool firstIsZhCN;
        bool chinese;
    } cases[] = {
        {{"de_DE.UTF-8"}, {"zh-CN", "en-US"}, true, true},
        {{"en_US.UTF-8"}, {"en-US", "zh-CN"}, false, false},
        {{"zh_CN.UTF-8"}, {"en-US"}, false, true},
        {{"C", "zh_CN@pinyin"}, {}, false, true},
        {{"zh_TW.UTF-8"}, {"zh-TW", "zh-CN"}, false, false},
        {{"en_US"}, {"zh_CN.UTF-8"}, true, true},
        {{"en_US"}, {"zh-Hans-CN", "zh"}, true, true},
        {{}, {}, false, false},
    };
    for (const auto& c : cases) {
        const TUILanguages languages{c.ids, c.preferred};
        EXPECT_EQ(PreferredUILanguagesContainZhCN(languages), c.firstIsZhCN) << c.preferred.join(',').toStdString();
        EXPECT_EQ(IsChineseSimplifiedUI(languages), c.chinese) << c.ids.join(',').toStdString();
    }
}

TEST(GanttHelpersLanguage, SystemLanguagesComeFromTheEnvironment)
{
    // Saves both variables so they can be put back at the end; failing EXPECTs do not return
    // early, so the restore always runs.
    const QByteArray savedLanguage = qgetenv("LANGUAGE");
    const QByteArray savedMessages = qgetenv("LC_MESSAGES");
    qputenv("LANGUAGE", "zh_CN:en_US");
    qputenv("LC_MESSAGES", "ja_JP.UTF-8");
    const TUILanguages languages = SystemUILanguages();
    // The colon-separated LANGUAGE list keeps its order, with underscores turned into hyphens,
    // while LC_MESSAGES appears verbatim among the ids.
    EXPECT_EQ(languages.PreferredLanguages.value(0), "zh-CN");
    EXPECT_EQ(languages.PreferredLanguages.value(1), "en-US");
    EXPECT_TRUE(languages.LanguageIds.contains("ja_JP.UTF-8"));
    EXPECT_TRUE(IsChineseSimplifiedUI(languages));
    auto restore = [](const char* name, const QByteArray& value) {
        // A null saved value means the variable was unset before, so it is unset again rather than
        // set to empty.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("LANGUAGE", savedLanguage);
    restore("LC_MESSAGES", savedMessages);
}
