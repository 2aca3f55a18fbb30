#pragma once

// The progress of long work that runs on the main thread (inserting thousands of tasks,
// opening a large project, pasting into thousands of cells): a window-modal progress window
// that shows only once the work has run ShowAfterMs, and lets events in every few dozen
// milliseconds so that the windows repaint and its Cancel is heard.

#include <QString>
#include <functional>
#include <memory>

class QProgressBar;
class QProgressDialog;
class QWidget;

// Milliseconds from some fixed start.
using TProgressClock = std::function<qint64()>;

class TBulkProgress {
public:
    // Milliseconds work runs before its progress shows.
    static constexpr int DefaultShowAfterMs = 500;
    // How often the work lets events in.
    static constexpr int EventIntervalMs = 40;

    TBulkProgress(QWidget* AParent, const QString& ATitle, const QString& ALabel, int AMaximum,
                  int AShowAfterMs = DefaultShowAfterMs);
    ~TBulkProgress();
    TBulkProgress(const TBulkProgress&) = delete;
    TBulkProgress& operator=(const TBulkProgress&) = delete;

    // ADone steps of the maximum are done; false once the user cancelled.
    bool Step(int ADone);
    // Work past the point where it can be taken back goes on to its end: the Cancel button
    // goes away and a cancel is no longer heard. A press still waiting among the events is
    // heard first: the work then stays cancellable, and the next Step answers false.
    void SetCancellable(bool ACancellable);
    // Cancelled work is being taken back and ALeft steps of it remain: the bar counts down and
    // events come in at the same pace as with Step, so the windows stay responsive meanwhile.
    void TakingBack(int ALeft);

    // The clock every progress reads its time from; null restores the steady clock. Tests
    // set one that they move themselves, so that what they see does not depend on how fast
    // the machine works.
    static void SetClock(TProgressClock AClock);

private:
    std::unique_ptr<QProgressDialog> FDialog;
    QProgressBar* FBar;
    int FShowAfterMs;
    qint64 FStarted;
    qint64 FLastEvents;
    bool FShown = false;
    bool FCancellable = true;
};
