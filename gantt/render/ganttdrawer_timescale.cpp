// The time-scale painter: the bands of unit cells above the Gantt chart area and, when the
// view asks for it, their mirror below the last row.

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttconsts.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "ganttoptions.h"
#include "gantttimescale.h"

namespace {

using tm_ = TGanttChartTimeMode;

// Printed areas up to this width (some twenty pages across) walk every unit, so that the
// fitted label font is the same on every page.
constexpr int WholeWalkWidth = 16384;

// The start of the band's unit that holds the date (an hour stays as it is).
TDateTime UnitStart(TDateTime ADate, tm_ AMode)
{
    int y, m, d;
    DecodeDate(ADate, y, m, d);
    switch (AMode) {
    case tm_::tmHour: return ADate;
    case tm_::tmDay: return DateOf(ADate);
    case tm_::tmWeek: return DateOf(ADate) - (DayOfTheWeek(ADate) - 1);
    case tm_::tmMonth: return EncodeDate(y, m, 1);
    case tm_::tmQuarter: return StartOfQuarter(ADate);
    case tm_::tmYear: return EncodeDate(y, 1, 1);
    }
    return ADate;
}

} // namespace

void TTimeScaleDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting, bool AMirrored)
{
    ACanvas.Brush.Color = FOwner->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(ARect);
    TGanttTimeScales* bands = FOwner->TimeScales();
    const int count = bands->Count();
    for (int i = 0; i < count; ++i)
        bands->Items(i)->ClearHorzPos();

    // Bands stack upward, the first taken lowest. Above the chart area band 0 comes first and
    // touches the area; below the rows the order is reversed and the stack hangs from the
    // top, so that band 0 touches the last row there too.
    int y = ARect.Bottom;
    if (AMirrored) {
        y = ARect.Top;
        for (int i = 0; i < count; ++i)
            if (bands->Items(i)->Visible())
                y += bands->Items(i)->Height();
    }
    TGanttTimeScale* below = nullptr;
    int belowBottom = y;
    for (int k = 0; k < count; ++k) {
        TGanttTimeScale* band = bands->Items(AMirrored ? count - 1 - k : k);
        if (!band->Visible()) {
            band->SetVisibleTimeUnits(0);
            continue;
        }
        const int bottom = y;
        const int top = bottom - band->Height();
        band->SetVisibleTimeUnits(DrawBand(band, below, belowBottom, ARect, top, bottom, ACanvas, APrinting));
        below = band;
        belowBottom = bottom;
        y = top;
    }
}

int TTimeScaleDrawer::DrawBand(TGanttTimeScale* ABand, TGanttTimeScale* ABelow, int ABelowBottom, const TRect& ARect,
                               int ATop, int ABottom, TCanvas& ACanvas, bool APrinting)
{
    const TCustomTimeAxisView* view = FAxis ? FAxis : FOwner->GanttChartView();
    const TGanttOptionsView* options = FOwner->OptionsView();
    const int off = FGanttDrawer->SMOOTHSCROLLOFFSET;
    const tm_ mode = ABand->VisibleTimeMode();

    AssignCanvasFont(ACanvas, ABand->Font());
    ACanvas.Brush.Color = ABand->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(TRect(ARect.Left, ATop, ARect.Right, ABottom));
    const TRect& hot = PaintedTimeScale(ABand).HotUnitRect;
    if (ABand->HotTracked() && !hot.IsEmpty()) {
        ACanvas.Brush.Color = options->ColorHot();
        ACanvas.FillRect(hot);
    }

    // The units from the one that holds the view's start date to the area's right edge. A
    // printed page clips an area as wide as the whole chart; where that is decades at an hour
    // a unit, walking all of it for every page held the preview for minutes, so a very wide
    // printed area is walked only across the page's clip.
    FElements.clear();
    TDateTime d = UnitStart(view->StartDate(), mode);
    int right = ARect.Right;
    const TRect clip = FGanttDrawer->GetClipRect();
    if (APrinting && ARect.Width() > WholeWalkWidth && clip != TGanttDrawer::NoClipRect && clip.Left < clip.Right) {
        if (clip.Left > ARect.Left)
            d = std::max(d, UnitStart(view->GetDate(clip.Left - ARect.Left + off), mode));
        right = std::min(right, clip.Right);
    }
    // A printed page may shrink the chart (a plan fitted to its pages): units narrower than a
    // printed pixel are walked a printed pixel at a time, as on screen units narrower than one.
    int pixel = 1;
    if (APrinting) {
        const double scale = ACanvas.DeviceScale();
        if (scale > 0 && scale < 1)
            pixel = static_cast<int>(std::min(std::ceil(1 / scale), 1e6));
    }
    int x = view->GetXFromDate2(d) + ARect.Left - off;
    int units = 0;
    while (x < right) {
        ++units;
        d = TruncToHour(d);
        QString text = ABand->GetUnitText(mode, d);
        const TDateTime ud = d;
        d = view->GetNextTime(d, mode);
        const int left = x;
        x = view->GetXFromDate2(d) + ARect.Left - off;
        if (x - left < pixel && d > ud && d < TCustomTimeAxisView::MaxDate) {
            // Units narrower than a pixel (minutes at a pixel a day) are walked a pixel at a
            // time, not one by one: millions of them would hold the paint for minutes.
            const TDateTime ahead = UnitStart(view->GetDate(left + pixel - ARect.Left + off), mode);
            if (ahead > d) {
                d = ahead;
                x = view->GetXFromDate2(d) + ARect.Left - off;
            }
        }
        ABand->AddTimeUnit(TRect(left, ATop, x, ABottom), ud);
        FElements.push_back({left, x, std::move(text)});
        // The axis ends at 21 December 2100; beyond it x stands still.
        if (!(d > ud) || d >= TCustomTimeAxisView::MaxDate)
            break;
    }

    if (ABand->FontAutoSize() && !FElements.empty()) {
        const auto longest = std::max_element(FElements.begin(), FElements.end(),
                                              [](const TUnitElement& a, const TUnitElement& b) {
                                                  return a.Text.size() < b.Text.size();
                                              });
        int narrowest = FElements.front().Right - FElements.front().Left;
        for (const TUnitElement& e : FElements)
            narrowest = std::min(narrowest, e.Right - e.Left);
        const int height = ABand->Height();
        FGanttDrawer->FitFontHeight(ACanvas, longest->Text + QLatin1Char('.'), height - 3, height, narrowest);
    }

    // Labels keep clear of the grid on the left and of the vertical scroll bar on the right.
    const int lmin = FGanttDrawer->DrawingTree() ? FOwner->GetTreeWidth() + FOwner->GetSplitterWidth() : ARect.Left;
    const int lmax = APrinting ? ARect.Right : FOwner->width() - 17;
    const int charHeight = ACanvas.TextHeight(QStringLiteral("A"));
    const TColor fontColor = ACanvas.Font.Color;
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    for (const TUnitElement& e : FElements) {
        const int l = e.Left;
        const int r = e.Right;
        ACanvas.Pen.Color = options->GridLineColor();
        if (ABand->DrawVertLine()) {
            ACanvas.MoveTo(l, ABottom);
            ACanvas.LineTo(l, ATop);
            // A line that the band below has too runs on through it.
            if (ABelow && ABelow->HorzPosExists(l)) {
                ACanvas.MoveTo(l, ATop);
                ACanvas.LineTo(l, ABelowBottom);
            }
            if (options->DrawGridLinesSoft())
                FillGradient(ACanvas, TRect(l, ATop, l + 1, ABottom), options->GridLineSoftColor(),
                             options->GridLineColor(), false);
        }
        ABand->AddHorzPos(l);

        const int tw = ACanvas.TextWidth(e.Text);
        const int ty = ATop + ((ABottom - ATop) - charHeight) / 2;
        int lx = l + (r - l) / 2 - tw / 2;
        if (ABand->DrawHorzLine()) {
            ACanvas.Pen.Color = options->GridLineColor();
            ACanvas.MoveTo(l, ABottom);
            ACanvas.LineTo(r, ABottom);
        }
        // A unit cut by an edge keeps its label inside, with an arrow toward the hidden part.
        if (lx < lmin) {
            lx = lmin + 8;
            if (r < lmin + tw + 8) {
                lx = r - tw - 3;
            } else {
                ACanvas.Pen.Color = fontColor;
                ACanvas.Brush.Color = fontColor;
                ACanvas.Brush.Style = TBrushStyle::bsSolid;
                ACanvas.Polygon({{lmin + 4, ty + 3}, {lmin + 1, ty + 6}, {lmin + 4, ty + 9}});
                ACanvas.Brush.Style = TBrushStyle::bsClear;
            }
        }
        if (lx + tw > lmax) {
            lx = lmax - tw - 8;
            if (lx < l) {
                lx = l + 3;
            } else {
                ACanvas.Pen.Color = fontColor;
                ACanvas.Brush.Color = fontColor;
                ACanvas.Brush.Style = TBrushStyle::bsSolid;
                ACanvas.Polygon({{lmax - 5, ty + 3}, {lmax - 2, ty + 6}, {lmax - 5, ty + 9}});
                ACanvas.Brush.Style = TBrushStyle::bsClear;
            }
        }
        ACanvas.TextOut(lx, ty, e.Text);
    }
    return units;
}
