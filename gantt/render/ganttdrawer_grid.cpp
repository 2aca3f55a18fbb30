// The grid painter: rows with their cells, the indicator column and the indicator glyphs.

#include <algorithm>
#include <climits>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "gantteditors.h"
#include "ganttindicator.h"
#include "ganttindicatoritems.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttselection.h"

namespace {

// The NoClipRect sentinel stands for no clip. INT_MAX makes every y compare above it.
int ClipBottom(const TRect& AClip)
{
    return AClip == TGanttDrawer::NoClipRect ? INT_MAX : AClip.Bottom;
}

// Same rule as ClipBottom, for the right edge.
int ClipRight(const TRect& AClip)
{
    return AClip == TGanttDrawer::NoClipRect ? INT_MAX : AClip.Right;
}

} // namespace

// Clears the whole area in the chart colour first. Gantt and Pert charts then paint rows from the
// drawer's top row, and AOA charts from their own top row index. Any other graph type keeps only
// the background.
void TTreeDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting)
{
    ACanvas.Brush.Color = FOwner->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(ARect);
    switch (FOwner->GraphType()) {
    case TGraphType::gtGantt:
    case TGraphType::gtPert: DrawRows(ARect, ACanvas, APrinting, FGanttDrawer->TopRowIndex()); break;
    case TGraphType::gtAOA: DrawRows(ARect, ACanvas, APrinting, FGanttDrawer->AOATopRowIndex()); break;
    default: break;  // the DCA view shows no rows
    }
}

// Records the vertical span of each listed row from AFirstRow, stacked from the header height
// downward until ALimit is passed. Each row is also noted as drawn. For example, with a header of
// 30 and rows 20 high, the first row gets 30..50 and the next gets 50..70. DrawRangeSelector reads
// these SelectorY1 and SelectorY2 values.
void TTreeDrawer::UpdateRowSelectorSpans(int AFirstRow, int ALimit)
{
    // Only the rows the grid lays out are visited, so that a paint costs the same however
    // long the project is.
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const int count = static_cast<int>(rows.size());
    // An AFirstRow past the end gives first == count. No row is then visited and the span is
    // empty.
    const int first = std::clamp(AFirstRow, 0, count);
    const int top = FOwner->GetHeaderHeight();
    int y = top;
    int i = first;
    // The limit is tested before a row is added, so the row that crosses it is still recorded.
    // With ALimit 60, the row at 50..70 is kept and the loop stops at y = 70.
    for (; i < count && y < ALimit; ++i) {
        TGanttRow* row = rows[static_cast<size_t>(i)];
        FGanttDrawer->Layout().Row(row).SelectorY1 = y;
        y += row->VisibleHeight();
        FGanttDrawer->Layout().Row(row).SelectorY2 = y;
        FGanttDrawer->NoteRowDrawn(row);
    }
    // FSpanFirst..FSpanEnd is a half-open range of list indexes. FSpanReach is the height from top
    // to the limit. It is 0 for an unlimited walk and never negative.
    FGanttDrawer->FSpanFirst = first;
    FGanttDrawer->FSpanEnd = i;
    FGanttDrawer->FSpanTop = top;
    FGanttDrawer->FSpanEndY = y;
    FGanttDrawer->FSpanReach = ALimit == INT_MAX ? 0 : std::max(ALimit - top, 0);
}

void TTreeDrawer::DrawRows(const TRect& ARect, TCanvas& ACanvas, bool APrinting, int AFirstRow)
{
    ACanvas.Font.Style = TFontStyles();
    ACanvas.Font.Color = clBlack;
    // The spans count from the header height, while rows are painted from ARect.Top. The limit
    // shifts walked into the span frame. For example, Top 0, header 30 and walked 400 give a limit
    // of 430.
    const int walked = FGanttDrawer->WalkedRowsBottom(ARect);
    UpdateRowSelectorSpans(AFirstRow, FOwner->GetHeaderHeight() + walked - ARect.Top);

    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const int clipBottom = ClipBottom(FGanttDrawer->GetClipRect());
    int y = ARect.Top;
    bool firstShown = true;
    // A negative AFirstRow starts at 0. Hidden and folded rows are skipped and take no height. The
    // walk ends at the walked bottom, not at the clip.
    for (size_t i = static_cast<size_t>(std::max(AFirstRow, 0)); i < rows.size() && y < walked; ++i) {
        TGanttRow* row = rows[i];
        if (!row->Visible() || row->Folded())
            continue;
        const int bottom = y + row->Height();
        // Rows below the clip are laid out but not painted.
        if (y < clipBottom)
            DrawRow(row, y, bottom, ARect, ACanvas, APrinting, firstShown, i + 1 == rows.size());
        // Only the first row that passes the filter draws the top border line.
        firstShown = false;
        y = bottom;
    }

    // Drawn after every row, so the drag marker lies above them.
    FGanttDrawer->DrawRowDragMarker(ACanvas, true);
    // The no-data text appears only on screen and only when the list has no rows.
    if (!APrinting && rows.empty())
        DrawNoDataText(ACanvas, ARect);
}

// Stores the row's hit rects in the layout before painting anything. These are the whole tree
// rect, and a resizer band 10 pixels tall centred on the row's bottom edge. The cells are then
// painted left to right, and the indicator column is painted last at the row's left.
void TTreeDrawer::DrawRow(TGanttRow* ARow, int ATop, int ABottom, const TRect& ARect, TCanvas& ACanvas,
                          bool APrinting, bool AFirstShown, bool ALastRow)
{
    const TGanttOptionsView* options = FOwner->OptionsView();
    const TGanttIndicatorColumn* indicator = FOwner->IndicatorColumn();
    const TGanttSelection* selection = FOwner->Selection();

    TRowLayout& layout = FGanttDrawer->Layout().Row(ARow);
    layout.Drawed = true;
    layout.TreeRect = TRect(ARect.Left, ATop, ARect.Right, ABottom);
    layout.ResizerRect = TRect(ARect.Left, ABottom - 5, indicator->Width(), ABottom + 5);
    // Cleared on every paint, because DrawIndicatorGlyphs refills it with this paint's glyph
    // slots.
    layout.IndicatorState.clear();
    FGanttDrawer->NoteRowDrawn(ARow);
    // Drag copies move without a change notice: the automatic cells show them as they are now.
    if (!ARow->OpBars().empty())
        ARow->UpdateAutoValues();

    ACanvas.Brush.Color = FOwner->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(layout.TreeRect);
    ACanvas.Font.Style = TFontStyles();
    ACanvas.Font.Color = clBlack;

    TGanttColumns* columns = FOwner->Columns();
    const int fixed = FOwner->GetFixedColumnIndex();
    const int leftColumn = FGanttDrawer->LeftColumnIndex();
    const int clipRight = std::min(ARect.Right, ClipRight(FGanttDrawer->GetClipRect()));
    // A row never indexes past the columns, whatever cells it holds.
    const int count = std::min(ARow->CellCount(), columns->Count());
    // Cells begin right of the indicator column, but only when that column is shown.
    int x = ARect.Left + (indicator->Visible() ? indicator->Width() : 0);
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    for (int c = 0; c < count; ++c) {
        TGanttColumn* column = columns->Items(c);
        // Columns up to the fixed one never scroll away.
        if ((c < leftColumn && c > fixed) || !column->Visible())
            continue;
        TGanttCell* cell = ARow->Cells(c);
        const TRect rect(x, ATop, x + column->Width(), ABottom);
        // x moves on even for cells the custom handler draws or cells past the clip. This keeps
        // later rects, and the stored cell rect, in place.
        x = rect.Right;

        bool done = false;
        // The handler may set done to take over the cell. Its rect is stored either way.
        if (FOwner->OnCustomDrawCell)
            FOwner->OnCustomDrawCell(cell, c, ARow->AbsoluteIndex(), ACanvas, rect, done);
        layout.SetCellRect(c, rect);
        // Nothing of a cell right of the grid would show.
        if (done || rect.Left >= clipRight)
            continue;

        ACanvas.Pen.Color = options->GridLineColor();
        ACanvas.Brush.Color = cell->Color();
        // On screen, a selected cell with an IsPositiveRGB colour is darkened by 20 luma steps.
        if (!APrinting && IsPositiveRGB(cell->Color()) && selection->Selected(cell))
            ACanvas.Brush.Color = ColorAdjustLuma(cell->Color(), -20);
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        // One pixel wider and taller, so neighbouring cells share their border lines.
        ACanvas.Rectangle(rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1);

        AssignCanvasFont(ACanvas, cell->Font());
        if (!cell->Text().isEmpty()) {
            if (column->PropertySelector() == TGanttColumnEditorType::etImageComboBox) {
                FGanttDrawer->DrawImageComboCell(ACanvas, rect, column, cell, cell->VertAlignment(),
                                                 cell->HorzAlignment());
            } else {
                // FLinesHelper is shared drawer state. WrapTextLines fills it and DrawTextLines
                // reads it, so the two calls must stay in this order.
                WrapTextLines(ACanvas, rect, TGanttDrawer::CellTextShown(ACanvas, rect, cell), FGanttDrawer->FLinesHelper,
                              cell->WordWrap(), true);
                FGanttDrawer->DrawTextLines(ACanvas, rect, cell->HorzAlignment(), cell->VertAlignment(),
                                            FGanttDrawer->FLinesHelper, true);
            }
        }
        // Glyphs are drawn only for indicator columns whose editor really is
        // TIndicatorEditorProperties. This happens whether or not the cell has text.
        if (column->PropertySelector() == TGanttColumnEditorType::etIndicator)
            if (auto* editor = dynamic_cast<TIndicatorEditorProperties*>(column->CellEditor()))
                DrawIndicatorGlyphs(ACanvas, ARow, column, c, editor, rect, cell->VertAlignment(), APrinting);

        if (AFirstShown) {
            // The top border takes the grid colour when printing, the selection colour over a
            // partly selected column, and the border colour otherwise.
            ACanvas.Pen.Color = APrinting                           ? options->GridLineColor()
                                : selection->SelectedPartial(column) ? options->SelectionRangeColor()
                                                                     : options->GridLineBorderColor();
            ACanvas.MoveTo(rect.Left, rect.Top);
            ACanvas.LineTo(rect.Right + 1, rect.Top);
        }
        if (ALastRow) {
            ACanvas.Pen.Color = options->GridLineBorderColor();
            ACanvas.MoveTo(rect.Left, rect.Bottom);
            ACanvas.LineTo(rect.Right + 1, rect.Bottom);
        }
        // The right border is drawn only when the column at count - 1 is itself painted here.
        if (c == count - 1) {
            ACanvas.Pen.Color = options->GridLineBorderColor();
            ACanvas.MoveTo(rect.Right, rect.Top);
            ACanvas.LineTo(rect.Right, rect.Bottom + 1);
        }
        // On screen, a 2-pixel divider marks the end of the fixed columns. The pen width is
        // restored afterwards.
        if (c == fixed && !APrinting) {
            ACanvas.Pen.Color = options->GridLineBorderColor();
            ACanvas.Pen.Width = 2;
            ACanvas.MoveTo(rect.Right - 1, rect.Top);
            ACanvas.LineTo(rect.Right - 1, rect.Bottom);
            ACanvas.Pen.Width = 1;
        }
        ACanvas.Pen.Color = clBlack;
    }

    if (indicator->Visible())
        DrawIndicatorColumn(ACanvas, ARow, ATop, ABottom, ARect, APrinting);
}

void TTreeDrawer::DrawIndicatorColumn(TCanvas& ACanvas, TGanttRow* ARow, int ATop, int ABottom, const TRect& ARect,
                                      bool APrinting)
{
    const TGanttOptionsView* options = FOwner->OptionsView();
    const TGanttIndicatorColumn* indicator = FOwner->IndicatorColumn();
    const int xr = ARect.Left + indicator->Width();

    // The background is the row colour or the column colour. On screen, partial selection replaces
    // it and hot replaces both, since hot is assigned last. Selection also makes the font bold in
    // the selection colour.
    ACanvas.Brush.Color = indicator->UseRowColorAsColor() ? ARow->Color() : indicator->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    AssignCanvasFont(ACanvas, indicator->FontRow());
    ACanvas.Font.Style = TFontStyles();
    const bool partlySelected = !APrinting && FOwner->Selection()->SelectedPartial(ARow);
    if (partlySelected) {
        ACanvas.Brush.Color = options->ColorSelected();
        ACanvas.Font.Style.Include(TFontStyle::fsBold);
        ACanvas.Font.Color = options->SelectionRangeColor();
    }
    if (!APrinting && (FGanttDrawer->Layout().Get(ARow).Hot || FGanttDrawer->Layout().Get(ARow).DraggedHot))
        ACanvas.Brush.Color = options->ColorHot();
    ACanvas.Pen.Color = options->GridLineColor();
    ACanvas.FillRect(TRect(ARect.Left, ATop, xr, ABottom));

    // A one-pixel line on both the row's top and bottom edges, reaching one pixel past the
    // column's right edge. It is a gradient when soft grid lines are on.
    for (int y : {ATop, ABottom}) {
        if (options->DrawGridLinesSoft()) {
            FillGradient(ACanvas, TRect(ARect.Left, y, xr + 1, y + 1), options->GridLineSoftColor(),
                         options->GridLineColor(), true);
        } else {
            ACanvas.Pen.Color = options->GridLineColor();
            ACanvas.MoveTo(ARect.Left, y);
            ACanvas.LineTo(xr + 1, y);
        }
    }
    // The right edge of the indicator takes the selection colour while the row is partly selected.
    ACanvas.Pen.Color = APrinting        ? options->GridLineColor()
                        : partlySelected ? options->SelectionRangeColor()
                                         : options->GridLineBorderColor();
    ACanvas.MoveTo(xr, ATop);
    ACanvas.LineTo(xr, ABottom);
    ACanvas.Pen.Color = clBlack;

    const QString number = ARow->Number();
    // A 5-pixel margin plus one indent per level. For example, level 2 with an indent of 12 starts
    // at Left + 29.
    const int xn = ARect.Left + 5 + ARow->Level() * indicator->TreeNodeIndentWidth();
    const bool hasChildren = ARow->ChildCount() > 0;
    int cx = xn;
    // With the collapser at the right, the number starts at xn and the box sits 14 pixels left of
    // the edge. Otherwise the number moves 10 pixels right, leaving xn to the box.
    if (indicator->NodeCollapserAlign() == TNodeCollapserAlign::ncRight) {
        FGanttDrawer->DrawAlignedText(ACanvas, TRect(xn, ATop, xr, ABottom), number, indicator->VertAlignment(),
                                      TCellHorzAlign::chaLeft);
        cx = xr - 14;
    } else {
        FGanttDrawer->DrawAlignedText(ACanvas, TRect(xn + 10, ATop, xr, ABottom), number,
                                      indicator->VertAlignment(), TCellHorzAlign::chaLeft);
    }
    // Leaf rows get no box and no collapser rect.
    if (!hasChildren)
        return;

    const int th = ACanvas.TextHeight(number);
    int cy;
    switch (indicator->VertAlignment()) {
    // The 10-pixel box is centred on the text line for top and bottom alignment. For example, text
    // 14 high at top 100 gives 100 + 4 + 2 = 106. Centred, a row from 100 to 120 gives 105.
    case TCellVerticalAlign::cvaTop: cy = ATop + 4 + (th - 10) / 2; break;
    case TCellVerticalAlign::cvaBottom: cy = ABottom - 14 - (th - 10) / 2; break;
    case TCellVerticalAlign::cvaCenter: cy = ATop + (ABottom - ATop) / 2 - 5; break;
    default: cy = ATop; break;
    }
    TRowCollapser* collapser = &FGanttDrawer->Layout().Row(ARow).Collapser;
    if (collapser && collapser->Hot() && !APrinting) {
        // A hot collapser gets a hot square behind its box. The brush is restored and the pen is
        // set to the selection colour before the box is drawn.
        const TBrush keep = ACanvas.Brush;
        ACanvas.Brush.Color = options->ColorHot();
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        ACanvas.FillRect(TRect(cx, cy, cx + 10, cy + 10));
        ACanvas.Brush = keep;
        ACanvas.Pen.Color = options->SelectionRangeColor();
    }
    DrawExpandCollapseBox(ACanvas, TPoint(cx, cy), ARow->Collapsed());
    if (collapser) {
        // The stored rect and absolute row index let a click on the box find its row.
        collapser->SetRect(TRect(cx, cy, cx + 10, cy + 10));
        collapser->SetRowIndex(ARow->AbsoluteIndex());
    }
}

// Leaves AActive untouched for null arguments and for giaNothing. Otherwise the row decides: it is
// active when it has any task, progress or milestone bar, is automatically scheduled, or has a
// note.
void TTreeDrawer::GetIndicatorAutoState(bool& AActive, const TIndicatorItem* AItem, const TGanttRow* ARow)
{
    if (!AItem || !ARow)
        return;
    switch (AItem->AutoBehaviour()) {
    case TGanttIndicatorAutoItem::giaGoToBar:
        AActive = ARow->BarCount(TGanttBarTypeSet{TGanttBarType::btTaskBar, TGanttBarType::btProgressBar,
                                                  TGanttBarType::btMileStoneBar}) > 0;
        break;
    case TGanttIndicatorAutoItem::giaAutoSchedule: AActive = ARow->AutomaticScheduling(); break;
    case TGanttIndicatorAutoItem::giaNote: AActive = !ARow->Note().isEmpty(); break;
    case TGanttIndicatorAutoItem::giaNothing: break;
    }
}

// Lays out glyph slots left to right from the cell's left edge, each as wide as the item's glyph
// plus 3. Column style gives every item with a glyph size a slot and a state entry, shown or not.
// The other style uses up a slot, and records it, only when a glyph is drawn. The stored entries
// are what the hot selector is matched against.
void TTreeDrawer::DrawIndicatorGlyphs(TCanvas& ACanvas, TGanttRow* ARow, TGanttColumn* AColumn, int AColumnIndex,
                                      TIndicatorEditorProperties* AEditor, const TRect& ACell,
                                      TCellVerticalAlign AVertAlign, bool APrinting)
{
    const TGanttOptionsView* options = FOwner->OptionsView();
    const TIndicatorSelector* selector = &FGanttDrawer->Layout().Get(ARow).Selector;
    const bool columnStyle = AEditor->DrawStyle() == TIndicatorDrawStyle::idsColumn;
    TIndicatorItems* items = AEditor->Items();
    int xg = ACell.Left;
    int shown = 0;
    for (int k = 0; k < items->Count(); ++k) {
        TIndicatorItem* item = items->Items(k);
        const QSize glyphSize = item->GlyphSize();
        // Items without a glyph size take no slot in either style.
        if (glyphSize.isEmpty())
            continue;
        // The hot highlight uses the left and right the selector holds, and fills the cell's full
        // height.
        if (!APrinting && selector && selector->ColumnID() == AColumnIndex && selector->IndicatorID() == k) {
            ACanvas.Brush.Color = options->ColorHot();
            ACanvas.Brush.Style = TBrushStyle::bsSolid;
            ACanvas.FillRect(TRect(selector->Left(), ACell.Top, selector->Right(), ACell.Bottom));
        }
        // Activity starts at the editor default, is then set by the item's auto behaviour, and the
        // OnShowIndicatorItem handler has the last word.
        bool active = AEditor->DefaultVisible();
        GetIndicatorAutoState(active, item, ARow);
        if (FOwner->OnShowIndicatorItem)
            FOwner->OnShowIndicatorItem(item, ARow, AColumn, active);
        const bool inactiveWanted = AEditor->ShowInactiveGlyph() && !active;
        // Slots are as wide as the active glyph, also where the inactive one is shown.
        const int slot = glyphSize.width() + 3;
        const TRect box(xg, ACell.Top, xg + slot, ACell.Bottom);

        // In column style a separator precedes every slot. Otherwise it precedes only an active
        // glyph that follows one already shown. For example, three active items get lines before
        // the second and third.
        if (AEditor->DrawVerticalLines() && ((shown > 0 && active) || columnStyle)) {
            ACanvas.Pen.Color = options->GridLineColor();
            ACanvas.MoveTo(xg, ACell.Top);
            ACanvas.LineTo(xg, ACell.Bottom);
        }
        if (active || inactiveWanted) {
            // Glyphs a file gave are decoded on a worker: the slot stays empty meanwhile.
            const bool inactive = !active && !item->GlyphInactiveSize().isEmpty();
            const QImage picture =
                inactive ? ACanvas.GlyphImage(item->GlyphInactive(), item->GlyphInactiveSource(), item->GlyphInactiveSize())
                         : ACanvas.GlyphImage(item->Glpyh(), item->GlyphSource(), glyphSize);
            if (!picture.isNull())
                FGanttDrawer->DrawAlignedGraphic(ACanvas, box, picture, AVertAlign, TCellHorzAlign::chaCenter);
            ++shown;
            if (!columnStyle) {
                FGanttDrawer->Layout().Row(ARow).IndicatorState.push_back({xg, xg + slot, k, AColumnIndex, true});
                xg += slot;
            }
        }
        if (columnStyle) {
            FGanttDrawer->Layout().Row(ARow).IndicatorState.push_back({xg, xg + slot, k, AColumnIndex, active});
            xg += slot;
        }
    }
    // A closing separator after the last slot in column style.
    if (columnStyle && AEditor->DrawVerticalLines()) {
        ACanvas.Pen.Color = options->GridLineColor();
        ACanvas.MoveTo(xg, ACell.Top);
        ACanvas.LineTo(xg, ACell.Bottom);
    }
}

// Centred horizontally by the text width: width 400 and text 100 start at Left + 150. Vertically
// it assumes a text height of 17. The clear brush lets the grid show through, and the brush is set
// back to solid afterwards.
void TTreeDrawer::DrawNoDataText(TCanvas& ACanvas, const TRect& ARect)
{
    const QString text = FOwner->OptionsView()->NoDataToDisplay();
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    ACanvas.Font.Name = QStringLiteral("Tahoma");
    ACanvas.Font.SetHeight(-11);
    ACanvas.Font.Style = TFontStyles();
    ACanvas.Font.Color = 0x6F6F6F;
    const int x = ARect.Left + ARect.Width() / 2 - ACanvas.TextWidth(text) / 2;
    const int y = ARect.Top + (ARect.Height() - 17) / 2;
    ACanvas.TextOut(x, y, text);
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
}
