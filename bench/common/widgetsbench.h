#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// The main of benchmarks of widgets: they need an application; fonts and widgets run on the
// offscreen platform.
inline int RunWidgetBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
