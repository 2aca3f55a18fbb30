#pragma once

// The modal dialog in which a row's note is edited: a memo above an OK and a Cancel button.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmEditRowNote : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditRowNote(QWidget* AOwner = nullptr);

    QPlainTextEdit* edRowNote;
    // OK and Cancel.
    QPushButton* GanttFlatButton2;
    QPushButton* GanttFlatButton1;

    // Shows the dialog with the text; True and the edited text on OK.
    static bool Execute(const QString& ACaption, QString& AText);
};
