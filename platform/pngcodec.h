#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// What a scaled decoding made of the bytes.
enum class TPngDecode { Decoded, Damaged };

// A PNG of at most 8 bits a channel, not interlaced, decoded through libpng row by row and
// averaged down into an image of AHeld (no larger than the picture, each side at least 1)
// as it goes: the full-size picture is never held, only a row of it. Every row is still
// inflated, so the cost is the picture's, but no more. Damaged, with the image left empty,
// for bytes that are not such a PNG, a PNG of another size than AFull, or one that breaks
// off. A picture with an alpha channel (or a transparent colour) is averaged premultiplied,
// so that the colour of clear pixels does not bleed into the rest.
TPngDecode DecodePngScaled(const QByteArray& bytes, const QSize& AFull, const QSize& AHeld, QImage& image);
