// Long answers of the AI assistant: their reading keeps the window free and the user's Cancel
// wins at every stage; an answer that breaks off on its way says so.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <climits>
#include <set>

#include "aiassistanttests.h"
#include "backgroundwork.h"
#include "bulkprogress.h"
#include "ganttresources.h"
#include "progresswatch.h"
#include "testutil.h"

namespace {

// Holds the first work that starts away from the main thread at its start, until Finish:
// what the test does meanwhile happens while the answer is read, however fast the machine is.
class THeldWork {
public:
    THeldWork()
    {
        TBackgroundWork::Hook() = [this] {
            if (FHeld.exchange(true))
                return;
            FThread = QThread::currentThread();
            FEntered.release();
            FGo.acquire();
        };
    }
    ~THeldWork()
    {
        Finish();
        TBackgroundWork::Hook() = nullptr;
    }
    THeldWork(const THeldWork&) = delete;
    THeldWork& operator=(const THeldWork&) = delete;

    // The work has started and waits.
    bool Entered() { return QTest::qWaitFor([&] { return FEntered.available() > 0; }, 60000); }
    // Lets the work end and its result reach the main thread, where it is used or dropped.
    void Finish()
    {
        if (!FReleased) {
            FReleased = true;
            FGo.release();
        }
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
    QThread* Thread() const { return FThread; }

private:
    std::atomic<bool> FHeld = false;
    std::atomic<QThread*> FThread = nullptr;
    QSemaphore FEntered;
    QSemaphore FGo;
    bool FReleased = false;
};

// Part of the answer to the request running in AWindow has come.
bool AnswerArriving(TfrmAI_Assistant& AWindow)
{
    return QTest::qWaitFor([&] { return AWindow.CloudAI1->BytesReceived() > 0; }, 60000);
}

bool Idle(TfrmAI_Assistant& AWindow)
{
    return QTest::qWaitFor([&] { return !AWindow.Button_CancelRequest->isEnabled(); }, 120000);
}

} // namespace

// The window's Cancel, or closing the window with its Cancel, while the request runs, its
// answer arrives, the answer (or the service's error reply) is read, its tasks are read before
// the question to add them, the tasks are added, or all are in and painted before the insert is
// committed: nothing of the answer is shown or added, and the project is as it was.
TEST_F(AiAnswers, CancelWinsAtEveryStage)
{
    enum class TStage { Request, Arriving, ReadingAnswer, ReadingError, ReadingTasks, AddingTasks, TasksAdded };
    const char* const names[] = {"request",       "arriving",     "reading answer", "reading error",
                                 "reading tasks", "adding tasks", "tasks added"};
    const QByteArray reply = TextReply(Tasks(TfrmAI_Assistant::LargeTaskCount + 20));
    for (const TStage stage : {TStage::Request, TStage::Arriving, TStage::ReadingAnswer, TStage::ReadingError,
                               TStage::ReadingTasks, TStage::AddingTasks, TStage::TasksAdded}) {
        for (const bool closing : {false, true}) {
            SCOPED_TRACE(std::string(names[static_cast<int>(stage)]) + (closing ? ", window closed" : ", Cancel"));
            fake.Silent = stage == TStage::Request;
            fake.Status = stage == TStage::ReadingError ? 500 : 200;
            fake.BodySent = stage == TStage::Arriving ? reply.size() / 2 : -1;
            fake.Requests.clear();
            messages.Asked.clear();
            messages.Answers = {mrYes};
            chart()->SetModified(false);
            const QStringList project = Project(chart());
            const QStringList stacks = UndoStacks(chart());
            QString shown;
            InAssistant([&](TfrmAI_Assistant& window) {
                const auto cancel = [&] {
                    QTest::mouseClick(closing ? window.Button2 : window.Button_CancelRequest, Qt::LeftButton);
                };
                if (stage >= TStage::ReadingTasks)
                    Ask(window, 0, reply);
                shown = window.Memo2->toPlainText();
                fake.Body = stage == TStage::ReadingError ? QByteArray(R"({"error":{"message":"overloaded"}})") : reply;
                switch (stage) {
                case TStage::Request:
                    window.Button_Send->click();
                    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.Requests.empty(); }, 60000));
                    cancel();
                    break;
                case TStage::Arriving:
                    window.Button_Send->click();
                    ASSERT_TRUE(AnswerArriving(window));
                    cancel();
                    fake.Close();
                    break;
                case TStage::ReadingAnswer:
                case TStage::ReadingError:
                case TStage::ReadingTasks: {
                    THeldWork held;
                    (stage == TStage::ReadingTasks ? window.Button_GenerateGanttTasks : window.Button_Send)->click();
                    ASSERT_TRUE(held.Entered());
                    cancel();
                    held.Finish();
                    break;
                }
                case TStage::AddingTasks:
                case TStage::TasksAdded: {
                    // Cancel while the first tasks are in, or once all are in and the chart is
                    // painted with them, before the insert's own progress shows.
                    window.ProgressAfterMs = INT_MAX;
                    const int rows = chart()->AbsoluteRowCount();
                    const int all = rows + TfrmAI_Assistant::LargeTaskCount + 20;
                    qint64 now = 0;
                    bool pressed = false;
                    TBulkProgress::SetClock([&] {
                        const bool due = stage == TStage::AddingTasks
                                             ? chart()->AbsoluteRowCount() > rows
                                             : chart()->AbsoluteRowCount() == all && !chart()->IsInUpdateMode();
                        if (!pressed && due) {
                            pressed = true;
                            cancel();
                        }
                        return now += TProgressWatch::TickMs;
                    });
                    window.Button_GenerateGanttTasks->click();
                    ASSERT_TRUE(Idle(window));
                    TBulkProgress::SetClock(nullptr);
                    EXPECT_TRUE(pressed);
                    break;
                }
                }
                ASSERT_TRUE(Idle(window));
                EXPECT_TRUE(window.Button_Send->isEnabled());
                EXPECT_EQ(window.Memo2->toPlainText(), shown);
                EXPECT_EQ(window.isVisible(), !closing);
            });
            EXPECT_EQ(Project(chart()), project);
            EXPECT_EQ(UndoStacks(chart()), stacks);
            EXPECT_FALSE(chart()->Modified());
            // Only the question to add them all, once the tasks are read.
            EXPECT_EQ(messages.Asked.size(), stage >= TStage::AddingTasks ? 1 : 0) << messages.Asked.join('|').toStdString();
        }
    }
}

// The answer and its tasks are read on another thread: meanwhile the window's events run,
// its progress says that the answer is read, and the answer comes in once reading ends.
TEST_F(AiAnswers, ReadingAnAnswerLeavesTheWindowFree)
{
    const QString answer = Tasks(TfrmAI_Assistant::LargeTaskCount + 20);
    InAssistant([&](TfrmAI_Assistant& window) {
        fake.Body = TextReply(answer);
        const int rows = chart()->AbsoluteRowCount();
        for (QPushButton* button : {window.Button_Send, window.Button_GenerateGanttTasks}) {
            SCOPED_TRACE(button->text().toStdString());
            THeldWork held;
            button->click();
            ASSERT_TRUE(held.Entered());
            EXPECT_NE(held.Thread(), QCoreApplication::instance()->thread());
            // The progress bar's clock runs: events reach the window while the work is held.
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.ProgressBar1->isTextVisible(); }, 60000));
            EXPECT_EQ(window.ProgressBar1->text(), ResStr(TResId::rsAiReadingAnswer));
            EXPECT_TRUE(window.Button_CancelRequest->isEnabled());
            EXPECT_FALSE(window.Button_Send->isEnabled());
            EXPECT_FALSE(window.Button_GenerateGanttTasks->isEnabled());
            if (button == window.Button_Send) {
                EXPECT_TRUE(testutil::SaveScreenshot(&window, "ai_assistant_reading_answer"));
            }
            messages.Answers = {mrYes};
            held.Finish();
            ASSERT_TRUE(Idle(window));
            EXPECT_FALSE(window.ProgressBar1->isTextVisible());
        }
        EXPECT_EQ(window.Memo2->toPlainText(), answer);
        EXPECT_EQ(messages.Asked.size(), 1);
        EXPECT_EQ(chart()->AbsoluteRowCount(), rows + TfrmAI_Assistant::LargeTaskCount + 20);
        // The new rows' start, end and duration cells show their bars as they came, without a
        // walk over every row at the end.
        const QStringList added = Project(chart());
        chart()->RefreshAutoValues();
        EXPECT_EQ(Project(chart()), added);
    });
}

// A connection that closes before the body announced has come, or is reset halfway: the
// answer box says that the connection broke off, and nothing can be generated from it.
TEST_F(AiAnswers, AnAnswerCutOffSaysTheConnectionBrokeOff)
{
    InAssistant([&](TfrmAI_Assistant& window) {
        for (const bool reset : {false, true}) {
            SCOPED_TRACE(reset ? "reset" : "closed");
            fake.Body = TextReply(Tasks(50));
            fake.BodySent = fake.Body.size() / 2;
            window.Button_Send->click();
            ASSERT_TRUE(AnswerArriving(window));
            reset ? fake.Reset() : fake.Close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.Button_Send->isEnabled(); }, 60000));
            EXPECT_EQ(window.Memo2->toPlainText(),
                      QStringLiteral("The connection to OpenAI broke off before the whole answer arrived."));
            EXPECT_FALSE(window.Button_GenerateGanttTasks->isEnabled());
            if (reset) {
                EXPECT_TRUE(testutil::SaveScreenshot(&window, "ai_assistant_cut_off"));
            }
        }
    });
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('|').toStdString();
}

// An error answer whose message runs to megabytes, whatever its status: the message is read,
// its key hidden and the message cut to its beginning away from the window's thread, so the
// window is handed, and shows, that beginning only. The body of a 401, which the network layer
// hands over whole at its end, is taken a piece per turn of the event loop.
TEST_F(AiAnswers, AHugeErrorMessageIsCutAwayFromTheWindow)
{
    // The key stands across the cut: hidden before the cut, no part of it is shown.
    const QString message = QString(AIErrorMessageChars - 4, QLatin1Char('a')) + QStringLiteral("key-OpenAI") +
                            QString(1'000'000, QLatin1Char('b'));
    const QString cut = QString(AIErrorMessageChars - 4, QLatin1Char('a')) + QStringLiteral("***") + QChar(0x2026);
    const struct {
        int Status;
        const char* Reason;
    } cases[] = {{401, "Unauthorized"},
                 {403, "Forbidden"},
                 {429, "Too Many Requests"},
                 {500, "Internal Server Error"},
                 {503, "Service Unavailable"}};
    InAssistant([&](TfrmAI_Assistant& window) {
        QStringList handed;
        const auto executed = window.CloudAI1->OnExecuted;
        window.CloudAI1->OnExecuted = [&](TCloudAI* AClient, const TCloudAIResponse& AResponse, int AStatus,
                                          const QString& AResult) {
            handed << AResult;
            executed(AClient, AResponse, AStatus, AResult);
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Status);
            fake.Status = c.Status;
            fake.Reason = c.Reason;
            fake.Body = QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", message}}}}).toJson();
            // What of the body was taken at each turn of the event loop.
            std::set<qint64> taken;
            QTimer turns;
            turns.setInterval(0);
            QObject::connect(&turns, &QTimer::timeout, [&] { taken.insert(window.CloudAI1->BytesReceived()); });
            turns.start();
            {
                THeldWork held;
                window.Button_Send->click();
                ASSERT_TRUE(held.Entered());
                EXPECT_NE(held.Thread(), QCoreApplication::instance()->thread());
                held.Finish();
            }
            ASSERT_TRUE(Idle(window));
            if (c.Status == 401) {
                EXPECT_EQ(window.CloudAI1->BytesReceived(), fake.Body.size());
                const auto partly = std::count_if(taken.begin(), taken.end(),
                                                  [&](qint64 bytes) { return bytes > 0 && bytes < fake.Body.size(); });
                EXPECT_GE(partly, fake.Body.size() / TCloudAI::BodyPieceBytes - 1);
            }
            ASSERT_FALSE(handed.isEmpty());
            EXPECT_EQ(handed.last(), QString::fromLatin1(c.Reason) + QStringLiteral("\r\n") + cut);
            EXPECT_EQ(window.Memo2->toPlainText(), QStringLiteral("%1\n%2\n").arg(c.Status).arg(c.Reason) + cut);
            EXPECT_TRUE(window.AnswerNote->isHidden());
            if (c.Status == 429) {
                EXPECT_TRUE(testutil::SaveScreenshot(&window, "ai_assistant_huge_error"));
            }
        }
    });
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('|').toStdString();
}
