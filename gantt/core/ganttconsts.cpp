/*
 * Shared helpers of the chart: the default fonts, the locale-dependent date formats and a clock,
 * both of which can be pinned, and readers and writers of dates, times and numbers for the cells.
 * The locale's formats are built once into a cached TLocaleDateFormats that pinning or unpinning a
 * locale discards; the date formatting and parsing helpers and FloatToStr read the locale from
 * that cache. Two-digit year expansion and dates typed without a year take the current time from
 * HelperNow, so a pinned clock fixes both. FormatDayDateTime writes the year-first form that
 * ParseDayDateTime reads back.
 */
#include "ganttconsts.h"

#include <QGuiApplication>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "formatdatetime.h"

void TBarDrawOptions::Assign(const TBarDrawOptions& AFrom)
{
    DrawStyle = AFrom.DrawStyle;
    GradientStartColor = AFrom.GradientStartColor;
    GradientEndColor = AFrom.GradientEndColor;
    GradientDirection = AFrom.GradientDirection;
    BrushStyle = AFrom.BrushStyle;
    PatternColor = AFrom.PatternColor;
    ProgressColor = AFrom.ProgressColor;
}

// ---------------------------------------------------------------------------------------
// Default fonts

namespace {

TFont MakeDefaultFont(int points)
{
    TFont f;
    f.Color = clBlack;
    f.Style = TFontStyles();
    f.SetSize(points);
    // The preferred face is used only where the system has it installed, and only then is the
    // charset set; otherwise the platform's default face name is taken.
    const QString segoe = QStringLiteral("Segoe UI");
    if (IsFontInstalled(segoe)) {
        f.Name = segoe;
        f.Charset = DEFAULT_CHARSET;
    } else {
        f.Name = DefaultFontName();
    }
    return f;
}

// Built once the application object exists; before that (no font list yet) a font without
// the installed-face check is handed out and nothing is cached.
const TFont& DefaultFont(std::optional<TFont>& cached, std::optional<TFont>& early, int points)
{
    if (cached)
        return *cached;
    if (QGuiApplication::instance()) {
        cached = MakeDefaultFont(points);
        return *cached;
    }
    if (!early)
        early = MakeDefaultFont(points);
    return *early;
}

} // namespace

const TFont& DefaultTitleFont()
{
    static std::optional<TFont> cached, early;
    // Each of the three defaults keeps its own pair of statics, so the 12-, 9- and 11-point fonts
    // are built and cached separately.
    return DefaultFont(cached, early, 12);
}

const TFont& DefaultTextFont()
{
    static std::optional<TFont> cached, early;
    return DefaultFont(cached, early, 9);
}

const TFont& DefaultCellFont()
{
    static std::optional<TFont> cached, early;
    return DefaultFont(cached, early, 11);
}

// ---------------------------------------------------------------------------------------
// Locale and clock

namespace {

std::optional<QLocale>& PinnedLocale()
{
    static std::optional<QLocale> pinned;
    return pinned;
}

std::unique_ptr<TLocaleDateFormats>& CachedFormats()
{
    static std::unique_ptr<TLocaleDateFormats> cached;
    return cached;
}

std::function<QDateTime()>& PinnedClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QString WithoutTrailingPeriod(QString name)
{
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name;
}

std::unique_ptr<TLocaleDateFormats> BuildFormats(const QLocale& locale)
{
    auto f = std::make_unique<TLocaleDateFormats>();
    f->Locale = locale;
    f->ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    f->DateSeparator = QLatin1Char('/');
    bool quoted = false;
    // The separator is the first character of the short date format that is neither a letter nor a
    // space and lies outside single-quoted text: "dd.MM.yy" gives '.', and a format with none
    // keeps '/'.
    for (const QChar c : f->ShortDateFormat) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace()) {
            f->DateSeparator = c;
            break;
        }
    }
    f->LongTimeFormat = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    // Qt numbers days from 1 (Monday) to 7 (Sunday), so ShortDayNames[0] is Monday's name.
    for (int d = 1; d <= 7; ++d)
        f->ShortDayNames << locale.dayName(d, QLocale::ShortFormat);
    // Each month gets a list of its distinct names: the long and short, formatted and standalone
    // forms with any final period removed, skipping empty or repeated ones, so a short form "Jan."
    // and "Jan" become one entry.
    for (int m = 1; m <= 12; ++m) {
        QStringList names;
        for (const QString& n : {locale.monthName(m, QLocale::LongFormat),
                                 locale.standaloneMonthName(m, QLocale::LongFormat),
                                 locale.monthName(m, QLocale::ShortFormat),
                                 locale.standaloneMonthName(m, QLocale::ShortFormat)}) {
            const QString name = WithoutTrailingPeriod(n);
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
        f->MonthNames << names;
    }
    return f;
}

} // namespace

const TLocaleDateFormats& LocaleDateFormats()
{
    std::unique_ptr<TLocaleDateFormats>& cached = CachedFormats();
    // The formats are built on first use from the pinned locale, else the system locale, and kept
    // until the next pin or unpin.
    if (!cached)
        cached = BuildFormats(PinnedLocale() ? *PinnedLocale() : QLocale::system());
    return *cached;
}

void PinHelperLocale(const QLocale& locale)
{
    // Dropping the cache makes the next LocaleDateFormats rebuild from the new locale; a reference
    // taken from LocaleDateFormats before this call refers to the freed object and must not be
    // used after it.
    PinnedLocale() = locale;
    CachedFormats().reset();
}

void UnpinHelperLocale()
{
    PinnedLocale().reset();
    CachedFormats().reset();
}

QDateTime HelperNow()
{
    const std::function<QDateTime()>& clock = PinnedClock();
    // An empty function means no pinned clock, so the system's local time is used.
    return clock ? clock() : QDateTime::currentDateTime();
}

void PinHelperClock(std::function<QDateTime()> now)
{
    PinnedClock() = std::move(now);
}

void UnpinHelperClock()
{
    PinnedClock() = nullptr;
}

int ExpandTwoDigitYear(int year)
{
    // The 100-year window starts 50 years before the current year: in 2025 the base is 1975, so 30
    // becomes 1930 and then 2030, while 80 becomes 1980.
    const int base = HelperNow().date().year() - 50;
    year += base / 100 * 100;
    if (year < base)
        year += 100;
    return year;
}

// ---------------------------------------------------------------------------------------
// Date helpers

namespace {

// Adds a time of day to a whole day in the model's encoding (days before 1899-12-30 carry
// their time of day as a positive fraction below the negative day number).
TDateTime CombineDayTime(TDateTime day, TDateTime time)
{
    // Example: day -1 with a time of 6 hours (0.25) gives -1.25, so the time moves the value away
    // from zero for days before the epoch.
    return day >= 0 ? day + time : day - time;
}

bool IsMidnight(TDateTime value)
{
    int h, n, s, ms;
    DecodeTime(value, h, n, s, ms);
    return h == 0 && n == 0 && s == 0 && ms == 0;
}

QString Pad2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString TwoDigitTime(TDateTime value)
{
    int h, n, s, ms;
    DecodeTime(value, h, n, s, ms);
    return Pad2(h) + QLatin1Char('.') + Pad2(n);
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads 1..maxDigits ASCII digits at pos; -1 when there is none.
int ReadNumber(const QString& text, int& pos, int maxDigits, int* digits = nullptr)
{
    int value = 0;
    int n = 0;
    // Reading stops at maxDigits even when more digits follow: "12345" with four allowed reads
    // 1234 and leaves pos on the 5.
    while (pos < text.size() && n < maxDigits && IsAsciiDigit(text[pos])) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    if (digits)
        *digits = n;
    return n > 0 ? value : -1;
}

// Reads two or three numbers of at most maxDigits digits joined by single separators, and
// nothing else; returns how many were read, or 0 when the text has another form.
template <typename IsSep>
int ReadSeparatedNumbers(const QString& text, int maxDigits, IsSep isSep, int (&fields)[3], int (&digits)[3])
{
    int count = 0;
    int pos = 0;
    while (count < 3) {
        fields[count] = ReadNumber(text, pos, maxDigits, &digits[count]);
        if (fields[count] < 0)
            return 0;
        ++count;
        if (pos == text.size())
            break;
        if (!isSep(text[pos]))
            return 0;
        ++pos;
    }
    return pos == text.size() && count >= 2 ? count : 0;
}

// "7.3.25", "07/03/2025", "2025/03/07" or "7.3" (current year): day, month and year in the
// locale's order of FormatDayDateTime's reader, a four-digit first field meaning
// year-month-day.
bool ReadDayMonthYear(const QString& text, TDateTime& date)
{
    const QChar localeSep = LocaleDateFormats().DateSeparator;
    auto isSep = [&](QChar c) {
        return c == localeSep || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-');
    };
    int fields[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    const int count = ReadSeparatedNumbers(text, 4, isSep, fields, digits);
    if (count == 0)
        return false;

    int year, month, day;
    // A four-digit first field means year-month-day, as FormatDayDateTime writes it, and needs all
    // three fields with at most two digits for month and day; otherwise day and month come first,
    // each at most two digits.
    if (digits[0] == 4) {
        if (count < 3 || digits[1] > 2 || digits[2] > 2)
            return false;
        year = fields[0];
        month = fields[1];
        day = fields[2];
    } else {
        if (digits[0] > 2 || digits[1] > 2)
            return false;
        day = fields[0];
        month = fields[1];
        if (count == 3)
            year = digits[2] <= 2 ? ExpandTwoDigitYear(fields[2]) : fields[2];
        else
            year = HelperNow().date().year();
    }
    return TryEncodeDate(year, month, day, date);
}

// "9.05", "09:05" or "09.05.30".
bool ReadTimeOfDay(const QString& text, TDateTime& time)
{
    auto isSep = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(':'); };
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    if (ReadSeparatedNumbers(text, 2, isSep, parts, digits) == 0)
        return false;
    // Hours must be 0..23 and minutes and seconds 0..59; a missing seconds field stays 0, so
    // "9.05" is 09:05:00.
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return false;
    time = EncodeTime(parts[0], parts[1], parts[2], 0);
    return true;
}

} // namespace

TDateTime TruncToHour(TDateTime ADateTime)
{
    // The day after rounding to milliseconds, so that 23:59:59.9999 lands on the next day
    // at hour 0 instead of on the same day at hour 0.
    const TDateTime day = FromQDate(ToQDate(ADateTime));
    // Example: 10:45 gives the same day plus 10/24, that is 10:00.
    return CombineDayTime(day, HourOf(ADateTime) / 24.0);
}

TDateTime StartOfQuarter(TDateTime ADateTime)
{
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    // August (8) gives (7 / 3) * 3 + 1 = 7, so the quarter starts on 1 July.
    return EncodeDate(y, (m - 1) / 3 * 3 + 1, 1);
}

int DaysInQuarter(TDateTime ADateTime)
{
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    const int first = (m - 1) / 3 * 3 + 1;
    // Example: February 2024 sums January to March, 31 + 29 + 31 = 91.
    return DaysInAMonth(y, first) + DaysInAMonth(y, first + 1) + DaysInAMonth(y, first + 2);
}

QString TimeModeName(TGanttChartTimeMode AMode)
{
    return EnumName(AMode);
}

QString FormatDayDateTime(TDateTime ADateTime)
{
    const TLocaleDateFormats& f = LocaleDateFormats();
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    QString s = f.ShortDayNames[DayOfTheWeek(ADateTime) - 1];
    s += QLatin1String(", ");
    // The year gets four digits, month and day two each, joined by the locale's separator, as in
    // "Fri, 2025/03/07 09.05" with '/'. The four-digit first field and the '.' of the time are
    // what ParseDayDateTime reads back.
    s += QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
    s += f.DateSeparator + Pad2(m) + f.DateSeparator + Pad2(d);
    if (!IsMidnight(ADateTime))
        s += QLatin1Char(' ') + TwoDigitTime(ADateTime);
    return s;
}

bool ParseDayDateTime(const QString& AText, TDateTime& ADateTime)
{
    ADateTime = 0;
    // Anything shorter than twelve characters is rejected before any parsing, so a bare "7.3.25"
    // fails here.
    if (AText.size() < 12)
        return false;

    // A leading day name of any length ("Mo, ", "Tue, ", "周五, ").
    QString text = AText;
    const qsizetype comma = text.indexOf(QLatin1String(", "));
    // comma > 0 keeps a text that starts with ", " as it is; only a prefix with no ASCII digit
    // counts as a day name.
    if (comma > 0) {
        bool hasDigit = false;
        for (qsizetype i = 0; i < comma && !hasDigit; ++i)
            hasDigit = IsAsciiDigit(text[i]);
        if (!hasDigit)
            text = text.mid(comma + 2);
    }

    // After the day name, the text must be a date optionally followed by one time, split by
    // whitespace; a third part fails.
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return false;
    TDateTime date = 0;
    TDateTime time = 0;
    if (!ReadDayMonthYear(parts[0], date))
        return false;
    if (parts.size() == 2 && !ReadTimeOfDay(parts[1], time))
        return false;
    ADateTime = CombineDayTime(date, time);
    return true;
}

bool ReadShortDate(const QString& AText, TDateTime& ADate)
{
    const TLocaleDateFormats& formats = LocaleDateFormats();
    const QString text = AText.trimmed();
    const QString& format = formats.ShortDateFormat;
    // A two-digit year is the case of a format holding "yy" but not "yyyy".
    const bool twoDigitYear = format.contains(QStringLiteral("yy")) && !format.contains(QStringLiteral("yyyy"));
    QDate date = formats.Locale.toDate(text, format);
    if (date.isValid() && twoDigitYear)
        date = QDate(ExpandTwoDigitYear(date.year() % 100), date.month(), date.day());
    // When the two-digit format does not read the text, the same format with a four-digit year is
    // tried, so "07.03.2025" still reads where the short format is "dd.MM.yy".
    if (!date.isValid() && twoDigitYear) {
        QString longYear = format;
        longYear.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
        date = formats.Locale.toDate(text, longYear);
    }
    if (!date.isValid())
        return false;
    ADate = FromQDate(date);
    return true;
}

QString AutoStartEndCellText(TAutoStartEndCellDisplayMode AMode, TDateTime ADateTime)
{
    switch (AMode) {
    case TAutoStartEndCellDisplayMode::acdmCalendarWeek:
    case TAutoStartEndCellDisplayMode::acdmCalendarWeekYear: {
        // The ISO week with the year it belongs to: 1 January 2021 lies in week 53 of 2020.
        int weekYear = 0;
        const int week = WeekOfTheYear(ADateTime, &weekYear);
        // Both week modes give the same text, week number first: week 53 of 2020 reads "53
        // KW2020".
        return QStringLiteral("%1 KW%2").arg(week).arg(weekYear);
    }
    case TAutoStartEndCellDisplayMode::acdmTime: {
        const TLocaleDateFormats& f = LocaleDateFormats();
        return f.Locale.toString(ToQDateTime(ADateTime).time(), f.LongTimeFormat);
    }
    case TAutoStartEndCellDisplayMode::acdmDateTime: {
        const TLocaleDateFormats& f = LocaleDateFormats();
        const QDateTime dt = ToQDateTime(ADateTime);
        QString s = f.Locale.toString(dt.date(), f.ShortDateFormat);
        if (!IsMidnight(ADateTime))
            s += QLatin1Char(' ') + f.Locale.toString(dt.time(), f.LongTimeFormat);
        return s;
    }
    case TAutoStartEndCellDisplayMode::acdmDays:
    case TAutoStartEndCellDisplayMode::acdmDate:
        // Both modes fall through to the year-month-day text below, such as "2025-03-07".
        break;
    }
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    // Years outside 0..9999 do not fit four digit places and take the formatted path.
    if (y < 0 || y > 9999)
        return QStringLiteral("%1-%2-%3").arg(y, 4, 10, QLatin1Char('0')).arg(Pad2(m), Pad2(d));
    // Written digit by digit: every row's start and end cells take this text.
    const QChar text[10] = {QChar(u'0' + y / 1000), QChar(u'0' + y / 100 % 10), QChar(u'0' + y / 10 % 10),
                            QChar(u'0' + y % 10),   QChar(u'-'),                QChar(u'0' + m / 10),
                            QChar(u'0' + m % 10),   QChar(u'-'),                QChar(u'0' + d / 10),
                            QChar(u'0' + d % 10)};
    return QString(text, 10);
}

// ---------------------------------------------------------------------------------------
// Number parsers

namespace {

template <typename KeepSign, typename IsSeparator>
double ExtractNumberImpl(const QString& text, double fallback, KeepSign keepSign, IsSeparator isSeparator)
{
    QString intPart;
    QString fracPart;
    bool inFraction = false;
    // Digits before the first separator form the integer part and every later digit the fraction,
    // since later separators keep inFraction set; other characters are dropped. So "1.234,5" reads
    // 1.2345 and "12 h" reads 12.
    for (const QChar c : text) {
        if (IsAsciiDigit(c) || keepSign(c))
            (inFraction ? fracPart : intPart) += c;
        else if (isSeparator(c))
            inFraction = true;
    }
    // The number is assembled with "." and read in the C locale, so the user's decimal
    // separator plays no part.
    auto convert = [](const QString& s, double& v) {
        bool ok = false;
        v = s.toDouble(&ok);
        return ok && std::isfinite(v);
    };
    double result = fallback;
    // A text without digits keeps the fallback; when there is a fraction, its result replaces the
    // integer-only one.
    if (!intPart.isEmpty() && !convert(intPart, result))
        return fallback;
    if (!fracPart.isEmpty() && !convert(intPart + QLatin1Char('.') + fracPart, result))
        return fallback;
    return result;
}

} // namespace

double ExtractSignedNumber(const QString& AText, double ADefault)
{
    // Only '-' is kept, and where it stands: "-3,5" reads -3.5, while "5-2" does not convert and
    // gives the default.
    return ExtractNumberImpl(
        AText, ADefault, [](QChar c) { return c == QLatin1Char('-'); },
        [](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('.'); });
}

double ExtractNumber(const QString& AText, double ADefault)
{
    // Here ';' also starts the fraction and '-' is dropped, so "-3;5" reads 3.5.
    return ExtractNumberImpl(
        AText, ADefault, [](QChar) { return false; },
        [](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(';'); });
}

// The general form of a floating-point number: the fewest digits that read back to the
// same number, fixed notation unless the exponent is far out, no group separators.
QString FloatToStr(double d)
{
    // The texts of recent numbers are kept: the duration cells of many rows hold the same few.
    struct TSlot {
        std::uint64_t Key = 0;
        bool Used = false;
        QString Text;
    };
    // Each thread keeps its own locale copies and cache; source is the helper locale the cache was
    // built for.
    thread_local QLocale source;
    thread_local QLocale locale;
    thread_local std::array<TSlot, 64> recent;
    const QLocale& current = LocaleDateFormats().Locale;
    // A change of the helper locale, such as a pin, empties the cache, since the texts carry that
    // locale's decimal separator.
    if (!(current == source)) {
        source = current;
        locale = current;
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        recent.fill(TSlot());
    }
    const auto key = std::bit_cast<std::uint64_t>(d);
    // The product's top six bits pick one of the 64 slots, and a number landing on a used slot
    // replaces its text. Keys are bit patterns, so 0.0 and -0.0 have separate entries.
    TSlot& slot = recent[(key * 0x9E3779B97F4A7C15ull) >> 58];
    if (slot.Used && slot.Key == key)
        return slot.Text;
    slot.Key = key;
    slot.Used = true;
    // log10 has no finite result for zero, infinities or NaN, so these take the shortest general
    // form.
    if (!std::isfinite(d) || d == 0) {
        slot.Text = locale.toString(d, 'g', QLocale::FloatingPointShortest);
    } else {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(d))));
        // Example: 1234.5 has exponent 3 and is written in fixed notation, while 0.000001
        // (exponent -6) and 1e15 (exponent 15) are written with an exponent.
        const char format = exponent < -5 || exponent >= 15 ? 'e' : 'f';
        slot.Text = locale.toString(d, format, QLocale::FloatingPointShortest);
    }
    return slot.Text;
}
