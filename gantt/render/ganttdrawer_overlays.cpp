// The overlay painters: splitter, resize guide, selection frames, hint box and the chart
// legend of printed pages.

#include <algorithm>

#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "gantthint.h"
#include "ganttindicator.h"
#include "ganttlegend.h"
#include "ganttoptions.h"
#include "ganttresizer.h"
#include "ganttselection.h"
#include "ganttsplitter.h"

namespace {

// Drawn with the merge-not pen mode, this grey marks a drag in progress without covering what lies
// beneath: each pixel becomes the screen colour ORed with the inverse of the pen colour.
constexpr TColor GuideColor = 0xC0C0C0;

} // namespace

// --- Splitter ----------------------------------------------------------------------------------

void TSplitterDrawer::Draw(const TRect& ARect, TCanvas& ACanvas)
{
    TGanttSplitter* splitter = FOwner->Splitter();
    // Hot colours follow the mouse, so a printed page always gets the plain colours.
    const bool hot = splitter->IsHotTracked() && !FGanttDrawer->FPrinting;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = hot ? splitter->ColorHot() : splitter->Color();
    ACanvas.FillRect(ARect);

    const int mid = ARect.Top + ARect.Height() / 2;
    ACanvas.Brush.Color = hot ? splitter->DotColorHot() : splitter->DotColor();
    // Grip dots appear only on a splitter that is not Fixed and is wider than 7 pixels. There are
    // six 4x4 squares at an 8-pixel step, with tops from mid-23 to mid+17, so together they cover
    // mid-23 to mid+21. With a width of 10 the dots start at Left+3.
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
        // One vertical line per pixel of the splitter's width, starting at the drag position,
        // gives a band as wide as the splitter.
        for (int k = 0; k < splitter->Width(); ++k) {
            ACanvas.MoveTo(splitter->FHorzDragPosition + k, ARect.Top);
            ACanvas.LineTo(splitter->FHorzDragPosition + k, ARect.Bottom);
        }
        // Copy mode and black are put back so that the next painter on this canvas does not
        // inherit the merge mode.
        ACanvas.Pen.Mode = TPenMode::pmCopy;
        ACanvas.Pen.Color = clBlack;
    }
    // The painted rectangle is kept on the splitter whatever the drag state.
    splitter->FDrawedRect = ARect;
}

// --- Resize guide --------------------------------------------------------------------------------

void TResizerDrawer::Draw(const TRect& ARect, TCanvas& ACanvas)
{
    const TGanttResizer* resizer = FOwner->Resizer();
    // Outside a drag the resizer paints nothing and leaves the pen untouched.
    if (!resizer->Dragging())
        return;
    ACanvas.Pen.Mode = TPenMode::pmMergePenNot;
    ACanvas.Pen.Color = GuideColor;
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    // A horizontal resize moves a vertical edge, so its guide is a vertical line at the pointer's
    // X over the full height. A vertical resize gives a horizontal line at Y. Any other mode draws
    // nothing, but the pen mode is still reset below.
    if (resizer->ResizeMode() == TResizeMode::rmHorizontal) {
        ACanvas.MoveTo(resizer->Pos().X, ARect.Top);
        ACanvas.LineTo(resizer->Pos().X, ARect.Bottom);
    } else if (resizer->ResizeMode() == TResizeMode::rmVertical) {
        ACanvas.MoveTo(ARect.Left, resizer->Pos().Y);
        ACanvas.LineTo(ARect.Right, resizer->Pos().Y);
    }
    ACanvas.Pen.Mode = TPenMode::pmCopy;
}

// --- Selection frames --------------------------------------------------------------------------

void TRangeSelectorDrawer::Draw(const TRect& ARect, TCanvas& ACanvas)
{
    TGanttSelection* selection = FOwner->Selection();
    const TGanttIndicatorColumn* indicator = FOwner->IndicatorColumn();
    // Frames stop at L0, the right side of the indicator column when it is shown, and at HH, the
    // bottom of the header.
    const int L0 = indicator->Visible() ? indicator->Width() : 0;
    const int HH = FOwner->GetHeaderHeight();
    const TRect& F = ARect;
    TPickerLayout& painted = FGanttDrawer->Layout().Picker();
    // The picker rectangle is cleared on every paint, so one left over from a previous paint
    // cannot be hit when no range draws it now. When several ranges draw a picker, the last
    // range's picker is the one kept.
    painted.Rect = TGanttDrawer::NoClipRect;
    if (!selection->HasSelectionRange())
        return;
    // A range is used only when it lies within both the absolute and the visible row counts.
    const int rowLimit = std::min(FOwner->AbsoluteRowCount(), FOwner->VisibleRowCount());
    const int columnCount = FOwner->Columns()->Count();
    const TGanttOptionsView* options = FOwner->OptionsView();
    const auto line = [&](int x1, int y1, int x2, int y2) {
        ACanvas.MoveTo(x1, y1);
        ACanvas.LineTo(x2, y2);
    };

    for (const TSelectionRange& range : selection->SelectedRanges()) {
        // An incomplete range, or one left over from rows or columns that are gone, is skipped.
        if (range.FromRow < 0 || range.ToRow < 0 || range.FromColumn < 0 || range.ToColumn < 0)
            continue;
        if (range.FromRow >= rowLimit || range.ToRow >= rowLimit || range.FromColumn >= columnCount ||
            range.ToColumn >= columnCount)
            continue;
        int y1, y2, unused;
        // y1 is the top of the first row's span and y2 the bottom of the last row's span; the
        // other half of each call goes to unused.
        FGanttDrawer->GetRowSelectorSpan(range.FromRow, y1, unused);
        FGanttDrawer->GetRowSelectorSpan(range.ToRow, unused, y2);
        const TGanttLayout& layout = FGanttDrawer->Layout();
        // Both column edges are clamped to the frame's right side, so a range running past it ends
        // there.
        const int x1 = std::min(layout.GetColumn(FOwner->Columns()->Items(range.FromColumn)).SelectorX1, F.Right);
        const int x2 = std::min(layout.GetColumn(FOwner->Columns()->Items(range.ToColumn)).SelectorX2, F.Right);
        // A range is skipped when both of its edges lie in the indicator column, at or past the
        // right side, inside the header, or at or below the bottom. After clamping, a range wholly
        // to the right has x1 == x2 == F.Right and falls under the second test.
        if ((L0 >= x1 && L0 >= x2) || (x1 >= F.Right && x2 >= F.Right) || (HH >= y1 && HH >= y2) ||
            (y1 >= F.Bottom && y2 >= F.Bottom))
            continue;

        // While the picker is hot, the whole frame takes the hot colour.
        const TColor color = painted.Hot ? options->ColorHot() : options->SelectionRangeColor();
        // Each edge is drawn only when it lies in the visible part. A range starting above the
        // header's bottom keeps its sides but loses its top edge.
        const bool top = HH - 1 < y1 && y1 < F.Bottom;
        const bool right = x2 < F.Right && L0 - 2 < x2;
        const bool bottom = HH - 2 < y2 && y2 < F.Bottom;
        const bool left = x1 < F.Right && L0 - 2 < x1;
        ACanvas.Pen.Mode = TPenMode::pmCopy;
        ACanvas.Pen.Style = TPenStyle::psSolid;
        ACanvas.Pen.Color = color;
        ACanvas.Pen.Width = 2;
        // The outer frame is 2 pixels wide, and its ends are clamped to L0 and HH so that it never
        // runs into the indicator column or the header.
        if (top)
            line(std::max(L0, x1), y1, x2, y1);
        if (right)
            line(x2, std::max(HH, y1), x2, y2);
        if (bottom)
            line(x2, y2, std::max(L0, x1), y2);
        if (left)
            line(x1, y2, x1, std::max(HH, y1 - 1));
        // A 1-pixel white line follows inside the coloured frame, with each edge one or two pixels
        // further in.
        ACanvas.Pen.Color = clWhite;
        ACanvas.Pen.Width = 1;
        if (top)
            line(std::max(L0 + 1, x1 + 1), y1 + 1, x2 - 1, y1 + 1);
        if (right)
            line(x2 - 2, std::max(HH + 1, y1 + 1), x2 - 2, y2 - 1);
        if (bottom)
            line(x2 - 2, y2 - 2, std::max(L0 + 2, x1 + 2), y2 - 2);
        if (left)
            line(x1 + 1, y2 - 2, x1 + 1, std::max(HH + 1, y1 + 1));

        // The picker needs the right edge visible and the bottom corner below y 38 and above the
        // frame bottom. A 7x7 white square from x2-3 to x2+3 surrounds a 5x5 coloured square from
        // x2-2 to x2+2, both centred on the corner.
        if (y2 > 38 && y2 < F.Bottom && right) {
            ACanvas.Brush.Style = TBrushStyle::bsSolid;
            ACanvas.Brush.Color = clWhite;
            ACanvas.FillRect(TRect(x2 - 3, y2 - 3, x2 + 4, y2 + 4));
            const TRect picker(x2 - 2, y2 - 2, x2 + 3, y2 + 3);
            ACanvas.Brush.Color = color;
            ACanvas.FillRect(picker);
            // Only the coloured square is stored as the picker's rectangle.
            painted.Rect = picker;
        }
    }
}

// --- Hint box ----------------------------------------------------------------------------------

namespace {

// HintWidth is the narrowest the box gets; IconRoom is how far the description moves right when an
// icon is shown.
constexpr int HintWidth = 200;
constexpr int IconRoom = 20;

// Both hint fonts are 8-point Segoe UI and differ only in weight.
void HintFont(TCanvas& ACanvas, bool ABold)
{
    ACanvas.Font.Charset = DEFAULT_CHARSET;
    ACanvas.Font.Name = QStringLiteral("Segoe UI");
    ACanvas.Font.SetSize(8);
    ACanvas.Font.Style = ABold ? TFontStyles{TFontStyle::fsBold} : TFontStyles();
}

// A description longer than two characters that starts with "@" is not wrapped as markup.
bool RichWrap(const QString& ADescription)
{
    return !(ADescription.size() > 2 && ADescription.startsWith(u'@'));
}

} // namespace

TRect THintDrawer::GetHintRect(TCanvas& ACanvas)
{
    const TGanttHintController* hint = FOwner->HintController();
    // The box grows from the controller's hint position. Only its right and bottom edges are
    // measured, and afterwards the whole box may shift.
    const int x0 = hint->FHintPos.X;
    const int y0 = hint->FHintPos.Y;
    TRect B(x0, y0, x0 + HintWidth, y0);
    // The first measure is taken in bold, which is at least as wide as the regular text drawn
    // later. The message below is measured in this bold font too.
    HintFont(ACanvas, true);
    // FLinesHelper is a shared buffer that every wrap call here overwrites, so its lines are used
    // right after the call that fills them.
    QStringList& lines = FGanttDrawer->FLinesHelper;
    if (!hint->FDescription.isEmpty()) {
        WrapTextLines(ACanvas, TRect(x0, y0, x0 + HintWidth, y0 + 100), hint->FDescription, lines, true,
                      RichWrap(hint->FDescription));
        int widest = 0;
        for (const QString& line : std::as_const(lines))
            widest = std::max(widest, GetRichTextWidth(ACanvas, line));
        // The box widens only when the widest line plus 16 exceeds HintWidth, and then by 16 more:
        // a widest line of 220 gives m = 236 and a width of 252.
        const int m = widest + 16;
        if (m > HintWidth)
            B.Right = x0 + m + 16;
    }
    if (!hint->FMessage.isEmpty()) {
        const int tw = ACanvas.TextWidth(hint->FMessage);
        // The message needs 8 pixels of slack: a message 210 wide makes the box 226 wide.
        if (tw + 8 > B.Width())
            B.Right = x0 + tw + 16;
    }
    int h = 0;
    if (!hint->FDescription.isEmpty()) {
        // The description is wrapped again in the regular font to the final width, from y0+20
        // below the message, so its height matches what Draw will wrap.
        HintFont(ACanvas, false);
        const TRect T(x0 + 5, y0 + 20, B.Right - 5, y0 + 100);
        WrapTextLines(ACanvas, T, hint->FDescription, lines, true, RichWrap(hint->FDescription));
        // h is 10 plus the height of every wrapped line, capped at 300 before the 20 pixels of the
        // message row are added. Without a description the box is 20 tall.
        h = 10;
        for (const QString& line : lines)
            h += ACanvas.TextHeight(line);
    }
    B.Bottom = y0 + std::min(h, 300) + 20;
    // A hint near the right or bottom edge moves inside the chart instead of being cut off;
    // where the chart is smaller than the box, its top-left corner stays visible.
    const int dx = std::min(B.Right - FOwner->width(), B.Left);
    const int dy = std::min(B.Bottom - FOwner->height(), B.Top);
    // In a chart 450 wide, a box from 300 to 500 has dx = min(50, 300) = 50 and moves to 250..450.
    // A box from 100 to 600 has dx = 100 and moves to 0..500.
    if (dx > 0) {
        B.Left -= dx;
        B.Right -= dx;
    }
    if (dy > 0) {
        B.Top -= dy;
        B.Bottom -= dy;
    }
    return B;
}

void THintDrawer::Draw(TCanvas& ACanvas)
{
    const TGanttHintController* hint = FOwner->HintController();
    // The shifted rectangle, not the controller's position, sets every coordinate below.
    const TRect B = GetHintRect(ACanvas);
    const int x0 = B.Left;
    const int y0 = B.Top;
    // An icon sits at the start of the text, which moves right to make room for it; the
    // controller's texts are never touched.
    const bool icon = !hint->FRessourcICON.isEmpty();
    // The text area starts 20 pixels down, under the message line, and runs to the box bottom.
    TRect T(x0 + 5, y0 + 20, B.Right - 5, B.Bottom);

    ACanvas.Pen.Mode = TPenMode::pmCopy;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Color = FOwner->OptionsView()->GridLineColor();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = clWhite;
    // The box is white, framed in the grid line colour.
    ACanvas.Rectangle(B);

    HintFont(ACanvas, true);
    ACanvas.Font.Color = clBlack;
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    // The message is written in bold at 8,5 inside the box, over a clear brush.
    ACanvas.TextOut(x0 + 8, y0 + 5, hint->FMessage);
    if (!hint->FDescription.isEmpty()) {
        HintFont(ACanvas, false);
        // The description uses a fixed colour of its own, not the message's black.
        ACanvas.Font.Color = 0x2E0476;
        QStringList& lines = FGanttDrawer->FLinesHelper;
        // The wrap rectangle has the same width as the second measure in GetHintRect, so the lines
        // break where the height was measured.
        WrapTextLines(ACanvas, TRect(x0 + 5, y0 + 20, B.Right - 5, y0 + 100), hint->FDescription, lines, true,
                      RichWrap(hint->FDescription));
        // "@r" has no meaning of its own here: it is left out.
        for (QString& line : lines)
            line.remove(QLatin1String("@r"));
        // Only the drawing rectangle moves right by IconRoom; T keeps its left edge for the icon.
        TRect text = T;
        if (icon)
            text.Left += IconRoom;
        FGanttDrawer->DrawTextLines(ACanvas, text, TCellHorzAlign::chaLeft, TCellVerticalAlign::cvaTop, lines, true);
    }
    // The 16x16 icon sits 2 pixels in from the text area's corner, inside the 20 pixels of
    // IconRoom.
    if (icon)
        DrawResourcePNG(ACanvas, hint->FRessourcICON, T.Left + 2, T.Top + 2, 16, 16);
    // The brush was left clear for the text and goes back to solid for later painters.
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
}

// --- Legend --------------------------------------------------------------------------------------

void TGanttLegendDrawer::Draw(const TRect& ARect, TCanvas& ACanvas)
{
    const TGanttLegend* legend = FOwner->Legend();
    // The legend colour fills the whole area first and shows wherever the rows do not reach.
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = legend->Color;
    ACanvas.FillRect(ARect);
    // Border widths change the pen width, so the caller's width is restored at the end.
    const int penWidth = ACanvas.Pen.Width;
    ACanvas.Pen.Mode = TPenMode::pmCopy;
    ACanvas.Pen.Style = TPenStyle::psSolid;

    // r walks down the rows, each band as tall as its row's Height; the cell rectangles within a
    // band come from the row.
    TRect r(ARect.Left, ARect.Top, ARect.Right, ARect.Top);
    for (int i = 0; i < legend->RowCount(); ++i) {
        const TGanttLegendRow* row = legend->GetRow(i);
        r.Bottom = r.Top + row->Height;
        for (int j = 0; j < row->CellCount(); ++j) {
            TGanttLegendCell* cell = row->GetCell(j);
            const TRect c = row->GetCellRect(j, r);
            AssignCanvasFont(ACanvas, cell->Font());
            ACanvas.Pen.Color = clBlack;
            ACanvas.Brush.Style = TBrushStyle::bsSolid;
            ACanvas.Brush.Color = cell->Color;
            ACanvas.FillRect(c);
            bool done = false;
            // A custom-draw handler that sets done takes over the cell's text and picture. The
            // fill and the border are drawn either way.
            if (legend->OnCustomDrawLegendeCell)
                legend->OnCustomDrawLegendeCell(cell, ACanvas, c, done);
            if (!done) {
                if (!cell->Text.isEmpty()) {
                    QStringList& lines = FGanttDrawer->FLinesHelper;
                    WrapTextLines(ACanvas, c, cell->Text, lines, cell->WordWrap, true);
                    FGanttDrawer->DrawTextLines(ACanvas, c, cell->HorzAlignment, cell->VertAlignment, lines, true);
                }
                // The picture is stretched over the whole cell after the text, so it covers the
                // text wherever both are set.
                if (!cell->Picture.Empty())
                    ACanvas.StretchDrawPicture(c, cell->Picture);
            }
            if (legend->BorderWidth > 0) {
                ACanvas.Pen.Color = legend->BorderColor;
                ACanvas.Pen.Width = legend->BorderWidth;
                // Each cell gets all four sides as two polylines: left and top, then bottom and
                // right.
                ACanvas.Polyline({{c.Left, c.Bottom}, {c.Left, c.Top}, {c.Right, c.Top}});
                ACanvas.Polyline({{c.Left, c.Bottom}, {c.Right, c.Bottom}, {c.Right, c.Top}});
            }
        }
        r.Top = r.Bottom;
    }

    // Borders come after every cell, so they lie over the cell borders. Each border is one closed
    // rectangle from the left side of StartCell in StartRow to the right side of EndCell in
    // EndRow.
    for (int i = 0; i < legend->BorderCount(); ++i) {
        const TGanttLegendBorder* border = legend->GetBorder(i);
        const TGanttLegendRow* startRow = legend->GetRow(border->StartRow);
        const TGanttLegendRow* endRow = legend->GetRow(border->EndRow);
        // A border naming a row or cell the legend does not have is left out.
        if (!startRow || !endRow || !startRow->GetCell(border->StartCell) || !endRow->GetCell(border->EndCell))
            continue;
        // These bands come from the legend's own GetRowRect, not from the row walk above.
        const TRect startBand = legend->GetRowRect(ARect, border->StartRow);
        const TRect endBand = legend->GetRowRect(ARect, border->EndRow);
        const int left = startRow->GetCellRect(border->StartCell, startBand).Left;
        const int right = endRow->GetCellRect(border->EndCell, endBand).Right;
        ACanvas.Pen.Color = border->Color;
        ACanvas.Pen.Width = border->Thickness;
        ACanvas.Polyline({{left, startBand.Top}, {right, startBand.Top}, {right, endBand.Bottom},
                          {left, endBand.Bottom}, {left, startBand.Top}});
    }
    ACanvas.Pen.Width = penWidth;
}
