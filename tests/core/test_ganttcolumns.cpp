/*
 * Checks the chart's column collection and how it keeps every row's cells in step with its
 * columns. The ColumnRows fixture builds a small row tree, including a child added after the
 * flattened list was built. Tag writes a distinct text into a new column's cells and records it in
 * tags at the column's index. ExpectCellsInStep then walks all rows depth first and compares each
 * row's cell count, alignments and texts with the columns. Other tests cover the editor made for
 * each column kind, setter rules and repaint counts, a round trip through a detached snapshot, and
 * the chart dropping its hot reference when a column is freed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "chartfixture.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttindicatoritems.h"

using ET = TGanttColumnEditorType;

namespace {

// Every row of the tree, depth first.
std::vector<TGanttRow*> AllRows(TCustomGanttChart& chart)
{
    std::vector<TGanttRow*> rows;
    for (auto& top : chart.Rows()) {
        rows.push_back(top.get());
        std::vector<TGanttRow*> below;
        // Appends every descendant, so the child added after the flattened list was built is
        // reached as well.
        top->GetRecursivChildRows(&below);
        rows.insert(rows.end(), below.begin(), below.end());
    }
    return rows;
}

// Each row's cell i has the alignments of column i's defaults and the text "<i>" that was
// put into the cells of the column when it was made.
void ExpectCellsInStep(TCustomGanttChart& chart, const std::vector<QString>& tags)
{
    for (TGanttRow* row : AllRows(chart)) {
        // ASSERT ends this call on a count mismatch, since indexing cells by column would then go
        // past the row's cells.
        ASSERT_EQ(row->CellCount(), chart.Columns()->Count());
        for (int i = 0; i < row->CellCount(); ++i) {
            const TGanttColumn* column = chart.Columns()->Items(i);
            const TGanttCell* cell = row->GetGanttCell(i);
            EXPECT_EQ(cell->VertAlignment(), column->DefaultCellVerticalAlignment()) << i;
            EXPECT_EQ(cell->HorzAlignment(), column->DefaultCellHorizontalAlignment()) << i;
            EXPECT_EQ(cell->Text(), tags[i]) << i;
        }
    }
}

// Fixture whose rows exist before any column, so every column added later must give each row a
// cell.
struct ColumnRows : ::testing::Test {
    TCountingChart chart;
    // Must mirror the column order after each insert or delete, or the text comparison shifts.
    std::vector<QString> tags;  // the text of each column's cells, in column order
    // Grows with each Tag call, so every column's text stays distinct even after deletes.
    int nextTag = 0;

    void SetUp() override
    {
        // Tree: a with child a1 and grandchild, then a second top row.
        TGanttRow* a = AddTopRow(chart);
        TGanttRow* a1 = AddChildRow(a);
        AddChildRow(a1);
        AddTopRow(chart);
        // The last child is not in the flattened list yet: it still gets its cells.
        AddChildRow(a);
    }

    // Tags the cells of a new column and gives it distinct default alignments.
    void Tag(TGanttColumn* column)
    {
        // The index is read from the column itself, since Insert clamps the asked position.
        const int index = column->Index();
        const QString tag = QString::number(nextTag++);
        for (TGanttRow* row : AllRows(chart))
            row->GetGanttCell(index)->SetText(tag);
        // Inserting at the same index keeps tags aligned with the columns, as Insert does for
        // cells.
        tags.insert(tags.begin() + index, tag);
    }
};

} // namespace

TEST_F(ColumnRows, AddInsertAndDeleteKeepEveryRowsCellsInStep)
{
    Tag(chart.Columns()->Add());
    // A column added with a kind stores it as PropertySelector and builds an editor of that kind.
    TGanttColumn* typed = chart.Columns()->Add(ET::etComboBox);
    EXPECT_EQ(typed->PropertySelector(), ET::etComboBox);
    EXPECT_EQ(typed->CellEditor()->EditorType(), ET::etComboBox);
    Tag(typed);
    ExpectCellsInStep(chart, tags);

    // Insert clamps to 0 .. Count; the cells take the new column's default alignments.
    struct { int asked, expected; } inserts[] = {{-5, 0}, {99, 3}, {1, 1}};
    for (const auto& c : inserts) {
        TGanttColumn* column = chart.Columns()->Insert(c.asked);
        EXPECT_EQ(column->Index(), c.expected) << c.asked;
        Tag(column);
        ExpectCellsInStep(chart, tags);
    }

    // Delete clamps to 0 .. Count-1.
    struct { int asked, removed; } deletes[] = {{10, 4}, {-3, 0}, {1, 1}};
    for (const auto& c : deletes) {
        chart.Columns()->Delete(c.asked);
        // Erasing the tag at the removed index mirrors the cells the rows lose.
        tags.erase(tags.begin() + c.removed);
        ExpectCellsInStep(chart, tags);
    }
    EXPECT_EQ(chart.Columns()->Count(), 2);

    chart.Columns()->Clear();
    tags.clear();
    // With no columns every row must have zero cells.
    ExpectCellsInStep(chart, tags);
    // Delete on an empty collection does nothing.
    chart.Columns()->Delete(0);
    EXPECT_EQ(chart.Columns()->Count(), 0);
}

TEST_F(ColumnRows, AddAlignsTheNewCellsByTheColumnsDefaults)
{
    TGanttColumn* first = chart.Columns()->Add();
    EXPECT_EQ(first->DefaultCellVerticalAlignment(), TCellVerticalAlign::cvaCenter);
    EXPECT_EQ(first->DefaultCellHorizontalAlignment(), TCellHorzAlign::chaLeft);
    Tag(first);
    ExpectCellsInStep(chart, tags);
}

TEST_F(ColumnRows, EveryKindMakesItsEditorAndKeepsItWhileTheKindStays)
{
    // The collection starts empty, so after the loop the count equals the number of kinds, which
    // the test expects to be 14.
    for (int k = 0; k < EnumCount<ET>(); ++k) {
        const ET kind = static_cast<ET>(k);
        TGanttColumn* column = chart.Columns()->Add(kind);
        ASSERT_NE(column->CellEditor(), nullptr) << k;
        EXPECT_EQ(column->CellEditor()->EditorType(), kind) << k;
        EXPECT_EQ(column->CellEditor()->Owner(), &chart);
        EXPECT_EQ(column->CellEditor()->Column(), column);
        Tag(column);
    }
    ExpectCellsInStep(chart, tags);
    EXPECT_EQ(chart.Columns()->Count(), 14);

    TGanttColumn* column = chart.Columns()->Items(0);
    // Setting the same kind again keeps the editor object and its format; switching away and back
    // builds a fresh editor with an empty format.
    column->SetPropertySelector(ET::etDateTime);
    auto* dateEditor = dynamic_cast<TDateTimeEditorProperties*>(column->CellEditor());
    ASSERT_NE(dateEditor, nullptr);
    dateEditor->SetFormat(QStringLiteral("yyyy-mm-dd"));
    column->SetPropertySelector(ET::etDateTime);
    EXPECT_EQ(column->CellEditor(), dateEditor);
    EXPECT_EQ(dateEditor->Format(), QStringLiteral("yyyy-mm-dd"));

    column->SetPropertySelector(ET::etComboBox);
    column->SetPropertySelector(ET::etDateTime);
    EXPECT_TRUE(dynamic_cast<TDateTimeEditorProperties*>(column->CellEditor())->Format().isEmpty());
}

TEST(GanttColumns, SettersAndTheirRules)
{
    TCountingChart chart;
    TGanttColumns* columns = chart.Columns();
    for (int i = 0; i < 3; ++i)
        columns->Add();

    int paints = chart.Paints;
    // A negative width is stored as 0 and still repaints once.
    columns->Items(0)->SetWidth(-20);
    EXPECT_EQ(columns->Items(0)->Width(), 0);
    EXPECT_EQ(chart.Paints, ++paints);

    columns->Items(0)->SetFixedTillHere(true);
    // Only one column holds the flag: setting it on column 2 clears it on column 0, and the
    // chart's fixed index follows.
    columns->Items(2)->SetFixedTillHere(true);
    EXPECT_FALSE(columns->Items(0)->FixedTillHere());
    EXPECT_TRUE(columns->Items(2)->FixedTillHere());
    EXPECT_EQ(chart.GetFixedColumnIndex(), 2);
    // Clearing the flag on a column that lacks it leaves column 2 fixed.
    columns->Items(1)->SetFixedTillHere(false);
    EXPECT_TRUE(columns->Items(2)->FixedTillHere());
    columns->Items(2)->SetVisible(false);
    // Hiding the fixed column leaves no fixed column, so the index is -1.
    EXPECT_EQ(chart.GetFixedColumnIndex(), -1);

    EXPECT_EQ(columns->VisibleColumns(), 2);
    // Column 0 adds 0 and column 1 adds the 110 it was added with; hidden column 2 is left out.
    EXPECT_EQ(columns->VisibleColumnWidth(), 0 + 110);

    columns->Items(1)->SetCaption(QStringLiteral("Dauer"));
    // The display name is "Column <index>", followed by " - '<caption>'" only when there is a
    // caption.
    EXPECT_EQ(columns->Items(1)->GetDisplayName(), QStringLiteral("Column 1 - 'Dauer'"));
    EXPECT_EQ(columns->Items(2)->GetDisplayName(), QStringLiteral("Column 2"));

    // Index 3 is one past the last of three columns.
    EXPECT_THROW(columns->GetItem(3), std::out_of_range);
    EXPECT_THROW(chart.GetGanttColumn(-1), std::out_of_range);
    EXPECT_EQ(chart.GetGanttColumn(1), columns->Items(1));

    // A bracket of the collection is a bracket of the chart: one paint at its end.
    paints = chart.Paints;
    columns->BeginUpdate();
    columns->Items(0)->SetColor(0x00FF00);
    columns->Add();
    // The Add and the Delete(3) cancel out, so the count returns to three.
    columns->Delete(3);
    EXPECT_EQ(chart.Paints, paints);
    columns->EndUpdate();
    EXPECT_EQ(chart.Paints, paints + 1);

    // While the chart loads nothing paints; the sort order is only stored.
    chart.BeginLoading();
    paints = chart.Paints;
    columns->Items(0)->SetSortOrder(TColumnSortOrder::csDesc);
    columns->Items(0)->SetCaption(QStringLiteral("x"));
    EXPECT_EQ(chart.Paints, paints);
    EXPECT_EQ(columns->Items(0)->SortOrder(), TColumnSortOrder::csDesc);
    columns->Items(0)->ClearSortOrder();
    EXPECT_EQ(columns->Items(0)->SortOrder(), TColumnSortOrder::csNone);
}

TEST(GanttColumns, AssignCarriesEverySettingThroughASnapshotAndBack)
{
    TCountingChart chart;
    // Every kind of setting is changed, editor items included, so the round trip below can check
    // each one.
    TGanttColumn* live = chart.Columns()->Add(ET::etIndicator);
    live->SetCaption(QStringLiteral("Flags"));
    live->SetMaxWidth(222);
    live->SetMinWidth(33);
    live->SetFixedTillHere(true);
    live->SetSortOrder(TColumnSortOrder::csAsc);
    live->SetFilteredItems({QStringLiteral("a"), QStringLiteral("b")});
    live->SetDefaultCellHorizontalAlignment(TCellHorzAlign::chaRight);
    live->ColumnMenueOptions().SetFiltering(false);
    live->ColumnHintOptions().SetHintTitle(QStringLiteral("hint"));
    live->SetHeaderGlyph(QImage(3, 3, QImage::Format_RGB32));
    live->SetBarTextKey(QStringLiteral("[key]"));
    auto* editor = static_cast<TIndicatorEditorProperties*>(live->CellEditor());
    editor->Items()->Add()->SetCaption(QStringLiteral("Note"));
    editor->Items()->Add()->SetAutoBehaviour(TGanttIndicatorAutoItem::giaNote);
    editor->SetShowInactiveGlyph(true);
    const TGUID guid = live->GUID();

    // A default-built column has no editor; Assign gives it an editor copy with no owner.
    TGanttColumn snapshot;
    EXPECT_EQ(snapshot.CellEditor(), nullptr);
    snapshot.Assign(*live);
    EXPECT_EQ(snapshot.CellEditor()->Owner(), nullptr);

    // The live column changes, then comes back from the snapshot.
    live->SetCaption(QStringLiteral("changed"));
    live->SetMaxWidth(300);
    live->SetFixedTillHere(false);
    live->SetFilteredItems({});
    editor->Items()->Clear();
    editor->SetShowInactiveGlyph(false);

    const int paints = chart.Paints;
    // SetItem assigns the snapshot into column 0 in place, so the live and editor pointers held
    // here stay valid.
    chart.Columns()->SetItem(0, snapshot);
    EXPECT_EQ(chart.Paints, paints + 1);  // the item collection's rebuild, nothing more
    EXPECT_EQ(live->Caption(), QStringLiteral("Flags"));
    EXPECT_EQ(live->MaxWidth(), 222);
    EXPECT_EQ(live->MinWidth(), 33);
    EXPECT_TRUE(live->FixedTillHere());
    EXPECT_EQ(live->SortOrder(), TColumnSortOrder::csAsc);
    EXPECT_EQ(live->FilteredItems(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(live->DefaultCellHorizontalAlignment(), TCellHorzAlign::chaRight);
    EXPECT_FALSE(live->ColumnMenueOptions().Filtering());
    // Visible was never changed and still reads true after the round trip.
    EXPECT_TRUE(live->ColumnMenueOptions().Visible());
    EXPECT_EQ(live->ColumnHintOptions().HintTitle(), QStringLiteral("hint"));
    EXPECT_EQ(live->HeaderGlyph().size(), QSize(3, 3));
    EXPECT_EQ(live->BarTextKey(), QStringLiteral("[key]"));
    EXPECT_EQ(live->GUID(), guid);
    // The same editor object is kept; only its contents come back from the snapshot.
    EXPECT_EQ(live->CellEditor(), editor);
    ASSERT_EQ(editor->Items()->Count(), 2);
    EXPECT_EQ(editor->GetItem(0)->Caption(), QStringLiteral("Note"));
    EXPECT_EQ(editor->GetItem(1)->AutoBehaviour(), TGanttIndicatorAutoItem::giaNote);
    EXPECT_TRUE(editor->ShowInactiveGlyph());
    // The items still belong to the live chart, not to the snapshot's missing owner.
    EXPECT_EQ(editor->Items()->Owner(), &chart);
    const int before = chart.Paints;
    // A repaint of the live chart shows that the restored items still report to it.
    editor->Items()->Add();
    EXPECT_EQ(chart.Paints, before + 1);
}

TEST(GanttColumns, FreeingAColumnClearsTheChartsReferenceToIt)
{
    TCustomGanttChart chart;
    chart.Columns()->Add();
    // The column becomes the mouse's hot item.
    chart.Mouse().SetHot(chart.Columns()->Items(0));
    chart.Columns()->Delete(0);
    // Deleting the column resets the hot item to nullptr, so the chart holds no reference to the
    // freed column.
    EXPECT_EQ(chart.Mouse().Hot(), nullptr);
}
