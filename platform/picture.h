#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <memory>

class TPictureRequester;

// A picture as the model keeps it: the bytes it was given, kept unchanged so that a later
// save writes them back as they were read, and what they declare. Copies are independent
// values that share one source, so an empty picture costs a pointer.
//
// Its images live in one cache bounded in memory (TPictureCache), each held at the size it
// is drawn at (a step of headroom above it), decoded from the kept bytes when a size is
// needed that the cache does not hold; the least recently drawn leave first. PNG is decoded
// by libpng, JPEG by libjpeg, GIF by giflib and BMP by a reader of its own, each averaged down
// as its rows come; the format is found from the bytes. Before any
// decoder sees the bytes, their chunks, segments or blocks are walked: bytes that declare
// more than they hold are damaged and never decoded, and a picture larger than any picture
// may be (MaxDeclaredPixels, MaxDecodeMegabytes, MaxJpegScans) is refused. Every decoding
// runs under a limit of processor time measured while it runs (DecodeTimeLimitNs): one past
// it is stopped, its picture is "too slow" from then on and never tried again.
class TPicture {
public:
    // What a load made of the bytes.
    enum class TLoad {
        Shown,      // decoded, or decodes when drawn
        NoPicture,  // no format this program reads, or a damaged picture
        TooLarge,   // declares more pixels than a picture may have, or needs too much memory
        Text,       // a text kept in a picture's place (KeepText)
        TooSlow,    // its decoding went past the limit of processor time
        Stopped,    // the decoding was stopped before it ended
    };

    // Why a picture was refused on its own (TooLarge).
    enum class TRefusal {
        None,
        Pixels,  // declares more pixels than MaxPixelsOf
        Memory,  // its decoding would take more than MaxDecodeMegabytes beside the held image
        Scans,   // a JPEG of more than MaxJpegScans scans
    };

    // What decoding bytes costs, told from the bytes alone before any decoder runs.
    struct TDecodeCost {
        // Shown when the bytes may be decoded; NoPicture for bytes that hold no picture or
        // declare more than they hold; TooLarge for a picture refused on its own.
        TLoad Verdict = TLoad::NoPicture;
        TRefusal Refusal = TRefusal::None;
        qint64 HeldBytes = 0;  // the image kept once decoded
        qint64 PeakBytes = 0;  // the most the decoding takes while it runs, the held image included
        // The work of decoding it, in nanoseconds of one core (measured on a desktop
        // processor of 2024, figures in bench/README.md): what the decoder visits (inflated
        // bytes, coefficient blocks of every scan, pixels made and averaged down) weighed by
        // what each costs there. Told for benchmarks and the fuzz target; what a decoding may
        // take is decided by the limit of processor time while it runs.
        qint64 Work = 0;
    };

    TPicture() = default;

    // No image to show: no bytes, bytes that hold no picture, or a decoding that failed (the
    // bytes of a picture that does not show may still be kept).
    bool Empty() const;
    void Clear();

    // Replaces the picture when the bytes hold a picture of a known format that decodes
    // (decoded now, at most AMaxSide on its longest side); otherwise returns false and keeps
    // the picture as it was.
    bool LoadFromBytes(const QByteArray& bytes, int AMaxSide = MaxHeldSide);
    // Takes the bytes whatever the decoder makes of them, so that a save writes back what a
    // file held, and decodes them now: the image stays empty when they do not decode.
    TLoad LoadKeepingBytes(const QByteArray& bytes, int AMaxSide = MaxHeldSide);
    // Takes the bytes and walks them without decoding: Shown when they may be decoded (which
    // happens when they are drawn), or why not. AMaxSide is the side Image() holds it at.
    TLoad TakeBytes(const QByteArray& bytes, int AMaxSide = MaxHeldSide);
    bool LoadFromFile(const QString& fileName, int AMaxSide = MaxHeldSide);
    // Takes a text that a document held in a picture's place and that is no picture's text
    // (not hexadecimal digits): no image, and the text kept for a save to write back.
    void KeepText(const QByteArray& AText);

    // The bytes as given, and their format: "png", "bmp", "gif", "jpeg"; empty for none.
    const QByteArray& Bytes() const;
    const QString& Format() const;
    // The text kept by KeepText; empty otherwise.
    const QByteArray& KeptText() const;
    // Something a file gave is kept for the next save: bytes or a text.
    bool Kept() const { return !Bytes().isEmpty() || !KeptText().isEmpty(); }
    // What became of the kept bytes: Shown while they decode (or are still to be decoded);
    // Shown for a picture without any.
    TLoad Load() const;
    // Why the picture was refused (None unless it is TooLarge).
    TRefusal Refusal() const;
    // The size the picture's header declares (also of one that was not decoded); invalid
    // when the bytes name none.
    QSize DeclaredSize() const;
    // The image at the side its load named, decoded now unless the cache holds it: for
    // dialogs and lists that show a picture at its own size.
    QImage Image() const;
    // The size Image() has, told from what the bytes declare.
    int Width() const { return HeldSize().width(); }
    int Height() const { return HeldSize().height(); }

    // The image to draw into ADevice pixels: decoded at that size itself, as the drawing
    // rounded it (at most the picture's own size and MaxHeldSide); one held a little larger
    // serves meanwhile. With AWait it is decoded now when the
    // cache does not hold it (printing). Without, a size not held is decoded on a worker and
    // the best image the cache holds meanwhile is returned (a null one when it holds none);
    // TPictureCache tells its listeners once the picture is ready, so that they draw again.
    // AReady, when given, says whether the image returned is the one the size needs (or the
    // picture has none to wait for). A decoding it starts runs while ARequester wants it (none:
    // while the picture lives).
    QImage ImageFor(const QSize& ADevice, bool AWait, bool* AReady = nullptr,
                    TPictureRequester* ARequester = nullptr) const;
    // Whether ImageFor(ADevice, false) would have nothing to wait for.
    bool ReadyFor(const QSize& ADevice) const;

    // Where a project holds the picture, to name it by when its decoding fails once drawn
    // (the first place set; copies share it). Set and read on the main thread.
    const QString& Place() const;
    void SetPlace(const QString& APlace);

    void Assign(const TPicture& source) { *this = source; }
    // The same source (copies of one picture), for tests and caches.
    bool SameAs(const TPicture& AOther) const { return FData == AOther.FData; }
    // The source copies share, watched without keeping it: caches of what is read from a
    // picture's bytes key their entries by it and let them go once it is gone.
    std::weak_ptr<const void> Source() const { return FData; }

    // The longest side a picture is held at: near the largest page a printer draws a
    // picture on (an A4 page at 600 dpi is 4960 x 7016 pixels, a page picture a part of it),
    // 64 MB at most.
    static constexpr int MaxHeldSide = 4096;
    // The most pixels a picture's header may declare for it to be decoded: a picture decoded
    // at full size (image libraries refuse some 90 to 180 million; a 10000 x 10000 scan is
    // within), and a sequential JPEG, which libjpeg decodes at a scale of 1/2 to 1/8 needing
    // little beside the held image (a camera of 200 million pixels is within).
    static constexpr qint64 MaxDeclaredPixels = 100'000'000;
    static constexpr qint64 MaxSequentialJpegPixels = 250'000'000;
    // The most pixels a picture of the bytes may declare (one of the two above).
    static qint64 MaxPixelsOf(const QByteArray& bytes);
    // The most memory one decoding may take beyond the held image (MB), and the most the held
    // image may take: the coefficients a progressive JPEG buffers, or the column sums of a
    // picture millions of pixels wide.
    static constexpr int MaxDecodeMegabytes = 256;
    // The most scans a JPEG may have: encoders write a few dozen at most.
    static constexpr int MaxJpegScans = 300;
    // The processor time one decoding may take (nanoseconds of its thread): 5 s, well above
    // a 50-million-pixel progressive camera photo. Tests set less.
    static constexpr qint64 DefaultDecodeTimeLimitNs = 5'000'000'000;
    static qint64& DecodeTimeLimitNs();

    // The megabytes a load of the bytes at AMaxSide takes while it decodes, the held image
    // included (DecodeCost's PeakBytes, at least 1; 1 for bytes that are not decoded at all):
    // for loads that run side by side within a bound of memory.
    static int DecodeMegabytes(const QByteArray& bytes, int AMaxSide = MaxHeldSide);
    // What a load of the bytes at AMaxSide would cost, without decoding them.
    static TDecodeCost DecodeCost(const QByteArray& bytes, int AMaxSide = MaxHeldSide);
    // The longest side a picture drawn ALongest pixels long is held at: the next of a row of
    // steps each about 1.41 times the one before, from 16 up.
    static int HeldSideFor(int ALongest);

    // The format of picture bytes by their signature; empty when none is known.
    static QString DetectFormat(const QByteArray& bytes);

    struct TData;

private:
    friend class TPictureCache;
    explicit TPicture(std::shared_ptr<TData> AData) : FData(std::move(AData)) {}
    QSize HeldSize() const;
    std::shared_ptr<TData> FData;
};
