#include "bulkprogress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QProgressDialog>
#include <algorithm>

#include "ganttresources.h"

namespace {

TProgressClock& Clock()
{
    static TProgressClock clock;
    return clock;
}

qint64 Now()
{
    if (const TProgressClock& clock = Clock())
        return clock();
    static QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

}  // namespace

void TBulkProgress::SetClock(TProgressClock AClock)
{
    Clock() = std::move(AClock);
}

TBulkProgress::TBulkProgress(QWidget* AParent, const QString& ATitle, const QString& ALabel, int AMaximum,
                             int AShowAfterMs)
    : FDialog(std::make_unique<QProgressDialog>(ALabel, ResStr(TResId::rsCancel), 0, AMaximum, AParent)),
      FBar(new QProgressBar(FDialog.get())),
      FShowAfterMs(AShowAfterMs),
      FStarted(Now()),
      FLastEvents(FStarted)
{
    FDialog->setWindowTitle(ATitle);
    FDialog->setWindowModality(Qt::WindowModal);
    FDialog->setAutoReset(false);
    // Only Step shows the window, never a timer of the dialog's own: one that fired while the
    // work shows a message would put the modal progress over the message box.
    FDialog->reset();
    FBar->setRange(0, AMaximum);
    FBar->setValue(0);
    FDialog->setBar(FBar);
}

TBulkProgress::~TBulkProgress()
{
    // Shown, the progress is a window of its own: hidden, it hands activation and the keyboard
    // back to the window it worked for rather than leaving that to the window system.
    if (!FShown)
        return;
    FDialog->hide();
    if (QWidget* owner = FDialog->parentWidget())
        owner->window()->activateWindow();
}

bool TBulkProgress::Step(int ADone)
{
    // A cancel once heard is the answer to every later step.
    if (FCancellable && FDialog->wasCanceled())
        return false;
    const qint64 now = Now();
    // The last step lets the events in whatever the pace: what ends the work runs at one go
    // after it, and a Cancel pressed meanwhile is still heard.
    if (now - FLastEvents < EventIntervalMs && ADone < FBar->maximum())
        return true;
    FLastEvents = now;
    FBar->setValue(ADone);
    if (!FShown && now - FStarted >= FShowAfterMs) {
        FShown = true;
        FDialog->show();
    }
    QCoreApplication::processEvents();
    return !FCancellable || !FDialog->wasCanceled();
}

void TBulkProgress::SetCancellable(bool ACancellable)
{
    if (FCancellable == ACancellable)
        return;
    if (!ACancellable) {
        // Whatever the pace of Step, the events are let in here: a press made while the work
        // was busy still reaches the button. Heard, it keeps the work cancellable, so that the
        // step that follows answers false and the work stops short of the point it cannot
        // take back.
        FLastEvents = Now();
        QCoreApplication::processEvents();
        if (FDialog->wasCanceled())
            return;
    }
    FCancellable = ACancellable;
    if (ACancellable)
        FDialog->setCancelButtonText(ResStr(TResId::rsCancel));
    else
        FDialog->setCancelButton(nullptr);
}

void TBulkProgress::TakingBack(int ALeft)
{
    const qint64 now = Now();
    if (now - FLastEvents < EventIntervalMs)
        return;
    FLastEvents = now;
    FBar->setValue(std::max(ALeft, 0));
    QCoreApplication::processEvents();
}
