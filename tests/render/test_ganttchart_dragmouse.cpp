/*
 * Drives whole drags on a shown sample chart through the widget's own mouse events and checks
 * where bars end up, what is pushed along, which after-events fire and what lands on the undo
 * stack. Each test adds its bars, calls Ready so only the drag's own entries are counted, then
 * calls Drag with points measured from the painted layout. Pixel offsets turn into days at 25
 * pixels a day.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbarconnections.h"
#include "ganttbarinfopanel.h"
#include "ganttlayout.h"
#include "ganttprogressbars.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttundoredo.h"
#include "renderfixture.h"

using renderfixture::TSampleChart;
using OM = TOperationMode;

namespace {

QPoint Q(const TPoint& p)
{
    return QPoint(p.X, p.Y);
}

// A shown sample chart, 25 pixels a day from Monday 6 January 2025, driven by mouse events.
class MouseDragTest : public ::testing::Test {
protected:
    // Rows are taken before the chart is shown and painted, so tests can place bars in them by
    // index.
    void SetUp() override
    {
        rows = chart.AbsoluteRows();
        chart.show();
        chart.Render();
    }
    // Called after a test has built its bars: it paints them so PaintedBar and the layout have
    // rectangles, then empties the undo stack and clears the modified flag so the assertions see
    // the drag alone.
    void Ready()
    {
        chart.Render();
        chart.UndoRedoStack()->Clear();
        chart.SetModified(false);
    }
    // Vertical middle of row i's band in the tree, read from the last painted layout; it is only
    // valid after a Render.
    int RowY(int i) const { return (chart.Drawer()->Layout().Get(rows[i]).TreeRect.Top + chart.Drawer()->Layout().Get(rows[i]).TreeRect.Bottom) / 2; }
    TPoint Centre(const TGanttBaseBar* bar) const
    {
        const TRect& r = PaintedBar(bar).Rect;
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Pressed at the first point, moved through the others with the left button held,
    // released at the last.
    void Drag(std::initializer_list<TPoint> points)
    {
        const TPoint first = *points.begin();
        QTest::mouseMove(&chart, Q(first));
        // The press goes through the test library so the chart gets a real button-down at the
        // hovered point; the moves after it call MouseMove directly with the left button held and
        // no Render between them.
        QTest::mousePress(&chart, Qt::LeftButton, {}, Q(first));
        TPoint last = first;
        for (const TPoint& p : points) {
            if (&p == points.begin())
                continue;
            chart.MouseMove(ShiftStateFromQt(Qt::NoModifier, Qt::LeftButton), p.X, p.Y);
            last = p;
        }
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, Q(last));
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (const auto& entry : chart.UndoRedoStack()->UndoStack())
            captions << entry->Caption;
        return captions;
    }

    const TDateTime Day = EncodeDate(2025, 1, 6);
    TSampleChart chart;
    std::vector<TGanttRow*> rows;
};

} // namespace

TEST_F(MouseDragTest, AMovedBarTakesItsSuccessorAlongInOneUndoEntry)
{
    TGanttDataController* dc = chart.DataController();
    TGanttBaseBar* a = dc->AddTaskBar(Day + 1, Day + 3, rows[3]);
    TGanttBaseBar* b = dc->AddTaskBar(Day + 3, Day + 5, rows[4]);
    ASSERT_TRUE(dc->AddConnection(a, b, TBarConnectionType::bcFinishToStart, false));
    Ready();
    int moved = 0;
    chart.OnAfterBarMove = [&](TGanttBaseBar*) { ++moved; };

    const TPoint p = Centre(a);
    // The first step of 10 pixels starts the move; at 50 pixels the bar has gone two days, so a
    // goes from Day+1..Day+3 to Day+3..Day+5 and the finish-to-start link pushes b from Day+3 to
    // Day+5. OnAfterBarMove fires once, for a, and the whole drag is one rsMoveBar entry.
    Drag({p, TPoint(p.X + 10, p.Y), TPoint(p.X + 50, p.Y), TPoint(p.X + 50, p.Y)});
    EXPECT_EQ(a->StartDate(), Day + 3);
    EXPECT_EQ(b->StartDate(), Day + 5);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(Captions(), QStringList{ResStr(TResId::rsMoveBar)});

    // Nothing of the drag stays on the real bars.
    for (const TGanttBaseBar* bar : {a, b})
        EXPECT_FALSE(bar->OpActive() || bar->OpActiveConn() || bar->OpActiveSumBar());
}

TEST_F(MouseDragTest, AProgressBarDraggedDownLandsInTheRowBelow)
{
    TGanttBaseBar* bar = chart.DataController()->AddProgressBar(Day + 1, Day + 3, rows[1]);
    ASSERT_NE(bar, nullptr);
    Ready();
    const TGUID guid = bar->GUID();
    int changed = 0;
    chart.OnAfterBarChangeRow = [&](TGanttBaseBar*) { ++changed; };
    const TPoint p = Centre(bar);
    // Only the vertical position changes, from row 1's middle to row 3's; the test then looks the
    // bar up again by its GUID instead of using the old pointer.
    Drag({p, TPoint(p.X, RowY(3)), TPoint(p.X, RowY(3))});
    const TGanttBaseBar* moved = chart.FindBarByGUID(guid);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Row(), rows[3]);
    EXPECT_EQ(rows[1]->BarCount(), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Captions(), QStringList{ResStr(TResId::rsMoveBar)});
}

TEST_F(MouseDragTest, DraggingInAnEmptyRowDrawsANewBar)
{
    Ready();
    int made = 0;
    chart.OnAfterDragNewBar = [&](TGanttBaseBar*) { ++made; };
    const TRect band = chart.Drawer()->Layout().Get(rows[2]).TableRect;
    const int y = (band.Top + band.Bottom) / 2;
    // Five pixels into the third day of 25 pixels from the row band's left; the drag then runs on
    // three days more, and one new bar with one undo entry must come of it.
    const int x = band.Left + 2 * 25 + 5;
    Drag({TPoint(x, y), TPoint(x + 10, y), TPoint(x + 60, y), TPoint(x + 75, y)});
    ASSERT_EQ(rows[2]->BarCount(), 1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().size(), 1u);
}

TEST_F(MouseDragTest, ResizingABarAtItsEndPushesItsSuccessor)
{
    TGanttDataController* dc = chart.DataController();
    TGanttBaseBar* a = dc->AddTaskBar(Day + 1, Day + 3, rows[3]);
    TGanttBaseBar* b = dc->AddTaskBar(Day + 3, Day + 5, rows[4]);
    ASSERT_TRUE(dc->AddConnection(a, b, TBarConnectionType::bcFinishToStart, false));
    Ready();
    int resized = 0;
    chart.OnAfterBarResize = [&](TGanttBaseBar*) { ++resized; };
    const TRect& r = PaintedBar(a).Rect;
    const int y = (r.Top + r.Bottom) / 2;
    // Pressing 2 pixels inside the right edge grabs the end; moving 50 pixels from there adds two
    // days, so a ends at Day+5 instead of Day+3 while its start stays, and b, which started where
    // a ended, is pushed to Day+5.
    Drag({TPoint(r.Right - 2, y), TPoint(r.Right + 10, y), TPoint(r.Right + 48, y), TPoint(r.Right + 48, y)});
    EXPECT_EQ(a->StartDate(), Day + 1);
    EXPECT_EQ(a->EndDate(), Day + 5);
    EXPECT_EQ(b->StartDate(), Day + 5);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().size(), 1u);
}
