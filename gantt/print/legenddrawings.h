#pragma once

// The drawings of the legends that page pictures carry. A picture made of a legend carries
// the legend file in a text chunk (LegendToPicture), read back into a drawing so that the
// legend prints as lines and text. Reading it (up to 16 MiB of text inflated, the file, the
// drawing) happens only when a page draws the picture, once per picture source (pictures of
// the same bytes in a project share one), on a worker of its own under the limit of processor
// time a decoding has. Meanwhile the page draws the picture itself; the listeners hear once
// the drawing is ready, so that they draw again.
//
// A drawing is held while someone who draws it wants it, as the pictures' decodings are
// (TPictureRequester: a preview's pages and thumbnails, a print job), until that one's Release:
// a page of more legends than any count never reads one of its own legends in place of
// another. Those nobody wants any longer stay within a bound of memory, the least recently
// drawn leaving first, and those of pictures gone leave with them. A reading that everyone who
// asked for it let go of stops, or never starts.

#include <QMutex>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "picture.h"

class QPicture;
class QThreadPool;
class TCanvas;
class TOverlayImageEntity;
class TOverlayImages;
class TPictureRequester;

class TLegendDrawings {
public:
    static TLegendDrawings& Instance();
    // The memory the drawings nobody wants may take together.
    static constexpr qint64 DefaultSpare = qint64(64) << 20;

    // The drawing of the legend APicture carries; null for a picture that carries none, and
    // for a legend that does not read or took longer than its limit (not read again). With
    // AWait it is read now on this thread unless held; without, it is read on the worker and
    // null is returned meanwhile. AReady, when given, says whether there is nothing to wait for.
    // ARequester (none: read while the picture lives, then kept as spare) wants it held.
    std::shared_ptr<const QPicture> DrawingOf(const TPicture& APicture, bool AWait, bool* AReady = nullptr,
                                              TPictureRequester* ARequester = nullptr);

    // Called on the main thread once readings on the worker have ended (once for all that
    // ended before it got there).
    int AddReadyListener(std::function<void()> AListener);
    // Called on the main thread for each picture whose legend does not read, or took longer
    // than its limit, once (it is not read again): with where the project holds the picture
    // (TPicture::Place, empty when unknown) and why its legend is not drawn.
    int AddFailureListener(std::function<void(const QString& APlace, const QString& AReason)> AListener);
    void RemoveListener(int AId);
    // Waits until every reading asked for has ended (tests; the listeners still hear through
    // the event loop).
    void WaitForReadings();
    // Runs right before each reading, on the thread that reads: tests count readings there,
    // or hold one.
    static std::function<void()>& ReadHook();
    // Drops every drawing held (they are read again when drawn).
    void Clear();
    // The drawings held, and the memory those nobody wants take.
    int Count() const;
    qint64 SpareBytes() const;
    qint64 SpareCapacity() const;
    void SetSpareCapacity(qint64 ABytes);

private:
    TLegendDrawings();
    struct TEntry {
        std::weak_ptr<const void> Source;
        bool Ready = false;
        std::shared_ptr<const QPicture> Drawing;
        qint64 Bytes = 0;
        quint64 Used = 0;
        // The requesters that want it held; Anyone for one asked without a requester, whose
        // reading runs while its picture lives.
        std::set<quint64> Wanters;
        bool Anyone = false;
        // Set once nobody wants the reading asked for it.
        std::shared_ptr<std::atomic<bool>> Stop;
    };
    static QThreadPool& Pool();
    // Called with the lock held.
    std::vector<TEntry>::iterator Find(const std::weak_ptr<const void>& ASource);
    void Want(TEntry& AEntry, TPictureRequester* ARequester);
    // A reading's drawing; one that failed (AFailure) is told, with the picture's place.
    void Store(const std::weak_ptr<const void>& ASource, std::shared_ptr<const QPicture> ADrawing,
               int AFailure = 0, const QString& APlace = QString());
    void Trim();
    void Notify();
    void Release(quint64 ARequester);

    mutable QMutex FLock;
    std::vector<TEntry> FEntries;
    quint64 FClock = 0;
    qint64 FSpareCapacity = DefaultSpare;
    bool FNotifying = false;
    std::vector<std::pair<QString, int>> FFailures;  // place and failure, to be told

    // Main thread only.
    int FNextListener = 0;
    std::vector<std::pair<int, std::function<void()>>> FReady;
    std::vector<std::pair<int, std::function<void(const QString&, const QString&)>>> FFailed;
};

// The drawing to replay for an overlay: its own (a legend just read from its file), else the
// legend its picture carries. With a canvas, had as the canvas has pictures, for the canvas's
// requester: read now, waited for while its poll serves the progress (printing), or read on
// the worker for a later paint (the screen; counted as a picture pending). Null meanwhile, and
// for a picture without one.
std::shared_ptr<const QPicture> OverlayDrawing(const TOverlayImageEntity& AImage, TCanvas& ACanvas);
std::shared_ptr<const QPicture> OverlayDrawing(const TOverlayImageEntity& AImage, bool AWait, bool* AReady = nullptr,
                                               TPictureRequester* ARequester = nullptr);
// Asks for the drawings of all the overlays at once, for ARequester (a print job before its
// first page): they are read one after the other on the worker while the pages wait for them.
void AskOverlayDrawings(const TOverlayImages& AImages, TPictureRequester& ARequester);
