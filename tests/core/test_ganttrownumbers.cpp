// Texts that name rows by number follow the rows through every change of the tree's shape.

#include <map>

#include "controllerfixture.h"
#include "ganttrownumbers.h"

TEST(RowReferences, EveryFormFollowsItsRows)
{
    // Old row 1 is now 5, 2 went, 3 and 4 moved up; others stay.
    const std::map<int, int> moved{{1, 5}, {2, 0}, {3, 2}, {4, 3}};
    // Maps an old row number to its new one. 0 marks a removed row, and numbers not in the map
    // stay as they are.
    const auto number = [&](int n) {
        const auto it = moved.find(n);
        return it == moved.end() ? n : it->second;
    };
    // When a listed number changes, the list is rewritten with plain commas in ascending order.
    // Spaces and a full-width comma are accepted, so "1,4" becomes 5 and 3, written "3,5". A
    // reference to a removed row is dropped together with its link suffix and lag, and a suffix
    // closing the list stays at its end. A text whose numbers all stay, like "10,6", comes back as
    // given.
    const struct {
        const char* Before;
        const char* After;
    } cases[] = {
        {"1,4", "3,5"},      {" 4 , 1 ", "3,5"}, {"1，4", "3,5"},     {"1,2", "5"},     {"2", ""},
        {"1FS+2", "5FS+2"},  {"3FF-1", "2FF-1"}, {"2SS+1", ""},       {"1,4SS", "3,5SS"}, {"2SF", ""},
        {"10,6", "10,6"},    {"x,4", "x,4"},     {"0", "0"},          {"-3", "-3"},     {"", ""},
        {"4FS+", "4FS+"},    {",1", ",1"},       {"1FSX2", "1FSX2"},
    };
    // Texts that fail to parse, such as "x,4", "4FS+", ",1" or "1FSX2", come back unchanged even
    // though they name a moved row.
    for (const auto& c : cases)
        EXPECT_EQ(RenumberRowReferences(QString::fromUtf8(c.Before), number), QString::fromUtf8(c.After)) << c.Before;
}

namespace {

// Rows A to E with a before-work column beside the names.
class RowNumberTexts : public ControllerTest {
protected:
    // The before-work column is added before the rows are built, and its index is kept for Set and
    // Texts.
    void SetUp() override
    {
        ControllerTest::SetUp();
        column = chart.Columns()->Add(TGanttColumnEditorType::etBeforeWork)->Index();
        Build(QStringLiteral("A B C D E"));
    }

    // Takes a 1-based number into the absolute row list, counting rows the way the texts
    // themselves do.
    void Set(int number, const char* text) { chart.GetAbsoluteGanttRow(number - 1)->Cells(column)->SetText(QString::fromUtf8(text)); }
    // "name:text" of every row with a text, in list order.
    QString Texts() const
    {
        QStringList out;
        for (const TGanttRow* row : chart.AbsoluteRows())
            if (!row->Cells(column)->Text().isEmpty())
                out << Name(row) + QLatin1Char(':') + row->Cells(column)->Text();
        return out.join(QLatin1Char(' '));
    }

    int column = -1;
};

} // namespace

TEST_F(RowNumberTexts, EachShapeChangeRenumbersInItsOwnUndoEntry)
{
    // Example for the first case: dragging E before A gives E A B C D, so old rows 1, 2, 3 and 5
    // become 2, 3, 4 and 1. B's "1,5" becomes "1,2", C's "1FS+4" becomes "2FS+4", and E's "2,3SS"
    // becomes "3,4SS".
    const struct {
        const char* Name;
        std::function<void(TGanttDataController*, TGanttRow* first)> Change;
        const char* After;
    } cases[] = {
        {"row 5 dragged before row 1", [](TGanttDataController* dc, TGanttRow*) { dc->DragRow_(4, 0); }, "E:3,4SS B:1,2 C:2FS+4"},
        {"row 1 dragged to the end", [](TGanttDataController* dc, TGanttRow*) { dc->DragRow_(0, 5); }, "B:4,5 C:5FS+4 E:1,2SS"},
        {"a row inserted before row 2", [](TGanttDataController* dc, TGanttRow*) { dc->InsertAbsoluteRow(1); },
         "B:1,6 C:1FS+4 E:3,4SS"},
        {"row 2 deleted", [](TGanttDataController* dc, TGanttRow*) { dc->DeleteAbsoluteRow(1); }, "C:1FS+4 E:2SS"},
        {"rows 2 and 3 grouped", [](TGanttDataController* dc, TGanttRow*) { dc->RowsGroup(1, 2); }, "B:1,6 C:1FS+4 E:3,4SS"},
        {"a child added to row 1", [](TGanttDataController* dc, TGanttRow* first) { dc->AddChildRow(first); },
         "B:1,6 C:1FS+4 E:3,4SS"},
    };
    // Each case starts from the same texts (B "1,5", C "1FS+4", E "2,3SS") and an empty undo
    // stack. The single entry checked afterwards therefore holds both the shape change and the
    // renumbering, and one Undo restores texts and outline together.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Set(2, "1,5");
        Set(3, "1FS+4");
        Set(5, "2,3SS");
        undo()->Clear();
        const QString before = Texts();
        c.Change(dc(), chart.GetAbsoluteGanttRow(0));
        EXPECT_EQ(Texts(), QString::fromUtf8(c.After));
        ASSERT_EQ(undo()->UndoStack().size(), 1u);
        undo()->Undo();
        EXPECT_EQ(Texts(), before);
        EXPECT_EQ(Outline(), QStringLiteral("A B C D E"));
    }
}

TEST_F(RowNumberTexts, AnUndoEntryReadsItsCaptionWhenShown)
{
    dc()->DragRow_(0, 3);
    ASSERT_EQ(undo()->UndoStack().size(), 1u);
    // The caption keeps its resource id, rsMoveRow, and its shown text is the resource string for
    // that id.
    const TUndoCaption& caption = undo()->UndoStack().back()->Caption;
    EXPECT_EQ(caption.Id(), TResId::rsMoveRow);
    EXPECT_EQ(caption.Text(), ResStr(TResId::rsMoveRow));
    undo()->Undo();
    // The redo entry keeps the id too.
    EXPECT_EQ(undo()->RedoStack().back()->Caption.Id(), TResId::rsMoveRow);
}
