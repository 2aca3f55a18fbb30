#pragma once

// A chart printed on A4 landscape: the render tests' sample chart with task bars, bound to a
// print preview component, laid out by a page set for a target device.

#include <QPrinter>

#include "../render/renderfixture.h"
#include "ganttprintoptions.h"
#include "ganttprintpages.h"
#include "ganttprintprepare.h"
#include "ganttprintpreview.h"
#include "ganttprintpreviewutils.h"
#include "imageencode.h"
#include "testutil.h"

namespace printfixture {

// A4 landscape at 600 dpi with 5 mm that the printer cannot print on every side.
inline TDeviceCaps A4Landscape()
{
    TDeviceCaps c;
    c.SizeMM = TPoint(287, 200);
    c.SizePx = TPoint(6780, 4724);
    c.PhysicalOffset = TPoint(118, 118);
    c.PhysicalSize = TPoint(7016, 4961);
    return c;
}

// A target with exactly 3.2 pixels per mm: one chart pixel is one target pixel at zoom 1.
inline TDeviceCaps ReferenceTarget()
{
    TDeviceCaps c;
    c.SizeMM = TPoint(1000, 1000);
    c.SizePx = TPoint(3200, 3200);
    c.PhysicalSize = c.SizePx;
    return c;
}

// A small one-coloured picture as PNG bytes.
inline TPicture PngPicture(QRgb AColor)
{
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(AColor);
    return PictureFromImage(image);
}

struct TPrintSample {
    renderfixture::TSampleChart Chart;
    TGanttPrintPreview Preview;
    TGanttPrintPages Pages;
    std::unique_ptr<TGanttChartPrintPreparation> Preparation;

    explicit TPrintSample(int ARows, TGraphType AGraph = TGraphType::gtGantt) : Chart(ARows), Pages(&Preview)
    {
        for (int i = 0; i < ARows; ++i)
            AddBar(Chart.VisibleRows()[static_cast<size_t>(i)], TGanttBarType::btTaskBar,
                   EncodeDate(2025, 1, 6) + i % 40, EncodeDate(2025, 1, 6) + i % 40 + 3);
        Chart.SetGraphType(AGraph);
        Preview.SetGanttChart(&Chart);
        Pages.PrinterCaps = A4Landscape();
        TPrintPreviewOptions* s = Settings();
        s->GanttRangeAuto = false;
        s->GanttRangeStart = EncodeDate(2025, 1, 6);
        s->GanttRangeEnd = EncodeDate(2025, 3, 31);
        s->MarginLeftMM = s->MarginRightMM = 10;
        s->MarginBottomMM = 20;
        s->MarginTopMM = 40;
        s->MarginHeaderMM = 10;
        s->MarginTitleMM = 25;
        s->MarginFooterMM = 5;
        s->PreviewZoomMode = TPreviewZoomMode::pzmOnePage;
        Chart.SetPrinting(true);
        Preparation = std::make_unique<TGanttChartPrintPreparation>(&Chart);
    }
    ~TPrintSample()
    {
        Preparation.reset();
        Chart.SetPrinting(false);
    }

    TPrintPreviewOptions* Settings() { return Preview.PageSettings(); }

    TPrepareResult Prepare(const TDeviceCaps& ATarget, bool APrint = false)
    {
        return Pages.PreparePreview(ATarget, APrint, Pages.PrepValues_Preview);
    }

    // Page (x, y) drawn onto a white image of the page bitmap's size.
    QImage RenderPage(int AX, int AY)
    {
        TPrepareValues& v = Pages.PrepValues_Preview;
        QImage image = testutil::BlankImage(v.ResPageSize.X, v.ResPageSize.Y);
        {
            TCanvas canvas(&image);
            Pages.GetPagePreview(canvas, AX, AY, v.zoomPreview, false, v);
        }
        return image;
    }
};

} // namespace printfixture
