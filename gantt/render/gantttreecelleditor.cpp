#include "gantttreecelleditor.h"

#include <stdexcept>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantthint.h"
#include "gantteditors.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttuicomps.h"
#include "ganttundoredo.h"
#include "messages.h"
#include "storabletext.h"

namespace {

using ET = TGanttColumnEditorType;
using R = TCellEditorKeyReactionsEl;

bool IsDateKind(ET kind)
{
    return kind == ET::etDateTime || kind == ET::etAutoStart || kind == ET::etAutoEnd;
}

TDateTime DateOfValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate
               ? FromQDateTime(value.toDateTime())
               : value.toDouble();
}

} // namespace

TGanttTreeCellEditor::TGanttTreeCellEditor(TGanttChart* AOwner) : FOwner(AOwner) {}

TGanttTreeCellEditor::~TGanttTreeCellEditor()
{
    DestroyEditor();
}

bool TGanttTreeCellEditor::Active() const
{
    return CellEditor && CellEditor->isVisible();
}

void TGanttTreeCellEditor::CreateEditor(TGanttCell* ACell, QChar AChar)
{
    if (Active()) {
        // Storing the running edit may put the model back (a refused text), which frees every
        // cell: the cell to edit next is then found again at its place.
        const TCellProperties where = ACell ? ACell->GetCellProperties() : TCellProperties{-1, -1, -1};
        FNextCell = ACell;
        FNextCellFreed = false;
        const bool posted = PostEditor(0);
        FNextCell = nullptr;
        if (!posted)
            return;
        if (ACell && FNextCellFreed) {
            TGanttRow* row = FOwner->GetAbsoluteGanttRow(where.AbsoluteRowIndex);
            ACell = row && where.ColumnIndex >= 0 && where.ColumnIndex < row->CellCount() ? row->GetGanttCell(where.ColumnIndex)
                                                                                         : nullptr;
            if (!ACell)
                return;
        }
    }
    if (TGanttHintController* hints = FOwner->HintController())
        hints->HideHint(true);
    if (ACell) {
        bool canEdit = true;
        if (FOwner->OnCellAllowEdit)
            FOwner->OnCellAllowEdit(ACell, canEdit);
        if (!canEdit)
            return;
        if (FOwner->OnCellStartEditing)
            FOwner->OnCellStartEditing(ACell);
    }
    FCell = ACell;
    DestroyEditor();
    TGanttColumn* column = ACell ? FOwner->DataController()->ColumnOfCell(ACell) : nullptr;
    if (!column)
        return;
    TEditorProperties* kind = column->CellEditor();
    QWidget* editor = nullptr;
    QWidget* button = nullptr;
    if (auto* buttonKind = dynamic_cast<TButtonEditEditorProperties*>(kind))
        buttonKind->CreateEditor(editor, button, FKeyReactions, AChar, ACell);
    else
        kind->CreateEditor(editor, FKeyReactions, AChar, ACell);
    CellEditor = editor;
    ButtonEditor = button;
    kind->BindEventsKeyDown(editor, [this](TObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        EditorKeyDown(Sender, Key, Shift);
    });
}

void TGanttTreeCellEditor::EditorKeyDown(TObject*, int& Key, Qt::KeyboardModifiers)
{
    switch (Key) {
    case Qt::Key_Escape:
        if (FKeyReactions.Contains(R::cekrEscape)) {
            Key = 0;
            CancelEditor();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Consumed here, so that the Enter does not reach the grid.
        if (FKeyReactions.Contains(R::cekrEnter)) {
            Key = 0;
            PostEditor(0);
        }
        break;
    case Qt::Key_Up:
        if (FKeyReactions.Contains(R::cekrMoveUp)) {
            Key = 0;
            PostEditor(2);
        }
        break;
    case Qt::Key_Down:
        if (FKeyReactions.Contains(R::cekrMoveDown)) {
            Key = 0;
            PostEditor(1);
        }
        break;
    default:
        break;
    }
}

bool TGanttTreeCellEditor::PostEditor(int AMoveSelectionAfterPost)
{
    if (!FCell)
        return true;
    TGanttColumn* column = FOwner->DataController()->ColumnOfCell(FCell);
    if (!column)
        return true;
    if (CellEditor) {
        // The operations of a post may ask to store an open edit again: this one is being
        // stored.
        if (FPosting)
            return true;
        struct TPosting {
            bool& Flag;
            ~TPosting() { Flag = false; }
        } posting{FPosting};
        FPosting = true;
        if (!Post(column))
            return false;
    }
    HideEditor();
    if (AMoveSelectionAfterPost == 1)
        FOwner->Selection()->SelectionMoveDown(false);
    else if (AMoveSelectionAfterPost == 2)
        FOwner->Selection()->SelectionMoveUp(false);
    return true;
}

bool TGanttTreeCellEditor::ReadValue(TGanttColumn* AColumn, const QString& AText, QVariant& AValue) const
{
    TEditorProperties* kind = AColumn->CellEditor();
    const ET type = AColumn->PropertySelector();
    double number = 0;
    switch (type) {
    case ET::etAutoDuration:
        if (!static_cast<TAutoDurationEditorProperties*>(kind)->ReadValue(CellEditor, number))
            return false;
        AValue = number;
        return true;
    case ET::etCurrencyEdit:
        if (AText.trimmed().isEmpty()) {
            AValue = 0.0;
            return true;
        }
        if (!static_cast<TCurrencyEditorProperties*>(kind)->ReadValue(CellEditor, number))
            return false;
        AValue = number;
        return true;
    default:
        AValue = kind->GetValue(AText);
        // A date kind that cannot read the text would store an empty cell.
        return !(IsDateKind(type) && AValue.isNull() && !AText.trimmed().isEmpty());
    }
}

void TGanttTreeCellEditor::Reschedule(TGanttColumn* AColumn, TGanttRow* ARow)
{
    // The data controller moves the bars and their successors, then lets every group row's
    // summary bar span its children again, deepest first: every ancestor follows, whether or
    // not the one between has a summary bar, and a single child bar gives its own dates.
    const QVariant& value = FCell->Value();
    if (value.isNull() || !ARow)
        return;
    switch (AColumn->PropertySelector()) {
    case ET::etAutoStart: {
        auto* kind = static_cast<TAutoDateEditProperties*>(AColumn->CellEditor());
        ARow->AssignStartDate(DateOfValue(value), kind->HandleTaskBars(), kind->IncludeBars());
        break;
    }
    case ET::etAutoEnd: {
        auto* kind = static_cast<TAutoDateEditProperties*>(AColumn->CellEditor());
        ARow->AssignEndDate(DateOfValue(value), kind->HandleTaskBars(), kind->IncludeBars());
        break;
    }
    case ET::etAutoDuration: {
        auto* spin = qobject_cast<TGanttDurationSpin*>(CellEditor.data());
        if (!spin)
            return;
        auto* kind = static_cast<TAutoDurationEditorProperties*>(AColumn->CellEditor());
        ARow->SetDurationDisplayMode(spin->DurationMode());
        ARow->AssignEffDur(value.toDouble(), kind->HandleTaskBars(), kind->IncludeBars());
        break;
    }
    default:
        return;
    }
    ARow->UpdateAutoValues();
}

bool TGanttTreeCellEditor::Post(TGanttColumn* AColumn)
{
    TEditorProperties* kind = AColumn->CellEditor();
    const QString text = StorableText(kind->Text(CellEditor));
    QVariant value;
    if (!ReadValue(AColumn, text, value)) {
        Refuse(ResStr(TResId::rsInvalidCellText).replace(QLatin1String("%s"), text));
        return false;
    }
    bool changed = text != FCell->Text();
    // A date cell shows its date in its own form, which the picker's text need not match:
    // the date itself tells whether anything changed.
    if (changed && IsDateKind(AColumn->PropertySelector()) && !value.isNull() && !FCell->Value().isNull())
        changed = DateOfValue(value) != DateOfValue(FCell->Value());
    const TUndoCaption caption(TResId::rsInput, QStringLiteral(" `") + text + QLatin1Char('`'));
    TGanttCell* cell = FCell;
    QString failure;
    // Set while the column's own check (OnCellValidate) runs: a text it refuses is not kept.
    bool validating = false;
    // A cell freed while the model is put back leaves the control on the screen: the refusal
    // below hands it back to the user.
    FRollingBack = true;
    const uint64_t barsBefore = TGanttBaseBar::DatesGeneration();
    const bool posted = FOwner->DataController()->EditCell(cell, caption, changed, failure, [&](TGanttCell* cell) {
        cell->SetValue(value);
        cell->SetText(text);
        if (FOwner->OnCellValidate) {
            QVariant checkedValue = cell->Value();
            QString checkedText = cell->Text();
            validating = true;
            FOwner->OnCellValidate(cell, checkedValue, checkedText);
            validating = false;
            cell->SetValue(checkedValue);
            cell->SetText(checkedText);
        }
        const ET type = AColumn->PropertySelector();
        // A typed date comes back in the column's format.
        if (type == ET::etDateTime)
            cell->SetText(kind->GetCellText(cell->Value()));
        if (type == ET::etComboBox || type == ET::etBeforeWork || type == ET::etTaskName) {
            if (!cell->Value().isNull())
                cell->SetText(kind->GetCellText(cell->Value()));
        }
        Reschedule(AColumn, FOwner->DataController()->RowOfCell(cell));
        if (AColumn->AutoWidth())
            FOwner->DataController()->ApplyBestFit(AColumn);
    });
    FRollingBack = false;
    if (!posted) {
        FCell = cell;
        const QString message =
            failure.isEmpty() ? ResStr(TResId::rsInvalidCellText).replace(QLatin1String("%s"), text) : failure;
        if (validating) {
            // The cell is back at its last good text: the edit ends with the message, and the
            // click or key that posted goes on to where it was aimed.
            MessageDlg(message, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
            return true;
        }
        Refuse(message);
        return false;
    }
    if (FOwner->OnCellFinishEditing)
        FOwner->OnCellFinishEditing(cell);
    // A text that moved no bar (a renamed task) leaves the automatic cells of the project as
    // they were: only a change of the bars sends them all through again.
    const ET type = AColumn->PropertySelector();
    const bool barsChanged = TGanttBaseBar::DatesGeneration() != barsBefore || type == ET::etAutoStart ||
                             type == ET::etAutoEnd || type == ET::etAutoDuration;
    if (changed)
        FOwner->DoDataModified(cell, ResStr(TResId::rsInput), barsChanged);
    return true;
}

void TGanttTreeCellEditor::Refuse(const QString& AMessage)
{
    MessageDlg(AMessage, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    if (CellEditor && CellEditor->isVisible())
        CellEditor->setFocus(Qt::OtherFocusReason);
}

void TGanttTreeCellEditor::HideEditor()
{
    if (!CellEditor)
        return;
    FCell = nullptr;
    CellEditor->hide();
    if (ButtonEditor)
        ButtonEditor->hide();
    FOwner->setFocus(Qt::OtherFocusReason);
    FOwner->Update();
}

void TGanttTreeCellEditor::DestroyEditor()
{
    // A control may be freed from inside its own key handling: it goes once that is over.
    for (QPointer<QWidget>* control : {&CellEditor, &ButtonEditor}) {
        if (*control) {
            (*control)->hide();
            (*control)->deleteLater();
        }
        *control = nullptr;
    }
}

void TGanttTreeCellEditor::DestroyObjCheck(const TObject* AObject)
{
    if (AObject && AObject == FNextCell)
        FNextCellFreed = true;
    if (!AObject || AObject != FCell)
        return;
    FCell = nullptr;
    // A control without its cell would stay on the screen with nothing to post into.
    if (!FRollingBack && CellEditor)
        CellEditor->hide();
    if (!FRollingBack && ButtonEditor)
        ButtonEditor->hide();
}
