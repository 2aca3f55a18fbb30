/*
 * Shapes a source picture into one cell of the editor and converts it between the plain and 32-bit
 * styles. FitCell crops, stretches or centres the source in its own style, and RenderCell then
 * converts that result to the requested style and settles an undecided mask colour.
 * GuessTransparentColour gives the first guess at that colour.
 */
#include "imageprep.h"

#include <QPainter>

namespace {

QRgb Rgb(QRgb c)
{
    return c & 0xFFFFFF;
}

} // namespace

QImage FitCell(const QImage& source, QSize cell, int column, int row, TCellFit fit)
{
    const bool alpha = IsAlphaPicture(source);
    const QImage src = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    QImage fitted = BlankCell(cell, alpha);
    QPainter painter(&fitted);
    // Source mode copies transparent pixels as they are instead of blending them onto the blank
    // cell, so alpha survives fitting.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    switch (fit) {
    case cfCrop:
        // Crop takes the cell-sized rectangle at column and row; column 2, row 1 of 16 x 16 cells
        // starts at 32, 16.
        painter.drawImage(QPoint(0, 0), src, QRect(column * cell.width(), row * cell.height(), cell.width(), cell.height()));
        break;
    case cfStretch:
        painter.drawImage(QRect(QPoint(0, 0), cell), src);
        break;
    // Example: a 10 x 10 source in a 16 x 16 cell is drawn at 3, 3; a 20 x 20 one at -2, -2.
    case cfCentre:
        // Integer division truncates toward zero, so a larger source is clipped on both sides.
        painter.drawImage(QPoint((cell.width() - src.width()) / 2, (cell.height() - src.height()) / 2), src);
        break;
    }
    return fitted;
}

bool IsAlphaPicture(const QImage& image)
{
    return image.hasAlphaChannel();
}

QImage BlankCell(QSize size, bool alpha)
{
    QImage cell(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    cell.fill(alpha ? QColor(0, 0, 0, 0) : QColor::fromRgb(kFuchsia));
    return cell;
}

QRgb GuessTransparentColour(const QImage& source)
{
    if (source.isNull())
        return kMaskUndecided;
    const int w = source.width();
    const int h = source.height();
    // Probes the four corners and the centre, comparing RGB only; the first fuchsia probe decides.
    const QPoint probes[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    for (const QPoint& p : probes)
        if (Rgb(source.pixel(p)) == kFuchsia)
            return kFuchsia;
    return kMaskUndecided;
}

QImage RenderCell(const QImage& source, QSize cell, int column, int row, TCellFit fit, QRgb& mask, bool alpha,
                  bool supportAlpha)
{
    const QImage fitted = FitCell(source, cell, column, row, fit);
    const bool fittedAlpha = IsAlphaPicture(fitted);
    const bool alphaStyle = alpha && supportAlpha;
    // A 32-bit fit in plain style: the mask becomes fuchsia, the blank cell's colour, pixels under
    // alpha 32 keep it, and the rest are blended over white and written as three bytes. Example:
    // alpha 128 and red 0 gives 0 * 128 / 256 + 127 * 255 / 256 = 126.
    if (fittedAlpha && !alphaStyle) {
        if (mask == kMaskUndecided)
            mask = kFuchsia;
        QImage result = BlankCell(cell, false);
        for (int y = 0; y < cell.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(fitted.constScanLine(y));
            uchar* out = result.scanLine(y);
            for (int x = 0; x < cell.width(); ++x) {
                const int a = qAlpha(in[x]);
                if (a < 32)
                    continue; // stays the transparent background
                int rgb[3] = {qRed(in[x]), qGreen(in[x]), qBlue(in[x])};
                if (a < 255)
                    for (int& c : rgb)
                        c = c * a / 256 + (255 - a) * 255 / 256; // blended over white
                out[3 * x] = static_cast<uchar>(rgb[0]);
                out[3 * x + 1] = static_cast<uchar>(rgb[1]);
                out[3 * x + 2] = static_cast<uchar>(rgb[2]);
            }
        }
        return result;
    }
    // A plain fit in 32-bit style: pixels of the mask colour stay transparent and the others
    // become opaque.
    if (alphaStyle && !fittedAlpha) {
        if (mask == kMaskUndecided)
            mask = kFuchsia;
        QImage result = BlankCell(cell, true);
        for (int y = 0; y < cell.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < cell.width(); ++x) {
                const QRgb c = Rgb(fitted.pixel(x, y));
                if (c != Rgb(mask))
                    out[x] = 0xFF000000 | c;
            }
        }
        return result;
    }
    // Same style both ways: the cell is returned as fitted, and an undecided mask takes the colour
    // of the bottom-left pixel.
    if (mask == kMaskUndecided)
        mask = Rgb(fitted.pixel(0, fitted.height() - 1));
    return fitted;
}
