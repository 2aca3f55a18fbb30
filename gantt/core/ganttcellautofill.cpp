/*
 * Fills grid cells downwards from a source range of visible rows, one column at a time. AutoFill
 * makes an entry for each writable column. Analyse reads that column's source texts and picks
 * either a series kind with a constant step or plain repetition. Fill then writes each target row
 * with the source cell it cycles to, or with the next value from NextValue. Values written into a
 * dated column go to Schedule, which can move the row's bars; all writes happen inside one chart
 * update and one undo block.
 */
#include "ganttcellautofill.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ganttcell.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

namespace {

using DT = TAutoFillDataType;
using ET = TGanttColumnEditorType;

// Day names by the positions of the locale settings, 1 = Sunday to 7 = Saturday (Qt counts
// from Monday).
QString DayName(int APosition, QLocale::FormatType AFormat)
{
    // Converts the settings' numbering to Qt's: 1 (Sunday) becomes 7, 2 (Monday) becomes 1, and so
    // on.
    return LocaleDateFormats().Locale.dayName(APosition == 1 ? 7 : APosition - 1, AFormat);
}

QString MonthName(int APosition, QLocale::FormatType AFormat)
{
    return LocaleDateFormats().Locale.monthName(APosition, AFormat);
}

bool IsDayKind(DT AKind)
{
    return AKind == DT::afdtLongDayNames || AKind == DT::afdtShortDayNames;
}

QLocale::FormatType NameFormat(DT AKind)
{
    return AKind == DT::afdtLongDayNames || AKind == DT::afdtLongMonthNames ? QLocale::LongFormat
                                                                            : QLocale::ShortFormat;
}

QString NameOf(DT AKind, int APosition)
{
    return IsDayKind(AKind) ? DayName(APosition, NameFormat(AKind)) : MonthName(APosition, NameFormat(AKind));
}

// Reads a text as a kind of series: whole numbers, days (with their time of day) or name
// positions. Names match exactly.
bool ReadAs(DT AKind, const QString& AText, double& AValue)
{
    switch (AKind) {
    case DT::afdtInteger: {
        bool ok = false;
        // toInt rejects a text such as "2.5", so fractional numbers never form an integer series.
        AValue = AText.toInt(&ok);
        return ok;
    }
    case DT::afdtDay:
        return ParseDayDateTime(AText, AValue);
    case DT::afdtDate:
        return ReadShortDate(AText, AValue);
    case DT::afdtLongDayNames:
    case DT::afdtShortDayNames:
    case DT::afdtLongMonthNames:
    case DT::afdtShortMonthNames: {
        const int count = IsDayKind(AKind) ? 7 : 12;
        for (int position = 1; position <= count; ++position)
            if (AText == NameOf(AKind, position)) {
                AValue = position;
                return true;
            }
        return false;
    }
    case DT::afdtUnknown:
    case DT::afdtEmpty:
        break;
    }
    return false;
}

// The first kind a text reads as, in this order; afdtUnknown for none.
DT Classify(const QString& AText)
{
    // Integer is tried first, so a plain number such as "12" is always classified as an integer.
    static constexpr DT order[] = {DT::afdtInteger,       DT::afdtDay,           DT::afdtDate,
                                   DT::afdtLongDayNames,  DT::afdtShortDayNames, DT::afdtLongMonthNames,
                                   DT::afdtShortMonthNames};
    double value = 0;
    if (!AText.isEmpty())
        for (DT kind : order)
            if (ReadAs(kind, AText, value))
                return kind;
    return DT::afdtUnknown;
}

// A cell value as a number: a date, a duration or a whole number; 0 for anything else.
double NumberOf(const QVariant& AValue)
{
    switch (AValue.typeId()) {
    case QMetaType::QDateTime:
        return FromQDateTime(AValue.toDateTime());
    case QMetaType::QDate:
        return FromQDate(AValue.toDate());
    default: {
        bool ok = false;
        const double number = AValue.toDouble(&ok);
        return ok ? number : 0;
    }
    }
}

// The series' next value, its text and the number an automatic column schedules by; false
// for a kind that is no series (the source is copied then).
bool NextValue(TColumnAutoFillData& AData, QVariant& AV, QString& AText, double& AD)
{
    // AValue holds the last source value or the last value made, so adding the step gives the next
    // one: sources 3, 5, 7 give 7 + 2 = 9, then 11.
    const double next = AData.AValue.toDouble() + AData.AValInc;
    switch (AData.DataType) {
    case DT::afdtInteger: {
        const qint64 number = std::llround(next);
        AV = number;
        AText = QString::number(number);
        // An automatic column takes the number as its date or duration, so that the bars
        // follow and the next refresh of the cell does not undo the fill.
        AD = static_cast<double>(number);
        break;
    }
    case DT::afdtDay:
        AV = ToQDateTime(next);
        AText = FormatDayDateTime(next);
        AD = next;
        break;
    case DT::afdtDate:
        AV = ToQDateTime(next);
        // ValueToText shows only the short date, so the time of day carried in next is not shown,
        // though the value keeps it.
        TGanttCell::ValueToText(AV, AText);
        AD = next;
        break;
    case DT::afdtLongDayNames:
    case DT::afdtShortDayNames:
    case DT::afdtLongMonthNames:
    case DT::afdtShortMonthNames: {
        const int count = IsDayKind(AData.DataType) ? 7 : 12;
        // Wraps the position into 1 .. count: a step of 1 from day position 7 gives fmod(8, 7) =
        // 1, and a step of -1 from position 1 gives fmod(0, 7) = 0, which becomes 7.
        int position = static_cast<int>(std::fmod(std::trunc(next), count));
        if (position < 1)
            position += count;
        position = std::clamp(position, 1, count);
        AV = position;
        AText = NameOf(AData.DataType, position);
        // A zero number keeps Fill from calling Schedule for names.
        AD = 0;
        // Stores the wrapped position, so the running value stays within 1 .. count instead of
        // growing with each step.
        AData.AValue = position;
        return true;
    }
    case DT::afdtUnknown:
    case DT::afdtEmpty:
        return false;
    }
    AData.AValue = next;
    return true;
}

bool IsDatedKind(ET AKind)
{
    return AKind == ET::etDateTime || AKind == ET::etAutoStart || AKind == ET::etAutoEnd || AKind == ET::etAutoDuration;
}

// A value written into an automatic column moves the row's bars there.
void Schedule(TGanttRow* ARow, const TGanttColumn* AColumn, double AD)
{
    // Only the automatic start, end and duration kinds move bars. A plain date-time column, or an
    // editor whose properties are of another type, returns without touching the row.
    const TEditorProperties* editor = AColumn->CellEditor();
    switch (AColumn->PropertySelector()) {
    case ET::etAutoStart:
    case ET::etAutoEnd: {
        const auto* props = dynamic_cast<const TAutoDateEditProperties*>(editor);
        if (!props)
            return;
        if (AColumn->PropertySelector() == ET::etAutoStart)
            ARow->AssignStartDate(AD, props->HandleTaskBars(), props->IncludeBars());
        else
            ARow->AssignEndDate(AD, props->HandleTaskBars(), props->IncludeBars());
        break;
    }
    case ET::etAutoDuration: {
        const auto* props = dynamic_cast<const TAutoDurationEditorProperties*>(editor);
        if (!props)
            return;
        ARow->AssignEffDur(AD, props->HandleTaskBars(), props->IncludeBars());
        break;
    }
    default:
        return;
    }
    ARow->UpdateAutoValues();
}

TGanttCell* VisibleCell(const TCustomGanttChart* AChart, int AVisibleRow, int AColumn)
{
    const TGanttRow* row = AChart->GetVisibleGanttRow(AVisibleRow);
    return row && AColumn >= 0 && AColumn < row->CellCount() ? row->Cells(AColumn) : nullptr;
}

} // namespace

TGanttRangeAutoFill::TGanttRangeAutoFill(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

void TGanttRangeAutoFill::Analyse(TColumnAutoFillData& AData) const
{
    QStringList texts;
    for (int r = AData.ARowFrom; r <= AData.ARowTo; ++r) {
        const TGanttCell* cell = VisibleCell(FOwner, r, AData.AColumnIndex);
        texts << (cell ? cell->Text() : QString());
    }

    bool found = false;
    // The first readable text fixes the kind, and a later text of another kind makes the column
    // unknown. Unreadable texts are skipped, so "1", "x", "3" still reads as integers.
    for (const QString& text : texts) {
        const DT kind = Classify(text);
        if (kind == DT::afdtUnknown)
            continue;
        if (!found) {
            AData.DataType = kind;
            found = true;
        } else if (kind != AData.DataType) {
            AData.DataType = DT::afdtUnknown;
            break;
        }
    }
    // A single source row, or a mixed or unreadable column, keeps the defaults: repeat, with a
    // null AValue.
    if (texts.size() < 2 || AData.DataType == DT::afdtUnknown)
        return;

    // Every pair of neighbouring source texts that both read gives a step; days count
    // whole, without their time of day.
    const bool days = AData.DataType == DT::afdtDay || AData.DataType == DT::afdtDate;
    bool stepped = false;
    bool irregular = false;
    for (qsizetype r = 1; r < texts.size(); ++r) {
        double before = 0, value = 0;
        if (!ReadAs(AData.DataType, texts[r - 1], before) || !ReadAs(AData.DataType, texts[r], value))
            continue;
        // For days, the values 1.75 then 3.25 give trunc 3 - trunc 1 = 2 whole days.
        const double step = days ? std::trunc(value) - std::trunc(before) : value - before;
        // Each readable pair moves AValue on, so it ends at the last readable source value, and
        // the series continues from there.
        AData.AValue = value;
        // A step that does not fit an int cannot be kept in AValInc, so it counts as irregular.
        if (std::abs(step) > std::numeric_limits<int>::max()) {
            irregular = true;
        } else if (!stepped) {
            // The first step sets the series and every later step must equal it: 3, 5, 8 gives
            // steps 2 and 3, so the column falls back to repeating.
            AData.AValInc = static_cast<int>(step);
            AData.ValueAction = TAutoDillValueAction::afvLinear;
            stepped = true;
        } else if (static_cast<int>(step) != AData.AValInc) {
            irregular = true;
        }
    }
    if (irregular) {
        AData.AValInc = 0;
        AData.AValue = QVariant();
        AData.ValueAction = TAutoDillValueAction::afvRepeat;
    }
}

void TGanttRangeAutoFill::Fill(TColumnAutoFillData& AData)
{
    const TGanttColumn* column = FOwner->Columns()->Items(AData.AColumnIndex);
    const bool dated = IsDatedKind(column->PropertySelector());
    const bool linear = AData.ValueAction == TAutoDillValueAction::afvLinear;
    // Rows past the last visible row are not written, even when the drag reached further.
    const int last = std::min(AData.ARowFillTo, FOwner->VisibleRowCount() - 1);
    // s walks the source rows cyclically: with sources 2..3, the targets 4, 5, 6 take rows 2, 3,
    // 2.
    int s = AData.ARowFrom;
    for (int t = AData.ARowTo + 1; t <= last; ++t) {
        const TGanttCell* source = VisibleCell(FOwner, s, AData.AColumnIndex);
        TGanttCell* target = VisibleCell(FOwner, t, AData.AColumnIndex);
        if (source && target) {
            QVariant v = source->Value();
            QString text = source->Text();
            // In a dated column, a repeated date also reschedules the target row.
            double d = dated && !v.isNull() ? NumberOf(v) : 0;
            // In linear mode with a running value, the copied value, text and number are replaced.
            // For a kind that NextValue does not continue, they stay as copied.
            if (linear && !AData.AValue.isNull())
                NextValue(AData, v, text, d);
            // SetValue comes first because a non-null value rewrites the text. SetText afterwards
            // puts back the exact text, such as a day with its time of day, which ValueToText
            // would drop.
            target->SetValue(v);
            target->SetText(text);
            // Only a positive number with a value reschedules, so names (d = 0), null values and
            // non-dated columns leave the bars alone.
            if (d > 0 && !v.isNull())
                Schedule(FOwner->GetVisibleGanttRow(t), column, d);
        }
        if (++s > AData.ARowTo)
            s = AData.ARowFrom;
    }
}

void TGanttRangeAutoFill::AutoFill(const TSelectionRange& ARangeFrom, const TSelectionRange& ARangeTo)
{
    FAutoFillColumns.clear();
    const int c1 = std::min(ARangeFrom.FromColumn, ARangeTo.FromColumn);
    const int c2 = std::min(ARangeFrom.ToColumn, ARangeTo.ToColumn);
    const TGanttColumns* columns = FOwner->Columns();
    const int rowCount = FOwner->VisibleRowCount();
    // The source must lie within the visible rows, since Analyse and Fill read its cells by
    // visible position.
    const bool sourceListed = ARangeFrom.FromRow >= 0 && ARangeFrom.FromRow <= ARangeFrom.ToRow &&
                              ARangeFrom.ToRow < rowCount;
    // Requires a downward drag, where the target's last row lies below the source's last row.
    if (c1 >= 0 && c2 >= c1 && ARangeFrom.ToRow < ARangeTo.ToRow && sourceListed) {
        for (int c = c1; c <= c2 && c < columns->Count(); ++c) {
            if (columns->Items(c)->ReadOnly())
                continue;
            TColumnAutoFillData entry;
            entry.AColumnIndex = c;
            entry.ARowFrom = ARangeFrom.FromRow;
            entry.ARowTo = ARangeFrom.ToRow;
            entry.ARowFillTo = ARangeTo.ToRow;
            FAutoFillColumns.push_back(entry);
        }
    }
    for (TColumnAutoFillData& entry : FAutoFillColumns)
        Analyse(entry);

    // Nothing to write records nothing: an entry would only drop the redo stack.
    if (FAutoFillColumns.empty() || ARangeFrom.ToRow + 1 >= rowCount)
        return;
    const TUndoCaption caption(TResId::rsAutoComplete);
    {
        // Guards are destroyed in reverse order, so the undo block closes before the chart update
        // does, and every Fill write falls inside both.
        TChartUpdateGuard update(FOwner);
        FOwner->UndoRedoStack()->PushUndo(caption);
        TUndoBlockGuard block(FOwner->UndoRedoStack());
        for (TColumnAutoFillData& entry : FAutoFillColumns)
            Fill(entry);
    }
    FOwner->DoDataModified(FOwner, caption);
}
