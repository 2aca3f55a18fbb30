#include "picturecache.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

#include "decodecontrol.h"
#include "picturedecode.h"

namespace {

// The memory the decodings on workers may take together (MB); one that needs more runs alone.
constexpr int DecodeMemoryMegabytes = 320;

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
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, std::min(QThread::idealThreadCount(), 8)));
        return p;
    }();
    return *pool;
}

TPictureCache::TPictureCache() : FMemory(DecodeMemoryMegabytes) {}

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
    return static_cast<int>(FPending.size());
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

void TPictureCache::Insert(quint64 AId, const QImage& AImage)
{
    const int side = Longest(AImage.size());
    const auto [from, to] = FById.equal_range(AId);
    for (auto it = from; it != to; ++it)
        if (Longest(it->second->Image.size()) == side)
            return;
    FEntries.push_front(TEntry{AId, AImage});
    FById.emplace(AId, FEntries.begin());
    FHeld += ImageCost(AImage);
    Trim();
}

// The cached image of AId to draw ANeed pixels long: the smallest held at least that long and
// at most AMost (twice the step it needs, so that a picture far larger than drawn is not
// scaled down every frame), else the nearest below or above to draw meanwhile. AFits says
// whether it is the first kind. Marks it drawn.
QImage TPictureCache::Find(quint64 AId, int ANeed, int AMost, bool* AFits)
{
    std::list<TEntry>::iterator best = FEntries.end();
    std::list<TEntry>::iterator fallback = FEntries.end();
    const auto [from, to] = FById.equal_range(AId);
    for (auto it = from; it != to; ++it) {
        const int side = Longest(it->second->Image.size());
        if (side >= ANeed && side <= AMost) {
            if (best == FEntries.end() || side < Longest(best->Image.size()))
                best = it->second;
        } else if (fallback == FEntries.end() || std::abs(side - ANeed) < std::abs(Longest(fallback->Image.size()) - ANeed)) {
            fallback = it->second;
        }
    }
    *AFits = best != FEntries.end();
    const auto found = *AFits ? best : fallback;
    if (found == FEntries.end())
        return QImage();
    FEntries.splice(FEntries.begin(), FEntries, found);
    return found->Image;
}

namespace {

// The longest side a picture of AFull is needed at to draw it ALongest long, and the side it
// is decoded at for that: the step above, or with AExact that side itself.
std::pair<int, int> Sides(const QSize& AFull, int ALongest, bool AExact = false)
{
    const int full = std::max(1, Longest(AFull));
    const int cap = std::min(full, TPicture::MaxHeldSide);
    const int need = std::clamp(ALongest, 1, cap);
    return {need, AExact ? need : std::min(TPicture::HeldSideFor(std::max(1, ALongest)), cap)};
}

}  // namespace

bool TPictureCache::Holds(const TPicture::TData& AData, int ALongest)
{
    const auto [need, target] = Sides(AData.Declared, ALongest);
    QMutexLocker lock(&FLock);
    bool fits = false;
    Find(AData.Id, need, 2 * target, &fits);
    return fits || AData.Load.load(std::memory_order_relaxed) != TPicture::TLoad::Shown;
}

QImage TPictureCache::ImageAt(const std::shared_ptr<TPicture::TData>& AData, int ALongest, bool AWait, bool AExact,
                              bool* AReady)
{
    const auto [need, target] = Sides(AData->Declared, ALongest, AExact);
    if (AReady)
        *AReady = true;
    QImage image;
    {
        QMutexLocker lock(&FLock);
        bool fits = false;
        image = Find(AData->Id, need, AExact ? target : 2 * target, &fits);
        if (fits)
            return image;
        if (!AWait) {
            // A picture whose decoding failed meanwhile has nothing more to wait for.
            if (AData->Load.load(std::memory_order_relaxed) != TPicture::TLoad::Shown)
                return QImage();
            if (AReady)
                *AReady = false;
            Request(AData, target);
            return image;
        }
    }
    // Decoded now, on this thread, under the same limit of processor time.
    TDecodeControl control(nullptr, TPicture::DecodeTimeLimitNs());
    QImage decoded;
    TPicture::TRefusal refusal = TPicture::TRefusal::None;
    const TPicture::TLoad load = DecodeAt(AData->Bytes, target, decoded, refusal, &control);
    if (load != TPicture::TLoad::Shown) {
        AData->Refusal = refusal;
        AData->Load = load;
        return QImage();
    }
    QMutexLocker lock(&FLock);
    Insert(AData->Id, decoded);
    return decoded;
}

// Called with the lock held.
void TPictureCache::Request(const std::shared_ptr<TPicture::TData>& AData, int ASide)
{
    const std::pair<quint64, int> key{AData->Id, ASide};
    if (!FPending.insert(key).second)
        return;
    std::weak_ptr<TPicture::TData> weak = AData;
    Pool().start([this, weak, key, bytes = AData->Bytes] {
        const auto gone = [weak] { return weak.expired(); };
        TPicture::TLoad load = TPicture::TLoad::Stopped;
        TPicture::TRefusal refusal = TPicture::TRefusal::None;
        QImage image;
        if (!gone()) {
            // The bytes walked once: for the memory the decoding takes (at most all of the bound:
            // a larger one waits to run alone), and for the decoding.
            const TPlan plan = PlanDecode(bytes, key.second);
            const int megabytes = std::clamp(PlanMegabytes(plan), 1, DecodeMemoryMegabytes);
            FMemory.acquire(megabytes);
            if (!gone()) {
                if (const std::function<void()>& hook = DecodeHook())
                    hook();
                TDecodeControl control(nullptr, TPicture::DecodeTimeLimitNs(), gone);
                load = Decode(plan, bytes, key.second, image, refusal, &control);
            }
            FMemory.release(megabytes);
        }
        // Held until the lock is let go: the last copy of a picture leaves the cache itself.
        std::shared_ptr<TPicture::TData> data;
        QMutexLocker lock(&FLock);
        FPending.erase(key);
        if (load == TPicture::TLoad::Shown) {
            if (!weak.expired())
                Insert(key.first, image);
        } else if (load != TPicture::TLoad::Stopped && (data = weak.lock())) {
            data->Refusal = refusal;
            data->Load = load;
            FFailures.push_back(weak);
        }
        image = QImage();
        Notify();
    });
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
