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

    bool Empty() const { return Data().Image.isNull(); }
    void Clear();

    // Replaces the picture when the bytes hold a picture of a known format that decodes;
    // otherwise returns false and keeps the picture as it was.
    bool LoadFromBytes(const QByteArray& bytes);
    bool LoadFromFile(const QString& fileName);

    // The bytes as given, and their format: "png", "bmp", "gif", "jpeg"; empty for none.
    const QByteArray& Bytes() const { return Data().Bytes; }
    const QString& Format() const { return Data().Format; }
    const QImage& Image() const { return Data().Image; }
    int Width() const { return Data().Image.width(); }
    int Height() const { return Data().Image.height(); }

    void Assign(const TPicture& source) { *this = source; }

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
