/*
 * Tests for TGanttRow and the chart's row lists, run on bare charts built with the fixture helpers
 * AddTopRow, AddChildRow and AddBar. They cover how a new row takes its cells from the columns and
 * how Collapse and Expand set Folded through a subtree. They also cover depth-first gathering of
 * descendants and bars, deep copying with Assign, date ranges over sets of bar types, the bar
 * factory, and copying one row's look to another. Further tests check that the chart's mouse
 * references are cleared when rows are freed. TCountingChart counts repaints so that setters can
 * be checked for requesting one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "chartfixture.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttoptions.h"

using BT = TGanttBarType;

TEST(GanttRow, NewRowHasOneCellPerColumnWithTheColumnsDefaultAlignments)
{
    TCustomGanttChart chart;
    chart.OptionsView()->SetDefaultRowHeight(31);
    for (int i = 0; i < 4; ++i)
        chart.Columns()->Add();
    // Only columns 1 and 3 get non-default alignments, so the loop below checks both changed and
    // untouched defaults.
    chart.Columns()->Items(1)->SetDefaultCellVerticalAlignment(TCellVerticalAlign::cvaBottom);
    chart.Columns()->Items(3)->SetDefaultCellHorizontalAlignment(TCellHorzAlign::chaRight);

    // The row is created after the columns and the default height are set, and it takes one cell
    // per column and that height.
    TGanttRow* row = AddTopRow(chart);
    ASSERT_EQ(row->CellCount(), 4);
    EXPECT_EQ(row->Height(), 31);
    for (int i = 0; i < 4; ++i) {
        const TGanttColumn* column = chart.Columns()->Items(i);
        EXPECT_EQ(row->GetGanttCell(i)->VertAlignment(), column->DefaultCellVerticalAlignment()) << i;
        EXPECT_EQ(row->GetGanttCell(i)->HorzAlignment(), column->DefaultCellHorizontalAlignment()) << i;
        EXPECT_EQ(row->GetGanttCell(i)->ColumnIndex(), i);
    }
    // GetGanttCell throws std::out_of_range outside 0..3, unlike the chart's list accessors at the
    // end of this file, which answer null.
    EXPECT_THROW(row->GetGanttCell(4), std::out_of_range);
    EXPECT_THROW(row->GetGanttCell(-1), std::out_of_range);
}

// A -> (A1 -> (A1a -> A1a1), A2), B
struct FoldTree : ::testing::Test {
    // Members are initialised in declaration order, so rows are added in the order of the tree
    // comment: A1a1 goes under A1a before A2 joins A.
    TCustomGanttChart chart;
    TGanttRow* A = AddTopRow(chart);
    TGanttRow* A1 = AddChildRow(A);
    TGanttRow* A1a = AddChildRow(A1);
    TGanttRow* A1a1 = AddChildRow(A1a);
    TGanttRow* A2 = AddChildRow(A);
    TGanttRow* B = AddTopRow(chart);
    std::vector<TGanttRow*> collapsed, expanded;

    void SetUp() override
    {
        // Records each row passed to the collapse and expand events, so a test can check which
        // calls fired them and in what order.
        chart.OnRowCollapse = [this](TGanttRow* r) { collapsed.push_back(r); };
        chart.OnRowExpand = [this](TGanttRow* r) { expanded.push_back(r); };
    }
};

TEST_F(FoldTree, CollapseFoldsEveryDescendantAndExpandKeepsCollapsedSubgroupsFolded)
{
    // Collapsing A1 marks A1 as Collapsed and every row below it, at any depth, as Folded, while
    // its sibling A2 is untouched.
    A1->Collapse();
    EXPECT_TRUE(A1->Collapsed());
    EXPECT_TRUE(A1a->Folded());
    EXPECT_TRUE(A1a1->Folded());
    EXPECT_FALSE(A2->Folded());

    A->Collapse();
    for (TGanttRow* r : {A1, A1a, A1a1, A2})
        EXPECT_TRUE(r->Folded());
    EXPECT_FALSE(B->Folded());
    // A folded row takes no vertical space, so its VisibleHeight is 0; once shown again,
    // VisibleHeight equals Height.
    EXPECT_EQ(A1->VisibleHeight(), 0);

    // Expanding A unfolds its children but stops below any child that is itself still Collapsed.
    A->Expand();
    EXPECT_FALSE(A->Collapsed());
    EXPECT_FALSE(A1->Folded());
    EXPECT_FALSE(A2->Folded());
    // Below the still collapsed A1, two levels deep.
    EXPECT_TRUE(A1a->Folded());
    EXPECT_TRUE(A1a1->Folded());
    EXPECT_EQ(A1->VisibleHeight(), A1->Height());

    // The events fire only for the row on which Collapse or Expand was called, not for descendants
    // folded or unfolded along with it.
    EXPECT_EQ(collapsed, (std::vector<TGanttRow*>{A1, A}));
    EXPECT_EQ(expanded, (std::vector<TGanttRow*>{A}));
}

TEST_F(FoldTree, ExpandingARowFoldedUnderACollapsedAncestorDoesNotShowItsChildren)
{
    A1->Collapse();
    A->Collapse();
    // Expanding A1 while A is collapsed clears A1's Collapsed flag but leaves A1 and its subtree
    // folded, because an ancestor still hides them.
    A1->Expand();
    EXPECT_FALSE(A1->Collapsed());
    EXPECT_TRUE(A1->Folded());
    EXPECT_TRUE(A1a->Folded());
    EXPECT_TRUE(A1a1->Folded());

    // Once A opens, A1's subtree shows: A1 is no longer collapsed.
    A->Expand();
    EXPECT_FALSE(A1a->Folded());
    EXPECT_FALSE(A1a1->Folded());
}

TEST_F(FoldTree, RecursiveChildRowsAndBarsAreDepthFirst)
{
    std::vector<TGanttRow*> rows;
    // Descendants are appended depth-first (A1, then its whole subtree, then A2) and the count is
    // returned. With a null list nothing is gathered and the result is 0.
    EXPECT_EQ(A->GetRecursivChildRows(&rows), 4);
    EXPECT_EQ(rows, (std::vector<TGanttRow*>{A1, A1a, A1a1, A2}));
    EXPECT_EQ(A->GetRecursivChildRows(nullptr), 0);

    TGanttBaseBar* b1 = AddBar(A1, BT::btTaskBar, 10, 12);
    TGanttBaseBar* b2 = AddBar(A1a1, BT::btTaskBar, 11, 13);
    TGanttBaseBar* b3 = AddBar(A2, BT::btMileStoneBar, 12, 12);
    A2->AppendOpBar(TGanttRow::CreateBar(BT::btTaskBar, A2, 1, 2));
    TGanttBaseBar* op = A2->OpBars().back().get();

    std::vector<TGanttBaseBar*> bars{op};  // appended to, not emptied
    // The result is 4 although only three bars were appended, so it counts the whole list,
    // including the op bar already there. The op bar of A2 is not gathered again. With the flag
    // set, a cleared list receives a single bar.
    EXPECT_EQ(A->GetRecursivChildBars(&bars, false), 4);
    EXPECT_EQ(bars, (std::vector<TGanttBaseBar*>{op, b1, b2, b3}));
    bars.clear();
    EXPECT_EQ(A->GetRecursivChildBars(&bars, true), 1);
    EXPECT_EQ(A->GetRecursivChildBars(nullptr, false), 0);
}

TEST(GanttRow, AssignDeepCopiesASubtreeThatOutlivesItsSource)
{
    TCustomGanttChart chart;
    chart.Columns()->Add();
    chart.Columns()->Add();
    TGanttRow* parent = AddTopRow(chart);
    TGanttRow* source = AddChildRow(parent);
    TGanttRow* c1 = AddChildRow(source);
    TGanttRow* c2 = AddChildRow(source);
    TGanttRow* c2a = AddChildRow(c2);
    source->SetNote(QStringLiteral("note"));
    source->SetRowCalendarID(7);
    source->SetFolded(true);
    source->SetCollapsed(true);
    source->SetOrder(2500);
    source->SetTag3(9);
    c1->GetGanttCell(1)->SetText(QStringLiteral("c1 text"));
    c1->GetGanttCell(1)->SetWordWrap(false);
    const TGUID g1 = AddBar(c1, BT::btTaskBar, 100, 103)->GUID();
    const TGUID g2 = AddBar(c2a, BT::btSummaryBar, 90, 95)->GUID();
    const TGUID g3 = AddBar(c2a, BT::btTextBar, 91, 92)->GUID();

    // The copy is a free-standing row on the same chart and is never placed in the chart's row
    // lists.
    auto copy = std::make_unique<TGanttRow>(&chart);
    // Assign copies the row's own fields and, for every descendant, a new child row with its cells
    // and bars. The new rows' parents point into the copy.
    copy->Assign(source);

    // The code that places a copy sets its parent; a copy never points into the tree it
    // was taken from.
    EXPECT_EQ(copy->Parent(), nullptr);
    // Level is copied from the source, a child of a top row and so at level 1; it is not
    // recomputed from the null parent.
    EXPECT_EQ(copy->Level(), 1);
    EXPECT_EQ(copy->Note(), QStringLiteral("note"));
    EXPECT_EQ(copy->RowCalendarID(), 7);
    EXPECT_TRUE(copy->Folded());
    EXPECT_TRUE(copy->Collapsed());
    EXPECT_EQ(copy->Order(), 2500);
    EXPECT_EQ(copy->Tag3(), 9);

    // Free the source's whole tree first: the copy must not depend on it.
    chart.Rows().clear();
    chart.AbsoluteRows().clear();
    chart.VisibleRows().clear();

    ASSERT_EQ(copy->ChildCount(), 2);
    TGanttRow* k1 = copy->GetChild(0);
    TGanttRow* k2 = copy->GetChild(1);
    EXPECT_EQ(k1->Parent(), copy.get());
    EXPECT_EQ(k2->Parent(), copy.get());
    EXPECT_EQ(k1->ID(), 1);
    EXPECT_EQ(k2->ID(), 2);
    // Levels below the copy continue from its level 1: the children are at 2 and the grandchild at
    // 3.
    EXPECT_EQ(k1->Level(), 2);
    ASSERT_EQ(k2->ChildCount(), 1);
    EXPECT_EQ(k2->GetChild(0)->Parent(), k2);
    EXPECT_EQ(k2->GetChild(0)->Level(), 3);

    ASSERT_EQ(k1->CellCount(), 2);
    EXPECT_EQ(k1->GetGanttCell(1)->Text(), QStringLiteral("c1 text"));
    EXPECT_FALSE(k1->GetGanttCell(1)->WordWrap());
    // Copied cells point to their new row, not to the freed source rows; the bars below do the
    // same.
    EXPECT_EQ(k1->GetGanttCell(1)->Row(), k1);

    ASSERT_EQ(k1->BarCount(), 1);
    // Bars keep their GUID, type and dates, so a copy can be matched to its original by GUID.
    EXPECT_EQ(k1->GetBar(0)->GUID(), g1);
    EXPECT_EQ(k1->GetBar(0)->Row(), k1);
    EXPECT_EQ(k1->GetBar(0)->StartDate(), 100);
    TGanttRow* k2a = k2->GetChild(0);
    ASSERT_EQ(k2a->BarCount(), 2);
    EXPECT_EQ(k2a->GetBar(0)->GUID(), g2);
    EXPECT_EQ(k2a->GetBar(0)->BarType(), BT::btSummaryBar);
    EXPECT_EQ(k2a->GetBar(1)->GUID(), g3);
    EXPECT_EQ(k2a->GetBar(1)->GetEndDate(), 92);
}

TEST(GanttRow, AssignReplacesTheTargetsOwnContentAndCopiesFromInsideItsOwnSubtree)
{
    TCustomGanttChart chart;
    chart.Columns()->Add();
    TGanttRow* row = AddTopRow(chart);
    TGanttRow* child = AddChildRow(row);
    TGanttRow* grandChild = AddChildRow(child);
    AddBar(row, BT::btTaskBar, 1, 2);
    AddBar(grandChild, BT::btProgressBar, 5, 6);
    grandChild->GetGanttCell(0)->SetText(QStringLiteral("deep"));
    child->SetNote(QStringLiteral("child"));

    // The source is freed by this very copy; it must be read before.
    row->Assign(child);
    EXPECT_EQ(row->Note(), QStringLiteral("child"));
    ASSERT_EQ(row->ChildCount(), 1);
    EXPECT_EQ(row->GetChild(0)->GetGanttCell(0)->Text(), QStringLiteral("deep"));
    // The row's own bar and former child are gone. The row now holds the child's note and subtree,
    // with the former grandchild as its only child, still carrying its text and progress bar.
    EXPECT_EQ(row->BarCount(), 0);
    ASSERT_EQ(row->GetChild(0)->BarCount(), 1);
    EXPECT_EQ(row->GetChild(0)->GetBar(0)->BarType(), BT::btProgressBar);

    // Assigning a row to itself or from null changes nothing, so the child count stays 1.
    row->Assign(row);
    row->Assign(nullptr);
    EXPECT_EQ(row->ChildCount(), 1);
}

TEST(GanttRow, StartAndEndDatesOverBarSets)
{
    TCustomGanttChart chart;
    TGanttRow* row = AddTopRow(chart);
    // With no bars, both dates are 0.
    EXPECT_EQ(row->StartDate(), 0);
    EXPECT_EQ(row->EndDate(), 0);

    AddBar(row, BT::btTaskBar, 0, 3);  // a start of 0 counts as no start
    EXPECT_EQ(row->StartDate(), 0);
    EXPECT_EQ(row->EndDate(), 3);

    AddBar(row, BT::btSummaryBar, 5, 30);
    AddBar(row, BT::btTaskBar, 10, 12);
    AddBar(row, BT::btMileStoneBar, 8, 8);
    const TGanttBarTypeSet tasks{BT::btTaskBar};
    // StartDate is the smallest non-zero start, 5 from the summary bar, and EndDate the largest
    // end, 30. Restricted to task bars the range is 10 to 12; the task bar starting at 0 is
    // skipped there too, and its end of 3 is below 12.
    EXPECT_EQ(row->StartDate(), 5);
    EXPECT_EQ(row->GetStartDate(tasks), 10);
    EXPECT_EQ(row->EndDate(), 30);
    EXPECT_EQ(row->GetEndDate(tasks), 12);
    // A set that matches no bar gives 0.
    EXPECT_EQ(row->GetStartDate({BT::btImageBar}), 0);
    // Two task bars, (0,3) and (10,12), plus the milestone (8,8) make 3.
    EXPECT_EQ(row->BarCount({BT::btTaskBar, BT::btMileStoneBar}), 3);
    EXPECT_FALSE(row->HasMultiRowBar());
    AddBar(row, BT::btShadowTaskBar, 1, 2);
    // A shadow task bar counts as a multi-row bar; none of the kinds added before it does.
    EXPECT_TRUE(row->HasMultiRowBar());
    // GetBar answers null outside 0..4 instead of throwing.
    EXPECT_EQ(row->GetBar(5), nullptr);
    EXPECT_EQ(row->GetBar(-1), nullptr);
}

TEST(GanttRow, NextGoToBarStartCyclesThroughTheBars)
{
    TCustomGanttChart chart;
    TGanttRow* row = AddTopRow(chart);
    // With no bars the result is 0. Each later call returns the start of the next bar in list
    // order, text bars included, and wraps to the first after the last: 10, 20, 30, 10, 20.
    EXPECT_EQ(row->NextGoToBarStart(), 0);
    AddBar(row, BT::btTaskBar, 10, 11);
    AddBar(row, BT::btTaskBar, 20, 21);
    AddBar(row, BT::btTextBar, 30, 31);
    std::vector<TDateTime> starts;
    for (int i = 0; i < 5; ++i)
        starts.push_back(row->NextGoToBarStart());
    EXPECT_EQ(starts, (std::vector<TDateTime>{10, 20, 30, 10, 20}));
}

TEST(GanttRow, BarFactoryMakesTheGanttKindsOnly)
{
    // The base bar type throws std::logic_error with this exact message, and the PERT and AOA
    // kinds give null. A gantt kind such as an image bar comes back with its type set and a
    // non-null GUID.
    try {
        TGanttRow::CreateBar(BT::btBaseBar, nullptr, 0, 1);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Objects of the abstract GanttBaseBar class could not be created.");
    }
    EXPECT_EQ(TGanttRow::CreateBar(BT::btPertBar, nullptr, 0, 1), nullptr);
    EXPECT_EQ(TGanttRow::CreateBar(BT::btAOACircleNode, nullptr, 0, 1), nullptr);
    auto bar = TGanttRow::CreateBar(BT::btImageBar, nullptr, 3, 4);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->BarType(), BT::btImageBar);
    EXPECT_FALSE(bar->GUID().isNull());
}

TEST(GanttRow, ApplyVisualFromCopiesTheLookButNotTheContent)
{
    TCustomGanttChart chart;
    chart.Columns()->Add();
    TGanttRow* from = AddTopRow(chart);
    TGanttRow* to = AddTopRow(chart);
    from->SetHeight(40);
    from->SetColor(0x123456);
    TGanttCell* cell = from->GetGanttCell(0);
    cell->SetText(QStringLiteral("text"));
    cell->SetColor(0x00FF00);
    cell->SetWordWrap(false);
    cell->SetHorzAlignment(TCellHorzAlign::chaRight);
    TFont font = cell->Font();
    font.Name = QStringLiteral("Tahoma");
    cell->SetFont(font);

    // Height, row colour and each cell's colour, word wrap, alignment and font are copied, but the
    // cell text is not.
    to->ApplyVisualFrom(from);
    EXPECT_EQ(to->Height(), 40);
    EXPECT_EQ(to->Color(), 0x123456);
    const TGanttCell* copied = to->GetGanttCell(0);
    EXPECT_EQ(copied->Color(), 0x00FF00);
    EXPECT_FALSE(copied->WordWrap());
    EXPECT_EQ(copied->HorzAlignment(), TCellHorzAlign::chaRight);
    EXPECT_EQ(copied->Font().Name, QStringLiteral("Tahoma"));
    EXPECT_TRUE(copied->Text().isEmpty());

    // With another cell count only height and colour follow.
    chart.Columns()->Add();
    // After a second column is added and one of from's cells is deleted, from has one cell and the
    // new row has two. With the cell counts differing, the cells keep the chart's default colour.
    from->DeleteCell(1);
    TGanttRow* other = AddTopRow(chart);
    other->ApplyVisualFrom(from);
    EXPECT_EQ(other->Height(), 40);
    EXPECT_EQ(other->Color(), 0x123456);
    EXPECT_EQ(other->GetGanttCell(0)->Color(), chart.OptionsView()->DefaultCellOptions()->Color);
}

TEST(GanttRow, FreeingRowsAndCellsClearsTheChartsReferencesToThem)
{
    TCountingChart chart;
    chart.Columns()->Add();
    TGanttRow* row = AddTopRow(chart);
    TGanttRow* child = AddChildRow(row);
    // The mouse state now holds a pointer to a cell of the child and one to the child's collapser
    // in the layout.
    chart.Mouse().SetHot(child->GetGanttCell(0));
    chart.Mouse().SetLastHot(&chart.Layout.Row(child).Collapser);

    // Clearing the chart's row list frees the rows, and freeing them nulls both mouse pointers, so
    // neither points into a freed row.
    chart.Rows().clear();
    EXPECT_EQ(chart.Mouse().Hot(), nullptr);
    EXPECT_EQ(chart.Mouse().LastHot(), nullptr);
}

TEST(GanttRow, StateSettersRepaintAndNumbersFollowTheNumeration)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    const int before = chart.Paints;
    // Each of these three setters requests one repaint.
    row->SetHeight(30);
    row->SetVisible(false);
    row->SetMileStoneTaskBar(true);
    EXPECT_EQ(chart.Paints, before + 3);
    row->SetCollapsed(true);  // only the flag
    EXPECT_EQ(chart.Paints, before + 3);
    // A collapsed row reports VisibleHeight 0 even without a repaint.
    EXPECT_EQ(row->VisibleHeight(), 0);

    row->SetHierarchicalNumber(QStringLiteral("1.2"));
    row->SetContinuousNumber(QStringLiteral("3"));
    EXPECT_EQ(row->NumberFor(TRowNumeration::rnHierarchical), QStringLiteral("1.2"));
    EXPECT_EQ(row->NumberFor(TRowNumeration::rnContinuous), QStringLiteral("3"));
    EXPECT_EQ(row->NumberFor(TRowNumeration::rnNone), QString());
    // On this chart, Number returns the continuous number "3"; rnNone gives an empty string.
    EXPECT_EQ(row->Number(), QStringLiteral("3"));

    TGanttRow* child = AddChildRow(row);
    TGanttRow* grandChild = AddChildRow(child);
    for (TGanttRow* r : {row, child, grandChild})
        r->SetFiltered(true);
    // Unfiltering the grandchild also clears Filtered on each of its ancestors, up to the top row.
    grandChild->UnfilterWithAncestors();
    EXPECT_FALSE(row->Filtered());
    EXPECT_FALSE(child->Filtered());
}

TEST(GanttChartRows, ListAccessorsAnswerNilOutOfRange)
{
    TCustomGanttChart chart;
    TGanttRow* a = AddTopRow(chart);
    TGanttRow* a1 = AddChildRow(a);
    // A1 is made invisible and the lists are rebuilt: Rows holds only top rows, AbsoluteRows holds
    // every row, and VisibleRows holds only visible ones.
    a1->StoreVisible(false);
    RebuildRowLists(chart);
    EXPECT_EQ(chart.RowCount(), 1);
    EXPECT_EQ(chart.AbsoluteRowCount(), 2);
    EXPECT_EQ(chart.VisibleRowCount(), 1);
    EXPECT_EQ(chart.GetGanttRow(0), a);
    EXPECT_EQ(chart.GetAbsoluteGanttRow(1), a1);
    EXPECT_EQ(chart.GetVisibleGanttRow(0), a);
    // Indexes below 0 or past the end give null in each of the three lists.
    for (int i : {-1, 2})
        EXPECT_EQ(chart.GetAbsoluteGanttRow(i), nullptr);
    EXPECT_EQ(chart.GetGanttRow(1), nullptr);
    EXPECT_EQ(chart.GetVisibleGanttRow(1), nullptr);
}
