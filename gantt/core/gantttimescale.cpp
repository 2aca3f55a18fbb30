/*
 * Builds one row of a Gantt chart's time header. GetUnitText turns a date into a cell label from
 * the time mode and format, and the helpers above it arrange numbers and unit words in the order
 * the current language uses. GetHintInfo builds a hint title, and for hours and days it also reads
 * the working state from the chart's base calendar. Painting cells runs as a pass:
 * BeginTimeUnitPass clears every mark, AddTimeUnit records or reuses a unit per cell rectangle and
 * date, and EndTimeUnitPass destroys the units left unmarked after the chart and layout drop them.
 * Each setter calls Changed, which updates the owning chart.
 */
#include "gantttimescale.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "ganttcalendar.h"
#include "ganttdatetext.h"
#include "gantthelpers.h"
#include "ganttlayout.h"
#include "ganttresources.h"
#include "ganttsuite.h"

namespace {

using tm_ = TGanttChartTimeMode;
using tmf = TGanttTimeFormat;

// Weeks run Monday to Sunday and belong to the month that holds their Thursday.
int WeekOfTheMonth(TDateTime ADate)
{
    // DayOfTheWeek counts Monday as 1, so this steps back to Monday and then forward three days. A
    // week whose Monday is the 29th and whose Thursday is the 2nd counts as week 1 of the
    // following month.
    const TDateTime thursday = DateOf(ADate) - (DayOfTheWeek(ADate) - 1) + 3;
    // Thursdays on days 1–7 give week 1 and days 8–14 give week 2; a Thursday on the 15th gives
    // (14)/7+1 = 3.
    return (DayOf(thursday) - 1) / 7 + 1;
}

TDateTime MondayOfWeek(TDateTime ADate)
{
    // A Sunday (day 7) steps back six days, so every day of a week maps to the same Monday.
    return DateOf(ADate) - (DayOfTheWeek(ADate) - 1);
}

QString Num(int value)
{
    return QString::number(value);
}

// How a language composes a label of a number or name with a unit word. The defaults (no
// language applied) write the parts as they come, with no blank; a language writes them in its
// own order: "December 2026", "2026年12月", "4. Quartal", "CW 5".
enum class TLabelOrder { Defaults, German, EastAsian, Other };

TLabelOrder LabelOrder()
{
    // Only the indexes listed map to German or East Asian ordering; any other applied language
    // falls to Other.
    switch (CurrentLanguageIndex()) {
    case -1: return TLabelOrder::Defaults;
    case 5: return TLabelOrder::German;
    case 1: case 2: case 8: case 9: return TLabelOrder::EastAsian;
    default: return TLabelOrder::Other;
    }
}

// Korean writes the year apart from the month or quarter; Chinese and Japanese join them.
QString EastAsianGap()
{
    return CurrentLanguageIndex() == 9 ? QStringLiteral(" ") : QString();
}

// A count with its unit word: week and quarter numbers. The defaults join them with
// ADefaultsJoin ("5. KW", "4Quartal").
QString Counted(int ANumber, TResId AWord, const QString& ADefaultsJoin = QString())
{
    // With ANumber 5 and the join ". ", the defaults give "5. " followed by the word. German
    // always uses ". " whatever ADefaultsJoin is, and Other puts the word first.
    const QString word = ResStr(AWord);
    switch (LabelOrder()) {
    case TLabelOrder::Defaults: return Num(ANumber) + ADefaultsJoin + word;
    case TLabelOrder::German: return Num(ANumber) + QStringLiteral(". ") + word;
    case TLabelOrder::EastAsian: return Num(ANumber) + word;
    case TLabelOrder::Other: break;
    }
    return word + u' ' + Num(ANumber);
}

// A short prefix and a count ("Q4", "Кв 4"); East Asian scripts put their own word after it.
QString Prefixed(int ANumber, TResId APrefix)
{
    const QString prefix = ResStr(APrefix);
    // A single ASCII letter such as "Q" sits directly against the number ("Q4"); any longer or
    // non-Latin prefix gets a blank.
    const bool latinLetter = prefix.size() == 1 && prefix[0].isLetter() && prefix[0].unicode() < 0x80;
    switch (LabelOrder()) {
    // With no language applied, the number comes before the prefix.
    case TLabelOrder::Defaults: return Num(ANumber) + prefix;
    case TLabelOrder::EastAsian:
        if (!latinLetter)
            return Num(ANumber) + prefix;
        break;
    default: break;
    }
    return prefix + (latinLetter ? QString() : QStringLiteral(" ")) + Num(ANumber);
}

// Year and month: the defaults' "2026JahrDezember" and "2026Jahr12Monat", East Asian
// "2026年12月", elsewhere the month's name and the year, or "12/2026" for the numeric form.
QString MonthOfYear(TDateTime ADate, bool ANumeric)
{
    const QString year = FormatLabelDateTime(u"yyyy", ADate);
    switch (LabelOrder()) {
    case TLabelOrder::Defaults:
        return ANumeric ? year + ResStr(TResId::rsTimeScaleYear) + FormatLabelDateTime(u"m", ADate) +
                              ResStr(TResId::rsTimeScaleMonth)
                        : year + ResStr(TResId::rsTimeScaleYear) + FormatLabelDateTime(u"mmmm", ADate);
    case TLabelOrder::EastAsian:
        return year + ResStr(TResId::rsTimeScaleYear) + EastAsianGap() + FormatLabelDateTime(u"m", ADate) +
               ResStr(TResId::rsTimeScaleMonth);
    default: break;
    }
    // The numeric form uses "m", so the month has no leading zero.
    return ANumeric ? FormatLabelDateTime(u"m", ADate) + u'/' + year : FormatLabelDateTime(u"mmmm", ADate) + u' ' + year;
}

// Year and quarter: the defaults' "2026Jahr4Quartal", East Asian "2026年4季度", elsewhere the
// quarter then the year.
QString QuarterOfYear(TDateTime ADate, int AQuarter)
{
    const QString year = FormatLabelDateTime(u"yyyy", ADate);
    switch (LabelOrder()) {
    case TLabelOrder::Defaults: return year + ResStr(TResId::rsTimeScaleYear) + Counted(AQuarter, TResId::rsTimeScaleQuarter);
    case TLabelOrder::EastAsian:
        return year + ResStr(TResId::rsTimeScaleYear) + EastAsianGap() + Counted(AQuarter, TResId::rsTimeScaleQuarter);
    default: break;
    }
    return Counted(AQuarter, TResId::rsTimeScaleQuarter) + u' ' + year;
}

QString StateWord(bool ANonWorking)
{
    return ResStr(ANonWorking ? TResId::rsNonWorkingTime : TResId::rsWorkingTime);
}

QString StateTag(bool ANonWorking)
{
    return ANonWorking ? QStringLiteral("NONWORKING") : QStringLiteral("WORKING");
}

// The description of a day with an exception: its caption and state when every hour is
// alike, otherwise one line per run of equal hours ("08:00 - 16:59 Arbeitszeit").
void SummariseDay(const TDayExWorkingInfoArr& ANonWorking, const QString& ACaption, QString& AStateTag,
                  QString& ADescription)
{
    const bool allOff = std::all_of(ANonWorking.begin(), ANonWorking.end(), [](bool b) { return b; });
    const bool allOn = std::none_of(ANonWorking.begin(), ANonWorking.end(), [](bool b) { return b; });
    // A day that mixes working and non-working hours gets no state tag.
    AStateTag = allOff ? StateTag(true) : (allOn ? StateTag(false) : QString());
    if (allOff || allOn) {
        ADescription = QStringLiteral(" '") + ACaption + QStringLiteral("' ") + StateWord(allOff);
        return;
    }
    QStringList lines;
    int from = 0;
    // h runs one step past the last hour, so h = 24 closes the final run. Hours 0–7 off, 8–16 on
    // and 17–23 off give three lines ending 07:59, 16:59 and 23:59.
    for (int h = 1; h <= 24; ++h) {
        if (h < 24 && ANonWorking[h] == ANonWorking[from])
            continue;
        const QChar zero = QLatin1Char('0');
        lines << QStringLiteral("%1:00 - %2:59 ").arg(from, 2, 10, zero).arg(h - 1, 2, 10, zero) +
                     StateWord(ANonWorking[from]);
        from = h;
    }
    // Lines are joined with CR LF.
    ADescription = lines.join(QStringLiteral("\r\n"));
}

} // namespace

// ---------------------------------------------------------------------------------------
// TGanttTimeScale

TGanttTimeScale::TGanttTimeScale(TGanttTimeScales* Collection)
    : FCollection(Collection), FHorzPos(InitialHorzPosSlots, FreeHorzPos)
{
}

// Units are forgotten by the chart and layout before the layout forgets the scale itself.
TGanttTimeScale::~TGanttTimeScale()
{
    ClearTimeUnits();
    if (TCustomGanttChart* chart = Owner())
        if (TGanttLayout* layout = chart->PaintLayout())
            layout->ForgetTimeScale(this);
}

size_t TGanttTimeScale::UnitKeyHash::operator()(const UnitKey& k) const
{
    // 0.0 and -0.0 compare equal and must hash alike.
    const uint64_t date = k.Date == 0 ? 0 : std::bit_cast<uint64_t>(k.Date);
    // The date's bit pattern starts the hash, and each rectangle edge is then mixed in one after
    // another, so equal keys hash alike.
    size_t h = std::hash<uint64_t>()(date);
    for (int v : {k.Rect.Left, k.Rect.Top, k.Rect.Right, k.Rect.Bottom})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

TCustomGanttChart* TGanttTimeScale::Owner() const
{
    return FCollection ? FCollection->GetOwner() : nullptr;
}

int TGanttTimeScale::Index() const
{
    // Without a collection, the index is -1.
    return FCollection ? FCollection->IndexOf(this) : -1;
}

QString TGanttTimeScale::GetDisplayName() const
{
    return QStringLiteral("Timescale %1 (%2)").arg(Index()).arg(TimeModeName(FTimeMode));
}

void TGanttTimeScale::Changed()
{
    if (TCustomGanttChart* chart = Owner())
        chart->Update();
}

void TGanttTimeScale::SetTimeMode(TGanttChartTimeMode Value)
{
    FTimeMode = Value;
    FVisibleTimeMode = Value;
    if (TCustomGanttChart* chart = Owner())
        FGanttChartViewTimeMode = chart->GanttViewTimeMode();
    Changed();
}

void TGanttTimeScale::ApplyViewTimeMode(TGanttChartTimeMode AViewTimeMode)
{
    // The view's move in enum positions is added to the scale's own mode. If the view moves two
    // positions, a scale set at position p shows p+2, clamped to the range tmHour..tmYear.
    const int shifted = static_cast<int>(FTimeMode) + static_cast<int>(AViewTimeMode) -
                        static_cast<int>(FGanttChartViewTimeMode);
    FVisibleTimeMode = static_cast<TGanttChartTimeMode>(
        std::clamp(shifted, static_cast<int>(tm_::tmHour), static_cast<int>(tm_::tmYear)));
}

// Each setter calls Changed even when the value is unchanged, so the chart is always asked to
// update.
void TGanttTimeScale::SetHeight(int Value) { FHeight = Value; Changed(); }
void TGanttTimeScale::SetColor(TColor Value) { FColor = Value; Changed(); }
void TGanttTimeScale::SetVisible(bool Value) { FVisible = Value; Changed(); }
void TGanttTimeScale::SetFont(const TFont& Value) { FFont.Assign(Value); Changed(); }
void TGanttTimeScale::SetDrawHorzLine(bool Value) { FDrawHorzLine = Value; Changed(); }
void TGanttTimeScale::SetDrawVertLine(bool Value) { FDrawVertLine = Value; Changed(); }
void TGanttTimeScale::SetFontAutoSize(bool Value) { FFontAutoSize = Value; Changed(); }
void TGanttTimeScale::SetTimeFormat(TGanttTimeFormat Value) { FTimeFormat = Value; Changed(); }
void TGanttTimeScale::SetDisplayFormat(const QString& Value) { FDisplayFormat = Value; Changed(); }

QString TGanttTimeScale::GetUnitText(TGanttChartTimeMode ATimeMode, TDateTime ADateTime) const
{
    const auto fmt = [ADateTime](QStringView format) { return FormatLabelDateTime(format, ADateTime); };
    // A non-empty display format overrides every mode and format choice below.
    if (!FDisplayFormat.isEmpty())
        return fmt(FDisplayFormat);

    const QString year = fmt(u"yyyy");
    // Months 1–3 give quarter 1 and months 10–12 give quarter 4.
    const int quarter = (MonthOf(ADateTime) - 1) / 3 + 1;
    switch (ATimeMode) {
    case tm_::tmHour:
        switch (FTimeFormat) {
        case tmf::tmfHourStandard: return fmt(u"h");
        case tmf::tmfHourAMPM: return fmt(u"h AM/PM");
        default: return fmt(u"hh:00");
        }
    case tm_::tmDay:
        switch (FTimeFormat) {
        case tmf::tmfDayFull: return fmt(u"dddd");
        case tmf::tmfDayShort: return NarrowDayName(ADateTime);
        case tmf::tmfDayOfYear: return Num(DayOfTheYear(ADateTime));
        case tmf::tmfDayOfMonth: return fmt(u"d");
        case tmf::tmfDayOfWeek: return Num(DayOfTheWeek(ADateTime));
        case tmf::tmfDayOfWeekChina: return ChineseWeekdayName(ADateTime);
        // The default day label is the first two characters of the short day name, a blank and the
        // day number.
        default: return fmt(u"ddd").left(2) + QLatin1Char(' ') + fmt(u"d");
        }
    case tm_::tmWeek:
        switch (FTimeFormat) {
        case tmf::tmfWeekYear: return Counted(WeekOfTheYear(ADateTime), TResId::rsCalendarWeekPrefix, QStringLiteral(". "));
        case tmf::tmfWeekYearNr: return Num(WeekOfTheYear(ADateTime));
        case tmf::tmfWeekMonth: return Counted(WeekOfTheMonth(ADateTime), TResId::rsWeekPrefix, QStringLiteral(". "));
        case tmf::tmfWeekMonthNr: return Num(WeekOfTheMonth(ADateTime));
        // The default week label is the date of the week's Monday, whichever day ADateTime is.
        default: return FormatLabelDateTime(u"ddddd", MondayOfWeek(ADateTime));
        }
    case tm_::tmMonth:
        switch (FTimeFormat) {
        case tmf::tmfMonthFull: return fmt(u"mmmm");
        case tmf::tmfMonthMedium: return fmt(u"mmm");
        case tmf::tmfMonthShort: return NarrowMonthName(ADateTime);
        case tmf::tmfMonthFullYear: return MonthOfYear(ADateTime, false);
        case tmf::tmfMonthMediumYear: return year + u'.' + fmt(u"mm");
        case tmf::tmfMonthShortYear: return year + u'.' + NarrowMonthName(ADateTime);
        case tmf::tmfMonthNumber: return fmt(u"m");
        case tmf::tmfMonthFullYearM: return MonthOfYear(ADateTime, true);
        default: return fmt(u"yyyy m");
        }
    case tm_::tmQuarter:
        switch (FTimeFormat) {
        case tmf::tmfQuarterFull: return Counted(quarter, TResId::rsTimeScaleQuarter);
        case tmf::tmfQuarterShort: return Prefixed(quarter, TResId::rsQuarterPrefix);
        case tmf::tmfQuarterShortYear: return year + u'.' + Num(quarter);
        case tmf::tmfQuarterRoman: {
            // quarter is 1..4 here, so quarter - 1 indexes the four entries.
            static const char16_t* const roman[] = {u"I", u"II", u"III", u"IV"};
            return QString::fromUtf16(roman[quarter - 1]);
        }
        case tmf::tmfQuarterChina: {
            static const char16_t* const china[] = {u"一季度", u"二季度", u"三季度", u"四季度"};
            return QString::fromUtf16(china[quarter - 1]);
        }
        default: return QuarterOfYear(ADateTime, quarter);
        }
    case tm_::tmYear:
        switch (FTimeFormat) {
        case tmf::tmfNone: return QString();
        case tmf::tmfYearShort: return fmt(u"yy");
        case tmf::tmfYearFullChina: return year + QStringLiteral("年");
        default: return year;
        }
    }
    // A mode not handled by the switch yields an empty label.
    return QString();
}

void TGanttTimeScale::GetHintInfo(TDateTime ADateTime, QString& ATitle, QString& AStateTag,
                                  QString& ADescription) const
{
    // The outputs are cleared first, so the return without an owner leaves all three empty.
    ATitle.clear();
    AStateTag.clear();
    ADescription.clear();
    if (!Owner())
        return;
    const auto fmt = [](QStringView format, TDateTime date) { return FormatLabelDateTime(format, date); };
    // The hint follows the visible mode, while GetUnitText takes its mode as an argument.
    switch (FVisibleTimeMode) {
    case tm_::tmHour: {
        ATitle = ResStr(TResId::rsTimeScaleHour) + u' ' + DateTimeToStr(ADateTime);
        // Without a calendar or an exception at that hour, the hour counts as working.
        ADescription = StateWord(false);
        AStateTag = StateTag(false);
        TGanttCalendar* calendar = Owner()->BaseCalendar();
        const TDateTime hour = TruncToHour(ADateTime);
        const int day = static_cast<int>(DateOf(hour));
        TBaseDateException* exception = calendar ? calendar->GetException(day, HourOf(hour)) : nullptr;
        if (exception) {
            TDayExeptionInfoArr ids{};
            TDayExWorkingInfoArr nonWorking{};
            calendar->GetHours2(day, ids, nonWorking);
            // The state comes from the per-hour non-working flags for that hour, not from the
            // exception alone.
            const bool off = nonWorking[static_cast<size_t>(HourOf(hour))];
            ADescription = u'\'' + ShownCategoryCaption(exception->GetCaption(hour)) + QStringLiteral("' ") + StateWord(off);
            AStateTag = StateTag(off);
        }
        break;
    }
    case tm_::tmDay: {
        ATitle = fmt(u"dddd", ADateTime) + u' ' + fmt(u"ddddd", ADateTime);
        ADescription = StateWord(false);
        AStateTag = StateTag(false);
        TGanttCalendar* calendar = Owner()->BaseCalendar();
        const int day = static_cast<int>(DateOf(ADateTime));
        // An exception may cover any hour of the day, not only its first.
        for (int h = 0; calendar && h < 24; ++h) {
            TBaseDateException* exception = calendar->GetException(day, h);
            if (!exception)
                continue;
            TDayExeptionInfoArr ids{};
            TDayExWorkingInfoArr nonWorking{};
            calendar->GetHours2(day, ids, nonWorking);
            // The caption is read at the hour where the exception was found; h = 6 gives day +
            // 0.25.
            SummariseDay(nonWorking, ShownCategoryCaption(exception->GetCaption(day + h / 24.0)), AStateTag, ADescription);
            break;
        }
        break;
    }
    case tm_::tmWeek: {
        // The title runs from ADateTime's own day to that week's Sunday (Monday + 6).
        const TDateTime sunday = MondayOfWeek(ADateTime) + 6;
        ATitle = ResStr(TResId::rsTimeScaleWeek) + u' ' + fmt(u"ddd", ADateTime) + u' ' + fmt(u"ddddd", ADateTime) +
                 ResStr(TResId::rsHintTo) + fmt(u"ddd", sunday) + u' ' + fmt(u"ddddd", sunday);
        break;
    }
    case tm_::tmMonth:
        ATitle = ResStr(TResId::rsTimeScaleMonth) + u' ' + fmt(u"mmmm yyyy", ADateTime);
        break;
    case tm_::tmQuarter: {
        const TDateTime start = StartOfQuarter(ADateTime);
        const int quarter = (MonthOf(start) - 1) / 3 + 1;
        // With no language applied, the title is the quarter number, ". ", the quarter word and
        // the year of the quarter's start.
        ATitle = LabelOrder() == TLabelOrder::Defaults
                     ? Num(quarter) + QStringLiteral(". ") + ResStr(TResId::rsTimeScaleQuarter) + u' ' + fmt(u"yyyy", start)
                     : QuarterOfYear(start, quarter);
        break;
    }
    case tm_::tmYear:
        ATitle = ResStr(TResId::rsTimeScaleYear);
        break;
    }
}

TCustomGanttChart* TGanttTimeScaleTimeUnit::Owner() const
{
    return FTimeScale ? FTimeScale->Owner() : nullptr;
}

TGanttTimeScaleTimeUnit* TGanttTimeScale::AddTimeUnit(const TRect& ARect, TDateTime ADateTime)
{
    // The key is the rectangle and the date, so painting the same cell again returns the existing
    // unit. Either way it is marked as drawn, so EndTimeUnitPass keeps it.
    auto [it, added] = FUnitKeys.try_emplace(UnitKey{ARect, ADateTime});
    it->second.Drawn = true;
    if (!added)
        return it->second.Unit;
    auto unit = std::make_unique<TGanttTimeScaleTimeUnit>(this, ADateTime);
    SetPaintedRect(unit.get(), ARect);
    it->second.Unit = unit.get();
    // The list owns the unit, and the map holds only a pointer to it.
    FGanttTimeScaleUnitList.push_back(std::move(unit));
    return it->second.Unit;
}

void TGanttTimeScale::ForgetUnit(TGanttTimeScaleTimeUnit* AUnit)
{
    if (TCustomGanttChart* chart = Owner()) {
        // The chart and layout drop their references before the unit is destroyed.
        chart->DestroyObjCheck(AUnit);
        if (TGanttLayout* layout = chart->PaintLayout())
            layout->ForgetTimeUnit(AUnit);
    }
}

void TGanttTimeScale::ClearTimeUnits()
{
    while (!FGanttTimeScaleUnitList.empty()) {
        // The unit is forgotten first, and pop_back then destroys it.
        ForgetUnit(FGanttTimeScaleUnitList.back().get());
        FGanttTimeScaleUnitList.pop_back();
    }
    FUnitKeys.clear();
}

void TGanttTimeScale::BeginTimeUnitPass()
{
    for (auto& entry : FUnitKeys)
        entry.second.Drawn = false;
    FInUnitPass = true;
}

void TGanttTimeScale::EndTimeUnitPass()
{
    // Without a matching BeginTimeUnitPass, nothing is dropped, because the marks were never
    // cleared.
    if (!FInUnitPass)
        return;
    FInUnitPass = false;
    std::unordered_set<const TGanttTimeScaleTimeUnit*> gone;
    for (auto it = FUnitKeys.begin(); it != FUnitKeys.end();) {
        if (it->second.Drawn) {
            ++it;
            continue;
        }
        // The unit is forgotten and its key erased here, but the unit itself is destroyed only by
        // the erase_if below.
        ForgetUnit(it->second.Unit);
        gone.insert(it->second.Unit);
        it = FUnitKeys.erase(it);
    }
    // Units keep the order in which they were first drawn.
    if (!gone.empty())
        std::erase_if(FGanttTimeScaleUnitList, [&gone](const std::unique_ptr<TGanttTimeScaleTimeUnit>& unit) {
            return gone.count(unit.get()) != 0;
        });
}

void TGanttTimeScale::AddHorzPos(int X)
{
    if (HorzPosExists(X))
        return;
    // When every slot is used, the array grows by HorzPosGrowth slots, each set to FreeHorzPos.
    if (FHorzPosUsed == HorzPosSlots())
        FHorzPos.resize(FHorzPos.size() + HorzPosGrowth, FreeHorzPos);
    // Slots are only ever freed all at once, so the first free slot follows the used ones.
    FHorzPos[FHorzPosUsed++] = X;
    FHorzPosSet.insert(X);
}

bool TGanttTimeScale::HorzPosExists(int X) const
{
    // Unused slots hold FreeHorzPos, so asking for that value reports whether a free slot remains.
    if (X == FreeHorzPos)
        return FHorzPosUsed < HorzPosSlots();
    return FHorzPosSet.count(X) != 0;
}

void TGanttTimeScale::ClearHorzPos()
{
    // Only the used slots are reset; the array keeps its size.
    std::fill(FHorzPos.begin(), FHorzPos.begin() + FHorzPosUsed, FreeHorzPos);
    FHorzPosUsed = 0;
    FHorzPosSet.clear();
}
