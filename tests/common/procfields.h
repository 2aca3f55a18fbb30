#pragma once

// Figures the kernel tells about this process, for tests and benchmarks of its memory.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// The megabytes of the field AField ("VmRSS:", "AnonHugePages:") of the kernel's file AFile
// (/proc/self/status, /proc/self/smaps_rollup), whose figures are in kB; 0 when it has none.
inline double ProcFieldMB(const QString& AFile, const QByteArray& AField)
{
    QFile file(AFile);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith(AField))
                return line.simplified().split(' ').value(1).toDouble() / 1024;
    return 0;
}
