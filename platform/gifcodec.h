#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "decodecontrol.h"

// A GIF's first image decoded through giflib row by row, composed onto its screen and averaged
// down into an image of AHeld (no larger than AFull, each side at least 1; AFull too) as the
// rows come: neither the screen nor the image is ever held whole, only a row of each. AFull is
// the screen grown to hold the first image (what ReadPictureLayout declares); bytes of another
// size are Damaged, and so are bytes giflib cannot open or that hold no image or no colours.
// The rows of an interlaced image are placed at their rows (summed into a sum for every held
// pixel, or written straight into an image of the full size). As the image reader composed
// it: with a transparent colour the screen is clear, and so are that colour's pixels;
// without, the screen around an image that does not cover it is the background colour
// (black without a global palette, white for an index past it) and an image covering it lies
// on black. Indexes past the palette are white. Image data that breaks off leaves the rest of
// the image as the screen below it; but bytes that end inside it (TPictureLayout::GifCut) are
// Damaged unless every row is there. Stopped once AControl halts (looked at between bands of
// rows, and at every block of the bytes giflib reads).
TStreamDecode DecodeGif(const QByteArray& bytes, const QSize& AFull, const QSize& AHeld, QImage& image,
                        TDecodeControl* AControl = nullptr);
