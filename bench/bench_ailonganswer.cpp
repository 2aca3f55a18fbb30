// Long answers of the AI assistant through its window: how long the window's event loop is
// held at most while an answer of many megabytes comes and is read, and while Generate reads
// tens of thousands of tasks and adds them.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "../tests/app/fakeservice.h"
#include "ai_assistant_frm.h"
#include "cloudai.h"
#include "ganttchart.h"
#include "ganttundoredo.h"
#include "inifiles.h"
#include "main_frm.h"
#include "messages.h"
#include "paths.h"

namespace {

QString TaskList(int ACount)
{
    QStringList tasks;
    for (int i = 0; i < ACount; ++i)
        tasks << QStringLiteral(R"({"StartTime":"2026-01-05","EndTime":"2026-01-16","TaskName":"Task %1"})").arg(i);
    return QLatin1Char('[') + tasks.join(QStringLiteral(",\r\n")) + QLatin1Char(']');
}

QByteArray Reply(const QString& AText)
{
    const QJsonObject message{{"role", "assistant"}, {"content", AText}};
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", message}}}}}).toJson();
}

// The longest time the main thread stays away from its event loop: a timer of interval 0 fires
// on every pass of the loop, nested passes included.
class TLongestBlock {
public:
    TLongestBlock()
    {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            const qint64 now = FClock.nsecsElapsed();
            FLongest = std::max(FLongest, now - FLast);
            FLast = now;
        });
        FClock.start();
        FTimer.start();
    }
    // The stretch still open counts too: work that ends the benchmark's step has not yet
    // handed the loop back to the timer.
    double Ms() const { return std::max(FLongest, FClock.nsecsElapsed() - FLast) / 1e6; }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0;
    qint64 FLongest = 0;
};

// The fake service on a thread of its own, as a real service runs in a process of its own:
// writing out megabytes of reply must not count as time the window was held.
class TServiceThread : public QThread {
public:
    explicit TServiceThread(QByteArray ABody, int AStatus = 200, QByteArray AReason = "OK")
        : FBody(std::move(ABody)), FStatus(AStatus), FReason(std::move(AReason))
    {
        start();
        FReady.acquire();
    }
    ~TServiceThread() override
    {
        quit();
        wait();
    }
    QString Address() const { return FAddress; }

protected:
    void run() override
    {
        TFakeService service;
        service.Body = FBody;
        service.Status = FStatus;
        service.Reason = FReason;
        FAddress = service.Address(QStringLiteral("/answer"));
        FReady.release();
        exec();
    }

private:
    const QByteArray FBody;
    const int FStatus;
    const QByteArray FReason;
    QString FAddress;
    QSemaphore FReady;
};

// The main window and its assistant on a fake OpenAI service that sends ABody, with the
// configuration in a folder of its own.
struct TAssistantBench {
    explicit TAssistantBench(const QByteArray& ABody, int AStatus = 200, QByteArray AReason = "OK")
        : service(ABody, AStatus, std::move(AReason))
    {
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        TIniFile(QDir(ConfigurationFolder()).filePath(QStringLiteral("Option.ini")))
            .WriteString(QStringLiteral("AIServices"), QStringLiteral("OpenAIAddress"), service.Address());
        TCloudAIAPIKeys keys;
        keys.OpenAI = QStringLiteral("sk-bench");
        keys.SaveToFile(AIKeysFileName(), AIKeysPassword());
        window.resize(1600, 900);
        window.show();
        assistant = std::make_unique<TfrmAI_Assistant>(window.GanttChart1, &window);
        assistant->show();
        // The windows' first layout and paint (fonts loaded, the chart drawn) belong to no
        // step: measured inside the first Send, they would stand for the answer's stretch.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void WaitIdle()
    {
        while (assistant->Button_CancelRequest->isEnabled())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    QTemporaryDir home;
    TScriptedMessageService messages;
    TServiceThread service;
    TfrmMain window;
    std::unique_ptr<TfrmAI_Assistant> assistant;
};

// Send and the answer of the service shown, at each step.
void SendEachStep(benchmark::State& state, TAssistantBench& bench)
{
    double longest = 0;
    for (auto _ : state) {
        TLongestBlock block;
        bench.assistant->Button_Send->click();
        bench.WaitIdle();
        longest = std::max(longest, block.Ms());
    }
    state.counters["longest_block_ms"] = longest;
    state.counters["answer_chars"] = static_cast<double>(bench.assistant->Memo2->toPlainText().size());
}

// Send, an answer of n MB in lines of about 100 characters, and the answer shown.
void BM_AiLongAnswerArrives(benchmark::State& state)
{
    TAssistantBench bench(Reply(TaskList(static_cast<int>(state.range(0) * 1024 * 1024 / 80))));
    SendEachStep(state, bench);
}
BENCHMARK(BM_AiLongAnswerArrives)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// Send, and an error answer with status n whose JSON message is 50 MB, shown.
void BM_AiHugeErrorArrives(benchmark::State& state)
{
    const int status = static_cast<int>(state.range(0));
    const QByteArray body =
        QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", QString(50 * 1024 * 1024, QLatin1Char('x'))}}}})
            .toJson(QJsonDocument::Compact);
    TAssistantBench bench(body, status, status == 401 ? "Unauthorized" : "Internal Server Error");
    SendEachStep(state, bench);
}
BENCHMARK(BM_AiHugeErrorArrives)->Arg(401)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

// Generate on an answer of n tasks: read, the question answered Yes, every task added; undone
// between iterations, outside the timing.
void BM_AiGenerateManyTasks(benchmark::State& state)
{
    TAssistantBench bench(Reply(TaskList(static_cast<int>(state.range(0)))));
    bench.assistant->Button_Send->click();
    bench.WaitIdle();
    double longest = 0;
    int rows = 0;
    for (auto _ : state) {
        bench.messages.Answers = {mrYes};
        TLongestBlock block;
        bench.assistant->Button_GenerateGanttTasks->click();
        bench.WaitIdle();
        longest = std::max(longest, block.Ms());
        state.PauseTiming();
        // The rows the tasks made, before the undo takes them back.
        rows = bench.window.GanttChart1->AbsoluteRowCount();
        bench.window.GanttChart1->UndoRedoStack()->Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = longest;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AiGenerateManyTasks)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Escape on the progress window of an insert of n tasks, pressed once half of them are in
// (argument 0) or once all are in and painted (argument 1): the longest time the window is
// held from the press until the insert is taken back.
void BM_AiCancelLongInsert(benchmark::State& state)
{
    constexpr int count = 50000;
    TAssistantBench bench(Reply(TaskList(count)));
    bench.assistant->Button_Send->click();
    bench.WaitIdle();
    bench.assistant->ProgressAfterMs = 0;
    const bool allIn = state.range(0) == 1;
    TGanttChart* chart = bench.window.GanttChart1;
    double longest = 0;
    int rowsAtPress = 0;
    for (auto _ : state) {
        const int before = chart->AbsoluteRowCount();
        std::optional<TLongestBlock> block;
        QTimer press;
        press.setInterval(0);
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* progress = bench.assistant->findChild<QProgressDialog*>();
            const int rows = chart->AbsoluteRowCount();
            const bool due = allIn ? rows == before + count && !chart->IsInUpdateMode() : rows >= before + count / 2;
            if (block || !due || !progress || !progress->isVisible())
                return;
            rowsAtPress = rows - before;
            block.emplace();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(progress, &escape);
        });
        press.start();
        bench.messages.Answers = {mrYes};
        bench.assistant->Button_GenerateGanttTasks->click();
        bench.WaitIdle();
        if (!block || chart->AbsoluteRowCount() != before)
            state.SkipWithError("the insert was not taken back");
        else
            longest = std::max(longest, block->Ms());
    }
    state.counters["longest_block_ms"] = longest;
    state.counters["rows_at_press"] = rowsAtPress;
}
BENCHMARK(BM_AiCancelLongInsert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
