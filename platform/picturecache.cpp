#include "picturecache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "decodecontrol.h"
#include "picturedecode.h"
#include "threadpools.h"

namespace {

int Longest(const QSize& ASize)
{
    return std::max(ASize.width(), ASize.height());
}

qint64 ImageCost(const QImage& AImage)
{
    return std::max<qint64>(AImage.sizeInBytes(), 64);
}

}  // namespace

TPictureCache& TPictureCache::Instance()
{
    // Lives as long as the process: pictures freed at its end still leave it.
    static TPictureCache* cache = new TPictureCache;
    return *cache;
}

QThreadPool& TPictureCache::Pool()
{
    static QThreadPool* pool = NewWorkerPool();
    return *pool;
}

TPictureCache::TPictureCache() = default;

int TPictureCache::DecodeMemory() const
{
    QMutexLocker lock(&FLock);
    return FDecodeMemory;
}

void TPictureCache::SetDecodeMemory(int AMegabytes)
{
    QMutexLocker lock(&FLock);
    FFreeMegabytes += AMegabytes - FDecodeMemory;
    FDecodeMemory = AMegabytes;
    StartQueued();
}

qint64 TPictureCache::Capacity() const
{
    QMutexLocker lock(&FLock);
    return FCapacity;
}

void TPictureCache::SetCapacity(qint64 ABytes)
{
    QMutexLocker lock(&FLock);
    FCapacity = ABytes;
    Trim();
}

qint64 TPictureCache::HeldBytes() const
{
    QMutexLocker lock(&FLock);
    return FHeld;
}

int TPictureCache::Count() const
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FEntries.size());
}

void TPictureCache::Clear()
{
    QMutexLocker lock(&FLock);
    FEntries.clear();
    FById.clear();
    FHeld = 0;
}

int TPictureCache::Decodings() const
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FJobs.size());
}

bool TPictureCache::Busy() const
{
    QMutexLocker lock(&FLock);
    return !FJobs.empty() || FWorkHeld > 0;
}

TPictureWorkHold::TPictureWorkHold()
{
    TPictureCache& cache = TPictureCache::Instance();
    QMutexLocker lock(&cache.FLock);
    ++cache.FWorkHeld;
}

TPictureWorkHold::~TPictureWorkHold()
{
    TPictureCache& cache = TPictureCache::Instance();
    QMutexLocker lock(&cache.FLock);
    if (--cache.FWorkHeld == 0)
        cache.Notify();
}

void TPictureCache::WaitForDecodings()
{
    Pool().waitForDone();
}

int TPictureCache::AddReadyListener(std::function<void()> AListener)
{
    const int id = ++FNextListener;
    FReady.emplace_back(id, std::move(AListener));
    return id;
}

int TPictureCache::AddFailureListener(std::function<void(const TPicture&)> AListener)
{
    const int id = ++FNextListener;
    FFailed.emplace_back(id, std::move(AListener));
    return id;
}

void TPictureCache::RemoveListener(int AId)
{
    const auto drop = [AId](auto& AList) {
        AList.erase(std::remove_if(AList.begin(), AList.end(), [AId](const auto& e) { return e.first == AId; }),
                    AList.end());
    };
    drop(FReady);
    drop(FFailed);
}

void TPictureCache::Forget(quint64 AId)
{
    QMutexLocker lock(&FLock);
    const auto [from, to] = FById.equal_range(AId);
    for (auto it = from; it != to; ++it) {
        FHeld -= ImageCost(it->second->Image);
        FEntries.erase(it->second);
    }
    FById.erase(from, to);
}

void TPictureCache::Trim()
{
    while (FHeld > FCapacity && FEntries.size() > 1) {
        const TEntry& last = FEntries.back();
        const auto [from, to] = FById.equal_range(last.Id);
        for (auto it = from; it != to; ++it)
            if (it->second == std::prev(FEntries.end())) {
                FById.erase(it);
                break;
            }
        FHeld -= ImageCost(last.Image);
        FEntries.pop_back();
    }
}

void TPictureCache::Insert(quint64 AId, const QSize& ATarget, const QImage& AImage)
{
    const auto [from, to] = FById.equal_range(AId);
    for (auto it = from; it != to; ++it)
        if (it->second->Target == ATarget)
            return;
    FEntries.push_front(TEntry{AId, ATarget, AImage});
    FById.emplace(AId, FEntries.begin());
    FHeld += ImageCost(AImage);
    Trim();
}

// The cached image of AId to draw at ATarget: the one decoded for ATarget itself when it is
// held, else the smallest held at least that wide and tall and at most AMost long (twice the
// step it needs, so that a picture far larger than drawn is not scaled down every frame) in the
// aspect of ATarget (but for the rounding of its sides: one held for another aspect would be
// squeezed by the drawing), else the nearest below or above to draw meanwhile. AFits says
// whether it is one of the first two kinds, AExact whether it is the first. Marks it drawn.
QImage TPictureCache::Find(quint64 AId, const QSize& ATarget, int AMost, bool* AFits, bool* AExact)
{
    const int ANeed = Longest(ATarget);
    const auto sameAspect = [&ATarget](const QSize& ASize) {
        const qint64 w = ASize.width(), h = ASize.height(), tw = ATarget.width(), th = ATarget.height();
        return std::abs(w * th - h * tw) <= w + h + tw + th;
    };
    std::list<TEntry>::iterator exact = FEntries.end();
    std::list<TEntry>::iterator best = FEntries.end();
    std::list<TEntry>::iterator fallback = FEntries.end();
    const auto [from, to] = FById.equal_range(AId);
    for (auto it = from; it != to; ++it) {
        // Sizes as long of other proportions are held too (the same picture in bars of other
        // heights): the one decoded for the drawing is found whichever comes first.
        if (it->second->Target == ATarget)
            exact = it->second;
        const QSize size = it->second->Image.size();
        const int side = Longest(size);
        if (size.width() >= ATarget.width() && size.height() >= ATarget.height() && side <= AMost && sameAspect(size)) {
            if (best == FEntries.end() || side < Longest(best->Image.size()))
                best = it->second;
        } else if (fallback == FEntries.end() || std::abs(side - ANeed) < std::abs(Longest(fallback->Image.size()) - ANeed)) {
            fallback = it->second;
        }
    }
    if (exact != FEntries.end())
        best = exact;
    *AFits = best != FEntries.end();
    const auto found = *AFits ? best : fallback;
    if (AExact)
        *AExact = found != FEntries.end() && found == exact;
    if (found == FEntries.end())
        return QImage();
    FEntries.splice(FEntries.begin(), FEntries, found);
    return found->Image;
}

namespace {

// The size a picture of AFull is decoded at to draw it into ASize, and the longest side an
// image held for it may have to be drawn from (twice the step above it): the size drawn itself,
// rounded as the drawing rounded it (a bar 82.5 pixels tall is drawn 82, and an image of 83
// rows would be resampled again), also out of proportion; each side never more than the
// picture's own (a picture drawn wider than itself but shorter is decoded as short as drawn,
// not squeezed by the drawing), nor the longest larger than a picture is held at.
std::pair<QSize, int> Targets(const QSize& AFull, const QSize& ASize)
{
    const int full = std::max(1, Longest(AFull));
    const int cap = std::min(full, TPicture::MaxHeldSide);
    const int longest = std::max(1, Longest(ASize));
    const int most = 2 * std::min(TPicture::HeldSideFor(longest), cap);
    if (ASize.isEmpty())
        return {HeldSize(AFull, std::min(longest, cap)), most};
    const QSize bounded = ASize.boundedTo(AFull);
    return {HeldSize(bounded, TPicture::MaxHeldSide), most};
}

// Decodings run beside the window and the reading of files: below them in the scheduler, so
// that a burst of them never makes the window or an open wait for a core.
void LowerThisThread()
{
    static thread_local const bool lowered = [] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        return true;
    }();
    (void)lowered;
}

}  // namespace

// One decoding of a picture at one side, queued or running.
struct TPictureCache::TJob {
    TKey Key;
    QSize Target;
    std::weak_ptr<TPicture::TData> Data;
    QByteArray Bytes;
    TPlan Plan;
    int Megabytes = 1;
    bool Started = false;
    std::atomic<bool> Stop{false};
    // Who wants it: requesters' ids, 0 for one asked without a requester (wanted while the
    // picture lives).
    std::set<quint64> Wanters;
};

bool TPictureCache::Holds(const TPicture::TData& AData, const QSize& ASize)
{
    const auto [need, most] = Targets(AData.Layout.Size, ASize);
    QMutexLocker lock(&FLock);
    bool fits = false;
    Find(AData.Id, need, most, &fits);
    return fits || AData.Load.load(std::memory_order_relaxed) != TPicture::TLoad::Shown;
}

QImage TPictureCache::ImageAt(const std::shared_ptr<TPicture::TData>& AData, const QSize& ASize, bool AWait,
                              bool AExact, bool* AReady, TPictureRequester* ARequester)
{
    const auto [need, most] = Targets(AData->Layout.Size, ASize);
    if (AReady)
        *AReady = true;
    QImage image;
    {
        QMutexLocker lock(&FLock);
        bool fits = false;
        bool exact = false;
        image = Find(AData->Id, need, AExact ? Longest(need) : most, &fits, &exact);
        // Waited for, one that fits serves: no decoding on the caller's thread for a sharper one.
        if (exact || (fits && AWait))
            return image;
        if (!AWait) {
            // A picture whose decoding failed meanwhile has nothing more to wait for.
            if (AData->Load.load(std::memory_order_relaxed) != TPicture::TLoad::Shown)
                return QImage();
            // A picture is decoded at the size drawn itself: one resampling of its source, as
            // sharp as a direct resize. An image of a nearby size is drawn meanwhile.
            if (AReady)
                *AReady = false;
            // Held at another size, a settling view's new size waits until it holds.
            if (image.isNull() || !Wait(AData, need, ARequester))
                Request(AData, need, ARequester ? ARequester->Id() : 0);
            return image;
        }
    }
    // Decoded now, on this thread, under the same limit of processor time.
    TDecodeControl control(nullptr, TPicture::DecodeTimeLimitNs());
    QImage decoded;
    TPicture::TRefusal refusal = TPicture::TRefusal::None;
    const TPicture::TLoad load =
        Decode(PlanDecode(AData->Layout, AData->Format, Longest(need), need), AData->Bytes, decoded, refusal, &control);
    if (load != TPicture::TLoad::Shown) {
        AData->Refusal = refusal;
        AData->Load = load;
        return QImage();
    }
    QMutexLocker lock(&FLock);
    Insert(AData->Id, need, decoded);
    return decoded;
}

// Called with the lock held.
void TPictureCache::Request(const std::shared_ptr<TPicture::TData>& AData, const QSize& ATarget, quint64 ARequester)
{
    const TKey key = KeyOf(AData->Id, ATarget);
    std::shared_ptr<TJob>& job = FJobs[key];
    if (!job) {
        job = std::make_shared<TJob>();
        job->Key = key;
        job->Target = ATarget;
        job->Data = AData;
        job->Bytes = AData->Bytes;
        job->Plan = PlanDecode(AData->Layout, AData->Format, Longest(ATarget), ATarget);
        // At most all of the bound: a larger one waits to run alone.
        job->Megabytes = std::clamp(PlanMegabytes(job->Plan), 1, FDecodeMemory);
        FQueue.push_back(job);
    }
    job->Wanters.insert(ARequester);
    if (ARequester != 0) {
        TWants& wants = FRequesters[ARequester];
        (wants.InFrame ? wants.Frame : wants.Asked).insert(key);
    }
    StartQueued();
}

// Called with the lock held: ARequester no longer wants AKey decoded; a decoding nobody wants
// stops, or never starts.
void TPictureCache::Unwant(const TKey& AKey, quint64 ARequester)
{
    const auto it = FJobs.find(AKey);
    if (it == FJobs.end())
        return;
    const std::shared_ptr<TJob> job = it->second;
    job->Wanters.erase(ARequester);
    if (!job->Wanters.empty())
        return;
    job->Stop = true;
    FJobs.erase(it);
    if (!job->Started)
        FQueue.erase(std::find(FQueue.begin(), FQueue.end(), job));
}

// Called with the lock held: starts what waits while workers and memory allow, in the order
// asked (one that needs more memory than is free waits for the ones running to end).
void TPictureCache::StartQueued()
{
    const int workers = Pool().maxThreadCount();
    while (!FQueue.empty() && FRunning < workers) {
        const std::shared_ptr<TJob> job = FQueue.front();
        // One that needs more memory than is free waits for the ones running to end (a bound
        // lowered meanwhile is met the same way).
        if (std::min(job->Megabytes, FDecodeMemory) > FFreeMegabytes && FRunning > 0)
            break;
        FQueue.pop_front();
        job->Started = true;
        FFreeMegabytes -= job->Megabytes;
        ++FRunning;
        Run(job);
    }
}

void TPictureCache::Run(const std::shared_ptr<TJob>& AJob)
{
    Pool().start([this, job = AJob] {
        LowerThisThread();
        const std::weak_ptr<TPicture::TData> weak = job->Data;
        const auto gone = [weak] { return weak.expired(); };
        TPicture::TLoad load = TPicture::TLoad::Stopped;
        TPicture::TRefusal refusal = TPicture::TRefusal::None;
        QImage image;
        if (!job->Stop && !gone()) {
            if (const std::function<void()>& hook = DecodeHook())
                hook();
            TDecodeControl control(&job->Stop, TPicture::DecodeTimeLimitNs(), gone);
            load = Decode(job->Plan, job->Bytes, image, refusal, &control);
        }
        // Held until the lock is let go: the last copy of a picture leaves the cache itself.
        std::shared_ptr<TPicture::TData> data;
        QMutexLocker lock(&FLock);
        FFreeMegabytes += job->Megabytes;
        --FRunning;
        const auto it = FJobs.find(job->Key);
        if (it != FJobs.end() && it->second == job)
            FJobs.erase(it);
        if (load == TPicture::TLoad::Shown) {
            // Nobody wants the image of a decoding let go (a closed project's).
            if (!job->Stop && !weak.expired())
                Insert(job->Key.first, job->Target, image);
        } else if (load != TPicture::TLoad::Stopped && !job->Stop && (data = weak.lock())) {
            data->Refusal = refusal;
            data->Load = load;
            FFailures.push_back(weak);
        }
        image = QImage();
        StartQueued();
        Notify();
    });
}

void TPictureCache::BeginFrame(quint64 ARequester)
{
    QMutexLocker lock(&FLock);
    TWants& wants = FRequesters[ARequester];
    wants.InFrame = true;
    wants.Frame.clear();
}

void TPictureCache::EndFrame(quint64 ARequester)
{
    qint64 due = -1;
    {
        QMutexLocker lock(&FLock);
        TWants& wants = FRequesters[ARequester];
        for (const TKey& key : wants.Asked)
            if (!wants.Frame.count(key))
                Unwant(key, ARequester);
        wants.Asked.swap(wants.Frame);
        wants.Frame.clear();
        wants.InFrame = false;
        // A size the frame no longer asks was passed through: it is never decoded.
        for (auto it = wants.Waiting.begin(); it != wants.Waiting.end();)
            it = std::exchange(it->second.Asked, false) ? std::next(it) : wants.Waiting.erase(it);
        due = RequestHeld(SettleClock().NowMs());
    }
    Wake(due);
}

// Called with the lock held, in a frame of a settling view that asks ATarget of a picture held
// at another size: the size waits until it holds (true), unless it is being decoded already.
bool TPictureCache::Wait(const std::shared_ptr<TPicture::TData>& AData, const QSize& ATarget,
                         TPictureRequester* ARequester)
{
    if (!ARequester || !ARequester->Settling())
        return false;
    const TKey key = KeyOf(AData->Id, ATarget);
    TWants& wants = FRequesters[ARequester->Id()];
    if (!wants.InFrame || FJobs.count(key))
        return false;
    const auto [it, added] = wants.Waiting.try_emplace(key);
    if (added) {
        it->second.Data = AData;
        it->second.Since = SettleClock().NowMs();
    }
    it->second.Asked = true;
    return true;
}

// Called with the lock held: requests every size that has held since AUntil - SettleMs; the
// time the next one will have held, -1 when none waits.
qint64 TPictureCache::RequestHeld(qint64 AUntil)
{
    qint64 next = -1;
    for (auto& [requester, wants] : FRequesters)
        for (auto it = wants.Waiting.begin(); it != wants.Waiting.end();) {
            const qint64 due = it->second.Since + SettleMs;
            if (due > AUntil) {
                next = next < 0 ? due : std::min(next, due);
                ++it;
                continue;
            }
            if (const auto data = it->second.Data.lock();
                data && data->Load.load(std::memory_order_relaxed) == TPicture::TLoad::Shown)
                Request(data, QSize(it->first.second.first, it->first.second.second), requester);
            it = wants.Waiting.erase(it);
        }
    return next;
}

// A wake once sizes may have held at ADue (none for -1); one armed earlier serves.
void TPictureCache::Wake(qint64 ADue)
{
    if (ADue < 0)
        return;
    const TSettleClock& clock = SettleClock();
    {
        QMutexLocker lock(&FLock);
        if (FWakeAt >= 0 && FWakeAt <= ADue)
            return;
        FWakeAt = ADue;
    }
    if (clock.WakeIn)
        clock.WakeIn(std::max<qint64>(0, ADue - clock.NowMs()));
}

void TPictureCache::SettleDue()
{
    qint64 due = -1;
    {
        QMutexLocker lock(&FLock);
        FWakeAt = -1;
        due = RequestHeld(SettleClock().NowMs());
    }
    Wake(due);
}

void TPictureCache::SettleNow()
{
    QMutexLocker lock(&FLock);
    FWakeAt = -1;
    RequestHeld(std::numeric_limits<qint64>::max() - SettleMs);
}

int TPictureCache::Settling() const
{
    QMutexLocker lock(&FLock);
    int count = 0;
    for (const auto& [requester, wants] : FRequesters)
        count += static_cast<int>(wants.Waiting.size());
    return count;
}

TPictureCache::TSettleClock& TPictureCache::SettleClock()
{
    static TSettleClock clock{[] {
                                  static const QElapsedTimer started = [] {
                                      QElapsedTimer timer;
                                      timer.start();
                                      return timer;
                                  }();
                                  return started.elapsed();
                              },
                              [](qint64 ADelay) {
                                  if (QCoreApplication* app = QCoreApplication::instance())
                                      QTimer::singleShot(std::chrono::milliseconds(ADelay), app,
                                                         [] { Instance().SettleDue(); });
                              }};
    return clock;
}

void TPictureCache::Release(quint64 ARequester)
{
    QMutexLocker lock(&FLock);
    const auto it = FRequesters.find(ARequester);
    if (it == FRequesters.end())
        return;
    for (const TKey& key : it->second.Asked)
        Unwant(key, ARequester);
    for (const TKey& key : it->second.Frame)
        Unwant(key, ARequester);
    FRequesters.erase(it);
}

TPictureRequester::TPictureRequester()
{
    static std::atomic<quint64> next{1};
    FId = next++;
}

TPictureRequester::~TPictureRequester()
{
    Release();
}

void TPictureRequester::BeginFrame()
{
    TPictureCache::Instance().BeginFrame(FId);
}

void TPictureRequester::EndFrame()
{
    TPictureCache::Instance().EndFrame(FId);
}

namespace {

// Live as long as the process: requesters may be released at its end.
QMutex& ReleaseListenersLock()
{
    static QMutex* lock = new QMutex;
    return *lock;
}

std::vector<std::function<void(quint64)>>& ReleaseListeners()
{
    static auto* listeners = new std::vector<std::function<void(quint64)>>;
    return *listeners;
}

}  // namespace

void TPictureRequester::AddReleaseListener(std::function<void(quint64)> AListener)
{
    QMutexLocker lock(&ReleaseListenersLock());
    ReleaseListeners().push_back(std::move(AListener));
}

void TPictureRequester::Release()
{
    TPictureCache::Instance().Release(FId);
    std::vector<std::function<void(quint64)>> listeners;
    {
        QMutexLocker lock(&ReleaseListenersLock());
        listeners = ReleaseListeners();
    }
    for (const auto& listener : listeners)
        listener(FId);
}

// Called with the lock held: the listeners hear once on the main thread, however many
// decodings ended before it gets there.
void TPictureCache::Notify()
{
    if (FNotifying)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    FNotifying = true;
    QMetaObject::invokeMethod(
        app,
        [this] {
            std::vector<std::weak_ptr<TPicture::TData>> failures;
            {
                QMutexLocker lock(&FLock);
                FNotifying = false;
                failures.swap(FFailures);
            }
            // Copies: a listener may add or remove listeners.
            const auto failed = FFailed;
            for (const auto& weak : failures)
                if (const auto data = weak.lock())
                    for (const auto& [id, listener] : failed)
                        listener(TPicture(data));
            const auto ready = FReady;
            for (const auto& [id, listener] : ready)
                listener();
        },
        Qt::QueuedConnection);
}

std::function<void()>& TPictureCache::DecodeHook()
{
    static std::function<void()> hook;
    return hook;
}

TPicturesShown::TPicturesShown(std::function<void()> AReady) : FReady(std::move(AReady))
{
    FListener = TPictureCache::Instance().AddReadyListener([this] {
        if (!std::exchange(FPending, false))
            return;
        if (FReady)
            FReady();
    });
}

TPicturesShown::~TPicturesShown()
{
    TPictureCache::Instance().RemoveListener(FListener);
}

void TPicturesShown::Release()
{
    FRequester.Release();
    FPending = false;
}

QImage TPicturesShown::ImageFor(const TPicture& APicture, const QSize& ASize)
{
    bool ready = true;
    QImage image = APicture.ImageFor(ASize, false, &ready, &FRequester);
    FPending = FPending || !ready;
    // One held for a nearby size is drawn meanwhile, at the size asked.
    if (!image.isNull() && image.size() != ASize && !ASize.isEmpty())
        image = image.scaled(ASize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
