/*
 * Copies option objects by value and builds the chart's view options together with their
 * default-bar objects. Each kind's Assign first copies the shared base values through AssignBase
 * and then its own fields. Fonts are copied through their own Assign, so they are never shared
 * between objects. The view's constructor creates one default-options object per bar kind, plus
 * the cell and critical-path options, and then overrides several base colours. Its setters store a
 * value and ask the owning chart to redraw.
 */
#include "ganttoptions.h"

#include "ganttsuite.h"

// Copies only the base-class fields; the owner pointer is left as it is, so a copy stays bound to
// its own chart.
void TGanttDefaultBarOptions::AssignBase(const TGanttDefaultBarOptions& from)
{
    FColor = from.FColor;
    FMileStoneTaskBarColor = from.FMileStoneTaskBarColor;
    FBorder = from.FBorder;
    FBorderWidth = from.FBorderWidth;
    FBorderColor = from.FBorderColor;
    FApplyOptions = from.FApplyOptions;
}

void TGanttDefaultTaskBarOptions::Assign(const TGanttDefaultTaskBarOptions& from)
{
    AssignBase(from);
    AssignTexts(from);
    FDrawOptions = from.FDrawOptions;
}

TGanttDefaultTextBarOptions::TGanttDefaultTextBarOptions(TCustomGanttChart* AOwner)
    : TGanttDefaultBarOptions(AOwner), FFont(DefaultTextFont()), FTitleFont(DefaultTitleFont())
{
}

// Fonts are copied attribute by attribute into the fonts this object already owns, so references
// handed out by Font() and TitleFont() keep pointing at the same objects.
void TGanttDefaultTextBarOptions::Assign(const TGanttDefaultTextBarOptions& from)
{
    AssignBase(from);
    FFont.Assign(from.FFont);
    FTitleFont.Assign(from.FTitleFont);
    FShowTitle = from.FShowTitle;
    FTransparent = from.FTransparent;
}

void TGanttDefaultAOABarOptions::Assign(const TGanttDefaultAOABarOptions& from)
{
    AssignBase(from);
    FNumberFont.Assign(from.FNumberFont);
    FTaskNameFont.Assign(from.FTaskNameFont);
    FShowTaskName = from.FShowTaskName;
    FTransparent = from.FTransparent;
}

void TGantTDefaultSummaryBarOptions::Assign(const TGantTDefaultSummaryBarOptions& from)
{
    AssignBase(from);
    AssignTexts(from);
}

// Cell options derive from TObject rather than the bar options, so they keep their own owner and
// have no AssignBase.
TGanttDefaultCellOptions::TGanttDefaultCellOptions(TCustomGanttChart* AOwner)
    : FOwner(AOwner), FFont(DefaultCellFont())
{
}

void TGanttDefaultCellOptions::Assign(const TGanttDefaultCellOptions& from)
{
    FFont.Assign(from.FFont);
    FColor = from.FColor;
    FUseFontForEditor = from.FUseFontForEditor;
}

TGanttOptionsView::TGanttOptionsView(TCustomGanttChart* AOwner) : FOwner(AOwner)
{
    FDefaultTaskBarOptions = std::make_unique<TGanttDefaultTaskBarOptions>(AOwner);
    FDefaultProgressBarOptions = std::make_unique<TGanttDefaultProgressBarOptions>(AOwner);
    FDefaultMileStoneBarOptions = std::make_unique<TGanttDefaultMileStoneBarOptions>(AOwner);
    FDefaultTextBarOptions = std::make_unique<TGanttDefaultTextBarOptions>(AOwner);
    FDefaultImageBarOptions = std::make_unique<TGanttDefaultImageBarOptions>(AOwner);
    FDefaultSummaryBarOptions = std::make_unique<TGantTDefaultSummaryBarOptions>(AOwner);
    FCriticalPathOptions = std::make_unique<TCriticalPathOptions>(AOwner);
    FDefaultCellOptions = std::make_unique<TGanttDefaultCellOptions>(AOwner);
    FDefaultAOABarOptions = std::make_unique<TGanttDefaultAOABarOptions>(AOwner);

    // These replace the base default colour for each listed kind. The AOA, cell and critical-path
    // options keep their class defaults, and text bars also lose their border.
    FDefaultTaskBarOptions->SetColor(0x877664);
    FDefaultProgressBarOptions->SetColor(0x0AA3F0);
    FDefaultMileStoneBarOptions->SetColor(0x800000);
    FDefaultTextBarOptions->SetColor(0xFFFFFF);
    FDefaultTextBarOptions->SetBorder(false);
    FDefaultImageBarOptions->SetColor(0xFFFFFF);
    FDefaultSummaryBarOptions->SetColor(0x605446);
}

TGanttOptionsView::~TGanttOptionsView() = default;

void TGanttOptionsView::Repaint()
{
    // A view without a chart (null owner) only stores values.
    if (FOwner)
        FOwner->Update();
}

void TGanttOptionsView::RepaintWithScrollBars()
{
    // Hot and selected colour changes also reapply the chart's scroll-bar colours before the
    // redraw.
    if (FOwner) {
        FOwner->ApplyScrollBarColors();
        FOwner->Update();
    }
}

void TGanttOptionsView::SetGridLineColor(TColor value) { FGridLineColor = value; Repaint(); }
void TGanttOptionsView::SetGridLineBorderColor(TColor value) { FGridLineBorderColor = value; Repaint(); }
void TGanttOptionsView::SetDrawGridLinesSoft(bool value) { FDrawGridLinesSoft = value; Repaint(); }
void TGanttOptionsView::SetGridLineSoftColor(TColor value) { FGridLineSoftColor = value; Repaint(); }
void TGanttOptionsView::SetSelectionRangeColor(TColor value) { FSelectionRangeColor = value; Repaint(); }
void TGanttOptionsView::SetColorHot(TColor value) { FColorHot = value; RepaintWithScrollBars(); }
void TGanttOptionsView::SetColorHotDarker(TColor value) { FColorHotDarker = value; RepaintWithScrollBars(); }
void TGanttOptionsView::SetColorSelected(TColor value) { FColorSelected = value; RepaintWithScrollBars(); }
