/*
 * Formats dates and times for the chart's texts, and caches the settings built from the helpers'
 * locale and from the interface language so that painting does not rebuild them for every label.
 * HelperFormatSettings is the base that plain formatting reads. LabelFormatSettings copies it and
 * lays the interface language's day and month names over it. ShortDateText keeps its own
 * per-thread table of recent day texts, which is emptied whenever the locale or the short format
 * changes.
 */
#include "ganttdatetext.h"

#include <array>
#include <limits>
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

QString ShortDateText(const QDate& ADate)
{
    const TLocaleDateFormats& formats = LocaleDateFormats();
    // An invalid date goes straight to the locale and is never kept in the table.
    if (!ADate.isValid())
        return formats.Locale.toString(ADate, formats.ShortDateFormat);
    struct TSlot {
        // The lowest possible day marks an empty slot, since no valid date has that Julian day.
        qint64 Day = std::numeric_limits<qint64>::min();
        QString Text;
    };
    // By day number, so that the days of a project take neighbouring places; emptied when the
    // helpers' locale changes.
    thread_local QLocale locale;
    thread_local QString format;
    thread_local std::array<TSlot, 512> recent;
    if (!(formats.Locale == locale) || formats.ShortDateFormat != format) {
        locale = formats.Locale;
        format = formats.ShortDateFormat;
        recent.fill(TSlot());
    }
    const qint64 day = ADate.toJulianDay();
    // The table is direct-mapped: the day modulo 512 picks the slot, so days 512 apart evict each
    // other. For example, day 2460000 and day 2460512 both land in slot 352.
    TSlot& slot = recent[static_cast<quint64>(day) % recent.size()];
    // A miss overwrites whatever day the slot held before.
    if (slot.Day != day) {
        slot.Day = day;
        slot.Text = formats.Locale.toString(ADate, formats.ShortDateFormat);
    }
    return slot.Text;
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
    // Both the language and the helpers' locale are compared, because the label settings are a
    // copy of the helper settings plus the language's names.
    if (cached && cachedLanguage == language && cachedHelper == helper.Locale)
        return *cached;
    // Starting from the helper settings keeps the numeric and order formats; only the four name
    // lists are replaced.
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
    // With a language applied, the locale's narrow standalone name is used. Otherwise the first
    // character of the abbreviated name from the label settings is used.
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
