#pragma once

// Date-time texts written with the Delphi format codes ("dd.mm.yyyy hh:nn", "mmmm yyyy",
// "ddd", "h AM/PM" ...). Format strings also come from project files, so they are read by
// this interpreter only; no format string ever reaches a printf-style or Qt format call.
//
// Codes (letters in either case; a run of one letter forms one code):
//   d dd          day of the month, without or with a leading zero
//   ddd dddd      short and long day name
//   ddddd dddddd  the locale's short and long date
//   m mm          month, without or with a leading zero; minutes when they follow an hour code
//   mmm mmmm      short and long month name
//   yy yyyy       two- and four-digit year (y and yy give two digits, three or more four)
//   h hh          hour (12-hour clock when an am/pm code follows before the next hour code)
//   n nn  s ss    minutes, seconds;  z zzz  milliseconds
//   t tt          the locale's short and long time
//   c             the locale's short date, and its long time unless the time is midnight
//   am/pm a/p     "am"/"pm" or "a"/"p" as written in the format, by the hour
//   ampm          the locale's texts for morning and afternoon
//   aaa aaaa      short and long day name
//   /  :          the locale's date and time separators
//   '...' "..."   text copied as it stands
// Every other character is copied as it stands.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "datetime.h"

// What the codes take from a locale. Names are the stand-alone forms (a label shows a month
// or day name on its own), Monday first and January first.
struct TFormatSettings {
    QLocale Locale;
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat;  // Qt format strings of the locale
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QString TimeAMString;
    QString TimePMString;
    QStringList ShortDayNames;
    QStringList LongDayNames;
    QStringList ShortMonthNames;
    QStringList LongMonthNames;

    static TFormatSettings FromLocale(const QLocale& locale);
};

QString FormatDateTime(QStringView Format, TDateTime Value, const TFormatSettings& Settings);
// Qt's long time formats carry the time zone ("HH:mm:ss t"); the time texts here do not.
// Drops unquoted "t" runs and the blanks they leave.
QString WithoutTimeZone(const QString& format);
