#pragma once

// A watch on the real message boxes that work shows while a test runs it (no scripted
// answers): a box must be the one window a person can act on. It notes each box's text, counts
// the boxes that showed while a progress window or the splash window stood over them (shown and
// not their parent), and presses OK as a person would; a box that OK leaves open is counted as
// stuck and closed by other means, so that the test goes on.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "messages.h"
#include "testutil.h"

class TMessageWatch {
public:
    explicit TMessageWatch(const QString& AShot) : FPrevious(SetMessageService(nullptr))
    {
        QObject::connect(&FPoll, &QTimer::timeout, [this, AShot] {
            // Looked for among all windows: one standing over the box is the modal one then.
            QMessageBox* box = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<QMessageBox*>(window); found && found->isVisible())
                    box = found;
            if (!box) {
                FSeen = nullptr;
                return;
            }
            // Acted on at the second look, so that anything the box's own event loop brings
            // up over it is up by then.
            if (FSeen != box) {
                FSeen = box;
                return;
            }
            FSeen = nullptr;
            Texts << box->text();
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window != box && window->isVisible() && !window->isAncestorOf(box) &&
                    (window->inherits("QProgressDialog") || window->inherits("TfrmPrintProgress") ||
                     window->inherits("TfrmSplashScreen")))
                    ++Covered;
            EXPECT_TRUE(testutil::SaveScreenshot(box, AShot));
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            if (box->isVisible()) {
                ++Stuck;
                box->done(QMessageBox::Ok);
            }
        });
        FPoll.start(10);
    }
    ~TMessageWatch() { SetMessageService(FPrevious); }
    TMessageWatch(const TMessageWatch&) = delete;
    TMessageWatch& operator=(const TMessageWatch&) = delete;

    QStringList Texts;  // every box shown, in order
    int Covered = 0;    // boxes shown under a progress or splash window
    int Stuck = 0;      // boxes whose OK did not close them

private:
    TMessageService* FPrevious;
    QTimer FPoll;
    QMessageBox* FSeen = nullptr;
};
