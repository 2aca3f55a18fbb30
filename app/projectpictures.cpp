#include "projectpictures.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "projectfilevalues.h"

void TProjectPictures::Add(const char* AText, int AMaxSide)
{
    if (!AText || !*AText || std::strcmp(AText, "None") == 0 || FIndex.count(AText))
        return;
    FIndex.emplace(AText, FJobs.size());
    FJobs.push_back({AText, AMaxSide, TPicture()});
}

void TProjectPictures::Decode(const std::function<void(int, int)>& AWait)
{
    if (FJobs.empty())
        return;
    // Sets what the image reader may take on this thread, before decodings run side by side.
    TPicture::DecodeMegabytes(QByteArray());
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, std::min(QThread::idealThreadCount(), 8)));
    QSemaphore budget(MemoryBudgetMegabytes);
    std::atomic<int> done{0};
    // Whatever ends the wait, no decoding outlives the jobs it writes to.
    struct TStop {
        QThreadPool& Pool;
        ~TStop()
        {
            Pool.clear();
            Pool.waitForDone();
        }
    } stop{pool};
    for (TJob& job : FJobs)
        pool.start([&job, &budget, &done] {
            QByteArray bytes;
            const bool hex = projectfile::ReadPictureBytes(job.Text, bytes);
            // The memory it takes, at most all of the budget: a larger one waits until it
            // runs alone.
            const int megabytes =
                hex ? std::min(TPicture::DecodeMegabytes(bytes, job.MaxSide), MemoryBudgetMegabytes) : 0;
            budget.acquire(megabytes);
            if (hex)
                job.Picture.LoadKeepingBytes(bytes, job.MaxSide);
            else
                job.Picture.KeepText(QByteArray(job.Text));
            budget.release(megabytes);
            done.fetch_add(1, std::memory_order_release);
        });
    const int total = static_cast<int>(FJobs.size());
    do {
        if (AWait)
            AWait(done.load(std::memory_order_acquire), total);
    } while (!pool.waitForDone(20));
}

const TPicture* TProjectPictures::Find(const char* AText) const
{
    const auto it = FIndex.find(AText);
    return it == FIndex.end() ? nullptr : &FJobs[it->second].Picture;
}
