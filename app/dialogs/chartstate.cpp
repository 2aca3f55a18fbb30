/*
 * Takes snapshots of parts of a chart: time scales, chart options, base calendar, people,
 * indicator column, and one editor's indicator items. Each static Capture copies the current
 * values into a new state object. RestoreValues writes them back to FChart, and for indicators
 * Restore writes them back to the editor. Where SameAs exists, it compares two snapshots field by
 * field, so a second capture can show whether anything changed since the first.
 */
#include "chartstate.h"

#include "ganttcalendar.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "gantteditors.h"
#include "ganttindicatoritems.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttsplitter.h"
#include "gantttimescale.h"
#include "humanresource.h"
#include "peoplegrid.h"

// --- Time scales ------------------------------------------------------------------------------

namespace {

// The same four values are read and written for both the Gantt view and the AOA view, through
// TCustomTimeAxisView.
TTimeScalesState::TView ViewOf(const TCustomTimeAxisView* AView)
{
    return {AView->DaySpace(), AView->GanttCellWidth(), AView->ShowTimeScaleAtBottom(), AView->UseFixScrollRange()};
}

void RestoreView(TCustomTimeAxisView* AView, const TTimeScalesState::TView& AValues)
{
    AView->SetDaySpace(AValues.DaySpace);
    AView->SetGanttCellWidth(AValues.GanttCellWidth);
    AView->SetShowTimeScaleAtBottom(AValues.ShowTimeScaleAtBottom);
    AView->SetUseFixScrollRange(AValues.UseFixScrollRange);
}

} // namespace

std::shared_ptr<TTimeScalesState> TTimeScalesState::Capture(TGanttChart* AChart)
{
    auto state = Make(AChart);
    const TGanttTimeScales* scales = AChart->TimeScales();
    // One TBand is stored per band, in index order. RestoreValues depends on this order when it
    // pairs Bands[i] with Items(i).
    for (int i = 0; i < scales->Count(); ++i) {
        const TGanttTimeScale* b = scales->Items(i);
        state->Bands.push_back({b->TimeMode(), b->TimeFormat(), b->DisplayFormat(), b->Height(), b->Color(),
                                b->Visible(), b->Font(), b->DrawHorzLine(), b->DrawVertLine(), b->FontAutoSize(),
                                b->HotTracked(), b->ShowHint()});
    }
    state->Gantt = ViewOf(AChart->GanttChartView());
    state->AOA = ViewOf(AChart->AOAChartView());
    // Both extra day spaces are read from the Gantt chart view, and RestoreValues writes both back
    // to that same view. They are kept apart from the per-view DaySpace held in Gantt and AOA.
    state->GanttDaySpace = AChart->GanttChartView()->GanttDaySpace();
    state->AOADaySpace = AChart->GanttChartView()->AOADaySpace();
    return state;
}

bool TTimeScalesState::SameAs(const TTimeScalesState& AOther) const
{
    // Comparing the vectors checks the band count first, then each band in order, so the same
    // bands in a different order compare unequal.
    return Bands == AOther.Bands && Gantt == AOther.Gantt && AOA == AOther.AOA &&
           GanttDaySpace == AOther.GanttDaySpace && AOADaySpace == AOther.AOADaySpace;
}

void TTimeScalesState::RestoreValues() const
{
    TGanttTimeScales* scales = FChart->TimeScales();
    scales->BeginUpdate();
    // Trimming or padding first makes the count equal Bands.size(), so Bands[i] exists for every i
    // in the loop below. For example, with five bands on the chart and three captured, the last
    // two are deleted; with one band on the chart, two are added, and every field of those new
    // bands is then set from the snapshot.
    while (scales->Count() > static_cast<int>(Bands.size()))
        scales->Delete(scales->Count() - 1);
    while (scales->Count() < static_cast<int>(Bands.size()))
        scales->Add();
    for (int i = 0; i < scales->Count(); ++i) {
        const TBand& v = Bands[static_cast<std::size_t>(i)];
        TGanttTimeScale* b = scales->Items(i);
        b->SetTimeMode(v.TimeMode);
        b->SetTimeFormat(v.TimeFormat);
        b->SetDisplayFormat(v.DisplayFormat);
        b->SetHeight(v.Height);
        b->SetColor(v.Color);
        b->SetVisible(v.Visible);
        b->SetFont(v.Font);
        b->SetDrawHorzLine(v.DrawHorzLine);
        b->SetDrawVertLine(v.DrawVertLine);
        b->SetFontAutoSize(v.FontAutoSize);
        b->SetHotTracked(v.HotTracked);
        b->SetShowHint(v.ShowHint);
    }
    scales->EndUpdate();
    FChart->GanttChartView()->SetGanttDaySpace(GanttDaySpace);
    FChart->GanttChartView()->SetAOADaySpace(AOADaySpace);
    RestoreView(FChart->GanttChartView(), Gantt);
    RestoreView(FChart->AOAChartView(), AOA);
}

// --- Chart options ----------------------------------------------------------------------------

struct TChartOptionsState::TValues {
    // Every member is overwritten by Capture; the initial values only matter for a TValues built
    // another way.
    TColor Color = 0;
    TColor GridLineColor = 0;
    TColor GridProgressSplitLineColor = 0;
    TColor GridLineBorderColor = 0;
    bool DrawGridLinesSoft = false;
    TColor GridLineSoftColor = 0;
    TColor SelectionRangeColor = 0;
    TColor ColorHot = 0;
    TColor ColorHotDarker = 0;
    TColor ColorSelected = 0;
    bool CriticalPathVisible = false;
    TColor CriticalPathColor = 0;
    TPenStyle CriticalPathPenStyle = TPenStyle::psSolid;
    bool UpdateCriticalPath = false;
    int SplitterWidth = 0;
    TColor SplitterColor = 0;
    TColor SplitterColorHot = 0;
    TColor SplitterDotColor = 0;
    TColor SplitterDotColorHot = 0;
    // Detached copies of the chart's default options.
    TGanttDefaultTaskBarOptions Task{nullptr};
    TGanttDefaultProgressBarOptions Progress{nullptr};
    TGanttDefaultMileStoneBarOptions MileStone{nullptr};
    TGanttDefaultTextBarOptions Text{nullptr};
    TGanttDefaultImageBarOptions Image{nullptr};
    TGantTDefaultSummaryBarOptions Summary{nullptr};
    TGanttDefaultAOABarOptions AOA{nullptr};
    TGanttDefaultCellOptions Cell{nullptr};
};

namespace {

// Compares the fields shared by every bar kind: colour, milestone colour, border on/off, width,
// colour and ApplyOptions. SameTexts compares the five text positions, and SameTask adds the task
// bar's fill and progress fields.
bool SameBase(const TGanttDefaultBarOptions& a, const TGanttDefaultBarOptions& b)
{
    return a.Color() == b.Color() && a.MileStoneTaskBarColor() == b.MileStoneTaskBarColor() &&
           a.Border() == b.Border() && a.BorderWidth() == b.BorderWidth() && a.BorderColor() == b.BorderColor() &&
           a.ApplyOptions() == b.ApplyOptions();
}

bool SameTexts(const TGanttDefaultBarTexts& a, const TGanttDefaultBarTexts& b)
{
    return a.TextLeft() == b.TextLeft() && a.TextRight() == b.TextRight() && a.TextTop() == b.TextTop() &&
           a.TextBottom() == b.TextBottom() && a.TextCenter() == b.TextCenter();
}

bool SameTask(const TGanttDefaultTaskBarOptions& a, const TGanttDefaultTaskBarOptions& b)
{
    return SameBase(a, b) && SameTexts(a, b) && a.DrawStyle() == b.DrawStyle() &&
           a.GradientStartColor() == b.GradientStartColor() && a.GradientEndColor() == b.GradientEndColor() &&
           a.GradientDirection() == b.GradientDirection() && a.BrushStyle() == b.BrushStyle() &&
           a.PatternColor() == b.PatternColor() && a.ProgressColor() == b.ProgressColor();
}

} // namespace

TChartOptionsState::~TChartOptionsState() = default;

std::shared_ptr<TChartOptionsState> TChartOptionsState::Capture(TGanttChart* AChart)
{
    auto state = Make(AChart);
    // FValues is created only here. SameAs and RestoreValues dereference it without a check, so a
    // state must come from Capture.
    state->FValues = std::make_unique<TValues>();
    TValues& v = *state->FValues;
    const TGanttOptionsView* view = AChart->OptionsView();
    const TGanttSplitter* splitter = AChart->Splitter();
    v.Color = AChart->Color();
    v.GridLineColor = view->GridLineColor();
    v.GridProgressSplitLineColor = view->GridProgressSplitLineColor();
    v.GridLineBorderColor = view->GridLineBorderColor();
    v.DrawGridLinesSoft = view->DrawGridLinesSoft();
    v.GridLineSoftColor = view->GridLineSoftColor();
    v.SelectionRangeColor = view->SelectionRangeColor();
    v.ColorHot = view->ColorHot();
    v.ColorHotDarker = view->ColorHotDarker();
    v.ColorSelected = view->ColorSelected();
    v.CriticalPathVisible = view->CriticalPathOptions()->Visible();
    v.CriticalPathColor = view->CriticalPathOptions()->Color();
    v.CriticalPathPenStyle = view->CriticalPathOptions()->PenStyle();
    v.UpdateCriticalPath = AChart->OptionsSchedule()->UpdateCriticalPath();
    v.SplitterWidth = splitter->Width();
    v.SplitterColor = splitter->Color();
    v.SplitterColorHot = splitter->ColorHot();
    v.SplitterDotColor = splitter->DotColor();
    v.SplitterDotColorHot = splitter->DotColorHot();
    // Each set of default bar options is copied into its own detached object in TValues, built
    // with a null owner.
    v.Task.Assign(*view->DefaultTaskBarOptions());
    v.Progress.Assign(*view->DefaultProgressBarOptions());
    v.MileStone.Assign(*view->DefaultMileStoneBarOptions());
    v.Text.Assign(*view->DefaultTextBarOptions());
    v.Image.Assign(*view->DefaultImageBarOptions());
    v.Summary.Assign(*view->DefaultSummaryBarOptions());
    v.AOA.Assign(*view->DefaultAOABarOptions());
    v.Cell.Assign(*view->DefaultCellOptions());
    return state;
}

// Only the listed fields take part. Progress, milestone and image options are compared by their
// base fields alone. Summary adds its texts, text bars add fonts, title and transparency, and AOA
// adds fonts, ShowTaskName and Transparent. A change outside these fields makes two snapshots
// compare equal.
bool TChartOptionsState::SameAs(const TChartOptionsState& AOther) const
{
    const TValues& a = *FValues;
    const TValues& b = *AOther.FValues;
    return a.Color == b.Color && a.GridLineColor == b.GridLineColor &&
           a.GridProgressSplitLineColor == b.GridProgressSplitLineColor &&
           a.GridLineBorderColor == b.GridLineBorderColor && a.DrawGridLinesSoft == b.DrawGridLinesSoft &&
           a.GridLineSoftColor == b.GridLineSoftColor && a.SelectionRangeColor == b.SelectionRangeColor &&
           a.ColorHot == b.ColorHot && a.ColorHotDarker == b.ColorHotDarker && a.ColorSelected == b.ColorSelected &&
           a.CriticalPathVisible == b.CriticalPathVisible && a.CriticalPathColor == b.CriticalPathColor &&
           a.CriticalPathPenStyle == b.CriticalPathPenStyle && a.UpdateCriticalPath == b.UpdateCriticalPath &&
           a.SplitterWidth == b.SplitterWidth && a.SplitterColor == b.SplitterColor &&
           a.SplitterColorHot == b.SplitterColorHot && a.SplitterDotColor == b.SplitterDotColor &&
           a.SplitterDotColorHot == b.SplitterDotColorHot && SameTask(a.Task, b.Task) &&
           SameBase(a.Progress, b.Progress) && SameBase(a.MileStone, b.MileStone) && SameBase(a.Image, b.Image) &&
           SameBase(a.Summary, b.Summary) && SameTexts(a.Summary, b.Summary) && SameBase(a.Text, b.Text) &&
           a.Text.Font() == b.Text.Font() && a.Text.TitleFont() == b.Text.TitleFont() &&
           a.Text.ShowTitle() == b.Text.ShowTitle() && a.Text.Transparent() == b.Text.Transparent() &&
           SameBase(a.AOA, b.AOA) && a.AOA.NumberFont() == b.AOA.NumberFont() &&
           a.AOA.TaskNameFont() == b.AOA.TaskNameFont() && a.AOA.ShowTaskName() == b.AOA.ShowTaskName() &&
           a.AOA.Transparent() == b.AOA.Transparent() && a.Cell.Font() == b.Cell.Font() &&
           a.Cell.Color() == b.Cell.Color() && a.Cell.UseFontForEditor() == b.Cell.UseFontForEditor();
}

// Writes the values back in the order Capture read them, ending with each set of default options,
// which is handed whole to its setter on the options view.
void TChartOptionsState::RestoreValues() const
{
    const TValues& v = *FValues;
    TGanttOptionsView* view = FChart->OptionsView();
    TGanttSplitter* splitter = FChart->Splitter();
    FChart->SetColor(v.Color);
    view->SetGridLineColor(v.GridLineColor);
    view->SetGridProgressSplitLineColor(v.GridProgressSplitLineColor);
    view->SetGridLineBorderColor(v.GridLineBorderColor);
    view->SetDrawGridLinesSoft(v.DrawGridLinesSoft);
    view->SetGridLineSoftColor(v.GridLineSoftColor);
    view->SetSelectionRangeColor(v.SelectionRangeColor);
    view->SetColorHot(v.ColorHot);
    view->SetColorHotDarker(v.ColorHotDarker);
    view->SetColorSelected(v.ColorSelected);
    view->CriticalPathOptions()->SetVisible(v.CriticalPathVisible);
    view->CriticalPathOptions()->SetColor(v.CriticalPathColor);
    view->CriticalPathOptions()->SetPenStyle(v.CriticalPathPenStyle);
    FChart->OptionsSchedule()->SetUpdateCriticalPath(v.UpdateCriticalPath);
    splitter->SetWidth(v.SplitterWidth);
    splitter->SetColor(v.SplitterColor);
    splitter->SetColorHot(v.SplitterColorHot);
    splitter->SetDotColor(v.SplitterDotColor);
    splitter->SetDotColorHot(v.SplitterDotColorHot);
    view->SetDefaultTaskBarOptions(v.Task);
    view->SetDefaultProgressBarOptions(v.Progress);
    view->SetDefaultMileStoneBarOptions(v.MileStone);
    view->SetDefaultTextBarOptions(v.Text);
    view->SetDefaultImageBarOptions(v.Image);
    view->SetDefaultSummaryBarOptions(v.Summary);
    view->SetDefaultAOABarOptions(v.AOA);
    view->SetDefaultCellOptions(v.Cell);
}

// --- Base calendar, people, row-number column ----------------------------------------------------

TBaseCalendarState::~TBaseCalendarState() = default;

std::shared_ptr<TBaseCalendarState> TBaseCalendarState::Capture(TCustomGanttChart* AChart)
{
    auto state = Make(AChart);
    // The copy goes into a calendar with no owner, held by the state's unique_ptr, and
    // RestoreValues assigns it back into the chart's base calendar.
    state->FCalendar = std::make_unique<TGanttCalendar>(nullptr);
    state->FCalendar->Assign(AChart->BaseCalendar());
    return state;
}

void TBaseCalendarState::RestoreValues() const
{
    FChart->BaseCalendar()->Assign(FCalendar.get());
}

TPeopleState::~TPeopleState() = default;

std::shared_ptr<TPeopleState> TPeopleState::Capture(TCustomGanttChart* AChart)
{
    auto state = Make(AChart);
    // The people snapshot is built from the chart's human resource at capture time, and
    // RestoreValues has it restore that resource.
    state->FPeople = std::make_unique<TPeopleSnapshot>(AChart->HumanResource());
    return state;
}

void TPeopleState::RestoreValues() const
{
    FPeople->Restore(FChart->HumanResource());
}

std::shared_ptr<TIndicatorColumnState> TIndicatorColumnState::Capture(TCustomGanttChart* AChart)
{
    auto state = Make(AChart);
    // Eight values of the indicator column are copied, and RestoreValues sets the same eight back.
    const TGanttIndicatorColumn* col = AChart->IndicatorColumn();
    state->Caption = col->Caption();
    state->Color = col->Color();
    state->HeaderColor = col->HeaderColor();
    state->Width = col->Width();
    state->HorzAlignment = col->HorzAlignment();
    state->VertAlignment = col->VertAlignment();
    state->Font = col->Font();
    state->FontRow = col->FontRow();
    return state;
}

void TIndicatorColumnState::RestoreValues() const
{
    TGanttIndicatorColumn* col = FChart->IndicatorColumn();
    col->SetCaption(Caption);
    col->SetColor(Color);
    col->SetHeaderColor(HeaderColor);
    col->SetWidth(Width);
    col->SetHorzAlignment(HorzAlignment);
    col->SetVertAlignment(VertAlignment);
    col->SetFont(Font);
    col->SetFontRow(FontRow);
}

// --- Indicators of a column ------------------------------------------------------------------------

TColumnIndicatorsState::~TColumnIndicatorsState() = default;

// This state is tied to an indicator editor rather than a chart, is built with make_shared
// directly, and keeps only a raw pointer to the editor. Restore dereferences that pointer, so the
// editor must outlive the state.
std::shared_ptr<TColumnIndicatorsState> TColumnIndicatorsState::Capture(TIndicatorEditorProperties* AEditor)
{
    auto state = std::make_shared<TColumnIndicatorsState>();
    state->FEditor = AEditor;
    state->FItems = std::make_unique<TIndicatorItems>(nullptr);
    state->FItems->Assign(*AEditor->Items());
    return state;
}

void TColumnIndicatorsState::Restore() const
{
    FEditor->Items()->Assign(*FItems);
}

bool TColumnIndicatorsState::SameAs(const TColumnIndicatorsState& AOther) const
{
    const TIndicatorItems& A = *FItems;
    const TIndicatorItems& B = *AOther.FItems;
    // A different count decides the result without looking at any item. Otherwise items are
    // compared pairwise by index, with the glyph sources compared through their own SameAs.
    if (A.Count() != B.Count())
        return false;
    for (int i = 0; i < A.Count(); ++i) {
        const TIndicatorItem* a = A.Items(i);
        const TIndicatorItem* b = B.Items(i);
        if (a->Caption() != b->Caption() || a->HintDescription() != b->HintDescription() ||
            a->AutoBehaviour() != b->AutoBehaviour() || a->Glpyh() != b->Glpyh() || a->GlyphInactive() != b->GlyphInactive() ||
            !a->GlyphSource().SameAs(b->GlyphSource()) || !a->GlyphInactiveSource().SameAs(b->GlyphInactiveSource()))
            return false;
    }
    return true;
}
