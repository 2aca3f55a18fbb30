#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>

#include "decodecontrol.h"

// What a BMP's headers say: every form of header (the 12-byte core header of OS/2 1.x, the
// 40-byte info header and the 52, 56, 64, 108 and 124-byte ones after it), the bits a pixel,
// the row form, the palette and the masks of its channels.
struct TBmpHeader {
    qint64 Width = 0;
    qint64 Height = 0;      // rows, however they are ordered
    bool TopDown = false;   // the first row of the bytes is the top one (a negative height)
    int Bits = 0;           // 1, 4, 8, 16, 24 or 32
    int Compression = 0;    // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
    qint64 PaletteStart = 0;
    int PaletteEntries = 0;  // those the bytes hold (at most 256)
    int EntryBytes = 4;      // 3 in a core header
    uint32_t Masks[4] = {};  // red, green, blue, alpha of a 16 or 32-bit pixel
    bool Alpha = false;      // the alpha mask is used
    qint64 DataStart = 0;    // where the rows begin
    qint64 DataBytes = 0;    // the bytes from there to the end
    qint64 RunBytes = 0;     // the size of run-length coded data the header gives (0: none)

    bool RunLength() const { return Compression == 1 || Compression == 2; }
    // The bytes of an uncompressed row, padded to four.
    qint64 Stride() const { return (Width * Bits + 31) / 32 * 4; }
};

// Reads the headers of BMP bytes: false when they are no BMP this program reads or declare
// more than they hold (a palette or the masks past the end, an uncompressed row missing, run-
// length coded data larger than the bytes left). Width and Height are set once the header
// that holds them was read, also when false is returned.
bool ReadBmpHeader(const QByteArray& bytes, TBmpHeader& AHeader);

// A BMP decoded row by row and averaged down into an image of AHeld (no larger than the picture,
// each side at least 1; its own size too) as the rows come, bottom up or top down: the
// full-size picture is never held, only a row of it. Run-length coded rows are read run by run
// with their escapes (end of row, end of picture, a jump); pixels no run reaches are clear, as
// the picture's own background shows through them, and an image where every pixel was
// written is opaque. A 16 or 32-bit picture with an alpha mask has alpha; the rest are
// opaque. A channel of n bits (of any mask) is scaled to v * 255 / (2^n - 1), rounded. Indexes past the palette are black (a 1-bit picture of one colour shows white for
// its second). Damaged for bytes ReadBmpHeader refuses; Stopped once AControl halts (looked at
// between bands of rows).
TStreamDecode DecodeBmp(const QByteArray& bytes, const QSize& AHeld, QImage& image, TDecodeControl* AControl = nullptr);
