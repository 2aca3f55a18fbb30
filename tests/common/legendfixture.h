#pragma once

// Legend files built in memory: INI text followed by image blocks.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "imageencode.h"

namespace legendfixture {

// A w x h BMP file in one colour.
inline QByteArray Bmp(int w, int h, QRgb AColor)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(AColor);
    return EncodeImage(image, "BMP");
}

// One image block: length byte, header text, zero bytes up to 51, then the data. ASize
// overrides the byte count written in the header (-1: the data's size).
inline QByteArray Block(int AId, const QByteArray& AData, qint64 ASize = -1)
{
    const QByteArray header = "IMGDATA" + QByteArray::number(AId) + "SIZE" +
                              QByteArray::number(ASize < 0 ? AData.size() : ASize) + "<";
    QByteArray block(1, static_cast<char>(header.size()));
    block += header;
    block += QByteArray(50 - header.size(), '\0');
    return block + AData;
}

// Writes the bytes as a file of the folder; returns its path.
inline QString WriteFile(const QTemporaryDir& ADir, const QString& AName, const QByteArray& ABytes)
{
    const QString path = ADir.filePath(AName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(ABytes);
    return path;
}

} // namespace legendfixture
