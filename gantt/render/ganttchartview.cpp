/*
 * Maps dates to pixel columns on a time axis and back, in closed form, and keeps the axis settings
 * (unit, column width, start date, scroll range) consistent as they change. TUnitGrid computes the
 * unit starts that a GetNextTime or GetPrevTime walk would reach from a base date, and the date
 * conversions build a fresh grid from the current start date and mode on each call. Scroll bar
 * positions count units from a span that widens the scroll range with cached earliest and latest
 * bar dates. TProgressBarView narrows a row's vertical span to its progress band or to the rest of
 * the row and centres bars in it. Setters clear recorded time-scale units before the mapping
 * changes, then ask the owner to repaint.
 */
#include "ganttchartview.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "mathutil.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttchart.h"
#include "ganttsuite.h"
#include "gantttimescale.h"

namespace {

using tm_ = TGanttChartTimeMode;

// x values stay well inside int, so that painters may add offsets to them.
constexpr int64_t XLimit = int64_t(1) << 30;

// Clamps to plus or minus 2^30 before narrowing, so a date far from the base still gives an x that
// leaves room below INT_MAX for offsets.
int SaturateX(int64_t x)
{
    return static_cast<int>(std::clamp(x, -XLimit, XLimit));
}

// Months counted from year 0: the third month of year 2024 gives 2024 * 12 + 2 = 24290.
int64_t MonthIndex(TDateTime ADate)
{
    int y, m, d;
    DecodeDate(ADate, y, m, d);
    return int64_t(y) * 12 + (m - 1);
}

TDateTime MonthStart(int64_t AIndex)
{
    // Floor division, so a negative index still maps to a valid month: -1 gives year -1, and -1 -
    // (-12) + 1 = month 12.
    const int64_t year = AIndex >= 0 ? AIndex / 12 : -((-AIndex + 11) / 12);
    return EncodeDate(static_cast<int>(year), static_cast<int>(AIndex - year * 12) + 1, 1);
}

// The unit starts that a walk with GetNextTime and GetPrevTime reaches from a base date,
// without walking: Boundary(0) is the base, Boundary(k) the start reached after k steps
// forward (k > 0) or -k steps back (k < 0).
class TUnitGrid {
public:
    // Hours, days and weeks have a constant length and are reached by multiplication; months,
    // quarters and years leave FLength at 0 and take the calendar branch in Boundary.
    TUnitGrid(TDateTime ABase, tm_ AMode, int ADaySpace) : FBase(ABase), FMode(AMode)
    {
        switch (AMode) {
        case tm_::tmHour: FLength = 1.0 / 24.0; break;
        case tm_::tmDay: FLength = ADaySpace; break;
        case tm_::tmWeek: FLength = 7; break;
        default: FLength = 0; break;
        }
        int d;
        DecodeDate(ABase, FYear, FMonth, d);
        FMonthIndex = int64_t(FYear) * 12 + (FMonth - 1);
    }

    TDateTime Boundary(int64_t k) const
    {
        if (k == 0)
            return FBase;
        if (FLength > 0)
            return FBase + static_cast<double>(k) * FLength;
        switch (FMode) {
        case tm_::tmMonth:
            return MonthStart(FMonthIndex + k);
        case tm_::tmYear:
            return EncodeDate(static_cast<int>(FYear + k), 1, 1);
        default:
            break;
        }
        // Quarters: three months at a time from the base's month; the first step past
        // December lands on 1 January, the first step before January on 1 October, and the
        // walk runs on calendar quarters from there.
        if (k > 0) {
            // For a base in May, toJanuary = (12 - 5) / 3 + 1 = 3, so k = 1 and 2 give 1 August
            // and 1 November, k = 3 gives 1 January of the next year and k = 4 gives 1 April.
            const int64_t toJanuary = (12 - FMonth) / 3 + 1;
            if (k < toJanuary)
                return MonthStart(FMonthIndex + 3 * k);
            return MonthStart(int64_t(FYear + 1) * 12 + 3 * (k - toJanuary));
        }
        const int64_t back = -k;
        // For a base in May, toOctober = (5 - 1) / 3 + 1 = 2, so back = 1 gives 1 February, back =
        // 2 gives 1 October of the year before and back = 3 gives 1 July.
        const int64_t toOctober = (FMonth - 1) / 3 + 1;
        if (back < toOctober)
            return MonthStart(FMonthIndex - 3 * back);
        return MonthStart(int64_t(FYear - 1) * 12 + 9 - 3 * (back - toOctober));
    }

    // The smallest k >= 1 with Boundary(k) >= ADate, for a date after the base.
    int64_t IndexAfter(TDateTime ADate) const
    {
        int64_t k;
        switch (FMode) {
        // A date in the base's own month gives 0 here; the max below lifts it to 1, and
        // Boundary(1), the next first of a month, already lies after it.
        case tm_::tmMonth: k = MonthIndex(ADate) - FMonthIndex; break;
        case tm_::tmQuarter: k = (MonthIndex(ADate) - FMonthIndex) / 3; break;
        case tm_::tmYear: k = YearOf(ADate) - FYear; break;
        // Constant units: ceil of the distance in units, so 2.5 days after the base in plain day
        // mode gives 3.
        default: k = static_cast<int64_t>(std::ceil((ADate - FBase) / FLength)); break;
        }
        k = std::max<int64_t>(k, 1);
        // The estimate is off by a unit or two at most; the steps below settle it, and stop
        // should the boundaries ever stop growing.
        while (k > 1 && Boundary(k - 1) >= ADate)
            --k;
        while (Boundary(k) < ADate && Boundary(k + 1) > Boundary(k))
            ++k;
        return k;
    }

    // The smallest k >= 1 with Boundary(-k) <= ADate, for a date before the base.
    int64_t IndexBefore(TDateTime ADate) const
    {
        int64_t k;
        switch (FMode) {
        case tm_::tmMonth: k = FMonthIndex - MonthIndex(ADate); break;
        case tm_::tmQuarter: k = (FMonthIndex - MonthIndex(ADate)) / 3; break;
        case tm_::tmYear: k = FYear - YearOf(ADate); break;
        default: k = static_cast<int64_t>(std::ceil((FBase - ADate) / FLength)); break;
        }
        k = std::max<int64_t>(k, 1);
        while (k > 1 && Boundary(-(k - 1)) <= ADate)
            --k;
        while (Boundary(-k) > ADate && Boundary(-k - 1) < Boundary(-k))
            ++k;
        return k;
    }

    // x of ADate from the base with GanttCellWidth ACellWidth: whole columns up to the unit
    // that holds the date, then the part of that unit after the date taken off again.
    int64_t XOf(TDateTime ADate, int ACellWidth) const
    {
        if (ADate == FBase)
            return 0;
        if (ADate > FBase) {
            const int64_t k = IndexAfter(ADate);
            const TDateTime u = Boundary(k);
            return k * ACellWidth + Fraction(ACellWidth, ADate - u, u - Boundary(k - 1));
        }
        // Before the base the offset from the unit's start is zero or positive and is added to -k
        // columns: 0.5 days before the base gives -25 + 12 (12.5 rounded half to even) = -13.
        const int64_t k = IndexBefore(ADate);
        const TDateTime u = Boundary(-k);
        return -k * ACellWidth + Fraction(ACellWidth, ADate - u, Boundary(-k + 1) - u);
    }

private:
    // A unit of no length adds no fraction.
    static int64_t Fraction(int ACellWidth, double AOffset, double AUnitLength)
    {
        // The negated test also returns 0 for a NaN length.
        if (!(AUnitLength > 0))
            return 0;
        return RoundHalfEven64(ACellWidth * AOffset / AUnitLength);
    }

    TDateTime FBase;
    tm_ FMode;
    double FLength = 0;  // constant unit length in days; 0 for months, quarters and years
    int FYear = 0;
    int FMonth = 0;
    int64_t FMonthIndex = 0;
};

TDateTime MondayOfWeek(TDateTime ADate)
{
    // DayOfTheWeek counts Monday as 1, so a Sunday (7) steps back six days to its Monday.
    return DateOf(ADate) - (DayOfTheWeek(ADate) - 1);
}

} // namespace

// ---------------------------------------------------------------------------------------
// TProgressBarView

int TProgressBarView::BandHeight(int ATop, int ABottom) const
{
    if (FHeightMode == TProgressBarHeightMode::pbmFixedHeight)
        return FHeight;
    // The stored ratio is clamped first, so 150 acts as 100; a 30 per cent band of a 17-pixel row
    // is 5.1, rounded to 5.
    const int ratio = std::clamp(FRatioRowHeight, 0, 100);
    return RoundHalfEven((ABottom - ATop) * static_cast<double>(ratio) / 100.0);
}

namespace {

// Example: span 10 to 30 with a bar of 8 gives top max(10, 10 + 10 - 4) = 16 and bottom min(30,
// 24) = 24. A bar taller than the span keeps the top and is cut at the bottom.
void CentreBar(int& ATop, int& ABottom, int ABarHeight)
{
    const int span = ABottom - ATop;
    ATop = std::max(ATop, ATop + span / 2 - ABarHeight / 2);
    ABottom = std::min(ABottom, ATop + ABarHeight);
}

} // namespace

void TProgressBarView::AdjustProgressBarBand(int& ATop, int& ABottom, int ABarHeight) const
{
    if (FShowProgressBars) {
        const int h = BandHeight(ATop, ABottom);
        // Only a band thinner than the row narrows the span; a band as tall as the row or taller
        // leaves it whole.
        if (h < ABottom - ATop) {
            if (FAlignment == TProgressBarRowAlignment::pbaBottom)
                ATop = ABottom - h;
            else
                ABottom = ATop + h;
        }
    }
    // Without an owner the bar is always centred.
    const bool fullHeight = FOwner && FOwner->OptionsView()->ProgressBarMaxHeight();
    if (!fullHeight && ABarHeight > 0)
        CentreBar(ATop, ABottom, ABarHeight);
}

void TProgressBarView::RestOfRow(int& ATop, int& ABottom, int ABarHeight, bool AFullHeight) const
{
    if (FShowProgressBars) {
        const int h = BandHeight(ATop, ABottom);
        // The band comes off the aligned side: a bottom band of 5 in 10 to 30 leaves 10 to 25 for
        // the task bar.
        if (h < ABottom - ATop) {
            if (FAlignment == TProgressBarRowAlignment::pbaBottom)
                ABottom -= h;
            else
                ATop += h;
        }
    }
    if (!AFullHeight && ABarHeight > 0)
        CentreBar(ATop, ABottom, ABarHeight);
}

void TProgressBarView::AdjustTaskBarBand(int& ATop, int& ABottom, int ABarHeight) const
{
    RestOfRow(ATop, ABottom, ABarHeight, FOwner && FOwner->OptionsView()->TaskBarMaxHeight());
}

void TProgressBarView::AdjustDcaBarBand(int& ATop, int& ABottom, int ABarHeight) const
{
    RestOfRow(ATop, ABottom, ABarHeight, FOwner && FOwner->OptionsView()->DcaBarMaxHeight());
}

int TProgressBarView::GetSplitLinePos(int& ATop, int& ABottom) const
{
    // A height of -1 asks for the band only; the line is the edge of the remaining span that faces
    // the progress band.
    AdjustTaskBarBand(ATop, ABottom, -1);
    return FAlignment == TProgressBarRowAlignment::pbaBottom ? ABottom : ATop;
}

bool TProgressBarView::IsInProgressBand(int AY, int& ATop, int& ABottom) const
{
    if (!FShowProgressBars)
        return false;
    // ATop and ABottom come back narrowed to the band, so callers also get its bounds.
    AdjustProgressBarBand(ATop, ABottom, -1);
    return ATop <= AY && AY <= ABottom;
}

// ---------------------------------------------------------------------------------------
// TCustomTimeAxisView

// The axis holds the calendar's days, no more and no fewer.
static_assert(TCustomTimeAxisView::MinDate == CalendarMinDate && TCustomTimeAxisView::MaxDate == CalendarMaxDate);

TDateTime TCustomTimeAxisView::ClampDate(TDateTime X)
{
    // std::clamp would pass NaN through, because every comparison with it is false, hence this
    // test first.
    if (std::isnan(X))
        return MinDate;
    return std::clamp(X, MinDate, MaxDate);
}

TCustomTimeAxisView::TCustomTimeAxisView(TCustomGanttChart* AOwner)
    : FOwner(AOwner), FProgressBarView(std::make_unique<TProgressBarView>(AOwner))
{
    // The axis starts at 1 January of the current year, and the scroll range covers that year to
    // its last millisecond.
    const int year = HelperNow().date().year();
    FStartDate = EncodeDate(year, 1, 1);
    FScrollRangeStart = FStartDate;
    FScrollRangeEnd = EncodeDate(year, 12, 31) + EncodeTime(23, 59, 59, 999);
}

TCustomTimeAxisView::~TCustomTimeAxisView() = default;

void TCustomTimeAxisView::ClearTimeScaleUnits() const
{
    if (FOwner)
        FOwner->ClearTimeScaleUnits();
}

void TCustomTimeAxisView::UpdateChart() const
{
    if (FOwner)
        FOwner->Update();
}

void TCustomTimeAxisView::SyncScrollBar() const
{
    // Only a TGanttChart owner has a horizontal scroll bar to follow; a nil or other owner skips
    // this.
    if (auto* chart = dynamic_cast<TGanttChart*>(FOwner))
        chart->SyncHorzScrollBar(this);
}

TDateTime TCustomTimeAxisView::GetNextTime(TDateTime ADateTime, TGanttChartTimeMode ATimeMode) const
{
    int y, m, d;
    switch (ATimeMode) {
    case tm_::tmHour: return ADateTime + 1.0 / 24.0;
    case tm_::tmDay: return ADateTime + FDaySpace;
    case tm_::tmWeek: return ADateTime + 7;
    default: break;
    }
    // Calendar modes step from the first of the month and drop the day and time: the 15th of a
    // month gives the 1st of the next in month mode.
    DecodeDate(ADateTime, y, m, d);
    switch (ATimeMode) {
    case tm_::tmMonth: return m == 12 ? EncodeDate(y + 1, 1, 1) : EncodeDate(y, m + 1, 1);
    // A quarter step moves three months from any month, so a May date gives 1 August; only a step
    // past December lands on 1 January.
    case tm_::tmQuarter: return m + 3 > 12 ? EncodeDate(y + 1, 1, 1) : EncodeDate(y, m + 3, 1);
    // Year mode, and any mode not listed above, steps to 1 January of the next year.
    default: return EncodeDate(y + 1, 1, 1);
    }
}

TDateTime TCustomTimeAxisView::GetPrevTime(TDateTime ADateTime, TGanttChartTimeMode ATimeMode) const
{
    int y, m, d;
    switch (ATimeMode) {
    case tm_::tmHour: return ADateTime - 1.0 / 24.0;
    case tm_::tmDay: return ADateTime - FDaySpace;
    case tm_::tmWeek: return ADateTime - 7;
    default: break;
    }
    DecodeDate(ADateTime, y, m, d);
    switch (ATimeMode) {
    case tm_::tmMonth: return m == 1 ? EncodeDate(y - 1, 12, 1) : EncodeDate(y, m - 1, 1);
    case tm_::tmQuarter: return m - 3 < 1 ? EncodeDate(y - 1, 10, 1) : EncodeDate(y, m - 3, 1);
    // Year mode, and any mode not listed above, steps back to 1 January of the year before.
    default: return EncodeDate(y - 1, 1, 1);
    }
}

TDateTime TCustomTimeAxisView::TruncStartDate(TDateTime ADateTime, TGanttChartTimeMode ATimeMode) const
{
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    switch (ATimeMode) {
    case tm_::tmHour: return TruncToHour(ADateTime);
    case tm_::tmDay: return DateOf(ADateTime);
    case tm_::tmWeek: return MondayOfWeek(ADateTime);
    case tm_::tmMonth: return EncodeDate(y, m, 1);
    case tm_::tmQuarter: return StartOfQuarter(ADateTime);
    case tm_::tmYear: return EncodeDate(y, 1, 1);
    }
    // A mode outside the listed ones leaves the date unchanged.
    return ADateTime;
}

TDateTime TCustomTimeAxisView::GetTruncStart(TDateTime ADateTime, TGanttChartTimeMode ATimeMode) const
{
    const TDateTime start = TruncStartDate(ADateTime, ATimeMode);
    // A Wednesday the 2nd whose Monday fell on the 30th of the month before gives the Monday the
    // 7th, so a week column never starts in the month before its date.
    if (ATimeMode == tm_::tmWeek && MonthOf(start) != MonthOf(ADateTime))
        return start + 7;
    return start;
}

double TCustomTimeAxisView::DurationTimeMode() const
{
    switch (FTimeMode) {
    case tm_::tmHour: return 1.0 / 24.0;
    case tm_::tmDay: return FDaySpace;
    case tm_::tmWeek: return 7;
    case tm_::tmMonth: return 31;
    case tm_::tmQuarter: return 91;
    case tm_::tmYear: return 365;
    }
    return 1;
}

double TCustomTimeAxisView::TimeInUnit(TDateTime AValue) const
{
    int y, m, d;
    DecodeDate(AValue, y, m, d);
    switch (FTimeMode) {
    case tm_::tmHour: return 1.0 / 24.0;
    case tm_::tmDay: return FDaySpace;
    case tm_::tmWeek: return 7;
    case tm_::tmMonth: return DaysInAMonth(y, m);
    case tm_::tmQuarter: return DaysInQuarter(AValue);
    case tm_::tmYear: return IsLeapYear(y) ? 366 : 365;
    }
    return 1;
}

int TCustomTimeAxisView::GetXFromDate(TDateTime ADateTime, TGetXFromDateResultState& AResultState, int AMaxWidth,
                                      TDateTime aStartDate) const
{
    AResultState = TGetXFromDateResultState::rsNoResultLeft;
    // A zero base means StartDate; any other base is clamped the same way as the date.
    const TDateTime base = aStartDate == 0 ? FStartDate : ClampDate(aStartDate);
    const TDateTime date = ClampDate(ADateTime);
    // A date at or before the base gives 0 with rsNoResultLeft, so this method never returns a
    // negative x.
    if (!(date > base))
        return 0;
    const int x = SaturateX(TUnitGrid(base, FTimeMode, FDaySpace).XOf(date, FGanttCellWidth));
    // A limit of -1 means no limit; an x equal to the limit still counts as valid.
    AResultState = AMaxWidth != -1 && x > AMaxWidth ? TGetXFromDateResultState::rsNoResultRight
                                                    : TGetXFromDateResultState::rsValid;
    return x;
}

int TCustomTimeAxisView::GetXFromDate2(TDateTime ADateTime) const
{
    return SaturateX(TUnitGrid(FStartDate, FTimeMode, FDaySpace).XOf(ClampDate(ADateTime), FGanttCellWidth));
}

TDateTime TCustomTimeAxisView::GetDate(int AX) const
{
    if (AX <= 0)
        return FStartDate;
    const TUnitGrid grid(FStartDate, FTimeMode, FDaySpace);
    const int64_t cw = FGanttCellWidth;
    // Ceiling division: with width 25, AX 1 to 25 fall in column 1 and AX 26 in column 2.
    const int64_t unit = (AX + cw - 1) / cw;  // the column that holds AX, counted from 1
    // Columns after the one that holds the end of the range stand for its end.
    if (FStartDate >= MaxDate || unit > grid.IndexAfter(MaxDate))
        return MaxDate;
    const TDateTime from = grid.Boundary(unit - 1);
    const TDateTime to = grid.Boundary(unit);
    // Linear within the column: AX 30 at width 25 lies 5/25 of the way from Boundary(1) to
    // Boundary(2).
    return ClampDate(from + (to - from) * static_cast<double>(AX - (unit - 1) * cw) / static_cast<double>(cw));
}

int TCustomTimeAxisView::GetUnitCount(TDateTime AFrom, TDateTime ATo) const
{
    // AFrom is first moved to its unit start (in week mode possibly to the next Monday), so the
    // count is of whole units; an ATo not after that start gives 0.
    const TDateTime from = GetTruncStart(ClampDate(AFrom));
    const TDateTime to = ClampDate(ATo);
    if (!(to > from))
        return 0;
    return static_cast<int>(TUnitGrid(from, FTimeMode, FDaySpace).IndexAfter(to));
}

const TCustomTimeAxisView::TBarSpan& TCustomTimeAxisView::BarSpan() const
{
    // Without an owner the cache is reset and zeros are returned.
    if (!FOwner)
        return FBarSpan = TBarSpan{};
    const auto& rows = FOwner->AbsoluteRows();
    const uint64_t dates = TGanttBaseBar::DatesGeneration();
    const uint64_t version = FOwner->LinkLayoutVersion();
    // The cache holds while the bar-dates generation, the owner's link layout version and the row
    // count all match; the UINT64_MAX defaults make the first call recompute.
    if (FBarSpan.DatesGeneration == dates && FBarSpan.RowsVersion == version && FBarSpan.RowCount == rows.size())
        return FBarSpan;
    TBarSpan span{dates, version, rows.size(), 0, 0};
    for (const TGanttRow* row : rows) {
        const TDateTime start = row->GetStartDate();
        // Start dates of 0 or less count as none; the latest end starts at 0, so ends of 0 or less
        // never raise it.
        if (start > 0 && (span.First == 0 || start < span.First))
            span.First = start;
        span.Last = std::max(span.Last, row->GetEndDate());
    }
    return FBarSpan = span;
}

TDateTime TCustomTimeAxisView::GetFirstBarStart() const
{
    return BarSpan().First;
}

TDateTime TCustomTimeAxisView::GetLastBarEnd() const
{
    return BarSpan().Last;
}

void TCustomTimeAxisView::SetTimeMode(TGanttChartTimeMode Value)
{
    // The old start is kept so it can be moved to its unit start under the new mode; recorded
    // units are cleared before the mode changes.
    const TDateTime oldStart = FStartDate;
    ClearTimeScaleUnits();
    FTimeMode = Value;
    FStartDate = ClampDate(GetTruncStart(oldStart, Value));
    if (FOwner) {
        TGanttTimeScales* bands = FOwner->TimeScales();
        for (int i = 0; i < bands->Count(); ++i)
            bands->Items(i)->ApplyViewTimeMode(Value);
    }
    SyncScrollBar();
    UpdateChart();
}

void TCustomTimeAxisView::SetGanttCellWidth(int Value)
{
    // A width of at least 1 keeps the divisions by the cell width in GetDate and XOf away from
    // zero.
    FGanttCellWidth = std::max(Value, 1);
    ClearTimeScaleUnits();
    UpdateChart();
}

void TCustomTimeAxisView::SetDaySpace(int Value)
{
    // A DaySpace of at least 1 keeps day units at a positive length, which the distance estimate
    // in IndexAfter divides by.
    FDaySpace = std::max(Value, 1);
    ClearTimeScaleUnits();
    UpdateChart();
}

void TCustomTimeAxisView::SetStartDate(TDateTime Value)
{
    ClearTimeScaleUnits();
    TDateTime start = ClampDate(Value);
    if (FUseFixScrollRange) {
        // The range holds the dates between its two ends even when the end was set before the
        // start: clamped by one end and then by the other, the start would flip between them
        // on every save and open.
        const TDateTime low = std::min(FScrollRangeStart, FScrollRangeEnd);
        const TDateTime high = std::max(FScrollRangeStart, FScrollRangeEnd);
        if (Value < low)
            start = low;
        if (Value > high)
            start = high;
    }
    // A week of 30 December 1899 starts on the Monday before the axis begins.
    start = ClampDate(TruncStartDate(start, FTimeMode));
    // Without a fixed range, the range grows to hold the new start but never shrinks.
    if (!FUseFixScrollRange) {
        if (start < FScrollRangeStart)
            FScrollRangeStart = start;
        if (start > FScrollRangeEnd)
            FScrollRangeEnd = start;
    }
    FStartDate = start;
    SyncScrollBar();
    UpdateChart();
}

void TCustomTimeAxisView::SetProtStartDate(TDateTime Value)
{
    // Only clamped: no move to a unit start, no range check, no scroll bar sync and no repaint.
    FStartDate = ClampDate(Value);
}

void TCustomTimeAxisView::SetScrollRangeStart(TDateTime Value)
{
    // Range ends are only clamped; nothing here checks their order or repaints.
    FScrollRangeStart = ClampDate(Value);
}

void TCustomTimeAxisView::SetScrollRangeEnd(TDateTime Value)
{
    FScrollRangeEnd = ClampDate(Value);
}

namespace {

// Calendar units counted from year 0, for months, quarters and years.
int64_t CalendarUnitIndex(TDateTime ADate, tm_ AMode)
{
    const int64_t month = MonthIndex(ADate);
    switch (AMode) {
    // Floor division, so month -1 falls in quarter -1 rather than in quarter 0.
    case tm_::tmQuarter: return month >= 0 ? month / 3 : -((-month + 2) / 3);
    case tm_::tmYear: return YearOf(ADate);
    default: return month;
    }
}

TDateTime CalendarUnitStart(int64_t AIndex, tm_ AMode)
{
    switch (AMode) {
    case tm_::tmQuarter: return MonthStart(AIndex * 3);
    case tm_::tmYear: return EncodeDate(static_cast<int>(AIndex), 1, 1);
    default: return MonthStart(AIndex);
    }
}

int ClampToInt(double AValue)
{
    // Negative unit counts become 0, so a date before the span start maps to position 0.
    return static_cast<int>(std::clamp(AValue, 0.0, static_cast<double>(INT_MAX)));
}

} // namespace

TDateTime TCustomTimeAxisView::ScrollSpanStart() const
{
    const TDateTime first = GetFirstBarStart();
    // Only a positive earliest bar start that lies before the range widens it, taken to its unit
    // start so that position 0 stays a unit start.
    if (first > 0 && first < FScrollRangeStart)
        return ClampDate(TruncStartDate(first, FTimeMode));
    return FScrollRangeStart;
}

TDateTime TCustomTimeAxisView::ScrollSpanEnd() const
{
    // The latest bar end widens the span only when it lies after the range end.
    return std::max(FScrollRangeEnd, ClampDate(GetLastBarEnd()));
}

int TCustomTimeAxisView::UnitsFromRangeStart(TDateTime ADate, bool AWhole) const
{
    const TDateTime spanStart = ScrollSpanStart();
    const double days = ADate - spanStart;
    // AWhole truncates toward zero (2.9 gives 2); otherwise nearbyint rounds under the current
    // rounding mode, half to even by default (2.5 gives 2).
    auto units = [AWhole](double AValue) { return ClampToInt(AWhole ? std::trunc(AValue) : std::nearbyint(AValue)); };
    switch (FTimeMode) {
    case tm_::tmHour: return units(days * 24);
    case tm_::tmDay: return units(days);
    case tm_::tmWeek: return units(days / 7);
    default:
        // Calendar units are an index difference and ignore the day: from a span start in November
        // to a date in February counts 3 in month mode.
        return ClampToInt(static_cast<double>(CalendarUnitIndex(ADate, FTimeMode) -
                                              CalendarUnitIndex(spanStart, FTimeMode)));
    }
}

TDateTime TCustomTimeAxisView::ScrollPositionDate(int APosition) const
{
    const TDateTime s = ScrollSpanStart();
    TDateTime date;
    switch (FTimeMode) {
    case tm_::tmHour: date = s + APosition / 24.0; break;
    // Day mode drops the time of day from the position's date.
    case tm_::tmDay: date = std::trunc(s + APosition); break;
    // A week position lands on the Monday of the week that holds the date 7 * P days after the
    // span start.
    case tm_::tmWeek: date = MondayOfWeek(s + 7.0 * APosition); break;
    default:
        // P calendar units after the unit that holds the span start, at that unit's first day.
        date = CalendarUnitStart(CalendarUnitIndex(s, FTimeMode) + APosition, FTimeMode);
        break;
    }
    return ClampDate(date);
}

void TCustomTimeAxisView::SetShowTimeScaleAtBottom(bool Value)
{
    FShowTimeScaleAtBottom = Value;
    UpdateChart();
}

// ---------------------------------------------------------------------------------------
// TGanttChartView

void TGanttChartView::SetGanttDaySpace(int Value)
{
    // Stored only, raised to at least 1; the axis's own DaySpace is left unchanged.
    FGanttDaySpace = std::max(Value, 1);
}

void TGanttChartView::SetAOADaySpace(int Value)
{
    // Stored only, raised to at least 1, like the Gantt day space.
    FAOADaySpace = std::max(Value, 1);
}
