// Each user action in the main window is one change of the model with one undo entry: deleting
// several bars, deleting a link (by ribbon or key), the chart colour commands and the cell,
// row and column formatting. Driven through the window as a user does it.

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttlegend.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "pertchartview.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

// Three rows with a task bar each; the first row's bar links to the second's, and the second
// row's predecessor cell says so.
struct OneAction : TShownMainWindow {
    // Taken again from the data controller in the link test's loop, since each pass deletes the
    // link and undo restores one.
    TBarConnection* link = nullptr;
    // Action text of every OnDataModified call the chart makes after SetUp; tests clear it right
    // before the action they check, so only that action's notices remain.
    QStringList notices;

    // Builds the rows, bars, link and predecessor text first, then empties the undo stack and the
    // modified flag, so that each test starts from zero entries and an unmodified window; the
    // notice handler is wrapped last, so none of this setup lands in notices.
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        TGanttDataController* dc = chart()->DataController();
        dc->AddRow();
        dc->AddRow();
        const TDateTime start = chart()->GanttChartView()->StartDate();
        // Bar i runs from day 3i to day 3i+2 after the view's start (0–2, 3–5, 6–8), so no two
        // bars share a day.
        for (int i = 0; i < 3; ++i)
            dc->AddTaskBar(start + i * 3, start + i * 3 + 2, row(i));
        link = dc->AddConnection(bar(0), bar(1), TBarConnectionType::bcFinishToStart, true);
        // Text and value both say row 1, as the link from the first row's bar would; the link
        // tests expect this text to empty with the link and read "1" again after undo.
        cell(1, 2)->SetText("1");
        cell(1, 2)->SetValue("1");
        chart()->UndoRedoStack()->Clear();
        form->SetModified(false);
        // Listen beside the window's own handler.
        auto windowHandler = chart()->OnDataModified;
        // The earlier handler is captured by value and called after recording, so the window keeps
        // receiving every change notice while this one listens.
        chart()->OnDataModified = [this, windowHandler](TObject* Sender, const QString& Action) {
            notices << Action;
            if (windowHandler)
                windowHandler(Sender, Action);
        };
    }
    TGanttChart* chart() const { return form->GanttChart1; }
    TGanttRow* row(int i) const { return chart()->GetAbsoluteGanttRow(i); }
    TGanttBaseBar* bar(int ARow) const { return row(ARow)->Bar(0); }
    // Row index first, then column index; column 2 of row 1 is the predecessor cell set in SetUp.
    TGanttCell* cell(int ARow, int AColumn) const { return row(ARow)->Cells(AColumn); }
    // SetUp leaves the undo stack at zero, so a test's count equals the entries its own actions
    // made.
    size_t undoCount() const { return chart()->UndoRedoStack()->UndoStack().size(); }
    size_t redoCount() const { return chart()->UndoRedoStack()->RedoStack().size(); }
    void selectLink()
    {
        // Marks the link both in the chart's selection and on the connection itself.
        chart()->Selection()->SetSelectedConnection(link);
        link->SetSelected(true);
    }
};

} // namespace

// Three bars and the link between the first two go in one ribbon command and come back with one
// undo; a cancelled deletion leaves bars, link and stack untouched.
TEST_F(OneAction, DeletingSelectedBarsFromTheRibbonIsOneUndoStep)
{
    for (int i = 0; i < 3; ++i)
        bar(i)->SetSelected(true);
    RibbonCommand(*form, "scButton6")->click();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row(i)->BarCount(), 0);
    // The link from bar 0 to bar 1 goes with its bars, inside the same single entry.
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 0);
    ASSERT_EQ(undoCount(), 1u);
    EXPECT_TRUE(form->Modified());

    form->acUndo->trigger();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row(i)->BarCount(), 1);
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 1);
    // Undo moves the entry off the undo stack, leaving zero.
    EXPECT_EQ(undoCount(), 0u);

    // Refused by the chart's handler: nothing goes, nothing is recorded.
    for (int i = 0; i < 3; ++i)
        bar(i)->SetSelected(true);
    // Cancels every bar, so the command removes none; the handler stays set for the rest of this
    // test.
    chart()->OnBeforeBarDelete = [](TGanttBaseBar*, bool& Cancel) { Cancel = true; };
    RibbonCommand(*form, "scButton6")->click();
    EXPECT_EQ(row(0)->BarCount(), 1);
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(OneAction, RibbonAndDeleteKeyRemoveALinkAlikeWithItsPredecessorText)
{
    struct Way {
        const char* name;
        std::function<void(OneAction&)> remove;
    };
    const std::vector<Way> ways{
        {"ribbon", [](OneAction& t) { RibbonCommand(*t.form, "scButton7")->click(); }},
        {"Delete key",
         [](OneAction& t) {
             t.chart()->Mouse().SetLastHot(nullptr);
             QTest::keyClick(t.chart(), Qt::Key_Delete);
         }},
    };
    // Both ways run in turn on one fixture; after each, undo and the resets at the end of the loop
    // bring back one link, the cell text "1", an empty undo stack and an unmodified window for the
    // next way.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_EQ(chart()->DataController()->ConnectionsCount(), 1);
        // The first pass deleted the link and undo restored one, so the pointer is taken from the
        // controller again rather than kept.
        link = chart()->DataController()->GetConnection(0);
        selectLink();
        notices.clear();
        way.remove(*this);
        EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 0);
        EXPECT_EQ(chart()->Selection()->SelectedConnection(), nullptr);
        EXPECT_EQ(cell(1, 2)->Text(), QString());
        EXPECT_EQ(undoCount(), 1u);
        EXPECT_TRUE(form->Modified());
        EXPECT_FALSE(notices.isEmpty());

        form->acUndo->trigger();
        EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 1);
        EXPECT_EQ(cell(1, 2)->Text(), "1");
        chart()->UndoRedoStack()->Clear();
        form->SetModified(false);
    }
}

TEST_F(OneAction, DeletingALinkInTheNetworkViewIsOneUndoStep)
{
    // Two Gantt links between rows 1 and 2 make one PERT link; deleting it takes both.
    chart()->PertChartView()->SetAutoCreatePertBars(true);
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(chart()->DataController()->AddPertbar(row(i), nullptr), nullptr);
    // A second bar in row 0, from the first bar's end and one day long, is linked to row 1's bar:
    // the rows now have two Gantt links, which the network view shows as its one connection.
    TGanttBaseBar* second = chart()->DataController()->AddTaskBar(bar(0)->EndDate(), bar(0)->EndDate() + 1, row(0));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(chart()->DataController()->AddConnection(second, bar(1), TBarConnectionType::bcFinishToStart, true), nullptr);
    RibbonCommand<QAction>(*form, "Pert1")->trigger();
    ASSERT_EQ(chart()->DataController()->PertConnectionsCount(), 1);
    // Entries made by the setup above are dropped, so the count after the delete is the delete's
    // alone.
    chart()->UndoRedoStack()->Clear();
    TPertBarConnection* pert = chart()->DataController()->GetPertConnection(0);
    chart()->Selection()->SetSelectedConnection(pert);
    pert->SetSelected(true);
    RibbonCommand(*form, "scButton7")->click();
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 0);
    EXPECT_EQ(chart()->Selection()->SelectedConnection(), nullptr);
    EXPECT_EQ(cell(1, 2)->Text(), QString()) << "the predecessors follow the links in every view";
    EXPECT_EQ(undoCount(), 1u);
    form->acUndo->trigger();
    // Undo brings back both Gantt links, not only the one PERT connection.
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 2);
    EXPECT_EQ(cell(1, 2)->Text(), "1");
}

TEST_F(OneAction, ChartColourCommandsAreUndoneAndRedone)
{
    struct Command {
        const char* name;
        QAbstractButton* button;
        std::function<TColor(TGanttChart*)> value;
    };
    const std::vector<Command> commands{
        {"table area", RibbonCommand(*form, "scButton33"), [](TGanttChart* c) { return c->Color(); }},
        {"frame", RibbonCommand(*form, "scButton44"), [](TGanttChart* c) { return c->OptionsView()->GridLineBorderColor(); }},
        {"soft", RibbonCommand(*form, "scButton45"), [](TGanttChart* c) { return c->OptionsView()->GridLineSoftColor(); }},
        {"grid", RibbonCommand(*form, "scButton46"), [](TGanttChart* c) { return c->OptionsView()->GridLineColor(); }},
        {"PERT grid", RibbonCommand(*form, "scButton48"), [](TGanttChart* c) { return c->PertChartView()->PertGridColor(); }},
        {"legend frame", RibbonCommand(*form, "scButton41"), [](TGanttChart* c) { return c->Legend()->BorderColor; }},
        {"legend", RibbonCommand(*form, "scButton42"), [](TGanttChart* c) { return c->Legend()->Color; }},
    };
    // Differs from every colour checked, as the ASSERT_NE below requires, so each command visibly
    // changes its value.
    const TColor picked = 0x123456;
    TStandardDialogsGuard dialogs;
    // Every colour dialog the commands open is answered with picked and accepted, so no dialog
    // shows.
    dialogs.Always(TStdDialogKind::Color, [&](TStdDialogCall& call) {
        call.Color = picked;
        return true;
    });
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const TColor before = command.value(chart());
        ASSERT_NE(before, picked);
        command.button->click();
        EXPECT_EQ(command.value(chart()), picked);
        ASSERT_EQ(undoCount(), 1u);
        EXPECT_TRUE(form->Modified());
        command.button->click();
        EXPECT_EQ(undoCount(), 1u) << "the same colour again changes nothing";

        // Undo, redo and undo again take the value from picked to before, back to picked and back
        // to before; the loop's last two lines reset the stack and the flag for the next command.
        form->acUndo->trigger();
        EXPECT_EQ(command.value(chart()), before);
        EXPECT_EQ(undoCount(), 0u);
        form->acRedo->trigger();
        EXPECT_EQ(command.value(chart()), picked);
        form->acUndo->trigger();
        EXPECT_EQ(command.value(chart()), before);
        chart()->UndoRedoStack()->Clear();
        form->SetModified(false);
    }
    // Undoing another change leaves the colours alone.
    RibbonCommand(*form, "scButton46")->click();
    RibbonCommand(*form, "scButton16")->click();  // add row
    form->acUndo->trigger();
    EXPECT_EQ(chart()->OptionsView()->GridLineColor(), picked);
    // Shows the ribbon page at index 1 for the screenshot.
    form->scGPToolPager1->SetActivePageIndex(1);
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-grid-colour")));
}

TEST_F(OneAction, CellFormattingIsReportedAndRecordsNothingWhenNothingChanges)
{
    struct Case {
        TResId caption;
        std::function<void(TfrmMain&)> run;
    };
    // The two alignment buttons give different alignments under one caption, so the second still
    // changes the cells and adds its own entry.
    const std::vector<Case> cases{
        {TResId::rsUndoCellColor, [](TfrmMain& f) { f.SetCellColor(0x00FF00); }},
        {TResId::rsUndoCellAlignment, [](TfrmMain& f) { RibbonCommand(f, "scButton20")->click(); }},
        {TResId::rsUndoCellAlignment, [](TfrmMain& f) { RibbonCommand(f, "scButton21")->click(); }},
        {TResId::rsUndoFont, [](TfrmMain& f) { f.SetCellFontName("Courier New"); }},
        {TResId::rsUndoFontColor, [](TfrmMain& f) { f.SetCellFontColor(0x0000FF); }},
        {TResId::rsUndoFontSize, [](TfrmMain& f) { f.SetCellFontSize(15); }},
        {TResId::rsUndoFontStyle, [](TfrmMain& f) { f.SetCellFontStyle(TFontStyles{TFontStyle::fsItalic}, true); }},
    };
    // Selects the range from cell (0,0) to (1,1) once; every case formats that same selection.
    chart()->Selection()->SelectRange(0, 0, 1, 1, TSelectionAddMode::omDefaultSelect);
    for (const Case& c : cases) {
        const QString caption = ResStr(c.caption);
        SCOPED_TRACE(caption.toStdString());
        // Taken per case because entries pile up across cases: the fourth case starts with three.
        const size_t before = undoCount();
        notices.clear();
        c.run(*form);
        ASSERT_EQ(undoCount(), before + 1);
        // The newest entry carries the case's caption, and the same text reached the change
        // notices.
        EXPECT_EQ(chart()->UndoRedoStack()->UndoStack().back()->Caption.Text(), caption);
        EXPECT_TRUE(notices.contains(caption));
        c.run(*form);
        EXPECT_EQ(undoCount(), before + 1) << "the cells have that look already";
    }
}

TEST_F(OneAction, RowColourCutAndPasteAreOneStepEachAndOnlyWhenTheyChangeSomething)
{
    const TColor picked = 0x00C0FF;
    TStandardDialogsGuard dialogs;
    dialogs.Always(TStdDialogKind::Color, [&](TStdDialogCall& call) {
        call.Color = picked;
        return true;
    });
    chart()->Selection()->SelectRow(0);
    // Colours the selected row; its cells take the colour too, as the check on cell (0,3) shows,
    // while row 1 keeps its own.
    RibbonCommand(*form, "scButton5")->click();
    EXPECT_EQ(row(0)->Color(), picked);
    EXPECT_EQ(cell(0, 3)->Color(), picked);
    EXPECT_NE(row(1)->Color(), picked);
    ASSERT_EQ(undoCount(), 1u);
    RibbonCommand(*form, "scButton5")->click();
    EXPECT_EQ(undoCount(), 1u);
    // Undo leaves the stack empty again, so the cut below is entry one and the paste entry two.
    form->acUndo->trigger();
    EXPECT_NE(row(0)->Color(), picked);
    EXPECT_NE(cell(0, 3)->Color(), picked);

    cell(0, 0)->SetText("Alpha");
    chart()->Selection()->SelectCell(cell(0, 0));
    RibbonCommand(*form, "Cut_Button")->click();
    EXPECT_EQ(cell(0, 0)->Text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), "Alpha");
    EXPECT_EQ(undoCount(), 1u);
    // Two cells, in rows 1 and 2 of column 0: one paste fills both under a single entry.
    chart()->Selection()->SelectRange(1, 0, 2, 0, TSelectionAddMode::omDefaultSelect);
    RibbonCommand(*form, "scButton43")->click();
    EXPECT_EQ(cell(1, 0)->Text(), "Alpha");
    EXPECT_EQ(cell(2, 0)->Text(), "Alpha");
    EXPECT_EQ(undoCount(), 2u);
    RibbonCommand(*form, "scButton43")->click();
    EXPECT_EQ(undoCount(), 2u) << "pasting what the cells hold changes nothing";
    // The first undo takes back the paste, the second the cut, restoring "Alpha" to row 0 and
    // emptying row 1.
    form->acUndo->trigger();
    form->acUndo->trigger();
    EXPECT_EQ(cell(0, 0)->Text(), "Alpha");
    EXPECT_EQ(cell(1, 0)->Text(), QString());
}

TEST_F(OneAction, InsertedColumnIsMadeWithItsKindAndCaptionInOneStep)
{
    chart()->Selection()->SelectCell(cell(0, 2));
    notices.clear();
    // The column goes in at the selected cell's column, 2, raising the count from 6 to 7 with one
    // notice and one entry.
    RibbonCommand(*form, "scButton32")->click();
    ASSERT_EQ(chart()->Columns()->Count(), 7);
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(form->Modified());
    ASSERT_EQ(notices.size(), 1);
    form->acUndo->trigger();
    EXPECT_EQ(chart()->Columns()->Count(), 6);
    // Checked after redo, so the redone insert must also bring back the new column's kind and
    // caption, not just a column.
    form->acRedo->trigger();
    ASSERT_EQ(chart()->Columns()->Count(), 7);
    EXPECT_EQ(chart()->Columns()->Items(2)->PropertySelector(), TGanttColumnEditorType::etAutoStart);
    EXPECT_EQ(chart()->Columns()->Items(2)->Caption(), "New Column");
}
