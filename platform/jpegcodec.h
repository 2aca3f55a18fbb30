#pragma once

#include <QByteArray>
#include <QImage>

// JPEG through libjpeg, called directly. Grey, YCbCr and RGB images decode to RGB; CMYK and
// YCCK images (as written by print tools, with inverted ink values) are converted to RGB.
// False, with the image left as it was, for bytes that are not a readable JPEG.
// A picture of more than AMaxFullPixels (when not 0) is decoded scaled down to at most
// AMaxScaledPixels, keeping its aspect, without ever holding it at full size.
bool DecodeJpeg(const QByteArray& bytes, QImage& image, qint64 AMaxFullPixels = 0, qint64 AMaxScaledPixels = 0);
