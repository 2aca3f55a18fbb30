/*
 * Formats a TDateTime by walking a Delphi-style format string one code at a time, and builds the
 * locale settings that the formatting reads. FromLocale fills a TFormatSettings from a QLocale: it
 * strips time-zone codes from Qt's time formats, takes the separators from the short formats and
 * collects the day and month names. FormatDateTime splits the value into its fields once and then
 * appends text for each run of a letter, quoted text or single character. Its helpers pad numbers,
 * match am/pm codes without regard to case and look ahead to decide on a 12-hour clock.
 */
#include "formatdatetime.h"

#include <QDate>
#include <QTime>

namespace {

// The first character of a format that is neither a letter, a blank nor quoted text.
QChar SeparatorOf(const QString& format, QChar fallback)
{
    // Only single quotes toggle quoting here. For "dd.MM.yyyy" this returns '.'; a format made
    // only of letters, blanks and quoted text gives the fallback.
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

QString Number(int value, int digits)
{
    // Pads but never truncates: Number(5, 2) is "05", while Number(2024, 2) stays "2024".
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

bool StartsWithNoCase(QStringView text, qsizetype at, QLatin1StringView what)
{
    // The length check comes before mid, so a short tail simply fails to match; "AM/PM" and
    // "am/pm" both match.
    return text.size() - at >= what.size() && text.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Whether the hour code at 'at' belongs to a 12-hour clock: an am/pm code follows before the
// next hour code (quoted text does not count).
bool TwelveHourClock(QStringView format, qsizetype at)
{
    bool quoted = false;
    // The first unquoted 'a' or 'h' after the hour run decides. "h:nn AM/PM" gives true, while "h
    // aaa" gives false because "aaa" is a day name. Both quote kinds toggle one shared flag.
    for (qsizetype p = at; p < format.size(); ++p) {
        const QChar c = format[p];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            return StartsWithNoCase(format, p, QLatin1StringView("am/pm")) ||
                   StartsWithNoCase(format, p, QLatin1StringView("a/p")) ||
                   StartsWithNoCase(format, p, QLatin1StringView("ampm"));
        } else if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
            return false;
        }
    }
    return false;
}

} // namespace

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale)
{
    TFormatSettings s;
    s.Locale = locale;
    s.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    s.LongDateFormat = locale.dateFormat(QLocale::LongFormat);
    s.ShortTimeFormat = WithoutTimeZone(locale.timeFormat(QLocale::ShortFormat));
    s.LongTimeFormat = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    // Falls back to '/' and ':' when a short format has no separator character.
    s.DateSeparator = SeparatorOf(s.ShortDateFormat, QLatin1Char('/'));
    s.TimeSeparator = SeparatorOf(s.ShortTimeFormat, QLatin1Char(':'));
    s.TimeAMString = locale.amText();
    s.TimePMString = locale.pmText();
    // Day 1 is Monday, so index dow - 1 in FormatDateTime picks the right name.
    for (int d = 1; d <= 7; ++d) {
        s.ShortDayNames << locale.standaloneDayName(d, QLocale::ShortFormat);
        s.LongDayNames << locale.standaloneDayName(d, QLocale::LongFormat);
    }
    for (int m = 1; m <= 12; ++m) {
        s.ShortMonthNames << locale.standaloneMonthName(m, QLocale::ShortFormat);
        s.LongMonthNames << locale.standaloneMonthName(m, QLocale::LongFormat);
    }
    return s;
}

QString FormatDateTime(QStringView Format, TDateTime Value, const TFormatSettings& Settings)
{
    int year, month, day, hour, minute, second, msec;
    DecodeDate(Value, year, month, day);
    DecodeTime(Value, hour, minute, second, msec);
    // The 1 = Monday numbering matches the name lists, which start at Monday.
    const int dow = DayOfTheWeek(Value);  // 1 = Monday
    const QDate date = ToQDate(Value);
    const QTime time(hour, minute, second, msec);
    const auto name = [](const QStringList& names, int index) {
        return index >= 0 && index < names.size() ? names[index] : QString();
    };

    QString out;
    QChar lastToken;
    qsizetype i = 0;
    const qsizetype n = Format.size();
    while (i < n) {
        const QChar starter = Format[i];
        // A run of the same character (case as written) forms one code.
        qsizetype count = 1;
        while (i + count < n && Format[i + count] == starter)
            ++count;

        // lastToken changes only on letters, so in "hh:mm" the colon does not stop m from becoming
        // minutes (N). In "hh:nn dd/mm", the last run follows D, so it stays month.
        QChar token = starter.toUpper();
        const bool letter = token >= QLatin1Char('A') && token <= QLatin1Char('Z');
        if (letter) {
            if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                token = QLatin1Char('N');
            lastToken = token;
        }

        // Letters switch on their upper-case form and other characters on themselves. An unlisted
        // letter reaches default and is copied one character per pass.
        switch (letter ? token.unicode() : starter.unicode()) {
        case 'Y':
            // y and yy give year % 100 as two digits (2024 gives "24"); three or more y give the
            // full year.
            out += count <= 2 ? Number(year % 100, 2) : Number(year, 4);
            i += count;
            break;
        case 'M':
            // m gives no padding, and mm pads to two digits.
            if (count <= 2)
                out += Number(month, static_cast<int>(count));
            else
                out += name(count == 3 ? Settings.ShortMonthNames : Settings.LongMonthNames, month - 1);
            i += count;
            break;
        case 'D':
            if (count <= 2)
                out += Number(day, static_cast<int>(count));
            else if (count == 3)
                out += name(Settings.ShortDayNames, dow - 1);
            else if (count == 4)
                out += name(Settings.LongDayNames, dow - 1);
            else if (count == 5)
                out += Settings.Locale.toString(date, Settings.ShortDateFormat);
            else
                out += Settings.Locale.toString(date, Settings.LongDateFormat);
            i += count;
            break;
        case 'H': {
            int h = hour;
            if (TwelveHourClock(Format, i + count))
                h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
            out += Number(h, count >= 2 ? 2 : 1);
            i += count;
            break;
        }
        case 'N':
            out += Number(minute, count >= 2 ? 2 : 1);
            i += count;
            break;
        case 'S':
            out += Number(second, count >= 2 ? 2 : 1);
            i += count;
            break;
        case 'Z':
            // z, zz and zzz pad to 1, 2 and 3 digits, and longer runs cap at 3. No digits are cut,
            // so z with 45 ms prints "45".
            out += Number(msec, static_cast<int>(count > 3 ? 3 : count));
            i += count;
            break;
        case 'T':
            out += Settings.Locale.toString(time, count == 1 ? Settings.ShortTimeFormat : Settings.LongTimeFormat);
            i += count;
            break;
        case 'C':
            out += Settings.Locale.toString(date, Settings.ShortDateFormat);
            // At exactly midnight only the date is printed.
            if (hour != 0 || minute != 0 || second != 0 || msec != 0)
                out += QLatin1Char(' ') + Settings.Locale.toString(time, Settings.LongTimeFormat);
            i += count;
            break;
        case 'A':
            // The run length is ignored here; i advances by the length of the matched code.
            if (StartsWithNoCase(Format, i, QLatin1StringView("am/pm"))) {
                // Copies the letters as written in the format: "AM/PM" at hour 15 gives "PM", read
                // from i + 3 past "am/".
                out += Format.mid(hour >= 12 ? i + 3 : i, 2);
                i += 5;
            } else if (StartsWithNoCase(Format, i, QLatin1StringView("a/p"))) {
                out += Format.mid(hour >= 12 ? i + 2 : i, 1);
                i += 3;
            } else if (StartsWithNoCase(Format, i, QLatin1StringView("ampm"))) {
                out += hour < 12 ? Settings.TimeAMString : Settings.TimePMString;
                i += 4;
            } else if (StartsWithNoCase(Format, i, QLatin1StringView("aaaa"))) {
                out += name(Settings.LongDayNames, dow - 1);
                i += 4;
            } else if (StartsWithNoCase(Format, i, QLatin1StringView("aaa"))) {
                out += name(Settings.ShortDayNames, dow - 1);
                i += 3;
            } else {
                // An 'a' that starts none of the codes is copied singly, and the rest of its run
                // is handled on later passes.
                out += starter;
                i += 1;
            }
            break;
        case '/':
            out += Settings.DateSeparator;
            i += 1;
            break;
        case ':':
            out += Settings.TimeSeparator;
            i += 1;
            break;
        case '\'':
        case '"': {
            qsizetype end = i + 1;
            // A quote closes only on the same quote character. An unclosed quote copies the rest
            // of the format, and i stops at n.
            while (end < n && Format[end] != starter)
                ++end;
            out += Format.mid(i + 1, end - i - 1);
            i = end < n ? end + 1 : n;
            break;
        }
        default:
            out += starter;
            i += 1;
            break;
        }
    }
    return out;
}

QString WithoutTimeZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // Each unquoted 't' is dropped. simplified() then trims and collapses the blanks left
        // behind, so "HH:mm:ss t" becomes "HH:mm:ss".
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}
