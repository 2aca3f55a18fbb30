#pragma once

// Images turned into file bytes in memory: for pictures made on the fly (legends, logos,
// previews) that are kept and stored like pictures loaded from files.

#include <QByteArray>
#include <QImage>

#include "picture.h"

// The image in a file format Qt writes ("PNG", "BMP" …); empty for a null image.
QByteArray EncodeImage(const QImage& AImage, const char* AFormat = "PNG");

// A picture holding the image as PNG bytes; empty for a null image.
TPicture PictureFromImage(const QImage& AImage);
