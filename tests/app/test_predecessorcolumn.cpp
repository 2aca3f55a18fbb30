/*
 * Tests the before-work column at two levels. The free text helpers normalise typed predecessor
 * text, classify it as a row list, a shorthand lag or link notation, and compare, merge and strip
 * row-number lists. The PredecessorCells fixture routes a chart's cell-start and validation events
 * to a TPredecessorColumn, then drives the real cell editor to type into before-work cells. Its
 * tests check the cell text, the links as row pairs, undo entries and the messages asked, for
 * accepted and refused edits, links made with the mouse and rows inserted or deleted.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "../core/helperpins.h"
#include "../core/schedulefixture.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "gantttreecelleditor.h"
#include "ganttundoredo.h"
#include "messages.h"
#include "predecessorcolumn.h"
#include "testutil.h"

using ET = TGanttColumnEditorType;

// Other comma and stop characters become commas, spaces and a comma at either end go, and tabs and
// line ends around the text are trimmed. A doubled leading comma still leaves one, and a space
// inside the number is dropped, joining 2 and 3 into 23.
TEST(PredecessorText, TypedTextIsNormalised)
{
    const struct {
        const char16_t* Typed;
        const char16_t* Stored;
    } cases[] = {
        {u"2，3", u"2,3"},      {u"2。3", u"2,3"},   {u"2.3", u"2,3"},     {u" 2 , 3 ", u"2,3"},
        {u",2,3,", u"2,3"},    {u",,2", u",2"},     {u"\t7+3\n", u"7+3"}, {u"2\u30003", u"23"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeTypedPredecessors(QString::fromUtf16(c.Typed)), QString::fromUtf16(c.Stored))
            << QString::fromUtf16(c.Typed).toStdString();
}

// Each case states which of the three forms the text fits, plus the row and lag parts
// ParseLinkNotation writes; both parts stay empty whenever it refuses. A lone "0" or "-3" counts
// as a list but "0,3" does not, and "4FF-1" is read while "4SS-1" is refused.
TEST(PredecessorText, ClassesOfText)
{
    const struct {
        const char* Text;
        bool List, Plus, Minus, Notation;
        const char* RowPart;
        const char* LagPart;
    } cases[] = {
        {"2,5,11", true, false, false, false, "", ""},
        {"0", true, false, false, false, "", ""},
        {"0,3", false, false, false, false, "", ""},
        {",2", false, false, false, false, "", ""},
        {"-3", true, false, false, false, "", ""},
        {"99999999999", false, false, false, false, "", ""},  // beyond a whole number: no list
        {"0x1F", false, false, false, false, "", ""},
        {"7+3", false, true, false, false, "", ""},
        {"7 - 2", false, false, true, false, "", ""},
        {"+3", true, false, false, false, "", ""},
        {"7+3+1", false, false, false, false, "", ""},
        {"7FS+3", false, false, false, true, "7", "3"},
        {"4SS+1", false, false, false, true, "4", "1"},
        {"4FF-1", false, false, false, true, "4", "1"},
        {"4SS-1", false, false, false, false, "", ""},
        {"2,3SF", false, false, false, true, "2,3", ""},
        {"\xef\xbc\x97" "FS+3", false, false, false, false, "", ""},  // full-width digit
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(IsRowNumberList(text), c.List);
        EXPECT_EQ(IsPlusLagForm(text), c.Plus);
        EXPECT_EQ(IsMinusLagForm(text), c.Minus);
        // Fresh strings for every case, so a part written by an earlier case cannot pass for this
        // one.
        QString rows;
        QString lag;
        EXPECT_EQ(ParseLinkNotation(text, rows, lag), c.Notation);
        EXPECT_EQ(rows, QString::fromUtf8(c.RowPart));
        EXPECT_EQ(lag, QString::fromUtf8(c.LagPart));
    }
}

TEST(PredecessorText, ListsCompareMergeAndLoseNumbers)
{
    QStringList common, added, removed;
    // Non-numbers such as "x" are ignored on both sides, a repeated 4 counts once, and the added
    // numbers come out by value, 4 before 10.
    CompareRowNumberLists(QStringLiteral("2,3,x"), QStringLiteral("3，10, 4,4"), common, added, removed);
    EXPECT_EQ(common, QStringList{"3"});
    EXPECT_EQ(added, (QStringList{"4", "10"}));
    EXPECT_EQ(removed, QStringList{"2"});

    QString text = QStringLiteral(" ,2,10,");
    // Empty items are dropped and the rest are sorted as strings, so "10" sorts before "2".
    NormalizeRowNumberList(text);
    EXPECT_EQ(text, QStringLiteral("10,2"));  // as text
    // Merging sorts by value, drops non-numbers and keeps a repeated number once.
    EXPECT_EQ(MergeRowNumbers(QStringLiteral("10,2"), QStringLiteral("5")), QStringLiteral("2,5,10"));
    EXPECT_EQ(MergeRowNumbers(QStringLiteral("x,4"), QStringLiteral("5")), QStringLiteral("4,5"));
    EXPECT_EQ(MergeRowNumbers(QStringLiteral("4"), QStringLiteral("4")), QStringLiteral("4"));

    const struct {
        const char* Before;
        int Number;
        const char* After;
    } removals[] = {{"2,5,7", 5, "2,7"}, {"5", 5, ""}, {"5FS+2", 5, "5FS+2"}, {"x,5,05", 5, "x"}};
    for (const auto& r : removals) {
        QString t = QString::fromUtf8(r.Before);
        RemoveRowNumber(t, r.Number);
        EXPECT_EQ(t, QString::fromUtf8(r.After)) << r.Before;
    }
}

namespace {

// Five rows, each with a task bar of one week, a name column and a before-work column; the
// chart's events go to the column's keeper as the main window binds them.
class PredecessorCells : public ::testing::Test {
protected:
    // The tree is 700 wide so both added columns show; days off are set to Saturday and Sunday
    // through DeclareMondayToFriday. Bar i runs from Mon+7i to Mon+7i+4, so row 5's bar ends four
    // weeks after row 1's starts.
    void SetUp() override
    {
        host.resize(1100, 600);
        chart->setGeometry(0, 0, 1100, 600);
        chart->SetTreeWidth(700);
        DeclareMondayToFriday(chart->BaseCalendar());
        chart->Columns()->Add(ET::etSingleLineText)->SetWidth(120);
        chart->Columns()->Add(ET::etBeforeWork)->SetWidth(160);
        for (int i = 0; i < 5; ++i) {
            TGanttRow* row = dc()->AddRow();
            dc()->AddTaskBar(Mon + 7 * i, Mon + 7 * i + 4, row);
        }
        // Wired as in the main window, the keeper both prepares the editor and checks the text
        // that is posted.
        chart->OnCellStartEditing = [this](TGanttCell* cell) { keeper.CellStartEditing(cell); };
        chart->OnCellValidate = [this](TGanttCell* cell, QVariant& value, QString& text) {
            keeper.CellValidate(cell, value, text);
        };
        host.show();
        // Ready drops the undo entries made while building the rows, so the tests count only their
        // own.
        Ready();
    }

    TGanttDataController* dc() { return chart->DataController(); }
    TGanttUndoRedoStack* Undo() { return chart->UndoRedoStack(); }
    int UndoCount() { return static_cast<int>(Undo()->UndoStack().size()); }
    // Row numbers here are 1-based, as the user types them.
    TGanttRow* Row(int number) { return chart->GetAbsoluteGanttRow(number - 1); }
    // Index 1 is the before-work column added in SetUp.
    QString Cell(int number) { return Row(number)->GetGanttCell(1)->Text(); }

    void Ready()
    {
        // Clearing the undo stack and the messages lets each check count only what follows; the
        // repaint keeps the layout current for the editor.
        Undo()->Clear();
        messages.Asked.clear();
        chart->Repaint();
    }

    // Types into row's before-work cell and posts; true when the editor closed.
    bool Type(int number, const QString& text)
    {
        chart->Repaint();
        chart->TreeCellEditor()->CreateEditor(Row(number)->GetGanttCell(1), QChar());
        // The cell editor is a combo box, and typing goes into its line edit; without one Type
        // reports failure.
        auto* combo = qobject_cast<QComboBox*>(chart->TreeCellEditor()->CellEditor.data());
        QLineEdit* edit = combo ? combo->lineEdit() : nullptr;
        if (!edit)
            return false;
        // Selecting all first makes the insert replace the cell's old text.
        edit->selectAll();
        edit->insert(text);
        QTest::keyClick(edit, Qt::Key_Return);
        // If the editor is still open the keeper refused the text; Escape closes it so the next
        // Type starts afresh.
        const bool closed = !chart->TreeCellEditor()->Active();
        if (!closed)
            QTest::keyClick(edit, Qt::Key_Escape);
        return closed;
    }

    // The links as "from>to" in row numbers, in creation order, with a lag when it has one.
    QStringList Links()
    {
        QStringList out;
        for (int i = 0; i < dc()->ConnectionsCount(); ++i) {
            TBarConnection* link = dc()->GetConnection(i);
            // Absolute indices are 0-based, so a link from index 0 to index 3 reads "1>4".
            QString s = QStringLiteral("%1>%2").arg(link->BarFrom()->Row()->AbsoluteIndex() + 1)
                            .arg(link->BarTo()->Row()->AbsoluteIndex() + 1);
            // %+g writes the lag with its sign, so 3 gives "+3" and -1 gives "-1"; a zero lag adds
            // nothing.
            if (link->MinDistance() != 0)
                s += QString::asprintf("%+g", link->MinDistance());
            out << s;
        }
        return out;
    }

    void Link(int from, int to)
    {
        // Made through the data controller, so no cell text is typed for it.
        ASSERT_NE(dc()->AddTaskBarConnection(Row(from)->GetBar(0), Row(to)->GetBar(0),
                                             TBarConnectionType::bcFinishToStart, false),
                  nullptr);
    }

    QWidget host;
    // Parented to host, which deletes it when the fixture goes.
    TGanttChart* chart = new TGanttChart(&host);
    TPinnedLocale pin{"en_US"};
    TScriptedMessageService messages;
    // Members start in declaration order, so chart already exists when the keeper gets it; the
    // keeper is destroyed before host deletes the chart.
    TPredecessorColumn keeper{chart};
};

} // namespace

TEST_F(PredecessorCells, TypedNumbersBecomeLinksInOneUndoEntry)
{
    // The typed stop becomes a comma and the stored text is sorted; the links are made in
    // ascending row order, and all of it is one undo entry.
    EXPECT_TRUE(Type(4, QStringLiteral("3。1")));
    EXPECT_EQ(Cell(4), QStringLiteral("1,3"));
    EXPECT_EQ(Links(), (QStringList{"1>4", "3>4"}));
    EXPECT_EQ(UndoCount(), 1);

    EXPECT_TRUE(Type(4, QStringLiteral("3,2")));  // 1 goes, 2 comes, 3 stays
    EXPECT_EQ(Cell(4), QStringLiteral("2,3"));
    // The kept link from row 3 stays where it was in the list, and the new one from row 2 comes
    // after it.
    EXPECT_EQ(Links(), (QStringList{"3>4", "2>4"}));
    EXPECT_EQ(UndoCount(), 2);

    // One undo takes back both the cell text and the links of the second edit.
    Undo()->Undo();
    EXPECT_EQ(Cell(4), QStringLiteral("1,3"));
    EXPECT_EQ(Links(), (QStringList{"1>4", "3>4"}));

    // Zero clears the cell and every link with no message.
    EXPECT_TRUE(Type(4, QStringLiteral("0")));
    EXPECT_EQ(Cell(4), QString());
    EXPECT_TRUE(Links().isEmpty());
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST_F(PredecessorCells, RefusedEditsChangeNothingAndListEveryBadNumberOnce)
{
    // Baseline: 2>1 made directly, 4>3 typed into row 3; Ready then empties the undo stack, so a
    // refused edit must leave zero entries.
    Link(2, 1);
    ASSERT_TRUE(Type(3, QStringLiteral("4")));
    Ready();
    const struct {
        int Row;
        const char* Typed;
        int Listed;  // numbers listed in the one message
    } cases[] = {
        {3, "3,9,-3,5", 3},  // own number, above the count, negative; 5 alone would be fine
        {3, "abc", 0},
        {4, "5,3", 0},       // 5 -> 4 would be fine, but 3 -> 4 closes the cycle 4 -> 3 -> 4
        {3, "1FS+2", 0},     // notation is made from the shorthand, not typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        messages.Asked.clear();
        Type(c.Row, QString::fromUtf8(c.Typed));
        EXPECT_EQ(Cell(3), QStringLiteral("4"));
        EXPECT_EQ(Cell(4), QString());
        // A refused edit keeps the old links, cells and undo stack whichever row it was typed
        // into.
        EXPECT_EQ(Links(), (QStringList{"2>1", "4>3"}));
        EXPECT_EQ(UndoCount(), 0);
        ASSERT_EQ(messages.Asked.size(), 1);
        // The message gives one line per bad number, so its count of line breaks equals the number
        // listed.
        EXPECT_EQ(messages.Asked[0].count(QLatin1Char('\n')), c.Listed);
    }
}

TEST_F(PredecessorCells, ShorthandLagBecomesTheLinksLag)
{
    // The shorthand is stored as notation, and its number becomes the lag of the link.
    ASSERT_TRUE(Type(3, QStringLiteral("1+3")));
    EXPECT_EQ(Cell(3), QStringLiteral("1FS+3"));
    EXPECT_EQ(Links(), QStringList{"1>3+3"});

    // The new shorthand puts a link from row 2 with its negative lag in place of the link from row
    // 1.
    ASSERT_TRUE(Type(3, QStringLiteral("2 - 1")));
    EXPECT_EQ(Cell(3), QStringLiteral("2FS-1"));
    EXPECT_EQ(Links(), QStringList{"2>3-1"});

    ASSERT_TRUE(Type(3, QStringLiteral("2,1")));
    EXPECT_EQ(Cell(3), QStringLiteral("1,2"));
    // The plain list leaves the link from row 2 listed first, now without its lag, and adds the
    // one from row 1 after it.
    EXPECT_EQ(Links(), (QStringList{"2>3", "1>3"}));

    // The lag moves the successor: row 1 starts three working days after row 5 ends.
    ASSERT_TRUE(Type(1, QStringLiteral("5+3")));
    // Row 5's bar ends four weeks after row 1's bar starts, so accepting "5+3" must move row 1.
    // Three working days cover at least three calendar days, which is the bound checked here.
    EXPECT_GE(Row(1)->GetBar(0)->StartDate(), Row(5)->GetBar(0)->EndDate() + 3);
}

TEST_F(PredecessorCells, RowsWithoutABarKeepTheirNumberWithoutLinkAndMilestonesLink)
{
    // Row 2 loses its only bar; row 5 gets a milestone, and its task bar is then removed.
    dc()->RemoveBar(Row(2)->GetBar(0), false);
    dc()->AddMileStoneBar(Mon, Mon, Row(5));
    dc()->RemoveBar(Row(5)->GetBar(0), false);
    Ready();
    // All three numbers are kept in the sorted text, but only rows 1 and 5 give links.
    ASSERT_TRUE(Type(4, QStringLiteral("2,5,1")));
    EXPECT_EQ(Cell(4), QStringLiteral("1,2,5"));
    EXPECT_EQ(Links(), (QStringList{"1>4", "5>4"}));
    // The number that made no link is named.
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked[0].endsWith(QLatin1Char('2'))) << messages.Asked[0].toStdString();
}

TEST_F(PredecessorCells, MouseLinksJoinEveryPlainBeforeWorkCellInTheGanttViewOnly)
{
    // A second before-work column at index 2 holds link notation.
    chart->Columns()->Add(ET::etBeforeWork);
    Row(3)->GetGanttCell(1)->SetText(QStringLiteral("x,4"));
    Row(3)->GetGanttCell(2)->SetText(QStringLiteral("4FS+1"));
    // A link drawn from row 5 to row 3 merges 5 into the plain list, dropping "x" as
    // MergeRowNumbers does. The notation cell is not changed.
    keeper.ConnectionAccepted(Row(5)->GetBar(0), Row(3)->GetBar(0));
    EXPECT_EQ(Cell(3), QStringLiteral("4,5"));
    EXPECT_EQ(Row(3)->GetGanttCell(2)->Text(), QStringLiteral("4FS+1"));

    chart->SetGraphType(TGraphType::gtPert);
    // In the PERT view an accepted link changes neither cell.
    keeper.ConnectionAccepted(Row(1)->GetBar(0), Row(3)->GetBar(0));
    EXPECT_EQ(Cell(3), QStringLiteral("4,5"));
}

TEST_F(PredecessorCells, StructuralChangesRenumberTheCellsFromTheLinks)
{
    ASSERT_TRUE(Type(4, QStringLiteral("1,3")));
    ASSERT_TRUE(Type(5, QStringLiteral("4+2")));
    // SetText makes no link, so renumbering from the links leaves this text as it is.
    Row(2)->GetGanttCell(1)->SetText(QStringLiteral("1SS"));  // the user's own notation stays
    dc()->InsertAbsoluteRow(1);  // a new row 2: the old rows 2 to 5 are now 3 to 6
    // Old row 4 is now row 5, and the link from old row 3 now reads 4; old row 5's shorthand now
    // points at 5.
    EXPECT_EQ(Cell(5), QStringLiteral("1,4"));
    EXPECT_EQ(Cell(6), QStringLiteral("5FS+2"));
    EXPECT_EQ(Cell(3), QStringLiteral("1SS"));

    // After the delete, old row 4 is row 4 again. With row 1 gone, only the link from row 3 is
    // left in its text, and row 5's predecessor moves back from 5 to 4.
    dc()->DeleteAbsoluteRow(0);  // row 1 with its links goes
    EXPECT_EQ(Cell(4), QStringLiteral("3"));
    EXPECT_EQ(Cell(5), QStringLiteral("4FS+2"));
    EXPECT_EQ(Links(), (QStringList{"3>4", "4>5+2"}));
}
