// The painters of the Gantt bar kinds.

#include "ganttbardrawer.h"

#include <algorithm>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "ganttimagebars.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "mathutil.h"

namespace {

// Fixed outline colours for a drag copy and for a collision, and the luma step OpFill subtracts
// from a copy's fill.
constexpr TColor OpCopyOutlineColor = 0x877664;
constexpr TColor CollisionOutlineColor = 0x0000FF;
constexpr int OpCopyDarkening = 25;

// The bar's own fill colour, darkened on a drag copy so that it stands out from its bar.
TColor OpFill(const TGanttBaseBar* ABar, TColor AColor)
{
    return ABar->OpIsOpBar() ? ColorAdjustLuma(AColor, -OpCopyDarkening) : AColor;
}

// A bar is marked as critical only when it lies on the critical path and the view's critical-path
// options are visible.
bool CriticalMarked(const TGanttChart* AOwner, const TGanttBaseBar* ABar)
{
    return ABar->IsPartOfCriticalPath() && AOwner->OptionsView()->CriticalPathOptions()->Visible();
}

// The outline pen of a bar: its border, then on screen the state colours, a later state
// winning. Returns whether an outline is wanted.
bool SetOutlinePen(TCanvas& ACanvas, const TGanttChart* AOwner, const TGanttBaseBar* ABar, bool APrinting,
                   bool ACollision)
{
    // The pen starts with the bar's own border. When printing, only Border() decides whether an
    // outline is drawn.
    ACanvas.Pen.Color = ABar->BorderColor();
    ACanvas.Pen.Width = ABar->BorderWidth();
    ACanvas.Pen.Style = TPenStyle::psSolid;
    bool outline = ABar->Border();
    if (APrinting)
        return outline;
    const auto state = [&](TColor AColor) {
        ACanvas.Pen.Color = AColor;
        ACanvas.Pen.Width = 2;
        outline = true;
    };
    const TGanttOptionsView* options = AOwner->OptionsView();
    // On screen, each state that applies sets a 2-pixel pen, in the order selected, hot,
    // collision, drag copy; the last one wins. A bar that is both selected and hot is outlined in
    // ColorHotDarker.
    if (ABar->Selected())
        state(options->ColorHot());
    if (PaintedBar(ABar).Hot)
        state(options->ColorHotDarker());
    // The collision colour needs both the caller's flag and HotCollision; every caller in this
    // file passes true.
    if (ACollision && ABar->HotCollision())
        state(CollisionOutlineColor);
    // The copy colour applies only while the copy bar or its connection is active.
    if (ABar->OpIsOpBar() && (ABar->OpActive() || ABar->OpActiveConn()))
        state(OpCopyOutlineColor);
    return outline;
}

// Traces the four sides of R with the current pen and leaves the fill untouched.
void FrameSides(TCanvas& ACanvas, const TRect& R)
{
    ACanvas.MoveTo(R.Left, R.Top);
    ACanvas.LineTo(R.Right, R.Top);
    ACanvas.LineTo(R.Right, R.Bottom);
    ACanvas.LineTo(R.Left, R.Bottom);
    ACanvas.LineTo(R.Left, R.Top);
}

// OnCustomDrawBar; true when the handler took over.
bool CustomDrawn(TGanttChart* AOwner, TGanttBaseBar* ABar, TCanvas& ACanvas, const TRect& ARect)
{
    // Without a handler, the default painting always runs; the handler sets done to suppress it.
    if (!AOwner->OnCustomDrawBar)
        return false;
    bool done = false;
    AOwner->OnCustomDrawBar(ABar, ABar->OpIsOpBar(), ACanvas, ARect, done);
    return done;
}

// Only the horizontal position is tested, and a bar partly inside the area still counts. With an
// area of 100 to 500, a bar from 90 to 110 is drawn.
bool OutsideArea(int ALeft, int ARight, const TRect& AArea)
{
    return ARight < AArea.Left || ALeft > AArea.Right;
}

// The print border shift moves bars down only while printing.
int PrintShift(const TGanttChart* AOwner, bool APrinting)
{
    return APrinting ? AOwner->Drawer()->FPrintBorderWidth : 0;
}

// Texts, lock icon and resize marks that end the painting of most kinds.
void FinishBar(TCanvas& ACanvas, TGanttChart* AOwner, TGanttBaseBar* ABar, const TRect& AArea, const TRect& R,
               bool APrinting, bool APrintFixedSymbol)
{
    // Texts come first, then the lock icon (on screen always, in print only with
    // PrintFixedSymbol), then resize arrows for unlocked bars. Last, the pen width goes back to 1
    // so the next bar does not inherit a 2-pixel pen.
    DrawBarTexts(ACanvas, ABar, R, AOwner);
    if (APrintFixedSymbol || !APrinting)
        DrawBarLockIcon(ACanvas, ABar);
    if (!ABar->Locked())
        DrawBarResizerArrows(ACanvas, AArea, R, PaintedBar(ABar).ResizerArrow);
    ACanvas.Pen.Width = 1;
}

// Places a bar of AHeight in its row's task or progress band and sets R to it; false when the
// bar is not shown (row not drawn, outside the area, or drawn by the custom event).
bool PlaceInBand(TGanttChart* AOwner, TGanttBaseBar* ABar, TCanvas& ACanvas, const TRect& ARect, int ALeftZero,
                 bool APrinting, bool AProgressBand, int AHeight, TRect& R)
{
    TGanttRow* row = ABar->Row();
    // On screen, a row the layout did not draw is skipped; printing ignores that flag.
    if (!APrinting && !AOwner->Drawer()->Layout().Get(row).Drawed)
        return false;
    const TRect band = AOwner->Drawer()->Layout().Get(row).TableRect;
    const int shift = PrintShift(AOwner, APrinting);
    // The band is inset 1 pixel at top and bottom before the progress view narrows it to AHeight
    // in place: a row band from 100 to 124 enters as 101 to 123.
    int top = band.Top + 1 + shift;
    int bottom = band.Bottom - 1 + shift;
    TProgressBarView* view = AOwner->GanttChartView()->ProgressBarView();
    if (AProgressBand)
        view->AdjustProgressBarBand(top, bottom, AHeight);
    else
        view->AdjustTaskBarBand(top, bottom, AHeight);
    // Horizontal placement comes from the layout rectangle, moved by ALeftZero.
    const int left = PaintedBar(ABar).Info.ARect.Left + ALeftZero;
    const int right = PaintedBar(ABar).Info.ARect.Right + ALeftZero;
    if (OutsideArea(left, right, ARect))
        return false;
    R = TRect(left, top, right, bottom);
    // The painted rectangle is stored before the custom-draw check, so it is set even when the
    // handler takes over.
    SetPaintedRect(ABar, R);
    return !CustomDrawn(AOwner, ABar, ACanvas, R);
}

// The diamond of milestones: s wide, its middle s/2 right of x at height yMid.
void DrawDiamond(TCanvas& ACanvas, int x, int yMid, int s)
{
    // The points run left tip, top, right tip, bottom. For x 10, yMid 20 and s 16 they are
    // (10,20), (18,12), (26,20) and (18,28).
    ACanvas.Polygon({TPoint(x, yMid), TPoint(x + s / 2, yMid - s / 2), TPoint(x + s, yMid),
                     TPoint(x + s / 2, yMid + s / 2)});
}

// The critical path's pen, AWidth wide.
void UseCriticalPathPen(TCanvas& ACanvas, const TGanttChart* AOwner, int AWidth)
{
    const TCriticalPathOptions* critical = AOwner->OptionsView()->CriticalPathOptions();
    ACanvas.Pen.Color = critical->Color();
    ACanvas.Pen.Style = critical->PenStyle();
    ACanvas.Pen.Width = AWidth;
}

// A milestone's diamond in the brush set, outlined as its bar is, or in the critical path's
// pen when the bar is on it.
void DrawMilestoneDiamond(TCanvas& ACanvas, const TGanttChart* AOwner, const TGanttBaseBar* ABar, bool APrinting,
                          int x, int yMid, int s)
{
    // Without an outline, the pen takes the brush colour at width 1, so the edge is drawn in the
    // fill colour.
    if (!SetOutlinePen(ACanvas, AOwner, ABar, APrinting, true)) {
        ACanvas.Pen.Color = ACanvas.Brush.Color;
        ACanvas.Pen.Width = 1;
    }
    // The critical-path pen replaces any outline pen at width 2.
    if (CriticalMarked(AOwner, ABar))
        UseCriticalPathPen(ACanvas, AOwner, 2);
    DrawDiamond(ACanvas, x, yMid, s);
    // The style is reset because the critical-path pen style may differ from solid.
    ACanvas.Pen.Style = TPenStyle::psSolid;
}

int XOfDate(const TGanttChart* AOwner, int AXOffset, TDateTime ADate)
{
    return AXOffset + AOwner->GanttChartView()->GetXFromDate2(ADate);
}

// Each arrow helper fills a triangle with its box's top-left corner at x,y: 6 wide and 12 high for
// right and left, 12 wide and 6 high for up and down.
void ArrowRight(TCanvas& C, int x, int y)
{
    C.Polygon({TPoint(x, y), TPoint(x + 6, y + 6), TPoint(x, y + 12)});
}
void ArrowLeft(TCanvas& C, int x, int y)
{
    C.Polygon({TPoint(x + 6, y), TPoint(x, y + 6), TPoint(x + 6, y + 12)});
}
void ArrowUp(TCanvas& C, int x, int y)
{
    C.Polygon({TPoint(x, y + 6), TPoint(x + 6, y), TPoint(x + 12, y + 6)});
}
void ArrowDown(TCanvas& C, int x, int y)
{
    C.Polygon({TPoint(x, y), TPoint(x + 12, y), TPoint(x + 6, y + 6)});
}

} // namespace

// --- Dispatch --------------------------------------------------------------------------------

void DrawGanttBar(TGanttChart* AOwner, TGanttBaseBar* ABar, TCanvas& ACanvas, TRect& ARect, int ALeftZero,
                  bool Printing, bool PrintFixedSymbol)
{
    using bt = TGanttBarType;
    // Each call builds a temporary drawer for the bar's type; any other type draws nothing.
    switch (ABar->BarType()) {
    case bt::btTaskBar:
        TTaskBarDrawer(AOwner, ABar).Draw(ACanvas, ARect, ALeftZero, Printing, PrintFixedSymbol);
        break;
    case bt::btSummaryBar:
        TSummaryBarDrawer(AOwner, ABar).Draw(ACanvas, ARect, ALeftZero, Printing, PrintFixedSymbol);
        break;
    case bt::btProgressBar:
        TProgressBarDrawer(AOwner, ABar).Draw(ACanvas, ARect, ALeftZero, Printing, PrintFixedSymbol);
        break;
    case bt::btMileStoneBar:
        TMileStoneBarDrawer(AOwner, ABar).Draw(ACanvas, ARect, ALeftZero, Printing, PrintFixedSymbol);
        break;
    case bt::btTextBar:
        TTextBarDrawer(AOwner, ABar).Draw(ACanvas, ARect, ALeftZero, Printing, PrintFixedSymbol);
        break;
    case bt::btImageBar:
        TImageBarDrawer(AOwner, ABar).Draw(ACanvas, ARect, ALeftZero, Printing, PrintFixedSymbol);
        break;
    case bt::btShadowTaskBar:
        TShadowTaskBarDrawer(AOwner, ABar).Draw(ACanvas, ARect, ALeftZero, Printing, PrintFixedSymbol);
        break;
    case bt::btShadowProgressBar:
        TShadowProgressBarDrawer(AOwner, ABar).Draw(ACanvas, ARect, ALeftZero, Printing, PrintFixedSymbol);
        break;
    default:
        break;
    }
}

// --- Task bar ----------------------------------------------------------------------------------

void TTaskBarDrawer::Draw(TCanvas& ACanvas, TRect& ARect, int ALeftZero, bool Printing, bool PrintFixedSymbol)
{
    // The cast relies on the dispatch by BarType.
    auto* bar = static_cast<TGanttTaskBar*>(FBar);
    if (!bar || !bar->Row())
        return;
    TGanttRow* row = bar->Row();
    const TRect band = FOwner->Drawer()->Layout().Get(row).TableRect;
    TRect R;

    // A milestone task bar is a 16-pixel-wide box at the layout's left edge, using the whole row
    // band with no progress-view adjustment.
    if (bar->IsMileStoneTaskBar()) {
        const int shift = PrintShift(FOwner, Printing);
        const int top = band.Top + 1 + shift;
        const int bottom = band.Bottom - 1 + shift;
        const int x = ALeftZero + PaintedBar(bar).Info.ARect.Left;
        R = TRect(x, top, x + 16, bottom);
        // Unlike PlaceInBand, this path stores the painted rectangle before the area test, so it
        // is set even off-screen.
        SetPaintedRect(bar, R);
        if (x + 16 < ARect.Left || x > ARect.Right)
            return;
        if (CustomDrawn(FOwner, bar, ACanvas, R))
            return;
        ACanvas.Brush.Color = OpFill(bar, bar->MileStoneTaskBarColor());
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        // The diamond is at most 16 pixels and at most as high as the band; its middle sits a
        // third of the way down R.
        DrawMilestoneDiamond(ACanvas, FOwner, bar, Printing, x, top + R.Height() / 3, std::min(band.Height(), 16));
    } else {
        if (!PlaceInBand(FOwner, bar, ACanvas, ARect, ALeftZero, Printing, false, bar->Height(), R))
            return;

        // The fill is worked out once and reused by the pattern and 3D styles.
        const TColor fill = OpFill(bar, bar->Color());
        ACanvas.Brush.Color = fill;
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        const TBarDrawOptions& style = bar->DrawOptions();
        switch (style.DrawStyle) {
        case TGanttBarDrawStyle::dsSolid:
            ACanvas.FillRect(R);
            break;
        case TGanttBarDrawStyle::dsGradient:
            ACanvas.GradientFill(R, style.GradientStartColor, style.GradientEndColor, style.GradientDirection);
            break;
        case TGanttBarDrawStyle::dsPattern:
            FillHatchedRect(ACanvas, R, style.BrushStyle, fill, style.PatternColor);
            break;
        case TGanttBarDrawStyle::ds3D:
            Draw3DBar(ACanvas, R, fill);
            break;
        }

        // The overlays go on in a fixed order: buffer hatching, start and end glyphs, start and
        // end shapes, then progress, outline and critical frame, each drawn over the ones before.
        DrawBufferTimeLeft(ACanvas, bar, R, ALeftZero, FOwner);
        DrawBufferTimeRight(ACanvas, bar, R, ALeftZero, FOwner);
        DrawStartGlyph(ACanvas, bar, R, ALeftZero, FOwner);
        DrawEndGlyph(ACanvas, bar, R, ALeftZero, FOwner);
        if (bar->StartShape() != TBarShape::bsNothing)
            DrawStartShape(ACanvas, bar, R, bar->StartShape(), bar->StartShapeAlignment(), FOwner, ALeftZero,
                           bar->StartShapeColor());
        if (bar->EndShape() != TBarShape::bsNothing)
            DrawEndShape(ACanvas, bar, R, bar->EndShape(), bar->EndShapeAlignment(), FOwner, ALeftZero,
                         bar->EndShapeColor());

        // The progress strip covers the middle third of the height and the clamped share of the
        // width. With W 200, H 18 and progress 45, it is 90 pixels wide and runs from Top+6 to
        // Bottom-6.
        if (bar->Progress() > 0) {
            const int p = std::clamp(bar->Progress(), 0, 100);
            const int W = R.Width();
            const int H = R.Height();
            ACanvas.Brush.Color = style.ProgressColor;
            ACanvas.Brush.Style = TBrushStyle::bsSolid;
            ACanvas.FillRect(TRect(R.Left, R.Top + H / 3, R.Left + RoundHalfEven(W * p / 100.0), R.Bottom - H / 3));
        }

        if (SetOutlinePen(ACanvas, FOwner, bar, Printing, true))
            FrameSides(ACanvas, R);
        // The critical frame is drawn over the outline.
        if (CriticalMarked(FOwner, bar))
            DrawCriticalPathFrame(FOwner, ACanvas, R);
    }
    FinishBar(ACanvas, FOwner, bar, ARect, R, Printing, PrintFixedSymbol);
}

// --- Summary bar -------------------------------------------------------------------------------

void TSummaryBarDrawer::Draw(TCanvas& ACanvas, TRect& ARect, int ALeftZero, bool Printing, bool)
{
    if (!FBar || !FBar->Row())
        return;
    TGanttRow* row = FBar->Row();
    if (!Printing && !FOwner->Drawer()->Layout().Get(row).Drawed)
        return;
    const TRect band = FOwner->Drawer()->Layout().Get(row).TableRect;
    // The summary is a 5-pixel strip 2 pixels below the band top; the polygon below extends it
    // with 10-pixel legs.
    const int y = band.Top + 2 + PrintShift(FOwner, Printing);
    const int left = PaintedBar(FBar).Info.ARect.Left + ALeftZero;
    const int right = PaintedBar(FBar).Info.ARect.Right + ALeftZero;
    // The area test comes before the rectangle is stored, so an off-screen summary keeps its
    // previous painted rectangle.
    if (OutsideArea(left, right, ARect))
        return;
    const TRect R(left, y, right, y + 5);
    SetPaintedRect(FBar, R);
    if (CustomDrawn(FOwner, FBar, ACanvas, R))
        return;
    ACanvas.Brush.Color = FBar->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(R);

    // A summary shows no collision: its own outline rules.
    ACanvas.Pen.Color = FBar->BorderColor();
    ACanvas.Pen.Width = FBar->BorderWidth();
    ACanvas.Pen.Style = TPenStyle::psSolid;
    // A summary has no collision or active-copy condition: any copy bar gets the copy outline.
    bool outline = FBar->Border();
    if (!Printing) {
        const TGanttOptionsView* options = FOwner->OptionsView();
        const auto state = [&](TColor AColor) {
            ACanvas.Pen.Color = AColor;
            ACanvas.Pen.Width = 2;
            outline = true;
        };
        if (FBar->Selected())
            state(options->ColorHot());
        if (PaintedBar(FBar).Hot)
            state(options->ColorHotDarker());
        if (FBar->OpIsOpBar())
            state(OpCopyOutlineColor);
    }
    // Without an outline, the pen takes the fill colour, so the polygon shows no separate edge.
    if (!outline) {
        ACanvas.Pen.Color = FBar->Color();
        ACanvas.Pen.Width = 1;
    }
    ACanvas.Polygon({TPoint(left, y), TPoint(right, y), TPoint(right, y + 10), TPoint(right - 5, y + 5),
                     TPoint(left + 5, y + 5), TPoint(left, y + 10)});
    // Texts are placed against the whole row band rather than the thin strip; summaries get no
    // lock icon or resize arrows.
    DrawBarTexts(ACanvas, FBar, TRect(left, band.Top, right, band.Bottom), FOwner);
    ACanvas.Pen.Width = 1;
}

// --- Progress bar ------------------------------------------------------------------------------

void TProgressBarDrawer::Draw(TCanvas& ACanvas, TRect& ARect, int ALeftZero, bool Printing, bool PrintFixedSymbol)
{
    if (!FBar || !FBar->Row())
        return;
    TRect R;
    // A progress bar is placed in the progress band with its own height; shadow progress bars use
    // the same band.
    if (!PlaceInBand(FOwner, FBar, ACanvas, ARect, ALeftZero, Printing, true, FBar->Height(), R))
        return;
    ACanvas.Brush.Color = OpFill(FBar, FBar->Color());
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(R);
    if (SetOutlinePen(ACanvas, FOwner, FBar, Printing, true))
        FrameSides(ACanvas, R);
    if (CriticalMarked(FOwner, FBar))
        DrawCriticalPathFrame(FOwner, ACanvas, R);
    FinishBar(ACanvas, FOwner, FBar, ARect, R, Printing, PrintFixedSymbol);
}

// --- Milestone ---------------------------------------------------------------------------------

void TMileStoneBarDrawer::Draw(TCanvas& ACanvas, TRect& ARect, int ALeftZero, bool Printing, bool PrintFixedSymbol)
{
    auto* bar = static_cast<TGanttMileStoneBar*>(FBar);
    if (!bar || !bar->Row())
        return;
    TGanttRow* row = bar->Row();
    if (!Printing && !FOwner->Drawer()->Layout().Get(row).Drawed)
        return;
    const TRect band = FOwner->Drawer()->Layout().Get(row).TableRect;
    const int shift = PrintShift(FOwner, Printing);
    const int top = band.Top + 1 + shift;
    const int bottom = band.Bottom - 1 + shift;
    const int x = ALeftZero + PaintedBar(bar).Info.ARect.Left;
    // The milestone is tested as a 16-pixel span starting at x before its rectangle is stored.
    if (OutsideArea(x, x + 16, ARect))
        return;
    const TRect R(x, top, x + 16, bottom);
    SetPaintedRect(bar, R);
    if (CustomDrawn(FOwner, bar, ACanvas, R))
        return;
    const int h = R.Height();
    // A picture is scaled to a square of min(16, h), centred in the 16-pixel box. With h 22 it
    // fills 16 pixels at top+3; with h 10 it is 10 pixels at x+3.
    if (!bar->Picture().Empty()) {
        const int s = std::min(16, h);
        const int sx = x + (16 - s) / 2;
        const int sy = top + (h - s) / 2;
        ACanvas.StretchDrawPicture(TRect(sx, sy, sx + s, sy + s), bar->Picture());
        ACanvas.Pen.Style = TPenStyle::psSolid;
    } else {
        ACanvas.Brush.Color = OpFill(bar, bar->Color());
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        // Without a picture, the diamond is centred vertically in R, unlike the milestone task
        // bar's upper-third position.
        DrawMilestoneDiamond(ACanvas, FOwner, bar, Printing, x, top + h / 2, std::min(band.Height(), 16));
    }
    FinishBar(ACanvas, FOwner, bar, ARect, R, Printing, PrintFixedSymbol);
}

// --- Text bar ----------------------------------------------------------------------------------

namespace {

// The rectangle of a multi-row bar: from its offset in the row, its own height, by date or
// by its own width.
TRect MultiRowRect(const TGanttChart* AOwner, const TGanttBaseBar* ABar, int ALeftZero, bool APrinting, int AHeight)
{
    // The layout already holds the row's top plus the offset, also for rows above the area,
    // which keep no band of their own.
    const int top = PaintedBar(ABar).Info.ARect.Top + 1 + PrintShift(AOwner, APrinting);
    const int left = PaintedBar(ABar).Info.ARect.Left + ALeftZero;
    // In bwmByWidth mode, the right edge is the left edge plus the bar's own Width; otherwise it
    // comes from the layout's right edge.
    const int right = ABar->WidthMode() == TBarWidthMode::bwmByWidth ? left + ABar->Width()
                                                                      : PaintedBar(ABar).Info.ARect.Right + ALeftZero;
    // The height is the bar's own, not the row's, so the rectangle can extend past its row.
    return TRect(left, top, right, top + AHeight);
}

} // namespace

void TTextBarDrawer::Draw(TCanvas& ACanvas, TRect& ARect, int ALeftZero, bool Printing, bool PrintFixedSymbol)
{
    auto* bar = static_cast<TGanttTextBar*>(FBar);
    // Multi-row bars are drawn only when the layout marks them visible.
    if (!bar || !bar->Row() || !PaintedBar(bar).Info.AVisible)
        return;
    const TRect R = MultiRowRect(FOwner, bar, ALeftZero, Printing, bar->Height());
    if (OutsideArea(R.Left, R.Right, ARect))
        return;
    SetPaintedRect(bar, R);
    if (CustomDrawn(FOwner, bar, ACanvas, R))
        return;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    // A transparent text bar is not filled; only its texts and outline are drawn.
    if (!bar->Transparent()) {
        ACanvas.Brush.Color = OpFill(bar, bar->Color());
        ACanvas.FillRect(R);
    }
    {
        // The clip holds only inside this block, so titles and wrapped text cannot spill out of R;
        // the outline and finish below are drawn unclipped.
        TDrawerClip clip(*FOwner->Drawer(), R, ACanvas);
        if (bar->Transparent())
            ACanvas.Brush.Style = TBrushStyle::bsClear;
        // t is where the body text starts. Without a title it is R.Top; with one, it is one line
        // height of "A" plus 8 below R.Top.
        int t = 0;
        if (bar->ShowTitle()) {
            AssignCanvasFont(ACanvas, bar->TitleFont());
            ACanvas.Brush.Style = TBrushStyle::bsClear;
            ACanvas.TextOut(R.Left + 8, R.Top + 8, bar->Title());
            ACanvas.Pen.Color = bar->TitleFont().Color;
            t = ACanvas.TextHeight(QStringLiteral("A")) + 8;
        }
        AssignCanvasFont(ACanvas, bar->Font());
        ACanvas.Brush.Style = TBrushStyle::bsClear;
        // The body is inset 8 pixels at left, right and bottom.
        DrawWrappedText(ACanvas, TRect(R.Left + 8, R.Top + t, R.Right - 8, R.Bottom - 8), bar->Text(), 0, 0);
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
    }
    if (SetOutlinePen(ACanvas, FOwner, bar, Printing, true))
        FrameSides(ACanvas, R);
    FinishBar(ACanvas, FOwner, bar, ARect, R, Printing, PrintFixedSymbol);
}

// --- Image bar ---------------------------------------------------------------------------------

void TImageBarDrawer::Draw(TCanvas& ACanvas, TRect& ARect, int ALeftZero, bool Printing, bool PrintFixedSymbol)
{
    auto* bar = static_cast<TGanttImageBar*>(FBar);
    if (!bar || !bar->Row() || !PaintedBar(bar).Info.AVisible)
        return;
    TRect R = MultiRowRect(FOwner, bar, ALeftZero, Printing, bar->Height());
    const TPicture& picture = bar->Picture();
    // A proportional picture sets the height from the width. A width of 200 with a 400 by 100
    // picture gives a height of 50. A picture of width 0 keeps the bar's own height.
    if (bar->Proportional() && picture.Width() > 0)
        R.Bottom = R.Top + RoundHalfEven(static_cast<double>(R.Width()) * picture.Height() / picture.Width());
    if (OutsideArea(R.Left, R.Right, ARect))
        return;
    SetPaintedRect(bar, R);
    if (CustomDrawn(FOwner, bar, ACanvas, R))
        return;
    if (!picture.Empty())
        ACanvas.StretchDrawPicture(R, picture);
    if (SetOutlinePen(ACanvas, FOwner, bar, Printing, true))
        FrameSides(ACanvas, R);
    FinishBar(ACanvas, FOwner, bar, ARect, R, Printing, PrintFixedSymbol);
}

// --- Shadow bars -------------------------------------------------------------------------------

namespace {

// Places a shadow bar, as high as its row, in the row's task or progress band and fills it;
// false when the bar is not shown.
bool FillShadowBar(TGanttChart* AOwner, TGanttBaseBar* ABar, TCanvas& ACanvas, const TRect& ARect, int ALeftZero,
                   bool Printing, bool AProgressBand, TRect& R)
{
    // A shadow bar requests its row's full height from the band adjustment rather than its own
    // height.
    if (!ABar || !ABar->Row() ||
        !PlaceInBand(AOwner, ABar, ACanvas, ARect, ALeftZero, Printing, AProgressBand, ABar->Row()->Height(), R))
        return false;
    ACanvas.Brush.Color = ABar->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(R);
    return true;
}

} // namespace

void TShadowTaskBarDrawer::Draw(TCanvas& ACanvas, TRect& ARect, int ALeftZero, bool Printing, bool)
{
    TRect R;
    if (!FillShadowBar(FOwner, FBar, ACanvas, ARect, ALeftZero, Printing, false, R))
        return;
    // Its own pen: whatever the previous drawing left would make the outline random.
    ACanvas.Pen.Color = FBar->BorderColor();
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    FrameSides(ACanvas, R);
}

void TShadowProgressBarDrawer::Draw(TCanvas& ACanvas, TRect& ARect, int ALeftZero, bool Printing, bool)
{
    TRect R;
    // A shadow progress bar is only filled, with no outline, texts or finish.
    FillShadowBar(FOwner, FBar, ACanvas, ARect, ALeftZero, Printing, true, R);
}

// --- Shared routines ---------------------------------------------------------------------------

void DrawBarLockIcon(TCanvas& ACanvas, const TGanttBaseBar* ABar)
{
    // The lock icon sits at the top-left of the painted rectangle; a copy bar gets the LOCKEDRED
    // picture.
    if (!ABar->Locked())
        return;
    const TRect& r = PaintedBar(ABar).Rect;
    DrawResourcePNG(ACanvas, ABar->OpIsOpBar() ? QStringLiteral("LOCKEDRED") : QStringLiteral("LOCKEDBLACK"), r.Left,
                    r.Top, 16, 16);
}

void DrawCriticalPathFrame(const TGanttChart* AOwner, TCanvas& ACanvas, const TRect& ARect)
{
    // The frame is drawn with a 1-pixel pen as pairs of lines one pixel apart inside each side,
    // which gives a two-pixel band along every edge.
    UseCriticalPathPen(ACanvas, AOwner, 1);
    const int L = ARect.Left, T = ARect.Top, Rt = ARect.Right, B = ARect.Bottom;
    const auto line = [&](int x1, int y1, int x2, int y2) {
        ACanvas.MoveTo(x1, y1);
        ACanvas.LineTo(x2, y2);
    };
    line(L + 1, T + 1, Rt - 1, T + 1);
    line(L + 1, T + 2, Rt - 2, T + 2);
    line(Rt - 2, T, Rt - 2, B);
    line(Rt - 1, T, Rt - 1, B);
    line(L + 2, T, L + 2, B);
    line(L + 1, T, L + 1, B);
    line(L + 1, B - 1, Rt - 1, B - 1);
    line(L + 1, B - 2, Rt - 1, B - 2);
    ACanvas.Pen.Style = TPenStyle::psSolid;
}

namespace {

const TGanttTaskBar* AsTaskBar(const TGanttBaseBar* ABar)
{
    // Any bar type other than a task bar, or a null bar, gives null, so the buffer, glyph and
    // shape routines return without drawing.
    return ABar && ABar->BarType() == TGanttBarType::btTaskBar ? static_cast<const TGanttTaskBar*>(ABar) : nullptr;
}

int BufferLeftEnd(const TGanttChart* AOwner, const TGanttTaskBar* ABar, int AXOffset)
{
    // The end of the left buffer is capped at the bar's end date: start 10, end 15 and buffer 7
    // give 15, so the hatching never passes the bar.
    return XOfDate(AOwner, AXOffset, std::min(ABar->StartDate() + ABar->BufferTimeLeft(), ABar->EndDate()));
}

int BufferRightStart(const TGanttChart* AOwner, const TGanttTaskBar* ABar, int AXOffset)
{
    // The start of the right buffer is floored at the bar's start date in the same way.
    return XOfDate(AOwner, AXOffset, std::max(ABar->EndDate() - ABar->BufferTimeRight(), ABar->StartDate()));
}

int GlyphWidth(const TRect& ARect, const TPicture& APicture)
{
    // Keeps the picture's aspect at the bar's height: R height 18 with a 32 by 16 picture gives
    // 36. The callers skip glyphs of height 0 before calling this.
    return RoundHalfEven(static_cast<double>(ARect.Height()) * APicture.Width() / APicture.Height());
}

} // namespace

void DrawBufferTimeLeft(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, int AXOffset,
                        const TGanttChart* AOwner)
{
    const TGanttTaskBar* bar = AsTaskBar(ABar);
    // Written as !(x > 0), the test skips zero and negative buffers alike.
    if (!bar || !(bar->BufferTimeLeft() > 0))
        return;
    // The hatch uses bsBDiagonal with the bar's colour and white, from the bar's left edge to the
    // end of the buffer.
    FillHatchedRect(ACanvas, TRect(ARect.Left, ARect.Top, BufferLeftEnd(AOwner, bar, AXOffset), ARect.Bottom),
                    TBrushStyle::bsBDiagonal, bar->Color(), clWhite);
}

void DrawBufferTimeRight(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, int AXOffset,
                         const TGanttChart* AOwner)
{
    const TGanttTaskBar* bar = AsTaskBar(ABar);
    if (!bar || !(bar->BufferTimeRight() > 0))
        return;
    FillHatchedRect(ACanvas, TRect(BufferRightStart(AOwner, bar, AXOffset), ARect.Top, ARect.Right, ARect.Bottom),
                    TBrushStyle::bsBDiagonal, bar->Color(), clWhite);
}

void DrawStartGlyph(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, int AXOffset,
                    const TGanttChart* AOwner)
{
    const TGanttTaskBar* bar = AsTaskBar(ABar);
    if (!bar || bar->StartGlyph().Height() == 0)
        return;
    // The start glyph begins where the left buffer ends; the end glyph ends where the right buffer
    // begins.
    const int x = BufferLeftEnd(AOwner, bar, AXOffset);
    ACanvas.StretchDrawPicture(TRect(x, ARect.Top, x + GlyphWidth(ARect, bar->StartGlyph()), ARect.Bottom),
                               bar->StartGlyph());
}

void DrawEndGlyph(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, int AXOffset,
                  const TGanttChart* AOwner)
{
    const TGanttTaskBar* bar = AsTaskBar(ABar);
    if (!bar || bar->EndGlyph().Height() == 0)
        return;
    const int x = BufferRightStart(AOwner, bar, AXOffset);
    ACanvas.StretchDrawPicture(TRect(x - GlyphWidth(ARect, bar->EndGlyph()), ARect.Top, x, ARect.Bottom),
                               bar->EndGlyph());
}

void DrawStartShape(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, TBarShape AShape,
                    TCellHorzAlign AAlignment, const TGanttChart*, int, TColor AColor)
{
    if (!AsTaskBar(ABar))
        return;
    const int h = ARect.Height();
    // Shapes are h by h squares. By default they are centred on the left edge; chaLeft puts them
    // wholly outside and chaRight wholly inside. With Left 100 and h 16 these give 92 to 108, 84
    // to 100 and 100 to 116.
    int left = ARect.Left - h / 2;
    if (AAlignment == TCellHorzAlign::chaLeft)
        left = ARect.Left - h;
    else if (AAlignment == TCellHorzAlign::chaRight)
        left = ARect.Left;
    DrawBarShape(ACanvas, TRect(left, ARect.Top, left + h, ARect.Top + h), AShape, AColor);
}

void DrawEndShape(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, TBarShape AShape,
                  TCellHorzAlign AAlignment, const TGanttChart*, int, TColor AColor)
{
    if (!AsTaskBar(ABar))
        return;
    const int h = ARect.Height();
    // The end shape mirrors this: centred by default, wholly inside for chaLeft, wholly outside
    // for chaRight.
    int right = ARect.Right + h / 2;
    if (AAlignment == TCellHorzAlign::chaLeft)
        right = ARect.Right;
    else if (AAlignment == TCellHorzAlign::chaRight)
        right = ARect.Right + h;
    DrawBarShape(ACanvas, TRect(right - h, ARect.Top, right, ARect.Top + h), AShape, AColor);
}

QString ExpandBarTextTemplate(const TGanttBaseBar* ABar, const QString& ATemplate)
{
    // Without a '[', or without a bar and row, the template comes back unchanged.
    if (!ATemplate.contains(QLatin1Char('[')) || !ABar || !ABar->Row())
        return ATemplate;
    const TGanttRow* row = ABar->Row();
    QString s = ATemplate;
    if (const TCustomGanttChart* chart = ABar->Owner()) {
        const TGanttColumns* columns = chart->Columns();
        // Every visible column with a non-empty key has all occurrences of that key replaced by
        // the row's cell text at the same index, or by nothing when the row has fewer cells.
        for (int i = 0; i < columns->Count(); ++i) {
            const TGanttColumn* column = columns->Items(i);
            if (!column->Visible() || column->BarTextKey().isEmpty())
                continue;
            const TGanttCell* cell = i < row->CellCount() ? row->Cells(i) : nullptr;
            s.replace(column->BarTextKey(), cell ? cell->Text() : QString());
        }
    }
    const TLocaleDateFormats& formats = LocaleDateFormats();
    const auto shortDate = [&](TDateTime d) { return formats.Locale.toString(ToQDate(d), formats.ShortDateFormat); };
    const TDateTime start = ABar->StartDate();
    const TDateTime end = ABar->EndDate();
    // The fixed keys are replaced by: the start date and the date one day before EndDate in the
    // locale's short format; the row number; end minus start and the effective duration, each cast
    // to a whole number (2.75 becomes 2); and "KW " with the QDate week numbers.
    s.replace(QStringLiteral("[Balkenanfang]"), shortDate(start));
    s.replace(QStringLiteral("[Balkenende]"), shortDate(end - 1));
    s.replace(QStringLiteral("[Vorgangsnummer]"), row->Number());
    s.replace(QStringLiteral("[Dauer]"), QString::number(static_cast<qint64>(end - start)));
    s.replace(QStringLiteral("[DauerAt]"), QString::number(static_cast<qint64>(ABar->GetEffectiveDuration())));
    s.replace(QStringLiteral("[BalkenanfangKW]"), QStringLiteral("KW %1").arg(ToQDate(start).weekNumber()));
    // Subtracting 0.01 from the end means an end at exactly midnight is counted in the week of the
    // day before.
    s.replace(QStringLiteral("[BalkenendeKW]"), QStringLiteral("KW %1").arg(ToQDate(end - 0.01).weekNumber()));
    return s;
}

TBarDisplayTexts GetBarDisplayTexts(const TGanttBaseBar* ABar)
{
    TBarDisplayTexts texts;
    const TGanttTextSettings t = ABar->TextSettings();
    QString name, duration;
    bool known = false;
    if (const TGanttTaskBar* task = AsTaskBar(ABar)) {
        name = task->TaskNameText();
        duration = task->DurationText();
        known = true;
    } else if (ABar->BarType() == TGanttBarType::btSummaryBar) {
        const auto* summary = static_cast<const TGanttSummaryBar*>(ABar);
        name = summary->TaskNameText();
        duration = summary->DurationText();
        known = true;
    }
    // Task and summary bars may swap the stored text for their name or duration text; when both
    // flags are set, the duration wins. Every result is expanded as a template.
    const auto pick = [&](const QString& AStored, bool ATaskName, bool ADuration) {
        QString text = AStored;
        if (known && ATaskName)
            text = name;
        if (known && ADuration)
            text = duration;
        return ExpandBarTextTemplate(ABar, text);
    };
    texts.Top = pick(t.TextTop, t.TextTopTaskName, t.TextTopDurationText);
    texts.Bottom = pick(t.TextBottom, t.TextBottomTaskName, t.TextBottomDurationText);
    texts.Left = pick(t.TextLeft, t.TextLeftTaskName, t.TextLeftDurationText);
    texts.Right = pick(t.TextRight, t.TextRightTaskName, t.TextRightDurationText);
    texts.Center = pick(t.TextCenter, t.TextCenterTaskName, t.TextCenterDurationText);
    return texts;
}

void DrawBarTexts(TCanvas& ACanvas, const TGanttBaseBar* ABar, const TRect& ARect, const TGanttChart*)
{
    TBarDisplayTexts texts = GetBarDisplayTexts(ABar);
    // When all five texts are empty, nothing is drawn and the canvas font is left as it was.
    if (texts.Top.isEmpty() && texts.Bottom.isEmpty() && texts.Left.isEmpty() && texts.Right.isEmpty() &&
        texts.Center.isEmpty())
        return;
    AssignCanvasFont(ACanvas, ABar->TextSettings().Font());
    const int W = ARect.Width();
    const int H = ARect.Height();
    // Each text is measured and drawn only as far as it can show from where it stands (a task
    // name may be megabytes long).
    const int middle = ARect.Left + W / 2;
    for (QString* text : {&texts.Top, &texts.Center, &texts.Bottom})
        *text = ShownLinePart(ACanvas, *text, middle, TLineAnchor::laMiddle);
    // The centre text's size sets how far the left and right texts, and the top and bottom texts,
    // must stay clear of it.
    const int cw = texts.Center.isEmpty() ? 0 : GetRichTextWidth(ACanvas, texts.Center);
    const int ch = texts.Center.isEmpty() ? 0 : ACanvas.TextHeight(texts.Center);
    // The left text is anchored at its end, 2 pixels left of either the bar or the centre text,
    // whichever is further left. The right text is anchored at its start in the same way on the
    // other side.
    texts.Left = ShownLinePart(ACanvas, texts.Left, std::min(ARect.Left - 2, middle - cw / 2 - 2), TLineAnchor::laEnd);
    texts.Right = ShownLinePart(ACanvas, texts.Right, std::max(ARect.Right + 2, middle + (cw - cw / 2) + 2),
                                TLineAnchor::laStart);
    const auto out = [&](const QString& AText, auto APlace) {
        if (AText.isEmpty())
            return;
        const int tw = GetRichTextWidth(ACanvas, AText);
        const int th = ACanvas.TextHeight(AText);
        const TPoint p = APlace(tw, th);
        // Style codes of one text do not reach the next.
        const TFontStyles style = ACanvas.Font.Style;
        const TColor color = ACanvas.Font.Color;
        ACanvas.Brush.Style = TBrushStyle::bsClear;
        DrawRichTextLine(ACanvas, p.X, p.Y, AText);
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        ACanvas.Font.Style = style;
        ACanvas.Font.Color = color;
    };
    out(texts.Top, [&](int tw, int th) {
        // The top text goes 2 pixels above the bar, or above the centre text if that is higher.
        // With Top 40, H 18, th 14 and ch 14, the choice is between 24 and 40, so it goes at 24.
        return TPoint(ARect.Left + W / 2 - tw / 2, std::min(ARect.Top - th - 2, ARect.Top + H / 2 - ch / 2 - 2));
    });
    out(texts.Center, [&](int tw, int th) { return TPoint(ARect.Left + W / 2 - tw / 2, ARect.Top + H / 2 - th / 2); });
    // The bottom text goes 2 pixels below the bar, or below the centre text if that is lower. With
    // Top 40, Bottom 58, H 18 and ch 14 (14/1.4 = 10), the choice is between 60 and 54, so it goes
    // at 60.
    out(texts.Bottom, [&](int tw, int) {
        return TPoint(ARect.Left + W / 2 - tw / 2,
                      std::max(ARect.Bottom + 2, ARect.Top + H / 2 - ch / 2 + RoundHalfEven(ch / 1.4) + 2));
    });
    // With Left 100, W 200, cw 40 and tw 30, the left text starts at min(68, 148), which is 68.
    out(texts.Left, [&](int tw, int th) {
        return TPoint(std::min(ARect.Left - tw - 2, ARect.Left + W / 2 - cw / 2 - tw - 2), ARect.Top + H / 2 - th / 2);
    });
    out(texts.Right, [&](int, int th) {
        return TPoint(std::max(ARect.Right + 2, ARect.Left + W / 2 + (cw - cw / 2) + 2), ARect.Top + H / 2 - th / 2);
    });
}

void DrawBarResizerArrows(TCanvas& ACanvas, const TRect&, const TRect& R, int ACode)
{
    // Codes outside 1 to 11 draw nothing.
    if (ACode < 1 || ACode > 11)
        return;
    // The arrows are filled in the current pen colour, which is the outline colour the bar was
    // drawn with.
    ACanvas.Brush.Color = ACanvas.Pen.Color;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    const int pw = ACanvas.Pen.Width;
    // xm and ym are the top-left corner of a 12-pixel box centred on R, used for the vertical and
    // horizontal pairs.
    const int xm = R.Left + R.Width() / 2 - 6;
    const int ym = R.Top + R.Height() / 2 - 6;
    const auto horizontalPair = [&](int ARightAt, int ALeftAt) {
        ArrowRight(ACanvas, ARightAt, ym);
        ArrowLeft(ACanvas, ALeftAt, ym);
    };
    const auto verticalPair = [&](int AUpAt, int ADownAt) {
        ArrowUp(ACanvas, xm, AUpAt);
        ArrowDown(ACanvas, xm, ADownAt);
    };
    // Code 1 puts an outward right arrow just past the right edge and a left arrow just inside it;
    // code 2 does the same at the left edge. Codes 3 and 4 do this vertically at the top and
    // bottom edges. Codes 5 to 8 fill an 8-pixel corner triangle at the top-right, bottom-right,
    // bottom-left and top-left. Code 9 points outward from both side edges, code 10 from both top
    // and bottom, and code 11 does both.
    switch (ACode) {
    case 1:
        horizontalPair(R.Right + 2, R.Right - pw - 7);
        break;
    case 2:
        horizontalPair(R.Left + 2, R.Left - pw - 7);
        break;
    case 3:
        verticalPair(R.Top - pw - 7, R.Top + pw);
        break;
    case 4:
        verticalPair(R.Bottom - pw - 7, R.Bottom + pw);
        break;
    case 5:
        ACanvas.Polygon({TPoint(R.Right - 8, R.Top), TPoint(R.Right, R.Top), TPoint(R.Right, R.Top + 8)});
        break;
    case 6:
        ACanvas.Polygon({TPoint(R.Right - 8, R.Bottom), TPoint(R.Right, R.Bottom), TPoint(R.Right, R.Bottom - 8)});
        break;
    case 7:
        ACanvas.Polygon({TPoint(R.Left + 8, R.Bottom), TPoint(R.Left, R.Bottom), TPoint(R.Left, R.Bottom - 8)});
        break;
    case 8:
        ACanvas.Polygon({TPoint(R.Left + 8, R.Top), TPoint(R.Left, R.Top), TPoint(R.Left, R.Top + 8)});
        break;
    case 9:
        horizontalPair(R.Right + 2, R.Left - pw - 7);
        break;
    case 10:
        verticalPair(R.Top - pw - 7, R.Bottom + pw);
        break;
    case 11:
        horizontalPair(R.Right + 2, R.Left - pw - 7);
        verticalPair(R.Top - pw - 7, R.Bottom + pw);
        break;
    default:
        break;
    }
}
