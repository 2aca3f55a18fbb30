#pragma once

#include <QByteArray>
#include <QImage>

// JPEG through libjpeg, called directly. Grey, YCbCr and RGB images decode to RGB; CMYK and
// YCCK images (as written by print tools, with inverted ink values) are converted to RGB.
// False, with the image left as it was, for bytes that are not a readable JPEG.
bool DecodeJpeg(const QByteArray& bytes, QImage& image);
