/*
 * Each option holder keeps a pointer to its chart that it does not own. The view owns the default
 * bar, cell and critical-path option objects through unique pointers and hands out raw pointers to
 * them. The bar-kind option classes share colour, border and apply settings through
 * TGanttDefaultBarOptions. Copying between two objects of one kind goes through Assign, which
 * copies values and never the owner. Fields without setters are plain public members, and changing
 * them triggers nothing.
 */
#pragma once

// The four option objects of a chart (view, behaviour, selection, schedule) and the default
// appearance of new bars and cells. Plain attribute holders read by the painters, the input
// handlers, the constructors and the scheduling code; only the colour and grid setters of
// the view act at once (they repaint).

#include <QString>
#include <memory>

#include "canvas.h"
#include "colors.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "object.h"

class TCustomGanttChart;

// Critical-path display settings, hidden by default and set to a dotted pen. It has no Assign, and
// the view gives only a pointer to it.
class TCriticalPathOptions : public TObject {
public:
    // Keeps nothing besides the owner and the three public fields.
    explicit TCriticalPathOptions(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
    bool Visible = false;
    TColor Color = 0x0000FF;
    TPenStyle PenStyle = TPenStyle::psDot;
    TCustomGanttChart* Owner() const { return FOwner; }

private:
    // The chart given at construction; it is not owned and has no setter, so it never changes.
    TCustomGanttChart* FOwner;
};

// Shared by every bar kind's defaults. Each kind's Assign calls AssignBase, so a field added here
// has to be copied in AssignBase as well, or copies will drop it.
class TGanttDefaultBarOptions : public TObject {
public:
    explicit TGanttDefaultBarOptions(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
    TCustomGanttChart* Owner() const { return FOwner; }

    // The base default. The view's constructor overrides it for task, progress, milestone, text,
    // image and summary bars, and leaves AOA bars at this value.
    TColor Color = 0x000000;
    TColor MileStoneTaskBarColor = 0x00A5FF;
    bool Border = true;
    int BorderWidth = 1;
    TColor BorderColor = 0x000000;
    bool ApplyOptions = true;

protected:
    // Copies the base values; used by the kinds' Assign.
    void AssignBase(const TGanttDefaultBarOptions& from);

private:
    // Not owned; AssignBase leaves it untouched.
    TCustomGanttChart* FOwner;
};

// Task bar defaults: the text for each of five places around the bar, the draw style, the
// gradient, brush, pattern and progress colours. Its Assign copies the base values, then the texts
// through AssignTexts, then the draw options.
class TGanttDefaultTaskBarOptions : public TGanttDefaultBarOptions {
public:
    explicit TGanttDefaultTaskBarOptions(TCustomGanttChart* AOwner) : TGanttDefaultBarOptions(AOwner) {}
    void Assign(const TGanttDefaultTaskBarOptions& from);

    // By default the task name is on the left and the duration on the right, and the other three
    // places use dtCustom.
    TGanttBarDrawText TextLeft = TGanttBarDrawText::dtTaskName;
    TGanttBarDrawText TextRight = TGanttBarDrawText::dtDuration;
    TGanttBarDrawText TextTop = TGanttBarDrawText::dtCustom;
    TGanttBarDrawText TextBottom = TGanttBarDrawText::dtCustom;
    TGanttBarDrawText TextCenter = TGanttBarDrawText::dtCustom;
    TGanttBarDrawStyle DrawStyle = TGanttBarDrawStyle::dsSolid;
    TColor GradientStartColor = 0x800000;
    TColor GradientEndColor = 0xFF0000;
    TGradientDirection GradientDirection = TGradientDirection::gdHorizontal;
    TBrushStyle BrushStyle = TBrushStyle::bsDiagCross;
    TColor PatternColor = 0xFFFFFF;
    TColor ProgressColor = 0xFFFFFF;
};

// Progress, milestone and image bar defaults add no fields, so their Assign copies only the base.
class TGanttDefaultProgressBarOptions : public TGanttDefaultBarOptions {
public:
    using TGanttDefaultBarOptions::TGanttDefaultBarOptions;
    void Assign(const TGanttDefaultProgressBarOptions& from) { AssignBase(from); }
};

class TGanttDefaultMileStoneBarOptions : public TGanttDefaultBarOptions {
public:
    using TGanttDefaultBarOptions::TGanttDefaultBarOptions;
    void Assign(const TGanttDefaultMileStoneBarOptions& from) { AssignBase(from); }
};

class TGanttDefaultImageBarOptions : public TGanttDefaultBarOptions {
public:
    using TGanttDefaultBarOptions::TGanttDefaultBarOptions;
    void Assign(const TGanttDefaultImageBarOptions& from) { AssignBase(from); }
};

// Text bar defaults. The fonts start from DefaultTextFont and DefaultTitleFont, and the view's
// constructor also turns the border off.
class TGanttDefaultTextBarOptions : public TGanttDefaultBarOptions {
public:
    explicit TGanttDefaultTextBarOptions(TCustomGanttChart* AOwner);
    void Assign(const TGanttDefaultTextBarOptions& from);

    // The font setters copy the given font's attributes into the owned fonts.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont.Assign(value); }
    const TFont& TitleFont() const { return FTitleFont; }
    void SetTitleFont(const TFont& value) { FTitleFont.Assign(value); }
    // Copied by Assign together with both fonts and Transparent.
    bool ShowTitle = true;
    bool Transparent = false;

private:
    TFont FFont;
    TFont FTitleFont;
};

// AOA bar defaults. Unlike the text bar options, the constructor leaves both fonts
// default-constructed.
class TGanttDefaultAOABarOptions : public TGanttDefaultBarOptions {
public:
    explicit TGanttDefaultAOABarOptions(TCustomGanttChart* AOwner) : TGanttDefaultBarOptions(AOwner) {}
    void Assign(const TGanttDefaultAOABarOptions& from);

    // The setters copy attributes into the owned font, as for text bars, so the caller's font
    // stays independent.
    const TFont& NumberFont() const { return FNumberFont; }
    void SetNumberFont(const TFont& value) { FNumberFont.Assign(value); }
    const TFont& TaskNameFont() const { return FTaskNameFont; }
    void SetTaskNameFont(const TFont& value) { FTaskNameFont.Assign(value); }
    bool ShowTaskName = true;
    bool Transparent = false;

private:
    TFont FNumberFont;
    TFont FTaskNameFont;
};

// Summary bar defaults: the same five text placements and defaults as task bars, without the
// draw-style and colour fields. Assign copies the base values and the texts.
class TGantTDefaultSummaryBarOptions : public TGanttDefaultBarOptions {
public:
    explicit TGantTDefaultSummaryBarOptions(TCustomGanttChart* AOwner) : TGanttDefaultBarOptions(AOwner) {}
    void Assign(const TGantTDefaultSummaryBarOptions& from);

    TGanttBarDrawText TextLeft = TGanttBarDrawText::dtTaskName;
    TGanttBarDrawText TextRight = TGanttBarDrawText::dtDuration;
    TGanttBarDrawText TextTop = TGanttBarDrawText::dtCustom;
    TGanttBarDrawText TextBottom = TGanttBarDrawText::dtCustom;
    TGanttBarDrawText TextCenter = TGanttBarDrawText::dtCustom;
};

// Default appearance of grid cells. It is not a bar kind, so it has its own owner and Assign,
// which copies the font, the colour and the editor-font flag.
class TGanttDefaultCellOptions : public TObject {
public:
    explicit TGanttDefaultCellOptions(TCustomGanttChart* AOwner);
    void Assign(const TGanttDefaultCellOptions& from);
    TCustomGanttChart* Owner() const { return FOwner; }

    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont.Assign(value); }
    // Same default value that the view's constructor gives text and image bars.
    TColor Color = 0xFFFFFF;
    bool UseFontForEditor = true;

private:
    // Stored but not copied by Assign.
    TCustomGanttChart* FOwner;
    TFont FFont;
};

// Appearance options of a chart. Only the grid-line, soft-line, border, selection-range, hot and
// selected colour setters redraw; every other setter only stores its value.
class TGanttOptionsView : public TObject {
public:
    // Construction builds all nine owned option objects, so the pointers returned by the getters
    // below are never null.
    explicit TGanttOptionsView(TCustomGanttChart* AOwner);
    ~TGanttOptionsView() override;
    TCustomGanttChart* Owner() const { return FOwner; }

    TColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(TColor value);
    // Unlike the other grid colours, this setter does not redraw.
    TColor GridProgressSplitLineColor() const { return FGridProgressSplitLineColor; }
    void SetGridProgressSplitLineColor(TColor value) { FGridProgressSplitLineColor = value; }
    TColor GridLineBorderColor() const { return FGridLineBorderColor; }
    void SetGridLineBorderColor(TColor value);
    bool DrawGridLinesSoft() const { return FDrawGridLinesSoft; }
    void SetDrawGridLinesSoft(bool value);
    TColor GridLineSoftColor() const { return FGridLineSoftColor; }
    void SetGridLineSoftColor(TColor value);
    TColor SelectionRangeColor() const { return FSelectionRangeColor; }
    void SetSelectionRangeColor(TColor value);

    // The default-options objects are owned here; their setters copy the given values and
    // never take over or share the object.
    TGanttDefaultTaskBarOptions* DefaultTaskBarOptions() const { return FDefaultTaskBarOptions.get(); }
    // Assign copies values, so the argument may be a temporary and stays independent of this
    // object afterwards.
    void SetDefaultTaskBarOptions(const TGanttDefaultTaskBarOptions& value) { FDefaultTaskBarOptions->Assign(value); }
    TGanttDefaultAOABarOptions* DefaultAOABarOptions() const { return FDefaultAOABarOptions.get(); }
    void SetDefaultAOABarOptions(const TGanttDefaultAOABarOptions& value) { FDefaultAOABarOptions->Assign(value); }
    TGanttDefaultProgressBarOptions* DefaultProgressBarOptions() const { return FDefaultProgressBarOptions.get(); }
    void SetDefaultProgressBarOptions(const TGanttDefaultProgressBarOptions& value) { FDefaultProgressBarOptions->Assign(value); }
    TGanttDefaultMileStoneBarOptions* DefaultMileStoneBarOptions() const { return FDefaultMileStoneBarOptions.get(); }
    void SetDefaultMileStoneBarOptions(const TGanttDefaultMileStoneBarOptions& value) { FDefaultMileStoneBarOptions->Assign(value); }
    TGanttDefaultTextBarOptions* DefaultTextBarOptions() const { return FDefaultTextBarOptions.get(); }
    void SetDefaultTextBarOptions(const TGanttDefaultTextBarOptions& value) { FDefaultTextBarOptions->Assign(value); }
    TGanttDefaultImageBarOptions* DefaultImageBarOptions() const { return FDefaultImageBarOptions.get(); }
    void SetDefaultImageBarOptions(const TGanttDefaultImageBarOptions& value) { FDefaultImageBarOptions->Assign(value); }
    TGantTDefaultSummaryBarOptions* DefaultSummaryBarOptions() const { return FDefaultSummaryBarOptions.get(); }
    void SetDefaultSummaryBarOptions(const TGantTDefaultSummaryBarOptions& value) { FDefaultSummaryBarOptions->Assign(value); }
    TGanttDefaultCellOptions* DefaultCellOptions() const { return FDefaultCellOptions.get(); }
    void SetDefaultCellOptions(const TGanttDefaultCellOptions& value) { FDefaultCellOptions->Assign(value); }
    // No setter. The critical-path options are changed through this pointer, which stays valid for
    // the view's lifetime because the owning pointer is never reset.
    TCriticalPathOptions* CriticalPathOptions() const { return FCriticalPathOptions.get(); }

    bool TaskBarMaxHeight() const { return FTaskBarMaxHeight; }
    void SetTaskBarMaxHeight(bool value) { FTaskBarMaxHeight = value; }
    bool DcaBarMaxHeight() const { return FDcaBarMaxHeight; }
    void SetDcaBarMaxHeight(bool value) { FDcaBarMaxHeight = value; }
    bool ProgressBarMaxHeight() const { return FProgressBarMaxHeight; }
    void SetProgressBarMaxHeight(bool value) { FProgressBarMaxHeight = value; }
    bool ShowBarButtons() const { return FShowBarButtons; }
    void SetShowBarButtons(bool value) { FShowBarButtons = value; }
    const QString& NoDataToDisplay() const { return FNoDataToDisplay; }
    void SetNoDataToDisplay(const QString& value) { FNoDataToDisplay = value; }
    // Stored as given, with no bounds. The resizer's 2 .. 250 limit applies to dragged rows, not
    // to this value.
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int value) { FDefaultRowHeight = value; }
    bool ShowVerticalGridLines() const { return FShowVerticalGridLines; }
    void SetShowVerticalGridLines(bool value) { FShowVerticalGridLines = value; }

    // Changing any of these three also reapplies the chart's scroll-bar colours before redrawing.
    TColor ColorHot() const { return FColorHot; }
    void SetColorHot(TColor value);
    TColor ColorHotDarker() const { return FColorHotDarker; }
    void SetColorHotDarker(TColor value);
    TColor ColorSelected() const { return FColorSelected; }
    void SetColorSelected(TColor value);

private:
    // Both do nothing when the view has no chart.
    void Repaint();
    void RepaintWithScrollBars();

    TCustomGanttChart* FOwner;
    TColor FGridLineColor = 0xD4D4D4;
    bool FDrawGridLinesSoft = true;
    TColor FGridLineSoftColor = 0xF2F2F2;
    TColor FGridLineBorderColor = 0xB6B6B6;
    TColor FSelectionRangeColor = 0x2E0476;
    // Destroyed in reverse of this declaration order: the AOA options first, the critical-path
    // options last. Each exists from the constructor on.
    std::unique_ptr<TCriticalPathOptions> FCriticalPathOptions;
    std::unique_ptr<TGanttDefaultTaskBarOptions> FDefaultTaskBarOptions;
    std::unique_ptr<TGanttDefaultProgressBarOptions> FDefaultProgressBarOptions;
    std::unique_ptr<TGanttDefaultMileStoneBarOptions> FDefaultMileStoneBarOptions;
    std::unique_ptr<TGanttDefaultTextBarOptions> FDefaultTextBarOptions;
    std::unique_ptr<TGanttDefaultImageBarOptions> FDefaultImageBarOptions;
    std::unique_ptr<TGantTDefaultSummaryBarOptions> FDefaultSummaryBarOptions;
    std::unique_ptr<TGanttDefaultCellOptions> FDefaultCellOptions;
    std::unique_ptr<TGanttDefaultAOABarOptions> FDefaultAOABarOptions;
    TColor FColorHot = 0x9F9FD5;
    TColor FColorHotDarker = 0x6767BC;
    TColor FColorSelected = 0xCECEEA;
    TColor FGridProgressSplitLineColor = 0xE8E8E8;
    bool FTaskBarMaxHeight = false;
    bool FDcaBarMaxHeight = false;
    bool FProgressBarMaxHeight = false;
    bool FShowBarButtons = true;
    QString FNoDataToDisplay = QStringLiteral("<No data to display>");
    int FDefaultRowHeight = 25;
    bool FShowVerticalGridLines = true;
};

// Behaviour switches, stored only. Every one is on by default except DeleteRows and InsertRows.
class TGanttOptionsBehaviour : public TObject {
public:
    // Holds only the owner pointer besides the flags, and has no Assign.
    explicit TGanttOptionsBehaviour(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
    TCustomGanttChart* Owner() const { return FOwner; }

    bool ColumnResizing() const { return FColumnResizing; }
    void SetColumnResizing(bool value) { FColumnResizing = value; }
    bool RowResizing() const { return FRowResizing; }
    void SetRowResizing(bool value) { FRowResizing = value; }
    // When on, dragging the border of a selected row also sets the height of every other selected
    // row that allows resizing.
    bool ResizeMultipleRows() const { return FResizeMultipleRows; }
    void SetResizeMultipleRows(bool value) { FResizeMultipleRows = value; }
    bool TreeCellEditOnTyping() const { return FTreeCellEditOnTyping; }
    void SetTreeCellEditOnTyping(bool value) { FTreeCellEditOnTyping = value; }
    bool TreeCellEditOnEnter() const { return FTreeCellEditOnEnter; }
    void SetTreeCellEditOnEnter(bool value) { FTreeCellEditOnEnter = value; }
    bool AddBars() const { return FAddBars; }
    void SetAddBars(bool value) { FAddBars = value; }
    bool DeleteBars() const { return FDeleteBars; }
    void SetDeleteBars(bool value) { FDeleteBars = value; }
    bool DeleteRows() const { return FDeleteRows; }
    void SetDeleteRows(bool value) { FDeleteRows = value; }
    bool ModifyBars() const { return FModifyBars; }
    void SetModifyBars(bool value) { FModifyBars = value; }
    bool AddConnections() const { return FAddConnections; }
    void SetAddConnections(bool value) { FAddConnections = value; }
    bool DeleteConnections() const { return FDeleteConnections; }
    void SetDeleteConnections(bool value) { FDeleteConnections = value; }
    bool DeleteCellContent() const { return FDeleteCellContent; }
    void SetDeleteCellContent(bool value) { FDeleteCellContent = value; }
    bool InsertRows() const { return FInsertRows; }
    void SetInsertRows(bool value) { FInsertRows = value; }
    bool RowDragging() const { return FRowDragging; }
    void SetRowDragging(bool value) { FRowDragging = value; }
    bool AutoFillCells() const { return FAutoFillCells; }
    void SetAutoFillCells(bool value) { FAutoFillCells = value; }
    bool ApplyRowBestFitOnIndicatorDoubleClick() const { return FApplyRowBestFitOnIndicatorDoubleClick; }
    void SetApplyRowBestFitOnIndicatorDoubleClick(bool value) { FApplyRowBestFitOnIndicatorDoubleClick = value; }
    bool HorizontalMouseWheelScrollingOnCTRL() const { return FHorizontalMouseWheelScrollingOnCTRL; }
    void SetHorizontalMouseWheelScrollingOnCTRL(bool value) { FHorizontalMouseWheelScrollingOnCTRL = value; }

private:
    TCustomGanttChart* FOwner;
    bool FColumnResizing = true;
    bool FRowResizing = true;
    bool FResizeMultipleRows = true;
    bool FTreeCellEditOnTyping = true;
    bool FTreeCellEditOnEnter = true;
    bool FAddBars = true;
    bool FDeleteBars = true;
    bool FDeleteRows = false;
    bool FModifyBars = true;
    bool FAddConnections = true;
    bool FDeleteConnections = true;
    bool FDeleteCellContent = true;
    bool FInsertRows = false;
    bool FRowDragging = true;
    bool FAutoFillCells = true;
    bool FApplyRowBestFitOnIndicatorDoubleClick = true;
    bool FHorizontalMouseWheelScrollingOnCTRL = true;
};

// Selection switches, all on by default and stored only.
class TGanttOptionsSelection : public TObject {
public:
    explicit TGanttOptionsSelection(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
    TCustomGanttChart* Owner() const { return FOwner; }

    bool CellSelect() const { return FCellSelect; }
    void SetCellSelect(bool value) { FCellSelect = value; }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value) { FMultiSelect = value; }
    bool ShowSelectionFrame() const { return FShowSelectionFrame; }
    void SetShowSelectionFrame(bool value) { FShowSelectionFrame = value; }
    bool IndicatorRowQuickSelect() const { return FIndicatorRowQuickSelect; }
    void SetIndicatorRowQuickSelect(bool value) { FIndicatorRowQuickSelect = value; }
    bool HeaderColumnQuickSelect() const { return FHeaderColumnQuickSelect; }
    void SetHeaderColumnQuickSelect(bool value) { FHeaderColumnQuickSelect = value; }

private:
    TCustomGanttChart* FOwner;
    bool FCellSelect = true;
    bool FMultiSelect = true;
    bool FShowSelectionFrame = true;
    bool FIndicatorRowQuickSelect = true;
    bool FHeaderColumnQuickSelect = true;
};

// Scheduling options. Snapping to days is the default, and critical-path updating and scheduling
// to working times are off.
class TGanttOptionsSchedule : public TObject {
public:
    explicit TGanttOptionsSchedule(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
    TCustomGanttChart* Owner() const { return FOwner; }

    // The setters store the value only; nothing here recomputes bars or the critical path when it
    // changes.
    TSnapToTimeMode SnapToTime() const { return FSnapToTime; }
    void SetSnapToTime(TSnapToTimeMode value) { FSnapToTime = value; }
    bool UpdateCriticalPath() const { return FUpdateCriticalPath; }
    void SetUpdateCriticalPath(bool value) { FUpdateCriticalPath = value; }
    bool ScheduleBarsToWorkingTimes() const { return FScheduleBarsToWorkingTimes; }
    void SetScheduleBarsToWorkingTimes(bool value) { FScheduleBarsToWorkingTimes = value; }

private:
    TCustomGanttChart* FOwner;
    TSnapToTimeMode FSnapToTime = TSnapToTimeMode::sttDays;
    bool FUpdateCriticalPath = false;
    bool FScheduleBarsToWorkingTimes = false;
};
