#pragma once

// The time axis of a diagram: which date stands at the left edge of the chart area, which
// unit one column stands for and how wide a column is. TGanttChartView serves the Gantt
// chart, TAOAChartView2 the time-scaled AOA diagram. Positions are pixels from the left
// edge of the chart area.
//
// Dates on the axis lie in 0 .. 73405 (30 December 1899 .. 21 December 2100); setters and
// conversions clamp others to that range. Date to x and back are computed in closed form,
// at the same cost wherever the date lies.

#include <cstdint>
#include <memory>

#include "datetime.h"
#include "enumnames.h"
#include "ganttconsts.h"
#include "object.h"

class TCustomGanttChart;

// The rows (absolute indices, -1 for none) and dates (0 for none) of a range picked in the
// Gantt view.
struct TGanttRangeSelector {
    int StartRow = -1;
    int EndRow = -1;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    bool Visible = false;
};

DECLARE_NAMED_ENUM(TProgressBarHeightMode, pbmFixedHeight, pbmRatioRowHeight)
DECLARE_NAMED_ENUM(TProgressBarRowAlignment, pbaTop, pbaBottom)

// How progress bars share a row with task bars: a band at the top or bottom of each row.
// The band operations take the vertical span of a row and narrow it; a bar height of -1 (or
// any height up to 0) asks for the band only.
class TProgressBarView : public TObject {
public:
    explicit TProgressBarView(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

    bool ShowProgressBars() const { return FShowProgressBars; }
    void SetShowProgressBars(bool Value) { FShowProgressBars = Value; }
    TProgressBarHeightMode HeightMode() const { return FHeightMode; }
    void SetHeightMode(TProgressBarHeightMode Value) { FHeightMode = Value; }
    // Band height in pixels with pbmFixedHeight.
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    // Band height in per cent of the row with pbmRatioRowHeight (counted within 0 .. 100).
    int RatioRowHeight() const { return FRatioRowHeight; }
    void SetRatioRowHeight(int Value) { FRatioRowHeight = Value; }
    TProgressBarRowAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TProgressBarRowAlignment Value) { FAlignment = Value; }
    bool ShowGridProgressSplitLine() const { return FShowGridProgressSplitLine; }
    void SetShowGridProgressSplitLine(bool Value) { FShowGridProgressSplitLine = Value; }

    // The span becomes the progress band (when progress bars are shown), then a bar of
    // ABarHeight is centred in it unless the options keep progress bars at full height.
    void AdjustProgressBarBand(int& ATop, int& ABottom, int ABarHeight) const;
    // The span becomes the rest of the row beside the progress band, then the bar is centred
    // unless the options keep task bars at full height.
    void AdjustTaskBarBand(int& ATop, int& ABottom, int ABarHeight) const;
    // As AdjustTaskBarBand, with the options' setting for DCA bars.
    void AdjustDcaBarBand(int& ATop, int& ABottom, int ABarHeight) const;
    // The y of the line between the two bands.
    int GetSplitLinePos(int& ATop, int& ABottom) const;
    // AY lies in the progress band of the span; False when progress bars are hidden.
    bool IsInProgressBand(int AY, int& ATop, int& ABottom) const;

private:
    int BandHeight(int ATop, int ABottom) const;
    void RestOfRow(int& ATop, int& ABottom, int ABarHeight, bool AFullHeight) const;

    TCustomGanttChart* FOwner;
    bool FShowProgressBars = true;
    TProgressBarHeightMode FHeightMode = TProgressBarHeightMode::pbmRatioRowHeight;
    int FHeight = 5;
    int FRatioRowHeight = 30;
    TProgressBarRowAlignment FAlignment = TProgressBarRowAlignment::pbaBottom;
    bool FShowGridProgressSplitLine = true;
};

// What the Gantt and the AOA view share.
class TCustomTimeAxisView : public TObject {
public:
    static constexpr TDateTime MinDate = 0;
    static constexpr TDateTime MaxDate = 73405;
    // Limits a date to MinDate .. MaxDate (a value that is not a number gives MinDate).
    static TDateTime ClampDate(TDateTime X);

    // The owner may be nil: the view then only maps dates.
    explicit TCustomTimeAxisView(TCustomGanttChart* AOwner);
    ~TCustomTimeAxisView() override;
    TCustomTimeAxisView(const TCustomTimeAxisView&) = delete;
    TCustomTimeAxisView& operator=(const TCustomTimeAxisView&) = delete;

    TCustomGanttChart* Owner() const { return FOwner; }

    // The unit of one column. Setting it moves the start date to the start of its unit and
    // shifts the visible unit of every time-scale band by the same number of units.
    TGanttChartTimeMode TimeMode() const { return FTimeMode; }
    void SetTimeMode(TGanttChartTimeMode Value);
    // Width of a column in pixels, at least 1.
    int GanttCellWidth() const { return FGanttCellWidth; }
    void SetGanttCellWidth(int Value);
    // Days per column in day mode, at least 1.
    int DaySpace() const { return FDaySpace; }
    void SetDaySpace(int Value);

    // The date at the left edge. SetStartDate moves it to the start of its unit, keeps it in
    // the scroll range (UseFixScrollRange) or widens the range to hold it;
    // SetProtStartDate stores any date unchanged.
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime Value);
    void SetProtStartDate(TDateTime Value);
    TDateTime ScrollRangeStart() const { return FScrollRangeStart; }
    void SetScrollRangeStart(TDateTime Value);
    TDateTime ScrollRangeEnd() const { return FScrollRangeEnd; }
    void SetScrollRangeEnd(TDateTime Value);
    bool UseFixScrollRange() const { return FUseFixScrollRange; }
    void SetUseFixScrollRange(bool Value) { FUseFixScrollRange = Value; }
    bool SmoothScrolling() const { return FSmoothScrolling; }
    void SetSmoothScrolling(bool Value) { FSmoothScrolling = Value; }
    // The time scale is drawn a second time below the rows.
    bool ShowTimeScaleAtBottom() const { return FShowTimeScaleAtBottom; }
    void SetShowTimeScaleAtBottom(bool Value);
    TProgressBarView* ProgressBarView() const { return FProgressBarView.get(); }
    // The kind of bar that a drag in an empty part of the chart area creates.
    TCreateNewBarType DragNewBarType() const { return FDragNewBarType; }
    void SetDragNewBarType(TCreateNewBarType Value) { FDragNewBarType = Value; }
    // Raised while an indicator item scrolls to a row's bar; nothing reads it.
    bool SkipMonthCheck() const { return FSkipMonthCheck; }
    void SetSkipMonthCheck(bool Value) { FSkipMonthCheck = Value; }
    // The rows and dates picked with the mouse.
    TGanttRangeSelector* GanttSelectorRect() { return &FGanttSelectorRect; }

    // Unit starts: the full hour, midnight, a Monday, the first of a month, of a quarter
    // (January, April, July, October) or of a year. Hour, day and week steps keep the time
    // of day; a day step is DaySpace days.
    TDateTime GetNextTime(TDateTime ADateTime, TGanttChartTimeMode ATimeMode) const;
    TDateTime GetNextTime(TDateTime ADateTime) const { return GetNextTime(ADateTime, FTimeMode); }
    TDateTime GetPrevTime(TDateTime ADateTime, TGanttChartTimeMode ATimeMode) const;
    TDateTime GetPrevTime(TDateTime ADateTime) const { return GetPrevTime(ADateTime, FTimeMode); }
    // Start of the unit that holds the date; in week mode the Monday of its ISO week, or the
    // Monday after when that Monday lies in another month than the date.
    TDateTime GetTruncStart(TDateTime ADateTime, TGanttChartTimeMode ATimeMode) const;
    TDateTime GetTruncStart(TDateTime ADateTime) const { return GetTruncStart(ADateTime, FTimeMode); }
    // Nominal length of one unit in days: 1/24, DaySpace, 7, 31, 91, 365.
    double DurationTimeMode() const;
    // Length of the unit that holds AValue in days: 1/24, DaySpace, 7, the days of its
    // month, quarter or year.
    double TimeInUnit(TDateTime AValue) const;

    // x of ADateTime measured from aStartDate (StartDate when it is 0) with a width limit
    // (-1: none). AResultState: rsNoResultLeft when the date is not after the base (x is 0),
    // rsNoResultRight when x exceeds the limit, rsValid otherwise.
    int GetXFromDate(TDateTime ADateTime, TGetXFromDateResultState& AResultState, int AMaxWidth,
                     TDateTime aStartDate) const;
    // x of ADateTime from StartDate without a limit, negative before it: whole columns up to
    // the unit that holds the date, less the part of that unit after the date (rounded half
    // to even).
    int GetXFromDate2(TDateTime ADateTime) const;
    int GetXFromDate2_DCA(TDateTime ADateTime) const { return GetXFromDate2(ADateTime); }
    // The start of the last unit that the chart area's paint walked; 0 before a paint.
    TDateTime GetRightMostVisibleDate() const { return FCurrentRightMistVisibleDate; }
    // The date at AX, the inverse of GetXFromDate2 (StartDate for AX < 0): the unit at AX,
    // interpolated over that unit's span.
    TDateTime GetDate(int AX) const;
    // Units from the start of the unit that holds AFrom until one starts at or after ATo.
    int GetUnitCount(TDateTime AFrom, TDateTime ATo) const;

    // --- Positions of the horizontal scroll bar ---------------------------------------------
    // The span the scroll bar covers: the scroll range, widened to hold every bar of the
    // project (from the start of the unit of the earliest bar start to the latest bar end),
    // so that no bar lies out of reach. The range itself, what the user set and the project
    // file keeps, does not change.
    TDateTime ScrollSpanStart() const;
    TDateTime ScrollSpanEnd() const;
    // Position P stands for the start date P units after ScrollSpanStart; months, quarters
    // and years are counted on the calendar, so that no unit is skipped or met twice.
    // ScrollRangeUnits: the units from ScrollSpanStart to ScrollSpanEnd.
    int ScrollRangeUnits() const { return UnitsFromRangeStart(ScrollSpanEnd(), true); }
    TDateTime ScrollPositionDate(int APosition) const;
    // The position of a start date at or after ScrollSpanStart.
    int ScrollPositionOf(TDateTime ADate) const { return UnitsFromRangeStart(ADate, false); }

    // The earliest positive start and the latest end over the bars of all rows; 0 without
    // such a bar. Kept until a bar's dates or the row lists change: the scroll span reads them
    // on every paint, and a walk over every row would make a paint cost the project's size.
    TDateTime GetFirstBarStart() const;
    TDateTime GetLastBarEnd() const;

protected:
    // The mapping changes: recorded time-scale units are stale.
    void ClearTimeScaleUnits() const;
    void UpdateChart() const;
    // The chart's horizontal scroll bar follows a new start date or unit.
    void SyncScrollBar() const;
    // Units from ScrollSpanStart to a date: whole ones, or rounded to the nearest (hours,
    // days and weeks); calendar units are always counted whole.
    int UnitsFromRangeStart(TDateTime ADate, bool AWhole) const;
    // Start of the unit as the start date takes it: like GetTruncStart, but a week starts on
    // the Monday of its ISO week.
    TDateTime TruncStartDate(TDateTime ADateTime, TGanttChartTimeMode ATimeMode) const;

    TCustomGanttChart* FOwner;
    TGanttChartTimeMode FTimeMode = TGanttChartTimeMode::tmDay;

private:
    struct TBarSpan {
        uint64_t DatesGeneration = UINT64_MAX;
        uint64_t RowsVersion = UINT64_MAX;
        size_t RowCount = 0;
        TDateTime First = 0;
        TDateTime Last = 0;
    };
    const TBarSpan& BarSpan() const;
    mutable TBarSpan FBarSpan;

protected:
    int FGanttCellWidth = 25;
    TDateTime FStartDate = 0;
    TDateTime FScrollRangeStart = 0;
    TDateTime FScrollRangeEnd = 0;
    bool FUseFixScrollRange = false;
    bool FSmoothScrolling = true;
    bool FShowTimeScaleAtBottom = false;
    std::unique_ptr<TProgressBarView> FProgressBarView;
    TCreateNewBarType FDragNewBarType = TCreateNewBarType::nbTaskBar;
    int FDaySpace = 1;
    bool FSkipMonthCheck = false;
    TGanttRangeSelector FGanttSelectorRect;

public:
    // Written by the chart area's paint.
    TDateTime FCurrentRightMistVisibleDate = 0;
};

// The time axis of the Gantt chart (the chart's GanttChartView).
class TGanttChartView : public TCustomTimeAxisView {
public:
    explicit TGanttChartView(TCustomGanttChart* AOwner) : TCustomTimeAxisView(AOwner) {}

    // The day spaces the chart gives this view when it switches to the Gantt or the AOA
    // graph type; at least 1.
    int GanttDaySpace() const { return FGanttDaySpace; }
    void SetGanttDaySpace(int Value);
    int AOADaySpace() const { return FAOADaySpace; }
    void SetAOADaySpace(int Value);

private:
    int FGanttDaySpace = 1;
    int FAOADaySpace = 1;
};

// The time axis of the time-scaled AOA diagram (the chart's AOAChartView).
class TAOAChartView2 : public TCustomTimeAxisView {
public:
    explicit TAOAChartView2(TCustomGanttChart* AOwner) : TCustomTimeAxisView(AOwner) {}

    static TDateTime ClampAOADate(TDateTime X) { return ClampDate(X); }
    // New planned bars get their AOA activity (the data controller reads it).
    bool AutoCreateAOABars() const { return FAutoCreateAOABars; }
    void SetAutoCreateAOABars(bool Value) { FAutoCreateAOABars = Value; }

private:
    bool FAutoCreateAOABars = true;
};
