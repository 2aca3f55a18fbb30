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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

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
    double Ms() const { return FLongest / 1e6; }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0;
    qint64 FLongest = 0;
};

// The main window and its assistant on a fake OpenAI service of the benchmark's own, with the
// configuration in a folder of its own.
struct TAssistantBench {
    TAssistantBench()
    {
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        TIniFile(QDir(ConfigurationFolder()).filePath(QStringLiteral("Option.ini")))
            .WriteString(QStringLiteral("AIServices"), QStringLiteral("OpenAIAddress"), service.Address("/answer"));
        TCloudAIAPIKeys keys;
        keys.OpenAI = QStringLiteral("sk-bench");
        keys.SaveToFile(AIKeysFileName(), AIKeysPassword());
        window.resize(1600, 900);
        window.show();
        assistant = std::make_unique<TfrmAI_Assistant>(window.GanttChart1, &window);
        assistant->show();
    }
    void WaitIdle()
    {
        while (assistant->Button_CancelRequest->isEnabled())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    QTemporaryDir home;
    TScriptedMessageService messages;
    TFakeService service;
    TfrmMain window;
    std::unique_ptr<TfrmAI_Assistant> assistant;
};

// Send, an answer of n MB in lines of about 100 characters, and the answer shown.
void BM_AiLongAnswerArrives(benchmark::State& state)
{
    TAssistantBench bench;
    bench.service.Body = Reply(TaskList(static_cast<int>(state.range(0) * 1024 * 1024 / 80)));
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
BENCHMARK(BM_AiLongAnswerArrives)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// Generate on an answer of n tasks: read, the question answered Yes, every task added; undone
// between iterations, outside the timing.
void BM_AiGenerateManyTasks(benchmark::State& state)
{
    TAssistantBench bench;
    bench.service.Body = Reply(TaskList(static_cast<int>(state.range(0))));
    bench.assistant->Button_Send->click();
    bench.WaitIdle();
    double longest = 0;
    for (auto _ : state) {
        bench.messages.Answers = {mrYes};
        TLongestBlock block;
        bench.assistant->Button_GenerateGanttTasks->click();
        bench.WaitIdle();
        longest = std::max(longest, block.Ms());
        state.PauseTiming();
        bench.window.GanttChart1->UndoRedoStack()->Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = longest;
    state.counters["rows"] = static_cast<double>(bench.window.GanttChart1->AbsoluteRowCount());
}
BENCHMARK(BM_AiGenerateManyTasks)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
