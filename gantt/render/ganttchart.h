#pragma once

// The chart control: the widget that owns the model (through TCustomGanttChart) and paints
// it into its back buffer, which a paint event only copies to the screen.

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "canvas.h"
#include "picturecache.h"
#include "input.h"
#include "ganttdraftbars.h"
#include "ganttbarconnections.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

class TGanttChartView;
class TAOAChartView2;
class TGanttDrawer;
class TGanttCell;
class TGanttBaseBar;
class TGanttSplitter;
class TGanttColumnDropDownMenu;
class TIndicatorItem;
class TGanttScrollBar;
class TCustomTimeAxisView;
enum class TResId : int;
class TBarInfoPanel;
class TGanttHintController;
class TGanttLegend;
class TGanttTreeCellEditor;
class TGanttColumnTitleEditor;
class TGanttEditorControls;
class TBarButtonManager;
class TDraftConnection;
class TIndicatorSelector;
class TGanttTimeScaleTimeUnit;
class TDragHandler;

// Painting events: a handler that sets ADone takes over the drawing of that cell or header.
using TCustomDrawCellEvent = std::function<void(TGanttCell* Cell, int AColumnIndex, int AbsoluteRowIndex,
                                                TCanvas& ACanvas, const TRect& ARect, bool& ADone)>;
using TCustomDrawHeaderEvent =
    std::function<void(TGanttColumn* Column, TCanvas& ACanvas, const TRect& ARect, bool& ADone)>;
// AShow False hides that indicator glyph in that row.
// Fired by the bar painters before they draw; a handler that sets ADone draws the bar itself.
using TCustomDrawBarEvent =
    std::function<void(TGanttBaseBar* Bar, bool OpBar, TCanvas& ACanvas, const TRect& ARect, bool& ADone)>;
// A scroll bar moved a view; Position is the bar's.
using TGanttScrollEvent = std::function<void(TObject* Sender, int Position)>;
// Key events: a handler that sets Key to 0 (a null character) stops the chart's own handling.
using TGanttKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
using TGanttKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;
using TIndicatorShowEvent =
    std::function<void(TIndicatorItem* AIndicatorItem, TGanttRow* ARow, TGanttColumn* AColumn, bool& AShow)>;
// Mouse events: Sender is the object under the mouse.
using TGanttMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TGanttCellEvent = std::function<void(TGanttCell* Cell)>;
using TIndicatorItemMouseEvent = std::function<void(TIndicatorItem* AIndicatorItem, TGanttRow* ARow, TGanttColumn* AColumn,
                                                    TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TIndicatorItemGetHintEvent = std::function<void(TIndicatorItem* AIndicatorItem, TGanttRow* ARow,
                                                      TGanttColumn* AColumn, QString& AHintTitle, QString& AHintCaption)>;
// A link drawn between two bars; ACreateConnection False vetoes it.
using TDragNewConnectionEvent =
    std::function<void(TObject* Sender, TGanttBaseBar* BarFrom, TGanttBaseBar* BarTo, TBarConnectionType AConnectionType,
                       bool& ACreateConnection, bool& AAutoResolveConnection)>;

class TGanttChart : public QWidget, public TCustomGanttChart {
    Q_OBJECT
public:
    explicit TGanttChart(QWidget* parent = nullptr);
    ~TGanttChart() override;

    // The width of the grid (tree) part: never more than the client width minus 25 outside
    // printing, never negative.
    int GetTreeWidth() const;
    int TreeWidth() const { return GetTreeWidth(); }
    void SetTreeWidth(int Value);
    // Width of the bar between grid and chart area.
    int GetSplitterWidth() const;
    // Client x where the chart area begins: the grid's right edge plus the splitter.
    int ChartAreaLeft() const override;

    // --- Printing (ganttchart_print.cpp) ---------------------------------------------------
    // The size in pixels of everything printed: header, the visible unfolded rows (and the
    // bottom time scale), with APrintTable the indicator and visible columns and the
    // splitter, with APrintGraph the time range AStart .. AEnd of the Gantt and AOA views
    // (the network views' drawing size) and in the AOA view room for the last row's duration
    // below the rows, with AWithLegend the visible legend; plus twice the drawer's print
    // border. 0 x 0 for the DCA and SCA graph types.
    TPoint GetGraphSize(bool APrintTable, bool APrintGraph, TDateTime AStart, TDateTime AEnd, bool AWithLegend) const;
    // The view's part of GetGraphSize (the chart delegates by graph type).
    TPoint GetViewGraphSize(const TCustomTimeAxisView* AView, bool APrintTable, bool APrintGraph, TDateTime AStart,
                            TDateTime AEnd, bool AWithLegend) const;
    // The indicator column (when visible) and the visible columns, plus the print border.
    int GetTreePrintWidth() const;
    // The visible unfolded rows, the header again when AView shows its time scale at the
    // bottom, plus the print border.
    int GetRowsPrintHeight(const TCustomTimeAxisView* AView) const;
    // The tree as wide as the indicator column (when visible) and the visible columns.
    void FitTreeWidth();

    // The time axes of the Gantt and the AOA view.
    TGanttChartView* GanttChartView() const { return FGanttChartView.get(); }
    TAOAChartView2* AOAChartView() const { return FAOAChartView.get(); }
    TGanttChartTimeMode GanttViewTimeMode() const override;
    bool AutoCreateAOABars() const override;
    // What bars ask of the Gantt view: the x of a date, the fixed scroll range when it is on.
    bool GanttViewXFromDate(TDateTime ADate, int& AX) const override;
    bool GanttViewDateAbs(int AX, TDateTime& ADate) const override;
    TDateTime GanttViewStartDate() const override;
    TCreateNewBarType GanttViewDragNewBarType() const override;
    bool GanttViewFixScrollRange(TDateTime& AStart, TDateTime& AEnd) const override;
    // The Gantt and the AOA graph type each bring their own day space to the Gantt view.
    void SetGraphType(TGraphType Value) override;

    // Context menus assigned by the owner form; a destroyed menu clears itself.
    QMenu* PopupMenuBar() const { return FPopupMenuBar; }
    void SetPopupMenuBar(QMenu* AMenu) { FPopupMenuBar = AMenu; }
    QMenu* PopupMenuCell() const { return FPopupMenuCell; }
    void SetPopupMenuCell(QMenu* AMenu) { FPopupMenuCell = AMenu; }
    QMenu* PopupMenuColumn() const { return FPopupMenuColumn; }
    void SetPopupMenuColumn(QMenu* AMenu) { FPopupMenuColumn = AMenu; }
    QMenu* PopupMenuRow() const { return FPopupMenuRow; }
    void SetPopupMenuRow(QMenu* AMenu) { FPopupMenuRow = AMenu; }
    void PopupMenuAt(QMenu* menu, int X, int Y);

    // The bar between grid and chart area.
    TGanttSplitter* Splitter() const { return FSplitter.get(); }

    // The delayed hint of the object under the mouse.
    TGanttHintController* HintController() const { return FHintController.get(); }
    // The legend that printed pages show beside the chart.
    TGanttLegend* Legend() const { return FLegend.get(); }
    // The legend's colours besides the model's.
    TColor ChartColor(TChartColor AWhich) const override;
    void SetChartColor(TChartColor AWhich, TColor AValue) override;
    // The view settings of the time axes, the tree and the legend besides the model's.
    std::vector<double> ViewSettingValues(TViewSetting AWhich) const override;
    void SetViewSetting(TViewSetting AWhich, double AValue) override;

    // The paint pipeline.
    TGanttDrawer* Drawer() const { return FDrawer.get(); }
    TGanttLayout* PaintLayout() const override;
    // Scroll positions of the views, kept by the drawer; each setter repaints.
    // Setting a row or column index also puts its scroll bar there, without scrolling again.
    int TopRowIndex() const override;
    void SetTopRowIndex(int Value) override;
    int AOATopRowIndex() const override;
    void SetAOATopRowIndex(int Value) override;
    int LeftColumnIndex() const override;
    void SetLeftColumnIndex(int Value) override;
    int TopPertPos() const override;
    void SetTopPertPos(int Value);
    int LeftPertPos() const override;
    void SetLeftPertPos(int Value);
    int TopDcaPos() const override;
    void SetTopDcaPos(int Value);
    int LeftDcaPos() const override;
    TPoint PertSnapPointAt(const TPoint& APoint) const override;
    TPoint DcaSnapPointAt(const TPoint& APoint) const override;
    void SetLeftDcaPos(int Value);
    // The time axis of the chart area is shifted left by this many pixels (rounded).
    void SetSmoothScrollValue(double smv);

    // The back buffer of the last paint (tests read it) and its canvas.
    const QImage& BackBuffer() { return FBackBitmap.Image(); }
    // The project shown is closed or replaced: the decodings its pictures started stop.
    void ReleasePictures() { FPictureRequester.Release(); }
    TCanvas* GetBackCanvas() override;
    int DrawedCtr() const { return FDrawedCtr; }

    // Input: the Qt event handlers (ganttchart_mouse.cpp) convert their state and call these.
    // The press lives in ganttchart_press.cpp, the idle movement (hot tracking, hints, cursor)
    // in ganttchart_hover.cpp, the release in ganttchart_release.cpp, the running operation in
    // its handler (drag/, hosted by ganttchart_drag.cpp), the keys in ganttchart_keys.cpp.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMove(TShiftState Shift, int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // A movement while an operation runs goes to its handler.
    void MouseMoveOperation(TShiftState Shift, int X, int Y);
    // Starts the operation of that name with a new handler (omSelecting and omNothing: none),
    // ending the running one.
    void SetOperationMode(TOperationMode AMode) override;
    // Ends the running operation: the chart is idle (omSelecting) again.
    void EndDrag();
    // The handler of the running operation; nil while idle.
    TDragHandler* ActiveDrag() const { return FDrag.get(); }
    // Hit-tests the point as the movement's hot object (with its hint) and returns it.
    TGanttHit TrackHot(int X, int Y);
    // Left held without Ctrl extends the selection when several things may be selected.
    bool QuickSelect(TShiftState Shift) const;
    // The link being drawn starts at its bar's start.
    bool ConnectionFromLeft() const { return FOperationMode == TOperationMode::omStartDragStartConnection; }
    void KeyDown(int& Key, TShiftState Shift);

    // --- Scroll bars and scrolling (ganttchart_scroll.cpp) ---------------------------------
    TGanttScrollBar* TreeScrollBar() const { return FTreeScrollBar; }
    TGanttScrollBar* GanttScrollBar() const { return FGanttScrollBar; }
    TGanttScrollBar* VerticalScrollBar() const { return FVerticalScrollBar; }
    TGanttScrollBar* PertHorzScrollBar() const { return FPertHorzScrollBar; }
    TGanttScrollBar* PertVertScrollBar() const { return FPertVertScrollBar; }
    TGanttScrollBar* DcaHorzScrollBar() const { return FDcaHorzScrollBar; }
    TGanttScrollBar* DcaVertScrollBar() const { return FDcaVertScrollBar; }
    TGanttScrollBar* AOAHorzScrollBar() const { return FAOAHorzScrollBar; }
    TGanttScrollBar* AOAVertScrollBar() const { return FAOAVertScrollBar; }
    // Width of the date area: the control less the tree (not below 0), the splitter and 17.
    int TableWidth() const;
    int ClientHeight() const override { return height(); }
    // The thickness of the scroll bars: the band they take along the bottom and right edges.
    static constexpr int ScrollBarBand = 17;

    // --- Bringing things into view, paging the grid (ganttchart_viewport.cpp) -----------------
    // A row not fully shown becomes the first shown row when it lies above, else the last
    // fully shown one. In the AOA view the AOA rows move.
    void MakeVisible(TGanttRow* ARow);
    // Scrolls the grid so that the column's header lies wholly inside it.
    void MakeVisible(TGanttColumn* AColumn);
    // Posts the in-place editor, then shows the cell's row and column.
    void MakeVisible(TGanttCell* Cell) override;
    // Reads the cell's rectangle of the last paint: a cell not drawn is hidden everywhere;
    // otherwise its bottom must end above the scroll bar band, its right edge inside the grid,
    // its left edge right of the indicator column. Rows scroll whole, so a drawn cell shows at
    // the top.
    bool CellShownToward(const TGanttCell* ACell, TGridEdge AEdge) const override;
    // Shows the bar's row and, when neither end lies inside the visible dates, moves the time
    // axis to TimeUnitGaps units before the bar's start.
    void MakeVisible(TGanttBaseBar* ABar, int TimeUnitGaps = 0);
    // One screen of rows down (the first row not fully shown becomes the first) or up (the
    // row above the first becomes the last fully shown), in the Gantt, PERT or AOA grid.
    void ScrollPageDown() override;
    void ScrollPageUp() override;
    int MaxTopRowIndex() const override;
    void SetGanttViewStartDate(TDateTime Value) override;
    bool GanttViewVisibleDates(TDateTime& AStart, TDateTime& ARightMost, double& AUnitDays) const override;

    // Places, shows and hides the bars by graph type; the range updates follow on every paint.
    void AlignScrollBars();
    void UpdateTreeScrollBar();
    void UpdateVerticalScrollBar();
    void UpdateAOAVertScrollBar();
    void UpdateGanttScrollBar();
    void UpdateAOAHorzScrollBar();
    void UpdatePertScrollBars();
    void UpdateDcaScrollBars();
    // Binds the bars' events to the handlers below.
    void AssignScrollBarEvents();
    void ApplyScrollBarColors() override;
    // Puts a time axis's horizontal bar at the view's start date without scrolling again.
    void SyncHorzScrollBar(const TCustomTimeAxisView* AView);
    // Zooms a time axis to another unit: the date at the centre of the date area stays there
    // (to within a unit), the start date and the horizontal bar follow.
    void ZoomTimeMode(TCustomTimeAxisView* AView, TGanttChartTimeMode AMode);

    void TreeScrollBarChange(TObject* Sender);
    void VerticalScrollBarChange(TObject* Sender);
    void AOAVertScrollBarChange(TObject* Sender);
    void GanttScrollBarChange(TObject* Sender);
    void AOAHorzScrollBarChange(TObject* Sender);
    void PertHorzScrollBarChange(TObject* Sender);
    void PertVertScrollBarChange(TObject* Sender);
    void DcaHorzScrollBarChange(TObject* Sender);
    void DcaVertScrollBarChange(TObject* Sender);
    // The arrows at the ends of the network views grow their drawing by 200 pixels.
    void PertHorzScrollBarUpArrowClick(TObject* Sender);
    void PertVertScrollBarUpArrowClick(TObject* Sender);
    void DcaHorzScrollBarUpArrowClick(TObject* Sender);
    void DcaVertScrollBarUpArrowClick(TObject* Sender);
    // A release over a horizontal time bar lets the next scroll animate again.
    void GanttScrollBarMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void AOAHorzScrollBarMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // The wheel: Handled is always set.
    virtual void HandleMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    virtual void HandleMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    // Scrolling while a mouse operation drags near an edge of the grid or the chart area;
    // AMode 0 horizontal, 1 vertical, 2 both.
    void AutoScrollTree(int X, int Y, int AMode);
    void AutoScrollChart(int X, int Y, int AMode);

    // The next horizontal scroll of the Gantt or AOA view is animated.
    bool UseSmoothScroll() const { return FUseSmoothScroll; }
    void SetUseSmoothScroll(bool AValue) { FUseSmoothScroll = AValue; }
    TGanttScrollEvent OnTreeScroll;
    TGanttScrollEvent OnGanttHorizontalScroll;
    TGanttScrollEvent OnGanttVerticalScroll;
    TGanttScrollEvent OnAOAHorizontalScroll;
    TGanttScrollEvent OnAOAVerticalScroll;
    TGanttScrollEvent OnPertHorizontalScroll;
    TGanttScrollEvent OnPertVerticalScroll;
    TGanttScrollEvent OnDcaHorizontalScroll;
    TGanttScrollEvent OnDcaVerticalScroll;
    // --- Drag copies and the bar info panel (ganttchart_dragcopies.cpp) ----------------------
    // A drag of the selected bars starts: every row copies its bars, the selected copies (and
    // the summary copies above them, the subtree of a pressed summary bar) follow the mouse,
    // the bars joined by links are marked to be carried, and only the bars that stay take
    // part in the collision tests.
    void PrepareOpBarsForDrag();
    void CreateOpBars();
    // The drag of one bar into another row: only that bar is copied.
    void CreateOpBarOfBar(TGanttBaseBar* ABar);
    void MarkSummaryOpBarsActive(TGanttRow* ARow);
    void MarkChildOpBarsActive(TGanttRow* ARow, bool AActive, bool AShowAsChild);
    void SetCollisionCheckForUnselected();
    void SetCollisionCheckForRow(TGanttRow* ARow);
    void SetCollisionCheckExceptBar(TGanttBaseBar* ABar);
    TBarInfoPanel* BarInfoPanel() const;
    void ShowBarInfoPanel(const TPoint& APoint);
    void HideBarInfoPanel();
    // Show the panel with these texts, without an error; the first writes the dates of a
    // range from A to B (either order) and its duration.
    void SetBarInfoPanelDates(const QString& ACaption, const QString& ASmallHint, const QString& ASubLabel,
                              TDateTime A, TDateTime B, double ADuration);
    void SetBarInfoPanelText(const QString& ACaption, const QString& ASubtext, const QString& ASmallHint,
                             const QString& ASubLabel);
    void SetBarInfoPanelError(bool AError, const QString& AText) override;
    // The rubber-band link of a link drawn from a bar's button: made from the source bar at
    // the first call, pointed at the bar (nil: none) and point under the mouse afterwards.
    void UpdateDraftConnection(TGanttBaseBar* AFromBar, TGanttBaseBar* AToBar, bool AFromLeft, const TPoint& APoint);
    // The panel's text for a bar being moved or resized: its start, end and working duration.
    static QString BarInfoPanelBarText(TDateTime AStart, TDateTime AEnd, double AEffectiveDuration);
    // The ghost bar of a new-bar drag: made in ARow at the date under X, or, once there is one,
    // stretched to X. HideDraftBars hides the ghosts until the next stretch.
    void DragDraftBar(int X, int Y, TGanttRow* ARow);
    void HideDraftBars();
    // The ghost node of a new PERT node or DCA activity at a content position, in the first
    // row without one (or a new row when the view makes rows); none without such a row.
    void CreateDraftPertBar(int X, int Y);
    void CreateDraftDcaBar(int X, int Y);

    // --- Mouse drag operations (ganttchart_drag.cpp) -----------------------------------------
    // Whether a new-bar drag pressed in row A may turn into a range selection with the pointer
    // at Y over B: beyond the middle of an adjacent row, or anywhere over another one.
    bool IsRowDropAllowed(const TGanttHit& A, const TGanttHit& B, int Y) const;
    TGanttBarCancelEvent OnBeforeBarMove;
    TGanttBarCancelEvent OnBeforeBarResize;
    TGanttBarCancelEvent OnBeforeBarChangeRow;
    // The part of the hot task bar under the mouse.
    TBarMouseRegion HotBarRegion() const { return FHotBarRegion; }

    // In-place editing (ganttchart_edit.cpp): the cell editor that Enter, F2, typing and a
    // click into the selected cell open, the column title editor, and the row note dialog
    // (True when OK stored the note; a changed note records one undo entry).
    TGanttTreeCellEditor* TreeCellEditor() const { return FTreeCellEditor.get(); }
    // Opens the cell editor on the cell (nil does nothing) unless its column is read-only;
    // AChar (when not null) is the first typed character. OnCellAllowEdit may still refuse.
    void InvokeTreeEditor(TGanttCell* ACell, QChar AChar = QChar());
    TGanttColumnTitleEditor* ColumnTitleEditor() const { return FColumnTitleEditor.get(); }
    // Asks for the row's note and stores a changed one (TGanttDataController::SetRowNote);
    // AAfter runs before the notice, also when OK kept the note. False when cancelled.
    bool EditRowNote(TGanttRow* AGanttRow, const std::function<void()>& AAfter = {});
    void PostTreeEditor() override;
    void TreeEditorDestroyObjCheck(const TObject* ACell) override;
    TEditorControlFactory* EditorControls() const override;
    // --- Ghosts of a new-bar drag and the link buttons beside the hot bar ----------------------
    // The chart owns the ghosts while a drag makes them; ClearDraftBars frees all of them.
    const std::vector<std::unique_ptr<TDraftGanttBar>>& DraftBars() const { return FDraftBars; }
    // Takes a ghost bar of a new-bar drag; returns it.
    TDraftGanttBar* AddDraftBar(std::unique_ptr<TDraftGanttBar> AGhost);
    TDraftPertBar* DraftPertBar() const { return FDraftPertBar.get(); }
    TDraftDcaBar* DraftDcaBar() const { return FDraftDcaBar.get(); }
    void ClearDraftBars();
    TBarButtonManager* BarButtonManager() const { return FBarButtonManager.get(); }
    void CloseBarButtons() override;
    // Also closes the link buttons of a bar being freed.
    void DestroyObjCheck(const TObject* AObject) override;
    // --- Mouse: hit testing, hot tracking, press and release (ganttchart_hittest.cpp,
    // ganttchart_hover.cpp, ganttchart_press.cpp, ganttchart_release.cpp) ---
    // What lies under a client point as last painted (nothing: an empty hit), with its hint in
    // AHintInfo; and the column, indicator column or row whose resize border lies there.
    TGanttHit HitTest(int X, int Y, THintInfo& AHintInfo);
    TGanttHit HitTestResizer(int X, int Y);
    void UpdateRowHotState(const TGanttHit& AHot);
    void UpdateColumnHotState(const TGanttHit& AHot);
    static void SetBarResizerArrow(TGanttBaseBar* ABar, TBarMouseRegion ARegion);
    // The hint the last movement found.
    const THintInfo& HintInfo() const { return FHintInfo; }
    // Selects the cell (with cell selection) or its row, stores the anchor, enters
    // omCellMouseDown or omRowMouseDown.
    bool SelectCellOnMouseDown(TGanttCell* ACell, TSelectionAddMode AMode);
    void DeselectAllBars(bool AClearRangeMarks);
    void ResetOpActiveFlags();
    // The drag copies of every row become the real bars' values, or new bars.
    void CommitOpBars();
    void ClearOpBars();
    // The ghosts of a new-bar drag become bars (those with a row and without a collision);
    // the ghost PERT node becomes its row's node.
    void CreateBarsFromDrafts();
    // Selects the bars inside the Gantt range selector, and the PERT nodes or DCA activities
    // inside their view's rubber band.
    void SelectBarsInRange();
    void SelectPertBarsInRect();
    void SelectDcaBarsInRect();
    // The drawn link is created when it is valid and no handler vetoes it.
    void AcceptDraftConnection();
    void FreeDraftConnection();
    TDraftConnection* DraftConnection() const { return FDraftConnection.get(); }
    // The screen cursor over every window while an operation runs; crDefault ends it.
    void SetScreenCursor(int ACursor);

    // What one movement decided, set by the idle branch or by the running operation and
    // applied by the movement's closing steps: a repaint, the cursor (ganttcursors.h), an
    // operation that ends the movement at once (no closing steps).
    void RepaintAfterMove() { FMove.Repaint = true; }
    bool MoveRepaints() const { return FMove.Repaint; }
    void SetMoveCursor(int ACursor) { FMove.Cursor = ACursor; }
    int MoveCursor() const { return FMove.Cursor; }
    void EndMoveEarly() { FMove.EndsEarly = true; }

    TGanttMouseEvent OnGanttObjectMouseDown;
    TGanttMouseEvent OnBarMouseDown;
    TGanttMouseEvent OnBarMouseUp;
    TGanttMouseEvent OnConnectionMouseDown;
    TGanttMouseEvent OnCellMouseDown;
    TGanttMouseEvent OnCellMouseUp;
    TGanttMouseEvent OnColumnHeaderMouseDown;
    TGanttMouseEvent OnColumnHeaderMouseUp;
    TGanttMouseEvent OnIndicatorColumnMouseDown;
    TGanttMouseEvent OnIndicatorColumnHeaderMouseDown;
    TGanttMouseEvent OnTimeScaleMouseDown;
    TGanttCellEvent OnCellClick;
    TIndicatorItemMouseEvent OnIndicatorItemMouseDown;
    TIndicatorItemGetHintEvent OnIndicatorItemGetHint;
    TGanttBarEvent OnAfterDragNewBar;
    TGanttBarEvent OnAfterBarMove;
    TGanttBarEvent OnAfterBarResize;
    TGanttBarEvent OnAfterBarChangeRow;
    TDragNewConnectionEvent OnAfterDragNewConnection;
    TDragNewConnectionEvent OnAfterConnectionAccepted;
    TNotifyEvent OnColumnResized;
    TNotifyEvent OnIndicatorColumnResized;
    TNotifyEvent OnSplitterMoved;
    // --- Indicator items: what a click on a glyph does (ganttchart_indicator.cpp) ---
    // Runs AItem's automatic behaviour for ARow; AColumn is the grid column of the glyph.
    void DoIndicatorItemAction(TGanttColumn* AColumn, TGanttRow* ARow, TIndicatorItem* AItem);
    // Sender is the row, after its item's action ran.
    TNotifyEvent OnIndicatorActionGoToBar;
    TNotifyEvent OnIndicatorActionAutoSchedule;
    TNotifyEvent OnIndicatorActionEditNote;
    // --- Column drop-down menu ---------------------------------------------------------------
    // Sorts and filters by a column; a click on a header's drop-down button opens it.
    TGanttColumnDropDownMenu* ColumnDropDownMenu() const { return FColumnDropDownMenu.get(); }
    void HideColumnDropDownMenu();

    // --- Keyboard (ganttchart_keys.cpp) ------------------------------------------------------
    // KeyDown takes virtual key codes, KeyPress typed characters; both fire their event first.
    void KeyPress(QChar& Key);
    // Ends the running mouse operation. It changed nothing but drag copies, so the copies,
    // ghosts and the draft link go, and nothing is recorded.
    void CancelOperation();
    // The in-place editor on the first selected cell (with a first typed character).
    void KeyInvokeTreeEditor();
    void KeyInvokeTreeEditorWithChar(QChar AChar);
    TGanttKeyEvent OnKeyDown;
    TGanttKeyPressEvent OnKeyPress;

    TNotifyEvent OnResize;
    TCustomDrawCellEvent OnCustomDrawCell;
    TCustomDrawHeaderEvent OnCustomDrawHeader;
    TIndicatorShowEvent OnShowIndicatorItem;
    TCustomDrawBarEvent OnCustomDrawBar;

protected:
    void DrawChart() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Mouse input converted to MouseDown, MouseMove and MouseUp.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Frees the large undo entries a change dropped, a slice at a time between events.
    QTimer* FFreeDropped = nullptr;
    static constexpr int FreeDroppedSliceRows = 2048;
    int FTreeWidth = 300;
    int FDrawedCtr = 0;
    bool FConstructing = true;
    // A paint is running: a repaint asked for meanwhile (by a cell a painter refreshes, say)
    // would only paint the same again.
    bool FInDrawChart = false;
    // The last paint drew a picture without the image it needs; the listener of the picture
    // cache that paints again once decodings end.
    bool FPicturesPending = false;
    int FPicturesReady = 0;
    // The decodings of the pictures the last frame drew (each frame's replace the last's).
    TPictureRequester FPictureRequester;
    TBitmap FBackBitmap;
    std::unique_ptr<TAOAChartView2> FAOAChartView;
    std::unique_ptr<TGanttChartView> FGanttChartView;
    std::unique_ptr<TGanttDrawer> FDrawer;
    std::unique_ptr<TGanttSplitter> FSplitter;
    QPointer<QMenu> FPopupMenuBar;
    QPointer<QMenu> FPopupMenuCell;
    QPointer<QMenu> FPopupMenuColumn;
    QPointer<QMenu> FPopupMenuRow;

    // Scrolling state and helpers (ganttchart_scroll.cpp).
    void CreateScrollBars();
    // What the change handlers share: the event and notice of a scroll; the rows, a network
    // view's offset or a time axis moved to the bar's position.
    void ReportScroll(TObject* Sender, const TGanttScrollEvent& AEvent, int APosition, TResId ACaption);
    void RowsScrolled(TObject* Sender, TGanttScrollBar* ABar, const TGanttScrollEvent& AEvent, TResId ACaption);
    void NetworkScrolled(TObject* Sender, TGanttScrollBar* ABar, void (TGanttDrawer::*ASetOffset)(int),
                         const TGanttScrollEvent& AEvent, TResId ACaption);
    void ScrollTimeAxis(TObject* Sender, TCustomTimeAxisView* AView, TGanttScrollBar* ABar);
    // Sets a row or column index's bar and repaints.
    void FollowWithBar(TGanttScrollBar* ABar, int APlace);
    void UpdateRowScrollBar(TGanttScrollBar* ABar, const TCustomTimeAxisView* AView);
    void UpdateTimeScrollBar(TGanttScrollBar* ABar, const TCustomTimeAxisView* AView);
    // The last position of a time axis's horizontal bar: its span less the columns shown.
    int MaxTimePosition(const TCustomTimeAxisView* AView) const;
    // The row at a place among the visible, unfolded rows (-1 past them) and a row's place.
    int RowAtPlace(int APlace) const;
    int PlaceOfRow(int AIndex) const;
    // The place of each visible row (the rows before it that take height), and one past the
    // last; counted again only when the visible-row list or a row's visibility or folding
    // changed since.
    const std::vector<int>& RowPlaces() const;
    mutable std::vector<int> FRowPlaces;
    mutable std::vector<TGanttRow*> FRowPlacesList;
    mutable uint64_t FRowPlacesGeneration = UINT64_MAX;
    int ColumnAtPlace(int APlace) const;
    int PlaceOfColumn(int AIndex) const;
    void StepBar(TGanttScrollBar* ABar, int ADelta);
    void StepRowBars(int ADelta);
    // Accumulated wheel angle not yet turned into steps (fine-grained wheels and touchpads).
    int FWheelRemainder = 0;
    bool FUseSmoothScroll = true;
    TGanttScrollBar* FTreeScrollBar = nullptr;
    TGanttScrollBar* FGanttScrollBar = nullptr;
    TGanttScrollBar* FVerticalScrollBar = nullptr;
    TGanttScrollBar* FPertHorzScrollBar = nullptr;
    TGanttScrollBar* FPertVertScrollBar = nullptr;
    TGanttScrollBar* FDcaHorzScrollBar = nullptr;
    TGanttScrollBar* FDcaVertScrollBar = nullptr;
    TGanttScrollBar* FAOAHorzScrollBar = nullptr;
    TGanttScrollBar* FAOAVertScrollBar = nullptr;
    // The running operation's handler. A handler that starts another operation, or ends its
    // own, is retired rather than freed while it still runs; the dispatch frees it afterwards.
    std::unique_ptr<TDragHandler> FDrag;
    std::vector<std::unique_ptr<TDragHandler>> FRetiredDrags;
    int FDragDispatchDepth = 0;
    void RetireDrag();
    void DispatchDrag(const std::function<void()>& ACall);
    std::unique_ptr<TGanttHintController> FHintController;
    std::unique_ptr<TGanttLegend> FLegend;
    std::unique_ptr<TGanttEditorControls> FEditorControls;
    std::unique_ptr<TGanttTreeCellEditor> FTreeCellEditor;
    std::unique_ptr<TGanttColumnTitleEditor> FColumnTitleEditor;
    std::unique_ptr<TBarButtonManager> FBarButtonManager;
    std::unique_ptr<TDraftConnection> FDraftConnection;
    std::vector<std::unique_ptr<TDraftGanttBar>> FDraftBars;
    std::unique_ptr<TDraftPertBar> FDraftPertBar;
    std::unique_ptr<TDraftDcaBar> FDraftDcaBar;
    // Keys at the object under the mouse (ganttchart_keys.cpp).
    void InsertRowAtHotObject();
    void DeleteAtHotObject();
    // Mouse state (ganttchart_hover.cpp, ganttchart_press.cpp, ganttchart_release.cpp).
    THintInfo FHintInfo{{-1, -1}, {}, {}, {}};
    int FScreenCursor = 0;
    void MouseMoveCommon(int X, int Y);
    void MouseMoveIdle(TShiftState Shift, int X, int Y);
    void MouseMoveClosing();
    int FLastResizerArrow = 0;
    // The indicator glyph under the previous movement: another one repaints.
    int FLastIndicatorId = -1;
    TBarMouseRegion FHotBarRegion = TBarMouseRegion::bmrOuter;
    struct TMoveDecisions {
        bool Repaint = false;
        // From cell to cell: the selection's own repaint is enough.
        bool CellToCell = false;
        bool EndsEarly = false;
        int Cursor = 0;
    } FMove;
    // False: the press ends there (a link was selected).
    bool MouseDownLeftSelecting(TShiftState Shift, int X, int Y);
    // How a press adds to the selection: Shift merges, Ctrl adds (with multi-selection).
    TSelectionAddMode SelectionAddMode(TShiftState Shift) const;
    // The left press by what it found: a row or column border, a column header, a row, a bar
    // of any view, an indicator glyph.
    void PressResizer(TShiftState Shift, int X, int Y);
    void PressColumn(TGanttColumn* AColumn, TShiftState Shift);
    void PressRow(TGanttRow* ARow, TShiftState Shift, int X);
    void PressBar(TGanttBaseBar* ABar, int Y);
    void PressIndicatorItem(TIndicatorSelector* ASelector, TShiftState Shift, int X, int Y);
    void MouseDownRight(int X, int Y);
    void FireMouseDownEvents(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseUpByMode(TMouseButton Button, TShiftState Shift, int X, int Y);
    void IndicatorItemHint(TIndicatorSelector* ASelector);
    // The idle movement over a time-scale unit (its hint) and over a task bar (link buttons,
    // cursor and resize mark of the part under the pointer).
    void TimeScaleUnitHint(TGanttTimeScaleTimeUnit* AUnit);
    void HotTaskBar(TGanttBaseBar* ABar, int X, int Y);
    std::unique_ptr<TGanttColumnDropDownMenu> FColumnDropDownMenu;
};
