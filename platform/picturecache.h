#pragma once

#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QtGlobal>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "picture.h"

class QThreadPool;

// The decoded images of every picture, bounded in memory: an image is kept at each size a
// picture was drawn at, and the least recently drawn leave first once the images together
// hold more than the capacity (256 MB); a picture whose image left is decoded again from its
// kept bytes when it is drawn. A picture's images leave with the picture's last copy.
//
// Sizes not held are decoded on workers (several at a time, within a bound of memory
// together), and the listeners hear on the main thread once decodings have ended, so that
// they draw again: no frame waits for a decoding. A decoding whose picture has gone (a
// closed project) stops within milliseconds.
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

    // Decodings asked for and not yet ended.
    int Decodings() const;
    // Waits until every decoding asked for has ended (tests and benchmarks; the listeners
    // still hear through the event loop).
    void WaitForDecodings();
    // The threads pictures decode on.
    static QThreadPool& Pool();
    // Runs on a worker right before each decoding: tests count decodings there, or hold one.
    static std::function<void()>& DecodeHook();

    // For TPicture: the image of AData to draw ALongest pixels long (see TPicture::ImageFor);
    // with AExact held at that side itself, not the step above it.
    QImage ImageAt(const std::shared_ptr<TPicture::TData>& AData, int ALongest, bool AWait, bool AExact = false,
                   bool* AReady = nullptr);
    bool Holds(const TPicture::TData& AData, int ALongest);
    void Forget(quint64 AId);

private:
    TPictureCache();
    struct TEntry {
        quint64 Id;
        QImage Image;
    };
    QImage Find(quint64 AId, int ANeed, int AMost, bool* AFits);
    void Insert(quint64 AId, const QImage& AImage);
    void Trim();
    void Request(const std::shared_ptr<TPicture::TData>& AData, int ASide);
    void Notify();

    mutable QMutex FLock;
    qint64 FCapacity = DefaultCapacity;
    qint64 FHeld = 0;
    std::list<TEntry> FEntries;  // the most recently drawn first
    std::unordered_multimap<quint64, std::list<TEntry>::iterator> FById;
    std::set<std::pair<quint64, int>> FPending;  // picture and side being decoded
    std::vector<std::weak_ptr<TPicture::TData>> FFailures;
    bool FNotifying = false;
    QSemaphore FMemory;

    // Main thread only.
    int FNextListener = 0;
    std::vector<std::pair<int, std::function<void()>>> FReady;
    std::vector<std::pair<int, std::function<void(const TPicture&)>>> FFailed;
};
