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
// The picture is held at AHeld (each side at most the picture's own; its own size when empty),
// in any aspect, without ever holding it at full size: libjpeg scales by 1/2, 1/4 or 1/8 as it
// decodes (JpegScaleDenominator: both sides still larger than held), and its rows are
// averaged down the rest of the way as they come, with the weights of the scale (into a
// 32-bit image; one held at the size libjpeg makes is 24-bit RGB, or 32-bit for CMYK). A
// progressive picture (which libjpeg decodes by buffering every coefficient of the full-size
// picture) needing more than AMaxBufferBytes (0: no bound), or one of more than AMaxScans scans
// (counted as libjpeg reads them), is not decoded: TooLarge. Once AControl halts (looked at
// between rows of the output and of every scan) the decoding gives up: Stopped. ADeclared,
// when given, gets the size the header declares.
TJpegDecode DecodeJpeg(const QByteArray& bytes, QImage& image, const QSize& AHeld = QSize(), qint64 AMaxBufferBytes = 0,
                       int AMaxScans = 0, QSize* ADeclared = nullptr, TDecodeControl* AControl = nullptr);

// The reduction libjpeg decodes a picture of AFull at for it to be held at AHeld: 1, 2, 4 or 8,
// the largest that leaves each side at least one and a half times as large as held.
int JpegScaleDenominator(const QSize& AFull, const QSize& AHeld);
