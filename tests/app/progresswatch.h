#pragma once

// What the tests of long work share: a watch on the progress window while the work runs, and
// the undo and redo entries as text.

#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "ganttchart.h"
#include "ganttundoredo.h"
#include "testutil.h"

// Watches AParent for the progress window of work it runs: notes that it showed (with a
// picture of it named AShot) and, when ACancelWhen is given, presses its Cancel once that says
// so. It polls from the events the work lets in.
class TProgressWatch {
public:
    TProgressWatch(QWidget& AParent, const QString& AShot, std::function<bool()> ACancelWhen = {})
    {
        QObject::connect(&FPoll, &QTimer::timeout, [this, &AParent, AShot, ACancelWhen] {
            auto* progress = AParent.findChild<QProgressDialog*>();
            if (Pressed || !progress || !progress->isVisible())
                return;
            if (!Shown) {
                EXPECT_TRUE(testutil::SaveScreenshot(progress, AShot));
            }
            Shown = true;
            auto* cancel = progress->findChild<QPushButton*>();
            if (ACancelWhen && cancel && ACancelWhen()) {
                Pressed = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        FPoll.start(5);
    }
    bool Shown = false;
    bool Pressed = false;

private:
    QTimer FPoll;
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
