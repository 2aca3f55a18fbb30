#include "picture.h"

#include <QBuffer>
#include <QFile>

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

bool TPicture::LoadFromBytes(const QByteArray& bytes)
{
    const QString format = DetectFormat(bytes);
    if (format.isEmpty())
        return false;
    QImage image;
    if (format == QLatin1String("jpeg")) {
        if (!DecodeJpeg(bytes, image))
            return false;
    } else if (!image.loadFromData(bytes, format.toLatin1().constData()) || image.isNull()) {
        return false;
    }
    FData = std::make_shared<const TData>(TData{bytes, format, image});
    return true;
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
