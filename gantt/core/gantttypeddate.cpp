/*
 * Reads a typed date text into a TDateTime. The cell's display format is tried first, as an exact
 * Qt round trip. Failing that, the text must have the shape
 * number-separator-number-separator-number with an optional time. OrderOf then reads the day,
 * month and year order from the display format or the locale's short format. FullYear widens
 * two-digit years, ReadTime reads the trailing time, and the date and time are added.
 */
#include "gantttypeddate.h"

#include <QDateTime>
#include <QRegularExpression>

#include "ganttconsts.h"

namespace {

enum class TFieldOrder { DMY, MDY, YMD };

// The order of day, month and year in a Qt date format, and the separator between them;
// nothing when the format does not hold all three as numbers or names.
bool OrderOf(const QString& AFormat, QChar& ASeparator, TFieldOrder& AOrder)
{
    // Positions of the first day, month and year field; -1 while unseen.
    qsizetype d = -1, m = -1, y = -1;
    ASeparator = QChar();
    bool quoted = false;
    for (qsizetype i = 0; i < AFormat.size(); ++i) {
        const QChar c = AFormat[i];
        // Apostrophes quote literal text, which is skipped, so a 'd' inside quotes is no field.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'd' && d < 0) {
            // "ddd" and "dddd" are day names, not the day of the month.
            qsizetype n = 1;
            while (i + n < AFormat.size() && AFormat[i + n] == u'd')
                ++n;
            if (n <= 2)
                d = i;
            // The whole run is skipped. A leading "dddd" leaves d at -1, so a later "d" or "dd"
            // can still be found.
            i += n - 1;
        } else if (c == u'M' && m < 0) {
            m = i;
        } else if (c == u'y' && y < 0) {
            y = i;
        } else if ((c == u'.' || c == u'/' || c == u'-') && ASeparator.isNull() && (d >= 0 || m >= 0 || y >= 0)) {
            ASeparator = c;
        }
    }
    if (d < 0 || m < 0 || y < 0 || ASeparator.isNull())
        return false;
    // "yyyy-MM-dd" gives YMD, "d.M.yy" gives DMY, and "M/d/yy" gives MDY.
    AOrder = y < m && y < d ? TFieldOrder::YMD : d < m ? TFieldOrder::DMY : TFieldOrder::MDY;
    return true;
}

int FullYear(const QString& AYear)
{
    const int year = AYear.toInt();
    if (AYear.size() > 2)
        return year;
    const int current = HelperNow().date().year();
    // With 2026 as the current year, "80" gives 2080, which is above 2076, so 1980; "76" stays
    // 2076; "5" gives 2005.
    int full = current / 100 * 100 + year;
    if (full > current + 50)
        full -= 100;
    else if (full <= current - 50)
        full += 100;
    return full;
}

bool ReadTime(const QString& AText, TDateTime& ATime)
{
    // No time at all reads as midnight and succeeds.
    ATime = 0;
    if (AText.isEmpty())
        return true;
    static const QRegularExpression time(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const QRegularExpressionMatch match = time.match(AText);
    if (!match.hasMatch())
        return false;
    const int h = match.captured(1).toInt();
    const int n = match.captured(2).toInt();
    const int s = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    if (h > 23 || n > 59 || s > 59)
        return false;
    ATime = EncodeTime(h, n, s, 0);
    return true;
}

} // namespace

bool ReadTypedDateTime(const QString& AText, const QString& ADisplayFormat, TDateTime& AValue)
{
    // Whitespace is trimmed and collapsed, so "15.12.2026   8:30" has the single space the shape
    // expects.
    const QString text = AText.simplified();
    if (text.isEmpty())
        return false;
    const QLocale& locale = LocaleDateFormats().Locale;

    // The display format itself, names and all.
    if (!ADisplayFormat.isEmpty()) {
        QDateTime exact = locale.toDateTime(text, ADisplayFormat);
        // The round trip rejects a lenient parse that would not print back as typed. Qt reads "yy"
        // as 19xx, so "26" becomes 1926 and is moved 100 years to 2026.
        if (exact.isValid() && locale.toString(exact, ADisplayFormat) == text) {
            // A two-digit year of the format lies near the current one, as typed ones do.
            if (!ADisplayFormat.contains(QLatin1String("yyy")))
                exact = exact.addYears(FullYear(QString::number(exact.date().year() % 100)) - exact.date().year());
            AValue = FromQDateTime(exact);
            return true;
        }
    }

    // The backreference makes both separators equal; a dot may end the date, and the time follows
    // a space or a "T".
    static const QRegularExpression shape(
        QStringLiteral(R"(^(\d{1,4})([./-])(\d{1,2})\2(\d{1,4})\.?(?:[ T](\S+))?$)"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return false;
    const QString first = match.captured(1);
    const QChar separator = match.captured(2).at(0);
    const QString second = match.captured(3);
    const QString third = match.captured(4);

    TFieldOrder order = TFieldOrder::DMY;
    QChar displaySeparator, localeSeparator;
    TFieldOrder displayOrder = TFieldOrder::DMY, localeOrder = TFieldOrder::DMY;
    const bool display = OrderOf(ADisplayFormat, displaySeparator, displayOrder);
    const bool local = OrderOf(LocaleDateFormats().ShortDateFormat, localeSeparator, localeOrder);
    if (first.size() > 2) {
        order = TFieldOrder::YMD;
    } else if (separator == u'.') {
        order = TFieldOrder::DMY;
    } else if (display && displaySeparator == separator && displayOrder != TFieldOrder::YMD) {
        order = displayOrder;
    } else if (local && localeSeparator == separator && localeOrder != TFieldOrder::YMD) {
        order = localeOrder;
    } else {
        order = TFieldOrder::DMY;
    }
    // A year comes first or last with its own digits; two digits in the middle never are one.
    if (order != TFieldOrder::YMD && third.size() == 3)
        return false;
    // In year-month-day the last number is the day, so "2026-12-150" fails.
    if (order == TFieldOrder::YMD && third.size() > 2)
        return false;

    int year = 0, month = 0, day = 0;
    switch (order) {
    case TFieldOrder::YMD:
        // "12/15/26 8:30" with a locale format "M/d/yy" takes the MDY branch: month 12, day 15,
        // year 2026, time 8:30. Under a "d/M/yy" locale the same text gives month 15 and does not
        // encode.
        year = FullYear(first), month = second.toInt(), day = third.toInt();
        break;
    case TFieldOrder::MDY:
        month = first.toInt(), day = second.toInt(), year = FullYear(third);
        break;
    default:
        day = first.toInt(), month = second.toInt(), year = FullYear(third);
        break;
    }
    TDateTime date = 0;
    TDateTime time = 0;
    // An absent time capture is empty, which ReadTime accepts as midnight.
    if (!TryEncodeDate(year, month, day, date) || !ReadTime(match.captured(5), time))
        return false;
    AValue = date + time;
    return true;
}
