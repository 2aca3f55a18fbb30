#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "decodecontrol.h"

// What a scaled decoding made of the bytes.
using TPngDecode = TStreamDecode;

// A PNG decoded through libpng row by row and averaged down into an image of AHeld (no larger
// than the picture, each side at least 1; its own size too) as it goes: the full-size picture
// is never held, only a row of it (16-bit samples rounded to 8 bits). An interlaced picture's
// passes are summed into a sum for every held pixel (GridSumsAreNarrow tells their width),
// as its pixels come in no order of rows. Every row is inflated, and nothing after the last
// one. Damaged, with the image left empty, for bytes that are not a PNG, a PNG of another
// size than AFull, or one that breaks off; Stopped once AControl halts (looked at between
// rows and between blocks of image data). A picture with an alpha channel (or a transparent
// colour) is averaged premultiplied, so that the colour of clear pixels does not bleed into
// the rest. No text chunk is read (nor any other ancillary chunk but the transparent colour):
// the image carries none. ALibraryPeakBytes, when given, is told the most libpng held at once.
TPngDecode DecodePngScaled(const QByteArray& bytes, const QSize& AFull, const QSize& AHeld, QImage& image,
                           TDecodeControl* AControl = nullptr, qint64* ALibraryPeakBytes = nullptr);

// A decoded image averaged down to AHeld the same way, a band of rows at a time (a null image
// once AControl halts).
QImage AverageDown(const QImage& AFull, const QSize& AHeld, TDecodeControl* AControl = nullptr);
