// How soon an open hears its Cancel: a large project opened through the main window, with the
// time between two looks the open takes at its progress (a Cancel pressed right after one look
// is heard at the next) and between two turns of the event loop (the window paints and takes
// clicks only then). The files: a project whose task name is 400 MiB of words, and a planner's
// project of 100,000 rows. The open itself runs to its end; each gap is named by the stage in
// which it ended (the per cent the progress showed). Beside them, the time a Cancel pressed at
// one stage of the open of 100,000 rows takes to give the window back.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

#include "bulkprogress.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "imagelist.h"
#include "main_frm.h"
#include "messages.h"
#include "openbench.h"
#include "plannernetwork.h"

namespace {

// Words of 1 to 11 letters and a blank, ALength characters in all.
QString Words(qsizetype ALength)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> letters(1, 11), letter(0, 25);
    QString text(ALength, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < ALength;) {
        for (int n = letters(rng); n > 0 && i < ALength; --n)
            out[i++] = QChar(u'a' + letter(rng));
        if (i < ALength)
            out[i++] = QLatin1Char(' ');
    }
    return text;
}

// The file of a generated project whose second task's name is ANameLength characters of words
// when ANameLength is above 0; written once per name.
QString ProjectFile(const QString& AName, int ARows, qsizetype ANameLength)
{
    if (ANameLength <= 0)
        return PlannerFile(AName, ARows);
    return PlannerFile(AName, ARows, [ANameLength](TGanttChart& AChart) {
        TGanttCell* name = AChart.GetAbsoluteGanttRow(1)->GetGanttCell(0);
        name->SetWordWrap(true);
        name->SetText(Words(ANameLength));
    });
}

// Times each look of the open at its progress (every look reads the progress clock).
struct TLooks {
    struct TGap {
        qint64 Ms = -1;
        int Percent = -1;  // the progress shown when the gap ended
    };
    QElapsedTimer Timer;
    qint64 Last = 0;
    int Looks = 0;
    TGap Cancellable;  // the longest gap while Cancel could be pressed
    TGap Any;          // the longest gap between two looks or the ends of the open
    // The longest gap that ended while the read project replaced the old one: Cancel gone,
    // the progress still where the read ended.
    TGap Replacing;
    QWidget* Window = nullptr;

    void Look()
    {
        const qint64 now = Timer.elapsed();
        const auto* progress = Window->findChild<QProgressDialog*>();
        const int percent = progress ? progress->value() : -1;
        const bool cancellable = progress && progress->findChild<QPushButton*>();
        Note(now - Last, percent, cancellable);
        Last = now;
        ++Looks;
    }
    void Note(qint64 AGap, int APercent, bool ACancellable)
    {
        if (AGap > Any.Ms)
            Any = {AGap, APercent};
        if (ACancellable && AGap > Cancellable.Ms)
            Cancellable = {AGap, APercent};
        if (!ACancellable && APercent == TGanttProjectFile::ReadPercentRead && AGap > Replacing.Ms)
            Replacing = {AGap, APercent};
    }
};

void Report(benchmark::State& state, const TLooks& looks)
{
    state.counters["looks"] = looks.Looks;
    state.counters["cancel_gap_ms"] = static_cast<double>(looks.Cancellable.Ms);
    state.counters["cancel_gap_at_pct"] = looks.Cancellable.Percent;
    state.counters["gap_ms"] = static_cast<double>(looks.Any.Ms);
    state.counters["gap_at_pct"] = looks.Any.Percent;
    state.counters["replace_gap_ms"] = static_cast<double>(looks.Replacing.Ms);
}

// One open of the file through the window's Open procedure, as the command runs it.
void OpenAndTime(benchmark::State& state, const QString& APath, int ARows, qsizetype ANameLength)
{
    TBenchWindow shown;
    TfrmMain& window = shown.Window;
    window.ProgressAfterMs = 0;
    QCoreApplication::processEvents();
    TLooks looks;
    looks.Window = &window;
    TBulkProgress::SetClock([&looks] {
        looks.Look();
        return looks.Timer.elapsed();
    });
    for (auto _ : state) {
        looks.Timer.start();
        looks.Last = 0;
        window.Open_File(APath);
        // From the last look to the end of the open: the window takes no click meanwhile.
        looks.Note(looks.Timer.elapsed() - looks.Last, 100, false);
    }
    TBulkProgress::SetClock(nullptr);
    TGanttChart* chart = window.GanttChart1;
    if (chart->AbsoluteRowCount() != ARows ||
        (ANameLength > 0 && chart->GetAbsoluteGanttRow(1)->GetGanttCell(0)->Text().size() != ANameLength)) {
        state.SkipWithError(shown.Messages.Asked.isEmpty() ? "the project did not open"
                                                           : qPrintable(shown.Messages.Asked.join(QLatin1Char(' '))));
        return;
    }
    Report(state, looks);
}

constexpr qsizetype LongNameLength = qsizetype(400) << 20;

// BM_OpenLongNamePolls: the project whose second task's name is 400 MiB of words.
void BM_OpenLongNamePolls(benchmark::State& state)
{
    OpenAndTime(state, ProjectFile(QStringLiteral("long-name.gant"), 3, LongNameLength), 3, LongNameLength);
}
BENCHMARK(BM_OpenLongNamePolls)->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_OpenRowsPolls/<rows>: a planner's project of that many rows, opened twice: the second open
// replaces the first.
void BM_OpenRowsPolls(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    OpenAndTime(state, ProjectFile(QStringLiteral("plan-%1.gant").arg(rows), rows, 0), rows, 0);
}
BENCHMARK(BM_OpenRowsPolls)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

// BM_CancelRowsAt/<per cent>: the open of 100,000 rows cancelled at the first look at which its
// progress shows that per cent; cancel_ms is the time from that look until the open has given
// the window back (the project read so far freed).
void BM_CancelRowsAt(benchmark::State& state)
{
    constexpr int Rows = 100000;
    const int at = static_cast<int>(state.range(0));
    const QString path = ProjectFile(QStringLiteral("plan-%1.gant").arg(Rows), Rows, 0);
    TBenchWindow shown;
    TfrmMain& window = shown.Window;
    window.ProgressAfterMs = 0;
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    qint64 pressed = -1;
    TBulkProgress::SetClock([&] {
        auto* progress = window.findChild<QProgressDialog*>();
        if (pressed < 0 && progress && progress->value() >= at) {
            progress->cancel();
            pressed = timer.elapsed();
        }
        return timer.elapsed();
    });
    qint64 longest = 0;
    for (auto _ : state) {
        pressed = -1;
        timer.start();
        window.Open_File(path);
        if (pressed < 0) {
            state.SkipWithError("the open was not cancelled");
            break;
        }
        longest = std::max(longest, timer.elapsed() - pressed);
    }
    TBulkProgress::SetClock(nullptr);
    if (window.GanttChart1->AbsoluteRowCount() == Rows)
        state.SkipWithError("the cancelled open replaced the project");
    state.counters["cancel_ms"] = static_cast<double>(longest);
}
BENCHMARK(BM_CancelRowsAt)->Arg(10)->Arg(32)->Arg(39)->Arg(69)->Arg(79)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
