#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture as the model keeps it: the bytes it was given, kept unchanged so that a later
// save writes them back as they were read, and the image decoded from them. PNG, BMP and
// GIF are decoded by QImage, JPEG by libjpeg; the format is found from the bytes. Copies are
// independent values.
class TPicture {
public:
    TPicture() = default;

    bool Empty() const { return FImage.isNull(); }
    void Clear();

    // Replaces the picture when the bytes hold a picture of a known format that decodes;
    // otherwise returns false and keeps the picture as it was.
    bool LoadFromBytes(const QByteArray& bytes);
    bool LoadFromFile(const QString& fileName);

    // The bytes as given, and their format: "png", "bmp", "gif", "jpeg"; empty for none.
    const QByteArray& Bytes() const { return FBytes; }
    const QString& Format() const { return FFormat; }
    const QImage& Image() const { return FImage; }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }

    void Assign(const TPicture& source) { *this = source; }

    // The format of picture bytes by their signature; empty when none is known.
    static QString DetectFormat(const QByteArray& bytes);

private:
    QByteArray FBytes;
    QString FFormat;
    QImage FImage;
};
