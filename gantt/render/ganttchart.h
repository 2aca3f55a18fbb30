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
#include "ganttdraftbars.h"
#include "ganttsuite.h"

class TGanttChartView;
class TAOAChartView2;
class TGanttDrawer;
class TGanttCell;
class TGanttBaseBar;
class TGanttSplitter;
class TIndicatorItem;
class TBarButtonManager;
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
// Key events: a handler that sets Key to 0 (a null character) stops the chart's own handling.
using TGanttKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
using TGanttKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;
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
    // The larger of HeaderHeight and the heights of the visible time scales.
    int GetHeaderHeight() const;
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
    int TopRowIndex() const;
    void SetTopRowIndex(int Value);
    int AOATopRowIndex() const;
    void SetAOATopRowIndex(int Value);
    int LeftColumnIndex() const;
    void SetLeftColumnIndex(int Value);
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

    // --- Ghosts of a new-bar drag and the link buttons beside the hot bar ----------------------
    // The chart owns the ghosts while a drag makes them; ClearDraftBars frees all of them.
    std::vector<std::unique_ptr<TDraftGanttBar>> FDraftBars;
    std::unique_ptr<TDraftPertBar> FDraftPertBar;
    std::unique_ptr<TDraftDcaBar> FDraftDcaBar;
    std::unique_ptr<TDraftDca_CircleNodeBar> FDraftDca_CircleNodeBar;
    void ClearDraftBars();
    TBarButtonManager* BarButtonManager() const { return FBarButtonManager.get(); }
    void CloseBarButtons() override;
    // Also closes the link buttons of a bar being freed.
    void DestroyObjCheck(const TObject* AObject) override;
    // In-place editing (ganttchart_edit.cpp): the cell editor that Enter, F2, typing and a
    // click into the selected cell open, the column title editor, and the row note dialog
    // (True when OK stored the note; a changed note records one undo entry).
    TGanttTreeCellEditor* TreeCellEditor() const { return FTreeCellEditor.get(); }
    TGanttColumnTitleEditor* ColumnTitleEditor() const { return FColumnTitleEditor.get(); }
    bool EditRowNote(TGanttRow* AGanttRow);
    void PostTreeEditor() override;
    void TreeEditorDestroyObjCheck(const TObject* ACell) override;
    TEditorControlFactory* EditorControls() const override;

    // --- Keyboard (ganttchart_keys.cpp) ------------------------------------------------------
    // KeyDown takes virtual key codes, KeyPress typed characters; both fire their event first.
    void KeyPress(QChar& Key);
    // Ends the running mouse operation. It changed nothing but drag copies, so the copies,
    // ghosts and the draft link go, and so do the undo entries it pushed.
    void CancelOperation();
    // The in-place editor on the first selected cell (with a first typed character), or on
    // the given cell; not for read-only columns.
    void KeyInvokeTreeEditor();
    void KeyInvokeTreeEditorWithChar(QChar AChar);
    void InvokeTreeEditor(TGanttCell* ACell);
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
    // Notes where the undo stack stood when a mouse operation began.
    bool event(QEvent* event) override;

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
    std::unique_ptr<TBarButtonManager> FBarButtonManager;
    // The newest undo entry before the running mouse operation began.
    int FOperationUndoMark = 0;
    void InsertRowAtHotObject();
    void DeleteAtHotObject();
    void OpenTreeEditor(TGanttCell* ACell, QChar AChar);
    std::unique_ptr<TGanttEditorControls> FEditorControls;
    std::unique_ptr<TGanttTreeCellEditor> FTreeCellEditor;
    std::unique_ptr<TGanttColumnTitleEditor> FColumnTitleEditor;
};
