/*
 * Tests the chart's cell, row and column selection on a fixture chart with four columns and six
 * top-level rows, r0 to r5. Each test drives selection() through its Select, Extend, Mark and Move
 * calls, or changes the rows through dc(). It then compares the resulting ranges, printed by
 * Ranges, or the selected cells, rows and bars. Row indexes address visible rows, so tests that
 * fold, sort, filter, insert or delete rows look indexes up by name.
 */
#include <gtest/gtest.h>

#include "controllerfixture.h"
#include "dcachartview.h"
#include "ganttoptions.h"
#include "pertbars.h"

namespace {

using M = TSelectionAddMode;

// Prints each selected range as FromRow-ToRow/FromColumn-ToColumn, joined by single spaces in the
// order SelectedRanges returns them. An empty selection yields an empty string, which several
// tests compare against.
QString Ranges(const TGanttSelection* selection)
{
    QStringList parts;
    for (const TSelectionRange& r : selection->SelectedRanges())
        parts << QStringLiteral("%1-%2/%3-%4").arg(r.FromRow).arg(r.ToRow).arg(r.FromColumn).arg(r.ToColumn);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Adds three columns on top of the base fixture's, so a full row spans columns 0 to 3, as the 0-3
// ranges below show. It then builds the six rows r0 to r5 in that order.
class SelectionTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        chart.Columns()->Add();
        chart.Columns()->Add();
        chart.Columns()->Add();
        Build("r0 r1 r2 r3 r4 r5");
    }
    // Indexes VisibleRows rather than Rows(), so a cell is found by the position the user sees
    // after collapsing, sorting or filtering.
    TGanttCell* Cell(int row, int column) { return chart.VisibleRows()[row]->Cells(column); }
};

TEST_F(SelectionTest, ModesOfCellsRowsAndColumns)
{
    int events = 0;
    size_t lastCells = 0;
    // Counts change notifications and keeps the cell count of the last one; the row list argument
    // is ignored.
    chart.OnSelectionChanged = [&](TObject* sender, const std::vector<TGanttCell*>& cells, const std::vector<TGanttRow*>&) {
        EXPECT_EQ(sender, &chart);
        lastCells = cells.size();
        ++events;
    };
    selection()->SelectCell(Cell(1, 1));
    // Merging cell (3,2) into the single range started at (1,1) grows it to the bounding rectangle
    // of rows 1-3 and columns 1-2. That rectangle holds 3 x 2 = 6 cells, which is what lastCells
    // reports.
    selection()->SelectCell(Cell(3, 2), M::omMergeSelection);
    EXPECT_EQ(Ranges(selection()), "1-3/1-2");
    EXPECT_EQ(lastCells, 6u);
    // Adding a cell that is already selected changes nothing but still tells.
    selection()->SelectCell(Cell(2, 2), M::omAddToSelection);
    EXPECT_EQ(Ranges(selection()), "1-3/1-2");
    // Three notifications so far: the select, the merge and the add that changed nothing.
    EXPECT_EQ(events, 3);
    // A cell outside the first range becomes a second range, 5-5/0-0.
    selection()->SelectCell(Cell(5, 0), M::omAddToSelection);
    // Merging with two ranges adds the cell (or row) as a range of its own.
    selection()->SelectCell(Cell(0, 3), M::omMergeSelection);
    selection()->SelectRow(4, M::omMergeSelection);
    // The merged row comes in as its own range covering all four columns, 0-3.
    EXPECT_EQ(Ranges(selection()), "1-3/1-2 5-5/0-0 0-0/3-3 4-4/0-3");

    // A row merged into one cell range stretches its rows and keeps its columns.
    selection()->SelectCell(Cell(2, 1));
    selection()->SelectRow(4, M::omMergeSelection);
    EXPECT_EQ(Ranges(selection()), "2-4/1-1");
    // Merging column 3 likewise keeps rows 2-4 and stretches the columns from 1 to 3.
    selection()->SelectColumn(3, M::omMergeSelection);
    EXPECT_EQ(Ranges(selection()), "2-4/1-3");
    // A plain column select replaces everything and spans every visible row, here 0 to 5.
    selection()->SelectColumn(0);
    EXPECT_EQ(Ranges(selection()), "0-5/0-0");
    EXPECT_TRUE(selection()->Selected(chart.Columns()->Items(0)));
    // Only column 0 of row 0 is selected, so the row counts as partly selected but not as
    // selected.
    EXPECT_FALSE(selection()->Selected(chart.Rows()[0].get()));
    EXPECT_TRUE(selection()->SelectedPartial(chart.Rows()[0].get()));
}

TEST_F(SelectionTest, SelectAllAndTheCorners)
{
    // SelectAll must mark every row in Rows() and every column as selected.
    selection()->SelectAll();
    for (const auto& row : chart.Rows())
        EXPECT_TRUE(selection()->Selected(row.get()));
    for (int c = 0; c < chart.Columns()->Count(); ++c)
        EXPECT_TRUE(selection()->Selected(chart.Columns()->Items(c)));

    selection()->SelectRange(0, 0, 0, 0);
    // Arguments run from-row, from-column, to-row, to-column, so this range is the single cell at
    // row 2, column 3.
    selection()->SelectRange(2, 3, 2, 3, M::omAddToSelection);
    EXPECT_EQ(selection()->GetFirstSelectedCell(), Cell(0, 0));
    EXPECT_EQ(selection()->GetBottomRightSelectedCell(), Cell(2, 3));
    selection()->SelectRange(0, 3, 0, 3);
    selection()->SelectRange(3, 0, 3, 0, M::omAddToSelection);
    // The two ranges are (0,3) and (3,0). The first cell combines their smallest row and smallest
    // column, so it is (0,0) even though that cell is not selected. The bottom-right cell is built
    // the same way from the largest row and column, giving (3,3).
    EXPECT_EQ(selection()->GetFirstSelectedCell(), Cell(0, 0));
    EXPECT_FALSE(selection()->Selected(Cell(0, 0)));
    EXPECT_EQ(selection()->GetBottomRightSelectedCell(), Cell(3, 3));

    // Without rows a full selection ends at row -1 and is no complete range.
    dc()->Clear();
    selection()->SelectAll();
    EXPECT_FALSE(selection()->HasSelectionRange());
    // Callers must handle nullptr when no complete range exists.
    EXPECT_EQ(selection()->GetFirstSelectedCell(), nullptr);
}

TEST_F(SelectionTest, BarsAreCollectedRowByRow)
{
    // Bars are added out of row order, and row 2 also gets an unselected text bar, so the expected
    // order can only come from the rows.
    TGanttBaseBar* late = AddBar(chart.Rows()[5].get(), TGanttBarType::btTaskBar, 1, 2);
    AddBar(chart.Rows()[2].get(), TGanttBarType::btTextBar, 1, 2);
    TGanttBaseBar* early = AddBar(chart.Rows()[2].get(), TGanttBarType::btTaskBar, 1, 2);
    late->SetSelected(true);
    early->SetSelected(true);
    EXPECT_EQ(selection()->GetFirstSelectedBar(), early);
    EXPECT_EQ(selection()->SelectedBars(), (std::vector<TGanttBaseBar*>{early, late}));
    // A row's selected PERT node comes first.
    chart.DcaChartView()->SetAutoCreateDcaBars(false);
    TPertBar* node = dc()->AddPertbar(chart.Rows()[2].get(), nullptr);
    node->SetSelected(true);
    EXPECT_EQ(selection()->GetFirstSelectedBar(), node);
    // In the combined list the node follows its row's task bar and still comes before row 5's bar.
    EXPECT_EQ(selection()->SelectedBarsAndPertBars(), (std::vector<TGanttBaseBar*>{early, node, late}));
    EXPECT_EQ(selection()->SelectedPertBars(), std::vector<TGanttBaseBar*>{node});

    chart.Mouse().SetClearBarSelectionOnRightClick(true);
    // The previous task-bar selection is replaced, leaving only the text bar. The right-click
    // clearing flag is reset as a side effect, as the next line checks.
    selection()->SelectAllBars({TGanttBarType::btTextBar});
    EXPECT_FALSE(chart.Mouse().ClearBarSelectionOnRightClick());
    ASSERT_EQ(selection()->SelectedBars().size(), 1u);
    EXPECT_EQ(selection()->SelectedBars()[0]->BarType(), TGanttBarType::btTextBar);
    selection()->DeselectBars();
    EXPECT_TRUE(selection()->SelectedBars().empty());
}

TEST_F(SelectionTest, MarkedRowsComeBackAsOneRange)
{
    selection()->SelectRow(2);
    selection()->SelectRow(5, M::omAddToSelection);
    selection()->MarkSelectedRows();
    selection()->Deselect();
    // Rows 2 and 5 were marked as two ranges. Restoring gives a single range from the first to the
    // last marked row, taking in rows 3 and 4, with all columns.
    selection()->RestoreMarkedRows();
    EXPECT_EQ(Ranges(selection()), "2-5/0-3");
}

TEST_F(SelectionTest, RangesFollowTheirRowsWhenTheListsChange)
{
    selection()->SelectRange(2, 0, 3, 1);
    selection()->SelectRow(5, M::omAddToSelection);
    // A row inserted above moves the selection with its rows.
    dc()->InsertRow(0);
    // Both ranges shift down by one row, and the inserted row itself stays unselected.
    EXPECT_EQ(Ranges(selection()), "3-4/0-1 6-6/0-3");
    // A row of a range that goes makes the range shrink to the rest.
    dc()->DeleteRow(Row("r3"));
    // r3 sat at index 4, the lower end of range 3-4, so that range shrinks to row 3. The row range
    // below moves up from 6 to 5.
    EXPECT_EQ(Ranges(selection()), "3-3/0-1 5-5/0-3");
    // A row inserted inside a range splits it: the range goes.
    selection()->SelectRange(1, 0, 3, 0);
    dc()->InsertRow(3);
    EXPECT_EQ(Ranges(selection()), "");
    // Filtering away a selected row ends its range; a sort keeps a single row selected.
    selection()->SelectRow(VisibleIndex("r5"));
    dc()->SortColumn(0, TColumnSortOrder::csDesc);
    EXPECT_EQ(selection()->SelectedRows(), std::vector<TGanttRow*>{Row("r5")});
    dc()->ApplyFilter(0, {"r0", "r1"});
    EXPECT_EQ(Ranges(selection()), "");
}

TEST_F(SelectionTest, KeyboardMovesSkipFoldedRowsAndHiddenColumns)
{
    // Deleting row 5 leaves r4 as the last row, which the move down near the end of the test
    // relies on.
    dc()->DeleteRow(5);
    dc()->AddChildRow(Row("r2"))->Cells(0)->SetText("c");
    Row("r2")->Collapse();
    // With column 2 hidden, a move right from column 1 lands on column 3.
    chart.Columns()->Items(2)->SetVisible(false);

    selection()->SelectCell(Cell(VisibleIndex("r2"), 1));
    selection()->SelectionMoveDown(false);
    EXPECT_EQ(selection()->GetFirstSelectedCell(), Row("r3")->Cells(1)) << "the folded child is passed over";
    selection()->SelectionMoveRight(false);
    EXPECT_EQ(selection()->GetFirstSelectedCell(), Row("r3")->Cells(3));
    selection()->SelectionMoveFirstColumn();
    EXPECT_EQ(selection()->GetFirstSelectedCell(), Row("r3")->Cells(0));
    selection()->SelectionMoveDown(true);
    // Extending down from column 0 of r3 gives a two-row range from r3 to r4. The bounds are
    // looked up by name because the child row under r2 shifts indexes.
    EXPECT_EQ(Ranges(selection()), QStringLiteral("%1-%2/0-0").arg(VisibleIndex("r3")).arg(VisibleIndex("r4")));
    // On the last row a move down keeps the start cell, as a one-cell selection.
    selection()->SelectCell(Row("r4")->Cells(0));
    selection()->SelectionMoveDown(false);
    EXPECT_EQ(selection()->GetFirstSelectedCell(), Row("r4")->Cells(0));

    // Without cell selection the moves select whole rows.
    chart.OptionsSelection()->SetCellSelect(false);
    // With cell selection off, a move up from r4 selects r3 as a whole row.
    selection()->SelectionMoveUp(false);
    EXPECT_EQ(selection()->SelectedRows(), std::vector<TGanttRow*>{Row("r3")});
}

TEST_F(SelectionTest, DragExtensionsSpanFromTheAnchor)
{
    selection()->SelectCell(Cell(1, 2));
    // The anchor is the current single cell (1,2). Each Extend call spans from this anchor to its
    // target, not from the previous result.
    selection()->StoreSelectionAnchor();
    selection()->ExtendSelectionToCell(Cell(3, 1));
    EXPECT_EQ(Ranges(selection()), "1-3/1-2");
    selection()->ExtendSelectionToRow(chart.VisibleRows()[4]);
    // Extending to a row spans rows from the anchor's row 1 to row 4, across all columns.
    EXPECT_EQ(Ranges(selection()), "1-4/0-3");
    selection()->ExtendSelectionToColumn(chart.Columns()->Items(3));
    // Extending to a column spans all rows, and the columns from the anchor's column 2 to column
    // 3.
    EXPECT_EQ(Ranges(selection()), "0-5/2-3");
    selection()->Deselect();
    selection()->StoreSelectionAnchor();
    // With nothing selected the stored anchor range is all -1. Extending from it then selects only
    // the target cell.
    EXPECT_EQ(selection()->StoreSelectionRange(), (TSelectionRange{-1, -1, -1, -1}));
    selection()->ExtendSelectionToCell(Cell(2, 2));
    EXPECT_EQ(Ranges(selection()), "2-2/2-2");
}
