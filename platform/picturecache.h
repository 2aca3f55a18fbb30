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

private:
    quint64 FId;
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

    // For TPicture: the image of AData to draw ALongest pixels long (see TPicture::ImageFor);
    // with AExact held at that side itself, not the step above it. ARequester (none: wanted
    // as long as the picture lives) is who wants a decoding it starts.
    QImage ImageAt(const std::shared_ptr<TPicture::TData>& AData, int ALongest, bool AWait, bool AExact = false,
                   bool* AReady = nullptr, TPictureRequester* ARequester = nullptr);
    bool Holds(const TPicture::TData& AData, int ALongest);
    void Forget(quint64 AId);

private:
    friend class TPictureRequester;
    TPictureCache();
    struct TEntry {
        quint64 Id;
        int Side;  // the side it was decoded for
        QImage Image;
    };
    using TKey = std::pair<quint64, int>;  // a picture and the side it is decoded at
    struct TJob;
    // What a requester asked in its last frame and in the one it is drawing.
    struct TWants {
        std::set<TKey> Asked;
        std::set<TKey> Frame;
        bool InFrame = false;
    };
    QImage Find(quint64 AId, int ANeed, int AMost, bool* AFits, bool* AExact = nullptr);
    void Insert(quint64 AId, int ASide, const QImage& AImage);
    void Trim();
    void Request(const std::shared_ptr<TPicture::TData>& AData, int ASide, quint64 ARequester);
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
    std::unordered_map<quint64, TWants> FRequesters;
    std::vector<std::weak_ptr<TPicture::TData>> FFailures;
    bool FNotifying = false;

    // Main thread only.
    int FNextListener = 0;
    std::vector<std::pair<int, std::function<void()>>> FReady;
    std::vector<std::pair<int, std::function<void(const TPicture&)>>> FFailed;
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

    // The image of APicture ASize device pixels large (decoded at the longest side of ASize, one
    // held for a nearby size scaled to it meanwhile); null while none of it is held.
    QImage ImageFor(const TPicture& APicture, const QSize& ASize);

private:
    TPictureRequester FRequester;
    std::function<void()> FReady;
    int FListener = 0;
    bool FPending = false;
};
