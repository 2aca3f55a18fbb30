/*
 * Sets a Gantt chart to the program's defaults: its columns, time scale bands, bar and grid
 * colours, weekend calendar categories and the start date of the views. ApplyFormDefaults builds
 * the whole look once. ResetToEmptyProject and ResetToNewProjectModel clear the chart's data
 * inside update and undo-block guards, then empty the undo stack and clear the modified flag, so
 * the reset itself can be neither undone nor counted as a change. CreateDefaultColumns always ends
 * in CaptionDefaultColumns, which sets the captions in the current language and widens the columns
 * to fit them. The helpers in the unnamed namespace all take their text font from FormFont.
 */
#include "defaultproject.h"

#include <QDate>
#include <algorithm>

#include "datetime.h"
#include "ganttcalendar.h"
#include "ganttcalendars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttdatelines.h"
#include "gantteditors.h"
#include "ganttindicator.h"
#include "ganttlegend.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttselection.h"
#include "ganttsplitter.h"
#include "gantttimescale.h"
#include "ganttundoredo.h"
#include "humanresource.h"
#include "imageencode.h"
#include "pertchartview.h"
#include "ribbon.h"

namespace {

// "Segoe UI", 9 points at 96 dpi.
TFont FormFont()
{
    TFont font;
    font.Name = QStringLiteral("Segoe UI");
    // 12 pixels is 9 points at 96 dpi (9 × 96 / 72 = 12).
    font.SetHeight(-12);
    return font;
}

// One row of the time scale: the unit it counts in and the form its labels are written in.
struct TBand {
    TGanttChartTimeMode Mode;
    TGanttTimeFormat Format;
};

// Replaces every scale with one per band, in the order given, so the first band is the first
// scale. Without ANewProject the font stays at FormFont's height, and lines, auto size, height,
// hot tracking, hints and visibility stay as scales->Add leaves them.
void SetTimeBands(TGanttChart* AChart, std::initializer_list<TBand> ABands, bool ANewProject)
{
    TGanttTimeScales* scales = AChart->TimeScales();
    // Both the chart's scale units and the scales themselves are emptied, so nothing of the old
    // set is left beside the new bands.
    AChart->ClearTimeScaleUnits();
    scales->Clear();
    TFont font = FormFont();
    // A new project sets its scale font by its size in points rather than by FormFont's pixel
    // height.
    if (ANewProject)
        font.SetSize(9);
    for (const TBand& band : ABands) {
        TGanttTimeScale* scale = scales->Add();
        scale->SetColor(0xFFFFFF);
        scale->SetFont(font);
        scale->SetTimeMode(band.Mode);
        scale->SetTimeFormat(band.Format);
        if (ANewProject) {
            scale->SetDrawHorzLine(true);
            scale->SetDrawVertLine(true);
            scale->SetFontAutoSize(true);
            scale->SetHeight(20);
            scale->SetHotTracked(true);
            scale->SetShowHint(true);
            scale->SetVisible(true);
        }
    }
}

// Today, and the current calendar year as the scroll range, for both time axes.
void ViewsStartToday(TGanttChart* AChart)
{
    // The scroll range runs from 1 January to 31 December of the current year, on both the Gantt
    // view and the AOA view.
    const TDateTime today = DateOf(Today());
    const int year = QDate::currentDate().year();
    for (TCustomTimeAxisView* view :
         std::initializer_list<TCustomTimeAxisView*>{AChart->GanttChartView(), AChart->AOAChartView()}) {
        view->SetStartDate(today);
        view->SetScrollRangeStart(EncodeDate(year, 1, 1));
        view->SetScrollRangeEnd(EncodeDate(year, 12, 31));
    }
}

// Bar colours and the grid's look of the window's chart.
void ApplyFormOptions(TGanttChart* AChart)
{
    constexpr TColor clOrange = 0x00A5FF;
    TGanttOptionsView* view = AChart->OptionsView();
    view->SetGridLineSoftColor(0xF2F2F2);
    TGanttDefaultTaskBarOptions* task = view->DefaultTaskBarOptions();
    task->SetColor(clRed);
    task->SetGradientStartColor(clNavy);
    task->SetGradientEndColor(clBlue);
    task->SetGradientDirection(TGradientDirection::gdHorizontal);
    task->SetBrushStyle(TBrushStyle::bsDiagCross);
    task->SetPatternColor(clWhite);
    task->SetProgressColor(clWhite);
    view->DefaultAOABarOptions()->SetColor(clBlack);
    // The AOA bars draw their numbers in the plain form font and their task names in blue.
    TFont blueFont = FormFont();
    blueFont.Color = clBlue;
    view->DefaultAOABarOptions()->SetNumberFont(FormFont());
    view->DefaultAOABarOptions()->SetTaskNameFont(blueFont);
    view->DefaultAOABarOptions()->SetShowTaskName(true);
    view->DefaultProgressBarOptions()->SetColor(RGB(240, 163, 10));
    view->DefaultMileStoneBarOptions()->SetColor(clNavy);
    TGanttDefaultTextBarOptions* text = view->DefaultTextBarOptions();
    text->SetColor(clWhite);
    text->SetBorder(false);
    TFont blackFont = FormFont();
    blackFont.Color = clBlack;
    text->SetFont(blackFont);
    text->SetTitleFont(blackFont);
    text->SetShowTitle(true);
    view->DefaultImageBarOptions()->SetColor(clWhite);
    view->DefaultSummaryBarOptions()->SetColor(RGB(70, 84, 96));
    // The milestone colour and a black border one pixel wide are shared by all seven bar kinds;
    // they are set after each kind's own colours.
    for (TGanttDefaultBarOptions* options :
         std::initializer_list<TGanttDefaultBarOptions*>{task, view->DefaultAOABarOptions(), view->DefaultProgressBarOptions(),
                                                          view->DefaultMileStoneBarOptions(), text,
                                                          view->DefaultImageBarOptions(), view->DefaultSummaryBarOptions()}) {
        options->SetMileStoneTaskBarColor(clOrange);
        options->SetBorderWidth(1);
        options->SetBorderColor(clBlack);
    }
    // Cells use the same black form font as the text bars.
    view->DefaultCellOptions()->SetFont(blackFont);
    view->DefaultCellOptions()->SetColor(clWhite);
    // A dark red line reads at better than 6:1 on the white chart; yellow dash-dot hardly shows.
    view->CriticalPathOptions()->SetColor(RGB(192, 0, 0));
    view->CriticalPathOptions()->SetPenStyle(TPenStyle::psSolid);
    // Bars cannot be deleted through the chart, while rows can be inserted.
    AChart->OptionsBehaviour()->SetDeleteBars(false);
    AChart->OptionsBehaviour()->SetInsertRows(true);
}

} // namespace

// Rebuilds the columns from nothing in a fixed order: name, duration, predecessors, start, end and
// notes. The name column may grow to at most 600 pixels.
void CreateDefaultColumns(TGanttChart* AChart)
{
    using ET = TGanttColumnEditorType;
    TGanttColumns* columns = AChart->Columns();
    columns->Clear();
    TGanttColumn* name = columns->Add(ET::etTaskName);
    name->SetMaxWidth(600);
    name->SetFixedTillHere(true);
    columns->Add(ET::etAutoDuration);
    TGanttColumn* before = columns->Add(ET::etBeforeWork);
    before->SetDefaultCellHorizontalAlignment(TCellHorzAlign::chaCenter);
    // The predecessors settings apply only when the column's cell editor is a
    // TBeforeWorkEditorProperties; with any other editor they are skipped.
    if (auto* editor = dynamic_cast<TBeforeWorkEditorProperties*>(before->CellEditor())) {
        editor->AutoComplete = false;
        editor->DropDownCount = 8;
    }
    columns->Add(ET::etAutoStart);
    TGanttColumn* end = columns->Add(ET::etAutoEnd);
    TFont endFont = end->Font();
    // Only the end column's font height changes; its other font properties stay as the column had
    // them.
    endFont.SetHeight(-11);
    end->SetFont(endFont);
    // The notes column keeps a fixed width of 57 pixels: it cannot be resized, and its column menu
    // offers neither sorting nor filtering.
    TGanttColumn* notes = columns->Add(ET::etMultiLineText);
    notes->SetWidth(57);
    notes->SetHeaderGlyphVertAlignmnet(TCellVerticalAlign::cvaCenter);
    notes->SetHeaderGlyphHorzAlignmnet(TCellHorzAlign::chaCenter);
    notes->ColumnMenueOptions().SetSorting(false);
    notes->ColumnMenueOptions().SetFiltering(false);
    notes->SetAllowResize(false);
    // Every column, the six just added, is centred vertically.
    for (int i = 0; i < columns->Count(); ++i)
        columns->Items(i)->SetVertAlignment(TCellVerticalAlign::cvaCenter);
    // Captions come last, because fitting a caption can widen the column that was just sized.
    CaptionDefaultColumns(AChart);
}

void ApplyFormDefaults(TGanttChart* AChart)
{
    using TM = TGanttChartTimeMode;
    using TF = TGanttTimeFormat;
    CreateDefaultColumns(AChart);
    // Five bands, from day to year; false leaves the new-project settings of the scales unset.
    SetTimeBands(AChart,
                 {{TM::tmDay, TF::tmfDayOfMonth},
                  {TM::tmWeek, TF::tmfWeekMonthNr},
                  {TM::tmMonth, TF::tmfMonthFullYear},
                  {TM::tmQuarter, TF::tmfQuarterFull},
                  {TM::tmYear, TF::tmfYearFull}},
                 false);
    // One date line is added at a fixed date and drawn in the form font.
    TGanttDateLine* line = AChart->DateLines()->Add();
    line->SetDate(EncodeDate(2023, 7, 26));
    line->SetFont(FormFont());
    ApplyFormOptions(AChart);
    AChart->Legend()->BorderColor = clBlack;
    AChart->Legend()->BorderWidth = 0;
    AChart->IndicatorColumn()->SetFont(FormFont());
    AChart->IndicatorColumn()->SetFontRow(FormFont());
    // Both time axis views get day cells 80 pixels wide.
    AChart->GanttChartView()->SetGanttCellWidth(80);
    AChart->AOAChartView()->SetGanttCellWidth(80);
    AChart->PertChartView()->SetSpacingY(30);
    AChart->PertChartView()->SetAutoCreatePertBars(true);
    AChart->PertChartView()->SetAutoCreateNewRow(true);
    // A row calendar is added only when the repository is empty, so a chart that already has one
    // does not get a second.
    if (AChart->RowCalendarRepository()->Count() == 0)
        AChart->RowCalendarRepository()->Add();
    AChart->SetTreeWidth(614);
    // A new image bar shows the program's logo when its data folder holds none of its own.
    AChart->SetNewImageBarPicture(PictureFromImage(RibbonIcon(QStringLiteral("app")).pixmap(64, 64).toImage()));
}

// Adds two categories to the base calendar. Each holds one week exception declaring a single
// weekday, passed as both the first and the last day of its range.
void AddWeekendCategories(TGanttChart* AChart)
{
    TGanttCalendar* calendar = AChart->BaseCalendar();
    calendar->Add(QStringLiteral("WeekEnds6"))->AddWeekException()->DeclareDayOfTheWeek(QStringLiteral("WeekEnds6"), 6, 6, false);
    calendar->Add(QStringLiteral("WeekEnds7"))->AddWeekException()->DeclareDayOfTheWeek(QStringLiteral("WeekEnds7"), 7, 7, false);
}

// The inner guard and undo block clear the data down to one empty row. The undo stack is emptied
// once that inner block has closed, while the outer guard still holds.
void ResetToEmptyProject(TGanttChart* AChart)
{
    {
        TChartUpdateGuard update(AChart);
        TUndoBlockGuard block(AChart->UndoRedoStack());
        {
            TChartUpdateGuard inner(AChart);
            TUndoBlockGuard innerBlock(AChart->UndoRedoStack());
            AChart->DataController()->Clear();
            AChart->DataController()->SetRowCount(1);
        }
        AChart->UndoRedoStack()->Clear();
        // The weekend replaces the calendar: added to a full one (the dates the working-days
        // dialog holds at most) it would not fit, and the open that resets would fail.
        AChart->BaseCalendar()->Clear();
        AddWeekendCategories(AChart);
        ViewsStartToday(AChart);
        AChart->SetTreeWidth(610);
    }
    ViewsStartToday(AChart);
    // Items(0) is reached only when there is a column.
    if (AChart->Columns()->Count() > 0)
        AChart->Columns()->Items(0)->SetWidth(235);
    // The reset chart is not marked as modified.
    AChart->SetModified(false);
}

// Clears the data, resources, date lines and calendars, then rebuilds the columns, the weekend
// categories, exactly one row calendar and the bands with the new-project settings. Both views
// start in day mode and nothing stays selected.
void ResetToNewProjectModel(TGanttChart* AChart)
{
    using TM = TGanttChartTimeMode;
    using TF = TGanttTimeFormat;
    {
        TChartUpdateGuard update(AChart);
        TUndoBlockGuard block(AChart->UndoRedoStack());
        AChart->DataController()->Clear();
        CreateDefaultColumns(AChart);
        if (AChart->Columns()->Count() > 0)
            AChart->Columns()->Items(0)->SetWidth(235);
        AChart->HumanResource()->Clear();
        AChart->DateLines()->Clear();
        AChart->BaseCalendar()->Clear();
        AddWeekendCategories(AChart);
        AChart->RowCalendarRepository()->Clear();
        AChart->RowCalendarRepository()->Add();
        ViewsStartToday(AChart);
        // The Chinese forms ("2026年12月", "四季度", "2026年") speak Chinese only; every
        // other language gets the full forms that its own texts compose.
        const int language = CurrentLanguageIndex();
        // Language indices 1 and 2 take the Chinese month, quarter and year forms; any other index
        // takes the full forms.
        const bool chinese = language == 1 || language == 2;
        SetTimeBands(AChart,
                     {{TM::tmDay, TF::tmfDayOfMonth},
                      {TM::tmWeek, TF::tmfWeekMonthNr},
                      {TM::tmMonth, chinese ? TF::tmfMonthFullYearM : TF::tmfMonthFullYear},
                      {TM::tmQuarter, chinese ? TF::tmfQuarterChina : TF::tmfQuarterFull},
                      {TM::tmYear, chinese ? TF::tmfYearFullChina : TF::tmfYearFull}},
                     true);
        AChart->GanttChartView()->SetTimeMode(TM::tmDay);
        AChart->AOAChartView()->SetTimeMode(TM::tmDay);
        AChart->Selection()->Deselect();
    }
    // Unlike ResetToEmptyProject, the undo stack is emptied only after both guards have ended.
    AChart->UndoRedoStack()->Clear();
    AChart->SetModified(false);
}

// Sets the indicator column's caption and the captions of the six known column kinds. A column of
// any other kind is skipped by the continue, so its width is never changed.
void CaptionDefaultColumns(TGanttChart* AChart)
{
    using ET = TGanttColumnEditorType;
    AChart->IndicatorColumn()->SetCaption(ResStr(TResId::rsMainIndicatorCaption));
    TGanttColumns* columns = AChart->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        TGanttColumn* column = columns->Items(i);
        switch (column->PropertySelector()) {
        case ET::etTaskName: column->SetCaption(ResStr(TResId::rsMainColTaskName)); break;
        case ET::etAutoDuration: column->SetCaption(ResStr(TResId::rsMainColDuration)); break;
        case ET::etBeforeWork: column->SetCaption(ResStr(TResId::rsMainColPredecessors)); break;
        case ET::etAutoStart: column->SetCaption(ResStr(TResId::rsMainColStart)); break;
        case ET::etAutoEnd: column->SetCaption(ResStr(TResId::rsMainColEnd)); break;
        case ET::etMultiLineText: column->SetCaption(ResStr(TResId::rsMainColNotes)); break;
        default: continue;
        }
        // Captions run longer in some languages than the default widths: the column widens
        // until its header shows the whole caption; a wider column keeps its width.
        const int fit = std::min(AChart->DataController()->CaptionFitWidth(column), std::max(column->MaxWidth(), 300));
        if (column->Width() < fit)
            column->SetWidth(fit);
    }
}
