/*
 * Builds the window of a running print job: a bar without text and a cancel button side by side.
 * reject is overridden, so the button, Escape or closing the window only set the flag Cancelled
 * reports and disable the button; the window itself stays open.
 */
#include "dlgganttprintformprogress.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include "ganttresources.h"

TfrmPrintProgress::TfrmPrintProgress(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(ResStr(TResId::rsPpPrintProgress));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setMinimumWidth(425);
    ProgressBar1->setTextVisible(false);
    bnCancel = new QPushButton(ResStr(TResId::rsCancel), this);
    // Enter typed for another window does not stop the job; Escape and a click do.
    bnCancel->setAutoDefault(false);
    layout->addWidget(ProgressBar1, 1);
    layout->addWidget(bnCancel);
    connect(bnCancel, &QPushButton::clicked, this, &TfrmPrintProgress::reject);
}

void TfrmPrintProgress::reject()
{
    FCancelled = true;
    // A disabled button cannot be clicked a second time; QDialog::reject is not called, so the
    // dialog is not hidden.
    bnCancel->setEnabled(false);
}
