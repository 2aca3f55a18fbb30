#pragma once

// Filling grid cells downwards from a selected range, the way a spreadsheet does when the
// picker square at the corner of the selection frame is dragged: per column the source cells
// are either repeated or continued as a series (whole numbers, days with time, dates, day
// names, month names). A value written into an automatic start, end or duration column also
// reschedules that row's bars.

#include <QVariant>
#include <vector>

#include "ganttconsts.h"
#include "object.h"

class TCustomGanttChart;

// The kind of series found in a column's source cells. afdtEmpty is never produced.
enum class TAutoFillDataType {
    afdtUnknown,
    afdtEmpty,
    afdtInteger,
    afdtDay,
    afdtDate,
    afdtLongDayNames,
    afdtShortDayNames,
    afdtLongMonthNames,
    afdtShortMonthNames
};

// Copy the source cells cyclically, or continue their series.
enum class TAutoDillValueAction { afvRepeat, afvLinear };

// One filled column. Rows are places in the chart's visible rows, as in selection ranges.
struct TColumnAutoFillData {
    int AColumnIndex = -1;
    int ARowFrom = -1;   // first source row
    int ARowTo = -1;     // last source row
    int ARowFillTo = -1; // the rows ARowTo + 1 .. ARowFillTo are written
    TAutoFillDataType DataType = TAutoFillDataType::afdtUnknown;
    TAutoDillValueAction ValueAction = TAutoDillValueAction::afvRepeat;
    // The running value of the series: the last source value, then each new value; null
    // while the column repeats.
    QVariant AValue;
    // The step in whole numbers, days or name positions.
    int AValInc = 0;
};

class TGanttRangeAutoFill : public TObject {
public:
    explicit TGanttRangeAutoFill(TCustomGanttChart* AOwner);

    // ARangeFrom is the selection before the picker drag (the source), ARangeTo the selection
    // after it. Only a drag downwards fills, each column that is not read-only; the fill is
    // one undo entry "Zelleninhalt automatisch füllen", recorded only when some cell is
    // written. Rows beyond the visible rows are left alone.
    void AutoFill(const TSelectionRange& ARangeFrom, const TSelectionRange& ARangeTo);

    // The columns of the last AutoFill.
    const std::vector<TColumnAutoFillData>& AutoFillColumns() const { return FAutoFillColumns; }

private:
    void Analyse(TColumnAutoFillData& AData) const;
    void Fill(TColumnAutoFillData& AData);

    TCustomGanttChart* FOwner;
    std::vector<TColumnAutoFillData> FAutoFillColumns;
};
