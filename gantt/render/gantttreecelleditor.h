#pragma once

// In-place editing of one grid cell: the column's editor kind makes the control over the
// cell; Enter, Esc and the up and down arrows post or cancel; a post turns the typed text
// into the cell's value and text with one undo entry and, in the automatic start, end and
// duration columns, reschedules the row's bars.
//
// A post either stores everything or nothing: a text the kind cannot read, a handler of
// OnCellValidate that throws, or a scheduling error leaves the cell, the bars, the undo stack
// and the Modified flag as they were, says why, and keeps the control open.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "ganttconsts.h"
#include "object.h"

class TGanttChart;
class TGanttCell;
class TGanttColumn;
class TGanttRow;

class TGanttTreeCellEditor : public TObject {
public:
    explicit TGanttTreeCellEditor(TGanttChart* AOwner);
    ~TGanttTreeCellEditor() override;
    TGanttTreeCellEditor(const TGanttTreeCellEditor&) = delete;
    TGanttTreeCellEditor& operator=(const TGanttTreeCellEditor&) = delete;

    // A control exists and is visible.
    bool Active() const;
    // Posts an open editor, asks OnCellAllowEdit, tells OnCellStartEditing and has the
    // column's kind make the control; AChar (when not null) is the first typed character.
    void CreateEditor(TGanttCell* ACell, QChar AChar = QChar());
    // Stores the control's text into the cell and closes; then 1 moves the selection down, 2
    // up. False when the post was refused (the control stays open).
    bool PostEditor(int AMoveSelectionAfterPost);
    // Closes without storing anything.
    void CancelEditor() { HideEditor(); }
    // Forgets the cell, hides the controls and gives the focus back to the chart.
    void HideEditor();
    // Frees the controls.
    void DestroyEditor();
    // A freed cell is forgotten (and its control hidden).
    void DestroyObjCheck(const TObject* AObject);

    // The cell being edited; nil when none.
    TGanttCell* Cell() const { return FCell; }
    TCellEditorKeyReactions KeyReactions() const { return FKeyReactions; }
    // The in-place control and the button of the button-edit kind.
    QPointer<QWidget> CellEditor;
    QPointer<QWidget> ButtonEditor;

    // The control's key handler: Esc cancels, Enter posts, Up and Down post and move, each
    // when the kind handles that key.
    void EditorKeyDown(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    // Stores the text; False (and nothing changed) when refused and the editor stays open. A
    // text that OnCellValidate refuses leaves the cell as it was and ends the edit (True).
    bool Post(TGanttColumn* AColumn);
    // The value the control's text stands for; False when the kind cannot read it.
    bool ReadValue(TGanttColumn* AColumn, const QString& AText, QVariant& AValue) const;
    // The row's bars follow a typed start, end or duration.
    void Reschedule(TGanttColumn* AColumn, TGanttRow* ARow);
    void Refuse(const QString& AMessage);

    TGanttChart* FOwner;
    TGanttCell* FCell = nullptr;
    TCellEditorKeyReactions FKeyReactions;
    // A refused post is putting the model back: the cells it frees are not the end of the edit.
    bool FRollingBack = false;
    bool FPosting = false;
    // The cell CreateEditor opens next, watched while the running edit is stored.
    const TObject* FNextCell = nullptr;
    bool FNextCellFreed = false;
};
