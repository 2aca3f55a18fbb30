/*
 * Drives the chart's drag handling by calling MouseMoveOperation and MouseUp directly, with no
 * real mouse events. DragTest sets up the state the press handler would leave. Each test then
 * checks which operation mode a movement picks and which Before events are asked and may veto. It
 * also checks when and where the copies of bars (op bars) are made, and that the undo entry comes
 * only at the release. Further tests cover the draft link drawn from a bar, drops onto adjacent
 * rows and presses in the empty network areas.
 */
#include <gtest/gtest.h>

#include "dcabars.h"
#include "draghandler.h"
#include "ganttbarinfopanel.h"
#include "ganttcursors.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttresources.h"
#include "ganttundoredo.h"
#include "renderfixture.h"

using renderfixture::TSampleChart;
using OM = TOperationMode;
using BT = TGanttBarType;

namespace {

// Midpoint by integer division, so odd spans lose the half pixel. It is used for press points and
// row centres.
TPoint Centre(const TRect& r)
{
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

} // namespace

// Five rows of 25 pixels, 25 pixels a day from Monday 6 January 2025. Row 0 holds a task bar,
// row 1 a progress bar, row 2 a text bar; rows 3 and 4 are empty. The press is set up the
// way the chart's press handler leaves it.
class DragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows come from the fixture, and the three bars go into rows 0 to 2. The chart is
        // rendered once so that PaintedBar and the layout hold rectangles. Then handlers are
        // installed that count each Before event and cancel it when its veto flag is set.
        rows = chart.AbsoluteRows();
        task = AddBar(rows[0], BT::btTaskBar, Day + 2, Day + 5);
        progress = AddBar(rows[1], BT::btProgressBar, Day + 2, Day + 5);
        text = AddBar(rows[2], BT::btTextBar, Day + 2, Day + 5);
        chart.Render();
        chart.OnBeforeBarMove = [this](TGanttBaseBar*, bool& cancel) { ++moveAsked, cancel = vetoMove; };
        chart.OnBeforeBarResize = [this](TGanttBaseBar*, bool& cancel) { ++resizeAsked, cancel = vetoResize; };
        chart.OnBeforeBarChangeRow = [this](TGanttBaseBar*, bool& cancel) { ++rowChangeAsked, cancel = vetoRowChange; };
    }

    void Press(TGanttBaseBar* bar, TPoint at)
    {
        // Clearing every row's op-active flags first keeps a bar left active by an earlier case
        // from being carried along. Only the given bar is then selected and made active.
        for (TGanttRow* row : chart.AbsoluteRows())
            row->ResetOpActiveFlags();
        bar->SetSelected(true);
        bar->SetOpActive(true);
        // The press point, pressed item, hot item and omBarMouseDown are set as the chart's press
        // handler would set them.
        chart.Mouse().SetPressPoint(at);
        chart.Mouse().SetPressed(bar);
        chart.Mouse().SetHot(bar);
        chart.SetOperationMode(OM::omBarMouseDown);
    }
    void Move(int x, int y, TGanttHit hot)
    {
        // The hot item is set before the move, because it tells the handler which bar or row is
        // under the mouse. The left button is always held.
        chart.Mouse().SetHot(hot);
        chart.MouseMoveOperation(TShiftState{TShiftStateItem::ssLeft}, x, y);
    }
    // Vertical centre of a row's tree rectangle, which is a y inside that row.
    int RowY(int i) const { return Centre(chart.Drawer()->Layout().Get(rows[i]).TreeRect).Y; }
    size_t UndoCount() const { return chart.UndoRedoStack()->UndoStack().size(); }
    // Counts the op bars over all rows. The count is nonzero once a drag has made its copies.
    size_t CopyCount() const
    {
        size_t n = 0;
        for (TGanttRow* row : chart.AbsoluteRows())
            n += row->OpBars().size();
        return n;
    }

    const TDateTime Day = EncodeDate(2025, 1, 6);
    TSampleChart chart;
    std::vector<TGanttRow*> rows;
    TGanttBaseBar *task = nullptr, *progress = nullptr, *text = nullptr;
    // Counters and veto flags read and set by the handlers installed in SetUp.
    int moveAsked = 0, resizeAsked = 0, rowChangeAsked = 0;
    bool vetoMove = false, vetoResize = false, vetoRowChange = false;
};

TEST_F(DragTest, TheFirstMovementBeyondItsThresholdStartsOneOperation)
{
    enum Where { Inside, LeftEdge, RightEdge };
    struct Case {
        BT Kind;
        Where At;
        int Dx, Dy;
        OM Mode;
        int Moves, Resizes;
    };
    // Inside a task bar, 2 pixels sideways or 4 down stay a press, and 3 either way starts a move.
    // A text bar moves after 1 pixel but not after 2 down. On an edge, a 1-pixel or even a zero
    // movement starts a resize. Only the event of the operation started is asked.
    const Case cases[] = {
        {BT::btTaskBar, Inside, 2, 0, OM::omBarMouseDown, 0, 0},
        {BT::btTaskBar, Inside, 3, 0, OM::omMoveBar, 1, 0},
        {BT::btTaskBar, Inside, -3, 0, OM::omMoveBar, 1, 0},
        {BT::btTaskBar, Inside, 0, 4, OM::omBarMouseDown, 0, 0},
        {BT::btTaskBar, LeftEdge, 0, 1, OM::omResizeBarLeft, 0, 1},
        {BT::btTaskBar, RightEdge, 0, 0, OM::omResizeBarRight, 0, 1},
        {BT::btTextBar, Inside, 1, 0, OM::omMoveBarMultiRowBar, 1, 0},
        {BT::btTextBar, Inside, 0, 2, OM::omBarMouseDown, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Kind) << " at " << c.At << " by " << c.Dx << "," << c.Dy);
        // Each case starts from an empty undo stack and zeroed counters. The op bars a case leaves
        // are cleared at the end of the loop.
        chart.UndoRedoStack()->Clear();
        moveAsked = resizeAsked = 0;
        TGanttBaseBar* bar = c.Kind == BT::btTaskBar ? task : text;
        const TRect r = PaintedBar(bar).Rect;
        // Edge presses use the bar's exact left or right coordinate at its vertical centre.
        const TPoint at = c.At == Inside ? Centre(r) : TPoint(c.At == LeftEdge ? r.Left : r.Right, Centre(r).Y);
        Press(bar, at);
        Move(at.X + c.Dx, at.Y + c.Dy, bar);
        EXPECT_EQ(chart.OperationMode(), c.Mode);
        EXPECT_EQ(moveAsked, c.Moves);
        EXPECT_EQ(resizeAsked, c.Resizes);
        // The release records the change.
        EXPECT_EQ(UndoCount(), 0u);
        // Copies exist exactly when an operation was started.
        EXPECT_EQ(CopyCount() > 0, c.Moves + c.Resizes > 0);
        for (TGanttRow* row : chart.AbsoluteRows())
            row->ClearOpBars();
    }
}

TEST_F(DragTest, ADiagonalFirstMovementIntoAnotherRowIsOnlyAMove)
{
    const TPoint at = Centre(PaintedBar(progress).Rect);
    Press(progress, at);
    // The first movement is 10 pixels sideways and lands in row 3, and it starts a move rather
    // than a row change.
    Move(at.X + 10, RowY(3), rows[3]);
    EXPECT_EQ(chart.OperationMode(), OM::omMoveBar);
    Move(at.X + 30, RowY(3), rows[3]);
    // Later movements into row 4 ask no further events, and the release leaves a single rsMoveBar
    // entry.
    Move(at.X + 40, RowY(4), rows[4]);
    EXPECT_EQ(moveAsked, 1);
    EXPECT_EQ(rowChangeAsked, 0);
    chart.MouseUp(TMouseButton::mbLeft, TShiftState(), at.X + 40, RowY(4));
    ASSERT_EQ(UndoCount(), 1u);
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().back()->Caption, ResStr(TResId::rsMoveBar));
}

TEST_F(DragTest, OnlyBarsThatMayLeaveTheirRowStartARowChange)
{
    // A task bar keeps its row: no event, no copy, still only pressed.
    TPoint at = Centre(PaintedBar(task).Rect);
    Press(task, at);
    // The task bar is carried straight down into empty row 3, with no sideways movement.
    Move(at.X, RowY(3), rows[3]);
    EXPECT_EQ(chart.OperationMode(), OM::omBarMouseDown);
    EXPECT_EQ(rowChangeAsked, 0);
    EXPECT_EQ(CopyCount(), 0u);

    // A progress bar's copy alone is made and is carried into the empty row; the real bar
    // stays, and nothing is recorded before the release.
    at = Centre(PaintedBar(progress).Rect);
    Press(progress, at);
    Move(at.X, RowY(3), rows[3]);
    ASSERT_EQ(chart.OperationMode(), OM::omBarChangeRow);
    EXPECT_EQ(rowChangeAsked, 1);
    // The drag record names the real bar by its GUID and holds -1,-1 as PertPlace.
    EXPECT_EQ(chart.FindBarByGUID(chart.ActiveDrag()->BarDrag()->BarGUID), progress);
    EXPECT_EQ(chart.ActiveDrag()->BarDrag()->PertPlace, TPoint(-1, -1));
    EXPECT_EQ(CopyCount(), 1u);
    // During the row change the moved bar is out of the collision tests, while the task bar in row
    // 0 stays in.
    EXPECT_FALSE(progress->CheckCollision());
    EXPECT_TRUE(task->CheckCollision());
    // A second movement at the same place moves the copy from row 1's op bars into row 3's.
    Move(at.X, RowY(3), rows[3]);
    EXPECT_TRUE(rows[1]->OpBars().empty());
    ASSERT_EQ(rows[3]->OpBars().size(), 1u);
    EXPECT_EQ(rows[3]->OpBars()[0]->GUID(), progress->GUID());
    EXPECT_EQ(progress->Row(), rows[1]);
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(DragTest, AVetoStopsTheOperationBeforeAnythingIsRecordedOrCopied)
{
    // With every event vetoed, a move, a left resize and a row change each fall back to
    // omSelecting with nothing pressed. Each asks its event once, three in all, and none leaves an
    // undo entry or a copy.
    vetoMove = vetoResize = vetoRowChange = true;
    const TRect r = PaintedBar(task).Rect;
    Press(task, Centre(r));
    Move(Centre(r).X + 10, Centre(r).Y, task);
    EXPECT_EQ(chart.OperationMode(), OM::omSelecting);
    Press(task, TPoint(r.Left, Centre(r).Y));
    Move(r.Left - 5, Centre(r).Y, task);
    EXPECT_EQ(chart.OperationMode(), OM::omSelecting);
    Press(progress, Centre(PaintedBar(progress).Rect));
    Move(Centre(PaintedBar(progress).Rect).X, RowY(3), rows[3]);
    EXPECT_EQ(chart.OperationMode(), OM::omSelecting);
    EXPECT_EQ(chart.Mouse().Pressed(), nullptr);
    EXPECT_EQ(moveAsked + resizeAsked + rowChangeAsked, 3);
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(CopyCount(), 0u);
}

TEST_F(DragTest, AMovedBarsCopyFollowsTheMouseAndThePanelShowsIt)
{
    const TPoint at = Centre(PaintedBar(task).Rect);
    Press(task, at);
    // Five pixels start the move, and the panel shows with its pivot at the mouse.
    Move(at.X + 5, at.Y, task);
    ASSERT_EQ(chart.OperationMode(), OM::omMoveBar);
    EXPECT_TRUE(chart.BarInfoPanel()->Visible);
    EXPECT_EQ(chart.BarInfoPanel()->PivotPoint, TPoint(at.X + 5, at.Y));

    // Fifty pixels at 25 a day is two days, so the copy starts on Day + 4 while the real bar stays
    // on Day + 2.
    Move(at.X + 50, at.Y, task);
    TGanttBaseBar* copy = chart.FindOpBarByGUID(task->GUID());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(chart.ActiveDrag()->DraggedCopy(), copy);
    EXPECT_EQ(copy->StartDate(), Day + 4);
    EXPECT_EQ(task->StartDate(), Day + 2);
    EXPECT_EQ(chart.MoveCursor(), crDragBar);
    EXPECT_TRUE(chart.MoveRepaints());

    // The panel tells the dates of the copy as the movement found it.
    Move(at.X + 50, at.Y, task);
    TBarInfoPanel* panel = chart.BarInfoPanel();
    EXPECT_EQ(panel->Caption, ResStr(TResId::rsDragMoveTask));
    EXPECT_EQ(panel->SubLabelRessource, QStringLiteral("ESCAPE"));
    EXPECT_EQ(panel->Subtext,
              TGanttChart::BarInfoPanelBarText(Day + 4, Day + 7, copy->GetEffectiveDuration()));
}

TEST_F(DragTest, ACircleThatBothEndsAndStartsActivitiesIsNotMovedAndRecordsNothing)
{
    // A DCA bar goes into empty row 3. Its start node is given a painted rectangle so that the
    // press at 612,312 falls at the rectangle's centre.
    rows[3]->SetDcaBar(std::make_unique<TDcaBar>(Day, Day + 1, rows[3]));
    TDCACircleNode* node = rows[3]->DcaBar()->DCAStartCircleNode();
    SetPaintedRect(node, TRect(600, 300, 625, 325));
    for (TNodeType type : {TNodeType::ntStartEnd, TNodeType::ntStart}) {
        SCOPED_TRACE(int(type));
        chart.UndoRedoStack()->Clear();
        moveAsked = 0;
        node->SetNodeType(type);
        Press(node, TPoint(612, 312));
        for (int dx : {5, 10, 15})
            Move(612 + dx, 312, node);
        // A start-only node moves after the 5 to 15 pixel movements. A node that both starts and
        // ends stays pressed and asks nothing. No case records anything before a release.
        const bool moves = type == TNodeType::ntStart;
        EXPECT_EQ(chart.OperationMode(), moves ? OM::omMoveDca_StartCircleNode : OM::omBarMouseDown);
        EXPECT_EQ(moveAsked, moves ? 1 : 0);
        EXPECT_EQ(UndoCount(), 0u);
    }
}

TEST_F(DragTest, OneDragIsOneUndoEntryPushedAtTheReleaseAndACancelledDragLeavesNone)
{
    TGanttUndoRedoStack* stack = chart.UndoRedoStack();
    // Pushing two entries and undoing one leaves one undo and one redo entry. That shows whether a
    // drag keeps or drops the redo entry.
    stack->PushUndo(QStringLiteral("earlier"));
    stack->PushUndo(QStringLiteral("undone"));
    stack->Undo();
    ASSERT_EQ(stack->RedoStack().size(), 1u);
    // The undo put new rows in place.
    rows = chart.AbsoluteRows();
    // The new rows carry new bars, so both are read again and the chart is rendered again so that
    // PaintedBar matches them.
    task = rows[0]->Bar(0);
    progress = rows[1]->Bar(0);
    chart.Render();

    struct Case {
        const char* what;
        bool rowChange;
        bool escape;
    };
    for (const Case c : {Case{"move, Escape", false, true}, Case{"row change, Escape", true, true},
                         Case{"row change", true, false}}) {
        SCOPED_TRACE(c.what);
        TGanttBaseBar* bar = c.rowChange ? progress : task;
        const TGUID guid = bar->GUID();
        const TPoint at = Centre(PaintedBar(bar).Rect);
        Press(bar, at);
        const TPoint to = c.rowChange ? TPoint(at.X, RowY(3)) : TPoint(at.X + 10, at.Y);
        const TGanttHit hot = c.rowChange ? TGanttHit(rows[3]) : TGanttHit(bar);
        Move(to.X, to.Y, hot);
        // Two movements: the first starts the operation and the second carries the copy to its
        // target. The one undo entry seen during the drag is the earlier one.
        Move(to.X, to.Y, hot);
        ASSERT_EQ(chart.OperationMode(), c.rowChange ? OM::omBarChangeRow : OM::omMoveBar);
        EXPECT_EQ(UndoCount(), 1u);
        EXPECT_EQ(stack->RedoStack().size(), 1u);
        // Cancelling before the release leaves both stacks as they were and the bar in its old
        // row.
        if (c.escape) {
            chart.CancelOperation();
            chart.MouseUp(TMouseButton::mbLeft, TShiftState(), to.X, to.Y);
            EXPECT_EQ(UndoCount(), 1u);
            EXPECT_EQ(stack->RedoStack().size(), 1u);
            EXPECT_EQ(chart.FindBarByGUID(guid)->Row(), rows[c.rowChange ? 1 : 0]);
        } else {
            // A finished row change adds one rsMoveBar entry, drops the redo entry and leaves the
            // bar in row 3.
            chart.MouseUp(TMouseButton::mbLeft, TShiftState(), to.X, to.Y);
            ASSERT_EQ(UndoCount(), 2u);
            EXPECT_EQ(stack->UndoStack().back()->Caption, ResStr(TResId::rsMoveBar));
            EXPECT_TRUE(stack->RedoStack().empty());
            EXPECT_EQ(chart.FindBarByGUID(guid)->Row(), rows[3]);
        }
    }
}

TEST_F(DragTest, ANewBarDragBecomesARangeSelectionBeyondTheMiddleOfAnAdjacentRow)
{
    TGanttRow* pressed = rows[2];
    const TRect above = chart.Drawer()->Layout().Get(rows[1]).TreeRect;
    const TRect below = chart.Drawer()->Layout().Get(rows[3]).TreeRect;
    const int midAbove = above.Top + above.Height() / 2;
    const int midBelow = below.Top + below.Height() / 2;
    struct Case {
        TGanttHit Hot;
        int Y;
        bool Allowed;
    };
    // The pressed row is 2. The row above is allowed only above its middle, and the row below only
    // beyond its middle. Row 0, the task bar and no hit are allowed at y 0.
    const Case cases[] = {
        {rows[1], midAbove - 1, true}, {rows[1], midAbove + 1, false}, {rows[3], midBelow + 1, true},
        {rows[3], midBelow - 1, false}, {rows[0], 0, true},           {task, 0, true},
        {nullptr, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chart.IsRowDropAllowed(pressed, c.Hot, c.Y), c.Allowed) << c.Y;
}

TEST_F(DragTest, ALinkDrawnFromABarButtonFollowsTheMouse)
{
    // The link mode is entered by hand with the task as source. A movement over no bar then makes
    // a draft link from the task's finish.
    chart.SetOperationMode(OM::omStartDragEndConnection);
    chart.ActiveDrag()->BarDrag()->BarGUID = task->GUID();
    Move(700, RowY(4), nullptr);
    ASSERT_NE(chart.DraftConnection(), nullptr);
    EXPECT_EQ(chart.DraftConnection()->BarFrom(), task);
    EXPECT_FALSE(chart.DraftConnection()->FromStart());

    const TPoint over = Centre(PaintedBar(progress).Rect);
    Move(over.X, over.Y, progress);
    EXPECT_EQ(chart.DraftConnection()->BarTarget(), progress);
    EXPECT_TRUE(PaintedBar(progress).Hot);
    // GetPointTo is in chart-area coordinates: the mouse x less ChartAreaLeft, with y unchanged.
    EXPECT_EQ(chart.DraftConnection()->GetPointTo(), TPoint(over.X - chart.ChartAreaLeft(), over.Y));
    EXPECT_TRUE(chart.MoveRepaints());
    // The cursor tells whether the link as last drawn can be made.
    EXPECT_EQ(chart.MoveCursor(), chart.DraftConnection()->Valid() ? crConnection : crConnectionInvalid);
}

TEST_F(DragTest, AnEmptyNetworkAreaPressedTurnsIntoARectangleOrANewNode)
{
    struct Case {
        OM From;
        bool Shift, AddBars;
        int PressX, Dx, Dy;
        OM To;
    };
    // With Shift held, a 1-pixel movement turns either press into a selection rectangle. Without
    // Shift, a press at x 500 with AddBars on stays a click after a 5,5 diagonal. Moving 6 up on
    // the network chart, or 6 sideways on the DCA chart, starts a new bar. A press at x 200, or
    // one with AddBars off, starts nothing even after 20 pixels.
    const Case cases[] = {
        {OM::omClickEmptyPertChart, true, true, 500, 1, 0, OM::omSelectionRectPert},
        {OM::omClickEmptyPertChart, false, true, 500, 5, 5, OM::omClickEmptyPertChart},
        {OM::omClickEmptyPertChart, false, true, 500, 0, -6, OM::omDragNewPertBar},
        {OM::omClickEmptyPertChart, false, true, 200, 20, 0, OM::omClickEmptyPertChart},
        {OM::omClickEmptyPertChart, false, false, 500, 20, 0, OM::omClickEmptyPertChart},
        {OM::omClickEmptyDCAChart, true, true, 500, 0, 1, OM::omSelectionRectDCA},
        {OM::omClickEmptyDCAChart, false, true, 500, 6, 0, OM::omDragNewDCABar},
    };
    for (const Case& c : cases) {
        chart.OptionsBehaviour()->SetAddBars(c.AddBars);
        chart.SetOperationMode(c.From);
        chart.Mouse().SetPressPoint(TPoint(c.PressX, 200));
        TShiftState shift{TShiftStateItem::ssLeft};
        if (c.Shift)
            shift.Include(TShiftStateItem::ssShift);
        chart.MouseMoveOperation(shift, c.PressX + c.Dx, 200 + c.Dy);
        EXPECT_EQ(chart.OperationMode(), c.To) << c.PressX << " " << c.Dx << "," << c.Dy;
    }
}

TEST_F(DragTest, TheLinkBeingDrawnTakesItsTypeFromTheHalfOfTheTargetAndRefusesCycles)
{
    const TRect target = PaintedBar(progress).Rect;
    const int y = Centre(target).Y;
    struct Case {
        bool FromStart;
        int X;
        TBarConnectionType Type;
    };
    // Which half of the target lies under the point gives the target's end: the left half its
    // start, the right half its finish. FromStart gives the source's end.
    const Case cases[] = {
        {true, target.Left + 2, TBarConnectionType::bcStartToStart},
        {true, target.Right - 2, TBarConnectionType::bcStartToFinish},
        {false, target.Left + 2, TBarConnectionType::bcFinishToStart},
        {false, target.Right - 2, TBarConnectionType::bcFinishToFinish},
    };
    for (const Case& c : cases) {
        // The draft is freed, made again with no target, then pointed at the target, so each case
        // starts fresh.
        chart.FreeDraftConnection();
        chart.UpdateDraftConnection(task, nullptr, c.FromStart, TPoint());
        chart.UpdateDraftConnection(task, progress, c.FromStart, TPoint(c.X, y));
        chart.Render();
        EXPECT_TRUE(chart.DraftConnection()->Valid());
        EXPECT_EQ(chart.DraftConnection()->ConnectionyType(), c.Type) << c.FromStart << " " << c.X;
        // The rendered layout holds a route of at least two points for the draft link.
        EXPECT_GE(chart.Drawer()->Layout().DraftLinkRoute().size(), 2u);
    }
    // Back from the target to the source would close a cycle; off every bar nothing is made.
    ASSERT_TRUE(chart.DataController()->AddConnection(progress, task, TBarConnectionType::bcFinishToStart, false));
    chart.Render();
    EXPECT_FALSE(chart.DraftConnection()->Valid());
    chart.DraftConnection()->PointTo(nullptr, TPoint(700, RowY(4)));
    chart.Render();
    EXPECT_FALSE(chart.DraftConnection()->Valid());
}
