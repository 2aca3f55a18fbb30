#pragma once

#include <QThread>
#include <QThreadPool>
#include <algorithm>

// A pool of worker threads of its own for one kind of work, living as long as the process (work
// on it may end after everything else): AMaxThreads of them, or with 0 one a core, at most 8.
inline QThreadPool* NewWorkerPool(int AMaxThreads = 0)
{
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(AMaxThreads > 0 ? AMaxThreads : std::max(1, std::min(QThread::idealThreadCount(), 8)));
    return pool;
}
