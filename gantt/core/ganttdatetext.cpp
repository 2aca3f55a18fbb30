#include "ganttdatetext.h"

#include <optional>

#include "ganttconsts.h"
#include "ganttresources.h"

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

namespace {

// The locale whose names the labels use; none while no language is applied.
std::optional<QLocale> InterfaceLocale()
{
    const int language = CurrentLanguageIndex();
    if (language < 0)
        return std::nullopt;
    return QLocale(LanguageCode(language));
}

} // namespace

const TFormatSettings& LabelFormatSettings()
{
    static std::optional<TFormatSettings> cached;
    static int cachedLanguage = -2;
    static QLocale cachedHelper;
    const TFormatSettings& helper = HelperFormatSettings();
    const int language = CurrentLanguageIndex();
    if (cached && cachedLanguage == language && cachedHelper == helper.Locale)
        return *cached;
    cached = helper;
    if (const std::optional<QLocale> names = InterfaceLocale()) {
        const TFormatSettings own = TFormatSettings::FromLocale(*names);
        cached->ShortDayNames = own.ShortDayNames;
        cached->LongDayNames = own.LongDayNames;
        cached->ShortMonthNames = own.ShortMonthNames;
        cached->LongMonthNames = own.LongMonthNames;
    }
    cachedLanguage = language;
    cachedHelper = helper.Locale;
    return *cached;
}

QString FormatLabelDateTime(QStringView Format, TDateTime Value)
{
    return FormatDateTime(Format, Value, LabelFormatSettings());
}

QString NarrowDayName(TDateTime Value)
{
    if (const std::optional<QLocale> names = InterfaceLocale())
        return names->standaloneDayName(DayOfTheWeek(Value), QLocale::NarrowFormat);
    return FormatLabelDateTime(u"ddd", Value).left(1);
}

QString NarrowMonthName(TDateTime Value)
{
    if (const std::optional<QLocale> names = InterfaceLocale())
        return names->standaloneMonthName(MonthOf(Value), QLocale::NarrowFormat);
    return FormatLabelDateTime(u"mmm", Value).left(1);
}
