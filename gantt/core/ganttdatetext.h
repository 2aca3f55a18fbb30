#pragma once

// Date-time texts of labels, hints and captions, in the locale of the date helpers
// (LocaleDateFormats: the system locale unless a test pins another one).

#include <QString>
#include <QStringView>

#include "datetime.h"
#include "formatdatetime.h"

const TFormatSettings& HelperFormatSettings();

// The Delphi date-time format codes (see formatdatetime.h).
QString FormatDateTime(QStringView Format, TDateTime Value);
// The locale's date-time text: the short date, and the long time unless it is midnight.
QString DateTimeToStr(TDateTime Value);
