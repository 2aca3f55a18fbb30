// How soon an open hears its Cancel: a large project opened through the main window, with the
// time between two looks the open takes at its progress (a Cancel pressed right after one look
// is heard at the next) and between two turns of the event loop (the window paints and takes
// clicks only then). The files: a project whose task name is 400 MiB of words, and a planner's
// project of 100,000 rows. The open itself runs to its end; each gap is named by the stage in
// which it ended (the per cent the progress showed). Beside them, the time a Cancel pressed at
// one stage of the open of 100,000 rows takes to give the window back. And a file opened in place
// of a large project whose people hold assignments: the window's longest block during that open,
// and, in a child of its own, the resident memory while the window then sits idle.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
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
#include "processmemory.h"
#include "procfields.h"
#include "widgetsbench.h"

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

// A shown window whose opens are timed: the progress's looks at its clock, while Timing, and
// the stretch from the last look to the end of each open (the window takes no click meanwhile).
struct TTimedOpens {
    TBenchWindow Shown;
    TfrmMain& Window = Shown.Window;
    TLooks Looks;
    bool Timing = true;

    TTimedOpens()
    {
        Window.ProgressAfterMs = 0;
        QCoreApplication::processEvents();
        Looks.Window = &Window;
        TBulkProgress::SetClock([this] {
            if (Timing)
                Looks.Look();
            return Looks.Timer.elapsed();
        });
    }
    ~TTimedOpens() { TBulkProgress::SetClock(nullptr); }
    TTimedOpens(const TTimedOpens&) = delete;
    TTimedOpens& operator=(const TTimedOpens&) = delete;

    void Open(const QString& APath)
    {
        Looks.Timer.start();
        Looks.Last = 0;
        Window.Open_File(APath);
        Looks.Note(Looks.Timer.elapsed() - Looks.Last, 100, false);
    }
};

// One open of the file through the window's Open procedure, as the command runs it.
void OpenAndTime(benchmark::State& state, const QString& APath, int ARows, qsizetype ANameLength)
{
    TTimedOpens opens;
    for (auto _ : state)
        opens.Open(APath);
    TBenchWindow& shown = opens.Shown;
    const TLooks& looks = opens.Looks;
    TGanttChart* chart = opens.Window.GanttChart1;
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

// The file of a planner's project of ARows rows whose bars are assigned to ten people in turn;
// ASuffix tells two such files apart.
QString AssignedFile(int ARows, const QString& ASuffix = {})
{
    return PlannerFile(QStringLiteral("plan-people-%1%2.gant").arg(ARows).arg(ASuffix), ARows,
                       [](TGanttChart& AChart) { plannernet::AssignPeople(AChart, 10); });
}

// BM_OpenOverAssigned/<rows>/<new rows>: a project of <rows> rows whose bars are assigned to ten
// people is opened, then a file of <new rows> in its place (one of the same kind when it has as
// many rows, a planner's project without people otherwise). The counters are those of the second
// open: gap_ms is the longest the window was blocked, the old project freed and the new one shown.
void BM_OpenOverAssigned(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const int newRows = static_cast<int>(state.range(1));
    const QString old = AssignedFile(rows);
    const QString replacing = newRows == rows ? AssignedFile(rows, QStringLiteral("-b"))
                                              : ProjectFile(QStringLiteral("plan-%1.gant").arg(newRows), newRows, 0);
    TTimedOpens opens;
    for (auto _ : state) {
        state.PauseTiming();
        opens.Timing = false;
        opens.Window.Open_File(old);
        PaintWindow(opens.Window);
        state.ResumeTiming();
        opens.Timing = true;
        opens.Open(replacing);
    }
    if (opens.Window.GanttChart1->AbsoluteRowCount() != newRows) {
        state.SkipWithError("the project did not open");
        return;
    }
    Report(state, opens.Looks);
}
BENCHMARK(BM_OpenOverAssigned)->Args({100000, 20})->Args({50000, 50000})->Iterations(3)->Unit(benchmark::kMillisecond);

constexpr const char* IdleOption = "--idle-after-open-over=";

// Megabytes of this process in huge pages.
double HugePagesMB()
{
    return ProcFieldMB(QStringLiteral("/proc/self/smaps_rollup"), "AnonHugePages:");
}

// The child: a fresh window's resident megabytes; the longest the window was blocked while the
// file ANew was opened in place of AOld, and the resident megabytes then; and the highest and last
// resident and huge-page megabytes over ASeconds of the window idle afterwards (a look a second).
int RunIdleAfterOpenOver(int argc, char** argv, int ASeconds, const QString& AOld, const QString& ANew)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchWindow shown;
    TfrmMain& window = shown.Window;
    window.ProgressAfterMs = 0;
    PaintWindow(window);
    const double fresh = ResidentMB().first;
    window.Open_File(AOld);
    PaintWindow(window);
    TLooks looks;
    looks.Window = &window;
    TBulkProgress::SetClock([&looks] {
        looks.Look();
        return looks.Timer.elapsed();
    });
    looks.Timer.start();
    window.Open_File(ANew);
    looks.Note(looks.Timer.elapsed() - looks.Last, 100, false);
    TBulkProgress::SetClock(nullptr);
    PaintWindow(window);
    const double opened = ResidentMB().first;
    double highest = opened, last = opened, huge = HugePagesMB(), highestHuge = huge;
    int seconds = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        last = ResidentMB().first;
        huge = HugePagesMB();
        highest = std::max(highest, last);
        highestHuge = std::max(highestHuge, huge);
        if (++seconds >= ASeconds)
            QCoreApplication::quit();
    });
    look.start(1000);
    QCoreApplication::exec();
    std::printf("%.1f %lld %.1f %.1f %.1f %.1f %.1f\n", fresh, static_cast<long long>(looks.Any.Ms), opened, highest,
                last, highestHuge, huge);
    std::fflush(stdout);
    _exit(0);
}

// BM_IdleAfterOpenOver/<seconds>: the child above for a file of 20 rows opened in place of
// 100,000 rows assigned to ten people, idle that long; the counters are its figures.
void BM_IdleAfterOpenOver(benchmark::State& state)
{
    const std::string command =
        ChildCommand(IdleOption, QString::number(state.range(0)) + QLatin1Char(' ') + AssignedFile(100000) +
                                     QLatin1Char(' ') + ProjectFile(QStringLiteral("plan-20.gant"), 20, 0));
    for (auto _ : state) {
        double figures[7] = {};
        FILE* child = popen(command.c_str(), "r");
        const bool read = child && std::fscanf(child, "%lf %lf %lf %lf %lf %lf %lf", &figures[0], &figures[1], &figures[2],
                                               &figures[3], &figures[4], &figures[5], &figures[6]) == 7;
        if (child)
            pclose(child);
        if (!read) {
            state.SkipWithError("the child said nothing");
            return;
        }
        const char* names[] = {"fresh_MB",     "gap_ms",          "opened_MB",   "idle_highest_MB",
                               "idle_last_MB", "huge_highest_MB", "huge_last_MB"};
        for (int i = 0; i < 7; ++i)
            state.counters[names[i]] = figures[i];
    }
}
BENCHMARK(BM_IdleAfterOpenOver)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], IdleOption, std::strlen(IdleOption)) == 0 && i + 2 < argc)
            return RunIdleAfterOpenOver(argc, argv, std::atoi(argv[i] + std::strlen(IdleOption)),
                                        QFile::decodeName(argv[i + 1]), QFile::decodeName(argv[i + 2]));
    return RunWidgetBenchmarks(argc, argv);
}
