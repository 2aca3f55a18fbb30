#include "legenddrawings.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPicture>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

#include "canvas.h"
#include "decodecontrol.h"
#include "gantt20legendedrawer.h"
#include "ganttprintoptions.h"
#include "ganttresources.h"
#include "picturecache.h"
#include "threadpools.h"

namespace {

bool Same(const std::weak_ptr<const void>& A, const std::weak_ptr<const void>& B)
{
    return !A.owner_before(B) && !B.owner_before(A);
}

// The memory a drawing takes: its recorded commands, and what holds them.
qint64 DrawingBytes(const std::shared_ptr<const QPicture>& ADrawing)
{
    return 256 + (ADrawing ? static_cast<qint64>(ADrawing->size()) : 0);
}

// Why a reading made no drawing of a legend the picture carries.
enum TFailure { NotFailed, Unreadable, TooSlow };

std::shared_ptr<const QPicture> ReadLegend(const QByteArray& ABytes, TDecodeControl& AControl, int& AFailure)
{
    bool unreadable = false;
    std::shared_ptr<const QPicture> drawing = LegendDrawingOfPicture(ABytes, &AControl, &unreadable);
    AFailure = AControl.TimedOut() ? TooSlow : unreadable ? Unreadable : NotFailed;
    return drawing;
}

} // namespace

TLegendDrawings::TLegendDrawings()
{
    TPictureRequester::AddReleaseListener([this](quint64 ARequester) { Release(ARequester); });
}

TLegendDrawings& TLegendDrawings::Instance()
{
    // Lives as long as the process: readings on its worker may end after everything else.
    static TLegendDrawings* drawings = new TLegendDrawings;
    return *drawings;
}

QThreadPool& TLegendDrawings::Pool()
{
    // One reading at a time: each may hold a text of 16 MiB and what it makes of it.
    static QThreadPool* pool = NewWorkerPool(1);
    return *pool;
}

std::vector<TLegendDrawings::TEntry>::iterator TLegendDrawings::Find(const std::weak_ptr<const void>& ASource)
{
    // Those of pictures gone leave first.
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [](const TEntry& e) { return e.Source.expired(); }),
                   FEntries.end());
    return std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return Same(e.Source, ASource); });
}

void TLegendDrawings::Want(TEntry& AEntry, TPictureRequester* ARequester)
{
    if (ARequester)
        AEntry.Wanters.insert(ARequester->Id());
    else
        AEntry.Anyone = true;
}

void TLegendDrawings::Store(const std::weak_ptr<const void>& ASource, std::shared_ptr<const QPicture> ADrawing,
                            int AFailure, const QString& APlace)
{
    if (AFailure != NotFailed && !ASource.expired()) {
        FFailures.emplace_back(APlace, AFailure);
        Notify();
    }
    auto it = Find(ASource);
    if (it == FEntries.end()) {
        if (ASource.expired())
            return;
        TEntry entry;
        entry.Source = ASource;
        it = FEntries.insert(FEntries.end(), std::move(entry));
    }
    it->Ready = true;
    it->Stop.reset();
    it->Bytes = DrawingBytes(ADrawing);
    it->Drawing = std::move(ADrawing);
    it->Used = ++FClock;
    Trim();
}

// Called with the lock held: the drawings nobody wants leave, the least recently drawn first,
// until those left take no more than the spare capacity. What a legend that does not read
// made stays while its picture lives, so that it is neither read nor told again.
void TLegendDrawings::Trim()
{
    const auto spareOne = [](const TEntry& e) { return e.Ready && e.Wanters.empty() && e.Drawing; };
    qint64 spare = 0;
    for (const TEntry& e : FEntries)
        if (spareOne(e))
            spare += e.Bytes;
    while (spare > FSpareCapacity) {
        auto oldest = FEntries.end();
        for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
            if (spareOne(*it) && (oldest == FEntries.end() || it->Used < oldest->Used))
                oldest = it;
        spare -= oldest->Bytes;
        FEntries.erase(oldest);
    }
}

std::shared_ptr<const QPicture> TLegendDrawings::DrawingOf(const TPicture& APicture, bool AWait, bool* AReady,
                                                           TPictureRequester* ARequester)
{
    if (AReady)
        *AReady = true;
    const QByteArray& bytes = APicture.Bytes();
    if (!CarriesLegend(bytes))
        return nullptr;
    const std::weak_ptr<const void> source = APicture.Source();
    {
        QMutexLocker lock(&FLock);
        auto it = Find(source);
        if (it != FEntries.end()) {
            Want(*it, ARequester);
            if (it->Ready) {
                it->Used = ++FClock;
                return it->Drawing;
            }
        }
        if (!AWait) {
            if (AReady)
                *AReady = false;
            if (it != FEntries.end())
                return nullptr;
            TEntry entry;
            entry.Source = source;
            entry.Stop = std::make_shared<std::atomic<bool>>(false);
            Want(entry, ARequester);
            const std::shared_ptr<std::atomic<bool>> stop = entry.Stop;
            FEntries.push_back(std::move(entry));
            // The reading is work of the action that drew the picture: what fails in it is
            // told with what the action's decodings find.
            auto held = std::make_shared<TPictureWorkHold>();
            Pool().start([this, source, bytes, stop, place = APicture.Place(), held = std::move(held)] {
                const auto gone = [&source] { return source.expired(); };
                if (*stop || gone())
                    return;
                if (const std::function<void()>& hook = ReadHook())
                    hook();
                TDecodeControl control(stop.get(), TPicture::DecodeTimeLimitNs(), gone);
                int failure = NotFailed;
                std::shared_ptr<const QPicture> drawing = ReadLegend(bytes, control, failure);
                QMutexLocker lock(&FLock);
                // Nobody wants a reading let go: it is read again when drawn.
                if (*stop)
                    return;
                Store(source, std::move(drawing), failure, place);
                Notify();
            });
            return nullptr;
        }
    }
    // Read now, on this thread, under the same limit of processor time.
    if (const std::function<void()>& hook = ReadHook())
        hook();
    TDecodeControl control(nullptr, TPicture::DecodeTimeLimitNs());
    int failure = NotFailed;
    std::shared_ptr<const QPicture> drawing = ReadLegend(bytes, control, failure);
    QMutexLocker lock(&FLock);
    Store(source, drawing, failure, APicture.Place());
    const auto it = Find(source);
    if (it != FEntries.end()) {
        Want(*it, ARequester);
        Trim();
    }
    return drawing;
}

// Called on the thread that releases: ARequester wants nothing held any longer; a reading
// nobody wants stops, or never starts.
void TLegendDrawings::Release(quint64 ARequester)
{
    QMutexLocker lock(&FLock);
    bool any = false;
    for (auto it = FEntries.begin(); it != FEntries.end();) {
        if (it->Wanters.erase(ARequester) == 0) {
            ++it;
            continue;
        }
        any = true;
        if (!it->Ready && it->Wanters.empty() && !it->Anyone) {
            it->Stop->store(true);
            it = FEntries.erase(it);
        } else {
            ++it;
        }
    }
    if (any)
        Trim();
}

// Called with the lock held: the listeners hear once on the main thread, however many
// readings ended before it gets there.
void TLegendDrawings::Notify()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (FNotifying || !app)
        return;
    FNotifying = true;
    QMetaObject::invokeMethod(
        app,
        [this] {
            std::vector<std::pair<QString, int>> failures;
            {
                QMutexLocker lock(&FLock);
                FNotifying = false;
                failures.swap(FFailures);
            }
            // Copies: a listener may add or remove listeners.
            const auto failed = FFailed;
            for (const auto& [place, failure] : failures) {
                const QString reason =
                    ResStr(failure == TooSlow ? TResId::rsLegendTooSlowToRead : TResId::rsLegendNotRead);
                for (const auto& [id, listener] : failed)
                    listener(place, reason);
            }
            const auto ready = FReady;
            for (const auto& [id, listener] : ready)
                listener();
        },
        Qt::QueuedConnection);
}

int TLegendDrawings::AddReadyListener(std::function<void()> AListener)
{
    const int id = ++FNextListener;
    FReady.emplace_back(id, std::move(AListener));
    return id;
}

int TLegendDrawings::AddFailureListener(std::function<void(const QString&, const QString&)> AListener)
{
    const int id = ++FNextListener;
    FFailed.emplace_back(id, std::move(AListener));
    return id;
}

void TLegendDrawings::RemoveListener(int AId)
{
    const auto drop = [AId](auto& AList) {
        AList.erase(std::remove_if(AList.begin(), AList.end(), [AId](const auto& e) { return e.first == AId; }),
                    AList.end());
    };
    drop(FReady);
    drop(FFailed);
}

std::function<void()>& TLegendDrawings::ReadHook()
{
    static std::function<void()> hook;
    return hook;
}

void TLegendDrawings::WaitForReadings()
{
    Pool().waitForDone();
}

void TLegendDrawings::Clear()
{
    QMutexLocker lock(&FLock);
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [](const TEntry& e) { return e.Ready; }),
                   FEntries.end());
}

int TLegendDrawings::Count() const
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(
        std::count_if(FEntries.begin(), FEntries.end(), [](const TEntry& e) { return e.Ready && !e.Source.expired(); }));
}

qint64 TLegendDrawings::SpareBytes() const
{
    QMutexLocker lock(&FLock);
    qint64 spare = 0;
    for (const TEntry& e : FEntries)
        if (e.Ready && e.Wanters.empty() && !e.Source.expired())
            spare += e.Bytes;
    return spare;
}

qint64 TLegendDrawings::SpareCapacity() const
{
    QMutexLocker lock(&FLock);
    return FSpareCapacity;
}

void TLegendDrawings::SetSpareCapacity(qint64 ABytes)
{
    QMutexLocker lock(&FLock);
    FSpareCapacity = ABytes;
    Trim();
}

std::shared_ptr<const QPicture> OverlayDrawing(const TOverlayImageEntity& AImage, bool AWait, bool* AReady,
                                               TPictureRequester* ARequester)
{
    if (AReady)
        *AReady = true;
    if (AImage.Drawing)
        return AImage.Drawing;
    return TLegendDrawings::Instance().DrawingOf(AImage.Picture, AWait, AReady, ARequester);
}

std::shared_ptr<const QPicture> OverlayDrawing(const TOverlayImageEntity& AImage, TCanvas& ACanvas)
{
    const TCanvas::TPictureWait wait = ACanvas.PictureWait();
    TPictureRequester* requester = ACanvas.PictureRequester();
    bool ready = true;
    std::shared_ptr<const QPicture> drawing =
        OverlayDrawing(AImage, wait == TCanvas::TPictureWait::Decode, &ready, requester);
    if (wait == TCanvas::TPictureWait::Later) {
        if (!ready)
            ACanvas.NotePicturePending();
        return drawing;
    }
    // Asked again until it comes, the poll serving the progress and its Cancel meanwhile.
    while (!ready && ACanvas.PollPictureWait()) {
        QThread::msleep(2);
        drawing = OverlayDrawing(AImage, false, &ready, requester);
    }
    return drawing;
}

void AskOverlayDrawings(const TOverlayImages& AImages, TPictureRequester& ARequester)
{
    for (int i = 0; i < AImages.Count(); ++i)
        OverlayDrawing(*AImages.Items(i), false, nullptr, &ARequester);
}
