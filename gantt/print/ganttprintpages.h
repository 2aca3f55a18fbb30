#pragma once

// The layout of a printout and the drawing of its pages, for one target device at a time
// (the preview bitmaps, the thumbnails or the printer): how large the chart is and how it is
// scaled, where margins, header, title and footer lie, where the chart is cut into pages
// across and down, which columns repeat on every page, and the page list. Every page is
// drawn by the chart's own drawer onto any canvas. Needs no window: the preview window
// keeps one of these and tells it the sizes of its panels.
//
// Units: millimetres on the printer's printable surface; target pixels (px) of the device
// drawn on; chart pixels (cpx), the chart's own sizes, 1/3.2 mm on paper at print zoom 1.

#include <QImage>
#include <QString>
#include <vector>

#include "ganttconsts.h"
#include "ganttprintpreviewutils.h"
#include "geometry.h"

class TCanvas;
class TGanttChart;
class TGanttPrintPreview;
class TPrintPreviewOptions;
class TOverlayImageEntity;
class TFooterHeaderSectionSettings;
class TTitleSettings;

// More pages than this are not laid out.
inline constexpr int MaxPrintPages = 500;

enum class TPrepareResult { rsOK, rsToManyPages, rsERROR };
enum class TPagePreviewBitmapState { pbsEmpty, bpsReady, bpsThreadRunning };

struct TPrepareValues {
    TPoint GanttSize;            // the whole printable chart, cpx
    int SplitterXPos = 0;        // table width plus splitter, cpx
    TPoint FullPageSize;         // the target's own surface, px
    TRealPt FullPageSizePx{};    // the printer's printable surface in target px
    TPoint FullPageMM;           // the printer's printable surface, mm
    TRealPt GraphRatio{};        // reference resolution / target px per mm
    TRealPt GraphSize{};         // logical extent of a page at print zoom, cpx
    TRealPt GraphSizeNotZoomed{};
    TPoint PrinterPageSizePX;    // printer's printable surface in target px
    TPoint PrintablePageSizePX;  // less the margins
    TPoint PrinterPageSizePXZoomed;
    int GraphFirstPageX = 1;     // first page column on which the time-scaled part begins
    TRect RealMargins;           // mm
    int RealMarginHeader = 0;
    int RealMarginTitle = 0;
    int RealMarginFooter = 0;
    TRect PageHeaderArea, PageTitleArea, PageFooterArea;  // px x preview zoom
    TRect PageHeaderAreaUnzoomed, PageTitleAreaUnzoomed, PageFooterAreaUnzoomed;
    TRect PrintArea;             // the chart's rectangle on the page, px x preview zoom
    TPoint PrintAreaSize;
    TPoint GraphPrintAreaSize;   // cpx fitting on one page's chart rectangle at print zoom
    TRealPt PageChartSize{};     // the same unrounded: how far each page moves the chart, cpx
    TRect PrintAreaBorders;      // the margins' widths, px x preview zoom
    TPoint HeaderPrintSize, FooterPrintSize, TitlePrintSize;  // reference units
    TRect NonPrintableMargin;    // mm
    std::vector<int> PageSumRowOffsets;
    std::vector<int> PageVClipCuts;
    std::vector<int> PageSumColumnOffsets;
    std::vector<int> PageHClipCuts;
    double fx = 1;               // target px per cpx at print zoom 1
    double fy = 1;
    TPoint PageSize;             // FullPageSize x preview zoom
    double zoomPrint = 1;
    double zoomPreview = 1;
    TPoint ResPageSize;          // one page bitmap
    bool IsThumbnail = false;
    bool IsMultiplePages = false;
    double MultiplePagesZoomFactor = 1;
    std::vector<int> SelectedColumns;
    std::vector<int> DeviceColumnWidths;
    std::vector<int> PixelColumnWidths;
    double RepeatedXOffset = 0;
    int RepeatedOffsetOWidth = 0;
    double RepeatedOffsetHeader = 0;
    int RepeatedOffsetHeaderPX = 0;
};

struct TPageInfo {
    TPoint Page;  // column and row, from 1
    QImage prvBitmap;
    TPagePreviewBitmapState prvBitmapState = TPagePreviewBitmapState::pbsEmpty;
    TRect whpRect;
    QImage whpBitmap;
    TPagePreviewBitmapState whpBitmapState = TPagePreviewBitmapState::pbsEmpty;
    bool whpBitmapShown = false;
    TRect whpDrawRect;
    TPagePreviewBitmapState thumbBitmapState = TPagePreviewBitmapState::pbsEmpty;
    QImage thumbBitmap;
    bool thumbnailShown = false;
    bool thumbnailEmptyDrawn = false;
    TRect thmbRect;
    // Drawn before pictures on the page were decoded: still shown, and ready, until the page's
    // new drawing replaces it.
    bool thumbOutdated = false;
    bool whpOutdated = false;
};
using TPagesArr = std::vector<TPageInfo>;

class TGanttPrintPages {
public:
    // The component supplies the chart, the page settings and the table and graph flags.
    explicit TGanttPrintPages(TGanttPrintPreview* APrintPreview);

    TGanttPrintPreview* PrintPreview() const { return FPrintPreview; }
    TPrintPreviewOptions* PrintPreviewOptions() const;
    TGanttChart* Chart() const;

    // Sizes of the window's panels that the preview zooms follow.
    int MainPanelWidth = 800;      // pnMainPanel
    QSize PreviewPanelSize{800, 600};  // pnPreview
    int ThumbnailsPanelWidth = 160;    // pnThumbnails

    // The printer whose paper is laid out: its printable surface and unprintable borders.
    TDeviceCaps PrinterCaps;

    // Lays the printout out for the target. APrint: for the printer (preview zoom 1);
    // AKeepPagesArr: only reset the page bitmaps; AKeepPageConstant: keep the current page.
    TPrepareResult PreparePreview(const TDeviceCaps& ATarget, bool APrint, TPrepareValues& AValues,
                                  bool AKeepPagesArr = false, bool AKeepPageConstant = false);

    // What to tell the user when the last preparation refused the printout ("Too many
    // pages", then how many the settings would make); empty after a preparation that
    // succeeded. Printing shows it instead of printing nothing.
    QString PrepareResultMessage() const;

    // The printed time range: whole days, start not after end.
    void GetPrintDateRange(TDateTime& AStart, TDateTime& AEnd) const;
    // Corrects the margins in the page settings to what the printer's page can hold.
    void MarginBoundariesCheck(const TPrepareValues& AValues);
    void SetUp_PageBreaks(TPrepareValues& AValues);
    void SetUp_ColumnBreaks(TPrepareValues& AValues);
    void SetUp_SelectedColumns_And_DeviceColumns(TPrepareValues& AValues);
    // The all-pages view's zoom for AAcross x ADown pages (0: as many as the chart's size).
    void CalcMultiplePagesZoom(TPrepareValues& AValues, int AAcross = 0, int ADown = 0);
    void ClearPreviewPages() { PreviewPages.clear(); }
    void BuildPreviewPages();
    // Bits per pixel of a page bitmap of that size.
    int GetBitmapPixelFormat(int AWidth, int AHeight) const;

    // Draws page (APageX, APageY), both from 1, onto the canvas: background, the chart's part
    // through its clip regions (repeated columns and header included), header, title, footer
    // and overlay pictures. AZoomFactorPreview is the record's preview zoom on screen and 1
    // for the printer.
    void GetPagePreview(TCanvas& ACanvas, int APageX, int APageY, double AZoomFactorPreview, bool AThumbnail,
                        TPrepareValues& AValues);
    // The automatic texts "[Time]", "[Date]", "[DateTime]", "[Page]", "[Pages]",
    // "[PageFromPages]" (exact case), "[Projekt]", "[Nummer]", "[Datum]" (any case).
    QString ExpandAutoTexts(const QString& AText) const;
    // The overlay picture's rectangle in pixels on the page bitmap (AOnPreviewImage: on the
    // preview image, within APageRect). Records the page size in the settings on the first
    // use of an auto-scaled picture.
    void GetOverlayImageRect(TOverlayImageEntity* AImage, const TPrepareValues& AValues, TRect& AResult,
                             bool AOnPreviewImage = false, const TRect& APageRect = TRect());

    // The page list and the page grid of the last preparation.
    TRealPt PagesReal{};
    TPoint Pages;
    int PageCount = 0;
    TPoint CurPage{1, 1};
    int CurPageID = 0;
    int MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    bool Prepared = false;
    TPrepareResult FPrepareResult = TPrepareResult::rsOK;
    TPagesArr PreviewPages;
    // The page being drawn, for the automatic texts.
    int AutoTextCurPage = 1;
    // The preview's record, whose printer page size overlay pictures are measured against.
    TPrepareValues PrepValues_Preview;
    TPrepareValues PrepValues_Thumb;
    // The placeholder drawn for an overlay picture without a graphic.
    QImage PlaceholderImage;

private:
    void RenderHeader(TCanvas& ACanvas, const TRect& ARect);
    void RenderFooter(TCanvas& ACanvas, const TRect& ARect);
    void RenderTitle(TCanvas& ACanvas, const TRect& ARect);
    void DrawHeaderFooterSection(TCanvas& ACanvas, const TRect& ASectionRect, const TFooterHeaderSectionSettings& ASection);
    void DrawTitleSection(TCanvas& ACanvas, const TRect& ASectionRect, const TTitleSettings& ATitleSettings);
    void DrawOverlayImage(TCanvas& ACanvas, const TPrepareValues& AValues);
    void DrawChartRegion(TCanvas& ACanvas, const TPrepareValues& AValues, const TRect& ARegion, double AOriginX,
                         double AOriginY, double AScaleX, double AScaleY);
    void LayoutThumbnails(const TPrepareValues& AValues);
    void LayoutAllPages(const TPrepareValues& AValues);

    // The steps of PreparePreview, in their order.
    // The chart's printed size over the time range, with the page settings' drawing options.
    void PrepareChartSize(TPrepareValues& AValues, TDateTime ARangeStart, TDateTime ARangeEnd);
    // Page size, preview zoom, unprintable borders, margins, the printable area and the
    // asked print zoom on the target.
    void PrepareGeometry(const TDeviceCaps& ATarget, bool APrint, TPrepareValues& AValues);
    // Zoom, breaks and page count of the pages on the geometry's device.
    void LayOutPages(TPrepareValues& AValues);
    // What row and column breaks add to the chart's height and width, in chart pixels.
    struct TBreakOffsets {
        int Rows = 0;
        int Columns = 0;
    };
    // The row and column breaks of the pages at print zoom AZoom.
    TBreakOffsets PrepareBreaks(TPrepareValues& AValues, double AZoom);
    // The zoom that scales the chart, its breaks and AHeader chart pixels of repeated header
    // onto the pages the fit options ask for; the print zoom when none is on.
    double FittedZoom(const TPrepareValues& AValues, const TBreakOffsets& ABreaks, int AHeader) const;
    // Pages across and down at the current zoom and breaks.
    void CountPages(TPrepareValues& AValues, const TBreakOffsets& ABreaks);
    // Fits the zoom, breaks and page count to the pages asked for.
    void FitToAskedPages(TPrepareValues& AValues, TBreakOffsets& ABreaks);
    // The header, title, footer and chart areas in target pixels.
    void PrepareAreas(const TDeviceCaps& ATarget, TPrepareValues& AValues);
    // The page list for PageCount pages, or the refusal of too many.
    void PreparePageList(TPrepareValues& AValues, bool APrint, bool AKeepPagesArr, bool AKeepPageConstant);

    TGanttPrintPreview* FPrintPreview;
    // The bottoms of the visible rows below the chart header, summed once per layout: a page
    // finds its first row by a search instead of walking every row above it.
    std::vector<int> FRowBottoms;
};
