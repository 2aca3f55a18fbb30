#pragma once

// Pictures that carry a legend file, as the page settings hold a legend.

#include <QByteArray>
#include <QImage>

#include "hostilepictures.h"
#include "imageencode.h"

// A picture of 4 x 2 pixels of AColour carrying the legend file ALegend in a compressed text,
// as the picture of a legend does.
inline QByteArray LegendPictureBytes(const QByteArray& ALegend, QRgb AColour = 0xFFFFFFFF)
{
    QImage pixels(4, 2, QImage::Format_RGB32);
    pixels.fill(AColour);
    return hostile::PngWithChunks(
        EncodeImage(pixels), hostile::PngTextChunk("zTXt", "QuorvatelLegend", hostile::Deflated(ALegend.toBase64())));
}
