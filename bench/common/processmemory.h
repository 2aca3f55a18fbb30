#pragma once

// The memory of this process, for benchmarks that measure it in a child of their own.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <malloc.h>
#include <utility>

// Resident and peak resident megabytes of this process (VmRSS, VmHWM).
inline std::pair<double, double> ResidentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = 0, peak = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "VmRSS:")
                rss = parts[1].toDouble() / 1024;
            if (parts.size() >= 2 && parts[0] == "VmHWM:")
                peak = parts[1].toDouble() / 1024;
        }
    return {rss, peak};
}

// Megabytes the allocator has handed out and not had back (small chunks in use plus mapped
// chunks): what the process holds, without the freed memory malloc keeps for later.
inline double HeapInUseMB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024 * 1024);
}
