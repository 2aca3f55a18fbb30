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
#include "threadpools.h"

namespace {

bool Same(const std::weak_ptr<const void>& A, const std::weak_ptr<const void>& B)
{
    return !A.owner_before(B) && !B.owner_before(A);
}

} // namespace

TLegendDrawings::TEntry TLegendDrawings::Pending(const std::weak_ptr<const void>& ASource)
{
    TEntry entry;
    entry.Source = ASource;
    return entry;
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

void TLegendDrawings::Store(const std::weak_ptr<const void>& ASource, std::shared_ptr<const QPicture> ADrawing)
{
    auto it = Find(ASource);
    if (it == FEntries.end()) {
        if (ASource.expired())
            return;
        it = FEntries.insert(FEntries.end(), Pending(ASource));
    }
    it->Ready = true;
    it->Drawing = std::move(ADrawing);
    it->Used = ++FClock;
    Trim();
}

void TLegendDrawings::Trim()
{
    while (std::count_if(FEntries.begin(), FEntries.end(), [](const TEntry& e) { return e.Ready; }) > MaxHeld) {
        auto oldest = FEntries.end();
        for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
            if (it->Ready && (oldest == FEntries.end() || it->Used < oldest->Used))
                oldest = it;
        FEntries.erase(oldest);
    }
}

std::shared_ptr<const QPicture> TLegendDrawings::DrawingOf(const TPicture& APicture, bool AWait, bool* AReady)
{
    if (AReady)
        *AReady = true;
    const QByteArray& bytes = APicture.Bytes();
    if (!CarriesLegend(bytes))
        return nullptr;
    const std::weak_ptr<const void> source = APicture.Source();
    {
        QMutexLocker lock(&FLock);
        const auto it = Find(source);
        if (it != FEntries.end() && it->Ready) {
            it->Used = ++FClock;
            return it->Drawing;
        }
        if (!AWait) {
            if (AReady)
                *AReady = false;
            if (it != FEntries.end())
                return nullptr;
            FEntries.push_back(Pending(source));
            Pool().start([this, source, bytes] {
                const auto gone = [&source] { return source.expired(); };
                std::shared_ptr<const QPicture> drawing;
                if (const std::function<void()>& hook = ReadHook())
                    hook();
                if (!gone()) {
                    TDecodeControl control(nullptr, TPicture::DecodeTimeLimitNs(), gone);
                    drawing = LegendDrawingOfPicture(bytes, &control);
                }
                QMutexLocker lock(&FLock);
                Store(source, std::move(drawing));
                Notify();
            });
            return nullptr;
        }
    }
    // Read now, on this thread, under the same limit of processor time.
    TDecodeControl control(nullptr, TPicture::DecodeTimeLimitNs());
    std::shared_ptr<const QPicture> drawing = LegendDrawingOfPicture(bytes, &control);
    QMutexLocker lock(&FLock);
    Store(source, drawing);
    return drawing;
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
            {
                QMutexLocker lock(&FLock);
                FNotifying = false;
            }
            // A copy: a listener may add or remove listeners.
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

void TLegendDrawings::RemoveListener(int AId)
{
    FReady.erase(std::remove_if(FReady.begin(), FReady.end(), [AId](const auto& e) { return e.first == AId; }),
                 FReady.end());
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

std::shared_ptr<const QPicture> OverlayDrawing(const TOverlayImageEntity& AImage, bool AWait, bool* AReady)
{
    if (AReady)
        *AReady = true;
    if (AImage.Drawing)
        return AImage.Drawing;
    return TLegendDrawings::Instance().DrawingOf(AImage.Picture, AWait, AReady);
}

std::shared_ptr<const QPicture> OverlayDrawing(const TOverlayImageEntity& AImage, TCanvas& ACanvas)
{
    const TCanvas::TPictureWait wait = ACanvas.PictureWait();
    bool ready = true;
    std::shared_ptr<const QPicture> drawing = OverlayDrawing(AImage, wait == TCanvas::TPictureWait::Decode, &ready);
    if (wait == TCanvas::TPictureWait::Later) {
        if (!ready)
            ACanvas.NotePicturePending();
        return drawing;
    }
    // Asked again until it comes, the poll serving the progress and its Cancel meanwhile.
    while (!ready && ACanvas.PollPictureWait()) {
        QThread::msleep(2);
        drawing = OverlayDrawing(AImage, false, &ready);
    }
    return drawing;
}
