// Drags that would take a bar past the calendar's first or last day stop it there: the project
// file holds no date outside those days. At the start, a bar stops on the day after day 0,
// which the cells and the group summaries read as no date.

#include <cmath>
#include <gtest/gtest.h>

#include "schedulecontroller.h"

namespace {

class DragLimitTest : public ScheduleControllerTest {
protected:
    // A task of five working days, its copy active as a press on it leaves it.
    TGanttBaseBar* PressedTask()
    {
        TGanttBaseBar* bar = Task(NewRow(), Mon, Mon + 5);
        chart.ViewStart = Mon;
        bar->SetCheckCollision(false);
        bar->Row()->CreateOpBars();
        TGanttBaseBar* copy = chart.FindOpBarByGUID(bar->GUID());
        copy->SetOpActive(true);
        copy->SetSelected(true);
        dc()->CopyConnectionsToOp();
        return bar;
    }
};

} // namespace

TEST_F(DragLimitTest, ABarDraggedPastTheCalendarStopsAtItsFirstOrLastDay)
{
    enum class Drag { Move, LeftEdge, RightEdge };
    const struct Case {
        const char* Name;
        Drag How;
        double Shift;
        TDateTime Start;  // the copy's, or NAN where the end decides it
        TDateTime End;
    } cases[] = {
        {"moved right", Drag::Move, 100000, NAN, CalendarMaxDate},
        {"moved left", Drag::Move, -100000, CalendarMinDate + 1, NAN},
        {"right edge", Drag::RightEdge, 100000, Mon, CalendarMaxDate},
        {"left edge", Drag::LeftEdge, -100000, CalendarMinDate + 1, Mon + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGanttBaseBar* bar = PressedTask();
        if (c.How == Drag::Move)
            EXPECT_TRUE(dc()->DragOpBars(bar, c.Shift));
        else
            EXPECT_TRUE(dc()->ResizeBars(bar, c.Shift, c.How == Drag::LeftEdge));
        const TGanttBaseBar* copy = chart.FindOpBarByGUID(bar->GUID());
        if (!std::isnan(c.Start)) {
            EXPECT_EQ(copy->StartDate(), c.Start);
        }
        if (!std::isnan(c.End)) {
            EXPECT_EQ(copy->EndDate(), c.End);
        }
        // A move keeps the five working days: a week, give or take the weekend at either end.
        if (c.How == Drag::Move) {
            EXPECT_GE(copy->EndDate() - copy->StartDate(), 5);
            EXPECT_LE(copy->EndDate() - copy->StartDate(), 9);
        }
    }
}
