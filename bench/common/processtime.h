#pragma once

// The processor time of this process, and serving the window's events for a while, for
// benchmarks that measure what a window costs while it waits.

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <sys/resource.h>

// The processor time of the whole process so far (seconds, every thread).
inline double ProcessCpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// Serves the window's events for AMs milliseconds.
inline void ServeFor(int AMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}
