#pragma once

// The row dialog: height, background colour, duration unit, resizing, collapsed state,
// automatic scheduling, the milestone look of its task bars and the note of one row.

#include "dlgcontrols.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class TGanttRow;

class TfrmRowEdit : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TfrmRowEdit(QWidget* AOwner);

    void ShowData(TGanttRow* ARow);
    void AssignValue(TGanttRow* ARow);
    // Whether AssignValue would change anything of the row or its task bars.
    bool Changes(const TGanttRow* ARow) const;

    TSpinEdit* SpinEditHeight;
    TColorSwatch* spdColor;
    QComboBox* ComboBoxDurationUnit;
    QCheckBox* CheckBoxResize;
    QCheckBox* CheckBoxCollapsed;
    QCheckBox* CheckBoxAutomaticScheduling;
    QCheckBox* CheckBoxMileStoneTaskBar;
    QCheckBox* CheckBoxVisible;
    QPlainTextEdit* MemoNote;
};
