/*
 * Paints the whole chart control onto a canvas, for the screen or a printed page, and offers the
 * clip, text and measuring helpers its painters share. Draw first computes the area rectangles
 * (GetAreas) and stores them. It then clears what the last paint recorded on rows and opens a
 * time-unit pass on every time-scale band. Next it paints grid, header and the area of the current
 * graph type, each under its own TDrawerClip, closes the band passes and finally paints the
 * overlays. The clip stack starts with the NoClipRect sentinel, and every push made through
 * TDrawerClip is popped when its block ends. Scroll setters store any open cell edit and clamp
 * their index; each measuring helper saves the canvas font and restores it before returning.
 */
#include "ganttdrawer.h"
#include "ganttbarinfopanel.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "dcachartview.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdrawutils.h"
#include "gantteditors.h"
#include "ganttindicator.h"
#include "ganttlegend.h"
#include "gantthint.h"
#include "ganttoptions.h"
#include "ganttselection.h"
#include "ganttnetworkservices.h"
#include "ganttrows.h"
#include "gantttimescale.h"
#include "imagelist.h"
#include "pertchartview.h"

namespace {

// Room the network views leave for their vertical scroll bar.
constexpr int ScrollBarRoom = 17;

bool IsMarkupLine(const QString& ALine)
{
    // A line counts as carrying inline codes only when its first two characters are "@@"; a code
    // further into the line leaves the whole line plain text.
    return ALine.size() > 1 && ALine.startsWith(u"@@");
}

// A picture without an alpha channel is a bitmap: its bottom-left pixel's colour is
// transparent, as the platform made bitmaps transparent.
QImage TransparentGraphic(const QImage& AGraphic)
{
    // A null picture or one that already has alpha comes back unchanged; only opaque formats get
    // the key colour treatment.
    if (AGraphic.isNull() || AGraphic.hasAlphaChannel())
        return AGraphic;
    QImage image = AGraphic.convertToFormat(QImage::Format_ARGB32);
    // The key is the bottom-left pixel's exact ARGB value; every pixel of that value becomes fully
    // transparent, including ones inside the picture.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        // Format_ARGB32 stores each pixel as one 32-bit QRgb, so a scan line can be walked as an
        // array of them.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return image;
}

// The top-left of an item of size (AWidth, AHeight) aligned in the rectangle within the
// cell margins.
int AlignedTop(const TRect& ARect, int AHeight, TCellVerticalAlign AVertAlign)
{
    // Centring splits the room left after the item and both margins; with equal margins m, a
    // 40-high rect and a 14-high item give Top + m + (26 - 2m) / 2 = Top + 13. An item taller than
    // the room gets a negative share and overflows both ends.
    switch (AVertAlign) {
    case TCellVerticalAlign::cvaBottom: return ARect.Bottom - AHeight - CellMarginBottom;
    case TCellVerticalAlign::cvaCenter:
        return ARect.Top + CellMarginTop + (ARect.Height() - (AHeight + CellMarginTop + CellMarginBottom)) / 2;
    default: return ARect.Top + CellMarginTop;
    }
}

int AlignedLeft(const TRect& ARect, int AWidth, TCellHorzAlign AHorzAlign)
{
    // Same rule across: a 100-wide rect and a 30-wide centred item with equal margins start at
    // Left + 35. Integer division puts an odd leftover pixel on the right.
    switch (AHorzAlign) {
    case TCellHorzAlign::chaRight: return ARect.Right - AWidth - CellMarginRight;
    case TCellHorzAlign::chaCenter:
        return ARect.Left + CellMarginLeft + (ARect.Width() - (AWidth + CellMarginLeft + CellMarginRight)) / 2;
    default: return ARect.Left + CellMarginLeft;
    }
}

void ResetRowRects(TGanttLayout& ALayout, TGanttRow* ARow)
{
    // A row without a layout record is skipped. Every recorded rectangle becomes NoClipRect and
    // the selector span (-1, -1), so hit testing misses the row until a painter records it again.
    if (TRowLayout* layout = ALayout.Find(ARow)) {
        layout->Drawed = false;
        layout->TreeRect = TGanttDrawer::NoClipRect;
        layout->TableRect = TGanttDrawer::NoClipRect;
        layout->ResizerRect = TGanttDrawer::NoClipRect;
        layout->SelectorY1 = -1;
        layout->SelectorY2 = -1;
        layout->Collapser.SetRect(TGanttDrawer::NoClipRect);
        layout->Collapser.SetRowIndex(-1);
        layout->CellRects.clear();
    }
}

} // namespace

TGanttDrawer::TGanttDrawer(TGanttChart* AOwner) : FOwner(AOwner)
{
    // The sentinel keeps back() valid for GetClipRect and is never popped, so the stack is never
    // empty.
    FClipRectStack.push_back(NoClipRect);
    FBarInfoPanel = std::make_unique<TBarInfoPanel>(AOwner);
    FTreeDrawer = std::make_unique<TTreeDrawer>(AOwner, this);
    FTableDrawer = std::make_unique<TTableDrawer>(AOwner, this);
    FHeaderDrawer = std::make_unique<THeaderDrawer>(AOwner, this);
    FTimeScaleDrawer = std::make_unique<TTimeScaleDrawer>(AOwner, this);
    FSplitterDrawer = std::make_unique<TSplitterDrawer>(AOwner, this);
    FResizerDrawer = std::make_unique<TResizerDrawer>(AOwner, this);
    FRangeSelectorDrawer = std::make_unique<TRangeSelectorDrawer>(AOwner, this);
    FHintDrawer = std::make_unique<THintDrawer>(AOwner, this);
    FLegendDrawer = std::make_unique<TGanttLegendDrawer>(AOwner, this);

    // Network painters exist only for the factories that were registered; the others stay null,
    // and Draw checks each one before use.
    const TNetworkDrawerFactories& network = NetworkDrawerFactories();
    if (network.DCATimeScaleDrawer)
        FDCATimeScaleDrawer = network.DCATimeScaleDrawer(AOwner, this);
    if (network.AOATimeScaleDrawer)
        FAOATimeScaleDrawer = network.AOATimeScaleDrawer(AOwner, this);
    if (network.DraftPertBarDrawer)
        FDraftPertBarDrawer = network.DraftPertBarDrawer(AOwner);
    if (network.DraftDcaBarDrawer)
        FDraftDcaBarDrawer = network.DraftDcaBarDrawer(AOwner);
    if (network.DraftDca_CircleNodeBarDrawer)
        FDraftDca_CircleNodeBarDrawer = network.DraftDca_CircleNodeBarDrawer(AOwner);
    if (network.PertDrawer)
        FPertDrawer = network.PertDrawer(AOwner, this);
    if (network.DcaDrawer)
        FDcaDrawer = network.DcaDrawer(AOwner, this);
    if (network.AOADrawer)
        FAOADrawer = network.AOADrawer(AOwner, this);
    if (network.PertHeaderDrawer)
        FPertHeaderDrawer = network.PertHeaderDrawer(AOwner, this);
    if (network.DcaHeaderDrawer)
        FDcaHeaderDrawer = network.DcaHeaderDrawer(AOwner, this);
}

TGanttDrawer::~TGanttDrawer() = default;

// ---------------------------------------------------------------------------------------
// Painting

TDrawAreas TGanttDrawer::GetAreas(const TRect& ARect, bool ADrawTree, bool ADrawHeader, bool ADrawTable) const
{
    // The header height, tree width and splitter width are read from the chart at each call, so
    // the areas follow its present geometry.
    const int hh = FOwner->GetHeaderHeight();
    const int tw = FOwner->GetTreeWidth();
    const int sw = FOwner->GetSplitterWidth();
    const TRect& r = ARect;

    TDrawAreas a;
    a.Client = r;
    // The grid's right edge is absolute: the tree width plus 2, wherever the client starts.
    a.Header = TRect(r.Left, r.Top, tw + 2, r.Top + hh);
    a.Grid = TRect(r.Left, r.Top + hh, tw + 2, r.Bottom);
    a.Splitter = TRect(tw + 2, r.Top, tw + 2 + sw, r.Bottom);
    // Without the tree, grid and splitter collapse to zero width at the client's left, and the
    // chart area starts there.
    if (!ADrawTree) {
        a.Grid.Right = r.Left;
        a.Splitter.Left = r.Left;
        a.Splitter.Right = r.Left;
    }
    if (!ADrawHeader)
        a.Header.Right = a.Header.Left;
    // Example: tree width 300 and splitter 5 put the grid's right edge at 302 and the chart's left
    // at 307.
    a.Chart = TRect(ADrawTree ? a.Grid.Right + sw : r.Left, r.Top + hh, r.Right, r.Bottom);
    // Only a drawn table can lack room: a 300-wide page with tree width 400 puts the chart's left
    // past 402, beyond its right of 300.
    a.ChartHasRoom = !(ADrawTable && a.Chart.Left > a.Chart.Right);
    a.TimeScale = TRect(a.Chart.Left, r.Top, a.Chart.Right, r.Top + hh);
    // The frame area covers the grid and header, from the client's left up to the splitter.
    a.Frame = TRect(r.Left, r.Top, a.Splitter.Left, r.Bottom);
    a.Legend = r;
    // Room for the legend of a printed page, below the chart or at its right.
    const TGanttLegend* legend = FOwner->Legend();
    if (FPrinting && legend->Visible) {
        const TPoint e = legend->GetExtension();
        if (legend->Position == TGanttLegendPosition::glposRight) {
            a.Legend.Left = r.Right - e.X;
            // A legend taller than the rows makes the printed chart as tall as the legend:
            // grid, splitter and chart area end where the rows do, above that extra height.
            const TCustomTimeAxisView* view = FOwner->GraphType() == TGraphType::gtAOA
                                                  ? static_cast<const TCustomTimeAxisView*>(FOwner->AOAChartView())
                                                  : FOwner->GanttChartView();
            const TDateTime start = view->StartDate();
            // The graph size is measured over a one-day span, once with the legend and once
            // without; the difference is the height the legend alone adds.
            const int with = FOwner->GetViewGraphSize(view, ADrawTree, ADrawTable, start, start + 1, true).Y;
            const int without = FOwner->GetViewGraphSize(view, ADrawTree, ADrawTable, start, start + 1, false).Y;
            if (with > without) {
                a.Grid.Bottom -= with - without;
                a.Splitter.Bottom -= with - without;
                a.Chart.Bottom -= with - without;
            }
        } else {
            // A legend below takes its own height off the bottom of grid, splitter and chart, and
            // sits in a strip from the chart's left to the client's right.
            a.Grid.Bottom -= e.Y;
            a.Splitter.Bottom -= e.Y;
            a.Chart.Bottom -= e.Y;
            a.Legend = TRect(a.Chart.Left, r.Bottom - e.Y, r.Right, r.Bottom);
        }
    }
    // Example: a chart area from 307 to 1000 gives a network area from 307 to 983.
    a.Network = a.Chart;
    a.Network.Right -= ScrollBarRoom;

    // The PERT view's vertical scroll bar lies inside the grid, the DCA view's left of it.
    switch (FOwner->GraphType()) {
    case TGraphType::gtPert:
        // The max keeps the grid's right edge from passing its left edge, so the grid is never
        // narrower than nothing.
        a.Grid.Right = std::max(a.Grid.Right + ScrollBarRoom, a.Grid.Left);
        break;
    case TGraphType::gtDca:
        a.Grid.Right = std::max(a.Grid.Right - ScrollBarRoom, a.Grid.Left);
        a.Header.Right = std::max(a.Header.Right - ScrollBarRoom, a.Header.Left);
        break;
    default:
        break;
    }
    return a;
}

void TGanttDrawer::DrawPrintBorder(TCanvas& ACanvas, const TRect& ARect)
{
    // The pen is centred on the path, so the corners are inset by half the width. With width 4 the
    // path runs 2 pixels in, and the stroke covers the outer 4 pixels.
    const int w = FPrintBorderWidth;
    const int h = w / 2;
    ACanvas.Pen.Color = FPrintBorderColor;
    ACanvas.Pen.Width = w;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    ACanvas.Polyline({{ARect.Left + h, ARect.Top + h},
                      {ARect.Right - h, ARect.Top + h},
                      {ARect.Right - h, ARect.Bottom - h},
                      {ARect.Left + h, ARect.Bottom - h},
                      {ARect.Left + h, ARect.Top + h}});
    // The pen width goes back to 1 for the painters drawing after the border.
    ACanvas.Pen.Width = 1;
}

void TGanttDrawer::Draw(TCanvas& ACanvas, const TRect& AClientRect, bool ADrawTree, bool ADrawHeader, bool ADrawTable,
                        bool ADrawSplitter)
{
    TRect r = AClientRect;
    // The border is drawn first, and the client rectangle shrinks by its width on every side so no
    // area paints over it.
    if (FPrinting && FPrintBorderWidth > 0) {
        DrawPrintBorder(ACanvas, r);
        r.Inflate(-FPrintBorderWidth, -FPrintBorderWidth);
    }
    // Stored so that painters and later callers can read them through DrawingTree and LastAreas
    // during and after this paint.
    FDrawTree = ADrawTree;
    FAreas = GetAreas(r, ADrawTree, ADrawHeader, ADrawTable);
    const TDrawAreas& a = FAreas;
    // The table height is set before any painter runs.
    FOwner->SetTableHeight(a.Chart.Bottom);

    // Cleared before painting, so hit testing finds only what this paint records.
    ResetDrawnRects();
    TGanttTimeScales* bands = FOwner->TimeScales();
    // Every band's pass opened here is closed after the chart area, before the overlays.
    for (int i = 0; i < bands->Count(); ++i)
        bands->Items(i)->BeginTimeUnitPass();

    if (ADrawTree) {
        // Each painter gets its own clip block, and the clip is popped when the block ends, also
        // if painting throws.
        TDrawerClip clip(*this, a.Grid, ACanvas);
        FTreeDrawer->Draw(a.Grid, ACanvas, FPrinting);
    }
    if (ADrawHeader) {
        TDrawerClip clip(*this, a.Header, ACanvas);
        FHeaderDrawer->Draw(a.Header, ACanvas, FPrinting);
    }

    // A chart area of no width (a narrow page, a wide splitter) is left out; the grid and
    // the header above stand on their own.
    if (a.ChartHasRoom) {
        // Gantt and AOA paint only with ADrawTable set; PERT and DCA paint whatever it is; the SCA
        // type paints nothing in the chart area.
        switch (FOwner->GraphType()) {
        case TGraphType::gtGantt:
            if (ADrawTable)
                DrawGanttArea(ACanvas, a, r);
            break;
        case TGraphType::gtAOA:
            if (ADrawTable)
                DrawAOAArea(ACanvas, a, r);
            break;
        case TGraphType::gtPert:
            // The network headers draw into the time-scale rectangle without a clip of their own,
            // and with printing passed as false.
            if (FPertHeaderDrawer)
                FPertHeaderDrawer->Draw(a.TimeScale, ACanvas, false);
            if (FPertDrawer) {
                TDrawerClip clip(*this, a.Network, ACanvas);
                FPertDrawer->Draw(a.Network, ACanvas, FPrinting);
            }
            break;
        case TGraphType::gtDca:
            if (FDcaHeaderDrawer)
                FDcaHeaderDrawer->Draw(a.TimeScale, ACanvas, false);
            if (FDcaDrawer) {
                // The view paints into the network rectangle but may draw up to the chart
                // area's right edge.
                TDrawerClip clip(*this, a.Chart, ACanvas);
                FDcaDrawer->Draw(a.Network, ACanvas, FPrinting);
            }
            break;
        case TGraphType::gtSca:
            break;
        }
    }

    for (int i = 0; i < bands->Count(); ++i)
        bands->Items(i)->EndTimeUnitPass();

    // Over everything, in this order: the legend on printed pages, the selection frames, the
    // splitter, the resize guide, the hint box and the bar info panel.
    if (FPrinting && FOwner->Legend()->Visible)
        FLegendDrawer->Draw(a.Legend, ACanvas);
    // Selection frames, resize guide, hint and bar info panel are screen only; legend and splitter
    // follow their own flags.
    if (!FPrinting) {
        // A frame not drawn leaves no picker behind for hit testing to find.
        if (FOwner->OptionsSelection()->ShowSelectionFrame())
            FRangeSelectorDrawer->Draw(a.Frame, ACanvas);
        else
            FLayout.Picker().Rect = NoClipRect;
    }
    if (ADrawSplitter)
        FSplitterDrawer->Draw(a.Splitter, ACanvas);
    if (!FPrinting)
        FResizerDrawer->Draw(r, ACanvas);
    if (!FPrinting && FOwner->HintController()->CanShowHint())
        FHintDrawer->Draw(ACanvas);
    if (!FPrinting && FBarInfoPanel->Visible)
        FBarInfoPanel->Draw(ACanvas, r);
}

int TGanttDrawer::WalkedRowsBottom(const TRect& AArea) const
{
    const TRect clip = GetClipRect();
    // On screen, or with no clip, the whole area is walked. A printed page stops at its clip,
    // clamped into the area: an area 0..5000 with clip bottom 800 gives 800, and clip bottom -20
    // gives the area's top.
    if (!FPrinting || clip == NoClipRect)
        return AArea.Bottom;
    return std::max(AArea.Top, std::min(clip.Bottom, AArea.Bottom));
}

int TGanttDrawer::RowsBottom(int AFirstRow, int ATop, int ALimit) const
{
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    int y = ATop;
    // A negative first row is read as 0. The loop stops once y reaches ALimit, so the result may
    // pass the limit by one row: top 40, rows of 20 and limit 100 give 100.
    for (size_t i = static_cast<size_t>(std::max(AFirstRow, 0)); i < rows.size() && y < ALimit; ++i) {
        const TGanttRow* row = rows[i];
        if (row->Visible() && !row->Folded())
            y += row->Height();
    }
    return y;
}

void TGanttDrawer::DrawGanttArea(TCanvas& ACanvas, const TDrawAreas& AAreas, const TRect& AClient)
{
    {
        TDrawerClip clip(*this, AAreas.Chart, ACanvas);
        // The table and the time scale above it each get their own clip, so neither paints into
        // the other.
        FTableDrawer->Draw(AAreas.Chart, ACanvas, FPrinting);
    }

    {
        TDrawerClip clip(*this, AAreas.TimeScale, ACanvas);
        FTimeScaleDrawer->Draw(AAreas.TimeScale, ACanvas, FPrinting, false);
    }

    // The copy of the time scale sits right under the last row, wherever that is; rows
    // beyond the client rectangle are not counted, the copy would not show.
    if (FOwner->GanttChartView()->ShowTimeScaleAtBottom()) {
        const int top = RowsBottom(FTopRowIndex, AAreas.TimeScale.Bottom, AClient.Bottom);
        // When the rows reach the client bottom there is no room for the copy, and it is not
        // drawn.
        if (top < AClient.Bottom) {
            const TRect bottom(AAreas.Chart.Left, top, AClient.Right, top + FOwner->GetHeaderHeight());
            TDrawerClip clip(*this, bottom, ACanvas);
            FTimeScaleDrawer->Draw(bottom, ACanvas, FPrinting, true);
        }
    }
}

void TGanttDrawer::DrawAOAArea(TCanvas& ACanvas, const TDrawAreas& AAreas, const TRect& AClient)
{
    // The time scale below the rows shows whole: it follows the last row and the duration
    // that hangs below it, and stays above the horizontal scroll bar; the lanes, and the texts
    // in them, end where it begins.
    TRect lanes = AAreas.Chart;
    const bool below = FAOATimeScaleDrawer && FOwner->AOAChartView()->ShowTimeScaleAtBottom();
    if (below) {
        // On screen the limit leaves ScrollBarRoom for the horizontal scroll bar; a printed page
        // uses the full client height.
        const int limit = FPrinting ? AClient.Bottom : AClient.Bottom - ScrollBarRoom;
        int top = RowsBottom(FAOATopRowIndex, lanes.Top, limit);
        // The hang below the last row is added only when the rows ended above the limit.
        if (top < limit)
            top += AOALastRowHang(FOwner->VisibleRows());
        // The lanes end where the rows end, but early enough for a whole scale above the limit,
        // and never above their own top. Limit 600, header 40 and rows ending at 700 give lanes
        // down to 560 and the scale at 560..600.
        lanes.Bottom = std::max(lanes.Top, std::min(top, limit - FOwner->GetHeaderHeight()));
    }
    if (FAOADrawer) {
        TDrawerClip clip(*this, lanes, ACanvas);
        FAOADrawer->Draw(lanes, ACanvas, FPrinting);
    }
    // Without an AOA time-scale painter, below is false, the lanes keep the full chart area, and
    // no scale is drawn.
    if (!FAOATimeScaleDrawer)
        return;
    {
        TDrawerClip clip(*this, AAreas.TimeScale, ACanvas);
        FAOATimeScaleDrawer->Draw(AAreas.TimeScale, ACanvas, FPrinting, false);
    }
    if (below) {
        const TRect bottom(AAreas.Chart.Left, lanes.Bottom, AClient.Right, lanes.Bottom + FOwner->GetHeaderHeight());
        TDrawerClip clip(*this, bottom, ACanvas);
        FAOATimeScaleDrawer->Draw(bottom, ACanvas, FPrinting, true);
    }
}

// ---------------------------------------------------------------------------------------
// Clip stack

TRect TGanttDrawer::SetClipRect(const TRect& Rect, TCanvas& ACanvas)
{
    // The returned previous top lets a caller see the clip it narrowed.
    const TRect previous = FClipRectStack.back();
    // A pushed sentinel leaves the canvas clip as it is, but a later push is then not narrowed by
    // the rectangles beneath it.
    if (Rect == NoClipRect) {
        FClipRectStack.push_back(Rect);
        return previous;
    }
    TRect entry = Rect;
    // Example: previous (0, 0, 100, 100) and a new (50, 50, 200, 200) push and select (50, 50,
    // 100, 100).
    if (previous != NoClipRect)
        entry = Rect.Intersected(previous);
    FClipRectStack.push_back(entry);
    ACanvas.SetClipRect(entry);
    return previous;
}

TRect TGanttDrawer::ResetClipRect(TCanvas& ACanvas)
{
    // An unmatched call must not take away the sentinel: every later paint would clip wrong.
    if (FClipRectStack.size() > 1)
        FClipRectStack.pop_back();
    // After the pop the new top is selected again, so the canvas clip matches the stack; the
    // sentinel lifts all clipping.
    const TRect top = FClipRectStack.back();
    if (top == NoClipRect)
        ACanvas.ResetClip();
    else
        ACanvas.SetClipRect(top);
    return top;
}

// ---------------------------------------------------------------------------------------
// Text and graphics

void TGanttDrawer::DrawTextLines(TCanvas& ACanvas, const TRect& ARect, TCellHorzAlign AHorzAlign,
                                 TCellVerticalAlign AVertAlign, const QStringList& ALines, bool AClip)
{
    // The rectangle is inset by one pixel at left and top only.
    TRect w = ARect;
    w.Left += 1;
    w.Top += 1;
    std::optional<TDrawerClip> clip;
    if (AClip)
        clip.emplace(*this, w, ACanvas);

    // One line height, taken from "A" in the canvas font, spaces every line, even when a code
    // changes the font within a line.
    const int lineHeight = ACanvas.TextHeight(QStringLiteral("A"));
    // The whole block is aligned as one: 3 lines of height 13 are placed as a 39-high item.
    int y = AlignedTop(w, static_cast<int>(ALines.size()) * lineHeight, AVertAlign);
    for (const QString& line : ALines) {
        const bool markup = IsMarkupLine(line);
        int width;
        if (markup) {
            // Measured from the style the canvas has now; drawn from plain.
            width = GetRichTextWidth(ACanvas, line);
            ACanvas.Font.Style = TFontStyles();
        } else {
            width = ACanvas.TextWidth(line);
        }
        const int x = AlignedLeft(w, width, AHorzAlign);

        // Codes change the font for the rest of the line and for what follows it.
        DrawRichTextLine(ACanvas, x, y, line);
        y += lineHeight;
    }
}

void TGanttDrawer::DrawAlignedText(TCanvas& ACanvas, const TRect& ARect, const QString& AText,
                                   TCellVerticalAlign AVertAlign, TCellHorzAlign AHorzAlign)
{
    TRect w = ARect;
    w.Left += 1;
    w.Top += 1;
    TDrawerClip clip(*this, w, ACanvas);
    // A single line is aligned by its own measured height and width.
    const int h = ACanvas.TextHeight(AText);
    const int tw = ACanvas.TextWidth(AText);
    ACanvas.TextOut(AlignedLeft(w, tw, AHorzAlign), AlignedTop(w, h, AVertAlign), AText);
}

void TGanttDrawer::DrawAlignedGraphic(TCanvas& ACanvas, const TRect& ARect, const QImage& AGraphic,
                                      TCellVerticalAlign AVertAlign, TCellHorzAlign AHorzAlign)
{
    // A null picture draws nothing and pushes no clip.
    if (AGraphic.isNull())
        return;
    TRect w = ARect;
    w.Left += 1;
    w.Top += 1;
    TDrawerClip clip(*this, w, ACanvas);
    // The picture goes through TransparentGraphic on every call; the result is not kept.
    ACanvas.Draw(AlignedLeft(w, AGraphic.width(), AHorzAlign), AlignedTop(w, AGraphic.height(), AVertAlign),
                 TransparentGraphic(AGraphic));
}

void TGanttDrawer::DrawImageComboCell(TCanvas& ACanvas, const TRect& ARect, TGanttColumn* AColumn, TGanttCell* ACell,
                                      TCellVerticalAlign AVertAlign, TCellHorzAlign AHorzAlign)
{
    if (!ACell)
        return;
    // Only an image combo box editor on the column supplies images; any other editor, or no
    // column, leaves size 0 and plain text.
    const auto* editor =
        AColumn ? dynamic_cast<const TImageComboBoxEditorProperties*>(AColumn->CellEditor()) : nullptr;
    const TImageList* images = editor ? editor->Images() : nullptr;
    const int iw = images ? images->Width() : 0;
    const int ih = images ? images->Height() : 0;

    TRect textRect = ARect;
    if (iw > 0 && ih > 0) {
        const int x = ARect.Left + CellMarginLeft;
        const int y = AlignedTop(ARect, ih, AVertAlign);
        // The picture is found by exact match of the cell text among the editor's items. A text
        // not found, or an index past the list, shows no picture, but the text still starts after
        // the picture's room.
        const int index = editor->Items().indexOf(ACell->Text());
        if (index >= 0 && index < images->Count()) {
            TDrawerClip clip(*this, ARect, ACanvas);
            // A picture a file gave the list is decoded on a worker; the cell shows it once it is.
            ACanvas.Draw(x, y, ACanvas.GlyphImage(images->StoredImage(index), images->Kept(index), QSize(iw, ih)));
        }
        // The text starts right of the picture, but never past the cell's right edge.
        textRect.Left = std::min(ARect.Right, x + iw);
    }
    // Without a usable image list the text has the whole cell.
    WrapTextLines(ACanvas, textRect, CellTextShown(ACanvas, textRect, ACell), FLinesHelper, ACell->WordWrap(), true);
    DrawTextLines(ACanvas, textRect, AHorzAlign, AVertAlign, FLinesHelper, true);
}

void TGanttDrawer::FitFontHeight(TCanvas& ACanvas, const QString& AText, int AStartHeight, int AMaxCharHeight,
                                 int AMaxTextWidth)
{
    // Heights are tried from AStartHeight down, and the first that meets both strict limits stays.
    // With a start height below 2 the loop does not run, and the font ends at height 2.
    ACanvas.Font.SetHeight(AStartHeight);
    for (int h = AStartHeight; h >= 2; --h) {
        ACanvas.Font.SetHeight(h);
        if (ACanvas.TextWidth(AText) < AMaxTextWidth && ACanvas.TextHeight(QStringLiteral("A")) < AMaxCharHeight)
            return;
    }
    ACanvas.Font.SetHeight(2);
}

// ---------------------------------------------------------------------------------------
// Interaction helpers

void TGanttDrawer::DrawRowDragMarker(TCanvas& ACanvas, bool AInGrid)
{
    int first;
    // The first shown row depends on the graph type; the DCA and SCA types draw no marker.
    switch (FOwner->GraphType()) {
    case TGraphType::gtGantt:
    case TGraphType::gtPert: first = FTopRowIndex; break;
    case TGraphType::gtAOA: first = FAOATopRowIndex; break;
    default: return;
    }
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    for (size_t i = static_cast<size_t>(std::max(first, 0)); i < rows.size(); ++i) {
        TGanttRow* row = rows[i];
        if (!row->Visible() || row->Folded())
            continue;
        // The painted rows follow each other from the first shown one.
        if (!FLayout.Get(row).Drawed)
            return;
        // Only the first hot row among the painted ones gets the marker; the method returns after
        // drawing it.
        if (!FLayout.Get(row).DraggedHot)
            continue;
        const TRect& rect = AInGrid ? FLayout.Get(row).TreeRect : FLayout.Get(row).TableRect;
        // A grey 3-pixel line along the row's bottom; in the grid a 10-pixel tick at its left end
        // marks the drop point.
        ACanvas.Pen.Color = 0x6F6F6F;
        ACanvas.Pen.Width = 3;
        ACanvas.Pen.Style = TPenStyle::psSolid;
        ACanvas.MoveTo(rect.Left, rect.Bottom);
        ACanvas.LineTo(rect.Right, rect.Bottom);
        if (AInGrid) {
            ACanvas.MoveTo(rect.Left, rect.Bottom - 5);
            ACanvas.LineTo(rect.Left, rect.Bottom + 5);
        }
        ACanvas.Pen.Width = 1;
        return;
    }
}

namespace {

int SnapCoordinate(int AValue, int ASpacing, int ASize)
{
    // Example with spacing 20: 95 gives (94 / 20) * 20 = 80, and 100 gives 80 too, since the
    // result is strictly smaller. Size 50 caps the multiple at 50 / 20 + 1 = 3, so 200 gives 60. A
    // value of 15 stays 15.
    if (ASpacing <= 0 || AValue <= ASpacing)
        return AValue;
    const int largest = (AValue - 1) / ASpacing;
    return std::min(largest, ASize / ASpacing + 1) * ASpacing;
}

} // namespace

TPoint TGanttDrawer::Get_PertSnapPointAt(const TPoint& APoint) const
{
    const TPertChartView* view = FOwner->PertChartView();
    if (!view->ShowPertGrid())
        return APoint;
    return TPoint(SnapCoordinate(APoint.X, view->SpacingX(), view->MaxWidth()),
                  SnapCoordinate(APoint.Y, view->SpacingY(), view->MaxHeight()));
}

TPoint TGanttDrawer::Get_DcaSnapPointAt(const TPoint& APoint) const
{
    const TDCAChartView* view = FOwner->DcaChartView();
    if (!view->ShowDcaGrid())
        return APoint;
    return TPoint(SnapCoordinate(APoint.X, view->SpacingX(), view->MaxWidth()),
                  SnapCoordinate(APoint.Y, view->SpacingY(), view->MaxHeight()));
}

void TGanttDrawer::ExpandPertWidth(int AStep)
{
    // Without AutoExpand the size stays; otherwise the size grows by AStep and the chart is
    // updated so the new size is painted.
    if (!FOwner->PertChartView()->AutoExpand())
        return;
    FOwner->PertChartView()->SetMaxWidth(FOwner->PertChartView()->MaxWidth() + AStep);
    FOwner->Update();
}

void TGanttDrawer::ExpandPertHeight(int AStep)
{
    if (!FOwner->PertChartView()->AutoExpand())
        return;
    FOwner->PertChartView()->SetMaxHeight(FOwner->PertChartView()->MaxHeight() + AStep);
    FOwner->Update();
}

void TGanttDrawer::ExpandDcaWidth(int AStep)
{
    if (!FOwner->DcaChartView()->AutoExpand())
        return;
    FOwner->DcaChartView()->SetMaxWidth(FOwner->DcaChartView()->MaxWidth() + AStep);
    FOwner->Update();
}

void TGanttDrawer::ExpandDcaHeight(int AStep)
{
    if (!FOwner->DcaChartView()->AutoExpand())
        return;
    FOwner->DcaChartView()->SetMaxHeight(FOwner->DcaChartView()->MaxHeight() + AStep);
    FOwner->Update();
}

// ---------------------------------------------------------------------------------------
// Scroll positions

void TGanttDrawer::SetLeftColumnIndex(int Value)
{
    // An open cell edit is stored before the grid scrolls away under it.
    FOwner->PostTreeEditor();
    // With no columns last is -1, and the clamp gives 0.
    const int last = FOwner->Columns()->Count() - 1;
    FLeftColumnIndex = std::max(0, std::min(Value, last));
}

void TGanttDrawer::SetTopRowIndex(int Value)
{
    FOwner->PostTreeEditor();
    // With no visible rows the clamp gives 0.
    const int last = FOwner->VisibleRowCount() - 1;
    FTopRowIndex = std::max(0, std::min(Value, last));
}

void TGanttDrawer::SetAOATopRowIndex(int Value)
{
    // The AOA view's first row is clamped against the same visible-row count as the Gantt view's.
    FOwner->PostTreeEditor();
    const int last = FOwner->VisibleRowCount() - 1;
    FAOATopRowIndex = std::max(0, std::min(Value, last));
}

// ---------------------------------------------------------------------------------------
// Per-paint bookkeeping

void TGanttDrawer::ResetDrawnRects()
{
    const std::vector<TGanttRow*>& rows = FOwner->AbsoluteRows();
    // The rows of the last paint are enough while they still stand where they stood; after
    // rows were added, removed or moved every row is reset once.
    bool all = FDrawnRowCount != static_cast<int>(rows.size());
    // The short path needs every row of the last paint to still sit at the absolute index recorded
    // for it.
    if (!all)
        for (const TDrawnRow& drawn : FDrawnRows)
            if (drawn.AbsoluteIndex < 0 || drawn.AbsoluteIndex >= static_cast<int>(rows.size()) ||
                rows[static_cast<size_t>(drawn.AbsoluteIndex)] != drawn.Row) {
                all = true;
                break;
            }
    // A full reset visits every absolute row once; otherwise only the rows the last paint drew are
    // visited.
    if (all)
        for (TGanttRow* row : rows)
            ResetRowRects(FLayout, row);
    else
        for (const TDrawnRow& drawn : FDrawnRows)
            ResetRowRects(FLayout, drawn.Row);
    FDrawnRows.clear();
    FDrawnRowCount = static_cast<int>(rows.size());
    // Row places are this paint's only: a paint that lays out no grid rows (the DCA view) keeps
    // none of rows an earlier paint saw, which may be gone.
    FSpanFirst = FSpanEnd = FSpanReach = 0;
    // With an empty recorded range, GetRowSelectorSpan measures every row from the header height.
    FSpanTop = FSpanEndY = FOwner->GetHeaderHeight();
}

void TGanttDrawer::NoteRowDrawn(TGanttRow* ARow)
{
    // The absolute index at drawing time is what the next ResetDrawnRects compares to decide
    // whether the row list moved.
    FDrawnRows.push_back({ARow, ARow->AbsoluteIndex()});
}

void TGanttDrawer::GetRowSelectorSpan(int AVisibleIndex, int& AY1, int& AY2) const
{
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    AY1 = AY2 = -1;
    if (AVisibleIndex < 0 || AVisibleIndex >= static_cast<int>(rows.size()))
        return;
    const TGanttRow* row = rows[static_cast<size_t>(AVisibleIndex)];
    // Rows the grid laid out this paint are read from their records without measuring.
    if (AVisibleIndex >= FSpanFirst && AVisibleIndex < FSpanEnd) {
        AY1 = FLayout.Get(row).SelectorY1;
        AY2 = FLayout.Get(row).SelectorY2;
        return;
    }
    if (AVisibleIndex >= FSpanEnd) {
        // Heights are added downward from FSpanEndY. FSpanEnd 10 at y 500 with rows of 20 gives
        // row 13 the span 560..580. A walk that runs out of reach first gives an empty span there.
        int y = FSpanEndY;
        int i = FSpanEnd;
        for (; i < AVisibleIndex && y < FSpanEndY + FSpanReach; ++i)
            y += rows[static_cast<size_t>(i)]->VisibleHeight();
        AY1 = y;
        AY2 = i == AVisibleIndex ? y + row->VisibleHeight() : y;
        return;
    }
    // Heights are subtracted upward from the row just above the range. FSpanFirst 5 at y 40 with
    // rows of 20 gives row 3 the span 0..20.
    int y = FSpanTop;
    int i = FSpanFirst - 1;
    for (; i > AVisibleIndex && y > FSpanTop - FSpanReach; --i)
        y -= rows[static_cast<size_t>(i)]->VisibleHeight();
    AY2 = y;
    AY1 = i == AVisibleIndex ? y - row->VisibleHeight() : y;
}

// ---------------------------------------------------------------------------------------
// Measuring helpers

QString TGanttDrawer::CellTextShown(TCanvas& ACanvas, const TRect& ARect, const TGanttCell* ACell)
{
    const QString& text = ACell->Text();
    // Any text of up to two lines of one-pixel characters is taken whole, unmeasured.
    if (text.size() <= 2 * (static_cast<qsizetype>(std::max(ARect.Width(), 0)) + 1))
        return text;
    const int lineHeight = ACanvas.TextHeight(QStringLiteral("A"));
    // Only a text too long for that rule reaches here; VisibleTextPart cuts it to the limit
    // computed from the box size and line height, keeping the part its vertical alignment shows.
    return VisibleTextPart(text, VisibleTextLimit(ARect.Width(), ARect.Height(), lineHeight), ACell->VertAlignment());
}

int TGanttDrawer::GetCellTextHeight(TCanvas& ACanvas, const TRect& ACellRect, const TGanttCell* ACell)
{
    if (!ACell || ACell->Text().isEmpty())
        return 0;
    // The canvas font is saved and restored, so measuring leaves the caller's font unchanged.
    const TFont keep = ACanvas.Font;
    AssignCanvasFont(ACanvas, ACell->Font());
    // No taller than the chart: only that much of the text is measured.
    constexpr int TallestRow = 10000;  // without a window: the tallest row a file may hold
    // A positive client height caps the measure; without one the cap is TallestRow.
    const int most = FOwner->ClientHeight() > 0 ? FOwner->ClientHeight() : TallestRow;
    TRect box = ACellRect;
    // The box only bounds how much text CellTextShown keeps; wrapping uses the cell rectangle
    // itself.
    box.Bottom = box.Top + most;
    QStringList lines;
    // Word wrap is on here whatever the cell's own WordWrap setting.
    WrapTextLines(ACanvas, ACellRect, CellTextShown(ACanvas, box, ACell), lines, true, true);
    int height = CellMarginTop + CellMarginBottom;
    for (const QString& line : lines) {
        height += ACanvas.TextHeight(line);
        // Adding stops once the cap is reached, and the result is clamped to it, so a very long
        // text costs at most a chart's height of lines.
        if (height >= most)
            break;
    }
    ACanvas.Font = keep;
    return std::min(height, most);
}

int TGanttDrawer::GetCellTextWidth(TCanvas& ACanvas, const TGanttCell* ACell, const QString& AText)
{
    if (!ACell)
        return 0;
    const TFont keep = ACanvas.Font;
    AssignCanvasFont(ACanvas, ACell->Font());
    const int width = ACanvas.TextWidth(AText);
    ACanvas.Font = keep;
    return width;
}

int TGanttDrawer::GetRowNumberHeight(TCanvas& ACanvas, const TGanttRow* ARow)
{
    if (!ARow)
        return 0;
    const TFont keep = ACanvas.Font;
    // Row numbers are measured bold in the indicator column's row font, plus the top and bottom
    // cell margins.
    AssignCanvasFont(ACanvas, FOwner->IndicatorColumn()->FontRow());
    ACanvas.Font.Style.Include(TFontStyle::fsBold);
    const int height = ACanvas.TextHeight(ARow->Number()) + CellMarginTop + CellMarginBottom;
    ACanvas.Font = keep;
    return height;
}

int TGanttDrawer::GetBoldTextWidth(TCanvas& ACanvas, const TFont* AFont, const QString& AText)
{
    if (!AFont)
        return 0;
    const TFont keep = ACanvas.Font;
    AssignCanvasFont(ACanvas, *AFont);
    ACanvas.Font.Style.Include(TFontStyle::fsBold);
    const int width = ACanvas.TextWidth(AText);
    ACanvas.Font = keep;
    return width;
}

int TGanttDrawer::GetColumnCaptionWidth(TCanvas& ACanvas, const TGanttColumn* AColumn)
{
    if (!AColumn)
        return 0;
    int width = GetBoldTextWidth(ACanvas, &AColumn->Font(), AColumn->Caption());
    width += AColumn->HeaderGlyphSize().width();
    // A visible column menu button adds 20 pixels to the caption's width.
    if (AColumn->ColumnMenueOptions().Visible())
        width += 20;
    return width;
}
