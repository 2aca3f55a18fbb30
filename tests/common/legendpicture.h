#pragma once

// Pictures that carry a legend file, as the page settings hold a legend.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "ganttprintoptions.h"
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

// The legend file of one white cell of 200 x 30 legend pixels that says AText.
inline QByteArray OneCellLegend(const QByteArray& AText)
{
    return "[Legende]\r\nRows=1\r\nBorders=0\r\n[Row0]\r\nCells=1\r\nHeight=30\r\n[Cell_R0_C0]\r\nWidth=200\r\n"
           "Color=16777215\r\nText=" +
           AText + "\r\n";
}

// The words of the I-th of DistinctLegendOverlays' legends.
inline QString DistinctLegendWords(int AIndex)
{
    return QStringLiteral("Legend%1").arg(AIndex, 3, 10, QLatin1Char('0'));
}

// The colour of DistinctLegendOverlays' pictures: where a page shows it, a legend is drawn as
// its bare picture.
inline QRgb DistinctLegendBitmapColour()
{
    return qRgb(200, 0, 200);
}

inline bool IsDistinctLegendBitmapColour(QRgb APixel)
{
    return qRed(APixel) > 150 && qGreen(APixel) < 80 && qBlue(APixel) > 150;
}

// ACount overlays, each of a legend of its own (DistinctLegendWords), 11 x 5 mm, stretched,
// 16 across from the page's top left and 6 mm apart downwards: 256 of them fit on any page
// without covering each other.
inline void AddDistinctLegendOverlays(TOverlayImages& AImages, int ACount)
{
    for (int i = 0; i < ACount; ++i) {
        TOverlayImageEntity* overlay = AImages.Add();
        overlay->Picture.TakeBytes(
            LegendPictureBytes(OneCellLegend(DistinctLegendWords(i).toLatin1()), DistinctLegendBitmapColour()));
        overlay->WidthMM = 11;
        overlay->HeightMM = 5;
        overlay->Stretched = true;
        overlay->AutoAlignTo = false;
        overlay->AlignTo = TOverlayAlignToMode::atTopLeft;
        overlay->DistanceX_MM = 5 + i % 16 * 12;
        overlay->DistanceY_MM = 5 + i / 16 * 6;
    }
}
