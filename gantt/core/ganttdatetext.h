#pragma once

// Date-time texts of labels, hints and captions, in the locale of the date helpers
// (LocaleDateFormats: the system locale unless a test pins another one).

#include <QDate>
#include <QString>
#include <QStringView>

#include "datetime.h"
#include "formatdatetime.h"

const TFormatSettings& HelperFormatSettings();

// The Delphi date-time format codes (see formatdatetime.h).
QString FormatDateTime(QStringView Format, TDateTime Value);
// The locale's date-time text: the short date, and the long time unless it is midnight.
QString DateTimeToStr(TDateTime Value);
// The date in the locale's short date format. The texts of recent days are kept: the cells of
// many rows show the same days.
QString ShortDateText(const QDate& ADate);

// Texts that name months and days to the reader (time-scale labels and their hints) speak the
// interface language: its month and day names over the helpers' locale, whose numeric formats
// stand. While no language is applied (every text at its default) the helpers' names stand.
const TFormatSettings& LabelFormatSettings();
QString FormatLabelDateTime(QStringView Format, TDateTime Value);
// One-letter names; the language's own narrow names, since the first character of a short
// name is the same for every day in some scripts ("周一", "الاثنين").
QString NarrowDayName(TDateTime Value);
QString NarrowMonthName(TDateTime Value);
