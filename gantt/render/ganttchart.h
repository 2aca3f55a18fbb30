#pragma once

// The chart control: the widget that owns the model (through TCustomGanttChart) and paints
// it into its back buffer, which a paint event only copies to the screen.

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "canvas.h"
#include "input.h"
#include "ganttsuite.h"

class TGanttChartView;
class TAOAChartView2;
class TGanttDrawer;
class TGanttCell;
class TGanttBaseBar;
class TGanttSplitter;
class TIndicatorItem;
class TGanttScrollBar;
class TCustomTimeAxisView;
enum class TResId : int;
class TGanttTreeCellEditor;
class TGanttColumnTitleEditor;
class TGanttEditorControls;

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
using TIndicatorShowEvent =
    std::function<void(TIndicatorItem* AIndicatorItem, TGanttRow* ARow, TGanttColumn* AColumn, bool& AShow)>;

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
    QPointer<QMenu> PopupMenuBar;
    QPointer<QMenu> PopupMenuCell;
    QPointer<QMenu> PopupMenuColumn;
    QPointer<QMenu> PopupMenuRow;
    void PopupMenuAt(QMenu* menu, int X, int Y);

    // The bar between grid and chart area.
    TGanttSplitter* Splitter() const { return FSplitter.get(); }

    // The paint pipeline.
    TGanttDrawer* Drawer() const { return FDrawer.get(); }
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
    TCanvas* GetBackCanvas() override;
    int DrawedCtr() const { return FDrawedCtr; }

    // Input: the Qt event handlers convert their state and call these. Press, release and the
    // idle movement (hit testing, hot tracking) live in ganttchart_mouse.cpp, the branches of a
    // running operation in ganttchart_drag.cpp, the keys in ganttchart_keys.cpp.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMove(TShiftState Shift, int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMoveOperation(TShiftState Shift, int X, int Y);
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

    void TreeScrollBarChange(TObject* Sender);
    void VerticalScrollBarChange(TObject* Sender);
    void AOAVertScrollBarChange(TObject* Sender);
    void GanttScrollBarChange(TObject* Sender);
    void AOAHorzScrollBarChange(TObject* Sender);
    void PertHorzScrollBarChange(TObject* Sender);
    void PertVertScrollBarChange(TObject* Sender);
    void DcaHorzScrollBarChange(TObject* Sender);
    void DcaVertScrollBarChange(TObject* Sender);
    // The arrows at the ends of the time axes widen the scroll range by a unit; the network
    // views grow their drawing by 200 pixels.
    void GanttScrollBarDownArrowClick(TObject* Sender);
    void GanttScrollBarUpArrowClick(TObject* Sender);
    void AOAHorzScrollBarDownArrowClick(TObject* Sender);
    void AOAHorzScrollBarUpArrowClick(TObject* Sender);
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
    bool FUSESMOOTHSCROLL = true;
    TGanttScrollEvent OnTreeScroll;
    TGanttScrollEvent OnGanttHorizontalScroll;
    TGanttScrollEvent OnGanttVerticalScroll;
    TGanttScrollEvent OnAOAHorizontalScroll;
    TGanttScrollEvent OnAOAVerticalScroll;
    TGanttScrollEvent OnPertHorizontalScroll;
    TGanttScrollEvent OnPertVerticalScroll;
    TGanttScrollEvent OnDcaHorizontalScroll;
    TGanttScrollEvent OnDcaVerticalScroll;
    // In-place editing (ganttchart_edit.cpp): the cell editor that Enter, F2, typing and a
    // click into the selected cell open, the column title editor, and the row note dialog
    // (True when OK stored the note; a changed note records one undo entry).
    TGanttTreeCellEditor* TreeCellEditor() const { return FTreeCellEditor.get(); }
    TGanttColumnTitleEditor* ColumnTitleEditor() const { return FColumnTitleEditor.get(); }
    bool EditRowNote(TGanttRow* AGanttRow);
    void PostTreeEditor() override;
    void TreeEditorDestroyObjCheck(const TObject* ACell) override;
    TEditorControlFactory* EditorControls() const override;

    TNotifyEvent OnResize;
    TCustomDrawCellEvent OnCustomDrawCell;
    TCustomDrawHeaderEvent OnCustomDrawHeader;
    TIndicatorShowEvent OnShowIndicatorItem;
    TCustomDrawBarEvent OnCustomDrawBar;

protected:
    void DrawChart() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int FTreeWidth = 300;
    int FDrawedCtr = 0;
    bool FConstructing = true;
    // A paint is running: a repaint asked for meanwhile (by a cell a painter refreshes, say)
    // would only paint the same again.
    bool FInDrawChart = false;
    TBitmap FBackBitmap;
    std::unique_ptr<TAOAChartView2> FAOAChartView;
    std::unique_ptr<TGanttChartView> FGanttChartView;
    std::unique_ptr<TGanttDrawer> FDrawer;
    std::unique_ptr<TGanttSplitter> FSplitter;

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
    void WidenScrollRangeStart(TCustomTimeAxisView* AView, TGanttScrollBar* ABar);
    void WidenScrollRangeEnd(TCustomTimeAxisView* AView, TGanttScrollBar* ABar);
    void UpdateRowScrollBar(TGanttScrollBar* ABar, const TCustomTimeAxisView* AView);
    void UpdateTimeScrollBar(TGanttScrollBar* ABar, const TCustomTimeAxisView* AView);
    // The row at a place among the visible, unfolded rows (-1 past them) and a row's place.
    int RowAtPlace(int APlace) const;
    int PlaceOfRow(int AIndex) const;
    int ColumnAtPlace(int APlace) const;
    int PlaceOfColumn(int AIndex) const;
    void StepBar(TGanttScrollBar* ABar, int ADelta);
    void StepRowBars(int ADelta);
    // Accumulated wheel angle not yet turned into steps (fine-grained wheels and touchpads).
    int FWheelRemainder = 0;
    TGanttScrollBar* FTreeScrollBar = nullptr;
    TGanttScrollBar* FGanttScrollBar = nullptr;
    TGanttScrollBar* FVerticalScrollBar = nullptr;
    TGanttScrollBar* FPertHorzScrollBar = nullptr;
    TGanttScrollBar* FPertVertScrollBar = nullptr;
    TGanttScrollBar* FDcaHorzScrollBar = nullptr;
    TGanttScrollBar* FDcaVertScrollBar = nullptr;
    TGanttScrollBar* FAOAHorzScrollBar = nullptr;
    TGanttScrollBar* FAOAVertScrollBar = nullptr;
    std::unique_ptr<TGanttEditorControls> FEditorControls;
    std::unique_ptr<TGanttTreeCellEditor> FTreeCellEditor;
    std::unique_ptr<TGanttColumnTitleEditor> FColumnTitleEditor;
};
