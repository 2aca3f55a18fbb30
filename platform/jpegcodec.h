#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class TDecodeControl;

// What a decoding made of the bytes.
enum class TJpegDecode { Decoded, Damaged, TooLarge, Stopped };

// JPEG through libjpeg, called directly. Grey, YCbCr and RGB images decode to RGB; CMYK and
// YCCK images (as written by print tools, with inverted ink values) are converted to RGB.
// Damaged, with the image left as it was, for bytes that are not a readable JPEG.
// A picture whose longest side is more than AMaxSide (when not 0) is decoded scaled down to
// it, keeping its aspect, without ever holding it at full size: libjpeg scales by 1/2, 1/4 or
// 1/8 as it decodes, and its rows are averaged down the rest of the way as they come (into a
// 32-bit image; one held whole is 24-bit RGB, or 32-bit for CMYK). A progressive picture (which libjpeg
// decodes by buffering every coefficient of the full-size picture) needing more than
// AMaxBufferBytes (0: no bound), or one of more than AMaxScans scans (counted as libjpeg reads
// them), is not decoded: TooLarge. Once AControl halts (looked at between rows of the output and
// of every scan) the decoding gives up: Stopped. ADeclared, when given, gets the size the
// header declares. AHeld, when valid, is the size averaged down to (its longest side
// AMaxSide), as a drawing rounded it, instead of the aspect rounded here.
TJpegDecode DecodeJpeg(const QByteArray& bytes, QImage& image, int AMaxSide = 0, qint64 AMaxBufferBytes = 0,
                       int AMaxScans = 0, QSize* ADeclared = nullptr, TDecodeControl* AControl = nullptr,
                       const QSize& AHeld = QSize());

// The reduction libjpeg decodes a picture of AFull at for it to be held at AMaxSide: 1, 2, 4
// or 8, the largest that still gives at least the held size.
int JpegScaleDenominator(const QSize& AFull, int AMaxSide);
