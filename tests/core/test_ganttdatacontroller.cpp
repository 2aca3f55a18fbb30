/*
 * Tests how the data controller keeps the row tree and its flattened lists in step. Each test
 * builds rows from an outline string such as "A(B C(D)) E", where parentheses hold children, and
 * then drives dc(). It checks the outline, the visible list, the two numberings, the order keys,
 * the delete callbacks and the undo captions. Numbers joins each absolute row's hierarchical or
 * continuous number. Several tests replace chart event handlers, and those handlers stay set for
 * the rest of that test.
 */
#include <gtest/gtest.h>

#include <set>

#include "controllerfixture.h"
#include "ganttresources.h"

namespace {

// Walks AbsoluteRows in list order, so the result follows the flattened list rather than
// visibility. For "A(B C(D)) E" the hierarchical form is "1 1.1 1.2 1.2.1 2" and the continuous
// form is "1 2 3 4 5".
QString Numbers(const TCustomGanttChart& chart, bool hierarchical)
{
    QStringList numbers;
    for (const TGanttRow* row : chart.AbsoluteRows())
        numbers << (hierarchical ? row->HierarchicalNumber() : row->ContinuousNumber());
    return numbers.join(QLatin1Char(' '));
}

} // namespace

using RowListTest = ControllerTest;

TEST_F(RowListTest, AddedRowsGetKeysNumbersAndPlacesInTheLists)
{
    Build("A(B C(D)) E");
    EXPECT_EQ(Outline(), "A(B C(D)) E");
    EXPECT_EQ(Visible(), "A B C D E");
    EXPECT_EQ(Numbers(chart, true), "1 1.1 1.2 1.2.1 2");
    EXPECT_EQ(Numbers(chart, false), "1 2 3 4 5");
    // Top-level keys count the flattened rows before them; children count their siblings.
    EXPECT_EQ(Row("A")->Order(), 1000);
    EXPECT_EQ(Row("B")->Order(), 1000);
    EXPECT_EQ(Row("C")->Order(), 2000);
    EXPECT_EQ(Row("D")->Order(), 1000);
    // E has four flattened rows before it (A, B, C, D), so its key is 5 × 1000 = 5000. D is C's
    // first child, so its key restarts at 1000.
    EXPECT_EQ(Row("E")->Order(), 5000);
    // Each row's AbsoluteIndex must equal its position in AbsoluteRows, here 0 to 4.
    for (int i = 0; i < chart.AbsoluteRowCount(); ++i)
        EXPECT_EQ(chart.AbsoluteRows()[i]->AbsoluteIndex(), i);
    // Level counts from 0 at the top, so D, under C under A, is at level 2.
    EXPECT_EQ(Row("D")->Level(), 2);
    EXPECT_EQ(Row("C")->ID(), 2);
}

TEST_F(RowListTest, InsertedRowsTakeKeysBetweenTheirNeighbours)
{
    Build("A(B C) E");
    const double b = Row("B")->Order(), c = Row("C")->Order();
    TGanttRow* x = dc()->InsertChildRow(Row("A"), 1);
    x->Cells(0)->SetText("X");
    // X goes in at child index 1, between B (1000) and C (2000), so it takes the midpoint, 1500.
    EXPECT_EQ(x->Order(), b + (c - b) / 2);
    TGanttRow* first = dc()->InsertRow(0);
    first->Cells(0)->SetText("F");
    // Before the first top-level row there is no lower neighbour to halve against, so F takes A's
    // key minus 1000.
    EXPECT_EQ(first->Order(), Row("A")->Order() - 1000);
    // The index is into the flattened list, so E's absolute index puts Y after A's whole subtree.
    // The outline shows Y becomes a top-level sibling before E, not a child of A.
    TGanttRow* beforeE = dc()->InsertAbsoluteRow(AbsoluteIndex("E"));
    beforeE->Cells(0)->SetText("Y");
    EXPECT_GT(beforeE->Order(), Row("A")->Order());
    EXPECT_LT(beforeE->Order(), Row("E")->Order());
    EXPECT_EQ(Outline(), "F A(B X C) Y E");
    // The numbers are recomputed after the inserts: F pushes A to 2, and X becomes 2.2 between B
    // and C.
    EXPECT_EQ(Numbers(chart, true), "1 2 2.1 2.2 2.3 3 4");
    // Appending past the last child appends.
    TGanttRow* appended = dc()->InsertChildRow(Row("A"), 99);
    // Index 99 is past A's children, so the new row becomes A's last child.
    EXPECT_EQ(appended, Row("A")->GetLastChild());
}

TEST_F(RowListTest, RepeatedInsertsAtOnePlaceNeverTieTheirKeys)
{
    Build("A(B C)");
    // Halving the gap runs out of precision after about fifty inserts.
    for (int i = 0; i < 200; ++i)
        dc()->InsertChildRow(Row("A"), Row("A")->ChildCount() - 1)->Cells(0)->SetText(QString::number(i));
    // The set drops equal keys, so its size matching the child count proves that no two keys tied.
    std::set<double> keys;
    // -1e300 is below any key, so the first comparison always passes.
    double previous = -1e300;
    for (const auto& child : Row("A")->Children()) {
        keys.insert(child->Order());
        EXPECT_LT(previous, child->Order()) << "keys follow the tree order of the inserts";
        previous = child->Order();
    }
    EXPECT_EQ(keys.size(), Row("A")->Children().size());
}

TEST_F(RowListTest, InsertingIntoAnEmptyOrFilteredChartAppends)
{
    // On an empty chart an index past the end is not an error: the row is appended and returned.
    EXPECT_NE(dc()->InsertRow(5), nullptr);
    EXPECT_EQ(chart.RowCount(), 1);
    dc()->Clear();
    EXPECT_NE(dc()->InsertAbsoluteRow(3), nullptr);
    EXPECT_EQ(chart.RowCount(), 1);
    dc()->Clear();

    // Every row filtered away, and a hidden row whose stored visible index is stale.
    Build("A B C");
    // A filter on column 0 that accepts only "nothing" hides A, B and C, leaving no visible rows.
    dc()->ApplyFilter(0, {QStringLiteral("nothing")});
    EXPECT_EQ(chart.VisibleRowCount(), 0);
    // With no visible rows, index 1 is still placed by tree position, between A and B.
    TGanttRow* x = dc()->InsertRow(1);
    EXPECT_GT(x->Order(), Row("A")->Order());
    EXPECT_LT(x->Order(), Row("B")->Order());
    dc()->CancelAllFilter();
    Row("C")->StoreVisible(false);
    // C is marked hidden but keeps a visible index of 42, so the insert below must not rely on
    // that stored number.
    Row("C")->SetVisibleIndex(42);
    dc()->InsertRow(nullptr, 4)->Cells(0)->SetText("Y");
    // The double space is the unnamed row inserted earlier. Y lands between B and the hidden C.
    EXPECT_EQ(Outline(), "A  B Y C");
}

TEST_F(RowListTest, DeletingUnlinksTheRowAndReportsItsPlace)
{
    Build("A(B C(D)) E");
    std::vector<int> deleted;
    chart.OnRowDelete = [&](TObject* sender, int index) {
        EXPECT_EQ(sender, &chart);
        deleted.push_back(index);
    };
    // Rejected deletes return false and record nothing, so the undo stack stays empty.
    EXPECT_FALSE(dc()->DeleteRow(5));
    EXPECT_FALSE(dc()->DeleteRow(-1));
    EXPECT_FALSE(dc()->DeleteChildRow(nullptr, 0));
    EXPECT_FALSE(dc()->DeleteAbsoluteRow(7));
    EXPECT_TRUE(undo()->UndoStack().empty());

    // Deleting C takes its child D along, but only one OnRowDelete call follows. The index it
    // reports is C's absolute index before removal, 2.
    EXPECT_TRUE(dc()->DeleteRow(Row("C")));
    EXPECT_EQ(Outline(), "A(B) E");
    EXPECT_TRUE(dc()->DeleteChildRow(Row("A"), 9)); // clamped to the last child
    // After B is gone, the visible list is A E, so index 1 is E, reported with absolute index 1.
    EXPECT_TRUE(dc()->DeleteRow(1));
    EXPECT_EQ(Outline(), "A");
    // The reported indices are C at 2, then B at 1 (the clamped child delete), then E at 1.
    EXPECT_EQ(deleted, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(Numbers(chart, true), "1");
    EXPECT_EQ(Visible(), "A");
    // Each successful delete is one undo entry with the same caption, three in all.
    EXPECT_EQ(Captions(), QStringList(3, ResStr(TResId::rsRemoveTask)));
    EXPECT_TRUE(chart.Modified());
}

TEST_F(RowListTest, DeleteChildsNamesOneOrSeveralRows)
{
    Build("A(B) C(D E)");
    dc()->DeleteChilds(Row("A"));
    dc()->DeleteChilds(Row("C"));
    dc()->DeleteChilds(Row("C")); // nothing left: no entry
    EXPECT_EQ(Outline(), "A C");
    // A had one child, so its entry uses the singular caption. C had two children, so its entry
    // uses the plural caption. The third call found no children and added nothing.
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsRemoveTask), ResStr(TResId::rsRemoveTasks)}));
    EXPECT_EQ(Numbers(chart, false), "1 2");
}

TEST_F(RowListTest, DeletingSelectedRowsIsOneUndoEntry)
{
    Build("A(B C(D)) E F G");
    // A second column lets D be selected in only one of its cells.
    chart.Columns()->Add();
    // B and E wholly; D only in its first column, F not at all.
    SelectRows({"B", "E"});
    selection()->SelectRange(VisibleIndex("D"), 0, VisibleIndex("D"), 0, TSelectionAddMode::omAddToSelection);
    const QStringList before = Captions();
    // With false, D stays because it is only partly selected. B and E, which are wholly selected,
    // go together in a single entry with the plural caption.
    EXPECT_TRUE(dc()->DeleteSelectedRows(false));
    EXPECT_EQ(Outline(), "A(C(D)) F G");
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsRemoveTasks)}));
    // The row now in the place of the first deleted one is selected.
    ASSERT_EQ(selection()->SelectedRows().size(), 1u);
    EXPECT_EQ(Name(selection()->SelectedRows()[0]), "C");

    // Partly selected rows go too; a selected row inside a selected subtree is reported first.
    std::vector<int> deleted;
    chart.OnRowDelete = [&](TObject*, int index) { deleted.push_back(index); };
    // The range covers C and D in column 0 only, so both rows are partly selected, and with true
    // both go.
    selection()->SelectRange(VisibleIndex("C"), 0, VisibleIndex("D"), 0, TSelectionAddMode::omDefaultSelect);
    dc()->DeleteSelectedRows(true);
    EXPECT_EQ(Outline(), "A F G");
    // The list is A C D F G, so D, inside selected C, is reported first at absolute index 2, then
    // C at 1.
    EXPECT_EQ(deleted, (std::vector<int>{2, 1}));
    EXPECT_EQ(undo()->UndoStack().size(), 2u);

    // Two undos bring back the state from before both deletes, including B and E.
    undo()->Undo();
    undo()->Undo();
    EXPECT_EQ(Outline(), "A(B C(D)) E F G");
}

TEST_F(RowListTest, NothingSelectedDeletesNothingAndRecordsNothing)
{
    Build("A B");
    selection()->Deselect();
    // An empty selection still returns true, but it changes no row, records no entry and leaves
    // Modified false.
    EXPECT_TRUE(dc()->DeleteSelectedRows(true));
    EXPECT_EQ(Outline(), "A B");
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_FALSE(chart.Modified());
}

TEST_F(RowListTest, ClearKeepsTheColumnsAndResetsTheTopRow)
{
    Build("A(B) C");
    chart.SetTopRowIndex(2);
    QStringList notices;
    chart.OnDataModified = [&](TObject*, const QString& action) { notices << action; };
    dc()->Clear();
    EXPECT_EQ(chart.RowCount(), 0);
    EXPECT_EQ(chart.AbsoluteRowCount(), 0);
    EXPECT_EQ(chart.VisibleRowCount(), 0);
    // The columns survive Clear: the single column is still there.
    EXPECT_EQ(chart.Columns()->Count(), 1);
    EXPECT_EQ(chart.TopRowIndex(), 0);
    // Clear records one entry and sends one data-modified notice, both with the same caption.
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsClearContent)}));
    EXPECT_EQ(notices, QStringList({ResStr(TResId::rsClearContent)}));
}

TEST_F(RowListTest, SetRowCountRecordsNothingAndNotifiesOnce)
{
    Build("A(B) C");
    int added = 0;
    std::vector<int> deleted;
    QStringList notices;
    chart.OnRowAdd = [&](TGanttRow*) { ++added; };
    chart.OnRowDelete = [&](TObject*, int index) { deleted.push_back(index); };
    chart.OnDataModified = [&](TObject*, const QString& action) { notices << action; };
    // RowCount counts top-level rows only, so growing from A and C to five appends three rows; B,
    // nested under A, does not count.
    dc()->SetRowCount(5);
    EXPECT_EQ(chart.RowCount(), 5);
    EXPECT_EQ(Numbers(chart, true), "1 1.1 2 3 4 5");
    // The fifth top-level row is sixth in the flattened list (A, B, C and two new rows come before
    // it), giving 6 × 1000.
    EXPECT_EQ(chart.Rows()[4]->Order(), 6000);
    // A negative count removes every row. Deletes are reported from the end back by absolute
    // index, 5 down to 2, then A at 0. B goes with A without a call of its own.
    dc()->SetRowCount(-5);
    EXPECT_EQ(chart.RowCount(), 0);
    // SetRowCount raises no OnRowAdd and sends only one data-modified notice per call.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(deleted, (std::vector<int>{5, 4, 3, 2, 0}));
    EXPECT_EQ(notices, QStringList(2, ResStr(TResId::rsSetRowCount)));
    EXPECT_TRUE(undo()->UndoStack().empty());
    // The silencing that SetRowCount uses is released again before it returns.
    EXPECT_FALSE(dc()->EventsSilenced());
}

TEST_F(RowListTest, AddRowReportsUnlessSilenced)
{
    std::vector<TGanttRow*> added;
    QStringList notices;
    chart.OnRowAdd = [&](TGanttRow* row) { added.push_back(row); };
    chart.OnDataModified = [&](TObject*, const QString& action) { notices << action; };
    TGanttRow* row = dc()->AddRow();
    // While silenced, the add raises neither OnRowAdd nor OnDataModified, yet it still records an
    // undo entry.
    dc()->SilenceEvents();
    dc()->AddRow();
    dc()->ReleaseEvents();
    EXPECT_EQ(added, std::vector<TGanttRow*>{row});
    EXPECT_EQ(notices, QStringList({ResStr(TResId::rsAddTask)}));
    // The undo caption is rsInsertTask, while the notice is rsAddTask.
    EXPECT_EQ(Captions(), QStringList(2, ResStr(TResId::rsInsertTask)));
}

TEST_F(RowListTest, ListsLeaveOutHiddenAndFilteredSubtreesButKeepFoldedRows)
{
    Build("A(B C(D)) E(F) G");
    Row("C")->StoreVisible(false);
    Row("E")->SetFiltered(true);
    Row("A")->Collapse();
    dc()->RebuildAbsoluteRows();
    // C is stored hidden, so C and its child D drop out. E is filtered, so E and F drop out. B
    // stays listed although A is collapsed.
    EXPECT_EQ(Visible(), "A B G");
    // The absolute list still holds all seven rows.
    EXPECT_EQ(chart.AbsoluteRowCount(), 7);
    // A row that is not listed has no visible index.
    EXPECT_EQ(Row("D")->VisibleIndex(), -1);
    EXPECT_TRUE(Row("B")->Folded());
}

TEST_F(RowListTest, SortedListsFollowTheHighestVisibleSortedColumn)
{
    Build("A(B C) D");
    chart.Columns()->Add()->SetCaption("Second");
    Row("B")->SetOrder(5000);
    // The keys are set by hand: D 500, A 1000, C 2000, B 5000.
    Row("D")->SetOrder(500);
    chart.Columns()->Items(0)->SetSortOrder(TColumnSortOrder::csAsc);
    dc()->RebuildAbsoluteRows();
    // With column 0 ascending, the list comes out D A C B, which follows those keys rather than
    // the tree.
    EXPECT_EQ(Visible(), "D A C B");
    // Hiding the sorted column brings back the tree order; the numbers never change.
    chart.Columns()->Items(0)->SetVisible(false);
    dc()->RebuildAbsoluteRows();
    EXPECT_EQ(Visible(), "A B C D");
    EXPECT_EQ(Numbers(chart, true), "1 1.1 1.2 2");
}

TEST_F(RowListTest, ATopRowAtOrPastTheEndIsPulledBack)
{
    Build("A B C D");
    chart.SetTopRowIndex(3);
    dc()->DeleteRow(3);
    // Deleting row 3 leaves three rows, so a top row of 3 is at the end and is pulled back to 2.
    EXPECT_EQ(chart.TopRowIndex(), 2);
    chart.SetGraphType(TGraphType::gtAOA);
    chart.SetAOATopRowIndex(2);
    dc()->DeleteRow(0);
    // The AOA view keeps its own top row: 2, with two rows left, becomes 1.
    EXPECT_EQ(chart.AOATopRowIndex(), 1);
}

TEST_F(RowListTest, CellLookupsFindRowsAndColumns)
{
    Build("A B");
    TGanttRow* b = Row("B");
    // Only a row marked Drawed and given a TreeRect is hit-tested. The rect covers y 50 up to, but
    // not including, 75.
    chart.Layout.Row(b).Drawed = true;
    chart.Layout.Row(b).TreeRect = TRect(0, 50, 300, 75);
    chart.Layout.Column(chart.Columns()->Items(0)).HeaderRect = TRect(20, 0, 130, 40);
    EXPECT_EQ(chart.GetRowAt(74), b);
    EXPECT_EQ(chart.GetRowAt(75), nullptr);
    // The header rect covers x 20 up to 130, so x 20 hits the cell and x 130 misses it.
    EXPECT_EQ(chart.GetCellAt(20, 60), b->Cells(0));
    EXPECT_EQ(chart.GetCellAt(130, 60), nullptr);
    const TCellProperties props = dc()->GetCellProperties(b->Cells(0));
    EXPECT_EQ(props, (TCellProperties{1, 1, 0}));
    EXPECT_EQ(dc()->ColumnOfCell(b->Cells(0)), chart.Columns()->Items(0));
    EXPECT_EQ(dc()->RowOfCell(b->Cells(0)), b);
}
