// From main to the first painted main window with the default project, on the offscreen
// platform. Qt's own start (the application object) is timed once and reported apart as the
// counter qt_start_ms; the first window of the process (which also reads the font list and
// the icons) as first_window_ms; the benchmark then measures building, showing and painting
// one more main window and taking it down again.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <memory>

#include "main_frm.h"

namespace {

double gQtStartMs = 0;
double gFirstWindowMs = 0;

double MsSince(std::chrono::steady_clock::time_point AStart)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - AStart).count();
}

// Builds the window with the default project, shows it and paints it once into an image.
void BuildAndPaint()
{
    auto window = std::make_unique<TfrmMain>();
    window->resize(1920, 1080);
    window->show();
    QImage image = window->grab().toImage();
    benchmark::DoNotOptimize(image.constBits());
}

void BM_MainWindowFirstPaint(benchmark::State& state)
{
    for (auto _ : state)
        BuildAndPaint();
    state.counters["qt_start_ms"] = gQtStartMs;
    state.counters["first_window_ms"] = gFirstWindowMs;
}
BENCHMARK(BM_MainWindowFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto qtStart = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    gQtStartMs = MsSince(qtStart);
    const auto firstWindow = std::chrono::steady_clock::now();
    BuildAndPaint();
    gFirstWindowMs = MsSince(firstWindow);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
