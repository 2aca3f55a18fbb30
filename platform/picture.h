#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <memory>

// A picture as the model keeps it: the bytes it was given, kept unchanged so that a later
// save writes them back as they were read, and the image decoded from them. PNG, BMP and
// GIF are decoded by QImage, JPEG by libjpeg, and a PNG larger than it is held by libpng,
// averaged down as its rows come (a BMP or GIF larger than it is held is averaged down once
// decoded); the format is found from the bytes. Copies are
// independent values: they share one decoded picture, which a load or a clear replaces and
// never changes, so an empty picture costs a pointer.
//
// A picture is held no larger than it is drawn: a load names the longest side the image is
// held at, and a larger picture is decoded scaled down to it, keeping its aspect (JPEG and
// PNG without ever holding the full size). Before any decoder sees the bytes, their chunks,
// segments or blocks are walked: bytes that declare more than they hold are damaged and never
// decoded, and what the decoding would cost is told from what they declare (DecodeCost). A
// picture that would cost more than one picture may (MaxDeclaredPixels, MaxDecodeMegabytes,
// MaxDecodeWork, MaxJpegScans) is not decoded at all: its bytes are kept, and the load says
// why.
class TPicture {
public:
    // What a load made of the bytes.
    enum class TLoad {
        Shown,      // decoded
        NoPicture,  // no format this program reads, or a damaged picture
        TooLarge,   // declares more pixels than a picture may have, or needs too much memory
        Text,       // a text kept in a picture's place (KeepText)
        OverBudget, // not decoded: the pictures of its file together need more than they may
        Stopped,    // the decoding was stopped before it ended (a cancelled open)
    };

    // Why a picture was refused on its own (TooLarge).
    enum class TRefusal {
        None,
        Pixels,  // declares more pixels than MaxPixelsOf
        Memory,  // its decoding would take more than MaxDecodeMegabytes beside the held image
        Work,    // its decoding would take more than MaxDecodeWork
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
        // what each costs there.
        qint64 Work = 0;
    };

    TPicture() = default;

    // No image to show (the bytes of a picture that does not decode may still be kept).
    bool Empty() const { return Data().Image.isNull(); }
    void Clear();

    // Replaces the picture when the bytes hold a picture of a known format that decodes;
    // otherwise returns false and keeps the picture as it was.
    bool LoadFromBytes(const QByteArray& bytes, int AMaxSide = MaxHeldSide);
    // Takes the bytes whatever the decoder makes of them, so that a save writes back what a
    // file held: the image stays empty when they do not decode.
    TLoad LoadKeepingBytes(const QByteArray& bytes, int AMaxSide = MaxHeldSide);
    // The same, giving up with Stopped once AStop is set (looked at between rows and scans).
    TLoad LoadKeepingBytes(const QByteArray& bytes, int AMaxSide, const std::atomic<bool>* AStop);
    // Keeps the bytes without decoding them, the load saying why (OverBudget, Stopped).
    void KeepUndecoded(const QByteArray& bytes, TLoad AReason);
    bool LoadFromFile(const QString& fileName, int AMaxSide = MaxHeldSide);
    // Takes a text that a document held in a picture's place and that is no picture's text
    // (not hexadecimal digits): no image, and the text kept for a save to write back.
    void KeepText(const QByteArray& AText);

    // The bytes as given, and their format: "png", "bmp", "gif", "jpeg"; empty for none.
    const QByteArray& Bytes() const { return Data().Bytes; }
    const QString& Format() const { return Data().Format; }
    // The text kept by KeepText; empty otherwise.
    const QByteArray& KeptText() const { return Data().Text; }
    // Something a file gave is kept for the next save: bytes or a text.
    bool Kept() const { return !Data().Bytes.isEmpty() || !Data().Text.isEmpty(); }
    // What the load of the kept bytes made of them; Shown for a picture without any.
    TLoad Load() const { return Data().Load; }
    // Why the load refused the picture (None unless it is TooLarge).
    TRefusal Refusal() const { return Data().Refusal; }
    // The size the picture's header declares (also of one that was not decoded); invalid
    // when the bytes name none.
    QSize DeclaredSize() const { return Data().Declared; }
    const QImage& Image() const { return Data().Image; }
    int Width() const { return Data().Image.width(); }
    int Height() const { return Data().Image.height(); }

    void Assign(const TPicture& source) { *this = source; }

    // The longest side a picture is held at unless its load names less: near the largest
    // page a printer draws a picture on (an A4 page at 600 dpi is 4960 x 7016 pixels, a
    // page picture a part of it), 64 MB at most.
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
    // image may take: the full-size image of a format that is decoded whole before it is
    // scaled (GIF, BMP), or the coefficients a progressive JPEG buffers.
    static constexpr int MaxDecodeMegabytes = 256;
    // The most work one decoding may take (TDecodeCost::Work): well above a 200-million-pixel
    // camera photo decoded at an eighth, or a 100-million-pixel PNG.
    static constexpr qint64 MaxDecodeWork = 4'000'000'000;
    // The most scans a JPEG may have: encoders write a few dozen at most.
    static constexpr int MaxJpegScans = 300;

    // The megabytes a load of the bytes at AMaxSide takes while it decodes, the held image
    // included (DecodeCost's PeakBytes, at least 1; 1 for bytes that are not decoded at all):
    // for loads that run side by side within a bound of memory.
    static int DecodeMegabytes(const QByteArray& bytes, int AMaxSide = MaxHeldSide);
    // What a load of the bytes at AMaxSide would cost, without decoding them.
    static TDecodeCost DecodeCost(const QByteArray& bytes, int AMaxSide = MaxHeldSide);

    // The format of picture bytes by their signature; empty when none is known.
    static QString DetectFormat(const QByteArray& bytes);

private:
    struct TData {
        QByteArray Bytes;
        QString Format;
        QImage Image;
        QSize Declared;
        QByteArray Text;
        TLoad Load = TLoad::Shown;
        TRefusal Refusal = TRefusal::None;
    };
    const TData& Data() const
    {
        static const TData none;
        return FData ? *FData : none;
    }
    std::shared_ptr<const TData> FData;
};
