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
// as its pixels come in no order of rows. A narrow picture (PngReadInRuns) is read in runs of
// rows of about 65,536 pixels, libpng reading only its header: its image data inflated,
// unfiltered and made RGBA here as libpng's transforms make it, so that a picture of one
// pixel a row pays for its bytes and pixels, not for a call into libpng a row. Every row is
// inflated, and nothing after the last one. Damaged, with the image left empty, for bytes
// that are not a PNG, a PNG of another size than AFull, or one that breaks off; damaged image
// data is read by the runs as libpng reads it (the same refused, the same pixels made: damage
// past the last row's data, a wrong Adler-32 among it, is no damage to either); Stopped once
// AControl halts (looked at between rows, or runs of them, and between blocks of image data).
// A picture with an alpha channel (or a transparent colour) is averaged premultiplied, so
// that the colour of clear pixels does not bleed into the rest. No text chunk is read (nor
// any other ancillary chunk but the transparent colour): the image carries none.
// ALibraryPeakBytes, when given, is told the most libpng held at once.
TPngDecode DecodePngScaled(const QByteArray& bytes, const QSize& AFull, const QSize& AHeld, QImage& image,
                           TDecodeControl* AControl = nullptr, qint64* ALibraryPeakBytes = nullptr);

// Whether a PNG of AFull is read in runs of rows without libpng's rows (see DecodePngScaled):
// one not interlaced whose rows are at most PngRunWidth pixels wide.
constexpr int PngRunWidth = 64;
inline bool PngReadInRuns(const QSize& AFull, bool AInterlaced)
{
    return !AInterlaced && AFull.width() <= PngRunWidth;
}

// Tests only: false reads a narrow picture through libpng's rows as a wider one is read, so that
// the two readers can be compared on the same bytes.
extern bool PngRunReaderForTests;

// The bytes a narrow picture's run of rows takes while it is read: as inflated, and made RGBA.
qint64 PngRunBytes(const QSize& AFull, int AColour, int ADepth);

// A decoded image averaged down to AHeld the same way, a band of rows at a time (a null image
// once AControl halts).
QImage AverageDown(const QImage& AFull, const QSize& AHeld, TDecodeControl* AControl = nullptr);
