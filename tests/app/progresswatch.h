#pragma once

// What the tests of long work share: a watch on the progress window while the work runs, and
// the undo and redo entries as text.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QStringList>
#include <QThreadPool>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "backgroundwork.h"
#include "bulkprogress.h"
#include "ganttchart.h"
#include "ganttundoredo.h"
#include "testutil.h"

// Watches AParent for the progress window of work it runs: notes that it showed (with a
// picture of it named AShot) and, when ACancelWhen is given, presses its Cancel once that says
// so. For its life the progress runs on a clock that moves on by TickMs at each look the work
// takes at it, and the watch looks at the window then: what the test sees does not depend on
// how fast the machine works. With Busy the press is one made while the work holds the window:
// it waits among the events, and the clock stands still from then on, so that the progress
// lets no events in at its own pace any more.
class TProgressWatch {
public:
    static constexpr qint64 TickMs = 100;

    TProgressWatch(QWidget& AParent, const QString& AShot, std::function<bool()> ACancelWhen = {})
    {
        TBulkProgress::SetClock([this, &AParent, AShot, ACancelWhen] {
            if (!(Busy && Pressed))
                FNow += TickMs;
            auto* progress = AParent.findChild<QProgressDialog*>();
            if (Pressed)
                ++LooksAfterPress;
            if (Pressed || !progress || !progress->isVisible())
                return FNow;
            if (!Shown) {
                EXPECT_TRUE(testutil::SaveScreenshot(progress, AShot));
            }
            Shown = true;
            auto* cancel = progress->findChild<QPushButton*>();
            if (ACancelWhen && cancel && ACancelWhen()) {
                Pressed = true;
                ValueAtPress = progress->value();
                if (Busy) {
                    const QPoint at = cancel->rect().center();
                    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                        QCoreApplication::postEvent(
                            cancel, new QMouseEvent(type, at, cancel->mapToGlobal(at), Qt::LeftButton,
                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    Qt::NoModifier));
                } else {
                    QTest::mouseClick(cancel, Qt::LeftButton);
                }
            }
            return FNow;
        });
    }
    ~TProgressWatch() { TBulkProgress::SetClock(nullptr); }
    TProgressWatch(const TProgressWatch&) = delete;
    TProgressWatch& operator=(const TProgressWatch&) = delete;

    bool Busy = false;
    bool Shown = false;
    bool Pressed = false;
    // The progress shown when Cancel was pressed, and the looks the work took at the clock
    // after that (none when the press was heard at once).
    int ValueAtPress = -1;
    int LooksAfterPress = 0;

private:
    qint64 FNow = 0;
};

// Holds the work that long work runs away from the main thread (the parse of an opened
// document) at its start, for the life of the holder: what the test does meanwhile happens
// while that work runs, however fast the machine is. The end of the holder lets it go and waits
// for it.
class THeldAwayWork {
public:
    THeldAwayWork()
    {
        TBackgroundWork::Hook() = [this] {
            FEntered.release();
            FGo.tryAcquire(1, 600000);  // a bound only against a test that never lets go
        };
    }
    ~THeldAwayWork()
    {
        FGo.release(1000);
        QThreadPool::globalInstance()->waitForDone();
        TBackgroundWork::Hook() = nullptr;
    }
    THeldAwayWork(const THeldAwayWork&) = delete;
    THeldAwayWork& operator=(const THeldAwayWork&) = delete;

    // The work has started and is held.
    bool Entered() const { return FEntered.available() > 0; }

private:
    QSemaphore FEntered, FGo;
};

// Every undo and redo entry, oldest first.
inline QStringList UndoStacks(const TGanttChart* AChart)
{
    QStringList entries;
    const TGanttUndoRedoStack* stack = AChart->UndoRedoStack();
    for (const auto& entry : stack->UndoStack())
        entries << QStringLiteral("undo %1 %2").arg(entry->ID()).arg(entry->Caption);
    for (const auto& entry : stack->RedoStack())
        entries << QStringLiteral("redo %1 %2").arg(entry->ID()).arg(entry->Caption);
    return entries;
}
