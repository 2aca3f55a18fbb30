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
// The picture of a glyph set either as an image or as a picture a file gave (kept in its
// place while the image is null): for dialogs that show and edit it.
// The size such a glyph takes, either kind (0 x 0 for none), told without decoding it.
inline QSize GlyphSize(const QImage& AImage, const TPicture& ASource)
{
    if (!AImage.isNull())
        return AImage.size();
    return ASource.Empty() ? QSize(0, 0) : QSize(ASource.Width(), ASource.Height());
}
inline TPicture GlyphPicture(const QImage& AImage, const TPicture& ASource)
{
    return AImage.isNull() && ASource.Load() == TPicture::TLoad::Shown && ASource.Kept() ? ASource
                                                                                           : PictureFromImage(AImage);
}
