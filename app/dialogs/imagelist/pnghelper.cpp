#include "pnghelper.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace {

bool gAvailable = true;

template <class T>
void Put(QByteArray& out, T value)
{
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// A 32-bit bitmap file with an alpha channel (version 4 header with bit-field masks), which
// keeps the transparency that a 24-bit bitmap file would lose.
bool WriteAlphaBitmap(const QImage& image, const QString& target)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const quint32 headerSize = 14 + 108;
    const quint32 dataSize = static_cast<quint32>(argb.width()) * static_cast<quint32>(argb.height()) * 4;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(headerSize + dataSize));
    out.append("BM", 2);
    Put<quint32>(out, headerSize + dataSize);
    Put<quint32>(out, 0);
    Put<quint32>(out, headerSize);
    Put<quint32>(out, 108);
    Put<qint32>(out, argb.width());
    Put<qint32>(out, argb.height()); // bottom-up rows
    Put<quint16>(out, 1);
    Put<quint16>(out, 32);
    Put<quint32>(out, 3); // bit fields
    Put<quint32>(out, dataSize);
    Put<qint32>(out, 2835);
    Put<qint32>(out, 2835);
    Put<quint32>(out, 0);
    Put<quint32>(out, 0);
    Put<quint32>(out, 0x00FF0000); // red
    Put<quint32>(out, 0x0000FF00); // green
    Put<quint32>(out, 0x000000FF); // blue
    Put<quint32>(out, 0xFF000000); // alpha
    Put<quint32>(out, 0x73524742); // "sRGB"
    out.append(48, '\0');          // end points and gamma, unused with sRGB
    for (int y = argb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            Put<quint32>(out, line[x]);
    }
    QFile file(target);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

} // namespace

QImage ReadPictureFile(const QString& fileName, const char* format)
{
    // Pictures handled here are icons and strips of icons; a larger one is refused before it
    // is decoded.
    constexpr int kMaxReadMegabytes = 64;
    QImageReader reader(fileName, format);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kMaxReadMegabytes);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

bool PngHelperAvailable()
{
    return gAvailable;
}

void SetPngHelperAvailableForTest(bool available)
{
    gAvailable = available;
}

bool SaveBitmapFile(const QImage& image, const QString& bmpFile)
{
    if (image.isNull())
        return false;
    if (image.hasAlphaChannel())
        return WriteAlphaBitmap(image, bmpFile);
    return image.save(bmpFile, "BMP");
}

int ConvertPngFileToBmp(const QString& pngFile, const QString& bmpFile)
{
    if (!gAvailable)
        return 0;
    const QImage image = ReadPictureFile(pngFile, "png");
    return SaveBitmapFile(image, bmpFile) ? 1 : 0;
}

int ConvertBmpFileToPng(const QString& bmpFile, const QString& pngFile)
{
    if (!gAvailable)
        return 0;
    const QImage image = ReadPictureFile(bmpFile, "bmp");
    return !image.isNull() && image.save(pngFile, "PNG") ? 1 : 0;
}
