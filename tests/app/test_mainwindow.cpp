// The main window driven headless: ribbon buttons pressed with QTest, the model checked.

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttindicator.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttextbars.h"
#include "gantttimescale.h"
#include "pertchartview.h"
#include "ganttbarconnections.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "splashscreen_frm.h"
#include <QLabel>
#include "mainwindowtests.h"
#include "ganttresources.h"
#include "messages.h"
#include "messagewatch.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

struct MainWindow : TShownMainWindow {
    // Presses the button with a left mouse click, so the command runs through its signal as a
    // user's click would.
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

} // namespace

TEST_F(MainWindow, StartsWithTheDefaultEmptyProject)
{
    // The number counts the running instances of the program: 1 when it runs alone.
    EXPECT_GE(form->ProjectCounter, 1);
    // The title is "NewProject" followed by the counter, then spaces and the program name.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("NewProject%1        Quorvatel").arg(form->ProjectCounter));
    EXPECT_EQ(form->OpenOrNew, NewGanttFile);
    EXPECT_FALSE(form->Modified());
    EXPECT_FALSE(form->PrintPreviewModified);
    // A new project starts with one row, six columns and an empty undo stack.
    EXPECT_EQ(chart()->AbsoluteRowCount(), 1);
    ASSERT_EQ(chart()->Columns()->Count(), 6);
    const QStringList captions{"Task Name", "Duration", "Predecessors", "Start date", "End date", "Notes"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chart()->Columns()->Items(i)->Caption(), captions[i]);
    EXPECT_EQ(chart()->Columns()->Items(0)->Width(), 235);
    EXPECT_EQ(chart()->IndicatorColumn()->Caption(), QStringLiteral("No"));
    EXPECT_TRUE(chart()->UndoRedoStack()->UndoStack().empty());
    EXPECT_FALSE(form->acUndo->isEnabled());
    // The screenshots record the Start page, then page 1 after it is made active.
    EXPECT_EQ(form->scGPToolPager1->PageCount(), 4);
    EXPECT_EQ(form->scGPToolPager1->PageCaption(0), QStringLiteral("Start"));
    EXPECT_EQ(RibbonCommand(*form, "New_Button")->text(), QStringLiteral("New"));
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window")));
    form->scGPToolPager1->SetActivePageIndex(1);
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-project-tab")));
}

TEST_F(MainWindow, AddRowButtonAddsARowWithOneUndoEntry)
{
    // One click on the add-row button must give exactly one undo entry, an enabled Undo action and
    // one item in the Undo1 history menu.
    click(RibbonCommand(*form, "scButton16"));
    EXPECT_EQ(chart()->AbsoluteRowCount(), 2);
    EXPECT_EQ(chart()->UndoRedoStack()->UndoStack().size(), 1u);
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(form->acUndo->isEnabled());
    EXPECT_EQ(form->Undo1->actions().size(), 1);
}

namespace {

// A window with three rows, each with a task bar; the first row's bar links to the second's.
struct MainWindowProject : MainWindow {
    // Kept so that tests can recolour, select or delete the connection made in SetUp.
    TBarConnection* link = nullptr;
    void SetUp() override
    {
        MainWindow::SetUp();
        TGanttDataController* dc = chart()->DataController();
        dc->AddRow();
        dc->AddRow();
        // Row i gets a bar from start + 2i to start + 2i + 2, so row 0 spans 0 to 2, row 1 spans 2
        // to 4 and row 2 spans 4 to 6.
        const TDateTime start = chart()->GanttChartView()->StartDate();
        for (int i = 0; i < 3; ++i)
            dc->AddTaskBar(start + i * 2, start + i * 2 + 2, chart()->GetAbsoluteGanttRow(i));
        link = dc->AddConnection(bar(0), bar(1), TBarConnectionType::bcFinishToStart, true);
        // The setup edits are cleared from the undo stack and the modified flag, so each test
        // counts only what its own commands record.
        chart()->UndoRedoStack()->Clear();
        form->SetModified(false);
    }
    // Returns the first bar of the given absolute row, the one added in SetUp.
    TGanttBaseBar* bar(int ARow) const { return chart()->GetAbsoluteGanttRow(ARow)->Bar(0); }
    TGanttCell* cell(int ARow, int AColumn) const { return chart()->GetAbsoluteGanttRow(ARow)->Cells(AColumn); }
    size_t undoCount() const { return chart()->UndoRedoStack()->UndoStack().size(); }
    QString lastCaption() const { return chart()->UndoRedoStack()->UndoStack().back()->Caption; }
};

} // namespace

TEST_F(MainWindowProject, FormattingCommandsRecordOneEntryAndMarkModifiedOnlyWithCellsSelected)
{
    // Each case gives the caption expected on the undo entry, the command run on the form, and a
    // check that the cell shows its effect.
    struct Case {
        TResId caption;
        std::function<void(TfrmMain&)> run;
        std::function<bool(const TGanttCell*)> applied;
    };
    const std::vector<Case> cases{
        {TResId::rsUndoCellColor, [](TfrmMain& f) { f.SetCellColor(0x00FF00); }, [](const TGanttCell* c) { return c->Color() == 0x00FF00; }},
        {TResId::rsUndoCellAlignment, [](TfrmMain& f) { QTest::mouseClick(RibbonCommand(f, "scButton20"), Qt::LeftButton); },
         [](const TGanttCell* c) { return c->HorzAlignment() == TCellHorzAlign::chaRight; }},
        {TResId::rsUndoCellAlignment, [](TfrmMain& f) { QTest::mouseClick(RibbonCommand(f, "scButton21"), Qt::LeftButton); },
         [](const TGanttCell* c) { return c->VertAlignment() == TCellVerticalAlign::cvaTop; }},
        {TResId::rsUndoFont, [](TfrmMain& f) { f.SetCellFontName("Courier New"); }, [](const TGanttCell* c) { return c->Font().Name == "Courier New"; }},
        {TResId::rsUndoFontColor, [](TfrmMain& f) { f.SetCellFontColor(0x0000FF); },
         [](const TGanttCell* c) { return c->Font().Color == 0x0000FF; }},
        {TResId::rsUndoFontSize, [](TfrmMain& f) { f.cbFontSize->setCurrentText("15"); f.cbFontSizeChange(); },
         [](const TGanttCell* c) { return c->Font().Size() == 15; }},
        {TResId::rsUndoFontStyle, [](TfrmMain& f) { QTest::mouseClick(RibbonCommand(f, "scButton4"), Qt::LeftButton); },
         [](const TGanttCell* c) { return c->Font().Style.Contains(TFontStyle::fsBold); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ResIdName(c.caption).toStdString());
        // With no selection, each command must record nothing and leave the project unmodified.
        chart()->Selection()->Deselect();
        const size_t before = undoCount();
        c.run(*form);
        EXPECT_EQ(undoCount(), before) << "nothing selected, nothing recorded";
        EXPECT_FALSE(form->Modified());

        // Selects rows 0 to 1 and columns 0 to 1, four cells, which must all change under one undo
        // entry with the case's caption.
        chart()->Selection()->SelectRange(0, 0, 1, 1, TSelectionAddMode::omDefaultSelect);
        c.run(*form);
        ASSERT_EQ(undoCount(), before + 1);
        EXPECT_EQ(lastCaption(), ResStr(c.caption));
        EXPECT_TRUE(form->Modified());
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col)
                EXPECT_TRUE(c.applied(cell(r, col)));
        // Row 2 lies outside the range and must keep its old look.
        EXPECT_FALSE(c.applied(cell(2, 0)));
        // Resets the flag so that the next case's no-selection check starts unmodified.
        form->SetModified(false);
    }
    // Bold toggles off on the second click, whatever the cells had.
    QTest::mouseClick(RibbonCommand(*form, "scButton4"), Qt::LeftButton);
    // The range from the last case is still selected, and that case already made its cells bold.
    EXPECT_FALSE(cell(0, 0)->Font().Style.Contains(TFontStyle::fsBold));
    // Undo gives the cells their look back.
    form->acUndo->trigger();
    EXPECT_TRUE(cell(0, 0)->Font().Style.Contains(TFontStyle::fsBold));
}

TEST_F(MainWindowProject, ClipboardCommandsRecordOnlyWhatChanges)
{
    // Text set directly on the cell records no undo entry, so the counts below come only from copy
    // and paste.
    cell(0, 0)->SetText("Alpha");
    chart()->Selection()->SelectCell(cell(0, 0));
    QTest::mouseClick(RibbonCommand(*form, "scButton40"), Qt::LeftButton);  // copy
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_FALSE(form->Modified());
    // Rows 1 to 2 of column 0: the one copied cell is pasted into both, under a single undo entry.
    chart()->Selection()->SelectRange(1, 0, 2, 0, TSelectionAddMode::omDefaultSelect);
    QTest::mouseClick(RibbonCommand(*form, "scButton43"), Qt::LeftButton);  // paste
    EXPECT_EQ(cell(1, 0)->Text(), "Alpha");
    EXPECT_EQ(cell(2, 0)->Text(), "Alpha");
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(form->Modified());
}

TEST_F(MainWindowProject, CloseAsksToSaveAModifiedProject)
{
    // An unmodified project closes without any question being recorded in messages.
    EXPECT_TRUE(form->close()) << "unmodified: no question";
    EXPECT_TRUE(messages.Asked.isEmpty());
    form->show();
    form->SetModified(true);
    // Cancel keeps the window visible and the project with its three rows.
    messages.Answers = {mrCancel};
    EXPECT_FALSE(form->close());
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_EQ(messages.Asked[0], QStringLiteral("The file has been edited ..\r\rDo you need to save it？"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(chart()->AbsoluteRowCount(), 3);
    // No closes the window without saving.
    messages.Answers = {mrNo};
    EXPECT_TRUE(form->close());
}

TEST_F(MainWindowProject, UndoAndRedoKeepTheColoursOfLinks)
{
    // The colour is set on the link directly, outside the undo stack; undoing and redoing a row
    // added afterwards must not reset it.
    link->SetColor(0x0000FF);
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);  // add row: one entry
    ASSERT_EQ(chart()->AbsoluteRowCount(), 4);
    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 3);
    // The link survives the undo, with its colour.
    ASSERT_EQ(chart()->DataController()->ConnectionsCount(), 1);
    EXPECT_EQ(chart()->DataController()->GetConnection(0)->Color(), TColor(0x0000FF));
    QTest::mouseClick(RibbonCommand(*form, "RedoButton"), Qt::LeftButton);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 4);
    EXPECT_EQ(chart()->DataController()->GetConnection(0)->Color(), TColor(0x0000FF));
}

TEST_F(MainWindowProject, HistoryListsShowTheNewestEntryFirstAndUndoDownToAnEntry)
{
    // Three entries pushed straight onto the stack; the Undo1 menu lists them newest first,
    // numbered from 0.
    for (const char* caption : {"A", "B", "C"})
        chart()->UndoRedoStack()->PushUndo(caption);
    const QList<QAction*> items = form->Undo1->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "(0)  C");
    EXPECT_EQ(items[1]->text(), "(1)  B");
    EXPECT_EQ(items[2]->text(), "(2)  A");
    // Triggering "(1)  B" undoes C and B together, leaving only A and two entries to redo.
    items[1]->trigger();
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(form->Redo1->actions().size(), 2);
    EXPECT_TRUE(form->acRedo->isEnabled());
}

TEST_F(MainWindowProject, ControlZAndControlYUndoAndRedo)
{
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    ASSERT_EQ(chart()->AbsoluteRowCount(), 4);
    // The keys are sent to the form itself, so the shortcuts must reach the undo and redo actions
    // from there.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 3);
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 4);
}

TEST_F(MainWindowProject, NewStartsACleanProjectWithoutUndoHistory)
{
    // A column and a row are added so that the reset has edits and undo history to discard.
    QTest::mouseClick(RibbonCommand(*form, "scButton28"), Qt::LeftButton);  // a seventh column
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    // The counter is read before the reset, because the new title must show the next number.
    const int number = form->ProjectCounter;
    form->ResetToNewProject();
    // The reset project has no rows, unlike the one-row project at start-up, and its default six
    // columns, five time scales and two calendar entries.
    EXPECT_EQ(chart()->AbsoluteRowCount(), 0);
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 0);
    EXPECT_EQ(chart()->Columns()->Count(), 6);
    EXPECT_EQ(chart()->TimeScales()->Count(), 5);
    EXPECT_EQ(chart()->BaseCalendar()->Count(), 2);
    EXPECT_TRUE(chart()->UndoRedoStack()->UndoStack().empty());
    EXPECT_FALSE(form->acUndo->isEnabled());
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(form->OpenOrNew, NewGanttFile);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("NewProject%1        Quorvatel").arg(number + 1));
    // With the history gone, Undo does nothing and the rows stay at 0.
    form->acUndo->trigger();
    EXPECT_EQ(chart()->AbsoluteRowCount(), 0);
}

TEST_F(MainWindowProject, DeleteRowsRefusesWhileADeletedRowCarriesALink)
{
    // Row 2 (index 1) ends the link; a range over two cells of rows 2 and 3 selects them
    // partly, and both would go.
    chart()->Selection()->SelectRow(2);
    // The range is added to the row selection instead of replacing it.
    chart()->Selection()->SelectRange(1, 0, 1, 1, TSelectionAddMode::omAddToSelection);
    // The refusal is shown as a message, answered with OK; no row is deleted.
    messages.Answers = {mrOk};
    QTest::mouseClick(RibbonCommand(*form, "scButton26"), Qt::LeftButton);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 3);
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_EQ(messages.Asked[0], QStringLiteral("This line has a task bar connection! Please delete the connection of this line first!"));

    // With the selection replaced by SelectRow(2) alone, the delete goes through: one row fewer
    // and one undo entry.
    chart()->Selection()->SelectRow(2);
    QTest::mouseClick(RibbonCommand(*form, "scButton26"), Qt::LeftButton);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 2);
    EXPECT_EQ(undoCount(), 1u);
}

TEST_F(MainWindowProject, CommandsWithNothingSelectedSayWhatToSelect)
{
    chart()->Selection()->Deselect();
    // Each row, column, bar and connection command pressed with nothing selected must show exactly
    // one message naming what to select.
    const std::vector<std::pair<QAbstractButton*, QString>> cases{
        {RibbonCommand(*form, "scButton26"), "Please click with the mouse to select an entire row!"},
        {RibbonCommand(*form, "scButton25"), "Please click with the mouse to select an entire row!"},
        {RibbonCommand(*form, "scButton24"), "Please click with the mouse to select an entire row!"},
        {RibbonCommand(*form, "scButton31"), "Please select a column first!"},
        {RibbonCommand(*form, "scButton30"), "Please select a column first!"},
        {RibbonCommand(*form, "scButton29"), "Please select a column first!"},
        {RibbonCommand(*form, "scButton6"), "Please select a task bar first!"},
        {RibbonCommand(*form, "scButton7"), "Please select a connection first!"},
        {RibbonCommand(*form, "scButton5"), "Please click with the mouse to select an entire row!"},
    };
    for (const auto& [button, text] : cases) {
        // Cleared for each button, so that each press must show exactly one message of its own.
        messages.Asked.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(messages.Asked.size(), 1) << button->objectName().toStdString();
        EXPECT_EQ(messages.Asked[0], text);
    }
    // None of these refused commands records an undo entry or marks the project modified.
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_FALSE(form->Modified());
}

TEST_F(MainWindowProject, ColumnCommands)
{
    // A cell of column 2 is selected; insert puts a new column of editor type etAutoStart,
    // captioned "New Column", at index 2.
    chart()->Selection()->SelectCell(cell(0, 2));
    QTest::mouseClick(RibbonCommand(*form, "scButton32"), Qt::LeftButton);  // insert before column 2
    ASSERT_EQ(chart()->Columns()->Count(), 7);
    EXPECT_EQ(chart()->Columns()->Items(2)->PropertySelector(), TGanttColumnEditorType::etAutoStart);
    EXPECT_EQ(chart()->Columns()->Items(2)->Caption(), "New Column");
    EXPECT_TRUE(form->Modified());
    // Moving column 0 right puts the task name column at index 1.
    chart()->Selection()->SelectCell(cell(0, 0));
    QTest::mouseClick(RibbonCommand(*form, "scButton29"), Qt::LeftButton);  // move right
    EXPECT_EQ(chart()->Columns()->Items(1)->PropertySelector(), TGanttColumnEditorType::etTaskName);
}

TEST_F(MainWindowProject, ViewCommandsChangeTheChartAndMarkTheProjectModified)
{
    // Pert1 and Gantt1 act as a pair: checking one unchecks the other.
    RibbonCommand<QAction>(*form, "Pert1")->trigger();
    EXPECT_EQ(chart()->GraphType(), TGraphType::gtPert);
    EXPECT_TRUE(RibbonCommand<QAction>(*form, "Pert1")->isChecked());
    EXPECT_FALSE(RibbonCommand<QAction>(*form, "Gantt1")->isChecked());
    EXPECT_TRUE(form->Modified());
    form->SetModified(false);
    // The week mode is set on both the Gantt view and the AOA view.
    RibbonCommand<QAction>(*form, "Weeks1")->trigger();
    EXPECT_EQ(chart()->GanttChartView()->TimeMode(), TGanttChartTimeMode::tmWeek);
    EXPECT_EQ(chart()->AOAChartView()->TimeMode(), TGanttChartTimeMode::tmWeek);
    EXPECT_TRUE(form->Modified());
    form->SetModified(false);
    RibbonCommand<QAction>(*form, "Hierarchical1")->trigger();
    EXPECT_EQ(chart()->IndicatorColumn()->Numeration(), TRowNumeration::rnHierarchical);
    EXPECT_TRUE(form->Modified());
    form->SetModified(false);
    // dialogs.Input queues "Plan" as the answer of the next input dialog, which becomes the PERT
    // caption.
    TStandardDialogsGuard dialogs;
    dialogs.Input("Plan");
    QTest::mouseClick(RibbonCommand(*form, "scButton36"), Qt::LeftButton);
    EXPECT_EQ(chart()->PertChartView()->PertCaption(), "Plan");
    EXPECT_TRUE(form->Modified());
    // These view commands mark the project modified but record no undo entry.
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(MainWindowProject, BarStyleChoosesTheKindOfDrawnBarsAndNewTextBarsGetTheirDefaults)
{
    // Style index 3 makes new bars drawn with the mouse text bars.
    form->CBBarStyle->setCurrentIndex(3);
    EXPECT_EQ(chart()->GanttChartView()->DragNewBarType(), TCreateNewBarType::nbTextBar);
    form->CBBarStyle->setCurrentIndex(0);
    const TDateTime start = chart()->GanttChartView()->StartDate();
    // A text bar added through the data controller gets the default title and text, and the style
    // box is set back to 3 while the drag type returns to task bars.
    TGanttTextBar* text = chart()->DataController()->AddTextBar(start, start + 3, chart()->GetAbsoluteGanttRow(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Title(), "Textbar");
    EXPECT_EQ(text->Text(), "Quorvatel");
    EXPECT_EQ(form->CBBarStyle->currentIndex(), 3);
    EXPECT_EQ(chart()->GanttChartView()->DragNewBarType(), TCreateNewBarType::nbTaskBar);
}

TEST_F(MainWindowProject, DeleteLinkTouchesThePredecessorCellsOnlyOnceTheLinkIsGone)
{
    // Column 2 is "Predecessors"; row 1 lists row 1 as the start of the link.
    cell(1, 2)->SetText("1");
    chart()->Selection()->SetSelectedConnection(link);
    link->SetSelected(true);
    // The handler cancels the delete, so the link, the predecessor text and the undo stack must
    // all stay as they were.
    chart()->OnBeforeConnectionDelete = [](TBarConnection*, bool& Cancel) { Cancel = true; };
    QTest::mouseClick(RibbonCommand(*form, "scButton7"), Qt::LeftButton);
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 1);
    EXPECT_EQ(cell(1, 2)->Text(), "1") << "a refused delete leaves the predecessors as they were";
    EXPECT_EQ(undoCount(), 0u);

    // Without the handler the delete goes through, the connection selection is cleared, and one
    // undo entry is recorded.
    chart()->OnBeforeConnectionDelete = nullptr;
    QTest::mouseClick(RibbonCommand(*form, "scButton7"), Qt::LeftButton);
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 0);
    EXPECT_EQ(chart()->Selection()->SelectedConnection(), nullptr);
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(form->Modified());
    // Undo brings back the link together with the predecessor text "1".
    form->acUndo->trigger();
    EXPECT_EQ(chart()->DataController()->ConnectionsCount(), 1);
    EXPECT_EQ(cell(1, 2)->Text(), "1");
}

TEST_F(MainWindowProject, ProjectTabControlsChangeBothTimeAxesAndMarkTheProjectModified)
{
    // Setting the spin edit changes the cell width of both time axes at once.
    form->scSpinEdit2->setValue(120);
    EXPECT_EQ(chart()->GanttChartView()->GanttCellWidth(), 120);
    EXPECT_EQ(chart()->AOAChartView()->GanttCellWidth(), 120);
    EXPECT_TRUE(form->Modified());
    form->SetModified(false);
    // Moving the scroll start 40 days earlier must move both views' scroll range start to that
    // date.
    const QDate start = form->DateTimePicker_ScrollRangeStart->date().addDays(-40);
    form->DateTimePicker_ScrollRangeStart->setDate(start);
    EXPECT_EQ(ToQDate(chart()->GanttChartView()->ScrollRangeStart()), start);
    EXPECT_EQ(ToQDate(chart()->AOAChartView()->ScrollRangeStart()), start);
    EXPECT_TRUE(form->Modified());
    // A refresh from the chart changes no value and marks nothing.
    form->SetModified(false);
    // RefreshProjectControls writes the chart's values back into the controls; the change signals
    // that fire must not mark the project modified.
    form->RefreshProjectControls();
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(MainWindowProject, HeaderPressesRememberTheCurrentColumn)
{
    // A press on the header of column 3 stores 3; a press on the indicator column stores -1.
    form->GanttChart1ColumnHeaderMouseDown(chart()->GetGanttColumn(3));
    EXPECT_EQ(form->CurrentColumnIndex, 3);
    form->GanttChart1IndicatorColumnHeaderMouseDown(chart()->IndicatorColumn());
    EXPECT_EQ(form->CurrentColumnIndex, -1);
    // A row passed where a column is expected leaves the stored index at -1.
    form->GanttChart1ColumnHeaderMouseDown(chart()->GetAbsoluteGanttRow(0));  // not a column
    EXPECT_EQ(form->CurrentColumnIndex, -1);
    // A mouse press on a cell of column 4 stores that column's index.
    chart()->Selection()->SelectCell(cell(1, 4));
    form->GanttChart1CellMouseDown(cell(1, 4));
    EXPECT_EQ(form->CurrentColumnIndex, 4);
}

TEST(SplashScreen, ShowsTheStatusLineInTheStoredLanguage)
{
    // The splash window has a fixed size of 526 by 326, and its status line is in the language
    // stored when it opens.
    TfrmSplashScreen splash;
    EXPECT_EQ(splash.size(), QSize(526, 326));
    EXPECT_EQ(splash.Label()->text(), QStringLiteral("The hourglass of time is starting .."));
    EXPECT_TRUE(testutil::SaveScreenshot(&splash, QStringLiteral("splash-window")));
}

// Started as "quorvatel bad.gant" with a damaged file: the splash window steps aside for the
// message, whose OK then closes it, and the program goes on to its window.
TEST(SplashScreen, StepsAsideForAMessageAtStartUp)
{
    // A file holding just "x" and a line break, which cannot be opened as a project.
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.gant"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x\n");
    }
    // The watch records the texts of messages shown during start-up and counts those it found
    // covered or stuck; both counts must be 0.
    TMessageWatch watch(QStringLiteral("start-up-message"));
    auto splash = std::make_unique<TfrmSplashScreen>();
    splash->show();
    // Built with the file as its argument, the main window tries to open it, shows one message
    // starting with the rsOpenDamaged text, and falls back to a new project.
    TfrmMain window(QStringList{bad});
    // The splash is destroyed only after the main window has been built, as at start-up.
    splash.reset();
    ASSERT_EQ(watch.Texts.size(), 1) << watch.Texts.join('|').toStdString();
    EXPECT_TRUE(watch.Texts[0].startsWith(ResStr(TResId::rsOpenDamaged)));
    EXPECT_EQ(watch.Covered, 0);
    EXPECT_EQ(watch.Stuck, 0);
    EXPECT_EQ(window.OpenOrNew, NewGanttFile);
}
