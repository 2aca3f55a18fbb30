#pragma once

// The progress window of a print job: a bar that the print command advances page by page,
// and a button that cancels the rest of the job.

#include <QDialog>

class QProgressBar;
class QPushButton;

class TfrmPrintProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintProgress(QWidget* AOwner = nullptr);

    QProgressBar* ProgressBar1;
    QPushButton* bnCancel;

    // The user asked to stop the job (the cancel button or closing the window).
    bool Cancelled() const { return FCancelled; }
    void reject() override;

private:
    bool FCancelled = false;
};
