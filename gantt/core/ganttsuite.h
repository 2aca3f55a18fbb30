#pragma once

// The hub of the model: the object that owns every model part of one chart and through which
// the model's objects reach each other, with the update protocol, the change notices and the
// references to the objects that the mouse handlers hold. The on-screen control
// (TGanttChart, in the render library) derives from it and adds painting and input; the
// model reaches the control only through the virtual operations declared here.

#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ganttconsts.h"
#include "gantthit.h"
#include "ganttmousestate.h"
#include "guid.h"
#include "object.h"
#include "picture.h"

class TGanttOptionsView;
class TGanttOptionsSelection;
class TGanttOptionsBehaviour;
class TGanttOptionsSchedule;
class TGanttRow;
class TGanttColumn;
class TGanttColumns;
class TGanttLayout;
class TGanttCalendar;
class TGanttCalendarRepository;
class TGanttCell;
class TGanttDataController;
class TBarConnection;
class TGanttSelection;
class TGanttUndoRedoStack;
class TCanvas;
class TGanttBaseBar;
class TGanttResizer;
class TGanttBarIndex;
class TGanttDefaultBarOptions;
class THumanResource;
class TPertChartView;
class TDCAChartView;
class TGanttTimeScale;
class TGanttTimeScales;
class TGanttDateLines;
class TGanttIndicatorColumn;
class TEditorControlFactory;

// Where a bar drag began: the pressed point, the date under it, and the point's distance to
// the pressed bar's top and bottom. The control's bar drag keeps it and hands it to the moves
// that follow the mouse from there.
struct TDragOrigin {
    TPoint Point;
    TDateTime Date = 0;
    int OffsetTop = 0;
    int OffsetBottom = 0;
};
enum class TChartColor : int;
enum class TViewSetting : int;
class TGanttRangeAutoFill;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TGanttActionEvent = std::function<void(TObject* Sender, const QString& Action)>;
using TGanttRowEvent = std::function<void(TGanttRow* Row)>;
using TGanttRowDeleteEvent = std::function<void(TObject* Sender, int AbsoluteIndex)>;
using TGanttBarCancelEvent = std::function<void(TGanttBaseBar* Bar, bool& Cancel)>;
using TGanttBarEvent = std::function<void(TGanttBaseBar* Bar)>;
using TGanttConnectionCancelEvent = std::function<void(TBarConnection* Connection, bool& Cancel)>;
using TGanttConnectionEvent = std::function<void(TBarConnection* Connection)>;
using TGanttLinkRemovedEvent = std::function<void(TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo)>;
using TGanttColumnSortEvent = std::function<void(TGanttColumn* Column, TColumnSortOrder ASortOrder)>;
// In-place editing of cells and column titles.
using TGanttCellEvent = std::function<void(TGanttCell* Cell)>;
using TGanttCellAllowEditEvent = std::function<void(TGanttCell* Cell, bool& CanEdit)>;
using TGanttCellValidateEvent = std::function<void(TGanttCell* Cell, QVariant& AValue, QString& AText)>;
using TGanttColumnTitleEditedEvent =
    std::function<void(TGanttColumn* Column, QString& NewTitle, const QString& OldTitle)>;
using TGanttSelectionChangedEvent = std::function<void(TObject* Sender, const std::vector<TGanttCell*>& SelectedCells,
                                                       const std::vector<TGanttRow*>& SelectedRows)>;

// The grid edge a key move heads for.
enum class TGridEdge { geTop, geBottom, geLeft, geRight };

class TCustomGanttChart : public TObject {
public:
    TCustomGanttChart();
    ~TCustomGanttChart() override;
    TCustomGanttChart(const TCustomGanttChart&) = delete;
    TCustomGanttChart& operator=(const TCustomGanttChart&) = delete;

    // --- Update protocol -------------------------------------------------------------
    // BeginUpdate/EndUpdate nest by counting; the EndUpdate that brings the count to 0
    // recomputes the critical path and repaints once. Returns True when the count is 0.
    void BeginUpdate();
    bool EndUpdate();
    bool IsInUpdateMode() const { return FUpdateCount > 0; }
    int UpdateCount() const { return FUpdateCount; }
    // Counts the outermost update brackets begun: caches kept for one bracket compare it.
    uint64_t UpdateSerial() const { return FUpdateSerial; }

    // BlockUpdate only holds back painting; it returns the previous state, which the caller
    // hands back to EndBlockUpdate. Each block also remembers what it saw, so that
    // EndBlockUpdate_RestoreOldState undoes exactly its own BlockUpdate, nested or not.
    bool BlockUpdate();
    void EndBlockUpdate(bool AState);
    void EndBlockUpdate_RestoreOldState();
    bool IsUpdateBlocked() const { return FUpdateBlock; }

    // Paints unless an update bracket or block is open or the chart is loading.
    virtual void Update();
    // Paints at once (the bracket conditions still hold back the drawing itself).
    virtual void Repaint();
    virtual void Paint();
    // True while painting would do nothing.
    bool PaintingSuppressed() const { return FUpdateCount > 0 || FUpdateBlock || FLoading; }

    // While a project streams in, updates and paints do nothing; Loaded paints once.
    void BeginLoading() { FLoading = true; }
    virtual void Loaded();
    bool IsLoading() const { return FLoading; }
    bool IsDestroying() const { return FDestroying; }

    // --- Notices ---------------------------------------------------------------------
    // Marks the data modified and tells OnDataModified; Action is the operation's caption
    // (the same text as its undo entry). ABarsChanged False says that the change moved, made
    // and freed no bar, so the automatic cells, current before it, stay as they are.
    void DoDataModified(TObject* Sender, const QString& Action, bool ABarsChanged = true);
    void NoticeModified() { DoDataModified(nullptr, QString()); }
    void DoViewModified(TObject* Sender, const QString& Action);

    // The data, and the view settings, changed since the project was last saved or loaded.
    // Setting the flags tells nobody: saving and loading clear them, undo puts them back.
    bool Modified() const { return FModified; }
    void SetModified(bool AValue) { FModified = AValue; }
    bool ViewModified() const { return FViewModified; }
    void SetViewModified(bool AValue) { FViewModified = AValue; }

    // --- Graph type ------------------------------------------------------------------
    TGraphType GraphType() const { return FGraphType; }
    virtual void SetGraphType(TGraphType Value);

    // --- Options ---------------------------------------------------------------------
    TGanttOptionsView* OptionsView() const { return FOptionsView.get(); }
    TGanttOptionsSelection* OptionsSelection() const { return FOptionsSelection.get(); }
    TGanttOptionsBehaviour* OptionsBehaviour() const { return FOptionsBehavior.get(); }
    TGanttOptionsSchedule* OptionsSchedule() const { return FOptionsSchedule.get(); }

    // --- Appearance and geometry kept by the model ---------------------------------------
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; Update(); }
    // The chart-wide colours of the colour commands, by name; the control adds the legend's.
    virtual TColor ChartColor(TChartColor AWhich) const;
    virtual void SetChartColor(TChartColor AWhich, TColor AValue);
    // The settings of the view commands, by name; the control adds those it keeps. The values
    // are what the setting is now in every place that setting it writes (each time axis keeps
    // its own): the same values before and after a set mean that it changed nothing.
    virtual std::vector<double> ViewSettingValues(TViewSetting AWhich) const;
    virtual void SetViewSetting(TViewSetting AWhich, double AValue);
    // What a new image bar that the user draws shows when the program's data holds no logo.
    const TPicture& NewImageBarPicture() const { return FNewImageBarPicture; }
    void SetNewImageBarPicture(const TPicture& APicture) { FNewImageBarPicture = APicture; }
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value);
    // The larger of HeaderHeight and the heights of the visible time scales.
    int GetHeaderHeight() const;
    int TableHeight() const { return FTableHeight; }
    void SetTableHeight(int value) { FTableHeight = value; }
    bool IsPrinting() const { return FIsPrinting; }
    void SetPrinting(bool value) { FIsPrinting = value; }

    TOperationMode OperationMode() const { return FOperationMode; }
    // The control starts the operation's handler as well.
    virtual void SetOperationMode(TOperationMode value) { FOperationMode = value; }

    // --- Object references of the mouse handlers -----------------------------------------
    // Every destructor of a row, cell, bar, link, column or time-scale unit list calls
    // DestroyObjCheck, so that none of these references outlives its object.
    virtual void DestroyObjCheck(const TObject* AObject);

    // What the last paint drew of the rows, kept by the control's drawer; nullptr while
    // nothing paints the chart.
    virtual TGanttLayout* PaintLayout() const { return nullptr; }

    // What the mouse found and what the press carries (ganttmousestate.h).
    TChartMouseState& Mouse() { return FMouse; }
    const TChartMouseState& Mouse() const { return FMouse; }

    // --- The picture of the last paint under a client point (ganttsuite_drag.cpp) ------------
    // The first listed row drawn in the last paint whose grid band holds Y, and its cell in the
    // column whose header spans X; nil when none.
    TGanttRow* GetRowAt(int Y) const;
    TGanttCell* GetCellAt(int X, int Y) const;
    // The drag copies of a bar that spans rows follow the mouse at (AX, AY) from where the drag
    // began: moved in time and into the row under the mouse, or resized at an edge or corner
    // (ARegion).
    void DragMultiRowBarObject(const TGanttBaseBar* APressed, const TDragOrigin& AOrigin, int AX, int AY);
    void ResizeMultiRowBarObject(const TGanttBaseBar* APressed, const TDragOrigin& AOrigin, int AX, int AY,
                                 TBarMouseRegion ARegion);

    // --- The network views of the control ------------------------------------------------------
    // Their scroll offsets, and the grid point a node placed at a point snaps to; the control
    // provides them (no offsets and no grid without one).
    virtual int LeftPertPos() const { return 0; }
    virtual int TopPertPos() const { return 0; }
    virtual int LeftDcaPos() const { return 0; }
    virtual int TopDcaPos() const { return 0; }
    virtual TPoint PertSnapPointAt(const TPoint& APoint) const { return APoint; }
    virtual TPoint DcaSnapPointAt(const TPoint& APoint) const { return APoint; }

    // --- Rows and columns -------------------------------------------------------------------
    // Rows: the top-level rows in tree order, owned (each row owns its subtree).
    // AbsoluteRows: every row depth first. VisibleRows: the rows the grid lists. The data
    // controller keeps the two flattened lists and the indices that the rows store.
    std::vector<std::unique_ptr<TGanttRow>>& Rows() { return FRows; }
    const std::vector<std::unique_ptr<TGanttRow>>& Rows() const { return FRows; }
    std::vector<TGanttRow*>& AbsoluteRows() { return FAbsoluteRows; }
    const std::vector<TGanttRow*>& AbsoluteRows() const { return FAbsoluteRows; }
    std::vector<TGanttRow*>& VisibleRows() { return FVisibleRows; }
    const std::vector<TGanttRow*>& VisibleRows() const { return FVisibleRows; }
    // Nil outside the list.
    TGanttRow* GetGanttRow(int I) const;
    TGanttRow* GetAbsoluteGanttRow(int I) const;
    TGanttRow* GetVisibleGanttRow(int I) const;
    int RowCount() const { return static_cast<int>(FRows.size()); }
    int AbsoluteRowCount() const { return static_cast<int>(FAbsoluteRows.size()); }
    int VisibleRowCount() const { return static_cast<int>(FVisibleRows.size()); }

    TGanttColumns* Columns() const { return FColumns.get(); }
    // The row-number column at the left edge of the grid.
    TGanttIndicatorColumn* IndicatorColumn() const { return FIndicatorColumn.get(); }

    // --- Working-time calendars ------------------------------------------------------
    // The chart's own calendar, in which every row works that has no calendar of its own.
    TGanttCalendar* BaseCalendar() const { return FBaseCalendar.get(); }
    TGanttCalendarRepository* RowCalendarRepository() const { return FRowCalendarRepository.get(); }
    // The collection's range check applies (std::out_of_range).
    TGanttColumn* GetGanttColumn(int I) const;
    // The first column that is visible and has FixedTillHere; -1 when none.
    int GetFixedColumnIndex() const;

    // --- Data controller, selection and undo ------------------------------------------
    // Every structural change of rows, columns and bars goes through the data controller.
    TGanttDataController* DataController() const { return FDataController.get(); }
    // The selected cell ranges, rows, bars and link.
    TGanttSelection* Selection() const { return FSelection.get(); }
    // The state of a row-height or column-width drag.
    TGanttResizer* Resizer() const { return FResizer.get(); }
    TGanttUndoRedoStack* UndoRedoStack() const { return FUndoRedoStack.get(); }

    // --- View position ---------------------------------------------------------------------
    // The first visible row the grid shows (and the same for the AOA view), and the first
    // scrollable column. The stored values are kept within the rows and columns there are;
    // the control overrides the setters to move its scroll bars too.
    virtual int TopRowIndex() const { return FTopRowIndex; }
    virtual void SetTopRowIndex(int Value);
    virtual int AOATopRowIndex() const { return FAOATopRowIndex; }
    virtual void SetAOATopRowIndex(int Value);
    virtual int LeftColumnIndex() const { return FLeftColumnIndex; }
    virtual void SetLeftColumnIndex(int Value);

    // --- What bringing rows and bars into view asks of the control ------------------------
    // The control's height (0 without one), the last visible row its vertical scroll bar
    // can bring to the top, and the Gantt view's start date, last visible unit start and
    // nominal unit length in days (False without a view).
    virtual int ClientHeight() const { return 0; }
    // Bringing a cell into view and paging the grid by a screen of rows: the control's work
    // on its client area; a model that nothing shows has no view to move.
    virtual void MakeVisible(TGanttCell* ACell) { (void)ACell; }
    // Whether the cell's last painted place shows it wholly towards the grid edge a key move
    // heads for; a model that nothing shows hides nothing.
    virtual bool CellShownToward(const TGanttCell* ACell, TGridEdge AEdge) const
    {
        (void)ACell;
        (void)AEdge;
        return true;
    }
    virtual void ScrollPageDown() {}
    virtual void ScrollPageUp() {}
    virtual int MaxTopRowIndex() const { return std::max(0, VisibleRowCount() - 1); }
    virtual bool GanttViewVisibleDates(TDateTime& AStart, TDateTime& ARightMost, double& AUnitDays) const
    {
        return false;
    }
    virtual void SetGanttViewStartDate(TDateTime Value) {}

    // --- Bars and people ----------------------------------------------------------------------
    // Real bars and drag copies by GUID, through the chart's GUID index (the bars of the
    // chart's rows register in it); nullptr when no bar has that GUID.
    TGanttBaseBar* FindBarByGUID(const TGUID& AGUID) const;
    TGanttBaseBar* FindOpBarByGUID(const TGUID& AGUID) const;
    TGanttBarIndex* BarIndex() const { return FBarIndex.get(); }
    // Copies a default-options object of OptionsView onto a new bar (nothing when the
    // options are not to be applied), with painting held back.
    void ApplyDefaultBarOptions(TGanttBaseBar* ABar, const TGanttDefaultBarOptions* AOptions);
    THumanResource* HumanResource() const { return FHumanResource.get(); }
    TPertChartView* PertChartView() const { return FPertChartView.get(); }
    TDCAChartView* DcaChartView() const { return FDcaChartView.get(); }
    // The Gantt view's x of a date, and its fixed scroll range when one is on; False while
    // the chart has no Gantt view (the control provides one).
    virtual bool GanttViewXFromDate(TDateTime ADate, int& AX) const { return false; }
    virtual bool GanttViewFixScrollRange(TDateTime& AStart, TDateTime& AEnd) const { return false; }

    // --- Time scales and date lines ------------------------------------------------------
    TGanttTimeScales* TimeScales() const { return FTimeScales.get(); }
    TGanttDateLines* DateLines() const { return FDateLines.get(); }
    // The collection's range check applies (std::out_of_range).
    TGanttTimeScale* GetGanttTimeScale(int I) const;
    // Every band forgets its hot unit and the units it recorded, before the axis moves.
    void ClearTimeScaleUnits();
    // The Gantt view's unit; a band records it when its own unit is set.
    virtual TGanttChartTimeMode GanttViewTimeMode() const { return TGanttChartTimeMode::tmDay; }

    // --- Hooks of the control --------------------------------------------------------------
    // A running in-place edit stores its value before the structure changes.
    virtual void PostTreeEditor() {}
    // The canvas of the back buffer, on which best fit measures texts; nil without one.
    virtual TCanvas* GetBackCanvas() { return nullptr; }
    // The AOA view makes the AOA activities of new planned bars; a chart without that view
    // makes none.
    virtual bool AutoCreateAOABars() const { return false; }
    // Width of the grid part; the control derives it from its own width.
    virtual int GetTreeWidth() const { return 0; }
    // Client x where the chart area begins: right of the grid and the splitter.
    virtual int ChartAreaLeft() const { return GetTreeWidth(); }
    // The Gantt view's date at a client x (StartDate left of the chart area); False while
    // the chart has no Gantt view.
    virtual bool GanttViewDateAbs(int AX, TDateTime& ADate) const { return false; }
    // The date at the left edge of the Gantt view (0 without a view), and the kind of bar a
    // drag in it makes.
    virtual TDateTime GanttViewStartDate() const { return 0; }
    virtual TCreateNewBarType GanttViewDragNewBarType() const { return TCreateNewBarType::nbTaskBar; }

    // --- The bar info panel's error line -----------------------------------------------------
    // A drag or a link that cannot move a bar says why; the control shows the text in its info
    // panel, and the model keeps the last one.
    virtual void SetBarInfoPanelError(bool AError, const QString& AText);
    bool BarInfoPanelError() const { return FBarInfoPanelError; }
    const QString& BarInfoPanelErrorText() const { return FBarInfoPanelErrorText; }
    // A cell is being freed: the in-place editor drops its reference to it.
    virtual void TreeEditorDestroyObjCheck(const TObject* ACell) {}
    // Copies the hot colours into the scroll bars' styles; the control overrides it.
    virtual void ApplyScrollBarColors() {}
    // Makes the in-place controls of the editor kinds; nil for a model without a control.
    virtual TEditorControlFactory* EditorControls() const { return nullptr; }
    // Recomputes the critical path through the data controller.
    virtual void RefreshCriticalPath();

    // --- Link buttons beside the hot bar (the control owns them) -----------------------------
    // Closes them at once, without a repaint: a bar is removed, the graph type changes, or
    // the rows are replaced in bulk (undo, redo, clear).
    virtual void CloseBarButtons() {}
    // --- Range auto-fill and the column drop-down's events ---------------------------------
    // Fills cells downwards after a drag of the selection's picker.
    TGanttRangeAutoFill* GanttRangeAutoFill() const { return FGanttRangeAutoFill.get(); }
    // Sender is the column whose sorting the drop-down cancelled.
    TNotifyEvent OnColumnCancelSort;
    // Sender is the chart.
    TNotifyEvent OnColumnCancelFilter;
    // --- What painters index between paints ----------------------------------------------
    // Changes whenever a link comes or goes, a row, bar or link is freed or the row lists are
    // rebuilt, so that an index of links by row is made afresh.
    uint64_t LinkLayoutVersion() const { return FLinkLayoutVersion; }
    void LinkLayoutChanged() { ++FLinkLayoutVersion; }
    // Brings the automatic start, end and duration cells up to the bars, at the end of every
    // change (a bracket's end, the data-modified notice, the end of loading), so that every
    // reader finds them current, painted or not. No events, no undo.
    void RefreshAutoValues();
    // Inside a bracket: whether its end brings the automatic cells up to date.
    bool AutoValuesStale() const { return FAutoValuesStale; }
    // Work that changed only rows whose automatic cells it brought up to date itself spares
    // the bracket's end the walk over every row.
    void AutoValuesCaughtUp() { FAutoValuesStale = false; }

    // --- Events ----------------------------------------------------------------------------
    TGanttActionEvent OnDataModified;
    TGanttActionEvent OnViewModified;
    TGanttRowEvent OnRowExpand;
    // A drag changed the height of the row (and of the rows selected with it).
    TGanttRowEvent OnRowResized;
    TGanttRowEvent OnRowCollapse;
    TGanttRowEvent OnRowAdd;
    TGanttRowDeleteEvent OnRowDelete;
    TGanttBarCancelEvent OnBeforeBarAdd;
    TGanttBarEvent OnAfterBarAdd;
    TGanttBarCancelEvent OnBeforeBarDelete;
    // Sender is the row the bar was removed from.
    TNotifyEvent OnAfterBarDelete;
    TGanttConnectionCancelEvent OnBeforeConnectionAdd;
    TGanttConnectionEvent OnAfterConnectionAdd;
    TGanttConnectionCancelEvent OnBeforeConnectionDelete;
    TNotifyEvent OnAfterConnectionDelete;
    // A link the user deleted (RemoveLink) is gone; its two bars are still there.
    TGanttLinkRemovedEvent OnAfterLinkRemoved;
    TGanttColumnSortEvent OnColumnSort;
    // Sender is the filtered column.
    TNotifyEvent OnColumnFiltered;
    TGanttSelectionChangedEvent OnSelectionChanged;
    // The undo stack's notices; Sender is the chart.
    TNotifyEvent OnUndoRedoStackChanged;
    TNotifyEvent OnUndo;
    TNotifyEvent OnRedo;
    TNotifyEvent OnPushUndo;
    TNotifyEvent OnPushRedo;
    // In-place editing: asked before a cell editor opens (CanEdit False refuses), told when
    // it opens, asked while it posts (what the handler returns is stored; a handler that
    // throws refuses the post) and told when a post ends; a title edit may change NewTitle.
    TGanttCellAllowEditEvent OnCellAllowEdit;
    TGanttCellEvent OnCellStartEditing;
    TGanttCellValidateEvent OnCellValidate;
    TGanttCellEvent OnCellFinishEditing;
    TGanttColumnTitleEditedEvent OnColumnTitleEdited;

protected:
    // Draws the whole chart; the control overrides it. Called only when painting is not
    // suppressed.
    virtual void DrawChart() {}
    // Destruction has started: EndUpdate no longer recomputes or repaints.
    void BeginDestroying() { FDestroying = true; }
    // Frees the rows, last to first, while everything they call back into still exists.
    void FreeRows();

    TGraphType FGraphType = TGraphType::gtGantt;
    int FUpdateCount = 0;
    uint64_t FUpdateSerial = 0;
    bool FUpdateBlock = false;
    bool FUpdateBlockOldState = false;
    std::vector<bool> FBlockStates;
    // EndUpdate reached zero while painting was blocked: the critical path is recomputed
    // when the block ends.
    bool FRefreshPendingAfterBlock = false;
    bool FLoading = false;
    bool FDestroying = false;
    bool FIsPrinting = false;
    bool FBarInfoPanelError = false;
    QString FBarInfoPanelErrorText;
    int FHeaderHeight = 40;
    int FTableHeight = 0;
    TColor FColor = 0xFFFFFF;
    TOperationMode FOperationMode = TOperationMode::omSelecting;
    TChartMouseState FMouse;
    bool FModified = false;
    bool FViewModified = false;
    TPicture FNewImageBarPicture;
    int FTopRowIndex = 0;
    int FAOATopRowIndex = 0;
    int FLeftColumnIndex = 0;
    uint64_t FLinkLayoutVersion = 0;
    bool FAutoValuesStale = false;

    // Declared before the rows: it outlives every bar that registers in it.
    std::unique_ptr<TGanttBarIndex> FBarIndex;
    std::vector<std::unique_ptr<TGanttRow>> FRows;
    std::vector<TGanttRow*> FAbsoluteRows;
    std::vector<TGanttRow*> FVisibleRows;
    std::unique_ptr<TGanttColumns> FColumns;
    std::unique_ptr<TGanttCalendarRepository> FRowCalendarRepository;
    std::unique_ptr<TGanttCalendar> FBaseCalendar;
    std::unique_ptr<TGanttDataController> FDataController;
    std::unique_ptr<TGanttSelection> FSelection;
    std::unique_ptr<TGanttResizer> FResizer;
    std::unique_ptr<TGanttUndoRedoStack> FUndoRedoStack;
    std::unique_ptr<THumanResource> FHumanResource;
    std::unique_ptr<TPertChartView> FPertChartView;
    std::unique_ptr<TDCAChartView> FDcaChartView;
    std::unique_ptr<TGanttTimeScales> FTimeScales;
    std::unique_ptr<TGanttDateLines> FDateLines;
    std::unique_ptr<TGanttIndicatorColumn> FIndicatorColumn;
    std::unique_ptr<TGanttRangeAutoFill> FGanttRangeAutoFill;

    std::unique_ptr<TGanttOptionsView> FOptionsView;
    std::unique_ptr<TGanttOptionsSelection> FOptionsSelection;
    std::unique_ptr<TGanttOptionsBehaviour> FOptionsBehavior;
    std::unique_ptr<TGanttOptionsSchedule> FOptionsSchedule;
};

// Scoped BeginUpdate/EndUpdate, so that an exception never leaves updates switched off.
class TChartUpdateGuard {
public:
    explicit TChartUpdateGuard(TCustomGanttChart* chart) : FChart(chart) { if (FChart) FChart->BeginUpdate(); }
    ~TChartUpdateGuard() { if (FChart) FChart->EndUpdate(); }
    TChartUpdateGuard(const TChartUpdateGuard&) = delete;
    TChartUpdateGuard& operator=(const TChartUpdateGuard&) = delete;

private:
    TCustomGanttChart* FChart;
};

// Scoped BlockUpdate/EndBlockUpdate with the state the block saw.
class TChartBlockUpdateGuard {
public:
    explicit TChartBlockUpdateGuard(TCustomGanttChart* chart)
        : FChart(chart), FOld(chart ? chart->BlockUpdate() : false) {}
    ~TChartBlockUpdateGuard() { if (FChart) FChart->EndBlockUpdate(FOld); }
    TChartBlockUpdateGuard(const TChartBlockUpdateGuard&) = delete;
    TChartBlockUpdateGuard& operator=(const TChartBlockUpdateGuard&) = delete;

private:
    TCustomGanttChart* FChart;
    bool FOld;
};
