/*
 * Tests how the controller moves and resizes the drag copies of bars while the mouse is held, and
 * checks that the bars themselves keep their dates. Each test builds rows with the
 * ScheduleControllerTest helpers, then StartDrag makes the copies that the moves act on.
 * DragOpBars, ResizeBars and the chart's multi-row drag and resize change only those copies, and
 * the checks read them back through Copy. The cases cover snapping and working-day durations, a
 * group refused as a whole, linked and summary copies following, the shortest bar an edge can
 * leave, collisions, bars spanning rows, and network nodes held inside their view.
 */
#include <gtest/gtest.h>

#include "dcabars.h"
#include "ganttlayout.h"
#include "ganttresources.h"
#include "pertbars.h"
#include "pertchartview.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "schedulecontroller.h"

using bc = TBarConnectionType;
using stt = TSnapToTimeMode;

namespace {

// A drag as the chart starts it: copies of every row, the pressed bars' copies active, the
// other bars taking part in the collision test, the links copied, the mouse pressed at X 0.
class DragTest : public ScheduleControllerTest {
protected:
    // The collision flag is set on the bars before each row makes its copies. The dragged copies
    // are looked up only after every row's copies exist, because FindOpBarByGUID searches the
    // copies.
    void StartDrag(std::initializer_list<TGanttBaseBar*> dragged)
    {
        // The view and the drag origin both start on Mon, so an X(days) mouse offset in the
        // multi-row tests lands on Mon plus that many days.
        chart.ViewStart = Mon;
        origin.Date = Mon;
        for (TGanttRow* row : chart.AbsoluteRows()) {
            for (const auto& bar : row->Bars())
                bar->SetCheckCollision(std::find(dragged.begin(), dragged.end(), bar.get()) == dragged.end());
            row->CreateOpBars();
        }
        for (TGanttBaseBar* bar : dragged) {
            TGanttBaseBar* copy = chart.FindOpBarByGUID(bar->GUID());
            copy->SetOpActive(true);
            copy->SetSelected(true);
        }
        dc()->CopyConnectionsToOp();
    }
    TGanttBaseBar* Copy(const TGanttBaseBar* bar) const { return chart.FindOpBarByGUID(bar->GUID()); }
    // Twenty pixels per day: X(1) is 20 and X(1.5) is 30.
    static int X(double days) { return static_cast<int>(days * 20); }
    // Where the chart's bar drag began, as it hands it to the moves.
    TDragOrigin origin;
};

} // namespace

TEST_F(DragTest, MovedCopiesSnapAndKeepTheirWorkingDurationWhileBarsSpanningRowsDoNot)
{
    TGanttBaseBar* task = Task(NewRow(), Mon + 3, Mon + 5);  // Thursday and Friday
    TGanttBaseBar* text = dc()->AddTextBar(Mon, Mon + 2, NewRow());
    StartDrag({task, text});
    // A shift of 1.5 days takes the task copy from Mon + 3 to Mon + 4.5, and it lands on Mon + 4.
    // The text bar spans rows, so it moves by the exact 1.5 days and keeps its two calendar days.
    EXPECT_TRUE(dc()->DragOpBars(task, 1.5));
    EXPECT_EQ(Copy(task)->StartDate(), Mon + 4);
    EXPECT_EQ(Copy(task)->EndDate(), Mon + 8);  // two working days: Friday and Monday
    EXPECT_EQ(PaintedBar(Copy(task)).ResizerArrow, 9);
    EXPECT_DOUBLE_EQ(Copy(text)->StartDate(), Mon + 1.5);
    EXPECT_DOUBLE_EQ(Copy(text)->EndDate(), Mon + 3.5);
    // Only the copy moved; the bar keeps the date it had when the drag began.
    EXPECT_EQ(task->StartDate(), Mon + 3);
}

TEST_F(DragTest, AGroupMovesAsAWholeOrNotAtAll)
{
    TGanttRow* crowded = NewRow();
    // The continuous number is what the refusal text puts in place of %s.
    crowded->SetContinuousNumber(QStringLiteral("1"));
    TGanttBaseBar* a = Task(crowded, Mon, Mon + 1);
    // This bar does not take part in the drag, so it is one that the moved copy of a can collide
    // with.
    Task(crowded, Mon + 3, Mon + 4);
    TGanttBaseBar* b = Task(NewRow(), Mon, Mon + 1);
    StartDrag({a, b});
    EXPECT_TRUE(dc()->DragOpBars(a, 1));
    // A shift of 3 would put a's copy on Mon + 3 to Mon + 4, over the other bar in its row, so the
    // whole move is refused and b does not move either.
    EXPECT_FALSE(dc()->DragOpBars(a, 3));
    EXPECT_EQ(chart.BarInfoPanelErrorText(), ResStr(TResId::rsTaskCannotBeRescheduled).replace("%s", "1"));
    // Both stay where the last accepted move put them.
    EXPECT_EQ(Copy(a)->StartDate(), Mon + 1);
    EXPECT_EQ(Copy(b)->StartDate(), Mon + 1);
}

TEST_F(DragTest, LinkedCopiesFollowAndGoBackWhenTheMouseDoes)
{
    TGanttBaseBar* a = Task(NewRow(), Mon, Mon + 1);
    TGanttBaseBar* b = Task(NewRow(), Mon + 1, Mon + 2);
    dc()->AddConnection(a, b, bc::bcFinishToStart, false);
    StartDrag({a});
    // Only a copy marked as active through a link is moved along with the dragged bar.
    Copy(b)->SetOpActiveConn(true);
    dc()->DragOpBars(a, 2);
    // a's copy now ends at Mon + 3, so b's copy, held by the finish-to-start link, starts there.
    EXPECT_EQ(Copy(b)->StartDate(), Mon + 3);
    EXPECT_EQ(b->StartDate(), Mon + 1);
    // Shifts are measured from where the drag began, so a shift of 0 puts both copies back.
    dc()->DragOpBars(a, 0);
    EXPECT_EQ(Copy(a)->StartDate(), Mon);
    EXPECT_EQ(Copy(b)->StartDate(), Mon + 1);
}

TEST_F(DragTest, SummaryCopiesFollowTheirChildren)
{
    TGanttRow* group = NewRow();
    TGanttBaseBar* child = Task(NewRow(group), Mon, Mon + 2);
    // The group's summary is built before StartDrag, so the summary has a copy that can follow its
    // child.
    dc()->RebuildSummaryBars();
    StartDrag({child});
    dc()->DragOpBars(child, 7);
    ASSERT_TRUE(group->GetOpSummaryBar());
    EXPECT_EQ(group->GetOpSummaryBar()->StartDate(), Mon + 7);
    EXPECT_EQ(group->GetSummaryBar()->StartDate(), Mon);
}

TEST_F(DragTest, AnEdgeDraggedPastTheOtherLeavesTheShortestBar)
{
    struct Case {
        stt mode;
        double shortest;
    } cases[] = {{stt::sttDays, 1}, {stt::sttHours, 1.0 / 24}, {stt::sttMinutes, 1.0 / 1440}};
    for (const Case& c : cases) {
        chart.OptionsSchedule()->SetSnapToTime(c.mode);
        TGanttBaseBar* bar = Task(NewRow(), Mon + 1, Mon + 3);
        StartDrag({bar});
        // The right edge dragged -4 days would end at Mon - 1, before the start at Mon + 1, so the
        // end stops at the start plus the shortest length.
        EXPECT_TRUE(dc()->ResizeBars(bar, -4, false));
        EXPECT_EQ(Copy(bar)->StartDate(), Mon + 1);
        EXPECT_NEAR(Copy(bar)->EndDate(), Mon + 1 + c.shortest, 1e-9);
        EXPECT_EQ(PaintedBar(Copy(bar)).ResizerArrow, 1);
        // The left edge dragged +4 would start at Mon + 5, past the end at Mon + 3. The resize is
        // measured from the bar, not from the copy's last state, so the end is back at Mon + 3 and
        // the start stops at the shortest length before it.
        EXPECT_TRUE(dc()->ResizeBars(bar, 4, true));
        EXPECT_NEAR(Copy(bar)->StartDate(), Mon + 3 - c.shortest, 1e-9);
        EXPECT_EQ(Copy(bar)->EndDate(), Mon + 3);
    }
}

TEST_F(DragTest, AResizeIntoAnotherBarIsRefused)
{
    TGanttRow* row = NewRow();
    row->SetContinuousNumber(QStringLiteral("4"));
    TGanttBaseBar* bar = Task(row, Mon, Mon + 1);
    Task(row, Mon + 2, Mon + 3);
    StartDrag({bar});
    // Moving the end from Mon + 1 to Mon + 3.5 would overlap the bar at Mon + 2 to Mon + 3, so the
    // resize is refused and the copy keeps its end.
    EXPECT_FALSE(dc()->ResizeBars(bar, 2.5, false));
    EXPECT_EQ(chart.BarInfoPanelErrorText(), ResStr(TResId::rsTaskCannotBeExtended).replace("%s", "4"));
    EXPECT_EQ(Copy(bar)->EndDate(), Mon + 1);
}

TEST_F(DragTest, BarsSpanningRowsMoveIntoTheRowUnderTheMouseAndGrowUpwards)
{
    TGanttRow* above = NewRow();
    TGanttRow* row = NewRow();
    int top = 0;
    for (TGanttRow* r : {above, row}) {
        // Rows are given drawn rectangles 25 pixels tall (above spans 0 to 25 and row spans 25 to
        // 50), so the chart can find the row under a mouse Y.
        chart.Layout.Row(r).Drawed = true;
        chart.Layout.Row(r).TreeRect = TRect(0, top, 100, top + 25);
        chart.Layout.Row(r).TableRect = chart.Layout.Get(r).TreeRect;
        top += 25;
    }
    TGanttBaseBar* text = dc()->AddTextBar(Mon, Mon + 2, row);
    SetPaintedRect(text, TRect(10, 27, 60, 45));
    StartDrag({text});
    // The press was 2 pixels below the bar's top edge.
    origin.OffsetTop = 2;
    // Mouse Y 12 minus the offset of 2 puts the top at 10, inside the row above. The copy
    // therefore moves into that row 10 pixels below its top, and one day later.
    chart.DragMultiRowBarObject(text, origin, X(1), 12);
    EXPECT_EQ(row->OpBars().size(), 0u);
    ASSERT_EQ(above->OpBars().size(), 1u);
    EXPECT_EQ(above->OpBars()[0]->StartDate(), Mon + 1);
    EXPECT_EQ(above->OpBars()[0]->VerticalRowOffset(), 10);

    // Back, then grown at the top edge into the row above: the bottom stays.
    chart.DragMultiRowBarObject(text, origin, X(0), 37);
    ASSERT_EQ(row->OpBars().size(), 1u);
    origin.Point = TPoint(20, 27);
    // The top edge, pressed at Y 27, goes to Y 15 in the row above. The bottom at 27 plus the
    // bar's height stays where it is, which gives the height checked below.
    chart.ResizeMultiRowBarObject(text, origin, X(0), 15, TBarMouseRegion::bmrTop);
    ASSERT_EQ(above->OpBars().size(), 1u);
    const TGanttBaseBar* grown = above->OpBars()[0].get();
    EXPECT_EQ(PaintedBar(grown).ResizerArrow, 3);
    EXPECT_EQ(grown->Height(), 27 + text->Height() - 15);
}

TEST_F(DragTest, NetworkNodesStayInsideTheirViewAndActivitiesSpanTheirCircles)
{
    TGanttRow* row = NewRow();
    row->SetPertBar(std::make_unique<TPertBar>(Mon, Mon + 1, row));
    row->PertBar()->SetX(100);
    row->PertBar()->SetY(100);
    row->SetDcaBar(std::make_unique<TDcaBar>(Mon, Mon + 1, row));
    row->DcaBar()->DCAStartCircleNode()->SetX(40);
    row->DcaBar()->DCAStartCircleNode()->SetY(40);
    row->DcaBar()->DCAEndCircleNode()->SetX(60);
    row->DcaBar()->DCAEndCircleNode()->SetY(40);
    row->CreateOpBars();
    row->OpPertBar()->SetOpActive(true);
    row->OpDcaBar()->DCAEndCircleNode()->SetOpActive(true);
    const TPertChartView* view = chart.PertChartView();

    // A drag far up and left stops the node at the view's spacing from the top-left corner.
    dc()->DragOpPertBars(TPoint(-500, -500));
    EXPECT_EQ(row->OpPertBar()->X(), view->SpacingX());
    EXPECT_EQ(row->OpPertBar()->Y(), view->SpacingY());
    // A drag far right stops the node so that its right side stays the spacing away from the
    // view's maximum width.
    dc()->DragOpPertBars(TPoint(100000, 0));
    EXPECT_EQ(row->OpPertBar()->X(), view->MaxWidth() - view->SpacingX() - row->PertBar()->GetWidth());
    EXPECT_EQ(PaintedBar(row->OpPertBar()).ResizerArrow, 11);
    EXPECT_EQ(row->PertBar()->X(), 100);

    // The end circle moves 80 to the right, from 60 to 140. The activity copy keeps its X at the
    // start circle and widens to reach the moved end circle.
    dc()->DragOpDca_CircleNode(row->DcaBar()->DCAEndCircleNode(), TPoint(80, 0));
    EXPECT_EQ(row->OpDcaBar()->DCAEndCircleNode()->X(), 140);
    EXPECT_EQ(row->OpDcaBar()->X(), 40);
    EXPECT_EQ(row->OpDcaBar()->GetWidth(), 126);
    EXPECT_EQ(row->OpDcaBar()->Height(), 26);
}
