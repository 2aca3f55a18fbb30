// The header painter: the caption cells above the grid.

#include <algorithm>

#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttselection.h"

namespace {

// A divider from the header's top to one pixel below it.
void DrawDivider(TCanvas& ACanvas, const TGanttOptionsView* AOptions, int AX, int ATop, int ABottom)
{
    // A gradient run vertically when soft grid lines are on, else a plain line in the grid colour.
    if (AOptions->DrawGridLinesSoft()) {
        FillGradient(ACanvas, TRect(AX, ATop, AX + 1, ABottom), AOptions->GridLineSoftColor(),
                     AOptions->GridLineColor(), false);
    } else {
        ACanvas.Pen.Color = AOptions->GridLineColor();
        ACanvas.MoveTo(AX, ATop);
        ACanvas.LineTo(AX, ABottom);
    }
}

} // namespace

// Paints the indicator caption, then each shown column's caption left to right. Header, resizer
// and drop-down rects and the selector x range are stored in the layout for hit tests. Printing is
// read from the drawer's FPrinting; the bool argument is ignored.
void THeaderDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool)
{
    const bool printing = FGanttDrawer->FPrinting;
    const TGanttOptionsView* options = FOwner->OptionsView();
    TGanttIndicatorColumn* indicator = FOwner->IndicatorColumn();
    TGanttLayout& layout = FGanttDrawer->Layout();
    const int hh = FOwner->GetHeaderHeight();
    const int top = ARect.Top;

    ACanvas.Brush.Color = FOwner->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(ARect);
    AssignCanvasFont(ACanvas, indicator->Font());
    ACanvas.Pen.Color = options->GridLineColor();
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    int x = ARect.Left;

    if (indicator->Visible()) {
        const int right = x + indicator->Width();
        TColumnLayout& painted = layout.Column(indicator);
        // The hot colour is used only on screen.
        ACanvas.Brush.Color = !printing && painted.Hot ? options->ColorHot() : indicator->HeaderColor();
        ACanvas.FillRect(TRect(x, top, right, top + hh));
        painted.HeaderRect = TRect(x, top, right, top + hh);
        // A resizer 10 pixels wide, centred on the caption's right edge.
        painted.ResizerRect = TRect(right - 5, top, right + 5, top + hh);
        DrawDivider(ACanvas, options, right, top, top + hh + 1);
        AssignCanvasFont(ACanvas, indicator->Font());
        FGanttDrawer->DrawAlignedText(ACanvas, painted.HeaderRect, indicator->Caption(),
                                      indicator->VertAlignment(), indicator->HorzAlignment());
        x = right;
    }

    TGanttColumns* columns = FOwner->Columns();
    // Every column is reset first, so a column hidden or scrolled out in this paint keeps no stale
    // rect or selector range.
    for (int c = 0; c < columns->Count(); ++c) {
        TColumnLayout& painted = layout.Column(columns->Items(c));
        painted.HeaderRect = TGanttDrawer::NoClipRect;
        painted.ResizerRect = TGanttDrawer::NoClipRect;
        painted.DropDown.SetRect(TGanttDrawer::NoClipRect);
        painted.DropDown.SetColIndex(-1);
        painted.SelectorX1 = -1;
        painted.SelectorX2 = -1;
    }

    const int fixed = FOwner->GetFixedColumnIndex();
    const int leftColumn = FGanttDrawer->LeftColumnIndex();
    for (int c = 0; c < columns->Count(); ++c) {
        TGanttColumn* column = columns->Items(c);
        // Same skip rule as the grid rows, so captions line up over their cells.
        if ((c < leftColumn && c > fixed) || !column->Visible())
            continue;
        const int right = x + column->Width();
        TColumnLayout& painted = layout.Column(column);
        painted.SelectorX1 = x;
        painted.SelectorX2 = right;
        ACanvas.Brush.Color = column->Color();
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        AssignCanvasFont(ACanvas, column->Font());

        const TRect cell(x, top, right, top + hh);
        const bool menu = column->ColumnMenueOptions().Visible();
        // The drop-down is the caption's last 20 pixels. Its rect is stored only when the column
        // menu is shown.
        const TRect dropDown(right - 20, top, right, top + hh);
        painted.HeaderRect = cell;
        if (menu)
            painted.DropDown.SetRect(dropDown);
        painted.ResizerRect = TRect(right - 5, top, right + 5, top + hh);
        if (!printing && FOwner->Selection()->SelectedPartial(column)) {
            ACanvas.Brush.Color = options->ColorSelected();
            ACanvas.Font.Style.Include(TFontStyle::fsBold);
            ACanvas.Font.Color = options->SelectionRangeColor();
        }
        // Hot is applied after selection, so on screen its brush wins. The bold selection font
        // stays.
        if (!printing && painted.Hot)
            ACanvas.Brush.Color = options->ColorHot();

        bool done = false;
        // The handler may set done to draw the caption itself. The rects above are stored either
        // way.
        if (FOwner->OnCustomDrawHeader)
            FOwner->OnCustomDrawHeader(column, ACanvas, cell, done);
        if (!done) {
            ACanvas.FillRect(cell);
            const TColor brush = ACanvas.Brush.Color;
            const bool dropDownHot = menu && painted.DropDown.Hot();
            // Marks appear only on screen. A filter takes priority over the sort order, and with
            // neither there is no mark.
            if (!printing && menu) {
                // The hot drop-down stands out in the plain colour against the hot caption.
                if (dropDownHot) {
                    ACanvas.Brush.Color = column->Color();
                    ACanvas.FillRect(dropDown);
                }
                QString mark;
                if (!column->FilteredItems().isEmpty())
                    mark = QStringLiteral("FILTER2");
                else if (column->SortOrder() == TColumnSortOrder::csAsc)
                    mark = QStringLiteral("AZ1GREY");
                else if (column->SortOrder() == TColumnSortOrder::csDesc)
                    mark = QStringLiteral("AZ2GREY");
                if (!mark.isEmpty())
                    DrawResourcePNG(ACanvas, mark, dropDown.Left + 1, dropDown.Top + 1, 15, 15);
                // The triangle is drawn in the font colour. The caption brush is put back
                // afterwards for the text.
                ACanvas.Brush.Color = ACanvas.Font.Color;
                ACanvas.Pen.Color = ACanvas.Font.Color;
                DrawDownTriangle(ACanvas, TPoint(dropDown.Left + 5, top + hh - 10));
                ACanvas.Brush.Color = brush;
            }

            DrawDivider(ACanvas, options, x, top, top + hh + 1);
            DrawDivider(ACanvas, options, right, top, top + hh + 1);
            // A hot drop-down also gets a divider on its own left edge.
            if (dropDownHot)
                DrawDivider(ACanvas, options, dropDown.Left, dropDown.Top, dropDown.Bottom);

            TRect text = cell;
            // The text leaves the drop-down's 20 pixels free but never ends left of its start.
            if (menu)
                text.Right = std::max(text.Right - 20, text.Left);
            if (c == fixed && !printing) {
                ACanvas.Pen.Color = options->GridLineBorderColor();
                ACanvas.Pen.Width = 2;
                ACanvas.MoveTo(right - 1, top);
                ACanvas.LineTo(right - 1, top + hh);
                ACanvas.Pen.Width = 1;
            }
            const QSize glyphSize = column->HeaderGlyphSize();
            if (!glyphSize.isEmpty()) {
                const TCellHorzAlign glyphAlign = column->HeaderGlyphHorzAlignmnet();
                // Room for the glyph is taken from the text only when glyph and text share a side.
                // For example, both left with a 16-pixel glyph moves the text 16 pixels right.
                if (glyphAlign == TCellHorzAlign::chaLeft && column->HorzAlignment() == TCellHorzAlign::chaLeft)
                    text.Left += glyphSize.width();
                else if (glyphAlign == TCellHorzAlign::chaRight &&
                         column->HorzAlignment() == TCellHorzAlign::chaRight)
                    text.Right -= glyphSize.width();
            }
            FGanttDrawer->DrawAlignedText(ACanvas, text, column->Caption(), column->VertAlignment(),
                                          column->HorzAlignment());
            // A glyph a file gave is decoded on a worker: the header is drawn without it meanwhile.
            const QImage glyph = glyphSize.isEmpty()
                                     ? QImage()
                                     : ACanvas.GlyphImage(column->HeaderGlyph(), column->HeaderGlyphSource(), glyphSize);
            if (!glyph.isNull())
                FGanttDrawer->DrawAlignedGraphic(ACanvas, cell, glyph, column->HeaderGlyphVertAlignmnet(),
                                                 column->HeaderGlyphHorzAlignmnet());
        }
        // Only painted columns move x on.
        x = right;
    }
}
