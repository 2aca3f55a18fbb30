#include <gtest/gtest.h>

#include "draghandler.h"
#include "ganttbasebars.h"
#include "ganttdatacontroller.h"
#include "ganttundoredo.h"
#include "renderfixture.h"

using renderfixture::TSampleChart;
using OM = TOperationMode;

// Every operation the chart can be put into has a handler under that name; the idle modes
// have none.
TEST(DragHandlers, EachOperationGetsAHandlerOfItsName)
{
    TSampleChart chart;
    for (int i = 0; i <= static_cast<int>(OM::omRowDrag); ++i) {
        const auto mode = static_cast<OM>(i);
        chart.SetOperationMode(mode);
        EXPECT_EQ(chart.OperationMode(), mode);
        const bool idle = mode == OM::omSelecting || mode == OM::omNothing;
        ASSERT_EQ(chart.ActiveDrag() == nullptr, idle) << i;
        if (!idle) {
            EXPECT_EQ(chart.ActiveDrag()->Mode(), mode);
        }
        chart.EndDrag();
        EXPECT_EQ(chart.ActiveDrag(), nullptr);
        EXPECT_EQ(chart.OperationMode(), OM::omSelecting);
    }
}

// A program that cancels the running operation from the event a handler fires, while that
// handler still runs: the handler finishes its step (it starts the move) and the cancel
// leaves nothing pressed, so the move carries nothing and records nothing.
TEST(DragHandlers, AnOperationEndedFromItsOwnEventFinishesTheStep)
{
    TSampleChart chart;
    const TDateTime start = EncodeDate(2025, 1, 8);
    TGanttBaseBar* bar = chart.DataController()->AddTaskBar(start, start + 3, chart.AbsoluteRows()[0]);
    chart.UndoRedoStack()->Clear();
    chart.Render();
    int asked = 0;
    chart.OnBeforeBarMove = [&](TGanttBaseBar*, bool&) {
        ++asked;
        chart.CancelOperation();
    };
    const TRect drawn = DrawnRectOfBar(bar);
    const TPoint at((drawn.Left + drawn.Right) / 2, (drawn.Top + drawn.Bottom) / 2);
    const TShiftState left{TShiftStateItem::ssLeft};

    chart.MouseMove(TShiftState(), at.X, at.Y);
    chart.MouseDown(TMouseButton::mbLeft, left, at.X, at.Y);
    ASSERT_EQ(chart.OperationMode(), OM::omBarMouseDown);
    chart.MouseMove(left, at.X + 10, at.Y);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(chart.OperationMode(), OM::omMoveBar);
    ASSERT_NE(chart.ActiveDrag(), nullptr);
    EXPECT_EQ(chart.ActiveDrag()->Mode(), OM::omMoveBar);
    chart.MouseMove(left, at.X + 50, at.Y);

    chart.MouseUp(TMouseButton::mbLeft, TShiftState(), at.X + 50, at.Y);
    EXPECT_EQ(chart.ActiveDrag(), nullptr);
    EXPECT_EQ(chart.OperationMode(), OM::omSelecting);
    EXPECT_EQ(bar->StartDate(), start);
    EXPECT_TRUE(chart.UndoRedoStack()->UndoStack().empty());
}
