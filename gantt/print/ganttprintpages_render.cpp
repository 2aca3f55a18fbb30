// Page rendering: one page of a printout onto any canvas, through the chart's own drawer.

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPicture>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "ganttchart.h"
#include "ganttdrawer.h"
#include "gantt20legendedrawer.h"
#include "legenddrawings.h"
#include "ganttdrawutils.h"
#include "ganttprintoptions.h"
#include "ganttprintpages.h"
#include "ganttprintpreview.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "mathutil.h"

namespace {

// Every rounding to whole pixels in this file goes through this helper and its RoundHalfEven call,
// so a change here moves every page cut, repeated strip and band edge at once.
int Round(double v)
{
    return RoundHalfEven(v);
}

// The painter's mapping and clip for the lifetime of the object.
class TPainterStateGuard {
public:
    // The constructor saves the painter state. The destructor first clears the canvas's base clip,
    // which the page and its bands set again and again, and then restores the saved painter state,
    // so the next draw on the same canvas starts from the state saved here.
    explicit TPainterStateGuard(TCanvas& ACanvas) : FCanvas(ACanvas) { FCanvas.Painter()->save(); }
    ~TPainterStateGuard()
    {
        FCanvas.ClearBaseClip();
        FCanvas.Painter()->restore();
    }
    TPainterStateGuard(const TPainterStateGuard&) = delete;
    TPainterStateGuard& operator=(const TPainterStateGuard&) = delete;

private:
    TCanvas& FCanvas;
};

// This replaces the current world transform rather than combining with it. A chart point x lands
// at x * AScaleX + AOriginX, so with scale 2 and origin 10 the chart pixel 5 is drawn at device
// pixel 20.
void SetMapping(TCanvas& ACanvas, double AScaleX, double AScaleY, double AOriginX, double AOriginY)
{
    ACanvas.Painter()->setWorldTransform(QTransform(AScaleX, 0, 0, AScaleY, AOriginX, AOriginY));
}

// The drawer's first row for a region: rows wholly above the region are skipped.
class TDrawerTopRowGuard {
public:
    // Both the drawer's top row and its AOA top row are pointed at ARow after their old values are
    // kept. The destructor puts both back, so the drawer's own top rows are unchanged once a
    // region is drawn.
    TDrawerTopRowGuard(TGanttDrawer* ADrawer, int ARow)
        : FDrawer(ADrawer), FTop(ADrawer->TopRowIndex()), FAOATop(ADrawer->AOATopRowIndex())
    {
        FDrawer->SetTopRowIndex(ARow);
        FDrawer->SetAOATopRowIndex(ARow);
    }
    ~TDrawerTopRowGuard()
    {
        FDrawer->SetTopRowIndex(FTop);
        FDrawer->SetAOATopRowIndex(FAOATop);
    }
    TDrawerTopRowGuard(const TDrawerTopRowGuard&) = delete;
    TDrawerTopRowGuard& operator=(const TDrawerTopRowGuard&) = delete;

private:
    TGanttDrawer* FDrawer;
    int FTop;
    int FAOATop;
};

} // namespace

// Draws the part of the chart that falls into ARegion, given in device pixels, with the chart
// origin at (AOriginX, AOriginY) and one chart pixel AScaleX by AScaleY device pixels in size.
// GetPagePreview calls it for the page body and for each repeated column and header strip.
void TGanttPrintPages::DrawChartRegion(TCanvas& ACanvas, const TPrepareValues& AValues, const TRect& ARegion,
                                       double AOriginX, double AOriginY, double AScaleX, double AScaleY)
{
    // A scale of zero or less would divide by zero in the conversion below.
    if (ARegion.IsEmpty() || AScaleX <= 0 || AScaleY <= 0)
        return;
    TGanttChart* chart = Chart();
    TGanttDrawer* drawer = chart->Drawer();
    // The region in chart pixels, widened to whole pixels; the device clip keeps the exact
    // edges.
    const double top = (ARegion.Top - AOriginY) / AScaleY;
    // Device pixels become chart pixels as (device - origin) / scale: left 110, origin 10 and
    // scale 2 give chart pixel 50. Floor at the top-left and ceil at the bottom-right keep every
    // partly covered pixel.
    TRect logical(static_cast<int>(std::floor((ARegion.Left - AOriginX) / AScaleX)), static_cast<int>(std::floor(top)),
                  static_cast<int>(std::ceil((ARegion.Right - AOriginX) / AScaleX)),
                  static_cast<int>(std::ceil((ARegion.Bottom - AOriginY) / AScaleY)));

    // Rows wholly above the region are not walked: the drawer starts at the first row the
    // region shows, the chart moved down by the rows skipped, so that a page low in a long
    // chart costs what the first does. The header drawn with them lies above the region.
    int skipRows = 0;
    int skipHeight = 0;
    const TGraphType graph = chart->GraphType();
    if (graph == TGraphType::gtGantt || graph == TGraphType::gtAOA) {
        const std::vector<TGanttRow*>& rows = chart->VisibleRows();
        // FRowBottoms holds each visible row's running bottom edge and is rebuilt when the number
        // of visible rows differs from its size. Heights 20, 30 and 25 give 20, 50 and 75.
        if (FRowBottoms.size() != rows.size()) {
            FRowBottoms.clear();
            FRowBottoms.reserve(rows.size());
            int bottom = 0;
            for (const TGanttRow* row : rows)
                FRowBottoms.push_back(bottom += row->VisibleHeight());
        }
        // The print border and the chart header are taken off so that the top is measured in the
        // rows' own space, where row 0 begins at 0.
        const int top = logical.Top - drawer->FPrintBorderWidth - chart->GetHeaderHeight();
        // upper_bound finds the first row whose bottom lies below that top, so a row ending
        // exactly at it counts as wholly above. With bottoms 20, 50, 75 and a top of 50, two rows
        // are skipped and skipHeight is 50.
        const auto first = std::upper_bound(FRowBottoms.begin(), FRowBottoms.end(), top);
        skipRows = static_cast<int>(first - FRowBottoms.begin());
        // A region below the last row skips nothing, so the drawer is never given a first row past
        // the end of the list.
        if (skipRows >= static_cast<int>(rows.size()))
            skipRows = 0;
        skipHeight = skipRows > 0 ? FRowBottoms[static_cast<size_t>(skipRows - 1)] : 0;
    }

    ACanvas.SetBaseClip(ARegion.ToQRect());
    // The origin moves down by the skipped height in device pixels, because the drawer now paints
    // the first drawn row at chart y 0. With origin 100, scale 2 and 50 skipped, that row lands at
    // 200, where chart y 50 lay before.
    SetMapping(ACanvas, AScaleX, AScaleY, AOriginX, AOriginY + skipHeight * AScaleY);
    // The logical region and the client height below shift by the same amount, so both stay in the
    // drawer's coordinates that start at the first drawn row.
    logical.Offset(0, -skipHeight);
    // Both guards last to the end of the function and are destroyed in reverse order, so the
    // drawer's clip is undone before its top rows are put back.
    const TDrawerTopRowGuard firstRow(drawer, skipRows);
    const TDrawerClip clip(*drawer, logical, ACanvas);
    const TRect client(0, 0, AValues.GanttSize.X, AValues.GanttSize.Y - skipHeight);
    drawer->Draw(ACanvas, client, FPrintPreview->PrintTable, FPrintPreview->PrintTable, FPrintPreview->PrintGraph, true);
}

// Renders page (APageX, APageY), both counted from 1, at zoom AZoomFactorPreview. It draws the
// background, then the page's cut of the chart with any repeated columns and header strips, then
// the header, title and footer bands, and finally the overlay images.
void TGanttPrintPages::GetPagePreview(TCanvas& ACanvas, int APageX, int APageY, double AZoomFactorPreview, bool,
                                      TPrepareValues& V)
{
    TPrintPreviewOptions* s = PrintPreviewOptions();
    if (!s || !Chart())
        return;
    // The page number for the [Page] text is the page's position in PreviewPages plus one, or 1
    // when the page is not listed.
    AutoTextCurPage = 1;
    for (size_t i = 0; i < PreviewPages.size(); ++i)
        if (PreviewPages[i].Page == TPoint(APageX, APageY)) {
            AutoTextCurPage = static_cast<int>(i) + 1;
            break;
        }
    const double Z = AZoomFactorPreview;
    const TPainterStateGuard state(ACanvas);

    // Yields 0 for any index outside the list, so a page beyond the end of the layout lists gets
    // no extra shift or cut.
    auto entry = [](const std::vector<int>& AList, int AIndex) {
        return AIndex >= 0 && AIndex < static_cast<int>(AList.size()) ? AList[static_cast<size_t>(AIndex)] : 0;
    };
    double RS = 0;
    int RC = 0;
    double CS = 0;
    int CC = 0;
    // RS and CS are the extra chart shift that breaks add for this page. RC and CC are the device
    // pixels cut off its bottom and right. All four are read at the page's 0-based index and
    // scaled like the chart.
    if (s->PageBreak && !V.PageSumRowOffsets.empty()) {
        RS = entry(V.PageSumRowOffsets, APageY - 1) * V.zoomPrint * Z * V.fy;
        RC = Round(Z * entry(V.PageVClipCuts, APageY - 1) * V.zoomPrint * V.fy);
    }
    if (s->ColumnBreak && !V.PageSumColumnOffsets.empty()) {
        CS = entry(V.PageSumColumnOffsets, APageX - 1) * V.zoomPrint * Z * V.fx;
        CC = Round(Z * entry(V.PageHClipCuts, APageX - 1) * V.zoomPrint * V.fx);
    }

    // One chart pixel at print zoom, shown at Z: the scale the pages are counted and cut at.
    // (The page's size over its rounded logical extent differs by a fraction of a pixel a
    // page, which adds up over a long chart and pushes its last rows off the last page.)
    const double sx = Z * V.zoomPrint * V.fx;
    const double sy = Z * V.zoomPrint * V.fy;

    // The background is drawn in plain device pixels over the whole page at Z, with the colour
    // first and the picture stretched over it.
    if (s->Background.UseColor || s->Background.UsePicture) {
        SetMapping(ACanvas, 1, 1, 0, 0);
        const TRect page(0, 0, Round(Z * V.FullPageSizePx.X), Round(Z * V.FullPageSizePx.Y));
        if (s->Background.UseColor) {
            ACanvas.Brush.Color = s->Background.Color;
            ACanvas.Brush.Style = TBrushStyle::bsSolid;
            ACanvas.FillRect(page);
        }
        if (s->Background.UsePicture && !s->Background.Picture.Empty()) {
            ACanvas.Painter()->setRenderHint(QPainter::SmoothPixmapTransform, true);
            ACanvas.StretchDrawPicture(page, s->Background.Picture);
        }
    }

    // Selected table columns repeat only on page columns right of GraphFirstPageX. The chart
    // header repeats from page row 2 on, and only when the print area is taller than the header.
    const bool repeatColumns = !V.SelectedColumns.empty() && V.GraphFirstPageX < APageX;
    const bool repeatHeader = s->HeaderOnEachPage && APageY >= 2 && V.GraphPrintAreaSize.Y > V.RepeatedOffsetHeaderPX;
    const int RCW = repeatColumns ? Round(Z * V.RepeatedXOffset * V.zoomPrint) : 0;
    const int HH = repeatHeader ? Round(Z * V.RepeatedOffsetHeader * V.zoomPrint) : 0;
    // HS counts one repeated header per page row above this one: on page row 3, with a header of
    // 40 device pixels, it is 80.
    const int HS = repeatHeader ? Round((APageY - 1) * Z * V.RepeatedOffsetHeader * V.zoomPrint) : 0;
    const TRect& PA = V.PrintArea;
    // Each earlier page moves the chart by the chart area the pages are laid out with.
    double OX = PA.Left - V.PageChartSize.X * sx * (APageX - 1) + CS;
    // Print area top 50, chart area height 1000, sy 0.5 and page row 3 give OY = 50 - 1000 * 0.5 *
    // 2 = -950.
    double OY = PA.Top - V.PageChartSize.Y * sy * (APageY - 1) + RS;
    // With breaks a page starts where the layout cut: the page's chart height in whole chart
    // pixels differs from the paper's by a fraction, which would add up page by page and move
    // the cuts off the rows' and columns' edges.
    if (s->PageBreak && static_cast<int>(V.PageSumRowOffsets.size()) >= APageY) {
        const int n = APageY - 1;
        const int hh = repeatHeader ? V.RepeatedOffsetHeaderPX : 0;
        // top is the chart offset where this page begins: n print heights, less the summed break
        // offset at index n, less one repeated header for each of the n - 1 pages after the first.
        // For example, n = 2, height 800, offset 30 and header 40 give 1530.
        const int top = n == 0 ? 0 : n * V.GraphPrintAreaSize.Y - entry(V.PageSumRowOffsets, n) - (n - 1) * hh;
        // HS is subtracted here and added back when the body is drawn, so the row at top lands
        // right under the repeated header, at PA.Top + HH.
        OY = PA.Top + HH - HS - top * sy;
    }
    const bool cutColumns = s->ColumnBreak && static_cast<int>(V.PageSumColumnOffsets.size()) >= APageX;
    if (cutColumns) {
        const int n = APageX - 1;
        // Columns follow the same rule without repeated headers: n print widths less the summed
        // column offset at index n.
        OX = PA.Left - (n * V.GraphPrintAreaSize.X - entry(V.PageSumColumnOffsets, n)) * sx;
    }

    int placed = 0;
    if (repeatColumns) {
        auto zoomed = [&](int k) {
            return Round(Z * V.DeviceColumnWidths[static_cast<size_t>(k)] * V.zoomPrint);
        };
        for (int k : V.SelectedColumns) {
            // skipped is the width of every column left of k, so ox puts column k's left edge at
            // PA.Left + placed. With widths 40, 60 and 30, k = 2 and nothing placed yet, ox is
            // PA.Left - 100.
            int skipped = 0;
            for (int i = 0; i < k; ++i)
                skipped += zoomed(i);
            const int w = zoomed(k);
            TRect region(PA.Left + placed, PA.Top, std::min(PA.Right - CC, PA.Left + placed + w), PA.Bottom - RC);
            const double ox = Round(PA.Left + placed - skipped);
            double oy = Round(OY);
            if (repeatHeader) {
                oy += HS;
                region.Top += HH;
            }
            DrawChartRegion(ACanvas, V, region, ox, oy, sx, sy);
            if (repeatHeader) {
                const TRect strip(region.Left, PA.Top, region.Right, PA.Top + HH);
                // The strip above the column draws the chart from its own top at PA.Top, which
                // puts the chart's header into the strip.
                DrawChartRegion(ACanvas, V, strip, ox, PA.Top, sx, sy);
            }
            placed += w;
        }
        // A cut page starts where the cut lies, right of the repeated columns; without cuts
        // each page column right of the table shows a page less the repeated columns.
        OX += cutColumns ? placed : (APageX - V.GraphFirstPageX) * placed;
    }
    // The rest of the header strip runs from the repeated columns' right edge to the print area's
    // right edge.
    if (repeatHeader) {
        const TRect strip(repeatColumns ? PA.Left + placed : PA.Left, PA.Top, PA.Right, PA.Top + HH);
        DrawChartRegion(ACanvas, V, strip, Round(OX), PA.Top, sx, sy);
    }
    // The body fills what is left: right of the repeated columns, below the repeated header, and
    // short of the break cuts.
    DrawChartRegion(ACanvas, V, TRect(PA.Left + RCW, PA.Top + HH, PA.Right - CC, PA.Bottom - RC), Round(OX),
                    Round(OY + HS), sx, sy);

    // Header, title and footer in reference units (1/3.2 mm) at Z.
    const double rx = static_cast<double>(V.PageSize.X) / std::max(Round(V.GraphSizeNotZoomed.X), 1);
    // Each denominator is held at 1 or more, so an empty graph size cannot divide by zero.
    const double ry = static_cast<double>(V.PageSize.Y) / std::max(Round(V.GraphSizeNotZoomed.Y), 1);
    // Each band clips to its own area and maps its units with rx and ry from AOriginX and the
    // area's top. The clip stays set until the next band or the call after the bands replaces it.
    auto band = [&](const TRect& AArea, double AOriginX, auto&& ADraw) {
        ACanvas.SetBaseClip(AArea.ToQRect());
        SetMapping(ACanvas, rx, ry, AOriginX, AArea.Top);
        ADraw();
    };
    band(V.PageHeaderArea, V.PageHeaderArea.Left,
         [&] { RenderHeader(ACanvas, TRect(0, 0, V.HeaderPrintSize.X, V.HeaderPrintSize.Y)); });
    // Without a title on each page, only page row 1 draws it, Pages.X title widths wide. Each page
    // moves it left by one print area width per page column before it.
    if (s->Title.TitleOnEachPage) {
        band(V.PageTitleArea, V.PageTitleArea.Left,
             [&] { RenderTitle(ACanvas, TRect(0, 0, V.TitlePrintSize.X, V.TitlePrintSize.Y - 3)); });
    } else if (APageY == 1) {
        // One title across the whole row of pages, each page showing its slice.
        band(V.PageTitleArea, V.PageTitleArea.Left - static_cast<double>(V.PrintAreaSize.X) * (APageX - 1),
             [&] { RenderTitle(ACanvas, TRect(0, 0, V.TitlePrintSize.X * Pages.X, V.TitlePrintSize.Y - 3)); });
    }
    band(V.PageFooterArea, V.PageFooterArea.Left,
         [&] { RenderFooter(ACanvas, TRect(0, 0, V.FooterPrintSize.X, V.FooterPrintSize.Y)); });
    // The overlay rectangles are computed in page pixels, so the clip is cleared and the mapping
    // reset to plain device pixels.
    ACanvas.ClearBaseClip();

    SetMapping(ACanvas, 1, 1, 0, 0);
    DrawOverlayImage(ACanvas, V);
}

void TGanttPrintPages::RenderHeader(TCanvas& ACanvas, const TRect& R)
{
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    // Integer division gives three equal thirds, and the right third takes the remainder: width
    // 100 gives 33, 33 and 34.
    const int w = R.Width() / 3;
    DrawHeaderFooterSection(ACanvas, TRect(R.Left, R.Top, R.Left + w, R.Bottom), s->Header.LeftSection);
    DrawHeaderFooterSection(ACanvas, TRect(R.Left + w, R.Top, R.Left + 2 * w, R.Bottom), s->Header.CenterSection);
    DrawHeaderFooterSection(ACanvas, TRect(R.Left + 2 * w, R.Top, R.Right, R.Bottom), s->Header.RightSection);
}

void TGanttPrintPages::RenderFooter(TCanvas& ACanvas, const TRect& R)
{
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    // With width 100 the footer's sections span 0 to 33, 34 to 67 and 67 to 100.
    const int w = R.Width() / 3;
    DrawHeaderFooterSection(ACanvas, TRect(R.Left, R.Top, R.Left + w, R.Bottom), s->Footer.LeftSection);
    DrawHeaderFooterSection(ACanvas, TRect(R.Left + w + 1, R.Top, R.Left + 2 * w + 1, R.Bottom),
                            s->Footer.CenterSection);
    DrawHeaderFooterSection(ACanvas, TRect(R.Right - w, R.Top, R.Right, R.Bottom), s->Footer.RightSection);
}

void TGanttPrintPages::RenderTitle(TCanvas& ACanvas, const TRect& R)
{
    DrawTitleSection(ACanvas, R, PrintPreviewOptions()->Title);
}

void TGanttPrintPages::DrawHeaderFooterSection(TCanvas& ACanvas, const TRect& ARect,
                                               const TFooterHeaderSectionSettings& ASection)
{
    ACanvas.Brush.Color = ASection.Color;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Font.Assign(ASection.Font);
    if (ASection.Color != clNone)
        ACanvas.FillRect(ARect);
    // An image section returns after its picture, so its text is never drawn.
    if (ASection.IsImage) {
        // Stretched, it is held at the size of the section; otherwise drawn at its own size.
        if (!ASection.Picture.Empty())
            DrawGraphicInRect(ACanvas,
                              static_cast<int>(ASection.ImageMode) == 0
                                  ? ACanvas.PictureImage(ASection.Picture, ARect)
                                  : ACanvas.GlyphImage(QImage(), ASection.Picture,
                                                       QSize(ASection.Picture.Width(), ASection.Picture.Height())),
                              ARect, static_cast<int>(ASection.ImageMode),
                              static_cast<int>(ASection.VertAlignment), static_cast<int>(ASection.HorzAlignment), true);
        return;
    }
    // Text that is empty or only white space after expansion leaves just the fill.
    const QString text = ExpandAutoTexts(ASection.Text);
    if (text.trimmed().isEmpty())
        return;
    QStringList lines;
    WrapTextLines(ACanvas, ARect, text, lines, true, false);
    // A clear brush keeps the text from painting over the filled background.
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    Chart()->Drawer()->DrawTextLines(ACanvas, ARect, static_cast<TCellHorzAlign>(ASection.HorzAlignment),
                                     static_cast<TCellVerticalAlign>(ASection.VertAlignment), lines, true);
}

void TGanttPrintPages::DrawTitleSection(TCanvas& ACanvas, const TRect& ARect, const TTitleSettings& ATitle)
{
    ACanvas.Font.Assign(ATitle.Font);
    ACanvas.Brush.Color = ATitle.Color;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    if (ATitle.Color != clNone)
        ACanvas.FillRect(ARect);
    const QString text = ExpandAutoTexts(ATitle.Text);
    if (text.trimmed().isEmpty())
        return;
    QStringList lines;
    WrapTextLines(ACanvas, ARect, text, lines, true, false);
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    Chart()->Drawer()->DrawTextLines(ACanvas, ARect, static_cast<TCellHorzAlign>(ATitle.HorzAlignment),
                                     static_cast<TCellVerticalAlign>(ATitle.VertAlignment), lines, false);
}

QString TGanttPrintPages::ExpandAutoTexts(const QString& AText) const
{
    // Dates and times as the interface language writes them (its default texts are German),
    // the time as the clock on the wall shows it, without a zone.
    const int language = CurrentLanguageIndex();
    const QLocale locale(language < 0 ? QStringLiteral("de") : LanguageCode(language));
    const QDateTime now = QDateTime::currentDateTime();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // In Qt formats t stands for the time zone; removing it can leave a stray space, which trimmed
    // takes off.
    timeFormat.remove(QLatin1Char('t'));
    timeFormat = timeFormat.trimmed();
    QString t = AText;
    t.replace(QStringLiteral("[Time]"), locale.toString(now.time(), timeFormat));
    t.replace(QStringLiteral("[Date]"), locale.toString(now.date(), QLocale::ShortFormat));
    t.replace(QStringLiteral("[DateTime]"), locale.toString(now, QLocale::ShortFormat));
    t.replace(QStringLiteral("[Page]"), QString::number(AutoTextCurPage));
    t.replace(QStringLiteral("[Pages]"), QString::number(PageCount));
    // "n / m" reads the same in every language.
    t.replace(QStringLiteral("[PageFromPages]"),
              QString::number(AutoTextCurPage) + QStringLiteral(" / ") + QString::number(PageCount));
    const TPrintPreviewOptions* s = PrintPreviewOptions();
    // [Projekt], [Nummer] and [Datum] match in any case; the placeholders above must match
    // exactly.
    t.replace(QStringLiteral("[Projekt]"), s->ProjectName, Qt::CaseInsensitive);
    t.replace(QStringLiteral("[Nummer]"), s->ProjectNr, Qt::CaseInsensitive);
    t.replace(QStringLiteral("[Datum]"), s->Date, Qt::CaseInsensitive);
    return t;
}

// Places an overlay image in pixels on base, which is either APageRect or the resolution page,
// from its size and distances in millimetres. An empty R means it cannot be placed.
void TGanttPrintPages::GetOverlayImageRect(TOverlayImageEntity* AImage, const TPrepareValues& V, TRect& R,
                                           bool AOnPreviewImage, const TRect& APageRect)
{
    R = TRect();
    const TRect base = AOnPreviewImage ? APageRect : TRect(0, 0, V.ResPageSize.X, V.ResPageSize.Y);
    if (base.IsEmpty() || V.FullPageMM.X <= 0 || V.FullPageMM.Y <= 0)
        return;
    const double sx = static_cast<double>(base.Width()) / V.FullPageMM.X;
    const double sy = static_cast<double>(base.Height()) / V.FullPageMM.Y;
    TAutoScaleOptions& a = AImage->AutoScaleOptions;
    // The first page size seen is written into the image's options, so later layouts scale the
    // image by their ratio: 50 mm for a 210 mm wide page becomes 71 mm on a 297 mm one.
    if (a.AutoScale) {
        if (a.OriginalPage_WidthMM == 0)
            a.OriginalPage_WidthMM = V.FullPageMM.X;
        if (a.OriginalPage_HeightMM == 0)
            a.OriginalPage_HeightMM = V.FullPageMM.Y;
    }
    const int pageW = PrepValues_Preview.FullPageMM.X > 0 ? PrepValues_Preview.FullPageMM.X : V.FullPageMM.X;
    const int pageH = PrepValues_Preview.FullPageMM.Y > 0 ? PrepValues_Preview.FullPageMM.Y : V.FullPageMM.Y;
    int w = AImage->WidthMM;
    int h = AImage->HeightMM;
    if (a.AutoScale && a.OriginalPage_WidthMM > 0 && a.OriginalPage_HeightMM > 0) {
        w = Round(static_cast<double>(pageW) / a.OriginalPage_WidthMM * AImage->WidthMM);
        h = Round(static_cast<double>(pageH) / a.OriginalPage_HeightMM * AImage->HeightMM);
    }
    // Its proportions from what the picture declares: nothing is decoded to place it.
    const TPicture& picture = AImage->Picture;
    const bool aspect = !AImage->Stretched && !picture.Empty() && picture.Width() > 0;
    const int effH = aspect ? Round(static_cast<double>(w) * picture.Height() / picture.Width()) : h;
    // Left and top alignments measure the distance from the left or top edge, the others from the
    // right or bottom: a 50 mm image 10 mm from the right of a 210 mm page starts at 150 mm.
    const bool left = AImage->AlignTo == TOverlayAlignToMode::atTopLeft || AImage->AlignTo == TOverlayAlignToMode::atBottomLeft;
    const bool top = AImage->AlignTo == TOverlayAlignToMode::atTopLeft || AImage->AlignTo == TOverlayAlignToMode::atTopRight;
    const int x = left ? AImage->DistanceX_MM : pageW - w - AImage->DistanceX_MM;
    const int y = top ? AImage->DistanceY_MM : pageH - effH - AImage->DistanceY_MM;
    R.Left = Round(x * sx) + base.Left;
    R.Top = Round(y * sy) + base.Top;
    R.Right = R.Left + Round(sx * w);
    R.Bottom = R.Top + (aspect ? Round(sy * w * picture.Height() / picture.Width()) : Round(sy * h));
}

void TGanttPrintPages::DrawOverlayImage(TCanvas& ACanvas, const TPrepareValues& AValues)
{
    TPrintPreviewOptions* s = PrintPreviewOptions();
    ACanvas.Painter()->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Each image draws its first available source: a drawing with a non-empty bounding box, then
    // its picture, then the placeholder, then a dashed box with a cross.
    for (int i = 0; i < s->OverlayImages.Count(); ++i) {
        TOverlayImageEntity* image = s->OverlayImages.Items(i);
        TRect r;
        GetOverlayImageRect(image, AValues, r);
        if (r.IsEmpty())
            continue;
        const std::shared_ptr<const QPicture> drawing = OverlayDrawing(*image, ACanvas);
        if (drawing && !drawing->boundingRect().isEmpty())
            DrawLegendDrawing(*ACanvas.Painter(), *drawing, r.ToQRect());
        else if (!image->Picture.Empty())
            ACanvas.StretchDrawPicture(r, image->Picture);
        else if (!PlaceholderImage.isNull())
            ACanvas.StretchDraw(r, PlaceholderImage);
        else {
            // Marks the place of a picture that is missing.
            ACanvas.Pen.Color = clGray;
            ACanvas.Pen.Width = 1;
            ACanvas.Pen.Style = TPenStyle::psDash;
            ACanvas.Brush.Style = TBrushStyle::bsClear;
            ACanvas.Rectangle(r);
            ACanvas.MoveTo(r.Left, r.Top);
            ACanvas.LineTo(r.Right, r.Bottom);
            ACanvas.MoveTo(r.Right, r.Top);
            ACanvas.LineTo(r.Left, r.Bottom);
        }
    }
}
