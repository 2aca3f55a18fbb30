// The overlay painters: splitter, resize guide, selection frames, hint box and the chart
// legend of printed pages.

#include <algorithm>

#include "ganttchart.h"
#include "ganttdrawer.h"
#include "ganttresizer.h"
#include "ganttsplitter.h"

namespace {

constexpr TColor GuideColor = 0xC0C0C0;

} // namespace

// --- Splitter ----------------------------------------------------------------------------------

void TSplitterDrawer::Draw(const TRect& ARect, TCanvas& ACanvas)
{
    TGanttSplitter* splitter = FOwner->Splitter();
    const bool hot = splitter->IsHotTracked() && !FGanttDrawer->FPrinting;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = hot ? splitter->ColorHot() : splitter->Color();
    ACanvas.FillRect(ARect);

    const int mid = ARect.Top + ARect.Height() / 2;
    ACanvas.Brush.Color = hot ? splitter->DotColorHot() : splitter->DotColor();
    if (!splitter->Fixed && ARect.Width() > 7) {
        const int x = ARect.Left + (ARect.Width() - 4) / 2;
        for (int y = mid - 23; y <= mid + 17; y += 8)
            ACanvas.FillRect(TRect(x, y, x + 4, y + 4));
    }

    if (splitter->FDragging) {
        // A shadow of the splitter's width where the release will put it.
        ACanvas.Brush.Color = GuideColor;
        ACanvas.Pen.Color = GuideColor;
        ACanvas.Pen.Width = 1;
        ACanvas.Pen.Style = TPenStyle::psSolid;
        ACanvas.Pen.Mode = TPenMode::pmMergePenNot;
        for (int k = 0; k < splitter->Width(); ++k) {
            ACanvas.MoveTo(splitter->FHorzDragPosition + k, ARect.Top);
            ACanvas.LineTo(splitter->FHorzDragPosition + k, ARect.Bottom);
        }
        ACanvas.Pen.Mode = TPenMode::pmCopy;
        ACanvas.Pen.Color = clBlack;
    }
    splitter->FDrawedRect = ARect;
}

// --- Resize guide --------------------------------------------------------------------------------

void TResizerDrawer::Draw(const TRect& ARect, TCanvas& ACanvas)
{
    const TGanttResizer* resizer = FOwner->Resizer();
    if (!resizer->FDragging)
        return;
    ACanvas.Pen.Mode = TPenMode::pmMergePenNot;
    ACanvas.Pen.Color = GuideColor;
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    if (resizer->FResizeMode == TResizeMode::rmHorizontal) {
        ACanvas.MoveTo(resizer->FPos.X, ARect.Top);
        ACanvas.LineTo(resizer->FPos.X, ARect.Bottom);
    } else if (resizer->FResizeMode == TResizeMode::rmVertical) {
        ACanvas.MoveTo(ARect.Left, resizer->FPos.Y);
        ACanvas.LineTo(ARect.Right, resizer->FPos.Y);
    }
    ACanvas.Pen.Mode = TPenMode::pmCopy;
}
