#include "projectpictures.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "picturecache.h"
#include "projectfilevalues.h"
#include "threadpools.h"

// One picture to read: its text and what became of it.
struct TProjectPictures::TJob {
    std::string_view Text;
    int MaxSide = 0;
    TPicture Picture;
};

// What the work shares with the open that started it; each piece holds it, so that a stopped
// open may go before they end.
struct TProjectPictures::TShared {
    std::shared_ptr<const void> Document;
    std::vector<TJob> Jobs;
    std::atomic<bool> Stop{false};
    QSemaphore Ended;
};

QThreadPool& TProjectPictures::Pool()
{
    // Threads of its own: an open never waits behind the decodings of pictures drawn.
    static QThreadPool* pool = NewWorkerPool();
    return *pool;
}

TProjectPictures::~TProjectPictures()
{
    Stop();
}

void TProjectPictures::Stop()
{
    if (FShared)
        FShared->Stop = true;
}

void TProjectPictures::Add(const char* AText, int AMaxSide)
{
    if (!AText || !*AText || std::strcmp(AText, "None") == 0 || FIndex.count(AText))
        return;
    if (!FShared)
        FShared = std::make_shared<TShared>();
    std::vector<TJob>& jobs = FShared->Jobs;
    const std::string_view text(AText);
    const auto [it, added] = FByContent.try_emplace({text, AMaxSide}, jobs.size());
    FIndex.emplace(AText, it->second);
    if (!added)
        return;
    jobs.emplace_back();
    jobs.back().Text = text;
    jobs.back().MaxSide = AMaxSide;
}

void TProjectPictures::Read(const std::function<void(int, int)>& AWait)
{
    if (!FShared || FShared->Jobs.empty())
        return;
    const std::shared_ptr<TShared> shared = FShared;
    shared->Document = FDocument;
    QThreadPool& pool = Pool();
    const int total = static_cast<int>(shared->Jobs.size());
    try {
        // A piece of work a few jobs long, so that a file of thousands of small pictures does
        // not pay a hand-over each.
        const int perPiece = std::max(1, std::min(64, total / (8 * std::max(1, pool.maxThreadCount()))));
        int pieces = 0;
        for (int from = 0; from < total; from += perPiece, ++pieces)
            pool.start([shared, from, to = std::min(total, from + perPiece)] {
                for (int i = from; i < to && !shared->Stop.load(std::memory_order_acquire); ++i) {
                    TJob& job = shared->Jobs[static_cast<size_t>(i)];
                    QByteArray bytes;
                    if (projectfile::ReadPictureBytes(job.Text, bytes))
                        job.Picture.TakeBytes(bytes, job.MaxSide);
                    else
                        job.Picture.KeepText(QByteArray(job.Text.data(), static_cast<qsizetype>(job.Text.size())));
                }
                shared->Ended.release();
            });
        int ended = 0;
        while (true) {
            if (AWait)
                AWait(std::min(total, ended * perPiece), total);
            if (ended == pieces)
                break;
            if (shared->Ended.tryAcquire(1, 20))
                for (++ended; ended < pieces && shared->Ended.tryAcquire(); ++ended) {
                }
        }
    } catch (...) {
        Stop();
        throw;
    }
}

const TPicture* TProjectPictures::Find(const char* AText) const
{
    const auto it = FIndex.find(AText);
    return it == FIndex.end() ? nullptr : &FShared->Jobs[it->second].Picture;
}
