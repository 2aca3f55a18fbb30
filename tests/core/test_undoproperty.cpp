// A long random run of user operations on a small project. Every operation that changes the
// model leaves exactly one undo entry and marks the project modified; one that changes
// nothing leaves neither. Undoing everything gives back the start, step by step, and redoing
// everything gives back the end.

#include <gtest/gtest.h>

#include <random>

#include "controllerfixture.h"
#include "ganttresources.h"
#include "messages.h"
#include "modeldigest.h"
#include "dcabars.h"
#include "pertbars.h"
#include "pertchartview.h"

namespace {

using modeldigest::Hash;

// A fixed seed makes the same run repeat on every execution, so a failing step number points at
// the same state each time.
class RandomRun : public ControllerTest {
protected:
    std::mt19937 random{20240521};

    // Returns 0 for an empty range, because a distribution from 0 to -1 is not allowed.
    int Pick(int count) { return count <= 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(random); }
    bool Chance(int percent) { return Pick(100) < percent; }
    // Null when there are no rows; every caller checks for it.
    TGanttRow* AnyRow() { return chart.AbsoluteRowCount() ? chart.AbsoluteRows()[Pick(chart.AbsoluteRowCount())] : nullptr; }
    // A letter from a to f and a digit from 0 to 3: only 24 words, so equal texts, and so filter
    // and sort ties, are common.
    QString Word() { return QString(QChar(u'a' + Pick(6))) + QString::number(Pick(4)); }

    void SelectSomething()
    {
        selection()->Deselect();
        const int rows = chart.VisibleRowCount();
        if (rows == 0)
            return;
        // One to three ranges of up to five visible rows, added to each other; 70% are whole rows,
        // the rest cell ranges from column 0 to a random column.
        const int ranges = 1 + Pick(3);
        for (int i = 0; i < ranges; ++i) {
            const int from = Pick(rows);
            const int to = std::min(rows - 1, from + Pick(4));
            if (Chance(70))
                selection()->SelectRange(from, to, TSelectionAddMode::omAddToSelection);
            else
                selection()->SelectRange(from, 0, to, Pick(chart.Columns()->Count()), TSelectionAddMode::omAddToSelection);
        }
    }

    // Operations 0 to 19; 19 falls to the default case.
    static constexpr int Operations = 20;

    // What the user does before an operation: select the rows it works on.
    void Prepare(int operation)
    {
        // Operations 6, 7, 8 and 19 work on the selection: DeleteSelectedRows, RowsDowngrade,
        // RowsUpgrade and BestFitSelectedRows.
        if (operation == 6 || operation == 7 || operation == 8 || operation == 19)
            SelectSomething();
    }

    // One user operation; its name for failure messages.
    QString Operate(int operation, TScriptedMessageService& answers)
    {
        // Read once before any change, so cases 16 and 17 use the count from before the operation.
        const int columns = chart.Columns()->Count();
        switch (operation) {
        case 0:
            // The cap of 60 keeps the project small enough for the run to stay quick.
            if (chart.AbsoluteRowCount() < 60) {
                // Column 0 may have become automatic: its cells are kept current on every
                // change, so the text is written as an edit is, with its notice.
                TGanttCell* cell = dc()->AddRow()->Cells(0);
                cell->SetText(Word());
                chart.DoDataModified(cell, ResStr(TResId::rsInput));
            }
            // Each case returns its name whether it acted or not; a case that did nothing must
            // leave no entry.
            return "AddRow";
        case 1:
            if (TGanttRow* row = AnyRow())
                dc()->AddChildRow(row);
            return "AddChildRow";
        case 2:
            // The position can equal the row count, so appending is tried too.
            dc()->InsertRow(Pick(chart.RowCount() + 1));
            return "InsertRow";
        case 3:
            if (TGanttRow* row = AnyRow())
                dc()->InsertChildRow(row, Pick(row->ChildCount() + 2) - 1);
            return "InsertChildRow";
        case 4:
            dc()->InsertAbsoluteRow(Pick(chart.AbsoluteRowCount() + 1));
            return "InsertAbsoluteRow";
        case 5:
            // Rows are deleted only while more than 8 remain, and selected rows only above 12, so
            // the project never runs empty.
            if (chart.AbsoluteRowCount() > 8)
                dc()->DeleteRow(AnyRow());
            return "DeleteRow";
        case 6:
            if (chart.AbsoluteRowCount() > 12)
                dc()->DeleteSelectedRows(Chance(50));
            return "DeleteSelectedRows";
        case 7:
            for (int i = 0; i < 3; ++i)
                answers.Answers.push_back(std::vector<int>{mrYes, mrNo, mrYesToAll, mrNoToAll, mrCancel}[Pick(5)]);
            dc()->RowsDowngrade();
            answers.Answers.clear();
            return "RowsDowngrade";
        case 8:
            dc()->RowsUpgrade();
            return "RowsUpgrade";
        case 9:
            // The source runs from -1 and the target up to one past the end, so out-of-range drags
            // are tried.
            dc()->DragRow_(Pick(chart.AbsoluteRowCount() + 1) - 1, Pick(chart.AbsoluteRowCount() + 2));
            return "DragRow_";
        case 10: {
            const int count = chart.AbsoluteRowCount();
            if (count > 1) {
                const int start = Pick(count);
                const int end = std::min(count - 1, start + Pick(3));
                // About one time in five the rows lose their parent instead of getting a random
                // one.
                dc()->RowsChangeParent(start, end, Chance(20) ? nullptr : AnyRow());
            }
            return "RowsChangeParent";
        }
        case 11:
            if (chart.AbsoluteRowCount() > 0) {
                const int start = Pick(chart.AbsoluteRowCount());
                dc()->RowsGroup(start, std::min(chart.AbsoluteRowCount() - 1, start + Pick(3)));
            }
            return "RowsGroup";
        case 12:
            // Pick(3) takes the first three sort orders by their numeric values.
            dc()->SortColumn(Pick(columns), static_cast<TColumnSortOrder>(Pick(3)));
            return "SortColumn";
        case 13: {
            QStringList items;
            for (int i = Pick(4); i > 0; --i)
                items << (Chance(20) ? QString() : Word());
            dc()->ApplyFilter(Pick(columns), items);
            return "ApplyFilter";
        }
        case 14:
            // An edit in place: the editor records the entry, then sets the cell.
            if (TGanttRow* row = AnyRow()) {
                TGanttCell* cell = row->Cells(Pick(row->CellCount()));
                // As the editor does, the entry is recorded before the change and the change
                // reported after it: one entry in all.
                undo()->PushUndo(ResStr(TResId::rsInput));
                if (Chance(70))
                    cell->SetText(Word());
                else
                    cell->SetColor(0x010101 * Pick(200));
                chart.DoDataModified(cell, ResStr(TResId::rsInput));
            }
            return "edit cell";
        case 15:
            // Bars of every kind added, and bars removed.
            if (TGanttRow* row = AnyRow()) {
                // The end is never before the start and may equal it, which gives a bar of zero
                // length.
                const TDateTime start = 45000 + Pick(30);
                const TDateTime end = start + Pick(20);
                switch (Pick(10)) {
                case 0: dc()->AddTaskBar(start, end, row); break;
                case 1: dc()->AddMileStoneBar(start, end, row); break;
                case 2: dc()->AddProgressBar(start, end, row); break;
                case 3: dc()->AddTextBar(start, end, row); break;
                case 4: dc()->AddImageBar(start, end, row); break;
                case 5: dc()->AddShadowTaskBar(start, end, row); break;
                case 6: dc()->AddPertbar(row, nullptr); break;
                case 7: dc()->AddDcabar(row, nullptr); break;
                default:
                    // Pick values 8 and 9 remove a random bar, or the PERT node when the row has
                    // no bars.
                    if (row->BarCount() > 0)
                        dc()->RemoveBar(row->Bar(Pick(row->BarCount())), false);
                    else if (row->PertBar())
                        dc()->RemoveBar(row->PertBar(), false);
                }
            }
            return "bars";
        case 16:
            // Adds a column half the time while there are fewer than five; otherwise deletes one
            // other than column 0, but only while more than two remain.
            if (Chance(50) && columns < 5)
                dc()->AddColumn(static_cast<TGanttColumnEditorType>(Pick(14)))->SetCaption(Word());
            else if (columns > 2)
                dc()->DeleteColumn(1 + Pick(columns - 1));
            return "add or delete column";
        case 17:
            // Both positions go up to the column count, so one past the end is tried.
            dc()->MoveColumn(Pick(columns + 1), Pick(columns + 1));
            return "MoveColumn";
        case 18:
            // A formatting command or a drag records its entry, then changes a bar.
            if (TGanttRow* row = AnyRow(); row && (row->BarCount() > 0 || row->PertBar() || row->DcaBar())) {
                undo()->PushUndo(ResStr(TResId::rsChangeBar));
                TGanttBaseBar* bar = row->BarCount() > 0 ? row->Bar(Pick(row->BarCount())) : nullptr;
                // Without an ordinary bar only the last case runs, and the condition above means
                // it moves the PERT node or the DCA end node, never touching the null bar.
                switch (bar ? Pick(5) : 4) {
                case 0: bar->SetColor(0x010203 * Pick(50)); break;
                case 1: bar->SetLocked(!bar->Locked()); break;
                case 2: bar->EditTextSettings([&](TGanttTextSettings& t) { t.TextTop = Word(); }); break;
                case 3:
                    if (auto* task = dynamic_cast<TGanttTaskBar*>(bar))
                        task->SetProgress(Pick(100));
                    else
                        bar->SetTag(Pick(9));
                    break;
                default:
                    if (row->PertBar())
                        row->PertBar()->SetX(row->PertBar()->X() + 1 + Pick(20));
                    else if (row->DcaBar())
                        row->DcaBar()->DCAEndCircleNode()->SetX(row->DcaBar()->DCAEndCircleNode()->X() + 1);
                    else
                        bar->SetHeight(bar->Height() + 1);
                }
                chart.DoDataModified(row, ResStr(TResId::rsChangeBar));
            }
            return "change bar";
        default:
            dc()->BestFitSelectedRows();
            return "BestFitSelectedRows";
        }
    }
};

} // namespace

TEST_F(RandomRun, UndoingEverythingGivesBackTheStartAndRedoingGivesTheEnd)
{
    TScriptedMessageService answers;
    // The spin column is added before the rows are built, so every row has a cell 1 that is then
    // given a number from 0 to 4.
    chart.Columns()->Add(TGanttColumnEditorType::etSpinEdit)->SetCaption("n");
    Build("a0 b1(c2 d3(e0)) f1 a2 b3(c0) d1");
    for (TGanttRow* row : chart.AbsoluteRows())
        row->Cells(1)->SetText(QString::number(Pick(5)));
    chart.PertChartView()->SetAutoCreatePertBars(true);
    // Clearing the stack puts the setup out of reach of undo, and the large limit means no entry
    // is dropped during 3000 steps.
    undo()->Clear();
    undo()->SetMaxStackSize(1000000);

    // The digest before each recorded operation, and in full the one at the bottom.
    std::vector<QByteArray> before;
    QStringList bottom;
    for (int step = 0; step < 3000; ++step) {
        // Only while there is an entry: about 3% of the steps undo the latest one, which must
        // bring back the hash from before it; popping keeps the hashes and the stack in step.
        if (!before.empty() && Chance(3)) {
            // Now and then an undo in between, which the next operation makes final.
            undo()->Undo();
            ASSERT_EQ(Hash(chart), before.back()) << "undo in between at step " << step;
            before.pop_back();
            continue;
        }
        // Scrolling is not an operation on the model and must record nothing.
        if (Chance(10))
            chart.SetTopRowIndex(Pick(chart.VisibleRowCount()));
        const int chosen = Pick(Operations);
        Prepare(chosen);
        const QByteArray hash = Hash(chart);
        // The full digest is taken only while no entry is recorded, that is for the state at the
        // stack's bottom.
        const QStringList digest = before.empty() ? modeldigest::Digest(chart) : QStringList();
        const size_t entries = undo()->UndoStack().size();
        // Resetting the flag makes Modified afterwards tell about this operation alone.
        chart.SetModified(false);
        const QString operation = Operate(chosen, answers);
        // Without a new entry the model hash and the modified flag must stay as they were;
        // otherwise there must be exactly one new entry and the flag must be set.
        if (undo()->UndoStack().size() == entries) {
            ASSERT_EQ(Hash(chart), hash)
                << operation.toStdString() << " changed the model without an entry at step " << step;
            ASSERT_FALSE(chart.Modified()) << operation.toStdString() << " at step " << step;
        } else {
            ASSERT_EQ(undo()->UndoStack().size(), entries + 1) << operation.toStdString() << " at step " << step;
            ASSERT_TRUE(chart.Modified()) << operation.toStdString() << " at step " << step;
            if (before.empty())
                bottom = digest;
            before.push_back(hash);
        }
    }
    const QStringList end = modeldigest::Digest(chart);
    // Over 1500 kept entries and more than ten rows show the run did real work rather than mostly
    // skipped operations.
    ASSERT_GT(before.size(), 1500u);
    ASSERT_GT(chart.AbsoluteRowCount(), 10);

    // The countdown i-- > 0 walks the unsigned index from the last entry down to 0; each undo must
    // give back the hash from before that operation.
    for (size_t i = before.size(); i-- > 0;) {
        undo()->Undo();
        ASSERT_EQ(Hash(chart), before[i]) << "undo of step " << i;
    }
    // Comparing the full digests shows in readable form where the restored start differs.
    modeldigest::ExpectSame(bottom, modeldigest::Digest(chart), "after undoing everything");
    // Each redo gives back the state the next operation started from; the last one the end.
    for (size_t i = 0; i < before.size(); ++i) {
        undo()->Redo();
        // No hash exists after the last operation; the final redo is checked against the end
        // digest below.
        if (i + 1 < before.size()) {
            ASSERT_EQ(Hash(chart), before[i + 1]) << "redo of step " << i;
        }
    }
    modeldigest::ExpectSame(end, modeldigest::Digest(chart), "after redoing everything");
}
