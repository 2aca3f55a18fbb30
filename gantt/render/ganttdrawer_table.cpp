// The chart-area painter: row bands, calendar shading, grid lines, exception captions and
// date lines of the Gantt view.

#include <algorithm>
#include <climits>

#include "ganttbardrawer.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcalendars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttconsts.h"
#include "ganttdatacontroller.h"
#include "ganttdatelines.h"
#include "ganttdatetext.h"
#include "ganttdrawer.h"
#include "ganttdrawutils.h"
#include "ganttlayout.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "mathutil.h"

namespace {

using tm_ = TGanttChartTimeMode;

int ClipBottom(const TRect& AClip)
{
    // NoClipRect means there is no clip at all; INT_MAX makes every comparison against the limit
    // pass.
    return AClip == TGanttDrawer::NoClipRect ? INT_MAX : AClip.Bottom;
}

int ClipRight(const TRect& AClip)
{
    return AClip == TGanttDrawer::NoClipRect ? INT_MAX : AClip.Right;
}

// Draws a line across the whole width of the area at AY.
void HorizontalLine(TCanvas& ACanvas, const TRect& AArea, int AY)
{
    ACanvas.MoveTo(AArea.Left, AY);
    ACanvas.LineTo(AArea.Right, AY);
}

} // namespace

// A row that is partly selected is drawn 20 luma steps darker on screen. Printing, or a colour
// that IsPositiveRGB rejects, keeps the row's own colour.
TColor TTableDrawer::RowBandColor(const TGanttRow* ARow, bool APrinting) const
{
    const TColor color = ARow->Color();
    if (!APrinting && IsPositiveRGB(color) && FOwner->Selection()->SelectedPartial(ARow))
        return ColorAdjustLuma(color, -20);
    return color;
}

void TTableDrawer::InitExceptionDrawInfo()
{
    // This list is cleared on every background paint; the reserved capacity is only a starting
    // size.
    ExceptionsDrawInfo.clear();
    ExceptionsDrawInfo.reserve(100);
}

void TTableDrawer::InitVertLinePos()
{
    VertLinePos.clear();
    VertLinePos.reserve(300);
}

TCustomTimeAxisView* TTableDrawer::Axis() const
{
    // FAxis, when set, takes the place of the chart view as the time axis; FirstRow follows the
    // same choice.
    return FAxis ? FAxis : FOwner->GanttChartView();
}

int TTableDrawer::FirstRow() const
{
    return FAxis ? FGanttDrawer->AOATopRowIndex() : FGanttDrawer->TopRowIndex();
}

void TTableDrawer::Draw(const TRect& ARect, TCanvas& ACanvas, bool APrinting)
{
    // The background comes first: it lays down the row bands, shading and grid that everything
    // below paints over.
    DrawBackground(ARect, ACanvas, APrinting);
    const TRect& a = ARect;
    const int off = FGanttDrawer->SMOOTHSCROLLOFFSET;

    // The bar layout comes before the date lines.
    LayoutBars(TRect(a.Left, a.Top, a.Right, FGanttDrawer->WalkedRowsBottom(a)));
    // Date lines appear only on screen, and they come before the bars so that bars lie over them.
    if (!APrinting)
        DrawDateLines(ACanvas, a, off);
    // Regular bars are painted first, then connections over them, then operation bars over the
    // connections.
    DrawBars(ACanvas, a, false, off);
    FGanttDrawer->DrawRowDragMarker(ACanvas, false);
    // Connections are printed only when FPrintConnections is set. Two passes share one vector:
    // first the links near the area, then every operation connection of the data controller.
    if (!APrinting || FGanttDrawer->FPrintConnections) {
        std::vector<TBarConnection*> links;
        GetConnectionsNearArea(links);
        DrawConnections(ACanvas, links, APrinting, off, a);
        const TGanttDataController* controller = FOwner->DataController();
        links.clear();
        for (int i = 0; i < controller->OpConnectionsCount(); ++i)
            links.push_back(controller->GetOpConnection(i));
        DrawConnections(ACanvas, links, APrinting, off, a);
    }
    // The draft connection is drawn before the operation bars, which therefore cover it.
    FGanttDrawer->DrawDraftConnection(ACanvas, a, off, true);
    DrawBars(ACanvas, a, true, off);
    // Drafts are painted last, above everything else.
    DrawDrafts(ACanvas, a, APrinting, off);
}

void TTableDrawer::DrawBackground(const TRect& ARect, TCanvas& ACanvas, bool APrinting)
{
    const TRect& a = ARect;
    TCustomTimeAxisView* view = Axis();
    const TGanttOptionsView* options = FOwner->OptionsView();
    const int off = FGanttDrawer->SMOOTHSCROLLOFFSET;
    const TRect clip = FGanttDrawer->GetClipRect();

    ACanvas.Pen.Color = options->GridLineColor();
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    ACanvas.Brush.Color = FOwner->Color();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    // The chart colour shows wherever no row band reaches.
    ACanvas.FillRect(a);
    // Both buffers are filled again below: the base calendar walk records the unit lefts, and each
    // walk appends exception rectangles.
    InitExceptionDrawInfo();
    InitVertLinePos();

    // Row bands.
    struct TBand {
        TGanttRow* Row;
        int Top;
        int Bottom;
    };
    std::vector<TBand> bands;
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const int rowsBottom = FGanttDrawer->WalkedRowsBottom(a);
    int y = a.Top;
    // Rows are walked from FirstRow, clamped to 0, until the bands pass the walked bottom; hidden
    // and folded rows take no space. Each band is stored as the row's TableRect and kept for the
    // shading and grid passes.
    for (size_t i = static_cast<size_t>(std::max(FirstRow(), 0)); i < rows.size() && y < rowsBottom;
         ++i) {
        TGanttRow* row = rows[i];
        if (!row->Visible() || row->Folded())
            continue;
        const TRect band(a.Left, y, a.Right, y + row->Height());
        FGanttDrawer->Layout().Row(row).TableRect = band;
        FGanttDrawer->NoteRowDrawn(row);
        ACanvas.Brush.Color = RowBandColor(row, APrinting);
        ACanvas.FillRect(band);
        bands.push_back({row, band.Top, band.Bottom});
        y = band.Bottom;
    }

    // Shading of the base calendar over the whole area, then of the rows' own calendars;
    // rectangles are collected first and each merged run filled once.
    const int limit = std::min(a.Right, ClipRight(clip));
    // The base calendar is walked once over the whole area height, recording unit lefts, and its
    // rectangles are filled before any row's.
    WalkTimeAxis(a, off, limit, FOwner->BaseCalendar(), true, a.Top, a.Bottom, true);
    FillExceptions(ACanvas, false, 0);
    // Rectangles from this index on belong to row calendars, so the second fill starts here.
    const size_t rowExceptions = ExceptionsDrawInfo.size();
    for (const TBand& band : bands) {
        TGanttRowCalendar* calendar = band.Row->RowCalendar();
        if (!calendar)
            continue;
        // A calendar of its own that ignores the base calendar wipes the base shading.
        if (!calendar->UseBaseCalendar()) {
            ACanvas.Brush.Color = RowBandColor(band.Row, APrinting);
            ACanvas.Brush.Style = TBrushStyle::bsSolid;
            ACanvas.FillRect(TRect(a.Left, band.Top, a.Right, band.Bottom));
        }
        // Row calendars are walked without recording units, so VertLinePos holds each unit once,
        // and their rectangles span only the row band.
        WalkTimeAxis(a, off, limit, calendar, false, band.Top, band.Bottom, false);
    }
    // Row shading is filled after the wipes above, so it lies over the row's band colour.
    FillExceptions(ACanvas, true, rowExceptions);

    // Unit lines, then the row lines.
    ACanvas.Pen.Color = options->GridLineColor();
    // A vertical line goes at every unit left that the base walk recorded, down the full area
    // height.
    if (options->ShowVerticalGridLines())
        for (int x : VertLinePos) {
            ACanvas.MoveTo(x, a.Top);
            ACanvas.LineTo(x, a.Bottom);
        }
    const TProgressBarView* progress = view->ProgressBarView();
    const int clipBottom = ClipBottom(clip);
    y = a.Top;
    bool first = true;
    // The first band's top line takes the border colour and later ones the grid colour. The walk
    // stops at the first band whose top is below the area or the clip.
    for (const TBand& band : bands) {
        if (!(band.Top < a.Bottom && band.Top < clipBottom))
            break;
        ACanvas.Pen.Color = first ? options->GridLineBorderColor() : options->GridLineColor();
        HorizontalLine(ACanvas, a, band.Top);
        // The split line belongs to a progress band in use: rows without a progress bar are
        // ruled once.
        if (progress->ShowProgressBars() && progress->ShowGridProgressSplitLine() && band.Row &&
            (band.Row->BarCount({TGanttBarType::btProgressBar}) > 0 ||
             band.Row->OpBarCount({TGanttBarType::btProgressBar}) > 0)) {
            int top = band.Top;
            int bottom = band.Bottom;
            // GetSplitLinePos takes top and bottom by reference; working on copies keeps the band
            // intact.
            const int split = progress->GetSplitLinePos(top, bottom);
            ACanvas.Pen.Color = options->GridProgressSplitLineColor();
            HorizontalLine(ACanvas, a, split);
        }
        y = band.Bottom;
        first = false;
    }
    // A closing border line goes at the bottom of the last band ruled; with no bands it falls on
    // the area top.
    ACanvas.Pen.Color = options->GridLineBorderColor();
    HorizontalLine(ACanvas, a, y);

    // Captions are written last, over the shading and the grid lines.
    DrawExceptionCaptions(ACanvas);
}

namespace {

using bt_ = TGanttBarType;

// Bars of these kinds are the only ones DrawBars paints from rows above the area, when their
// rectangle reaches into it.
bool IsMultiRowKind(TGanttBarType AType)
{
    return AType == bt_::btTextBar || AType == bt_::btImageBar || AType == bt_::btShadowTaskBar ||
           AType == bt_::btShadowProgressBar;
}

// A row's shadow bars are painted before its other bars, so they lie beneath them.
bool IsShadowKind(TGanttBarType AType)
{
    return AType == bt_::btShadowTaskBar || AType == bt_::btShadowProgressBar;
}

} // namespace

void TTableDrawer::LayoutBar(TGanttBaseBar* ABar, int ATop, int ABottom, bool AVisible, int AMarker)
{
    const TGanttChartView* view = FOwner->GanttChartView();
    const TProgressBarView* progress = view->ProgressBarView();
    // The horizontal extent always comes from the start and end dates. The vertical band starts as
    // the row band and is then narrowed by bar type.
    TRect r(view->GetXFromDate2(ABar->StartDate()), ATop, view->GetXFromDate2(ABar->GetEndDate()), ABottom);
    switch (ABar->BarType()) {
    case bt_::btTaskBar:
        progress->AdjustTaskBarBand(r.Top, r.Bottom, ABar->Height());
        break;
    case bt_::btProgressBar:
        progress->AdjustProgressBarBand(r.Top, r.Bottom, ABar->Height());
        break;
    case bt_::btDcaBar:
        progress->AdjustDcaBarBand(r.Top, r.Bottom, ABar->Height());
        break;
    // With day snapping, a milestone is centred on noon of its start day; otherwise it starts at
    // its start date. It is AMarker wide: 16 gives left = x(noon) - 8 and right = left + 16, and 0
    // leaves a zero-width rectangle.
    case bt_::btMileStoneBar:
        if (FOwner->OptionsSchedule()->SnapToTime() == TSnapToTimeMode::sttDays)
            r.Left = view->GetXFromDate2(ABar->StartDate() + 0.5) - AMarker / 2;
        r.Right = r.Left + AMarker;
        break;
    // Text and image bars sit VerticalRowOffset below the row top and are as tall as the bar. With
    // bwmByWidth their width is fixed; otherwise they run to the end date.
    case bt_::btTextBar:
    case bt_::btImageBar:
        r.Top += ABar->VerticalRowOffset();
        r.Bottom = r.Top + ABar->Height();
        if (ABar->WidthMode() == TBarWidthMode::bwmByWidth)
            r.Right = r.Left + ABar->Width();
        break;
    // Other bar types keep the full row band.
    default:
        break;
    }
    // AVisible is stored with the rectangle, so the bars of folded rows are laid out but not
    // visible.
    SetLaidOutRect(ABar, r, AVisible);
}

void TTableDrawer::LayoutRow(TGanttRow* ARow, bool AOnScreen)
{
    // A folded row has no band of its own.
    if (ARow->Folded()) {
        // Laid out where the nearest unfolded ancestor is, and not shown.
        int top = -1, bottom = -1;
        // Folded ancestors that have parents are passed over, and the walk stops at the first
        // unfolded ancestor or at a top-level one. If that ancestor has no visible index, top and
        // bottom stay -1.
        for (TGanttRow* parent = ARow->Parent(); parent; parent = parent->Parent()) {
            if (parent->Folded() && parent->Parent())
                continue;
            if (parent->VisibleIndex() >= 0) {
                top = RowLayoutTop(parent->VisibleIndex());
                bottom = top + parent->VisibleHeight();
            }
            break;
        }
        for (const auto& bar : ARow->Bars())
            LayoutBar(bar.get(), top, bottom, false, 0);
        return;
    }
    const int top = RowLayoutTop(ARow->VisibleIndex());
    const int bottom = top + ARow->Height();
    // Only rows on screen keep a band: hit testing must not find the others.
    if (AOnScreen) {
        FGanttDrawer->Layout().Row(ARow).TableRect.Top = top;
        FGanttDrawer->Layout().Row(ARow).TableRect.Bottom = bottom;
    }
    // Milestones on screen are as wide as the row is tall, up to 16; off-screen rows get 0.
    const int marker = AOnScreen ? std::min(16, ARow->Height()) : 0;
    for (const auto& bar : ARow->Bars())
        LayoutBar(bar.get(), top, bottom, true, marker);
    for (const auto& bar : ARow->OpBars())
        LayoutBar(bar.get(), top, bottom, true, marker);
}

// Tops of rows FLayoutFirst to FLayoutEnd come from FLayoutTops, which holds one more entry than
// there are rows, ending with the top of FLayoutEnd. Tops further out are extended lazily, one row
// height at a time, and cached until the next LayoutBars.
int TTableDrawer::RowLayoutTop(int AVisibleIndex)
{
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    // Without rows there are no tops, and every row is placed at the area top.
    if (FLayoutTops.empty())
        return FLayoutArea.Top;
    if (AVisibleIndex >= FLayoutFirst && AVisibleIndex <= FLayoutEnd)
        return FLayoutTops[static_cast<size_t>(AVisibleIndex - FLayoutFirst)];
    if (AVisibleIndex > FLayoutEnd) {
        // FTopsBelow[0] is the top of row FLayoutEnd, and each further entry adds the height of
        // the row above it. With FLayoutEnd 10 and a last top of 400, asking for row 12 pushes 400
        // + h(10), then that plus h(11).
        if (FTopsBelow.empty())
            FTopsBelow.push_back(FLayoutTops.back());
        while (FLayoutEnd + static_cast<int>(FTopsBelow.size()) - 1 < AVisibleIndex) {
            const int i = FLayoutEnd + static_cast<int>(FTopsBelow.size()) - 1;
            FTopsBelow.push_back(FTopsBelow.back() + rows[static_cast<size_t>(i)]->VisibleHeight());
        }
        return FTopsBelow[static_cast<size_t>(AVisibleIndex - FLayoutEnd)];
    }
    // FTopsAbove[0] is the top of row FLayoutFirst, and each further entry subtracts the height of
    // the next row up.
    if (FTopsAbove.empty())
        FTopsAbove.push_back(FLayoutTops.front());
    while (FLayoutFirst - static_cast<int>(FTopsAbove.size()) + 1 > AVisibleIndex) {
        const int i = FLayoutFirst - static_cast<int>(FTopsAbove.size());
        FTopsAbove.push_back(FTopsAbove.back() - rows[static_cast<size_t>(i)]->VisibleHeight());
    }
    return FTopsAbove[static_cast<size_t>(FLayoutFirst - AVisibleIndex)];
}

void TTableDrawer::LayoutBars(const TRect& ARect)
{
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const int count = static_cast<int>(rows.size());
    // TopRowIndex is clamped into the row range; with no rows it becomes 0.
    const int first = std::clamp(FGanttDrawer->TopRowIndex(), 0, std::max(count - 1, 0));
    // Rows up to an area's height away are laid out as well: bars reaching into the area
    // from rows above, and links to bars just off screen, need their rectangles. Rows further
    // away are laid out only when a link asks for them, so that a frame costs the same in any
    // size of project.
    const int reach = std::max(ARect.Height(), 0);
    FLayoutArea = ARect;
    FLayoutTops.clear();
    FTopsAbove.clear();
    FTopsBelow.clear();
    FLayoutFirst = FLayoutEnd = first;
    if (count == 0)
        return;

    int y = ARect.Top;
    // The walk goes up from the first row until a full area height lies above the area top.
    while (FLayoutFirst > 0 && y > ARect.Top - reach)
        y -= rows[static_cast<size_t>(--FLayoutFirst)]->VisibleHeight();
    // Rows are then laid out down to an area height below the area bottom, and always at least as
    // far as the first row. With an area from 0 to 500, visible heights of 20 and first 30, the
    // upward walk stops at row 5 with y = -500. This loop then takes rows 5 to 79 and sets
    // FLayoutEnd to 80.
    for (int i = FLayoutFirst; i < count && (i < first || y < ARect.Bottom + reach); ++i) {
        FLayoutTops.push_back(y);
        y += rows[static_cast<size_t>(i)]->VisibleHeight();
        FLayoutEnd = i + 1;
    }
    // The closing entry is the top of row FLayoutEnd, which RowLayoutTop serves too.
    FLayoutTops.push_back(y);

    for (int i = FLayoutFirst; i < FLayoutEnd; ++i) {
        TGanttRow* row = rows[static_cast<size_t>(i)];
        if (!row->Visible())
            continue;
        const int top = FLayoutTops[static_cast<size_t>(i - FLayoutFirst)];
        // A row counts as on screen when it is unfolded and its band overlaps the area.
        LayoutRow(row, !row->Folded() && top < ARect.Bottom && top + row->Height() > ARect.Top);
    }
}

void TTableDrawer::DrawBars(TCanvas& ACanvas, const TRect& ARect, bool AOpBars, int AOffset)
{
    const std::vector<TGanttRow*>& rows = FOwner->VisibleRows();
    const int count = static_cast<int>(rows.size());
    if (count == 0)
        return;
    const int first = std::clamp(FGanttDrawer->TopRowIndex(), 0, count - 1);
    // Progress bars are left out in both passes while the progress view hides them.
    const bool showProgress = FOwner->GanttChartView()->ProgressBarView()->ShowProgressBars();
    // leftZero is the area's left edge shifted by the smooth scroll offset.
    const int leftZero = ARect.Left - AOffset;
    TRect area = ARect;

    const auto paint = [&](TGanttBaseBar* ABar) {
        // In the operation pass, only bars that are active as operation bars, shown as children of
        // a summary, or have an active operation connection are painted.
        if (AOpBars && !(ABar->OpActive() || ABar->ShowAsChildOfSummary() || ABar->OpActiveConn()))
            return;
        if (ABar->BarType() == bt_::btProgressBar && !showProgress)
            return;
        DrawGanttBar(FOwner, ABar, ACanvas, area, leftZero, FGanttDrawer->FPrinting, FGanttDrawer->FPrintFixedLabel);
    };
    const auto barsOf = [&](TGanttRow* ARow) -> const TGanttRow::TBarList& {
        return AOpBars ? ARow->OpBars() : ARow->Bars();
    };

    // Bars that reach into the area from rows above it; rows beyond the layout's reach have
    // no rectangles of this paint.
    int y = ARect.Top;
    // Rows above the first are walked up through one area height, using the rectangles from
    // LayoutBars.
    for (int i = first - 1; i >= 0 && y > ARect.Top - std::max(ARect.Height(), 0); --i) {
        TGanttRow* row = rows[static_cast<size_t>(i)];
        if (!row->Visible() || row->Folded())
            continue;
        y -= row->Height();
        for (const auto& bar : barsOf(row))
            if (IsMultiRowKind(bar->BarType()) && PaintedBar(bar).Info.ARect.Bottom > ARect.Top)
                paint(bar.get());
    }
    y = ARect.Top;
    const int rowsBottom = FGanttDrawer->WalkedRowsBottom(ARect);
    // The main walk stops at the walked bottom; hidden and folded rows take no space.
    for (int i = first; i < count && y < rowsBottom; ++i) {
        TGanttRow* row = rows[static_cast<size_t>(i)];
        if (!row->Visible() || row->Folded())
            continue;
        // Shadow kinds are painted first, then the rest, so shadows lie under the bars of their
        // row.
        for (const auto& bar : barsOf(row))
            if (IsShadowKind(bar->BarType()))
                paint(bar.get());
        for (const auto& bar : barsOf(row))
            if (!IsShadowKind(bar->BarType()))
                paint(bar.get());
        y += row->Height();
    }
}

// Each step truncates the date to the hour, advances it by one unit of the time mode and maps the
// new date to x; the unit's left edge and start date go to the calendar shading. The walk ends at
// ALimit, on an invalid mapping, or when the date or x stops growing.
void TTableDrawer::WalkTimeAxis(const TRect& ARect, int AOffset, int ALimit, TBaseGanttCalendar* ACalendar,
                                bool ABaseCalendar, int ATop, int ABottom, bool ARecordUnits)
{
    TCustomTimeAxisView* view = Axis();
    TDateTime d = view->StartDate();
    int x = ARect.Left - AOffset;
    TGetXFromDateResultState state = TGetXFromDateResultState::rsValid;
    // Only the recording walk updates FCurrentRightMistVisibleDate, which ends as the start of the
    // last unit walked.
    if (ARecordUnits)
        view->FCurrentRightMistVisibleDate = d;
    while (x < ALimit && state == TGetXFromDateResultState::rsValid) {
        d = TruncToHour(d);
        const int ux = x;
        const TDateTime ud = d;
        if (ARecordUnits)
            view->FCurrentRightMistVisibleDate = d;
        d = view->GetNextTime(d, view->TimeMode());
        // GetXFromDate gives x within the area's width; the area's left edge and the scroll offset
        // are then applied, as for the first x.
        x = view->GetXFromDate(d, state, ARect.Width(), 0) + ARect.Left - AOffset;
        if (ACalendar)
            DrawCalendarExceptions(ACalendar, ABaseCalendar, d, ud, ABottom, ATop, ux);
        // The left of every unit walked is recorded, including a unit that starts left of the area
        // because of the scroll offset.
        if (ARecordUnits)
            VertLinePos.push_back(ux);
        // At the end of the date range the dates and x stop growing.
        if (x <= ux || !(d > ud) || d >= TCustomTimeAxisView::MaxDate)
            break;
    }
}

void TTableDrawer::DrawCalendarExceptions(TBaseGanttCalendar* ACalendar, bool ABaseCalendar, TDateTime AUnitEnd,
                                          TDateTime AUnitStart, int ABottom, int ATop, int AUnitLeft)
{
    const TCustomTimeAxisView* view = Axis();
    // A unit with no positive span draws nothing, which also rules out a division by zero.
    const double span = AUnitEnd - AUnitStart;
    if (!(span > 0))
        return;
    const int width = view->GanttCellWidth();
    // A date maps linearly across one unit cell, rounded half to even. With a day unit and cells
    // 24 wide, six hours into the day maps to AUnitLeft + 6.
    const auto xOf = [&](TDateTime ADate) {
        return AUnitLeft + RoundHalfEven((ADate - AUnitStart) / span * width);
    };
    const auto record = [&](TBaseDateException* AException, TDateTime AFrom, TDateTime ATo) {
        AddExceptionDrawInfo(TRect(xOf(AFrom), ATop, xOf(ATo), ABottom), AException->Color(), !ABaseCalendar,
                             AException, ShownCategoryCaption(AException->GetCaption(AFrom)));
    };

    switch (view->TimeMode()) {
    // At hour scale, one lookup covers the whole unit.
    case tm_::tmHour: {
        const TDateTime h = TruncToHour(AUnitStart);
        TBaseDateException* exception = ACalendar->GetException(static_cast<int>(DateOf(h)), HourOf(h));
        if (exception && exception->Visible())
            record(exception, h, h + OneHour);
        break;
    }
    case tm_::tmDay:
    case tm_::tmWeek:
    case tm_::tmMonth:
        // Each whole day from the unit's start day up to the unit end is checked; days without any
        // exception are passed over.
        for (int n = static_cast<int>(DateOf(AUnitStart)); n < AUnitEnd; ++n) {
            if (!ACalendar->DayHasException(n))
                continue;
            // Slices of 1/23 day overlap their neighbours by a pixel, so that a run of hours
            // merges into one rectangle. A run of one exception's hours is recorded at once:
            // it is the rectangle its hours would merge into, and a view of months at a pixel
            // a month walks the hours of decades on every paint.
            for (int hour = 0; hour < 24;) {
                TBaseDateException* exception = ACalendar->GetException(n, hour);
                int last = hour;
                // last runs to the end of the hours that share the same exception, null included,
                // so a null run is skipped as a whole.
                while (last + 1 < 24 && ACalendar->GetException(n, last + 1) == exception)
                    ++last;
                // With cells 24 wide for a day, hours 8 to 11 of one exception give x from 8 to
                // RoundHalfEven(11 + 24/23) = 12.
                if (exception && exception->Visible())
                    record(exception, n + hour / 24.0, n + last / 24.0 + 1.0 / 23.0);
                hour = last + 1;
            }
        }
        break;
    case tm_::tmQuarter:
    case tm_::tmYear:
        break;  // no shading at these scales
    }
}

void TTableDrawer::AddExceptionDrawInfo(const TRect& ARect, TColor AColor, bool ARowCalendar,
                                        TBaseDateException* AException, const QString& ACaption)
{
    // Only the last rectangle is a merge candidate. When the new one touches or overlaps it and
    // has the same colour, caption, kind and band, the last one is widened instead. Runs from a
    // left-to-right walk therefore collapse into one rectangle.
    if (!ExceptionsDrawInfo.empty()) {
        TExceptionDrawInfoElement& last = ExceptionsDrawInfo.back();
        if (last.ARect.Right >= ARect.Left && last.AColor == AColor && last.ACaption == ACaption &&
            last.RowEx == ARowCalendar && last.ARect.Top == ARect.Top && last.ARect.Bottom == ARect.Bottom) {
            last.ARect.Right = ARect.Right;
            return;
        }
    }
    TExceptionDrawInfoElement element;
    element.ARect = ARect;
    element.AColor = AColor;
    element.ACaption = ACaption;
    // The exception pointer is stored without ownership and is used for the captions.
    element.AEx_weakref = AException;
    element.RowEx = ARowCalendar;
    ExceptionsDrawInfo.push_back(std::move(element));
}

void TTableDrawer::FillExceptions(TCanvas& ACanvas, bool ARowExceptions, size_t AFrom)
{
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    for (size_t i = AFrom; i < ExceptionsDrawInfo.size(); ++i) {
        const TExceptionDrawInfoElement& element = ExceptionsDrawInfo[i];
        // Base and row rectangles are filled in separate passes; AFrom lets the row pass skip the
        // base entries.
        if (element.RowEx != ARowExceptions)
            continue;
        ACanvas.Brush.Color = element.AColor;
        ACanvas.FillRect(element.ARect);
    }
}

void TTableDrawer::DrawExceptionCaptions(TCanvas& ACanvas)
{
    const int cellWidth = Axis()->GanttCellWidth();
    // The caption font is sized against the sample text so that it fits in a unit cell less 2
    // pixels.
    FGanttDrawer->FitFontHeight(ACanvas, QStringLiteral("AyW"), 20, cellWidth - 2, 20000);
    ACanvas.Font.Style = TFontStyles();
    const auto captioned = [](const TExceptionDrawInfoElement& e) {
        // Captions go only on base calendar rectangles that have a caption and an exception that
        // shows it.
        return !e.ACaption.isEmpty() && !e.RowEx && e.AEx_weakref && e.AEx_weakref->ShowCaption();
    };
    const auto takeFont = [&](const TExceptionDrawInfoElement& e) {
        const TFont& font = e.AEx_weakref->Font();
        ACanvas.Font.Name = font.Name;
        ACanvas.Font.Color = font.Color;
        ACanvas.Font.Style = font.Style;
    };
    const auto write = [&](const TExceptionDrawInfoElement& e, int x) {
        const int height = e.ARect.Bottom - e.ARect.Top;
        // The text is drawn rotated by 90 degrees, so it runs upward from y, and y centres it in
        // the rectangle. A rectangle 400 tall with a caption 100 wide gives y = Bottom - 150.
        const int y = e.ARect.Bottom - (height - ACanvas.TextWidth(e.ACaption)) / 2;
        DrawRotatedText(ACanvas, x, y, e.ACaption, 90);
    };

    // A caption in every unit column that its exception covers completely: the first captioned
    // rectangle that spans the column. The columns run left to right, so a rectangle that ends
    // before one column's right edge spans none of the later ones; and the base calendar's
    // rectangles, recorded along the time axis, start in order, so the first one still alive
    // is the only one to look at. A view of months at a pixel a month has some thousand
    // columns and ten thousand rectangles.
    std::vector<TExceptionDrawInfoElement*> candidates;
    for (TExceptionDrawInfoElement& e : ExceptionsDrawInfo)
        if (captioned(e))
            candidates.push_back(&e);
    // When the candidates are not sorted by left edge, every remaining candidate is checked for
    // each column.
    const bool inOrder = std::is_sorted(candidates.begin(), candidates.end(), [](const auto* a, const auto* b) {
        return a->ARect.Left < b->ARect.Left;
    });
    size_t alive = 0;
    // Column j lies between unit lefts j-1 and j, for j up to VertPtr().
    for (int j = 1; VertPtr() > 1 && j <= VertPtr(); ++j) {
        const int left = VertLinePos[static_cast<size_t>(j - 1)];
        const int right = VertLinePos[static_cast<size_t>(j)];
        // Candidates ending before this column's right edge cannot span it or any later column, so
        // they are dropped for good.
        while (alive < candidates.size() && candidates[alive]->ARect.Right < right)
            ++alive;
        for (size_t k = alive; k < candidates.size(); ++k) {
            TExceptionDrawInfoElement& e = *candidates[k];
            // A candidate starting right of this column cannot span it, and in sorted order no
            // later candidate can either.
            if (e.ARect.Left > left) {
                if (inOrder)
                    break;
                continue;
            }
            if (e.ARect.Right < right)
                continue;
            // Drawn keeps the rectangle out of the second pass.
            e.Drawn = true;
            takeFont(e);
            // The caption is centred on the column: between 100 and 140, with a text height of 12,
            // it is written at x = 112.
            write(e, left + (right - left) / 2 - 2 - ACanvas.TextHeight(QStringLiteral("A")) / 2);
            break;
        }
    }
    // The others, where they are wide enough.
    ACanvas.Font.Style = TFontStyles();
    for (TExceptionDrawInfoElement& e : ExceptionsDrawInfo) {
        const int width = e.ARect.Width();
        // Rectangles at most 8 pixels wide get no caption.
        if (e.Drawn || !captioned(e) || width <= 8)
            continue;
        takeFont(e);
        // Each remaining caption is fitted to its own rectangle's width and centred across it.
        FGanttDrawer->FitFontHeight(ACanvas, e.ACaption, 10, width, 20000);
        write(e, e.ARect.Left + width / 2 - 2 - ACanvas.TextHeight(e.ACaption) / 2);
    }
}

TDateTime TTableDrawer::SelectedBarsDate(TGanttDateLineType AType) const
{
    // 0 stands for no selected bar, and the date line is then skipped.
    TDateTime result = 0;
    // Only regular bars of visible rows are checked. The start line takes the earliest start of a
    // selected bar and the end line the latest end.
    for (const TGanttRow* row : FOwner->VisibleRows())
        for (const auto& bar : row->Bars()) {
            if (!bar->SelectedDR())
                continue;
            if (AType == TGanttDateLineType::gdlSelectedBarsStart) {
                if (result == 0 || bar->StartDate() < result)
                    result = bar->StartDate();
            } else {
                result = std::max(result, bar->GetEndDate());
            }
        }
    return result;
}

void TTableDrawer::DrawDateLines(TCanvas& ACanvas, const TRect& ARect, int AOffset)
{
    const TCustomTimeAxisView* view = Axis();
    TGanttDateLines* lines = FOwner->DateLines();
    // The pen is kept so that its width can be restored; the style goes back to solid.
    const TPen keep = ACanvas.Pen;
    for (int i = 0; i < lines->Count(); ++i) {
        const TGanttDateLine* line = lines->Items(i);
        if (!line->Visible())
            continue;
        TDateTime date = 0;
        switch (line->DateLineType()) {
        case TGanttDateLineType::gdlDateValue: date = line->Date(); break;
        case TGanttDateLineType::gdlCurrentDate: date = FromQDateTime(HelperNow()); break;
        case TGanttDateLineType::gdlSelectedBarsStart:
        case TGanttDateLineType::gdlSelectedBarsEnd: date = SelectedBarsDate(line->DateLineType()); break;
        }
        // A date of 0 or less, as with no selected bars, draws no line.
        if (!(date > 0))
            continue;

        // The same smooth scroll offset as the bars is applied, so the line stays on its date.
        int x = ARect.Left + view->GetXFromDate2(date) - AOffset;
        ACanvas.Pen.Width = line->Width();
        ACanvas.Pen.Style = line->PenStyle();
        ACanvas.Pen.Color = line->Color();
        ACanvas.MoveTo(x, ARect.Top);
        ACanvas.LineTo(x, ARect.Bottom);

        QString text = line->Caption();
        // The date string is appended to any caption.
        if (line->ShowDateAsCaption())
            text += DateTimeToStr(date);
        if (text.isEmpty())
            continue;
        AssignCanvasFont(ACanvas, line->Font());
        ACanvas.Brush.Style = TBrushStyle::bsClear;
        // mid is the text top that centres a strip 17 pixels high in the area.
        const int mid = ARect.Top + (ARect.Height() - 17) / 2;
        const int tw = ACanvas.TextWidth(text);
        const int th = ACanvas.TextHeight(text);
        int y;
        // Rotated text runs upward from y, so the top position puts y the text's width below the
        // area top, and the middle one puts it half that width below mid. Horizontally, left
        // placement puts the text th+2 left of the line.
        if (line->TextOrientation() == TTextOrientation::toVertical) {
            switch (line->TextHorzAlignment()) {
            case TAlignment::taLeftJustify: x -= th + 2; break;
            case TAlignment::taCenter: x -= th / 2; break;
            case TAlignment::taRightJustify: break;
            }
            switch (line->TextVertPosition()) {
            case TVerticalAlignment::taAlignTop: y = ARect.Top + tw + 2; break;
            case TVerticalAlignment::taAlignBottom: y = ARect.Bottom - 19; break;
            default: y = mid + tw / 2; break;
            }
            DrawRotatedText(ACanvas, x, y, text, 90);
        } else {
            // For horizontal text, the bottom position leaves 17 pixels under the text. Left
            // placement ends the text 2 pixels before the line, and right placement starts it 2
            // pixels after.
            switch (line->TextVertPosition()) {
            case TVerticalAlignment::taAlignTop: y = ARect.Top; break;
            case TVerticalAlignment::taAlignBottom: y = ARect.Bottom - th - 17; break;
            default: y = mid; break;
            }
            switch (line->TextHorzAlignment()) {
            case TAlignment::taLeftJustify: x -= tw + 2; break;
            case TAlignment::taRightJustify: x += 2; break;
            case TAlignment::taCenter: x -= tw / 2; break;
            }
            ACanvas.TextOut(x, y, text);
        }
    }
    ACanvas.Pen.Width = keep.Width;
    ACanvas.Pen.Style = TPenStyle::psSolid;
}
