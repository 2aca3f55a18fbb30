// Text pasted into cells: each column reads it as it reads a typed value, so a date column
// never holds a word and the bars follow a pasted date or duration as they follow a typed one.

#include <QVariant>
#include <algorithm>

#include "gantteditors.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttconsts.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "gantttypeddate.h"
#include "ganttundoredo.h"
#include "storabletext.h"

namespace {

using ET = TGanttColumnEditorType;

// A duration as typed into the duration cell: a number that is not negative, then optionally
// the first letters of the hour, day or week word ("8d", "6 days", "2 Wochen"); without a unit
// AMode stays as it is.
bool ReadTypedDuration(const QString& AText, TSpinDurationMode& AMode, double& AValue)
{
    const QString text = AText.trimmed();
    int digits = 0;
    while (digits < text.size() && (text[digits].isDigit() || text[digits] == QLatin1Char('.') ||
                                    text[digits] == QLatin1Char(',')))
        ++digits;
    double value = 0;
    if (digits == 0 || !ReadDecimalNumber(text.left(digits), value))
        return false;
    const QString unit = text.mid(digits).trimmed().toLower();
    if (!unit.isEmpty()) {
        const struct {
            TSpinDurationMode Mode;
            TResId One;
            TResId Many;
        } units[] = {{TSpinDurationMode::dmHours, TResId::rsUnitHour, TResId::rsUnitHours},
                     {TSpinDurationMode::dmDays, TResId::rsUnitDay, TResId::rsUnitDays},
                     {TSpinDurationMode::dmWeeks, TResId::rsUnitWeek, TResId::rsUnitWeeks}};
        const auto named = std::find_if(std::begin(units), std::end(units), [&](const auto& u) {
            return ResStr(u.One).toLower().startsWith(unit) || ResStr(u.Many).toLower().startsWith(unit);
        });
        if (named == std::end(units))
            return false;
        AMode = named->Mode;
    }
    AValue = value;
    return true;
}

// A date as typed into a date cell, or in one of the forms the date cells are written in.
bool ReadTypedDate(const QString& AText, TDateTime& AValue)
{
    const QString text = AText.trimmed();
    return ReadTypedDateTime(text, LocaleDateFormats().ShortDateFormat, AValue) || ParseDayDateTime(text, AValue);
}

// One cell of a paste, read before anything changes.
struct TPastedCell {
    TGanttCell* Cell = nullptr;
    ET Kind = ET::etSingleLineText;
    TEditorProperties* Editor = nullptr;
    TDateTime Date = 0;
    double Number = 0;
    TSpinDurationMode Mode = TSpinDurationMode::dmDays;
};

bool ReadPastedCell(const QString& AText, TPastedCell& ACell)
{
    const QString text = AText.trimmed();
    switch (ACell.Kind) {
    case ET::etAutoStart:
    case ET::etAutoEnd:
    case ET::etDateTime:
        return ReadTypedDate(text, ACell.Date);
    case ET::etAutoDuration:
        if (const TGanttRow* row = ACell.Cell->Row())
            ACell.Mode = row->DurationDisplayMode();
        return ReadTypedDuration(text, ACell.Mode, ACell.Number);
    case ET::etCurrencyEdit:
        return text.isEmpty() || ReadDecimalNumber(text, ACell.Number);
    case ET::etSpinEdit: {
        bool ok = false;
        ACell.Number = text.toInt(&ok);
        return ok;
    }
    default:
        return true;
    }
}

void WritePastedCell(const QString& AText, const TPastedCell& A)
{
    TGanttCell* cell = A.Cell;
    TGanttRow* row = cell->Row();
    switch (A.Kind) {
    case ET::etAutoStart:
    case ET::etAutoEnd: {
        const auto* kind = static_cast<const TAutoDateEditProperties*>(A.Editor);
        if (!row)
            return;
        if (A.Kind == ET::etAutoStart)
            row->AssignStartDate(A.Date, kind->HandleTaskBars(), kind->IncludeBars());
        else
            row->AssignEndDate(A.Date, kind->HandleTaskBars(), kind->IncludeBars());
        row->UpdateAutoValues();
        return;
    }
    case ET::etAutoDuration: {
        const auto* kind = static_cast<const TAutoDurationEditorProperties*>(A.Editor);
        if (!row)
            return;
        row->SetDurationDisplayMode(A.Mode);
        row->AssignEffDur(A.Number, kind->HandleTaskBars(), kind->IncludeBars());
        row->UpdateAutoValues();
        return;
    }
    case ET::etDateTime: {
        const QVariant value = ToQDateTime(A.Date);
        cell->SetValue(value);
        cell->SetText(A.Editor->GetCellText(value));
        return;
    }
    case ET::etCurrencyEdit:
        if (AText.trimmed().isEmpty()) {
            cell->SetValue(QVariant());
            cell->SetText(QString());
        } else {
            const auto* kind = static_cast<const TCurrencyEditorProperties*>(A.Editor);
            cell->SetValue(A.Number);
            cell->SetText(LocaleDateFormats().Locale.toCurrencyString(A.Number, kind->Currency(), 2));
        }
        return;
    case ET::etSpinEdit: {
        const auto* kind = static_cast<const TSpinEditEditorProperties*>(A.Editor);
        int number = static_cast<int>(A.Number);
        if (kind->MinValueAssigned())
            number = std::max(number, kind->MinValue());
        if (kind->MaxValueAssigned())
            number = std::min(number, kind->MaxValue());
        cell->SetValue(number);
        cell->SetText(QString::number(number));
        return;
    }
    case ET::etIndicator:
        return;  // its glyphs are clicked, it holds no text
    default:
        // Text kinds (the before-work column's own rules included) take the text as it is;
        // the value stays.
        cell->SetText(AText);
        return;
    }
}

} // namespace

bool TGanttDataController::PasteCellText(const std::vector<TGanttCell*>& ACells, const QString& AText,
                                         const TUndoCaption& ACaption, QString& AFailure,
                                         const TBulkStep& AProgress)
{
    AFailure.clear();
    const QString text = StorableText(AText);
    std::vector<TPastedCell> cells;
    cells.reserve(ACells.size());
    for (TGanttCell* cell : ACells) {
        TGanttColumn* column = ColumnOfCell(cell);
        if (!column || !column->CellEditor())
            continue;
        TPastedCell pasted;
        pasted.Cell = cell;
        pasted.Kind = column->PropertySelector();
        pasted.Editor = column->CellEditor();
        // One refusal for the whole paste, before anything changed.
        if (!ReadPastedCell(text, pasted)) {
            AFailure = ResStr(TResId::rsInvalidCellText).replace(QLatin1String("%s"), text.trimmed());
            return false;
        }
        if (cell->Text() != text)
            cells.push_back(pasted);
    }
    if (cells.empty())
        return false;
    PostEditor();
    {
        TChartUpdateGuard update(FOwner);
        TUndoCancellableChange change(Undo(), ACaption);
        bool cancelled = false;
        {
            // The rows' bars move cell by cell; their groups span them once, at the end.
            TRespanBatch batch(this);
            int done = 0;
            for (const TPastedCell& cell : cells) {
                WritePastedCell(text, cell);
                if (AProgress && !AProgress(++done, static_cast<int>(cells.size()))) {
                    cancelled = true;
                    break;
                }
            }
        }
        if (cancelled) {
            change.Cancel();
            return false;
        }
    }
    Notice(cells.front().Cell, ACaption.Text());
    return true;
}
