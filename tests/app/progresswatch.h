#pragma once

// What the tests of long work share: a watch on the progress window while the work runs, and
// the undo and redo entries as text.

#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "bulkprogress.h"
#include "ganttchart.h"
#include "ganttundoredo.h"
#include "testutil.h"

// Watches AParent for the progress window of work it runs: notes that it showed (with a
// picture of it named AShot) and, when ACancelWhen is given, presses its Cancel once that says
// so. For its life the progress runs on a clock that moves on by TickMs at each look the work
// takes at it, and the watch looks at the window then: what the test sees does not depend on
// how fast the machine works.
class TProgressWatch {
public:
    static constexpr qint64 TickMs = 100;

    TProgressWatch(QWidget& AParent, const QString& AShot, std::function<bool()> ACancelWhen = {})
    {
        TBulkProgress::SetClock([this, &AParent, AShot, ACancelWhen] {
            FNow += TickMs;
            auto* progress = AParent.findChild<QProgressDialog*>();
            if (Pressed || !progress || !progress->isVisible())
                return FNow;
            if (!Shown) {
                EXPECT_TRUE(testutil::SaveScreenshot(progress, AShot));
            }
            Shown = true;
            auto* cancel = progress->findChild<QPushButton*>();
            if (ACancelWhen && cancel && ACancelWhen()) {
                Pressed = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
            return FNow;
        });
    }
    ~TProgressWatch() { TBulkProgress::SetClock(nullptr); }
    TProgressWatch(const TProgressWatch&) = delete;
    TProgressWatch& operator=(const TProgressWatch&) = delete;

    bool Shown = false;
    bool Pressed = false;

private:
    qint64 FNow = 0;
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
