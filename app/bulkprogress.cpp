#include "bulkprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "ganttresources.h"

namespace {
// Often enough that the windows stay responsive, seldom enough that the events cost little.
constexpr qint64 EventIntervalMs = 40;
}  // namespace

TBulkProgress::TBulkProgress(QWidget* AParent, const QString& ATitle, const QString& ALabel, int AMaximum,
                             int AShowAfterMs)
    : FDialog(std::make_unique<QProgressDialog>(ALabel, ResStr(TResId::rsCancel), 0, AMaximum, AParent))
{
    FDialog->setWindowTitle(ATitle);
    FDialog->setWindowModality(Qt::WindowModal);
    FDialog->setMinimumDuration(AShowAfterMs);
    FDialog->setAutoReset(false);
    FDialog->setValue(0);
    FSinceEvents.start();
}

TBulkProgress::~TBulkProgress() = default;

bool TBulkProgress::Step(int ADone)
{
    if (FSinceEvents.elapsed() < EventIntervalMs)
        return true;
    // setValue shows the window once the minimum duration has passed.
    FDialog->setValue(ADone);
    QCoreApplication::processEvents();
    FSinceEvents.restart();
    return !FCancellable || !FDialog->wasCanceled();
}

void TBulkProgress::SetCancellable(bool ACancellable)
{
    if (FCancellable == ACancellable)
        return;
    FCancellable = ACancellable;
    if (ACancellable)
        FDialog->setCancelButtonText(ResStr(TResId::rsCancel));
    else
        FDialog->setCancelButton(nullptr);
}
