#include "picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <climits>

#include "imageencode.h"

#include "jpegcodec.h"
#include "pngcodec.h"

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

// The size a picture of AFull pixels is held at: its own, or scaled down with its aspect so
// that its longest side is AMaxSide.
QSize HeldSize(const QSize& AFull, int AMaxSide)
{
    const int longest = std::max(AFull.width(), AFull.height());
    if (AMaxSide <= 0 || longest <= AMaxSide)
        return AFull;
    const double f = static_cast<double>(AMaxSide) / longest;
    return QSize(std::max(1, static_cast<int>(AFull.width() * f + 0.5)),
                 std::max(1, static_cast<int>(AFull.height() * f + 0.5)));
}

// The bytes a format decoded whole takes: a PNG of 16 bits a channel becomes 8 bytes a
// pixel, every other picture 4.
qint64 FullDecodeBytes(const QByteArray& bytes, const QString& format, const QSize& AFull)
{
    const bool deep = format == QLatin1String("png") && bytes.size() > 24 && static_cast<unsigned char>(bytes[24]) == 16;
    return static_cast<qint64>(AFull.width()) * AFull.height() * (deep ? 8 : 4);
}

// Whether the picture is decoded row by row into its scaled size (DecodePngScaled): an 8-bit
// PNG that is not interlaced. Other pictures are decoded whole and scaled afterwards.
bool DecodedWhileScaled(const QByteArray& bytes, const QString& format)
{
    return format == QLatin1String("png") && bytes.size() > 28 && static_cast<unsigned char>(bytes[24]) <= 8 &&
           bytes[28] == 0;
}

// The reader's allocation limit allows what a decoding may take (set once, never lowered:
// the limit is the process's and decodings may run at the same time).
void AllowDecodeMemory()
{
    static const bool allowed = [] {
        if (QImageReader::allocationLimit() < TPicture::MaxDecodeMegabytes)
            QImageReader::setAllocationLimit(TPicture::MaxDecodeMegabytes);
        return true;
    }();
    (void)allowed;
}

TPicture::TLoad DecodeWithReader(const QByteArray& bytes, const QString& format, int AMaxSide, QImage& image,
                                 QSize& ADeclared)
{
    AllowDecodeMemory();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.toLatin1());
    const QSize full = reader.size();
    if (full.isValid()) {
        ADeclared = full;
        if (static_cast<qint64>(full.width()) * full.height() > TPicture::MaxDeclaredPixels)
            return TPicture::TLoad::TooLarge;
        const QSize held = HeldSize(full, AMaxSide);
        const qint64 needed = held != full && DecodedWhileScaled(bytes, format)
                                  ? static_cast<qint64>(held.width()) * held.height() * 4
                                  : FullDecodeBytes(bytes, format, full);
        if (needed > static_cast<qint64>(TPicture::MaxDecodeMegabytes) << 20)
            return TPicture::TLoad::TooLarge;
        if (held != full && DecodedWhileScaled(bytes, format)) {
            if (DecodePngScaled(bytes, full, held, image) == TPngDecode::Decoded)
                return TPicture::TLoad::Shown;
            image = QImage();
            return TPicture::TLoad::NoPicture;
        }
        if (held != full)
            reader.setScaledSize(held);
    }
    // A picture that fails on the way may leave a part of an image behind: none is kept.
    if (!reader.read(&image) || image.isNull()) {
        image = QImage();
        return TPicture::TLoad::NoPicture;
    }
    if (AMaxSide > 0 && std::max(image.width(), image.height()) > AMaxSide)
        image = image.scaled(HeldSize(image.size(), AMaxSide), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return TPicture::TLoad::Shown;
}

// The image of bytes of a known format, held at most AMaxSide on its longest side.
TPicture::TLoad Decode(const QByteArray& bytes, const QString& format, int AMaxSide, QImage& image, QSize& ADeclared)
{
    if (format.isEmpty())
        return TPicture::TLoad::NoPicture;
    if (format == QLatin1String("jpeg")) {
        switch (DecodeJpeg(bytes, image, AMaxSide, TPicture::MaxDeclaredPixels,
                           static_cast<qint64>(TPicture::MaxDecodeMegabytes) << 20, &ADeclared)) {
        case TJpegDecode::Decoded:
            return TPicture::TLoad::Shown;
        case TJpegDecode::TooLarge:
            image = QImage();
            return TPicture::TLoad::TooLarge;
        case TJpegDecode::Damaged:
            break;
        }
        image = QImage();
        return TPicture::TLoad::NoPicture;
    }
    return DecodeWithReader(bytes, format, AMaxSide, image, ADeclared);
}

}  // namespace

int TPicture::DecodeMegabytes(const QByteArray& bytes, int AMaxSide)
{
    AllowDecodeMemory();
    const QString format = DetectFormat(bytes);
    QSize full;
    qint64 buffer = 0;
    if (format == QLatin1String("jpeg")) {
        if (!ReadJpegHeader(bytes, full, buffer))
            return 1;
    } else if (!format.isEmpty()) {
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        full = QImageReader(&device, format.toLatin1()).size();
    }
    const qint64 pixels = static_cast<qint64>(full.width()) * full.height();
    if (!full.isValid() || pixels > MaxDeclaredPixels)
        return 1;
    const QSize held = HeldSize(full, AMaxSide);
    qint64 total = static_cast<qint64>(held.width()) * held.height() * 4;
    if (format == QLatin1String("jpeg")) {
        // The coefficients, and the picture at the scale libjpeg decodes it.
        unsigned d = 1;
        const int longest = std::max(full.width(), full.height());
        while (d < 8 && AMaxSide > 0 && longest / static_cast<int>(d * 2) >= AMaxSide)
            d *= 2;
        total += buffer + pixels / (d * d) * 3;
    } else if (held == full || !DecodedWhileScaled(bytes, format)) {
        total += FullDecodeBytes(bytes, format, full);
    } else {
        // A row of the picture and its column sums.
        total += static_cast<qint64>(full.width()) * 20;
    }
    const qint64 bound = static_cast<qint64>(MaxDecodeMegabytes) << 20;
    return static_cast<int>(std::clamp<qint64>(std::min(total, bound + (static_cast<qint64>(AMaxSide) * AMaxSide * 4)) >> 20, 1, INT_MAX));
}

bool TPicture::LoadFromBytes(const QByteArray& bytes, int AMaxSide)
{
    const QString format = DetectFormat(bytes);
    QImage image;
    QSize declared;
    if (Decode(bytes, format, AMaxSide, image, declared) != TLoad::Shown)
        return false;
    FData = std::make_shared<const TData>(TData{bytes, format, image, declared, {}, TLoad::Shown});
    return true;
}

TPicture::TLoad TPicture::LoadKeepingBytes(const QByteArray& bytes, int AMaxSide)
{
    const QString format = DetectFormat(bytes);
    QImage image;
    QSize declared;
    const TLoad load = Decode(bytes, format, AMaxSide, image, declared);
    FData = std::make_shared<const TData>(TData{bytes, format, image, declared, {}, load});
    return load;
}

TPicture::TLoad TPicture::LoadKeepingBytes(const QByteArray& bytes, int AMaxSide, const std::atomic<bool>* AStop)
{
    if (AStop && AStop->load(std::memory_order_relaxed)) {
        KeepUndecoded(bytes, TLoad::Stopped);
        return TLoad::Stopped;
    }
    return LoadKeepingBytes(bytes, AMaxSide);
}

void TPicture::KeepUndecoded(const QByteArray& bytes, TLoad AReason)
{
    FData = std::make_shared<const TData>(TData{bytes, DetectFormat(bytes), {}, {}, {}, AReason});
}

TPicture::TDecodeCost TPicture::DecodeCost(const QByteArray& bytes, int AMaxSide)
{
    TDecodeCost cost;
    if (DetectFormat(bytes).isEmpty())
        return cost;
    cost.Verdict = TLoad::Shown;
    cost.PeakBytes = static_cast<qint64>(DecodeMegabytes(bytes, AMaxSide)) << 20;
    cost.HeldBytes = std::min<qint64>(cost.PeakBytes, static_cast<qint64>(AMaxSide) * AMaxSide * 4);
    cost.Work = cost.PeakBytes / 4;
    return cost;
}

void TPicture::KeepText(const QByteArray& AText)
{
    FData = std::make_shared<const TData>(TData{{}, {}, {}, {}, AText, TLoad::Text});
}

bool TPicture::LoadFromFile(const QString& fileName, int AMaxSide)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromBytes(file.readAll(), AMaxSide);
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
