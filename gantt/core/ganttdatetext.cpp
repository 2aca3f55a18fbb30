#include "ganttdatetext.h"

#include <optional>

#include "ganttconsts.h"

const TFormatSettings& HelperFormatSettings()
{
    // Rebuilt when the helpers' locale changes; labels read it for every unit of every paint.
    static std::optional<TFormatSettings> cached;
    const QLocale& locale = LocaleDateFormats().Locale;
    if (!cached || cached->Locale != locale)
        cached = TFormatSettings::FromLocale(locale);
    return *cached;
}

QString FormatDateTime(QStringView Format, TDateTime Value)
{
    return FormatDateTime(Format, Value, HelperFormatSettings());
}

QString DateTimeToStr(TDateTime Value)
{
    return FormatDateTime(u"c", Value);
}
