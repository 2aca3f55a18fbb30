/*
 * Drives the chart's mouse handling on a shown sample chart: finding the object under the pointer,
 * hot marks, cursors and hints, presses that select cells, rows, headers, bars and links, border
 * resizing, and releases that end bar moves, link drawings, ghost bars, splitter moves and range
 * selections. The MouseChart fixture adds three task bars and logs each OnDataModified action and
 * each object-press sender, so tests compare those logs and the undo count. Some tests send real
 * events through QTest. Others set an operation mode and drag state by hand and call MouseMove or
 * MouseUp directly, to reach a single step of a gesture. Real moves only count when the pointer
 * position changes, so SetUp parks the pointer in a corner.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "draghandler.h"
#include "ganttlayout.h"
#include "testutil.h"

#include "renderfixture.h"
#include "ganttbarbuttons.h"
#include "ganttbarconnections.h"
#include "ganttdraftbars.h"
#include "gantthint.h"
#include "ganttcolumntitleeditor.h"
#include "ganttcursors.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttindicatoritems.h"
#include "ganttprogressbars.h"
#include "ganttresizer.h"
#include "ganttresources.h"
#include "ganttselection.h"
#include "ganttsplitter.h"
#include "ganttundoredo.h"

using renderfixture::TSampleChart;
using om = TOperationMode;

namespace {

// Integer midpoint, rounding down: Left 100 and Right 151 give X 125.
TPoint Center(const TRect& r)
{
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Just inside the left edge: the grid cuts the last column at the tree width.
TPoint Inside(const TRect& r)
{
    return TPoint{r.Left + 10, (r.Top + r.Bottom) / 2};
}

// QTest takes QPoint, while the chart's own handlers take TPoint.
QPoint Q(const TPoint& p)
{
    return QPoint(p.X, p.Y);
}

// A shown sample chart with a task bar in each of the first three rows (7 to 10 January in
// row 0, 9 to 14 in row 1, 13 to 15 in row 2) and a splitter, painted once, unmodified and
// with an empty undo stack. The events it fires are logged.
class MouseChart : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            // Starts are two days apart, with two more days for the last bar: 7, 9 and 13 January.
            // The ends are start + 3, start + 4 and start + 5, so 10, 13 and 18 January.
            const TDateTime start = EncodeDate(2025, 1, 7) + 2 * i + (i == 2 ? 2 : 0);
            bars[i] = chart.DataController()->AddTaskBar(start, start + 3 + i, chart.AbsoluteRows()[i]);
        }
        // Each data change's action caption is collected, so a test can require an exact list or
        // an empty one.
        chart.OnDataModified = [this](TObject*, const QString& action) { modified << action; };
        // Records the sender of each object press, in order.
        chart.OnGanttObjectMouseDown = [this](TObject* sender, TMouseButton, TShiftState, int, int) {
            pressedObjects.push_back(sender);
        };
        // A width of 10 gives the splitter an area that hit tests can find.
        chart.Splitter()->SetWidth(10);
        chart.show();
        chart.Render();
        // Cleared after the first render, so building the bars counts neither as a modification
        // nor as an undo entry.
        chart.SetModified(false);
        chart.UndoRedoStack()->Clear();
        // The platform drops a move to where the pointer already is; the tests before may
        // have left it anywhere.
        QTest::mouseMove(&chart, QPoint(997, 1));
    }

    void Move(const TPoint& p, Qt::MouseButtons held = Qt::NoButton)
    {
        // Calls the chart's handler directly, so unlike a QTest move it is not dropped when the
        // pointer is already at p; held buttons become shift-state flags.
        chart.MouseMove(ShiftStateFromQt(Qt::NoModifier, held), p.X, p.Y);
    }

    TObject* HotAt(const TPoint& p)
    {
        // A real move event, so the hot object is whatever the widget's own hit testing finds.
        QTest::mouseMove(&chart, Q(p));
        return chart.Mouse().Hot().Object;
    }

    int UndoCount() const { return static_cast<int>(chart.UndoRedoStack()->UndoStack().size()); }

    TSampleChart chart;
    TGanttBaseBar* bars[3] = {};
    QStringList modified;
    std::vector<TObject*> pressedObjects;
};

} // namespace

TEST_F(MouseChart, MovesFindTheObjectUnderThePointer)
{
    TGanttRow* row1 = chart.AbsoluteRows()[1];
    TGanttColumn* duration = chart.Columns()->Items(1);
    // Row 4 has no bar, so its table rect is empty chart area.
    const TRect rowChart = chart.Drawer()->Layout().TableRect(chart.AbsoluteRows()[4]);
    TGanttTimeScaleTimeUnit* unit = chart.TimeScales()->Items(0)->TimeUnit(3);

    struct Case {
        const char* what;
        TPoint at;
        TGanttHit expected;
        bool left;  // HotLeft()
    };
    // Each case checks the hot object, its hit kind and whether it lies on the tree side; only the
    // bar and a row's empty chart area are on the right.
    const Case cases[] = {
        {"cell", Inside(PaintedCellRect(row1->Cells(1)->Owner(), row1->Cells(1))), row1->Cells(1), true},
        {"row in the indicator part", TPoint{5, Center(chart.Drawer()->Layout().Get(row1).TreeRect).Y}, row1, true},
        {"column header", Inside(PaintedColumn(duration).HeaderRect), duration, true},
        {"indicator header", Center(PaintedColumn(chart.IndicatorColumn()).HeaderRect), chart.IndicatorColumn(), true},
        {"time-scale unit", Center(PaintedTimeUnit(unit).Rect), unit, true},
        {"bar", Center(PaintedBar(bars[1]).Rect), bars[1], false},
        {"empty chart area of a row", TPoint{rowChart.Right - 20, Center(rowChart).Y},
         chart.AbsoluteRows()[4], false},
        {"nothing below the rows", TPoint{500, 300}, nullptr, true},
        {"splitter", Center(chart.Splitter()->FDrawedRect), chart.Splitter(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotAt(c.at), c.expected.Object) << c.what;
        EXPECT_EQ(chart.Mouse().Hot().Kind, c.expected.Kind) << c.what;
        EXPECT_EQ(chart.Mouse().HotLeft(), c.left) << c.what;
    }
    // A fixed splitter is not found; what lies under it is.
    chart.Splitter()->Fixed = true;
    // With Fixed set, a point in the splitter's middle column at y 201 must find something other
    // than the splitter.
    EXPECT_NE(HotAt(TPoint{Center(chart.Splitter()->FDrawedRect).X, 201}), chart.Splitter());
}

TEST_F(MouseChart, AHiddenProgressBarDoesNotHideTheBarBeneath)
{
    TGanttRow* row = chart.AbsoluteRows()[1];
    // A progress bar spanning bars[1]'s dates lies on top of it and is found first at its middle.
    TGanttBaseBar* progress =
        chart.DataController()->AddProgressBar(bars[1]->StartDate(), bars[1]->GetEndDate(), row);
    chart.Render();
    const TPoint p = Center(PaintedBar(progress).Rect);
    ASSERT_EQ(HotAt(p), progress);

    chart.GanttChartView()->ProgressBarView()->SetShowProgressBars(false);
    chart.Render();
    // One pixel aside: the platform drops a move to where the pointer already is.
    const TObject* hot = HotAt(TPoint{p.X + 1, p.Y});
    // Once progress bars are hidden, either the bar beneath or its row is accepted as the hit.
    EXPECT_TRUE(hot == bars[1] || hot == row);
}

TEST_F(MouseChart, BarHintsStayInTheChartArea)
{
    HotAt(Center(PaintedBar(bars[0]).Rect));
    const THintInfo& hint = chart.HintInfo();
    EXPECT_FALSE(hint.Title.isEmpty());
    // The hint position lies right of the tree width, inside the chart area.
    EXPECT_GT(hint.Position.X, chart.TreeWidth());
    // A point with nothing under it carries no hint.
    HotAt(TPoint{500, 300});
    // (-1, -1) is the position that marks no hint.
    EXPECT_EQ(chart.HintInfo().Position, (TPoint{-1, -1}));
    EXPECT_TRUE(chart.HintInfo().Title.isEmpty());
}

TEST_F(MouseChart, IdleMovesMarkHotObjectsSetTheCursorAndRepaintOnlyOnChange)
{
    TGanttRow* row = chart.AbsoluteRows()[2];
    // x 5 is in the indicator part, so the row itself turns hot in the layout.
    HotAt(TPoint{5, Center(chart.Drawer()->Layout().Get(row).TreeRect).Y});
    EXPECT_TRUE(chart.Drawer()->Layout().Hot(row));

    HotAt(Center(PaintedColumn(chart.Columns()->Items(0)).HeaderRect));
    EXPECT_TRUE(PaintedColumn(chart.Columns()->Items(0)).Hot);
    EXPECT_FALSE(PaintedColumn(chart.Columns()->Items(1)).Hot);

    // Cell to cell: no repaint.
    HotAt(Inside(PaintedCellRect(row->Cells(0)->Owner(), row->Cells(0))));
    EXPECT_EQ(chart.cursor().shape(), Qt::CrossCursor);
    // DrawedCtr counts paints; moving from one cell to another must leave it unchanged.
    const int paints = chart.DrawedCtr();
    HotAt(Inside(PaintedCellRect(row->Cells(1)->Owner(), row->Cells(1))));
    EXPECT_EQ(chart.DrawedCtr(), paints);

    // Onto a bar: it is hot, its middle asks for the drag cursor; onto its right edge the
    // resize mark changes, which repaints although the hot object stays.
    const TRect r = PaintedBar(bars[2]).Rect;
    HotAt(Center(r));
    EXPECT_TRUE(PaintedBar(bars[2]).Hot);
    // ResizerArrow is 0 at the middle. At the last pixel of the right edge it turns 1, the region
    // becomes bmrRight and the cursor becomes a horizontal size cursor.
    EXPECT_EQ(PaintedBar(bars[2]).ResizerArrow, 0);
    const int onBar = chart.DrawedCtr();
    EXPECT_GT(onBar, paints);
    HotAt(TPoint{r.Right - 1, Center(r).Y});
    EXPECT_EQ(PaintedBar(bars[2]).ResizerArrow, 1);
    EXPECT_EQ(chart.HotBarRegion(), TBarMouseRegion::bmrRight);
    EXPECT_EQ(chart.cursor().shape(), Qt::SizeHorCursor);
    EXPECT_GT(chart.DrawedCtr(), onBar);

    // Leaving the control clears the hot marks.
    QEvent leave(QEvent::Leave);
    // A Leave event clears the hot object and the bar's hot mark.
    QApplication::sendEvent(&chart, &leave);
    EXPECT_EQ(chart.Mouse().Hot(), nullptr);
    EXPECT_FALSE(PaintedBar(bars[2]).Hot);
}

TEST_F(MouseChart, ColumnAndRowBordersResizeAndReportOnlyAChange)
{
    TGanttColumn* task = chart.Columns()->Items(0);
    // The grip sits on the header's right edge, the border after the first column.
    const int border = PaintedColumn(task).HeaderRect.Right;
    const TPoint grip{border, Center(PaintedColumn(task).HeaderRect).Y};
    int columnResized = 0;
    chart.OnColumnResized = [&](TObject* sender) { EXPECT_EQ(sender, task); ++columnResized; };

    Move(grip);
    EXPECT_EQ(chart.cursor().shape(), Qt::SplitHCursor);
    // Pressed and released on the spot: nothing changed, nothing is reported.
    QTest::mousePress(&chart, Qt::LeftButton, {}, Q(grip));
    EXPECT_EQ(chart.OperationMode(), om::omResizing);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(grip));
    EXPECT_EQ(chart.OperationMode(), om::omSelecting);
    EXPECT_EQ(columnResized, 0);
    EXPECT_TRUE(modified.isEmpty());
    EXPECT_EQ(UndoCount(), 0);

    Move(grip);
    QTest::mousePress(&chart, Qt::LeftButton, {}, Q(grip));
    // Released 30 pixels right: one resize event, one rsColumnWidth action and one undo entry,
    // with the width read back as 190.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(TPoint{grip.X + 30, grip.Y}));
    EXPECT_EQ(task->Width(), 190);
    EXPECT_EQ(columnResized, 1);
    EXPECT_EQ(modified, QStringList{ResStr(TResId::rsColumnWidth)});
    EXPECT_EQ(UndoCount(), 1);

    TGanttRow* row = chart.AbsoluteRows()[3];
    // A row border is the bottom of the row's tree rectangle; x 10 keeps the grip in the tree
    // part.
    const TPoint rowGrip{10, chart.Drawer()->Layout().Get(row).TreeRect.Bottom};
    modified.clear();
    chart.Render();
    Move(rowGrip);
    EXPECT_EQ(chart.cursor().shape(), Qt::SplitVCursor);
    QTest::mousePress(&chart, Qt::LeftButton, {}, Q(rowGrip));
    // Released 15 pixels lower; the new height and a single rsRowHeight action are checked.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(TPoint{rowGrip.X, rowGrip.Y + 15}));
    EXPECT_EQ(row->Height(), 40);
    EXPECT_EQ(modified, QStringList{ResStr(TResId::rsRowHeight)});
}

TEST_F(MouseChart, PressSelectsTheBarAndReleaseWithoutDragSelectsItsRow)
{
    // bars[0] starts selected so the press can be seen to deselect it.
    bars[0]->SetSelected(true);
    const TPoint p = Center(PaintedBar(bars[1]).Rect);
    Move(p);
    QTest::mousePress(&chart, Qt::LeftButton, {}, Q(p));
    EXPECT_EQ(chart.OperationMode(), om::omBarMouseDown);
    EXPECT_TRUE(bars[1]->Selected());
    EXPECT_TRUE(bars[1]->OpActive());
    EXPECT_FALSE(bars[0]->Selected()) << "a press on an unselected bar deselects the others";
    // The drag remembers how far below the bar's top the press landed.
    EXPECT_EQ(chart.ActiveDrag()->BarDrag()->Origin.OffsetTop, p.Y - PaintedBar(bars[1]).Rect.Top);
    EXPECT_EQ(pressedObjects, std::vector<TObject*>{bars[1]});
    // A release with no move in between ends the press, selects the bar's row and sets
    // ClearBarSelectionOnRightClick.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(p));
    EXPECT_EQ(chart.OperationMode(), om::omSelecting);
    EXPECT_TRUE(chart.Selection()->Selected(chart.AbsoluteRows()[1]));
    EXPECT_TRUE(chart.Mouse().ClearBarSelectionOnRightClick());

    // With Shift the bar joins the selection and its row is added to the selected rows.
    const TPoint q = Center(PaintedBar(bars[2]).Rect);
    Move(q);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::ShiftModifier, Q(q));
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::ShiftModifier, Q(q));
    EXPECT_TRUE(bars[1]->Selected());
    EXPECT_TRUE(bars[2]->Selected());
    EXPECT_TRUE(chart.Selection()->Selected(chart.AbsoluteRows()[1]));
    EXPECT_TRUE(chart.Selection()->Selected(chart.AbsoluteRows()[2]));
    // After a Shift press the flag is off, which the right click below relies on; no press in this
    // test changes data.
    EXPECT_FALSE(chart.Mouse().ClearBarSelectionOnRightClick());

    // A right click now keeps the other selected bars.
    Move(p);
    QTest::mouseClick(&chart, Qt::RightButton, {}, Q(p));
    EXPECT_TRUE(bars[1]->Selected());
    EXPECT_TRUE(bars[2]->Selected());
    EXPECT_TRUE(modified.isEmpty());
}

TEST_F(MouseChart, PressesOnCellsRowsAndHeadersSelect)
{
    TGanttRow* row = chart.AbsoluteRows()[3];
    int cellClicks = 0;
    // OnCellClick must fire for row 3's second cell only.
    chart.OnCellClick = [&](TGanttCell* cell) { EXPECT_EQ(cell, row->Cells(1)); ++cellClicks; };

    const TPoint cell = Inside(PaintedCellRect(row->Cells(1)->Owner(), row->Cells(1)));
    Move(cell);
    QTest::mousePress(&chart, Qt::LeftButton, {}, Q(cell));
    EXPECT_EQ(chart.OperationMode(), om::omCellMouseDown);
    EXPECT_EQ(chart.Selection()->GetFirstSelectedCell(), row->Cells(1));
    // The click event fires on the press, before any release.
    EXPECT_EQ(cellClicks, 1);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(cell));
    EXPECT_EQ(chart.OperationMode(), om::omSelecting);

    // x 5 lies in the indicator part, so the press selects the whole row.
    const TPoint rowPoint{5, Center(chart.Drawer()->Layout().Get(row).TreeRect).Y};
    Move(rowPoint);
    QTest::mousePress(&chart, Qt::LeftButton, {}, Q(rowPoint));
    EXPECT_EQ(chart.OperationMode(), om::omRowMouseDown);
    EXPECT_TRUE(chart.Selection()->Selected(row));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(rowPoint));

    TGanttColumn* column = chart.Columns()->Items(1);
    const TPoint header = Inside(PaintedColumn(column).HeaderRect);
    Move(header);
    QTest::mousePress(&chart, Qt::LeftButton, {}, Q(header));
    EXPECT_EQ(chart.OperationMode(), om::omColumnMouseDown);
    EXPECT_TRUE(chart.Selection()->Selected(column));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(header));
    // Selecting by press never reports a data change.
    EXPECT_TRUE(modified.isEmpty());
}

TEST_F(MouseChart, ClickingALinkSelectsItWithoutTouchingItsColour)
{
    TBarConnection* link = chart.DataController()->AddConnection(bars[0], bars[1], TBarConnectionType::bcFinishToStart,
                                                                 false);
    ASSERT_NE(link, nullptr);
    // A colour is set so the checks below show that selecting leaves it as set.
    link->SetColor(0x00AA00);
    // The link's route as painted: along the empty chart area of row 4.
    const int y = Center(chart.Drawer()->Layout().TableRect(chart.AbsoluteRows()[4])).Y;
    // The painted route is replaced by a straight segment from x 600 to 700, so the hit point is
    // known.
    LinkLayout(link)->Points = {TPoint{600, y}, TPoint{700, y}};
    int linkDowns = 0;
    chart.OnConnectionMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++linkDowns; };

    // One pixel below the line still hits the link.
    const TPoint p{650, y + 1};
    EXPECT_EQ(HotAt(p), link) << "a link over a row's chart area wins over the row";
    QTest::mouseClick(&chart, Qt::LeftButton, {}, Q(p));
    EXPECT_TRUE(link->Selected());
    EXPECT_EQ(chart.Selection()->SelectedConnection(), link);
    EXPECT_EQ(link->Color(), 0x00AA00);
    // Clicking a link fires neither OnConnectionMouseDown nor the object-press event logged in
    // SetUp.
    EXPECT_EQ(linkDowns, 0);
    EXPECT_TRUE(pressedObjects.empty());
}

TEST_F(MouseChart, AReleasedMoveCommitsOnlyWhatTheLeftButtonMoved)
{
    int moves = 0;
    chart.OnAfterBarMove = [&](TGanttBaseBar* bar) { EXPECT_EQ(bar, bars[2]); ++moves; };
    const TDateTime start = bars[2]->StartDate();
    const TPoint p = Center(PaintedBar(bars[2]).Rect);

    // What a drag leaves at the release: copies of the pressed bar, moved by one day.
    auto dragOneDay = [&] {
        Move(p);
        QTest::mousePress(&chart, Qt::LeftButton, {}, Q(p));
        ASSERT_EQ(chart.OperationMode(), om::omBarMouseDown);
        // The moving state is built by hand: omMoveBar plus a copy of the bar in its row, found by
        // the bar's GUID and shifted one day later.
        chart.SetOperationMode(om::omMoveBar);
        TGanttRow* row = bars[2]->Row();
        row->CreateOpBarOfBar(bars[2]);
        TGanttBaseBar* copy = chart.FindOpBarByGUID(bars[2]->GUID());
        ASSERT_NE(copy, nullptr);
        copy->SetDates(start + 1, bars[2]->GetEndDate() + 1);
    };

    struct Case {
        const char* what;
        Qt::MouseButton button;
        int dx;
        bool committed;
    };
    // The committing case comes last, so start, Modified() and the single rsMoveBar action are
    // checked against the unmoved bar until then.
    const Case cases[] = {
        {"right button", Qt::RightButton, 25, false},
        {"left button back at the press point", Qt::LeftButton, 0, false},
        {"left button", Qt::LeftButton, 25, true},
    };
    for (const Case& c : cases) {
        dragOneDay();
        // MouseUp is called directly with the case's button, dx pixels right of the press point.
        chart.MouseUp(MouseButtonFromQt(c.button), TShiftState(), p.X + c.dx, p.Y);
        EXPECT_EQ(chart.OperationMode(), om::omSelecting) << c.what;
        // Every release, committed or not, returns to selecting and drops the copy.
        EXPECT_EQ(chart.FindOpBarByGUID(bars[2]->GUID()), nullptr) << c.what;
        EXPECT_EQ(bars[2]->StartDate(), c.committed ? start + 1 : start) << c.what;
        EXPECT_EQ(moves, c.committed ? 1 : 0) << c.what;
        EXPECT_EQ(chart.Modified(), c.committed) << c.what;
        // A drag that committed nothing leaves no undo entry.
        EXPECT_EQ(UndoCount(), c.committed ? 1 : 0) << c.what;
    }
    EXPECT_EQ(modified, QStringList{ResStr(TResId::rsMoveBar)});
}

TEST_F(MouseChart, ADrawnLinkIsCreatedOnceAndAVetoOrRefusalLeavesNoUndoEntry)
{
    // draw builds a valid draft link between two bars by hand and releases on the target's middle;
    // each release ends the drawing and frees the draft.
    auto draw = [&](TGanttBaseBar* from, TGanttBaseBar* to) {
        chart.SetOperationMode(om::omStartDragEndConnection);
        chart.FreeDraftConnection();
        chart.UpdateDraftConnection(from, nullptr, false, TPoint());
        chart.DraftConnection()->PointTo(to, Center(PaintedBar(to).Rect));
        chart.DraftConnection()->SetValid(true);
        const TPoint p = Center(PaintedBar(to).Rect);
        chart.MouseUp(TMouseButton::mbLeft, TShiftState(), p.X, p.Y);
        EXPECT_EQ(chart.OperationMode(), om::omSelecting);
        EXPECT_EQ(chart.DraftConnection(), nullptr);
    };
    bool veto = true;
    int accepted = 0;
    // While veto is set, the handler answers create = false.
    chart.OnAfterDragNewConnection = [&](TObject*, TGanttBaseBar*, TGanttBaseBar*, TBarConnectionType, bool& create,
                                         bool&) { create = !veto; };
    chart.OnAfterConnectionAccepted = [&](TObject*, TGanttBaseBar* from, TGanttBaseBar* to, TBarConnectionType, bool&,
                                          bool&) {
        EXPECT_EQ(from, bars[0]);
        EXPECT_EQ(to, bars[1]);
        ++accepted;
    };

    // Vetoed: no link and no undo entry.
    draw(bars[0], bars[1]);
    EXPECT_EQ(chart.DataController()->ConnectionsCount(), 0);
    EXPECT_EQ(UndoCount(), 0);

    veto = false;
    // Allowed: one link, one rsCreateLink entry and one accepted event.
    draw(bars[0], bars[1]);
    ASSERT_EQ(chart.DataController()->ConnectionsCount(), 1);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().back()->Caption, ResStr(TResId::rsCreateLink));
    // bars[1] started on 9 January, before bars[0]'s end on the 10th, so creating the link must
    // have moved it.
    EXPECT_EQ(accepted, 1);
    // The successor moved behind its predecessor's end.
    EXPECT_GE(bars[1]->StartDate(), bars[0]->GetEndDate());

    // Refused (the same link again): no entry, no event.
    draw(bars[0], bars[1]);
    EXPECT_EQ(chart.DataController()->ConnectionsCount(), 1);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(accepted, 1);
}

TEST_F(MouseChart, AnInvalidDraftKeepsTheLinkDrawingUntilTheNextPress)
{
    // The draft from bars[0] is never marked valid, so a release away from any bar keeps the
    // drawing mode and the draft.
    chart.SetOperationMode(om::omStartDragStartConnection);
    chart.UpdateDraftConnection(bars[0], nullptr, true, TPoint());
    chart.MouseUp(TMouseButton::mbLeft, TShiftState(), 700, 300);
    EXPECT_EQ(chart.OperationMode(), om::omStartDragStartConnection);
    ASSERT_NE(chart.DraftConnection(), nullptr);

    // The next press ends it; the draft never became valid, so nothing is made.
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(700, 300));
    EXPECT_EQ(chart.OperationMode(), om::omSelecting);
    EXPECT_EQ(chart.DraftConnection(), nullptr);
    EXPECT_EQ(chart.DataController()->ConnectionsCount(), 0);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(700, 300));
}

TEST_F(MouseChart, ASplitterReleasedBeyondTheClientStopsShortOfTheEdge)
{
    int moved = 0;
    QStringList viewChanges;
    chart.OnSplitterMoved = [&](TObject* sender) { EXPECT_EQ(sender, chart.Splitter()); ++moved; };
    chart.OnViewModified = [&](TObject*, const QString& action) { viewChanges << action; };
    chart.SetOperationMode(om::omSplitterMoving);
    // 5000 lies far beyond the chart's width; the release sets the tree width to width() - 25 and
    // resets the drag position to -1.
    chart.Splitter()->FHorzDragPosition = 5000;
    chart.MouseUp(TMouseButton::mbLeft, TShiftState(), 990, 100);
    EXPECT_EQ(chart.TreeWidth(), chart.width() - 25);
    EXPECT_EQ(chart.Splitter()->FHorzDragPosition, -1);
    EXPECT_EQ(moved, 1);
    // A splitter move is a view change: one rsSplitter view action and no data action.
    EXPECT_EQ(viewChanges, QStringList{ResStr(TResId::rsSplitter)});
    EXPECT_TRUE(modified.isEmpty());
}

TEST_F(MouseChart, AnIndicatorGlyphGivesItsRowsSelectorAndTheNoteHint)
{
    TGanttColumn* column = chart.Columns()->Items(1);
    // Column 1 becomes an indicator column with one note item and a 12-pixel glyph; only row 1
    // gets a note.
    column->SetPropertySelector(TGanttColumnEditorType::etIndicator);
    auto* editor = static_cast<TIndicatorEditorProperties*>(column->CellEditor());
    editor->SetDrawStyle(TIndicatorDrawStyle::idsColumn);
    TIndicatorItem* note = editor->Items()->Add();
    note->SetCaption(QStringLiteral("Notiz"));
    note->SetAutoBehaviour(TGanttIndicatorAutoItem::giaNote);
    QImage glyph(12, 12, QImage::Format_ARGB32);
    glyph.fill(Qt::blue);
    note->SetGlpyh(glyph);
    TGanttRow* withNote = chart.AbsoluteRows()[1];
    withNote->SetNote(QStringLiteral("Call the client"));
    chart.Render();

    // glyphAt gives the middle of the first indicator state's horizontal span, at the row's
    // vertical middle.
    const auto glyphAt = [&](TGanttRow* row) {
        const TIndicatorStateItem& state = chart.Drawer()->Layout().Get(row).IndicatorState.at(0);
        return TPoint{(state.Left + state.Right) / 2, Center(chart.Drawer()->Layout().Get(row).TreeRect).Y};
    };
    TObject* hot = HotAt(glyphAt(withNote));
    // The hit is the row's Selector object in the layout, naming absolute row 1 and column 1.
    ASSERT_EQ(hot, &chart.Drawer()->Layout().Get(withNote).Selector);
    EXPECT_EQ(chart.Drawer()->Layout().Get(withNote).Selector.AbsoluteRowID(), 1);
    EXPECT_EQ(chart.Drawer()->Layout().Get(withNote).Selector.ColumnID(), 1);
    EXPECT_EQ(chart.HintInfo().Title, QStringLiteral("Notiz"));
    EXPECT_EQ(chart.HintInfo().Description, QStringLiteral("Call the client"));

    TGanttRow* without = chart.AbsoluteRows()[2];
    HotAt(glyphAt(without));
    // Without a note, the description asks for a double click, and the hint sits at the glyph's
    // left edge.
    EXPECT_EQ(chart.HintInfo().Description, ResStr(TResId::rsDoubleClickToEditNote));
    EXPECT_EQ(chart.HintInfo().Position.X, chart.Drawer()->Layout().Get(without).IndicatorState.at(0).Left);

    // A handler may rewrite the hint.
    chart.OnIndicatorItemGetHint = [&](TIndicatorItem* item, TGanttRow* row, TGanttColumn* col, QString& title,
                                       QString&) {
        EXPECT_EQ(item, note);
        EXPECT_EQ(row, withNote);
        EXPECT_EQ(col, column);
        title = QStringLiteral("Mine");
    };
    // The handler sees the note item, row and column and replaces the title.
    HotAt(glyphAt(withNote));
    EXPECT_EQ(chart.HintInfo().Title, QStringLiteral("Mine"));
}

TEST_F(MouseChart, ADoubleClickOnAHeaderEditsTheCaptionAndTheNextPressAcceptsIt)
{
    TGanttColumn* column = chart.Columns()->Items(0);
    const TPoint header = Inside(PaintedColumn(column).HeaderRect);
    Move(header);
    // A double click on the header opens the caption editor for that column.
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, Q(header));
    TGanttColumnTitleEditor* editor = chart.ColumnTitleEditor();
    ASSERT_TRUE(editor->Visible());
    EXPECT_EQ(editor->Column(), column);
    editor->Edit()->setText(QStringLiteral("Vorgang"));

    const TPoint cell = Inside(PaintedCellRect(&chart, chart.AbsoluteRows()[0]->Cells(0)));
    Move(cell);
    // A click on a cell closes the editor and takes its text as the caption.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, Q(cell));
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(column->Caption(), QStringLiteral("Vorgang"));
}

TEST_F(MouseChart, TheHintOfANewHotObjectShowsAfterItsDelay)
{
    TGanttHintController* hint = chart.HintController();
    const TRect r = PaintedBar(bars[0]).Rect;
    HotAt(Center(r));
    // A new hot bar starts the hint delay: the hint is waiting and not yet showable, the interval
    // is 1000 ms, and the message comes from the hint title.
    EXPECT_TRUE(hint->Waiting());
    EXPECT_FALSE(hint->CanShowHint());
    EXPECT_EQ(hint->FTimerIntervall, 1000);
    EXPECT_EQ(hint->FMessage, chart.HintInfo().Title);
    // qWaitFor runs the event loop for up to 3000 ms until the delay has passed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hint->CanShowHint(); }, 3000));

    // Within the same bar nothing is set up again; onto another bar the delay starts over.
    HotAt(TPoint{Center(r).X + 2, Center(r).Y});
    EXPECT_TRUE(hint->CanShowHint());
    HotAt(Center(PaintedBar(bars[1]).Rect));
    EXPECT_FALSE(hint->CanShowHint());
    EXPECT_TRUE(hint->Waiting());
    // A press takes it away.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, Q(Center(PaintedBar(bars[1]).Rect)));
    EXPECT_FALSE(hint->Waiting());
}

TEST_F(MouseChart, ALinkButtonBesideTheHotBarStartsALinkDrawing)
{
    ASSERT_EQ(HotAt(Center(PaintedBar(bars[1]).Rect)), bars[1]);
    TBarButtonManager* buttons = chart.BarButtonManager();
    ASSERT_EQ(buttons->Buttons().size(), 2u);
    ASSERT_TRUE(buttons->Visible());
    // The buttons paint themselves beside their bar in the chart area.
    TRect area(chart.ChartAreaLeft(), 0, chart.width(), chart.height());
    // Drawing fills each button's DrawedRect, which the hit test and the centre below use.
    for (const auto& button : buttons->Buttons())
        button->Draw(*chart.GetBackCanvas(), area, 0, false);
    const TGanttBarButton* fromEnd = nullptr;
    for (const auto& button : buttons->Buttons())
        if (button->BarButtonOperation == TBarButtonOperation::bboConnectionFromEnd)
            fromEnd = button.get();
    ASSERT_NE(fromEnd, nullptr);

    // Hovering the button tracks it and gives it a hint. A press on it starts a link from the
    // bar's end, hides the buttons and names bars[1] in the drag.
    const TPoint p = Center(fromEnd->DrawedRect);
    EXPECT_EQ(HotAt(p), fromEnd);
    EXPECT_TRUE(fromEnd->isHotTracked);
    EXPECT_FALSE(chart.HintInfo().Title.isEmpty());
    QTest::mousePress(&chart, Qt::LeftButton, {}, Q(p));
    EXPECT_EQ(chart.OperationMode(), om::omStartDragEndConnection);
    EXPECT_EQ(chart.FindBarByGUID(chart.ActiveDrag()->BarDrag()->BarGUID), bars[1]);
    EXPECT_FALSE(chart.ConnectionFromLeft());
    EXPECT_FALSE(buttons->Visible());
    // The release only finishes the gesture; nothing is checked after it.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(p));
}

TEST_F(MouseChart, ReleasedGhostBarsBecomeBarsAndOnlyMadeBarsAreReported)
{
    std::vector<TGanttBaseBar*> made;
    chart.OnAfterDragNewBar = [&](TGanttBaseBar* bar) { made.push_back(bar); };
    TGanttRow* free = chart.AbsoluteRows()[3];
    TGanttRow* taken = chart.AbsoluteRows()[0];
    const TDateTime start = EncodeDate(2025, 1, 8);
    auto ghost = [&](TGanttRow* row, bool collision) {
        // ghost adds a two-day task draft from 8 January to a row, marked as colliding or not.
        auto draft = std::make_unique<TDraftGanttBar>(row, start, start + 2);
        draft->SetBarType(TGanttBarType::btTaskBar);
        draft->SetCollision(collision);
        chart.AddDraftBar(std::move(draft));
    };
    ghost(free, false);
    ghost(taken, true);
    // The new-bar type is set to text bar before the release.
    chart.GanttChartView()->SetDragNewBarType(TCreateNewBarType::nbTextBar);
    chart.SetOperationMode(om::omStartDragNewBar);
    chart.MouseUp(TMouseButton::mbLeft, TShiftState(), 600, 200);

    // Only the draft without collision becomes a bar and is reported. The taken row keeps its one
    // bar, the drafts are cleared and the type is back to task bar.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Row(), free);
    EXPECT_EQ(made[0]->StartDate(), start);
    EXPECT_EQ(taken->BarCount(), 1);
    EXPECT_TRUE(chart.DraftBars().empty());
    EXPECT_EQ(chart.GanttChartView()->DragNewBarType(), TCreateNewBarType::nbTaskBar);
}

TEST_F(MouseChart, ARangeSelectionSelectsTheBarsWhollyInsideIt)
{
    int changes = 0;
    chart.OnSelectionChanged = [&](TObject*, const std::vector<TGanttCell*>&, const std::vector<TGanttRow*>&) {
        ++changes;
    };
    // Rows 2 back to 0, 19 back to 8 January: bars 1 and 2 lie inside, bar 0 starts before.
    *chart.GanttChartView()->GanttSelectorRect() =
        TGanttRangeSelector{2, 0, EncodeDate(2025, 1, 19), EncodeDate(2025, 1, 8), true};
    // The corners are given in reverse order. Bar 0 from 7 January falls outside, while bars 1 (9
    // to 13 January) and 2 (13 to 18 January) lie inside 8 to 19 January.
    chart.SetOperationMode(om::omSelectionRect);
    chart.MouseUp(TMouseButton::mbLeft, TShiftState(), 600, 200);
    EXPECT_FALSE(bars[0]->Selected());
    EXPECT_TRUE(bars[1]->Selected());
    EXPECT_TRUE(bars[2]->Selected());
    // The release fires one selection change, hides the selector and leaves
    // ClearBarSelectionOnRightClick off.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(chart.GanttChartView()->GanttSelectorRect()->Visible);
    EXPECT_FALSE(chart.Mouse().ClearBarSelectionOnRightClick());
}
