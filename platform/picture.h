#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

// A picture as the model keeps it: the bytes it was given, kept unchanged so that a later
// save writes them back as they were read, and the image decoded from them. PNG, BMP and
// GIF are decoded by QImage, JPEG by libjpeg; the format is found from the bytes. Copies are
// independent values: they share one decoded picture, which a load or a clear replaces and
// never changes, so an empty picture costs a pointer.
class TPicture {
public:
    TPicture() = default;

    // No image to show (the bytes of a picture that does not decode may still be kept).
    bool Empty() const { return Data().Image.isNull(); }
    void Clear();

    // Replaces the picture when the bytes hold a picture of a known format that decodes;
    // otherwise returns false and keeps the picture as it was. A picture too large for the
    // image reader's allocation limit at full size is decoded scaled down to at most
    // MaxHeldPixels, keeping its aspect: it is only ever drawn smaller.
    bool LoadFromBytes(const QByteArray& bytes);
    // Takes the bytes whatever the decoder makes of them, so that a save writes back what a
    // file held: the image stays empty when they do not decode. True when they decode.
    bool LoadKeepingBytes(const QByteArray& bytes);
    bool LoadFromFile(const QString& fileName);

    // The bytes as given, and their format: "png", "bmp", "gif", "jpeg"; empty for none.
    const QByteArray& Bytes() const { return Data().Bytes; }
    const QString& Format() const { return Data().Format; }
    const QImage& Image() const { return Data().Image; }
    int Width() const { return Data().Image.width(); }
    int Height() const { return Data().Image.height(); }

    void Assign(const TPicture& source) { *this = source; }

    // The most pixels a picture too large to decode at full size is held with.
    static constexpr qint64 MaxHeldPixels = 4096LL * 4096;
    // The most a picture may take while it is decoded before it is scaled down (MB).
    static constexpr int MaxDecodeMegabytes = 512;

    // The format of picture bytes by their signature; empty when none is known.
    static QString DetectFormat(const QByteArray& bytes);

private:
    struct TData {
        QByteArray Bytes;
        QString Format;
        QImage Image;
    };
    const TData& Data() const
    {
        static const TData none;
        return FData ? *FData : none;
    }
    std::shared_ptr<const TData> FData;
};
