#include "picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

#include "imageencode.h"

#include "jpegcodec.h"

void TPicture::Clear()
{
    FData.reset();
}

QString TPicture::DetectFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpeg");
    if (bytes.startsWith("BM") && bytes.size() > 14)
        return QStringLiteral("bmp");
    return QString();
}

namespace {

// The size a picture of AFull pixels is held at: its own, or scaled down with its aspect to
// at most AMaxPixels.
QSize HeldSize(const QSize& AFull, qint64 AMaxPixels)
{
    const qint64 pixels = static_cast<qint64>(AFull.width()) * AFull.height();
    if (pixels <= AMaxPixels)
        return AFull;
    const double f = std::sqrt(static_cast<double>(AMaxPixels) / static_cast<double>(pixels));
    return QSize(std::max(1, static_cast<int>(AFull.width() * f)), std::max(1, static_cast<int>(AFull.height() * f)));
}

bool DecodeWithReader(const QByteArray& bytes, const QString& format, QImage& image, const QSize& scaledTo = QSize())
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.toLatin1());
    if (!scaledTo.isValid()) {
        const QSize full = reader.size();
        if (reader.read(&image) && !image.isNull())
            return true;
        // Refused, perhaps by the reader's allocation limit: decoded once more within a larger
        // limit of our own, and held smaller. A picture too large for that too is refused.
        const qint64 limit = static_cast<qint64>(QImageReader::allocationLimit()) * 1024 * 1024;
        const qint64 largest = static_cast<qint64>(full.width()) * full.height() * 8;  // 16 bits a channel
        if (!full.isValid() || limit <= 0 || largest <= limit)
            return false;
        return DecodeWithReader(bytes, format, image, HeldSize(full, TPicture::MaxHeldPixels));
    }
    // The limit is the process's: it is put back at once.
    const int previous = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(std::max(previous, TPicture::MaxDecodeMegabytes));
    const auto restore = qScopeGuard([previous] { QImageReader::setAllocationLimit(previous); });
    reader.setScaledSize(scaledTo);
    return reader.read(&image) && !image.isNull();
}

// The image of bytes of a known format; false when they do not decode.
bool Decode(const QByteArray& bytes, const QString& format, QImage& image)
{
    if (format.isEmpty())
        return false;
    if (format == QLatin1String("jpeg")) {
        const qint64 limit = static_cast<qint64>(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
        return DecodeJpeg(bytes, image, limit > 0 ? limit : 0, TPicture::MaxHeldPixels);
    }
    return DecodeWithReader(bytes, format, image);
}

}  // namespace

bool TPicture::LoadFromBytes(const QByteArray& bytes)
{
    const QString format = DetectFormat(bytes);
    QImage image;
    if (!Decode(bytes, format, image))
        return false;
    FData = std::make_shared<const TData>(TData{bytes, format, image});
    return true;
}

bool TPicture::LoadKeepingBytes(const QByteArray& bytes)
{
    const QString format = DetectFormat(bytes);
    QImage image;
    const bool decoded = Decode(bytes, format, image);
    FData = std::make_shared<const TData>(TData{bytes, format, image});
    return decoded;
}

bool TPicture::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromBytes(file.readAll());
}

QByteArray EncodeImage(const QImage& AImage, const char* AFormat)
{
    if (AImage.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    AImage.save(&buffer, AFormat);
    return bytes;
}

TPicture PictureFromImage(const QImage& AImage)
{
    TPicture picture;
    picture.LoadFromBytes(EncodeImage(AImage));
    return picture;
}
