#pragma once

// In-place editing of a column's caption: a borderless edit laid over the column's header
// cell. Enter and Tab accept the typed caption, Esc keeps the old one.

#include <QLineEdit>
#include <QPointer>

#include "object.h"


class TGanttChart;
class TGanttColumn;

class TGanttColumnTitleEditor : public TObject {
public:
    explicit TGanttColumnTitleEditor(TGanttChart* AOwner);
    ~TGanttColumnTitleEditor() override;
    TGanttColumnTitleEditor(const TGanttColumnTitleEditor&) = delete;
    TGanttColumnTitleEditor& operator=(const TGanttColumnTitleEditor&) = delete;

    // Opens the edit over the column's drawn header (not over the drop-down button); a header
    // that starts beyond the grid gets no visible edit. An open edit is replaced without
    // accepting its text.
    void Show(TGanttColumn* AColumn);
    // With Accept, a changed caption is stored with one undo entry (OnColumnTitleEdited may
    // change it first); the edit closes either way.
    void Hide(bool Accept);

    TGanttColumn* Column() const { return FColumn; }
    QLineEdit* Edit() const { return FEdit.data(); }
    bool Visible() const;

private:
    TGanttChart* FOwner;
    TGanttColumn* FColumn = nullptr;
    QPointer<QLineEdit> FEdit;
};
