/*
 * Tests for TGanttResizer on the controller fixture. A drag is simulated by setting a mode, a
 * target object, a start point and a current point, then calling UpdateResizedObject, which
 * applies the pixel difference to a row's height or a column's width. The tests check how new
 * sizes are clamped, which objects refuse a resize, and how whole-row selections resize together.
 * They also check that each drag that changes a size pushes one undo entry with a resource
 * caption, while drags that change nothing push none.
 */
#include <gtest/gtest.h>

#include "controllerfixture.h"
#include "ganttcolumns.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttresizer.h"
#include "ganttresources.h"
#include "ganttundoredo.h"

namespace {

class ResizerTest : public ControllerTest {
protected:
    // A drag of the object by d pixels along the mode's axis.
    void Drag(TObject* AObject, TResizeMode AMode, int d)
    {
        TGanttResizer* resizer = chart.Resizer();
        resizer->SetResizeMode(AMode);
        resizer->SetResizerObject(AObject);
        resizer->SetPosInitial(TPoint(100, 100));
        // Only the mode's axis moves: from the fixed start (100,100), a horizontal drag shifts x
        // by d and a vertical drag shifts y by d.
        resizer->SetPos(AMode == TResizeMode::rmHorizontal ? TPoint(100 + d, 100) : TPoint(100, 100 + d));
        resizer->UpdateResizedObject();
    }
    // Counts undo entries, so a test can tell whether a drag recorded anything.
    int Entries() const { return static_cast<int>(chart.UndoRedoStack()->UndoStack().size()); }
};

} // namespace

TEST_F(ResizerTest, RowHeightsStayWithinTwoAndTwoHundredFiftyAndUndo)
{
    Build("A B C");
    TGanttRow* a = chart.VisibleRows()[0];
    int resized = 0;
    chart.OnRowResized = [&](TGanttRow* ARow) { resized += ARow == a; };
    struct Case {
        int Delta;
        int Height;
    };
    // Each delta applies to the current height, starting from the default 25: 25+300 = 325 clamps
    // to 250, 250-500 = -250 clamps to 2, and 2+10 = 12.
    for (const Case& c : {Case{300, 250}, Case{-500, 2}, Case{10, 12}}) {
        Drag(a, TResizeMode::rmVertical, c.Delta);
        EXPECT_EQ(a->Height(), c.Height) << c.Delta;
    }
    // OnRowResized fired once for A on each of the three drags, and each drag left its own undo
    // entry.
    EXPECT_EQ(resized, 3);
    EXPECT_EQ(Entries(), 3);
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().back()->Caption, ResStr(TResId::rsRowHeight));
    // Undo reverts only the last drag, taking the height from 12 back to 2.
    chart.UndoRedoStack()->Undo();
    EXPECT_EQ(chart.VisibleRows()[0]->Height(), 2);
}

TEST_F(ResizerTest, AResizeThatChangesNothingRecordsNothing)
{
    Build("A B");
    TGanttRow* a = chart.VisibleRows()[0];
    TGanttColumn* column = chart.Columns()->Items(0);
    // A zero drag, a drag of a row with resizing disallowed, widening a column already at its
    // maximum, a null object and the chart itself all leave sizes alone and record nothing.
    Drag(a, TResizeMode::rmVertical, 0);
    a->SetAllowResize(false);
    Drag(a, TResizeMode::rmVertical, 40);
    // With the width pinned at MaxWidth, the +30 drag clamps back to the same width, so no change
    // is recorded.
    column->SetWidth(column->MaxWidth());
    Drag(column, TResizeMode::rmHorizontal, 30);
    Drag(nullptr, TResizeMode::rmHorizontal, 30);
    Drag(&chart, TResizeMode::rmHorizontal, 30);
    EXPECT_EQ(Entries(), 0);
    EXPECT_EQ(a->Height(), 25);
}

TEST_F(ResizerTest, WholeSelectedRowsTakeTheNewHeightTogether)
{
    Build("A B C D");
    const std::vector<TGanttRow*> rows = chart.VisibleRows();
    rows[2]->SetAllowResize(false);
    // Only a cell of A: A alone.
    selection()->SelectCell(rows[0]->Cells(0));
    Drag(rows[0], TResizeMode::rmVertical, 5);
    EXPECT_EQ(rows[0]->Height(), 30);
    EXPECT_EQ(rows[1]->Height(), 25);
    // Rows A to C selected whole: B follows, C may not be resized, D is not selected.
    selection()->SelectRange(0, 2, TSelectionAddMode::omDefaultSelect);
    ASSERT_TRUE(selection()->Selected(rows[0]));
    // From A's 30, +10 gives 40. B is wholly selected and resizable, so it takes 40 too; C refuses
    // resizing and D lies outside the selection.
    Drag(rows[0], TResizeMode::rmVertical, 10);
    EXPECT_EQ(rows[0]->Height(), 40);
    EXPECT_EQ(rows[1]->Height(), 40);
    EXPECT_EQ(rows[2]->Height(), 25);
    EXPECT_EQ(rows[3]->Height(), 25);
    EXPECT_EQ(Entries(), 2);
    // With multiple-row resizing off, a drag of A reaches A alone, so B keeps 40.
    chart.OptionsBehaviour()->SetResizeMultipleRows(false);
    Drag(rows[0], TResizeMode::rmVertical, -5);
    EXPECT_EQ(rows[1]->Height(), 40);
}

TEST_F(ResizerTest, WidthsStayWithinTheirBoundsTheMaximumWinning)
{
    Build("A");
    TGanttColumn* column = chart.Columns()->Items(0);
    column->SetMinWidth(50);
    // The minimum is set above the maximum; the -100 drag ends at 40, so the maximum wins when the
    // bounds conflict.
    column->SetMaxWidth(40);
    Drag(column, TResizeMode::rmHorizontal, -100);
    EXPECT_EQ(column->Width(), 40);
    EXPECT_EQ(chart.UndoRedoStack()->UndoStack().back()->Caption, ResStr(TResId::rsColumnWidth));

    TGanttIndicatorColumn* indicator = chart.IndicatorColumn();
    // The indicator column clamps the same way: a huge shrink stops at its minimum, and growth of
    // 5 from there is capped by its maximum.
    Drag(indicator, TResizeMode::rmHorizontal, -1000);
    EXPECT_EQ(indicator->Width(), indicator->MinWidth());
    Drag(indicator, TResizeMode::rmHorizontal, 5);
    EXPECT_EQ(indicator->Width(), std::min(indicator->MinWidth() + 5, indicator->MaxWidth()));
}
