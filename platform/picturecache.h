#pragma once

#include <QImage>
#include <QMutex>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "picture.h"

class QThreadPool;

// Whoever draws pictures without waiting for them (a chart's view, a print preview, a print
// job): the decodings it asks for run while it wants them. What it asks between BeginFrame and
// EndFrame replaces what it asked in the frame before, so that pictures scrolled past or drawn
// at a size no longer needed stop being decoded; Release (a closed or replaced project, a
// closed preview, a cancelled print) and its end let go of everything it asked. A decoding
// nobody wants any longer stops at its decoder's next look, and one still queued never starts.
class TPictureRequester {
public:
    TPictureRequester();
    ~TPictureRequester();
    TPictureRequester(const TPictureRequester&) = delete;
    TPictureRequester& operator=(const TPictureRequester&) = delete;

    void BeginFrame();
    void EndFrame();
    void Release();
    quint64 Id() const { return FId; }
    // Who holds more for requesters than the decodings (the drawings of legends) hears of each
    // Release, on the thread that releases.
    static void AddReleaseListener(std::function<void(quint64)> AListener);

    // A view whose sizes change in bursts (the chart, zoomed step by step): a size it asks
    // for a picture the cache holds at another size is decoded only once the size holds (its
    // frames asked it for TPictureCache::SettleMs without moving on, as a zoom settles); the
    // size held is drawn scaled meanwhile. Sizes passed through are never decoded.
    void SetSettling(bool AOn) { FSettling = AOn; }
    bool Settling() const { return FSettling; }

private:
    quint64 FId;
    bool FSettling = false;
};

// The decoded images of every picture, bounded in memory: an image is kept at each size a
// picture was drawn at, and the least recently drawn leave first once the images together
// hold more than the capacity (256 MB); a picture whose image left is decoded again from its
// kept bytes when it is drawn. A picture's images leave with the picture's last copy.
//
// Sizes not held are decoded on workers of their own (several at a time, within a bound of
// memory together: one that waits for memory waits in a queue, holding no worker), and the
// listeners hear on the main thread once decodings have ended, so that they draw again: no
// frame waits for a decoding. A decoding runs while someone wants it (TPictureRequester) and
// its picture lives; otherwise it stops within milliseconds.
class TPictureCache {
public:
    static TPictureCache& Instance();
    static constexpr qint64 DefaultCapacity = qint64(256) << 20;

    qint64 Capacity() const;
    void SetCapacity(qint64 ABytes);
    // The memory the images held take, and how many there are.
    qint64 HeldBytes() const;
    int Count() const;
    // Drops every image held (they are decoded again when drawn).
    void Clear();

    // Called on the main thread once decodings that were asked for without waiting have
    // ended (once for all that ended before it got there).
    int AddReadyListener(std::function<void()> AListener);
    // Called on the main thread for each picture whose decoding on a worker failed or went
    // past its time (its Load() says which), once: it is not decoded again.
    int AddFailureListener(std::function<void(const TPicture&)> AListener);
    void RemoveListener(int AId);

    // Decodings asked for and not yet ended (queued or running).
    int Decodings() const;
    // Decodings run, or work on pictures is held (TPictureWorkHold): what fails now may still
    // be joined by more of the same action.
    bool Busy() const;
    // The memory the decodings on workers may take together (MB; 320 unless tests set less).
    static constexpr int DefaultDecodeMemory = 320;
    int DecodeMemory() const;
    void SetDecodeMemory(int AMegabytes);
    // Waits until every decoding asked for has ended (tests and benchmarks; the listeners
    // still hear through the event loop).
    void WaitForDecodings();
    // The threads pictures decode on.
    static QThreadPool& Pool();
    // Runs on a worker right before each decoding: tests count decodings there, or hold one.
    static std::function<void()>& DecodeHook();

    // How long a size a settling view asks for must hold before it is decoded (ms).
    static constexpr int SettleMs = 150;
    // The clock sizes hold by: its time in milliseconds, and a wake that calls SettleDue on
    // the main thread once ADelay ms have passed. Tests put a clock of their own here, which
    // they step (their wake may do nothing: they call SettleDue themselves).
    struct TSettleClock {
        std::function<qint64()> NowMs;
        std::function<void(qint64 ADelay)> WakeIn;
    };
    static TSettleClock& SettleClock();
    // Decodes the sizes that have held long enough by the clock (main thread).
    void SettleDue();
    // Decodes every size waiting to hold, as if each view had stood still (tests).
    void SettleNow();
    // Sizes asked by settling views that wait to hold.
    int Settling() const;

    // For TPicture: the image of AData to draw into ASize pixels (see TPicture::ImageFor);
    // with AExact held at that size itself, not the step above it. ARequester (none: wanted
    // as long as the picture lives) is who wants a decoding it starts.
    QImage ImageAt(const std::shared_ptr<TPicture::TData>& AData, const QSize& ASize, bool AWait, bool AExact = false,
                   bool* AReady = nullptr, TPictureRequester* ARequester = nullptr);
    bool Holds(const TPicture::TData& AData, const QSize& ASize);
    void Forget(quint64 AId);

private:
    friend class TPictureRequester;
    friend class TPictureWorkHold;
    TPictureCache();
    struct TEntry {
        quint64 Id;
        QSize Target;  // the size it was decoded for
        QImage Image;
    };
    // A picture and the size it is decoded at.
    using TKey = std::pair<quint64, std::pair<int, int>>;
    static TKey KeyOf(quint64 AId, const QSize& ATarget) { return {AId, {ATarget.width(), ATarget.height()}}; }
    struct TJob;
    // A size a settling view asks, waiting to hold: since when its frames ask it.
    struct TWaiting {
        std::weak_ptr<TPicture::TData> Data;
        qint64 Since = 0;
        bool Asked = false;  // by the frame being drawn
    };
    // What a requester asked in its last frame and in the one it is drawing.
    struct TWants {
        std::set<TKey> Asked;
        std::set<TKey> Frame;
        std::map<TKey, TWaiting> Waiting;
        bool InFrame = false;
    };
    QImage Find(quint64 AId, const QSize& ATarget, int AMost, bool* AFits, bool* AExact = nullptr);
    void Insert(quint64 AId, const QSize& ATarget, const QImage& AImage);
    void Trim();
    void Request(const std::shared_ptr<TPicture::TData>& AData, const QSize& ATarget, quint64 ARequester);
    bool Wait(const std::shared_ptr<TPicture::TData>& AData, const QSize& ATarget, TPictureRequester* ARequester);
    // Requests what has held until AUntil (ms by the clock); the time the next may be due, or -1.
    qint64 RequestHeld(qint64 AUntil);
    void Wake(qint64 ADue);
    void Unwant(const TKey& AKey, quint64 ARequester);
    void StartQueued();
    void Run(const std::shared_ptr<TJob>& AJob);
    void Notify();
    void BeginFrame(quint64 ARequester);
    void EndFrame(quint64 ARequester);
    void Release(quint64 ARequester);

    mutable QMutex FLock;
    qint64 FCapacity = DefaultCapacity;
    qint64 FHeld = 0;
    std::list<TEntry> FEntries;  // the most recently drawn first
    std::unordered_multimap<quint64, std::list<TEntry>::iterator> FById;
    std::map<TKey, std::shared_ptr<TJob>> FJobs;  // queued and running, by what they decode
    std::deque<std::shared_ptr<TJob>> FQueue;     // waiting for memory, in the order asked
    int FDecodeMemory = DefaultDecodeMemory;
    int FFreeMegabytes = DefaultDecodeMemory;
    int FRunning = 0;
    int FWorkHeld = 0;
    std::unordered_map<quint64, TWants> FRequesters;
    std::vector<std::weak_ptr<TPicture::TData>> FFailures;
    bool FNotifying = false;
    qint64 FWakeAt = -1;  // when the settle wake is due by the clock, -1 when none is

    // Main thread only.
    int FNextListener = 0;
    std::vector<std::pair<int, std::function<void()>>> FReady;
    std::vector<std::pair<int, std::function<void(const TPicture&)>>> FFailed;
};

// Work on pictures beside the cache's decodings that belongs to one action with them: a
// preview's page and its thumbnails, drawn one after another through the event loop; a legend
// read on its worker. While one is held the cache is Busy, so that what the action finds
// failing is said once for all of it; its end tells the ready listeners. Any thread.
class TPictureWorkHold {
public:
    TPictureWorkHold();
    ~TPictureWorkHold();
    TPictureWorkHold(const TPictureWorkHold&) = delete;
    TPictureWorkHold& operator=(const TPictureWorkHold&) = delete;
};

// The pictures a widget shows (a dialog's preview): drawn with what the cache holds, the sizes
// it lacks decoded on workers while the widget lives, and AReady called on the main thread
// once they are, so that the widget draws again.
class TPicturesShown {
public:
    explicit TPicturesShown(std::function<void()> AReady);
    ~TPicturesShown();
    TPicturesShown(const TPicturesShown&) = delete;
    TPicturesShown& operator=(const TPicturesShown&) = delete;

    // The image of APicture ASize device pixels large (decoded at ASize itself, one
    // held for a nearby size scaled to it meanwhile); null while none of it is held.
    QImage ImageFor(const TPicture& APicture, const QSize& ASize);
    // The widget no longer shows them (a list closed): the decodings it asked for stop, as
    // when it is freed; the next ImageFor asks again.
    void Release();

private:
    TPictureRequester FRequester;
    std::function<void()> FReady;
    int FListener = 0;
    bool FPending = false;
};
