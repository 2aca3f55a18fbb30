#pragma once

// The paint pipeline of a chart. One TGanttDrawer per chart paints the whole control onto a
// canvas in a fixed order of areas (grid, column header, then the Gantt chart area with its
// time scale or a network view, then the overlays), for the screen (the chart's back buffer)
// and for printed pages alike. It owns one painter per area, keeps the stack of clip
// rectangles that every painter pushes and pops, holds the scroll positions of the views and
// offers the text helpers the painters share.
//
// "Tree" is the grid (rows and cells), "table" the Gantt chart area right of the splitter.
// Every paint records where rows, cells, header cells and time-scale units landed, in
// control coordinates; hit testing reads these rectangles of the last paint.

#include <QImage>
#include <QString>
#include <QStringList>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "canvas.h"
#include "colors.h"
#include "ganttconsts.h"
#include "ganttlayout.h"
#include "geometry.h"

class TGanttChart;
class TGanttDrawer;
class TGanttRow;
class TGanttCell;
class TGanttColumn;
class TGanttTimeScale;
class TIndicatorItem;
class TIndicatorEditorProperties;
class TBaseGanttCalendar;
class TBaseDateException;
class TNetworkPainter;
class TNetworkViewDrawer;
class TNetworkHeaderDrawer;
class TNetworkTimeScaleDrawer;
class TDraftPertBarPainter;
class TDraftDcaBarPainter;
class TDraftDcaCircleNodePainter;
class TBarInfoPanel;
class TBarConnection;
class TGanttBaseBar;

// A plain colour value (not black, not a system colour): selected cells and rows are
// darkened only then.
inline bool IsPositiveRGB(TColor AColor)
{
    return AColor > 0 && AColor <= 0xFFFFFF;
}

// The grid: one band per row with the indicator column (row number, collapse box) and the
// cells of the visible columns.
class TTreeDrawer {
public:
    TTreeDrawer(TGanttChart* AOwner, TGanttDrawer* ADrawer) : FOwner(AOwner), FGanttDrawer(ADrawer) {}

    void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting);
    // OptionsView.NoDataToDisplay centred in the grid.
    void DrawNoDataText(TCanvas& ACanvas, const TRect& ARect);
    // The vertical spans (FSelectorY1, FSelectorY2) of the rows of the visible-row list
    // that the grid lays out: from AFirstRow, which starts at the header height, while the
    // rows start above ALimit. Folded and hidden rows have no height. Rows further away are
    // not visited; TGanttDrawer::GetRowSelectorSpan gives their spans.
    void UpdateRowSelectorSpans(int AFirstRow, int ALimit = INT_MAX);
    // The automatic state of an indicator item in a row (a go-to-bar item is active when the
    // row has a task, progress or milestone bar, and so on).
    static void GetIndicatorAutoState(bool& AActive, const TIndicatorItem* AItem, const TGanttRow* ARow);

private:
    void DrawRows(const TRect& ARect, TCanvas& ACanvas, bool APrinting, int AFirstRow);
    void DrawRow(TGanttRow* ARow, int ATop, int ABottom, const TRect& ARect, TCanvas& ACanvas, bool APrinting,
                 bool AFirstShown, bool ALastRow);
    void DrawIndicatorGlyphs(TCanvas& ACanvas, TGanttRow* ARow, TGanttColumn* AColumn, int AColumnIndex,
                             TIndicatorEditorProperties* AEditor, const TRect& ACell, TCellVerticalAlign AVertAlign,
                             bool APrinting);
    void DrawIndicatorColumn(TCanvas& ACanvas, TGanttRow* ARow, int ATop, int ABottom, const TRect& ARect,
                             bool APrinting);

    TGanttChart* FOwner;
    TGanttDrawer* FGanttDrawer;
};

// The column header above the grid: the indicator column's caption and one caption cell per
// visible column with its sort and filter mark and drop-down triangle.
class THeaderDrawer {
public:
    THeaderDrawer(TGanttChart* AOwner, TGanttDrawer* ADrawer) : FOwner(AOwner), FGanttDrawer(ADrawer) {}

    // The flag is not read: the drawer's own printing state decides.
    void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting);

private:
    TGanttChart* FOwner;
    TGanttDrawer* FGanttDrawer;
};

// One rectangle of non-working or exception time collected while the time axis is walked.
struct TExceptionDrawInfoElement {
    TRect ARect{-1, -1, -1, -1};
    TColor AColor = 0;
    QString ACaption;
    bool Drawn = false;                         // its caption was written in a unit column
    TBaseDateException* AEx_weakref = nullptr;  // not owned
    bool RowEx = false;                         // from a row calendar
};

// The Gantt chart area: row bands, shading of calendar exceptions, grid lines, rotated
// exception captions and date lines. Bars, links and what is drawn over them follow in the
// same paint, after the date lines.
class TDraftGanttBar;
class TCustomTimeAxisView;
class TTableDrawer {
public:
    // AAxis: the time axis whose lanes, shading and lines are painted, scrolled by the AOA
    // view's first row; nil paints the Gantt view's.
    TTableDrawer(TGanttChart* AOwner, TGanttDrawer* ADrawer, TCustomTimeAxisView* AAxis = nullptr)
        : FOwner(AOwner), FGanttDrawer(ADrawer), FAxis(AAxis)
    {
    }

    void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting);
    // The lanes of the rows shown with their colours, the calendar shading, the grid lines and
    // the exception captions: what Draw paints under the bars.
    void DrawBackground(const TRect& ARect, TCanvas& ACanvas, bool APrinting);

    // Collects the exception rectangles of one time unit (from AUnitStart to AUnitEnd,
    // starting at x AUnitLeft) of the calendar in the band ATop .. ABottom.
    void DrawCalendarExceptions(TBaseGanttCalendar* ACalendar, bool ABaseCalendar, TDateTime AUnitEnd,
                                TDateTime AUnitStart, int ABottom, int ATop, int AUnitLeft);
    // Records a rectangle, or widens the last one when it continues it seamlessly.
    void AddExceptionDrawInfo(const TRect& ARect, TColor AColor, bool ARowCalendar, TBaseDateException* AException,
                              const QString& ACaption);
    void InitExceptionDrawInfo();
    void InitVertLinePos();
    // The date lines across the area.
    void DrawDateLines(TCanvas& ACanvas, const TRect& ARect, int AOffset);
    // Gives the bars of the rows around the area their layout rectangles (layout record) from
    // their rows and dates, the first shown row starting at ATop.
    void LayoutBars(const TRect& ARect);
    // Paints the rows' bars (AOpBars: their drag copies) in their layers.
    void DrawBars(TCanvas& ACanvas, const TRect& ARect, bool AOpBars, int AOffset);

    // --- Links ---------------------------------------------------------------------------------
    // Paints the links in list order over the bars: route, state colour, critical overlay,
    // arrow head and fixed-distance marker. A link without both bars, to a filtered or
    // unlisted row, or whose route does not cross the area is not painted.
    void DrawConnections(TCanvas& ACanvas, const std::vector<TBarConnection*>& AConnections, bool APrinting,
                         int AOffset, const TRect& ARect);
    // The chart's links, in creation order, whose two rows enclose some row of the present
    // layout; no other link can cross the area.
    void GetConnectionsNearArea(std::vector<TBarConnection*>& AList);
    // What a running mouse operation shows over the bars: the visible ghosts of new bars, the
    // link buttons (when the options show them) and the Gantt view's picked range.
    void DrawDrafts(TCanvas& ACanvas, const TRect& ARect, bool APrinting, int AOffset);
    void DrawDraftBar(TCanvas& ACanvas, int ALeftZero, const TRect& ARect, const TDraftGanttBar& ABar);
    void DrawBarButtons(TCanvas& ACanvas, const TRect& ARect, bool APrinting, int AOffset);
    void DrawRangeSelector(TCanvas& ACanvas, const TRect& ARect);
    // Gives the bar its layout rectangle of this paint: a bar of a row that the layout did not
    // visit (far above or below the area) is laid out on demand. False when the bar's row is
    // not in the visible-row list.
    bool EnsureBarLayout(TGanttBaseBar* ABar);
    // The top of a row of the visible-row list in this paint's layout, also far from the area.
    int RowLayoutTop(int AVisibleIndex);

    // What the last paint collected.
    int ExcPtr() const { return static_cast<int>(ExceptionsDrawInfo.size()) - 1; }
    int VertPtr() const { return static_cast<int>(VertLinePos.size()) - 1; }
    std::vector<TExceptionDrawInfoElement> ExceptionsDrawInfo;
    std::vector<int> VertLinePos;

private:
    // Walks the view's units from its start date across the area, collecting the exceptions
    // of the calendar in the band; ARecordUnits records the unit lines.
    void WalkTimeAxis(const TRect& ARect, int AOffset, int ALimit, TBaseGanttCalendar* ACalendar, bool ABaseCalendar,
                      int ATop, int ABottom, bool ARecordUnits);
    void FillExceptions(TCanvas& ACanvas, bool ARowExceptions, size_t AFrom);
    void DrawExceptionCaptions(TCanvas& ACanvas);
    TColor RowBandColor(const TGanttRow* ARow, bool APrinting) const;
    // The earliest start or latest end among the picked bars (SelectedDR) of the visible
    // rows; 0 when none is picked.
    TDateTime SelectedBarsDate(TGanttDateLineType AType) const;
    // Layout of one bar in the band ATop .. ABottom, and of a row's bars and drag copies.
    void LayoutBar(TGanttBaseBar* ABar, int ATop, int ABottom, bool AVisible, int AMarker);
    void LayoutRow(TGanttRow* ARow, bool AOnScreen);
    void DrawConnection(TCanvas& ACanvas, TBarConnection* AConnection, bool APrinting, int AOffset,
                        const TRect& ARect);

    // The rows [FLayoutFirst, FLayoutEnd) of the visible-row list were laid out in this paint;
    // FLayoutTops holds their tops and the bottom of the last. The tops of rows beyond them are
    // measured when a link asks for one, outward from there, and kept for the paint.
    TRect FLayoutArea;
    int FLayoutFirst = 0;
    int FLayoutEnd = 0;
    std::vector<int> FLayoutTops;
    std::vector<int> FTopsAbove;
    std::vector<int> FTopsBelow;
    // The links indexed by the span of visible rows between their bars, in blocks of
    // ascending low ends, each with the highest high end in it; made afresh when links,
    // bars or the row lists changed.
    struct TConnectionSpan {
        int Low;
        int High;
        int Order;
        TBarConnection* Connection;
    };
    std::vector<TConnectionSpan> FSpans;
    std::vector<int> FSpanBlockHigh;
    uint64_t FSpansVersion = UINT64_MAX;
    uint64_t FSpansBarGeneration = 0;
    int FSpansCount = -1;
    int FSpansRowCount = -1;

    TCustomTimeAxisView* Axis() const;
    int FirstRow() const;

    TGanttChart* FOwner;
    TGanttDrawer* FGanttDrawer;
    TCustomTimeAxisView* FAxis;
};

// The time-scale bands of the Gantt view (or of the axis given), with a label per unit.
class TTimeScaleDrawer {
public:
    TTimeScaleDrawer(TGanttChart* AOwner, TGanttDrawer* ADrawer, const TCustomTimeAxisView* AAxis = nullptr)
        : FOwner(AOwner), FGanttDrawer(ADrawer), FAxis(AAxis)
    {
    }

    // AMirrored: the copy below the rows, band 0 on top.
    void Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting, bool AMirrored);

private:
    struct TUnitElement {
        int Left = 0;
        int Right = 0;
        QString Text;
    };
    // One band from ABottom up to ATop; returns the number of units walked.
    int DrawBand(TGanttTimeScale* ABand, TGanttTimeScale* ABelow, int ABelowBottom, const TRect& ARect, int ATop,
                 int ABottom, TCanvas& ACanvas, bool APrinting);

    TGanttChart* FOwner;
    TGanttDrawer* FGanttDrawer;
    const TCustomTimeAxisView* FAxis;
    std::vector<TUnitElement> FElements;
};

// --- Overlay painters ------------------------------------------------------------------------
// Drawn over the grid and the chart area once the main areas are painted. They keep nothing
// between paints; the splitter painter stores the splitter's drawn rectangle and the
// range-selector painter the auto-fill picker square, which hit testing reads.
class TOverlayDrawer {
public:
    TOverlayDrawer(TGanttChart* AOwner, TGanttDrawer* ADrawer) : FOwner(AOwner), FGanttDrawer(ADrawer) {}

protected:
    TGanttChart* FOwner;
    TGanttDrawer* FGanttDrawer;
};

// The bar between grid and chart area with its grip dots and, while dragged, its shadow.
class TSplitterDrawer : public TOverlayDrawer {
public:
    using TOverlayDrawer::TOverlayDrawer;
    void Draw(const TRect& ARect, TCanvas& ACanvas);
};

// The guide line of a running row-height or column-width drag.
class TResizerDrawer : public TOverlayDrawer {
public:
    using TOverlayDrawer::TOverlayDrawer;
    void Draw(const TRect& ARect, TCanvas& ACanvas);
};

// The frames of the selected cell ranges and the auto-fill picker square of the last one.
class TRangeSelectorDrawer : public TOverlayDrawer {
public:
    using TOverlayDrawer::TOverlayDrawer;
    void Draw(const TRect& ARect, TCanvas& ACanvas);
};

// The chart's own hint box at the hint controller's position; the controller is only read.
class THintDrawer : public TOverlayDrawer {
public:
    using TOverlayDrawer::TOverlayDrawer;
    void Draw(TCanvas& ACanvas);
    // The box for the hint the controller holds, measured on the canvas.
    TRect GetHintRect(TCanvas& ACanvas);
};

// The chart legend on printed pages.
class TGanttLegendDrawer : public TOverlayDrawer {
public:
    using TOverlayDrawer::TOverlayDrawer;
    void Draw(const TRect& ARect, TCanvas& ACanvas);
};

// The rectangles of the areas of one paint, in canvas coordinates.
struct TDrawAreas {
    TRect Client;     // the client rectangle, inset by the page border when printing
    TRect Header;     // H0: the column header
    TRect Grid;       // G: the rows of the grid
    TRect Splitter;   // S
    TRect Chart;      // C: the Gantt chart area (or the network view)
    TRect TimeScale;  // T: above the chart area
    TRect Network;    // N: C less the room of a vertical scroll bar
    TRect Frame;      // F: where selection frames may be drawn
    TRect Legend;     // L: the legend of a printed page
    bool ChartHasRoom = true;  // C is not narrower than nothing
};

class TGanttDrawer {
public:
    // The bottom entry of the clip stack: no clipping.
    static constexpr TRect NoClipRect{-1, -1, -1, -1};

    explicit TGanttDrawer(TGanttChart* AOwner);
    ~TGanttDrawer();
    TGanttDrawer(const TGanttDrawer&) = delete;
    TGanttDrawer& operator=(const TGanttDrawer&) = delete;

    TGanttChart* Owner() const { return FOwner; }

    // --- Painting ----------------------------------------------------------------------
    // Paints the control. The chart passes its client rectangle and all flags set; the
    // print preview passes the page's chart rectangle, ADrawTree = ADrawHeader = its "print
    // table" flag and ADrawTable = its "print graph" flag.
    void Draw(TCanvas& ACanvas, const TRect& AClientRect, bool ADrawTree, bool ADrawHeader, bool ADrawTable,
              bool ADrawSplitter);
    void Draw(TCanvas& ACanvas, const TRect& AClientRect) { Draw(ACanvas, AClientRect, true, true, true, true); }
    // The areas Draw would use, from the chart's present geometry.
    TDrawAreas GetAreas(const TRect& AClientRect, bool ADrawTree, bool ADrawHeader, bool ADrawTable) const;

    // --- Clip stack ----------------------------------------------------------------------
    // Pushes the rectangle (narrowed to the present clip) and selects it into the canvas;
    // returns the previous top. The sentinel NoClipRect is pushed without changing the clip.
    TRect SetClipRect(const TRect& Rect, TCanvas& ACanvas);
    // Pops the top and selects the new top (no clipping at the sentinel); returns it. The
    // sentinel itself is never popped.
    TRect ResetClipRect(TCanvas& ACanvas);
    // The top of the stack; NoClipRect means no clipping.
    TRect GetClipRect() const { return FClipRectStack.back(); }
    // How far down an area's rows are walked. A printed page is a clip on an area as tall as
    // the whole chart; rows below the clip are neither printed on the page nor hit-tested,
    // so a page costs what its own rows cost.
    int WalkedRowsBottom(const TRect& AArea) const;
    int ClipStackDepth() const { return static_cast<int>(FClipRectStack.size()); }

    // --- Text and graphics helpers -----------------------------------------------------------
    // A block of lines with the "@@" inline codes, aligned in the rectangle within the cell
    // margins; AClip clips to the rectangle.
    void DrawTextLines(TCanvas& ACanvas, const TRect& ARect, TCellHorzAlign AHorzAlign, TCellVerticalAlign AVertAlign,
                       const QStringList& ALines, bool AClip);
    void DrawAlignedText(TCanvas& ACanvas, const TRect& ARect, const QString& AText, TCellVerticalAlign AVertAlign,
                         TCellHorzAlign AHorzAlign);
    void DrawAlignedGraphic(TCanvas& ACanvas, const TRect& ARect, const QImage& AGraphic,
                            TCellVerticalAlign AVertAlign, TCellHorzAlign AHorzAlign);
    // The picture of the cell's text in the column's image list, then the text beside it;
    // without a usable image list the text takes the whole cell.
    void DrawImageComboCell(TCanvas& ACanvas, const TRect& ARect, TGanttColumn* AColumn, TGanttCell* ACell,
                            TCellVerticalAlign AVertAlign, TCellHorzAlign AHorzAlign);
    // Sets the canvas font to the largest cell height from AStartHeight down to 2 at which
    // the sample is narrower than AMaxTextWidth and "A" lower than AMaxCharHeight.
    void FitFontHeight(TCanvas& ACanvas, const QString& AText, int AStartHeight, int AMaxCharHeight,
                       int AMaxTextWidth);

    // --- Interaction helpers -----------------------------------------------------------------
    // The drop marker of a row drag under the row that is the drop target.
    void DrawRowDragMarker(TCanvas& ACanvas, bool AInGrid);
    // The link being drawn out of a bar's button (ganttdrawer_draftconnection.cpp): decides
    // whether it can be made and of which type, and draws it. AOffset is the horizontal
    // scroll offset of the area; AGanttRoute False draws the route of the network views.
    void DrawDraftConnection(TCanvas& ACanvas, const TRect& AArea, int AOffset, bool AGanttRoute);

    // The grid point of the PERT (DCA) view a dragged node snaps to: each coordinate becomes
    // the largest multiple of the view's spacing, within its drawing size, that is smaller
    // than the point's; a coordinate up to one spacing, the view's grid off, or a spacing
    // that is not positive leave the point as it is.
    TPoint Get_PertSnapPointAt(const TPoint& APoint) const;
    TPoint Get_DcaSnapPointAt(const TPoint& APoint) const;
    // Grow the drawing size of the PERT or DCA view by AStep pixels when the view expands
    // itself, and repaint.
    void ExpandPertWidth(int AStep);
    void ExpandPertHeight(int AStep);
    void ExpandDcaWidth(int AStep);
    void ExpandDcaHeight(int AStep);

    // --- Scroll positions --------------------------------------------------------------------
    int LeftColumnIndex() const { return FLeftColumnIndex; }
    // Within 0 .. the last column.
    void SetLeftColumnIndex(int Value);
    int TopRowIndex() const { return FTopRowIndex; }
    // Within 0 .. the last visible row.
    void SetTopRowIndex(int Value);
    int AOATopRowIndex() const { return FAOATopRowIndex; }
    void SetAOATopRowIndex(int Value);
    int TopPertPos() const { return FTopPertPos; }
    void SetTopPertPos(int Value) { FTopPertPos = Value; }
    int LeftPertPos() const { return FLeftPertPos; }
    void SetLeftPertPos(int Value) { FLeftPertPos = Value; }
    int TopDcaPos() const { return FTopDcaPos; }
    void SetTopDcaPos(int Value) { FTopDcaPos = Value; }
    int LeftDcaPos() const { return FLeftDcaPos; }
    void SetLeftDcaPos(int Value) { FLeftDcaPos = Value; }
    int TopDca_CircleNodePos() const { return FTopDca_CircleNodePos; }
    void SetTopDca_CircleNodePos(int Value) { FTopDca_CircleNodePos = Value; }
    int LeftDca_CircleNodePos() const { return FLeftDca_CircleNodePos; }
    void SetLeftDca_CircleNodePos(int Value) { FLeftDca_CircleNodePos = Value; }

    // --- Per-paint bookkeeping -------------------------------------------------------------
    // What the last paint drew of each row and what the mouse hovers there.
    TGanttLayout& Layout() { return FLayout; }
    const TGanttLayout& Layout() const { return FLayout; }
    // Marks every row, cell and collapse box that the last paint recorded as not drawn
    // ((-1, -1, -1, -1)), so that hit testing finds only what this paint draws. Only the
    // rows of the last paint are visited, unless the row list changed since.
    void ResetDrawnRects();
    // A painter recorded rectangles on the row in this paint.
    void NoteRowDrawn(TGanttRow* ARow);
    // The vertical span that a row of the visible-row list has in the last paint's layout,
    // the first shown row starting at the header height: the row's FSelectorY1/FSelectorY2
    // for the rows the grid laid out, computed for the others. A row more than a grid's
    // height above or below those gets an empty span beyond that distance, which is all
    // that frames across the screen need. (-1, -1) outside the list.
    void GetRowSelectorSpan(int AVisibleIndex, int& AY1, int& AY2) const;

    // The part of a cell's text that a box of that size can show in the canvas font (the
    // whole text unless it is far too long for the box).
    static QString CellTextShown(TCanvas& ACanvas, const TRect& ARect, const TGanttCell* ACell);

    // --- Measuring helpers of best fit -------------------------------------------------------
    // The height is at most what the chart can show.
    int GetCellTextHeight(TCanvas& ACanvas, const TRect& ACellRect, const TGanttCell* ACell);
    int GetCellTextWidth(TCanvas& ACanvas, const TGanttCell* ACell, const QString& AText);
    int GetRowNumberHeight(TCanvas& ACanvas, const TGanttRow* ARow);
    int GetBoldTextWidth(TCanvas& ACanvas, const TFont* AFont, const QString& AText);
    int GetColumnCaptionWidth(TCanvas& ACanvas, const TGanttColumn* AColumn);

    // --- Painters ----------------------------------------------------------------------------
    TTreeDrawer* TreeDrawer() const { return FTreeDrawer.get(); }
    TTableDrawer* TableDrawer() const { return FTableDrawer.get(); }
    THeaderDrawer* HeaderDrawer() const { return FHeaderDrawer.get(); }
    TTimeScaleDrawer* TimeScaleDrawer() const { return FTimeScaleDrawer.get(); }
    // The network painters that were registered when the drawer was created; nil otherwise.
    TNetworkViewDrawer* PertDrawer() const { return FPertDrawer.get(); }
    TNetworkViewDrawer* DcaDrawer() const { return FDcaDrawer.get(); }
    TNetworkViewDrawer* AOADrawer() const { return FAOADrawer.get(); }
    TNetworkHeaderDrawer* PertHeaderDrawer() const { return FPertHeaderDrawer.get(); }
    TNetworkHeaderDrawer* DcaHeaderDrawer() const { return FDcaHeaderDrawer.get(); }
    TNetworkTimeScaleDrawer* AOATimeScaleDrawer() const { return FAOATimeScaleDrawer.get(); }
    TDraftPertBarPainter* DraftPertBarDrawer() const { return FDraftPertBarDrawer.get(); }
    TDraftDcaBarPainter* DraftDcaBarDrawer() const { return FDraftDcaBarDrawer.get(); }
    TDraftDcaCircleNodePainter* DraftDca_CircleNodeBarDrawer() const { return FDraftDca_CircleNodeBarDrawer.get(); }

    // The box near the mouse while bars are dragged.
    TBarInfoPanel* BarInfoPanel() const { return FBarInfoPanel.get(); }
    // The overlay painters.
    TSplitterDrawer* SplitterDrawer() const { return FSplitterDrawer.get(); }
    TResizerDrawer* ResizerDrawer() const { return FResizerDrawer.get(); }
    TRangeSelectorDrawer* RangeSelectorDrawer() const { return FRangeSelectorDrawer.get(); }
    THintDrawer* HintDrawer() const { return FHintDrawer.get(); }
    TGanttLegendDrawer* LegendDrawer() const { return FLegendDrawer.get(); }

    // The areas of the last Draw.
    const TDrawAreas& LastAreas() const { return FAreas; }
    // The tree was drawn in the running (or last) Draw.
    bool DrawingTree() const { return FDrawTree; }

    // --- State the print preview sets ----------------------------------------------------------
    // Pixels by which the time axis of the chart area is shifted left while it scrolls
    // smoothly; the chart's SetSmoothScrollValue writes it.
    int SMOOTHSCROLLOFFSET = 0;
    bool FPrinting = false;
    int FPrintBorderWidth = 0;
    TColor FPrintBorderColor = 0;
    bool FPrintConnections = true;
    bool FPrintFixedLabel = true;
    // The reused line buffer of cell texts.
    QStringList FLinesHelper;

private:
    void DrawPrintBorder(TCanvas& ACanvas, const TRect& ARect);
    void DrawGanttArea(TCanvas& ACanvas, const TDrawAreas& AAreas, const TRect& AClient);
    void DrawAOAArea(TCanvas& ACanvas, const TDrawAreas& AAreas, const TRect& AClient);
    // The bottom of the rows shown from AFirstRow on, below ATop; stops counting at ALimit.
    int RowsBottom(int AFirstRow, int ATop, int ALimit) const;

    TGanttChart* FOwner;
    TGanttLayout FLayout;
    std::vector<TRect> FClipRectStack;
    std::unique_ptr<TTreeDrawer> FTreeDrawer;
    std::unique_ptr<TTableDrawer> FTableDrawer;
    std::unique_ptr<THeaderDrawer> FHeaderDrawer;
    std::unique_ptr<TTimeScaleDrawer> FTimeScaleDrawer;
    std::unique_ptr<TNetworkPainter> FDCATimeScaleDrawer;
    std::unique_ptr<TNetworkTimeScaleDrawer> FAOATimeScaleDrawer;
    std::unique_ptr<TDraftPertBarPainter> FDraftPertBarDrawer;
    std::unique_ptr<TDraftDcaBarPainter> FDraftDcaBarDrawer;
    std::unique_ptr<TDraftDcaCircleNodePainter> FDraftDca_CircleNodeBarDrawer;
    std::unique_ptr<TNetworkViewDrawer> FPertDrawer;
    std::unique_ptr<TNetworkViewDrawer> FDcaDrawer;
    std::unique_ptr<TNetworkViewDrawer> FAOADrawer;
    std::unique_ptr<TNetworkHeaderDrawer> FPertHeaderDrawer;
    std::unique_ptr<TNetworkHeaderDrawer> FDcaHeaderDrawer;
    std::unique_ptr<TBarInfoPanel> FBarInfoPanel;
    std::unique_ptr<TSplitterDrawer> FSplitterDrawer;
    std::unique_ptr<TResizerDrawer> FResizerDrawer;
    std::unique_ptr<TRangeSelectorDrawer> FRangeSelectorDrawer;
    std::unique_ptr<THintDrawer> FHintDrawer;
    std::unique_ptr<TGanttLegendDrawer> FLegendDrawer;

    int FLeftColumnIndex = 0;
    int FTopRowIndex = 0;
    int FAOATopRowIndex = 0;
    int FTopPertPos = 0;
    int FLeftPertPos = 0;
    int FTopDcaPos = 0;
    int FLeftDcaPos = 0;
    int FTopDca_CircleNodePos = 0;
    int FLeftDca_CircleNodePos = 0;

    TDrawAreas FAreas;
    bool FDrawTree = true;
    // The rows on which the last paint recorded rectangles, with their places in the
    // flattened row list then, and that list's length.
    struct TDrawnRow {
        TGanttRow* Row;
        int AbsoluteIndex;
    };
    std::vector<TDrawnRow> FDrawnRows;
    int FDrawnRowCount = -1;
    // The rows [FSpanFirst, FSpanEnd) of the visible-row list have their spans recorded: the
    // first starts at FSpanTop, the one after the last at FSpanEndY; FSpanReach is the
    // distance beyond them that GetRowSelectorSpan measures exactly.
    friend class TTreeDrawer;
    int FSpanFirst = 0;
    int FSpanEnd = 0;
    int FSpanTop = 0;
    int FSpanEndY = 0;
    int FSpanReach = 0;
};

// A clip rectangle of the drawer's stack for the lifetime of the object: SetClipRect when it
// is made, ResetClipRect when it goes, also when painting throws.
class TDrawerClip {
public:
    TDrawerClip(TGanttDrawer& ADrawer, const TRect& ARect, TCanvas& ACanvas) : FDrawer(ADrawer), FCanvas(ACanvas)
    {
        FDrawer.SetClipRect(ARect, FCanvas);
    }
    ~TDrawerClip() { FDrawer.ResetClipRect(FCanvas); }
    TDrawerClip(const TDrawerClip&) = delete;
    TDrawerClip& operator=(const TDrawerClip&) = delete;

private:
    TGanttDrawer& FDrawer;
    TCanvas& FCanvas;
};
