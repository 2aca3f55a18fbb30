/*
 * Tests the column drop-down menu of a Gantt chart: how its sort and filter parts are laid out for
 * each mix of the column's menu options and sort state, how the sort lines reorder the visible
 * rows and record undo steps, how the filter check list turns checked values into a column filter,
 * and how clearing all filters brings every row back. Each test fills rows through Rows, opens the
 * menu with ShowAt, works its widgets directly or through Click, then reads back the visible rows,
 * the stored filter, the undo stack or the fired events. A null Panel() is how the tests see that
 * the menu is closed.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumndropdownmenu.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttundoredo.h"

namespace {

// A chart on a form with one text column whose cells hold the given texts, one row each.
class DropDownMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(800, 600);
        chart = new TGanttChart(&form);
        chart->move(10, 20);
        form.show();
        chart->DataController()->AddColumn()->SetCaption("Status");
    }

    // Clearing the undo stack after filling makes the setup itself invisible to tests that count
    // undo entries.
    void Rows(const QStringList& texts)
    {
        for (const QString& text : texts)
            chart->DataController()->AddRow()->Cells(0)->SetText(text);
        chart->UndoRedoStack()->Clear();
    }

    TGanttColumnDropDownMenu* menu() { return chart->ColumnDropDownMenu(); }
    TGanttColumn* column() { return chart->Columns()->Items(0); }

    // An empty cell shows as nothing between bars, so rows "open", "", "open", "" read
    // "open||open|".
    QString Visible() const
    {
        QStringList texts;
        for (const TGanttRow* row : chart->VisibleRows())
            texts << row->Cells(0)->Text();
        return texts.join(QLatin1Char('|'));
    }

    // The check list's labels with their states: "+" checked, "-" unchecked, "~" grayed.
    QStringList Entries() const
    {
        QStringList entries;
        // The list is read straight from the menu, so this is only valid while the menu is shown
        // with filtering on; otherwise the pointer is null.
        QListWidget* list = chart->ColumnDropDownMenu()->FFilterCheckList;
        for (int i = 0; i < list->count(); ++i) {
            const Qt::CheckState state = list->item(i)->checkState();
            entries << (state == Qt::Checked ? "+" : state == Qt::Unchecked ? "-" : "~") + list->item(i)->text();
        }
        return entries;
    }

    // The click lands at (5, 5) inside the widget; flushing DeferredDelete events afterwards
    // destroys any widget the click scheduled with deleteLater, so a closed menu reads as a null
    // Panel() at once.
    static void Click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget form;
    TGanttChart* chart = nullptr;
};

} // namespace

TEST_F(DropDownMenuTest, LinesFollowTheColumnsMenuOptionsAndSortState)
{
    Rows({"a"});
    struct Case {
        bool sorting, filtering, sorted;
        // Heights add up from the parts: each sort line is 25 high and the cancel line sits above
        // the other two, so sorting shifts everything by 25 (308 to 333); the filter part runs
        // from the bevel to 6 below the buttons (1 + 25 + 200 + gap + 22 + 6 = 258); sort lines
        // alone end at 75 with 10 to spare (85).
        int ascTop, bevelTop, height;  // -1: no such part
    } cases[] = {
        {true, true, false, 0, 50, 308},
        {true, true, true, 25, 75, 333},
        {false, true, false, -1, 0, 258},
        {true, false, true, 25, -1, 85},
    };
    for (const Case& c : cases) {
        column()->ColumnMenueOptions().SetSorting(c.sorting);
        column()->ColumnMenueOptions().SetFiltering(c.filtering);
        column()->SetSortOrder(c.sorted ? TColumnSortOrder::csAsc : TColumnSortOrder::csNone);
        menu()->ShowAt(0, 40, 60);
        QFrame* panel = menu()->Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), &form);
        EXPECT_EQ(panel->geometry(), QRect(40, 60, 250, c.height));
        // The cancel line exists only when sorting is enabled and the column is actually sorted.
        EXPECT_EQ(menu()->FButtonSortCancelPanel != nullptr, c.sorting && c.sorted);
        if (c.ascTop >= 0) {
            ASSERT_NE(menu()->FButtonSortAscPanel, nullptr);
            EXPECT_EQ(menu()->FButtonSortAscPanel->y(), c.ascTop);
            EXPECT_EQ(menu()->FButtonSortDescPanel->y(), c.ascTop + 25);
            EXPECT_EQ(menu()->FButtonSortAscPanel->Label()->text(), column()->CellEditor()->SortAscString());
            EXPECT_FALSE(menu()->FButtonSortAscPanel->Picture()->pixmap().isNull());
        } else {
            EXPECT_EQ(menu()->FButtonSortAscPanel, nullptr);
        }
        if (c.bevelTop >= 0) {
            // The filter widgets are placed relative to the bevel: delete-all line right below it,
            // list 26 below, OK and Cancel buttons 230 below.
            EXPECT_EQ(menu()->FBevelFilter->geometry(), QRect(23, c.bevelTop, 226, 1));
            EXPECT_EQ(menu()->FButtonDeleteAllFilterPanel->y(), c.bevelTop + 1);
            EXPECT_EQ(menu()->FFilterCheckList->geometry(), QRect(23, c.bevelTop + 26, 216, 200));
            EXPECT_EQ(menu()->FFilterOKButton->geometry(), QRect(116, c.bevelTop + 230, 50, 22));
            EXPECT_EQ(menu()->FFilterCancelButton->geometry(), QRect(170, c.bevelTop + 230, 70, 22));
        } else {
            EXPECT_EQ(menu()->FFilterCheckList, nullptr);
        }
        // Hiding leaves Panel() null, so each case starts with no panel.
        chart->HideColumnDropDownMenu();
        EXPECT_EQ(menu()->Panel(), nullptr);
    }
}

TEST_F(DropDownMenuTest, SortLinesSortAndCancel)
{
    // Rows are added as b, c, a, so cancelling a sort must restore exactly this insertion order,
    // not any sorted one.
    Rows({"b", "c", "a"});
    TObject* cancelled = nullptr;
    chart->OnColumnCancelSort = [&](TObject* sender) { cancelled = sender; };
    QStringList notices;
    chart->OnDataModified = [&](TObject*, const QString& action) { notices << action; };

    menu()->ShowAt(0, 0, 0);
    Click(menu()->FButtonSortDescPanel);
    EXPECT_EQ(menu()->Panel(), nullptr) << "a click closes the menu";
    EXPECT_EQ(Visible(), "c|b|a");
    menu()->ShowAt(0, 0, 0);
    Click(menu()->FButtonSortAscPanel);
    EXPECT_EQ(Visible(), "a|b|c");
    EXPECT_EQ(column()->SortOrder(), TColumnSortOrder::csAsc);
    // One undo entry per sort click, descending then ascending.
    EXPECT_EQ(chart->UndoRedoStack()->UndoStack().size(), 2u);

    // Only the notices of the cancel click are counted.
    notices.clear();
    menu()->ShowAt(0, 0, 0);
    Click(menu()->FButtonSortCancelPanel);
    EXPECT_EQ(Visible(), "b|c|a");
    EXPECT_EQ(column()->SortOrder(), TColumnSortOrder::csNone);
    // The cancel event names the column as sender.
    EXPECT_EQ(cancelled, column());
    EXPECT_EQ(notices, QStringList({ResStr(TResId::rsCancelSort)}));
}

// The empty entry stands for empty cells by the empty text itself, not by its label: the
// filter stored holds no text of any language, and a cell that reads like the label is a
// value of its own.
TEST_F(DropDownMenuTest, CheckedValuesFilterTheRows)
{
    const QString label = ResStr(TResId::rsFilterEmpty);
    // The texts give the distinct values open, empty, done and a real cell that reads like the
    // empty label.
    Rows({"open", "", "done", "open", label, ""});
    menu()->ShowAt(0, 0, 0);
    // Entries are the "all" entry followed by each distinct value in order of first appearance;
    // the empty value and the label-like cell show the same label but stay two entries (indices 2
    // and 4).
    EXPECT_EQ(Entries(), QStringList({"+" + ResStr(TResId::rsAll), "+open", "+" + label, "+done", "+" + label}));
    // Everything checked: no filter, no change.
    Click(menu()->FFilterOKButton);
    EXPECT_TRUE(column()->FilteredItems().isEmpty());
    EXPECT_TRUE(chart->UndoRedoStack()->UndoStack().empty());

    menu()->ShowAt(0, 0, 0);
    menu()->FFilterCheckList->item(3)->setCheckState(Qt::Unchecked);  // done
    menu()->FFilterCheckList->item(4)->setCheckState(Qt::Unchecked);  // the cell reading like the label
    // Any unchecked value grays the "all" entry.
    EXPECT_EQ(menu()->FFilterCheckList->item(0)->checkState(), Qt::PartiallyChecked);
    Click(menu()->FFilterOKButton);
    // The stored filter keeps the checked values, with the empty entry as an empty string rather
    // than its label.
    EXPECT_EQ(column()->FilteredItems(), QStringList({"open", QString()}));
    EXPECT_EQ(Visible(), "open||open|");

    menu()->ShowAt(0, 0, 0);
    // Reopening shows the stored filter: the "all" entry now reads unchecked rather than grayed.
    EXPECT_EQ(Entries(), QStringList({"-" + ResStr(TResId::rsAll), "+open", "+" + label, "-done", "-" + label}));
    menu()->FFilterCheckList->item(2)->setCheckState(Qt::Unchecked);
    Click(menu()->FFilterOKButton);
    EXPECT_EQ(Visible(), "open|open") << "empty cells go, the cell reading like the label stays away";

    // Cancel closes without a change.
    menu()->ShowAt(0, 0, 0);
    // Re-checking "done" and cancelling must leave the filter as it was.
    menu()->FFilterCheckList->item(3)->setCheckState(Qt::Checked);
    Click(menu()->FFilterCancelButton);
    EXPECT_EQ(menu()->Panel(), nullptr);
    EXPECT_EQ(Visible(), "open|open");
}

TEST_F(DropDownMenuTest, AllEntryChecksEveryValueAndOKNeedsOne)
{
    Rows({"x", "y"});
    menu()->ShowAt(0, 0, 0);
    QListWidget* list = menu()->FFilterCheckList;
    // Unchecking "all" unchecks every value, and with nothing checked OK is disabled.
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Entries(), QStringList({"-" + ResStr(TResId::rsAll), "-x", "-y"}));
    EXPECT_FALSE(menu()->FFilterOKButton->isEnabled());
    list->item(2)->setCheckState(Qt::Checked);
    // One value checked out of two grays "all" and enables OK; checking both then checks "all".
    EXPECT_EQ(list->item(0)->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(menu()->FFilterOKButton->isEnabled());
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    // Turning "all" off and on again re-checks every value.
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(Entries(), QStringList({"+" + ResStr(TResId::rsAll), "+x", "+y"}));
}

TEST_F(DropDownMenuTest, ClearingAllFiltersListsEveryRowAgain)
{
    Rows({"x", "y", "z"});
    // The second column is new, so its cells are empty and the filter "none" lets no row through,
    // leaving no row visible although column 0 keeps x and y.
    chart->DataController()->AddColumn();
    chart->DataController()->ApplyFilter(0, {"x", "y"});
    chart->DataController()->ApplyFilter(1, {"none"});
    ASSERT_EQ(Visible(), "");
    TObject* sender = nullptr;
    chart->OnColumnCancelFilter = [&](TObject* s) { sender = s; };
    QStringList notices;
    chart->OnDataModified = [&](TObject*, const QString& action) { notices << action; };

    menu()->ShowAt(0, 0, 0);
    // The delete-all line clears the filters of both columns, not only of the column the menu
    // belongs to.
    Click(menu()->FButtonDeleteAllFilterPanel);
    EXPECT_EQ(Visible(), "x|y|z");
    EXPECT_TRUE(column()->FilteredItems().isEmpty());
    // Unlike cancelling a sort, the event's sender is the chart itself, and one notice is sent for
    // the whole action.
    EXPECT_EQ(sender, static_cast<TObject*>(chart));
    EXPECT_EQ(notices, QStringList({ResStr(TResId::rsCancelAllFilters)}));
}
