// The chart's nine scroll bars: their creation, layout by graph type and ranges, the handlers
// that move the views, the wheel and the scrolling while a mouse operation nears an edge.

#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "dcachartview.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumntitleeditor.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttindicator.h"
#include "ganttnetworkservices.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttscrollbar.h"
#include "pertchartview.h"

namespace {

// The band at the right and bottom edge that the scroll bars take.
constexpr int BarSize = TGanttChart::ScrollBarBand;
// How close to an edge a drag must come to scroll.
constexpr int AutoScrollMargin = 20;
// Steps of the wheel in the network views.
constexpr int NetworkWheelStep = 25;
// Growth of a network drawing at the end of its range.
constexpr int NetworkExpandStep = 200;

bool TakesHeight(const TGanttRow* ARow)
{
    return ARow->Visible() && !ARow->Folded();
}

// The bar's change handler is detached while the object lives: the view is not moved.
class TDetachedChange {
public:
    explicit TDetachedChange(TGanttScrollBar* ABar) : FBar(ABar), FHandler(std::move(ABar->OnChange))
    {
        ABar->OnChange = nullptr;
    }
    ~TDetachedChange() { FBar->OnChange = std::move(FHandler); }
    TDetachedChange(const TDetachedChange&) = delete;
    TDetachedChange& operator=(const TDetachedChange&) = delete;

private:
    TGanttScrollBar* FBar;
    TScrollNotifyEvent FHandler;
};

// Sets a bar's position without running its change handler. A position beyond the present
// range (not yet recomputed by a paint) widens it; the next paint sets the range again.
void SetPositionSilently(TGanttScrollBar* ABar, int APosition)
{
    TDetachedChange detached(ABar);
    if (APosition > ABar->Max())
        ABar->SetMax(APosition);
    ABar->SetPosition(APosition);
}

void ShowBar(TGanttScrollBar* ABar, bool AShown)
{
    ABar->setVisible(AShown);
    ABar->setEnabled(AShown);
}

// The columns of a time axis that a chart area of the width shows, less one.
int VisibleCells(int ATableWidth, const TCustomTimeAxisView* AView)
{
    // A cell is never narrower than a pixel; the guard keeps a zero width from dividing.
    return ATableWidth / std::max(AView->GanttCellWidth(), 1) - 1;
}

void SetStandardColors(TGanttScrollBar* ABar, bool APressedColors)
{
    ABar->BeginUpdate();
    ABar->StyleArrow()->Fill()->SetColorCold(0x9E9E9E);
    ABar->StyleArrow()->Border()->SetColorCold(0x9E9E9E);
    TStateStyleProperty* scroller = ABar->StyleScroller()->Fill();
    TStateStyleProperty* track = ABar->StyleTrack()->Fill();
    scroller->SetColorCold(0xFFFFFF);
    scroller->SetColorHot(0x9F9FD5);
    track->SetColorCold(0xEEEEEE);
    track->SetColorHot(0xEEEEEE);
    if (APressedColors) {
        scroller->SetColorDown(0x6767BC);
        track->SetColorDown(0x6767BC);
    }
    ABar->EndUpdate();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Creation and layout

void TGanttChart::CreateScrollBars()
{
    using K = TScrollBarKind;
    struct TBarSetup {
        TGanttScrollBar** Field;
        const char* Name;
        K Kind;
        bool Visible;
        int LargeChange;  // 0: the bar's own
        int SmallChange;
        bool PressedColors;
    };
    // Later bars lie above earlier ones where they overlap.
    const std::array<TBarSetup, 9> setups{{
        {&FTreeScrollBar, "TreeScrollBar", K::sbHorizontal, true, 1, 0, true},
        {&FGanttScrollBar, "GanttScrollBar", K::sbHorizontal, true, 0, 0, true},
        {&FVerticalScrollBar, "VerticalScrollBar", K::sbVertical, true, 1, 0, true},
        {&FPertHorzScrollBar, "PertHorzScrollBar", K::sbHorizontal, false, 50, 10, true},
        {&FPertVertScrollBar, "PertVertScrollBar", K::sbVertical, false, 50, 10, false},
        {&FDcaHorzScrollBar, "DcaHorzScrollBar", K::sbHorizontal, false, 50, 10, true},
        {&FDcaVertScrollBar, "DcaVertScrollBar", K::sbVertical, false, 50, 10, false},
        {&FAOAHorzScrollBar, "AOAHorzScrollBar", K::sbHorizontal, true, 0, 0, true},
        {&FAOAVertScrollBar, "AOAVertScrollBar", K::sbVertical, true, 1, 0, true},
    }};
    for (const TBarSetup& setup : setups) {
        auto* bar = new TGanttScrollBar(this);
        bar->setObjectName(QString::fromLatin1(setup.Name));
        bar->SetKind(setup.Kind);
        if (setup.LargeChange > 0)
            bar->SetLargeChange(setup.LargeChange);
        if (setup.SmallChange > 0)
            bar->SetSmallChange(setup.SmallChange);
        SetStandardColors(bar, setup.PressedColors);
        bar->setVisible(setup.Visible);
        *setup.Field = bar;
    }
}

void TGanttChart::AlignScrollBars()
{
    const int w = width();
    const int h = height();
    const int t = GetTreeWidth();
    const int bottom = std::max(h - BarSize, 0);
    const int vertHeight = std::max(h - BarSize, 0);
    const int left = t + GetSplitterWidth();
    const int horzWidth = std::max(w - left - BarSize - 1, 20);

    FTreeScrollBar->setGeometry(0, bottom, std::max(t, 0), BarSize);
    for (TGanttScrollBar* bar : {FGanttScrollBar, FAOAHorzScrollBar, FPertHorzScrollBar, FDcaHorzScrollBar})
        bar->setGeometry(left, bottom, horzWidth, BarSize);
    for (TGanttScrollBar* bar : {FPertVertScrollBar, FDcaVertScrollBar})
        bar->setGeometry(w - BarSize, 0, BarSize, vertHeight);
    auto placeVertical = [&](TGanttScrollBar* ABar, int ALeft) { ABar->setGeometry(ALeft, 0, BarSize, vertHeight); };

    switch (FGraphType) {
    case TGraphType::gtGantt:
        placeVertical(FVerticalScrollBar, w - BarSize);
        placeVertical(FAOAVertScrollBar, FAOAVertScrollBar->x());
        ShowBar(FGanttScrollBar, true);
        ShowBar(FVerticalScrollBar, true);
        for (TGanttScrollBar* bar : {FAOAHorzScrollBar, FAOAVertScrollBar, FPertHorzScrollBar, FPertVertScrollBar,
                                     FDcaHorzScrollBar, FDcaVertScrollBar})
            ShowBar(bar, false);
        break;
    case TGraphType::gtPert:
        placeVertical(FVerticalScrollBar, t - BarSize);
        placeVertical(FAOAVertScrollBar, FAOAVertScrollBar->x());
        for (TGanttScrollBar* bar : {FVerticalScrollBar, FPertVertScrollBar, FPertHorzScrollBar})
            ShowBar(bar, true);
        for (TGanttScrollBar* bar : {FGanttScrollBar, FAOAHorzScrollBar, FAOAVertScrollBar, FDcaHorzScrollBar,
                                     FDcaVertScrollBar})
            ShowBar(bar, false);
        break;
    case TGraphType::gtDca:
        placeVertical(FVerticalScrollBar, t - BarSize);
        placeVertical(FAOAVertScrollBar, FAOAVertScrollBar->x());
        ShowBar(FDcaVertScrollBar, true);
        ShowBar(FDcaHorzScrollBar, true);
        for (TGanttScrollBar* bar : {FGanttScrollBar, FVerticalScrollBar, FAOAHorzScrollBar, FAOAVertScrollBar,
                                     FPertHorzScrollBar, FPertVertScrollBar})
            ShowBar(bar, false);
        break;
    case TGraphType::gtAOA:
        placeVertical(FVerticalScrollBar, w - BarSize);
        placeVertical(FAOAVertScrollBar, w - BarSize);
        for (TGanttScrollBar* bar : {FGanttScrollBar, FVerticalScrollBar, FAOAHorzScrollBar})
            ShowBar(bar, true);
        for (TGanttScrollBar* bar : {FPertHorzScrollBar, FDcaHorzScrollBar, FDcaVertScrollBar, FAOAVertScrollBar})
            ShowBar(bar, false);
        break;
    case TGraphType::gtSca:
        placeVertical(FVerticalScrollBar, FVerticalScrollBar->x());
        placeVertical(FAOAVertScrollBar, FAOAVertScrollBar->x());
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Ranges

int TGanttChart::TableWidth() const
{
    return std::max(width() - GetTreeWidth(), 0) - GetSplitterWidth() - BarSize;
}

const std::vector<int>& TGanttChart::RowPlaces() const
{
    const uint64_t generation = TRowHeightFlag::Generation();
    if (generation == FRowPlacesGeneration && FRowPlacesList == FVisibleRows)
        return FRowPlaces;
    FRowPlaces.resize(FVisibleRows.size() + 1);
    int place = 0;
    for (size_t i = 0; i < FVisibleRows.size(); ++i) {
        FRowPlaces[i] = place;
        if (TakesHeight(FVisibleRows[i]))
            ++place;
    }
    FRowPlaces.back() = place;
    FRowPlacesList = FVisibleRows;
    FRowPlacesGeneration = generation;
    return FRowPlaces;
}

int TGanttChart::RowAtPlace(int APlace) const
{
    if (APlace < 0)
        return -1;
    // The row with the place is the one after which the count first passes it.
    const std::vector<int>& places = RowPlaces();
    const auto after = std::lower_bound(places.begin() + 1, places.end(), APlace + 1);
    if (after == places.end())
        return -1;
    return FVisibleRows[static_cast<size_t>(after - places.begin() - 1)]->VisibleIndex();
}

int TGanttChart::PlaceOfRow(int AIndex) const
{
    const int end = std::min(AIndex, VisibleRowCount());
    return end <= 0 ? 0 : RowPlaces()[static_cast<size_t>(end)];
}

int TGanttChart::ColumnAtPlace(int APlace) const
{
    int place = 0;
    for (int j = GetFixedColumnIndex() + 1; j < FColumns->Count(); ++j) {
        if (!FColumns->Items(j)->Visible())
            continue;
        if (place == APlace)
            return j;
        ++place;
    }
    return -1;
}

int TGanttChart::PlaceOfColumn(int AIndex) const
{
    int place = 0;
    for (int j = GetFixedColumnIndex() + 1; j < std::min(AIndex, FColumns->Count()); ++j)
        if (FColumns->Items(j)->Visible())
            ++place;
    return place;
}

void TGanttChart::UpdateTreeScrollBar()
{
    const int n = FColumns->Count();
    const int fixed = GetFixedColumnIndex();
    const int indicator = FIndicatorColumn->Visible() ? FIndicatorColumn->Width() : 0;
    const int treeWidth = GetTreeWidth();
    // The first column from which on the columns (with the fixed ones) fit into the tree.
    int fitsFrom = n - 1;
    for (int i = 0; i < n; ++i) {
        int sum = indicator;
        for (int j = 0; j < n; ++j)
            if ((j >= i || j <= fixed) && FColumns->Items(j)->Visible())
                sum += FColumns->Items(j)->Width();
        if (sum <= treeWidth) {
            fitsFrom = i;
            break;
        }
    }
    // One position per scrollable column before that one: the fixed column itself is no
    // place of the bar, the change handler counts only the columns after it.
    int max = 0;
    for (int j = fixed + 1; j < fitsFrom; ++j)
        if (FColumns->Items(j)->Visible())
            ++max;
    FTreeScrollBar->SetMax(max);
    FTreeScrollBar->setVisible(max > 0);
    if (max > 0)
        FTreeScrollBar->SetScrollerWidth(std::max(FTreeScrollBar->width() / (max + 1), 20));
}

void TGanttChart::UpdateRowScrollBar(TGanttScrollBar* ABar, const TCustomTimeAxisView* AView)
{
    const int header = GetHeaderHeight();
    int available = height() - FTreeScrollBar->height();
    if (AView->ShowTimeScaleAtBottom()) {
        available -= header;
        // The AOA view keeps the last row's duration above the time scale.
        if (AView == FAOAChartView.get())
            available -= AOALastRowHang(FVisibleRows);
    }
    // The first row from which on the rows up to the last one fit below the header.
    int fitsFrom = 0;
    int sum = header;
    for (int i = VisibleRowCount() - 1; i >= 0; --i) {
        const TGanttRow* row = FVisibleRows[static_cast<size_t>(i)];
        if (!TakesHeight(row))
            continue;
        sum += row->Height();
        if (sum > available) {
            fitsFrom = i + 1;
            break;
        }
    }
    const int max = PlaceOfRow(fitsFrom);
    ABar->SetMax(max);
    if (max <= 0)
        ABar->SetScrollerWidth(ABar->height());
    else
        ABar->SetScrollerWidth(std::max(ABar->height() / (max + 1), 20));
}

void TGanttChart::UpdateVerticalScrollBar()
{
    // The bar scrolls the rows of the view shown, the AOA view's too: its range leaves room for
    // that view's time scale below the rows.
    UpdateRowScrollBar(FVerticalScrollBar, FGraphType == TGraphType::gtAOA
                                               ? static_cast<const TCustomTimeAxisView*>(FAOAChartView.get())
                                               : FGanttChartView.get());
    // The AOA bar follows without a notice of its own: the vertical bar's handler has moved
    // both views already, and a paint is no scroll by the user.
    if (FVerticalScrollBar->Max() > 0 && FVerticalScrollBar->Position() <= FAOAVertScrollBar->Max())
        SetPositionSilently(FAOAVertScrollBar, FVerticalScrollBar->Position());
}

void TGanttChart::UpdateAOAVertScrollBar()
{
    UpdateRowScrollBar(FAOAVertScrollBar, FAOAChartView.get());
}

int TGanttChart::MaxTimePosition(const TCustomTimeAxisView* AView) const
{
    const int max = AView->ScrollRangeUnits() - VisibleCells(TableWidth(), AView);
    return max <= 0 ? 1 : max;
}

void TGanttChart::UpdateTimeScrollBar(TGanttScrollBar* ABar, const TCustomTimeAxisView* AView)
{
    const TDateTime start = AView->StartDate();
    const bool follows = !FIsPrinting && start >= AView->ScrollSpanStart();
    int max = MaxTimePosition(AView);
    const int place = follows ? AView->ScrollPositionOf(start) : 0;
    // A narrower cell, a wider chart or a start picked near the end leave the view past the last
    // position. The range then reaches on to the view, so that the scroller stands where the view
    // is; it keeps what it reached while the view stays past the end, so that the scroller goes
    // back with the view a unit a click.
    if (place > max)
        max = std::max(place, ABar->Max());
    {
        // A new range does not move the view; a position the user left stays when it still
        // stands for the start.
        TDetachedChange detached(ABar);
        ABar->SetMax(max);
        if (follows && AView->ScrollPositionDate(ABar->Position()) != start)
            ABar->SetPosition(std::min(place, max));
    }
    ABar->SetScrollerWidth(std::max(ABar->width() / (max + 1), 20));
}

void TGanttChart::UpdateGanttScrollBar()
{
    UpdateTimeScrollBar(FGanttScrollBar, FGanttChartView.get());
}

void TGanttChart::UpdateAOAHorzScrollBar()
{
    UpdateTimeScrollBar(FAOAHorzScrollBar, FAOAChartView.get());
}

namespace {

// A network view's offsets follow its drawing size; offsets beyond a shrunken drawing are
// pulled back by the range (which runs the change handler).
void UpdateNetworkBars(TGanttScrollBar* AHorz, TGanttScrollBar* AVert, int AMaxWidth, int AMaxHeight, int AVisibleWidth,
                       int AVisibleHeight, int ALeft, int ATop)
{
    AVert->SetMax(std::max(AMaxHeight, AVisibleHeight) - AVisibleHeight);
    AHorz->SetMax(std::max(AMaxWidth, AVisibleWidth) - AVisibleWidth);
    AVert->SetPosition(ATop);
    AHorz->SetPosition(ALeft);
}

} // namespace

void TGanttChart::UpdatePertScrollBars()
{
    const int visibleWidth = width() - GetTreeWidth() - GetSplitterWidth() - BarSize;
    const int visibleHeight = height() - (GetHeaderHeight() + BarSize);
    UpdateNetworkBars(FPertHorzScrollBar, FPertVertScrollBar, FPertChartView->MaxWidth(), FPertChartView->MaxHeight(),
                      visibleWidth, visibleHeight, FDrawer->LeftPertPos(), FDrawer->TopPertPos());
}

void TGanttChart::UpdateDcaScrollBars()
{
    const int visibleWidth = width() - GetTreeWidth() - GetSplitterWidth() - BarSize;
    const int visibleHeight = height() - (GetHeaderHeight() + BarSize);
    UpdateNetworkBars(FDcaHorzScrollBar, FDcaVertScrollBar, FDcaChartView->MaxWidth(), FDcaChartView->MaxHeight(),
                      visibleWidth, visibleHeight, FDrawer->LeftDcaPos(), FDrawer->TopDcaPos());
}

// ---------------------------------------------------------------------------------------
// Events and colours

void TGanttChart::AssignScrollBarEvents()
{
    FTreeScrollBar->OnChange = [this](TObject* s) { TreeScrollBarChange(s); };
    if (FGraphType == TGraphType::gtGantt) {
        FGanttScrollBar->OnChange = [this](TObject* s) { GanttScrollBarChange(s); };
        FGanttScrollBar->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            GanttScrollBarMouseUp(s, b, sh, x, y);
        };
    }
    FVerticalScrollBar->OnChange = [this](TObject* s) { VerticalScrollBarChange(s); };
    FAOAHorzScrollBar->OnChange = [this](TObject* s) { AOAHorzScrollBarChange(s); };
    FAOAHorzScrollBar->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        AOAHorzScrollBarMouseUp(s, b, sh, x, y);
    };
    FAOAVertScrollBar->OnChange = [this](TObject* s) { AOAVertScrollBarChange(s); };
    FPertHorzScrollBar->OnChange = [this](TObject* s) { PertHorzScrollBarChange(s); };
    FPertHorzScrollBar->OnUpArrowClick = [this](TObject* s) { PertHorzScrollBarUpArrowClick(s); };
    FPertVertScrollBar->OnChange = [this](TObject* s) { PertVertScrollBarChange(s); };
    FPertVertScrollBar->OnUpArrowClick = [this](TObject* s) { PertVertScrollBarUpArrowClick(s); };
    FDcaHorzScrollBar->OnChange = [this](TObject* s) { DcaHorzScrollBarChange(s); };
    FDcaHorzScrollBar->OnUpArrowClick = [this](TObject* s) { DcaHorzScrollBarUpArrowClick(s); };
    FDcaVertScrollBar->OnChange = [this](TObject* s) { DcaVertScrollBarChange(s); };
    FDcaVertScrollBar->OnUpArrowClick = [this](TObject* s) { DcaVertScrollBarUpArrowClick(s); };
}

void TGanttChart::ApplyScrollBarColors()
{
    if (!FTreeScrollBar)
        return;
    auto apply = [](TGanttScrollBar* ABar, TColor AHot, TColor ADown) {
        ABar->BeginUpdate();
        ABar->StyleScroller()->Fill()->SetColorHot(AHot);
        ABar->StyleScroller()->Fill()->SetColorDown(ADown);
        ABar->StyleTrack()->Fill()->SetColorDown(ADown);
        ABar->EndUpdate();
        ABar->update();
    };
    const TGanttOptionsView* options = OptionsView();
    for (TGanttScrollBar* bar : {FTreeScrollBar, FGanttScrollBar, FVerticalScrollBar, FPertHorzScrollBar,
                                 FPertVertScrollBar, FDcaHorzScrollBar, FDcaVertScrollBar})
        apply(bar, options->ColorHot(), options->ColorHotDarker());
    for (TGanttScrollBar* bar : {FAOAHorzScrollBar, FAOAVertScrollBar})
        apply(bar, 0x008000, 0x008000);
}

// ---------------------------------------------------------------------------------------
// Scroll positions of the views

int TGanttChart::TopRowIndex() const
{
    return FDrawer->TopRowIndex();
}

void TGanttChart::FollowWithBar(TGanttScrollBar* ABar, int APlace)
{
    // The bars do not exist yet while the chart is built; laid out for paper, the chart keeps
    // them where the user left them.
    if (ABar && !FIsPrinting)
        SetPositionSilently(ABar, APlace);
    Update();
}

void TGanttChart::SetTopRowIndex(int Value)
{
    FDrawer->SetTopRowIndex(Value);
    FollowWithBar(FVerticalScrollBar, PlaceOfRow(FDrawer->TopRowIndex()));
}

int TGanttChart::AOATopRowIndex() const
{
    return FDrawer->AOATopRowIndex();
}

void TGanttChart::SetAOATopRowIndex(int Value)
{
    FDrawer->SetAOATopRowIndex(Value);
    FollowWithBar(FAOAVertScrollBar, PlaceOfRow(FDrawer->AOATopRowIndex()));
}

int TGanttChart::LeftColumnIndex() const
{
    return FDrawer->LeftColumnIndex();
}

void TGanttChart::SetLeftColumnIndex(int Value)
{
    FDrawer->SetLeftColumnIndex(Value);
    FollowWithBar(FTreeScrollBar, PlaceOfColumn(FDrawer->LeftColumnIndex()));
}

int TGanttChart::MaxTopRowIndex() const
{
    const int row = RowAtPlace(FVerticalScrollBar->Max());
    return row >= 0 ? row : std::max(VisibleRowCount() - 1, 0);
}

void TGanttChart::SyncHorzScrollBar(const TCustomTimeAxisView* AView)
{
    TGanttScrollBar* bar = AView == FAOAChartView.get() ? FAOAHorzScrollBar : FGanttScrollBar;
    if (!bar || FIsPrinting || AView->StartDate() < AView->ScrollSpanStart())
        return;
    SetPositionSilently(bar, AView->ScrollPositionOf(AView->StartDate()));
}

void TGanttChart::ZoomTimeMode(TCustomTimeAxisView* AView, TGanttChartTimeMode AMode)
{
    const int half = std::max(TableWidth(), 0) / 2;
    const TDateTime centre = AView->GetDate(half);
    {
        TChartBlockUpdateGuard noPaint(this);
        AView->SetTimeMode(AMode);
        // The start lies as many units before the centre as fill the left half, as far as the
        // scrollable span reaches: the range the user set is not widened by a zoom.
        TDateTime start = centre;
        for (int i = half / std::max(AView->GanttCellWidth(), 1); i > 0 && start > TCustomTimeAxisView::MinDate; --i)
            start = AView->GetPrevTime(start);
        const TDateTime first = AView->ScrollSpanStart();
        const TDateTime last = std::max(AView->ScrollPositionDate(MaxTimePosition(AView)), first);
        AView->SetStartDate(std::clamp(start, first, last));
    }
    Update();
}

void TGanttChart::SetGanttViewStartDate(TDateTime Value)
{
    FGanttChartView->SetStartDate(Value);
}

bool TGanttChart::GanttViewVisibleDates(TDateTime& AStart, TDateTime& ARightMost, double& AUnitDays) const
{
    AStart = FGanttChartView->StartDate();
    ARightMost = FGanttChartView->GetRightMostVisibleDate();
    AUnitDays = FGanttChartView->DurationTimeMode();
    return true;
}

// ---------------------------------------------------------------------------------------
// Change handlers

void TGanttChart::ReportScroll(TObject* Sender, const TGanttScrollEvent& AEvent, int APosition, TResId ACaption)
{
    if (AEvent)
        AEvent(Sender, APosition);
    DoViewModified(this, ResStr(ACaption));
}

void TGanttChart::TreeScrollBarChange(TObject* Sender)
{
    // A caption being edited keeps its text; the header it stood on moves away.
    FColumnTitleEditor->Hide(true);
    const int column = ColumnAtPlace(FTreeScrollBar->Position());
    if (column >= 0)
        FDrawer->SetLeftColumnIndex(column);
    ReportScroll(Sender, OnTreeScroll, FTreeScrollBar->Position(), TResId::rsScrollTable);
    Update();
}

void TGanttChart::RowsScrolled(TObject* Sender, TGanttScrollBar* ABar, const TGanttScrollEvent& AEvent,
                               TResId ACaption)
{
    // The print preview renders its pages from the rows it chose.
    if (!FDrawer->FPrinting) {
        const int row = std::max(RowAtPlace(ABar->Position()), 0);
        FDrawer->SetTopRowIndex(row);
        FDrawer->SetAOATopRowIndex(row);
        ReportScroll(Sender, AEvent, ABar->Position(), ACaption);
    }
    Update();
}

void TGanttChart::VerticalScrollBarChange(TObject* Sender)
{
    RowsScrolled(Sender, FVerticalScrollBar, OnGanttVerticalScroll, TResId::rsScrollGanttVert);
}

void TGanttChart::AOAVertScrollBarChange(TObject* Sender)
{
    RowsScrolled(Sender, FAOAVertScrollBar, OnAOAVerticalScroll, TResId::rsScrollAOAVert);
}

void TGanttChart::ScrollTimeAxis(TObject* Sender, TCustomTimeAxisView* AView, TGanttScrollBar* ABar)
{
    const TDateTime oldStart = AView->StartDate();
    const TDateTime newStart = AView->ScrollPositionDate(ABar->Position());
    ClearTimeScaleUnits();
    if (FUseSmoothScroll && AView->SmoothScrolling()) {
        // Eight frames shift the axis by ninths of a cell towards the new start.
        const double cell = AView->GanttCellWidth();
        if (oldStart > newStart)
            AView->SetProtStartDate(newStart);
        for (int i = 1; i <= 8; ++i) {
            SetSmoothScrollValue(newStart > oldStart ? cell * i / 9 : cell - cell * i / 9);
            Update();
            repaint();
        }
    }
    SetSmoothScrollValue(0);
    FUseSmoothScroll = false;
    AView->SetProtStartDate(newStart);
    if (AView == FAOAChartView.get())
        ReportScroll(Sender, OnAOAHorizontalScroll, FAOAHorzScrollBar->Position(), TResId::rsScrollAOAHorz);
    else
        ReportScroll(Sender, OnGanttHorizontalScroll, FGanttScrollBar->Position(), TResId::rsScrollGanttHorz);
    Update();
}

void TGanttChart::GanttScrollBarChange(TObject* Sender)
{
    ScrollTimeAxis(Sender, FGanttChartView.get(), FGanttScrollBar);
}

void TGanttChart::AOAHorzScrollBarChange(TObject* Sender)
{
    ScrollTimeAxis(Sender, FAOAChartView.get(), FAOAHorzScrollBar);
}

void TGanttChart::NetworkScrolled(TObject* Sender, TGanttScrollBar* ABar, void (TGanttDrawer::*ASetOffset)(int),
                                  const TGanttScrollEvent& AEvent, TResId ACaption)
{
    (FDrawer.get()->*ASetOffset)(ABar->Position());
    ReportScroll(Sender, AEvent, ABar->Position(), ACaption);
    Update();
}

void TGanttChart::PertHorzScrollBarChange(TObject* Sender)
{
    NetworkScrolled(Sender, FPertHorzScrollBar, &TGanttDrawer::SetLeftPertPos, OnPertHorizontalScroll,
                    TResId::rsScrollPertHorz);
}

void TGanttChart::PertVertScrollBarChange(TObject* Sender)
{
    NetworkScrolled(Sender, FPertVertScrollBar, &TGanttDrawer::SetTopPertPos, OnPertVerticalScroll,
                    TResId::rsScrollPertVert);
}

void TGanttChart::DcaHorzScrollBarChange(TObject* Sender)
{
    NetworkScrolled(Sender, FDcaHorzScrollBar, &TGanttDrawer::SetLeftDcaPos, OnDcaHorizontalScroll,
                    TResId::rsScrollDcaHorz);
}

void TGanttChart::DcaVertScrollBarChange(TObject* Sender)
{
    NetworkScrolled(Sender, FDcaVertScrollBar, &TGanttDrawer::SetTopDcaPos, OnDcaVerticalScroll,
                    TResId::rsScrollDcaVert);
}

// ---------------------------------------------------------------------------------------
// Arrows at the ends of the ranges
//
// The time axes' arrows stop at the ends of their range: the scroller stands for the view, and
// a range grown a unit a click would keep it pinned to the end while the view moved on.

void TGanttChart::PertHorzScrollBarUpArrowClick(TObject*)
{
    FDrawer->ExpandPertWidth(NetworkExpandStep);
}

void TGanttChart::PertVertScrollBarUpArrowClick(TObject*)
{
    FDrawer->ExpandPertHeight(NetworkExpandStep);
}

void TGanttChart::DcaHorzScrollBarUpArrowClick(TObject*)
{
    FDrawer->ExpandDcaWidth(NetworkExpandStep);
}

void TGanttChart::DcaVertScrollBarUpArrowClick(TObject*)
{
    FDrawer->ExpandDcaHeight(NetworkExpandStep);
}

void TGanttChart::GanttScrollBarMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    FUseSmoothScroll = FGanttChartView->SmoothScrolling();
    SetSmoothScrollValue(0);
}

void TGanttChart::AOAHorzScrollBarMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    FUseSmoothScroll = FAOAChartView->SmoothScrolling();
    SetSmoothScrollValue(0);
}

// ---------------------------------------------------------------------------------------
// Wheel and automatic scrolling

void TGanttChart::StepBar(TGanttScrollBar* ABar, int ADelta)
{
    // A position outside the range is not taken, so steps at the ends do nothing.
    ABar->SetPosition(ABar->Position() + ADelta);
}

void TGanttChart::StepRowBars(int ADelta)
{
    // The vertical bar's handler moves the Gantt and the AOA rows together; the AOA bar only
    // follows. Stepping both would move the rows twice once a paint has put the AOA bar in step.
    StepBar(FVerticalScrollBar, ADelta);
    if (FVerticalScrollBar->Position() <= FAOAVertScrollBar->Max())
        SetPositionSilently(FAOAVertScrollBar, FVerticalScrollBar->Position());
}

void TGanttChart::HandleMouseWheelDown(TObject*, TShiftState Shift, TPoint, bool& Handled)
{
    Handled = true;
    const bool shift = Shift.Contains(TShiftStateItem::ssShift);
    // The option is named after Ctrl, but Shift is the key that turns the wheel sideways.
    const bool horizontal = shift && OptionsBehaviour()->HorizontalMouseWheelScrollingOnCTRL();
    switch (FGraphType) {
    case TGraphType::gtGantt: StepBar(horizontal ? FGanttScrollBar : FVerticalScrollBar, 1); break;
    case TGraphType::gtAOA:
        if (horizontal) {
            StepBar(FGanttScrollBar, 1);
            StepBar(FAOAHorzScrollBar, 1);
        } else {
            StepRowBars(1);
        }
        break;
    case TGraphType::gtPert:
        shift ? StepBar(FPertHorzScrollBar, 1) : StepBar(FPertVertScrollBar, NetworkWheelStep);
        break;
    case TGraphType::gtDca:
        shift ? StepBar(FDcaHorzScrollBar, 1) : StepBar(FDcaVertScrollBar, NetworkWheelStep);
        break;
    case TGraphType::gtSca: break;
    }
}

void TGanttChart::HandleMouseWheelUp(TObject*, TShiftState Shift, TPoint, bool& Handled)
{
    Handled = true;
    const bool shift = Shift.Contains(TShiftStateItem::ssShift);
    const bool horizontal = shift && OptionsBehaviour()->HorizontalMouseWheelScrollingOnCTRL();
    switch (FGraphType) {
    case TGraphType::gtGantt: StepBar(horizontal ? FGanttScrollBar : FVerticalScrollBar, -1); break;
    case TGraphType::gtAOA:
        if (horizontal) {
            StepBar(FAOAHorzScrollBar, -1);
            StepBar(FGanttScrollBar, -1);
        } else {
            StepRowBars(-1);
        }
        break;
    case TGraphType::gtPert:
        shift ? StepBar(FPertHorzScrollBar, -1) : StepBar(FPertVertScrollBar, -NetworkWheelStep);
        break;
    case TGraphType::gtDca:
        shift ? StepBar(FDcaHorzScrollBar, -1) : StepBar(FDcaVertScrollBar, -NetworkWheelStep);
        break;
    case TGraphType::gtSca: break;
    }
}

void TGanttChart::wheelEvent(QWheelEvent* event)
{
    // Fine-grained wheels and touchpads send parts of a notch; they add up to whole steps.
    const QPoint angle = event->angleDelta();
    FWheelRemainder += angle.y() != 0 ? angle.y() : angle.x();
    const TShiftState shift = ShiftStateFromQt(event->modifiers(), event->buttons());
    const QPoint at = event->position().toPoint();
    bool handled = false;
    while (FWheelRemainder >= 120) {
        FWheelRemainder -= 120;
        HandleMouseWheelUp(this, shift, TPoint(at.x(), at.y()), handled);
    }
    while (FWheelRemainder <= -120) {
        FWheelRemainder += 120;
        HandleMouseWheelDown(this, shift, TPoint(at.x(), at.y()), handled);
    }
    event->accept();
}

void TGanttChart::AutoScrollTree(int X, int Y, int AMode)
{
    if (FGraphType != TGraphType::gtGantt && FGraphType != TGraphType::gtPert && FGraphType != TGraphType::gtAOA)
        return;
    if (AMode == 1 || AMode == 2) {
        const int step = Y > height() - AutoScrollMargin ? 1 : Y < AutoScrollMargin ? -1 : 0;
        if (step != 0) {
            switch (FGraphType) {
            case TGraphType::gtGantt: StepBar(FVerticalScrollBar, step); break;
            case TGraphType::gtPert: StepBar(FPertVertScrollBar, step); break;
            default: StepRowBars(step); break;
            }
        }
    }
    if (AMode == 0 || AMode == 2) {
        if (X > GetTreeWidth() - AutoScrollMargin)
            StepBar(FTreeScrollBar, 1);
        else if (X < AutoScrollMargin)
            StepBar(FTreeScrollBar, -1);
    }
}

void TGanttChart::AutoScrollChart(int X, int Y, int AMode)
{
    TGanttScrollBar* horz = nullptr;
    TGanttScrollBar* vert = nullptr;
    int step = 1;
    switch (FGraphType) {
    case TGraphType::gtGantt:
        horz = FGanttScrollBar;
        vert = FVerticalScrollBar;
        break;
    case TGraphType::gtAOA:
        horz = FAOAHorzScrollBar;
        vert = FVerticalScrollBar;
        break;
    case TGraphType::gtPert:
        horz = FPertHorzScrollBar;
        vert = FPertVertScrollBar;
        break;
    case TGraphType::gtDca:
        horz = FDcaHorzScrollBar;
        vert = FDcaVertScrollBar;
        break;
    case TGraphType::gtSca: return;
    }
    const bool network = FGraphType == TGraphType::gtPert || FGraphType == TGraphType::gtDca;
    if (AMode == 1 || AMode == 2) {
        if (network)
            step = vert->LargeChange();
        const int dir = Y > height() - AutoScrollMargin ? 1 : Y < AutoScrollMargin ? -1 : 0;
        if (dir != 0 && vert == FVerticalScrollBar)
            StepRowBars(dir * step);
        else if (dir != 0)
            StepBar(vert, dir * step);
    }
    if (AMode == 0 || AMode == 2) {
        if (network)
            step = horz->LargeChange();
        const int dir = X > width() - AutoScrollMargin ? 1 : X < GetTreeWidth() + AutoScrollMargin ? -1 : 0;
        if (dir != 0)
            StepBar(horz, dir * step);
    }
}
