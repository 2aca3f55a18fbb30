#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// What a decoding made of the bytes.
enum class TJpegDecode { Decoded, Damaged, TooLarge };

// JPEG through libjpeg, called directly. Grey, YCbCr and RGB images decode to RGB; CMYK and
// YCCK images (as written by print tools, with inverted ink values) are converted to RGB.
// Damaged, with the image left as it was, for bytes that are not a readable JPEG.
// A picture whose longest side is more than AMaxSide (when not 0) is decoded scaled down to
// it, keeping its aspect, without ever holding it at full size: libjpeg scales by 1/2, 1/4 or
// 1/8 as it decodes, the rest is scaled afterwards. A picture of more than AMaxPixels, or a
// progressive one (which libjpeg decodes by buffering every coefficient of the full-size
// picture) needing more than AMaxBufferBytes, is not decoded: TooLarge (either bound 0: none).
// ADeclared, when given, gets the size the header declares.
TJpegDecode DecodeJpeg(const QByteArray& bytes, QImage& image, int AMaxSide = 0, qint64 AMaxPixels = 0,
                       qint64 AMaxBufferBytes = 0, QSize* ADeclared = nullptr);

// The size a JPEG's header declares and the bytes of coefficients its decoding buffers (those
// of the whole picture for a progressive one, 0 for a baseline one); false for bytes that are
// not a readable JPEG header.
bool ReadJpegHeader(const QByteArray& bytes, QSize& ASize, qint64& ABufferBytes);
