#pragma once

// The add-person dialog: fields of one person, appended as a row to the owner's people grid by
// its post button; it stays open for further people.

#include "dlgcontrols.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class THumanResource;

class TfrmHumanResource_Add : public TPropertyDialog {
    Q_OBJECT
public:
    // AOwnerGrid: the people grid of the dialog that opened this one; APeople offers the
    // default roles as jobs.
    TfrmHumanResource_Add(QWidget* AOwner, QTableWidget* AOwnerGrid, const THumanResource* APeople);

    // Checks the fields and appends the row; false (after a message) when refused.
    bool Post();

    QLineEdit* Edit_Id;
    QLineEdit* Edit_Name;
    QComboBox* ComboBox_Job;
    QLineEdit* Edit_Phone;
    QLineEdit* Edit_Email;
    QLineEdit* Edit_Rate;
    QPlainTextEdit* Memo_Description;
    QPushButton* Button_Post;

private:
    QTableWidget* FOwnerGrid;
};
