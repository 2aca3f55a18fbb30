/*
 * Tests column operations, sorting, filtering and best fit through the data controller. The column
 * tests check that cells move with their columns and that each change records an entry captioned
 * after the column. Calls that are out of range or change nothing record nothing. The sort tests
 * check that the tree stays intact, that siblings keep a stable order and get fresh keys, and that
 * texts compare by the column's editor kind. SortKey must order texts the same way as Compare. The
 * filter and best-fit tests cover combined filters, the empty marker, scrolling, row heights and
 * column widths.
 */
#include <gtest/gtest.h>

#include "controllerfixture.h"
#include "ganttdatetext.h"
#include "gantteditors.h"
#include "ganttresources.h"
#include "helperpins.h"

using ColumnOpsTest = ControllerTest;

namespace {

// Joins the row's cell texts in column order with '|', so a moved column shows up as a moved
// segment.
QString Texts(const TGanttRow* row)
{
    QStringList texts;
    for (const auto& cell : row->Cells())
        texts << cell->Text();
    return texts.join(QLatin1Char('|'));
}

} // namespace

TEST_F(ColumnOpsTest, ColumnOperationsKeepCellsInStepWithUndoCaptions)
{
    Build("A B");
    // Moving the name column away renames the rows for Row(): keep them.
    TGanttRow* a = Row("A");
    TGanttRow* b = Row("B");
    TGanttColumn* duration = dc()->AddColumn(TGanttColumnEditorType::etSpinEdit);
    duration->SetCaption("Dauer");
    // Inserting at 1 pushes Dauer from index 1 to 2, so the columns run Name, Mitte, Dauer.
    dc()->InsertColumn(1)->SetCaption("Mitte");
    a->Cells(1)->SetText("m");
    a->Cells(2)->SetText("d");
    EXPECT_EQ(Texts(a), "A|m|d");

    // Moving column 2 to 0 carries each row's cell along: "A|m|d" becomes "d|A|m".
    dc()->MoveColumn(2, 0);
    EXPECT_EQ(chart.Columns()->Items(0)->Caption(), "Dauer");
    EXPECT_EQ(Texts(a), "d|A|m");
    dc()->MoveColumn(0, 2);
    EXPECT_EQ(Texts(a), "A|m|d");
    dc()->DeleteColumn(1);
    EXPECT_EQ(Texts(a), "A|d");
    EXPECT_EQ(b->CellCount(), 2);
    // The move and remove captions carry the column caption in backquotes; the add and insert
    // captions do not.
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsAddColumn), ResStr(TResId::rsInsertColumn),
                                       ResStr(TResId::rsMoveColumn) + " `Dauer`", ResStr(TResId::rsMoveColumn) + " `Dauer`",
                                       ResStr(TResId::rsRemoveColumn) + " `Mitte`"}));

    // Indices outside the columns and moves onto the same place change nothing.
    undo()->Clear();
    chart.SetModified(false);
    dc()->DeleteColumn(2);
    dc()->DeleteColumn(-1);
    // Target 5 is past the two columns, so nothing moves.
    dc()->MoveColumn(0, 5);
    dc()->MoveColumn(-1, 0);
    dc()->MoveColumn(1, 1);
    EXPECT_EQ(Texts(a), "A|d");
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_FALSE(chart.Modified());

    dc()->ClearColumns();
    EXPECT_EQ(a->CellCount(), 0);
    // One undo brings back the cells, the captions and the editor type that ClearColumns dropped.
    undo()->Undo();
    EXPECT_EQ(Texts(chart.Rows()[0].get()), "A|d");
    EXPECT_EQ(chart.Columns()->Items(1)->Caption(), "Dauer");
    EXPECT_EQ(chart.Columns()->Items(1)->PropertySelector(), TGanttColumnEditorType::etSpinEdit);
}

TEST_F(ColumnOpsTest, ASelectionLosesColumnsThatAreDeleted)
{
    Build("A B");
    dc()->AddColumn();
    dc()->AddColumn();
    // The range covers rows 0 to 1 and columns 1 to 2.
    selection()->SelectRange(0, 1, 1, 2);
    dc()->DeleteColumn(2);
    ASSERT_EQ(selection()->SelectedRanges().size(), 1u);
    // Deleting column 2 trims the range to column 1 alone.
    EXPECT_EQ(selection()->SelectedRanges()[0], (TSelectionRange{0, 1, 1, 1}));
    dc()->DeleteColumn(1);
    // Deleting the range's last column drops the range.
    EXPECT_TRUE(selection()->SelectedRanges().empty());
}

using SortTest = ControllerTest;

TEST_F(SortTest, SortingIsStableAndStaysInsideEachSiblingGroup)
{
    Build("c b2(z y x) a b1 B");
    // Three equal texts, which keep their tree order.
    Row("b1")->Cells(0)->SetText("b");
    Row("B")->Cells(0)->SetText("b");
    Row("b2")->Cells(0)->SetText("b");
    std::vector<TColumnSortOrder> sorts;
    chart.OnColumnSort = [&](TGanttColumn* column, TColumnSortOrder order) {
        EXPECT_EQ(column, chart.Columns()->Items(0));
        sorts.push_back(order);
    };
    const QString tree = Outline();
    dc()->SortColumn(0, TColumnSortOrder::csAsc);
    EXPECT_EQ(sorts, std::vector<TColumnSortOrder>{TColumnSortOrder::csAsc});
    EXPECT_EQ(Outline(), tree) << "the tree itself stays";
    QStringList order;
    // ContinuousNumber keeps the tree numbering, so listing it in visible order shows where each
    // row came from.
    for (const TGanttRow* row : chart.VisibleRows())
        order << QString::number(row->ContinuousNumber().toInt());
    // a, then the three b's in tree order (b2 with its children sorted), then c.
    EXPECT_EQ(Visible(), "a b x y z b b c");
    // a was sixth, b2 second with z, y, x at 3, 4, 5, then b1 seventh, B eighth and c first.
    EXPECT_EQ(order.join(' '), "6 2 5 4 3 7 8 1");
    // Children got 1000..3000; the top-level group continues after them.
    EXPECT_EQ(Row("x")->Order(), 1000);
    EXPECT_EQ(Row("z")->Order(), 3000);
    // a is the first top-level row after the sort, and it follows the three children, so its key
    // is 4000. c is last of the five top-level rows, so its key is 8000.
    EXPECT_EQ(Row("a")->Order(), 4000);
    EXPECT_EQ(Row("c")->Order(), 8000);
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsSort) + " `Name`"}));

    // The same sort again changes nothing and records nothing.
    dc()->SortColumn(0, TColumnSortOrder::csAsc);
    EXPECT_EQ(undo()->UndoStack().size(), 1u);

    // Sorting csNone through SortColumn records and returns to tree order.
    dc()->SortColumn(0, TColumnSortOrder::csNone);
    // csNone gives back the tree order and, unlike the repeat above, records an entry. Undo
    // returns to the sorted order.
    EXPECT_EQ(Visible(), "c b z y x a b b");
    EXPECT_EQ(undo()->UndoStack().size(), 2u);
    undo()->Undo();
    EXPECT_EQ(Visible(), "a b x y z b b c");
}

TEST_F(SortTest, ColumnKindsSortByTheirValues)
{
    // The German locale makes the dotted date texts and comma decimals below readable.
    TPinnedLocale pin("de_DE");
    Build("r1 r2 r3 r4 r5");
    dc()->AddColumn(TGanttColumnEditorType::etSpinEdit);
    TGanttColumn* date = dc()->AddColumn(TGanttColumnEditorType::etDateTime);
    const char* numbers[] = {"10", "9", "", "x", "-2"};
    const char* dates[] = {"01.02.2024", "15.01.2024", "kein Datum", "", "31.12.2023"};
    for (int i = 0; i < 5; ++i) {
        chart.Rows()[i]->Cells(1)->SetText(numbers[i]);
        chart.Rows()[i]->Cells(2)->SetText(dates[i]);
    }
    undo()->Clear();
    dc()->SortColumn(1, TColumnSortOrder::csAsc);
    EXPECT_EQ(Visible(), "r3 r5 r2 r1 r4"); // empty, numbers by value, then other texts
    dc()->SortColumn(2, TColumnSortOrder::csDesc);
    EXPECT_EQ(Visible(), "r3 r1 r2 r5 r4"); // unreadable last ascending, so first descending
    EXPECT_EQ(date->SortOrder(), TColumnSortOrder::csDesc);
    // The sort of the higher visible column decides the lists.
    EXPECT_EQ(chart.Columns()->Items(1)->SortOrder(), TColumnSortOrder::csAsc);
    // After CancelSort the list is back in tree order, and column 2 has no sort.
    dc()->CancelSort();
    EXPECT_EQ(Visible(), "r1 r2 r3 r4 r5");
    EXPECT_EQ(chart.Columns()->Items(2)->SortOrder(), TColumnSortOrder::csNone);
    EXPECT_EQ(undo()->UndoStack().size(), 2u) << "cancelling records nothing";
}

TEST_F(SortTest, DateTimeColumnsSortByDateAndTime)
{
    TPinnedLocale pin("de_DE");
    Build("r1 r2 r3 r4 r5");
    TGanttColumn* when = dc()->AddColumn(TGanttColumnEditorType::etDateTime);
    static_cast<TDateTimeEditorProperties*>(when->CellEditor())->SetKind(TDateTimeKind::dtkDateTime);
    const TDateTime day = EncodeDate(2025, 3, 5);
    // The fractions are parts of a day: 0.375 is 09:00, 0.5 is 12:00 and 0.75 is 18:00. r2 is
    // written in another format but still sorts by its time.
    const QString texts[] = {DateTimeToStr(day + 0.5), FormatDayDateTime(day + 0.375), "kein Datum",
                             DateTimeToStr(day - 1), DateTimeToStr(day + 0.75)};
    for (int i = 0; i < 5; ++i)
        chart.Rows()[i]->Cells(1)->SetText(texts[i]);
    dc()->SortColumn(1, TColumnSortOrder::csAsc);
    // The day before comes first, then 09:00, 12:00 and 18:00. The unreadable text comes last.
    EXPECT_EQ(Visible(), "r4 r2 r1 r5 r3");
}

TEST(SortKeyTest, KeysOrderTextsAsTheKindsCompareThem)
{
    TPinnedLocale pin("de_DE");
    TCountingChart chart;
    const QStringList texts = {"", "0", "3", "-2", "10", "x", "X", "b", "ä", "1,5", "2 Tage", "01.02.2024",
                               "1.2.24", "15:30", "Fr, 2024/03/01 09.05", "12,50 €", "(3,00 €)", "kein"};
    // Casts each int from 0 up to etTaskName to an editor kind and adds one column of it.
    for (int kind = 0; kind <= static_cast<int>(TGanttColumnEditorType::etTaskName); ++kind) {
        TGanttColumn* column = chart.Columns()->Add(static_cast<TGanttColumnEditorType>(kind));
        const TEditorProperties* editor = column->CellEditor();
        for (const QString& a : texts)
            for (const QString& b : texts) {
                const int byCompare = editor->Compare(a, b);
                const int byKeys = CompareSortKeys(editor->SortKey(a), editor->SortKey(b));
                // Only the signs are compared, since Compare and CompareSortKeys may return values
                // of any size.
                EXPECT_EQ((byCompare > 0) - (byCompare < 0), (byKeys > 0) - (byKeys < 0))
                    << "kind " << kind << ": '" << a.toStdString() << "' vs '" << b.toStdString() << "'";
            }
    }
}

using FilterTest = ControllerTest;

TEST_F(FilterTest, FiltersOfSeveralColumnsMustAllAccept)
{
    Build("P(a b) Q(c) d");
    dc()->AddColumn()->SetCaption("Owner");
    Row("a")->Cells(1)->SetText("ann");
    Row("b")->Cells(1)->SetText("bob");
    Row("c")->Cells(1)->SetText("ann");
    Row("d")->Cells(1)->SetText("ann");
    undo()->Clear();
    std::vector<TObject*> filtered;
    chart.OnColumnFiltered = [&](TObject* sender) { filtered.push_back(sender); };
    // Column 1 accepts only ann, so b fails. P and Q fail too but stay listed for a and c.
    dc()->ApplyFilter(1, {"ann"});
    // A group row that fails stays listed for a child that passes.
    EXPECT_EQ(Visible(), "P a Q c d");
    // Column 0 drops Q, and also c, which fails column 0. b still fails column 1.
    dc()->ApplyFilter(0, {"a", "b", "d", "P"});
    EXPECT_EQ(Visible(), "P a d") << "a row shows only when every filtering column accepts it";
    // OnColumnFiltered is raised once per applied filter, with the column as its sender.
    EXPECT_EQ(filtered, (std::vector<TObject*>{chart.Columns()->Items(1), chart.Columns()->Items(0)}));
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsFilter) + " `Owner`", ResStr(TResId::rsFilter) + " `Name`"}));
    // The same filter again is no change.
    dc()->ApplyFilter(0, {"a", "b", "d", "P"});
    EXPECT_EQ(undo()->UndoStack().size(), 2u);

    dc()->CancelAllFilter();
    EXPECT_EQ(Visible(), "P a d") << "cancelling alone leaves the lists";
    dc()->RebuildAbsoluteRows();
    EXPECT_EQ(Visible(), "P a b Q c d");
}

TEST_F(FilterTest, TheEmptyMarkerIsNoCellText)
{
    Build("a b c");
    dc()->AddColumn();
    // b holds the marker text itself.
    Row("b")->Cells(1)->SetText(ResStr(TResId::rsFilterEmpty));
    // An empty string accepts empty cells; "(leer)" accepts the cell whose text it is.
    dc()->ApplyFilter(1, {QString()});
    EXPECT_EQ(Visible(), "a c");
    dc()->ApplyFilter(1, {ResStr(TResId::rsFilterEmpty)});
    EXPECT_EQ(Visible(), "b");
}

TEST_F(FilterTest, FilteringScrollsToTheTop)
{
    Build("a b c d");
    chart.SetTopRowIndex(3);
    // Filtering resets the top row to 0, even though row d, still listed, could have stayed on
    // top.
    dc()->ApplyFilter(0, {"a", "b", "d"});
    EXPECT_EQ(chart.TopRowIndex(), 0);
}

using BestFitTest = ControllerTest;

TEST_F(BestFitTest, RowsAndColumnsFitTheirTexts)
{
    Build("a b");
    TGanttColumn* notes = dc()->AddColumn(TGanttColumnEditorType::etMultiLineText);
    // A width of 80 is narrow enough for the long text to wrap.
    notes->SetWidth(80);
    TGanttRow* a = Row("a");
    a->Cells(1)->SetText("one two three four five six seven eight nine ten eleven twelve");
    // ApplyBestFit on a row sets its height, so twelve words need more height than one word.
    dc()->ApplyBestFit(a);
    const int wrapped = a->Height();
    a->Cells(1)->SetText("one");
    dc()->ApplyBestFit(a);
    EXPECT_GT(wrapped, a->Height()) << "a long text wraps into more lines";
    EXPECT_GE(a->Height(), 2);

    // The longest line of a multi-line cell decides, within MinWidth and MaxWidth.
    a->Cells(1)->SetText("short\nthe longest line of them\nmid");
    dc()->ApplyBestFit(notes);
    const int longest = notes->Width();
    // A single line equal to the longest line gives the same width, so only the longest line
    // counted.
    a->Cells(1)->SetText("the longest line of them");
    dc()->ApplyBestFit(notes);
    EXPECT_EQ(notes->Width(), longest);
    // 500 characters would be wider than MaxWidth, so the width is capped there.
    a->Cells(1)->SetText(QString(500, QLatin1Char('w')));
    dc()->ApplyBestFit(notes);
    EXPECT_EQ(notes->Width(), notes->MaxWidth());
    a->Cells(1)->SetText("");
    notes->SetCaption("");
    notes->ColumnMenueOptions().SetSorting(false);
    notes->ColumnMenueOptions().SetFiltering(false);
    dc()->ApplyBestFit(notes);
    // With no text, no caption and the sorting and filtering menu entries off, the width falls to
    // MinWidth.
    EXPECT_EQ(notes->Width(), notes->MinWidth());
}

TEST_F(BestFitTest, SelectedRowsFitInOneEntryOnlyWhenTheyChange)
{
    Build("a b c");
    SelectRows({"a", "c"});
    // Heights of 200 on a and c give best fit something to shrink. b is not selected.
    Row("a")->SetHeight(200);
    Row("c")->SetHeight(200);
    dc()->BestFitSelectedRows();
    EXPECT_LT(Row("a")->Height(), 200);
    EXPECT_EQ(Row("b")->Height(), chart.Rows()[1]->Height());
    // Both rows change in a single entry. The second call changes no height and so records
    // nothing.
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsRowHeight)}));
    dc()->BestFitSelectedRows();
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
    undo()->Undo();
    EXPECT_EQ(Row("a")->Height(), 200);
}
