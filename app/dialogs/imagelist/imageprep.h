#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

// Cells of the image list editor. "Plain" cells are 24-bit (QImage::Format_RGB888) with a
// transparent colour; alpha cells are 32-bit non-premultiplied (QImage::Format_ARGB32).

// The transparent colour that is not decided yet (it is not an RGB value).
constexpr QRgb kMaskUndecided = 0x1FFFFFFF;
constexpr QRgb kFuchsia = 0xFF00FF;

enum TCellFit { cfCrop = 0, cfStretch = 1, cfCentre = 2 };

// A picture with an alpha channel counts as 32-bit.
bool IsAlphaPicture(const QImage& image);
// An empty cell: 32-bit all zero bytes, else filled with the fuchsia transparent colour.
QImage BlankCell(QSize size, bool alpha);
// Fuchsia when one of the corners or the centre is fuchsia, else undecided.
QRgb GuessTransparentColour(const QImage& source);
// Fits the source into a cell (crop at column/row, stretch, or centre) in the source's own
// style: a picture with an alpha channel stays 32-bit, any other becomes plain.
QImage FitCell(const QImage& source, QSize cell, int column, int row, TCellFit fit);
// Fits the source into one cell (crop at column/row, stretch, or centre) and converts it to
// the list's style. mask (an RGB value or kMaskUndecided) is decided on the way when needed.
QImage RenderCell(const QImage& source, QSize cell, int column, int row, TCellFit fit, QRgb& mask, bool alpha,
                  bool supportAlpha = true);
