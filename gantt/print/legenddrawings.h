#pragma once

// The drawings of the legends that page pictures carry. A picture made of a legend carries
// the legend file in a text chunk (LegendToPicture), read back into a drawing so that the
// legend prints as lines and text. Reading it (up to 16 MiB of text inflated, the file, the
// drawing) happens only when a page draws the picture, once per picture source (pictures of
// the same bytes in a project share one), on a worker of its own under the limit of processor
// time a decoding has. Meanwhile the page draws the picture itself; the listeners hear once
// the drawing is ready, so that they draw again. A few drawings are held, the least recently
// drawn leave first, and those of pictures gone leave with them.

#include <QMutex>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "picture.h"

class QPicture;
class QThreadPool;
class TCanvas;
class TOverlayImageEntity;

class TLegendDrawings {
public:
    static TLegendDrawings& Instance();
    static constexpr int MaxHeld = 16;

    // The drawing of the legend APicture carries; null for a picture that carries none, and
    // for a legend that does not read or took longer than its limit (not read again). With
    // AWait it is read now on this thread unless held; without, it is read on the worker and
    // null is returned meanwhile. AReady, when given, says whether there is nothing to wait for.
    std::shared_ptr<const QPicture> DrawingOf(const TPicture& APicture, bool AWait, bool* AReady = nullptr);

    // Called on the main thread once readings on the worker have ended (once for all that
    // ended before it got there).
    int AddReadyListener(std::function<void()> AListener);
    void RemoveListener(int AId);
    // Waits until every reading asked for has ended (tests; the listeners still hear through
    // the event loop).
    void WaitForReadings();
    // Runs on the worker right before each reading: tests hold one there.
    static std::function<void()>& ReadHook();
    // Drops every drawing held (they are read again when drawn).
    void Clear();
    int Count() const;

private:
    TLegendDrawings() = default;
    struct TEntry {
        std::weak_ptr<const void> Source;
        bool Ready = false;
        std::shared_ptr<const QPicture> Drawing;
        quint64 Used = 0;
    };
    static QThreadPool& Pool();
    static TEntry Pending(const std::weak_ptr<const void>& ASource);
    // Called with the lock held.
    std::vector<TEntry>::iterator Find(const std::weak_ptr<const void>& ASource);
    void Store(const std::weak_ptr<const void>& ASource, std::shared_ptr<const QPicture> ADrawing);
    void Trim();
    void Notify();

    mutable QMutex FLock;
    std::vector<TEntry> FEntries;
    quint64 FClock = 0;
    bool FNotifying = false;

    // Main thread only.
    int FNextListener = 0;
    std::vector<std::pair<int, std::function<void()>>> FReady;
};

// The drawing to replay for an overlay: its own (a legend just read from its file), else the
// legend its picture carries. With a canvas, had as the canvas has pictures: read now, waited
// for while its poll serves the progress (printing), or read on the worker for a later paint
// (the screen; counted as a picture pending). Null meanwhile, and for a picture without one.
std::shared_ptr<const QPicture> OverlayDrawing(const TOverlayImageEntity& AImage, TCanvas& ACanvas);
std::shared_ptr<const QPicture> OverlayDrawing(const TOverlayImageEntity& AImage, bool AWait, bool* AReady = nullptr);
