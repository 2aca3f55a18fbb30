#include "projectpictures.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "heappages.h"
#include "projectfilevalues.h"

namespace {

constexpr qint64 Megabyte = qint64(1) << 20;
// A decoding that may take this much gives the freed heap back when it ends.
constexpr int ReleaseAfterMegabytes = 16;

QThreadPool* MakePool()
{
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(std::max(1, std::min(QThread::idealThreadCount(), 8)));
    return pool;
}

}  // namespace

// One picture to decode: its text, what it costs, and what became of it.
struct TProjectPictures::TJob {
    std::string_view Text;
    int MaxSide = 0;
    QByteArray Bytes;  // of a picture text
    bool Hex = false;
    TPicture::TDecodeCost Cost;
    bool Admitted = false;
    TPicture Picture;
};

// What the decodings share with the open that started them; each holds it, so that a stopped
// open may go before they end.
struct TProjectPictures::TShared {
    std::shared_ptr<const void> Document;
    std::vector<TJob> Jobs;
    std::atomic<bool> Stop{false};
    QSemaphore Memory{MemoryBudgetMegabytes};
    QSemaphore Ended;
};

TProjectPictures::TLimits& TProjectPictures::Limits()
{
    static TLimits limits = FileLimits;
    return limits;
}

std::function<void()>& TProjectPictures::DecodeHook()
{
    static std::function<void()> hook;
    return hook;
}

QThreadPool& TProjectPictures::Pool()
{
    // Lives as long as the process: decodings left behind by a stopped open end on it.
    static QThreadPool* pool = MakePool();
    return *pool;
}

TProjectPictures::~TProjectPictures()
{
    Stop();
}

void TProjectPictures::Stop()
{
    if (!FShared || FShared->Stop.exchange(true))
        return;
    // Whatever waits for memory wakes, sees the stop and ends.
    FShared->Memory.release(MemoryBudgetMegabytes);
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

qint64 TProjectPictures::ChargedWork(const TPicture::TDecodeCost& ACost)
{
    // A decoding that takes k eighths of the memory bound keeps about k of eight workers
    // waiting while it runs: it costs the open that many times its own work.
    const qint64 megabytes = (ACost.PeakBytes + Megabyte - 1) / Megabyte;
    return ACost.Work * std::max<qint64>(1, megabytes * 8 / MemoryBudgetMegabytes);
}

void TProjectPictures::Decode(const std::function<void(int, int)>& AWait)
{
    if (!FShared || FShared->Jobs.empty())
        return;
    // Sets what the image reader may take on this thread, before decodings run side by side.
    TPicture::DecodeMegabytes(QByteArray());
    const std::shared_ptr<TShared> shared = FShared;
    shared->Document = FDocument;
    QThreadPool& pool = Pool();
    const int total = static_cast<int>(shared->Jobs.size());
    // Runs AJob on the pool for every job APick takes, and waits until they have ended.
    const auto runAll = [&](auto APick, auto AJob, bool ACountDone) {
        int started = 0;
        for (TJob& job : shared->Jobs)
            if (APick(job)) {
                ++started;
                pool.start([shared, &job, AJob] {
                    if (!shared->Stop.load(std::memory_order_acquire))
                        AJob(*shared, job);
                    shared->Ended.release();
                });
            }
        const int skipped = total - started;
        int ended = 0;
        while (true) {
            if (AWait)
                AWait(ACountDone ? skipped + ended : 0, total);
            if (ended == started)
                break;
            if (shared->Ended.tryAcquire(1, 20))
                for (++ended; ended < started && shared->Ended.tryAcquire(); ++ended) {
                }
        }
    };
    try {
        // What each picture costs, from its bytes alone.
        runAll([](const TJob&) { return true; },
               [](TShared&, TJob& AJob) {
                   AJob.Hex = projectfile::ReadPictureBytes(AJob.Text, AJob.Bytes);
                   if (AJob.Hex)
                       AJob.Cost = TPicture::DecodeCost(AJob.Bytes, AJob.MaxSide);
                   else
                       AJob.Picture.KeepText(QByteArray(AJob.Text.data(), static_cast<qsizetype>(AJob.Text.size())));
               },
               false);
        // The file's pictures in their order, as long as they fit together; one that does not
        // fit is kept undecoded, and a later smaller one may still fit.
        const TLimits limits = Limits();
        qint64 held = 0, work = 0;
        for (TJob& job : shared->Jobs) {
            if (!job.Hex)
                continue;
            if (job.Cost.Verdict != TPicture::TLoad::Shown) {
                // Refused on its own: the decoder says why, at no cost.
                job.Admitted = true;
                continue;
            }
            const qint64 charged = ChargedWork(job.Cost);
            const bool heldFits = held + job.Cost.HeldBytes <= limits.HeldBytes;
            const bool workFits = work + charged <= limits.Work;
            if (heldFits && workFits) {
                held += job.Cost.HeldBytes;
                work += charged;
                job.Admitted = true;
                continue;
            }
            job.Picture.KeepUndecoded(job.Bytes, TPicture::TLoad::OverBudget);
            if (heldFits)
                FOverWork.insert(job.Picture.Bytes().constData());
        }
        // The admitted ones, side by side within the bound of memory.
        runAll([](const TJob& AJob) { return AJob.Admitted; },
               [](TShared& AShared, TJob& AJob) {
                   // The memory it takes, at most all of the budget: a larger one waits until
                   // it runs alone.
                   const int megabytes = static_cast<int>(std::clamp<qint64>(
                       (AJob.Cost.PeakBytes + Megabyte - 1) / Megabyte, 1, MemoryBudgetMegabytes));
                   AShared.Memory.acquire(megabytes);
                   if (!AShared.Stop.load(std::memory_order_acquire)) {
                       if (const std::function<void()>& hook = DecodeHook())
                           hook();
                       AJob.Picture.LoadKeepingBytes(AJob.Bytes, AJob.MaxSide, &AShared.Stop);
                   }
                   // The heap keeps what a large decoding freed for this thread's next one;
                   // the next may run on another thread, so it goes back to the system now.
                   if (megabytes >= ReleaseAfterMegabytes)
                       ReleaseFreeHeap();
                   AShared.Memory.release(megabytes);
               },
               true);
    } catch (...) {
        Stop();
        throw;
    }
    for (TJob& job : shared->Jobs)
        job.Bytes = QByteArray();
}

const TPicture* TProjectPictures::Find(const char* AText) const
{
    const auto it = FIndex.find(AText);
    return it == FIndex.end() ? nullptr : &FShared->Jobs[it->second].Picture;
}

QString TProjectPictures::NotShownReason(const TPicture& APicture) const
{
    if (APicture.Load() == TPicture::TLoad::OverBudget && FOverWork.count(APicture.Bytes().constData()))
        return QStringLiteral("the file's pictures together need more than %1 s of decoding")
            .arg((Limits().Work + 999'999'999) / 1'000'000'000);
    return projectfile::PictureNotShownReason(APicture);
}
