// A plan edited through the main window as a user edits it (typing into cells, the ribbon, the
// bar dialog, the clipboard, undo) stays right: summaries span their children, links hold,
// typed columns keep values of their type, and every refused value is said.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#include "../core/helperpins.h"
#include "ganttbarbuttons.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "gantthelpers.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "ganttsummarybar.h"
#include "gantttreecelleditor.h"
#include "ganttuicomps.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "pertchartview.h"
#include "projectcommands.h"
#include "propertydialogs.h"
#include "standarddialogs.h"
#include "taskbaredit_frm.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

// The members are initialised in declaration order, so the German locale is pinned and the message
// service is in place before the window is built. The locale is why dates are typed as
// "15.12.2026". Messages land in messages.Asked, and the saved files go into dir, which is removed
// along with the fixture.
struct MainWindowSchedule : ::testing::Test {
    TPinnedLocale pin{"de_DE"};
    TScriptedMessageService messages;
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>();

    void SetUp() override { ShowAtTestSize(*form); }

    TGanttChart* chart() const { return form->GanttChart1; }
    TGanttDataController* dc() const { return chart()->DataController(); }
    TGanttRow* row(int i) const { return chart()->GetAbsoluteGanttRow(i); }
    int column(ET kind) const { return ColumnOfKind(chart(), kind); }
    TGanttCell* cell(int r, ET kind) const { return row(r)->GetGanttCell(column(kind)); }
    TGanttBaseBar* bar(int r) const { return row(r)->GetBar(0); }
    // Tests compare this count before and after an action to show that the action made exactly one
    // undo entry, or none when it was refused.
    size_t undoCount() const { return chart()->UndoRedoStack()->UndoStack().size(); }
    TGanttTreeCellEditor* editor() const { return chart()->TreeCellEditor(); }

    // Selects the cell and types the text over it as a user does: the first key opens the
    // in-place editor, the rest go into it; Enter posts unless AEnter is false.
    void Type(int r, ET kind, const QString& text, bool AEnter = true)
    {
        TypeIntoCell(chart(), cell(r, kind), text, AEnter);
    }

    // "Phase" holding A (5 days) and B (3 days), typed and indented from the ribbon.
    void PhaseWithTwoTasks()
    {
        // Two clicks of scButton16 must leave three rows, as the ASSERT below checks.
        QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
        QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
        ASSERT_EQ(chart()->AbsoluteRowCount(), 3);
        Type(0, ET::etTaskName, QStringLiteral("Phase"));
        Type(1, ET::etTaskName, QStringLiteral("A"));
        // Typing a duration gives row 1 a bar; the ASSERT_NE checks below confirm that A and B
        // both have one.
        Type(1, ET::etAutoDuration, QStringLiteral("5"));
        Type(2, ET::etTaskName, QStringLiteral("B"));
        Type(2, ET::etAutoDuration, QStringLiteral("3"));
        // Rows 1 and 2 are selected together, so a single indent puts both under row 0, which then
        // gets a summary bar.
        chart()->Selection()->SelectRange(1, 2, TSelectionAddMode::omDefaultSelect);
        QTest::mouseClick(RibbonCommand(*form, "scButton24"), Qt::LeftButton);  // indent
        ASSERT_EQ(row(1)->Level(), 1);
        ASSERT_EQ(row(2)->Level(), 1);
        ASSERT_NE(row(0)->GetSummaryBar(), nullptr);
        ASSERT_NE(bar(1), nullptr);
        ASSERT_NE(bar(2), nullptr);
        // An empty Asked shows that every typed value was taken without a message.
        ASSERT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
    }

    // The summary of row r spans exactly the bars of its children.
    void ExpectSpansChildren(int r) const
    {
        // The start is the earliest and the end the latest over the first bar of each direct
        // child, and children without a bar are skipped. For example, child bars spanning 1..6 and
        // 6..9 require a summary spanning 1..9. A date of 0 marks that no start has been taken
        // yet.
        const TGanttSummaryBar* summary = row(r)->GetSummaryBar();
        ASSERT_NE(summary, nullptr);
        TDateTime first = 0, last = 0;
        for (int i = 0; i < row(r)->ChildCount(); ++i) {
            const TGanttRow* child = row(r)->Child(i);
            const TGanttBaseBar* b = child->GetBar(0);
            if (!b)
                continue;
            first = first == 0 ? b->StartDate() : std::min(first, b->StartDate());
            last = std::max(last, b->GetEndDate());
        }
        EXPECT_DOUBLE_EQ(summary->StartDate(), first);
        EXPECT_DOUBLE_EQ(summary->GetEndDate(), last);
    }

    // The guard answers the save dialog with path before SaveAs_Button opens it. The path is
    // returned so the test can reopen the file.
    QString Save(const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        TStandardDialogsGuard dialogs;
        dialogs.SaveFile(path);
        QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
        return path;
    }
};

// The rows, bars, links and cells of the chart, one line each, for comparing two models.
QStringList Outline(TGanttChart* chart)
{
    QStringList lines;
    for (int r = 0; r < chart->AbsoluteRowCount(); ++r) {
        const TGanttRow* row = chart->GetAbsoluteGanttRow(r);
        // Rows are numbered from 1, as the grid shows them, followed by their level, so the second
        // row at level 1 reads "2 L1".
        QString line = QStringLiteral("%1 L%2").arg(r + 1).arg(row->Level());
        for (int c = 0; c < row->CellCount(); ++c)
            line += QStringLiteral(" |") + row->GetGanttCell(c)->Text();
        for (int b = 0; b < row->BarCount(); ++b) {
            const TGanttBaseBar* bar = row->GetBar(b);
            // Each bar shows its type and its dates to four decimals. A step of 0.0001 day is 8.64
            // seconds, so a shift of under about 4 seconds changes no digit.
            line += QStringLiteral(" [%1 %2..%3]")
                        .arg(static_cast<int>(bar->BarType()))
                        .arg(bar->StartDate(), 0, 'f', 4)
                        .arg(bar->GetEndDate(), 0, 'f', 4);
        }
        lines << line;
    }
    TGanttDataController* dc = chart->DataController();
    for (int i = 0; i < dc->ConnectionsCount(); ++i) {
        const TBarConnection* link = dc->GetConnection(i);
        const TGanttBaseBar* from = link->BarFrom();
        const TGanttBaseBar* to = link->BarTo();
        // Link ends are given by the row numbers shown in the grid. An end with no bar, or a bar
        // with no row, prints as 0.
        lines << QStringLiteral("link %1 -> %2 type %3 lag %4")
                     .arg(from && from->Row() ? from->Row()->AbsoluteIndex() + 1 : 0)
                     .arg(to && to->Row() ? to->Row()->AbsoluteIndex() + 1 : 0)
                     .arg(static_cast<int>(link->ConnectionType()))
                     .arg(link->MinDistance());
    }
    return lines;
}

} // namespace

// Typing "2" into B's predecessor cell names the row shown as 2, which is A. B then starts at A's
// end, and the summary grows past A's end, all in one undo entry. Undo and redo each restore a
// whole state, and reopening the saved file gives the same outline.
TEST_F(MainWindowSchedule, ATypedPredecessorMovesTheTaskAndItsSummaryInOneStepThatIsSavedAsShown)
{
    PhaseWithTwoTasks();
    const TDateTime aEnd = bar(1)->GetEndDate();
    const TDateTime oldSpanEnd = row(0)->GetSummaryBar()->GetEndDate();
    // The summary ends where A ends: the 5-day A outlasts the 3-day B while no link exists.
    ASSERT_DOUBLE_EQ(oldSpanEnd, aEnd);
    const size_t before = undoCount();

    Type(2, ET::etBeforeWork, QStringLiteral("2"));
    ASSERT_EQ(dc()->ConnectionsCount(), 1);
    EXPECT_DOUBLE_EQ(bar(2)->StartDate(), aEnd);
    ExpectSpansChildren(0);
    EXPECT_GT(row(0)->GetSummaryBar()->GetEndDate(), oldSpanEnd);
    // Once B ends last, Phase's end cell shows the same text as B's.
    EXPECT_EQ(cell(0, ET::etAutoEnd)->Text(), cell(2, ET::etAutoEnd)->Text());
    EXPECT_EQ(undoCount(), before + 1);
    EXPECT_TRUE(messages.Asked.isEmpty());

    // Undo and redo give back both states whole.
    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    EXPECT_EQ(dc()->ConnectionsCount(), 0);
    EXPECT_DOUBLE_EQ(row(0)->GetSummaryBar()->GetEndDate(), oldSpanEnd);
    ExpectSpansChildren(0);
    QTest::mouseClick(RibbonCommand(*form, "RedoButton"), Qt::LeftButton);
    EXPECT_EQ(dc()->ConnectionsCount(), 1);
    ExpectSpansChildren(0);

    const QStringList saved = Outline(chart());
    const QString path = Save("phase.gant");
    // A window built with the path opens that file, so its outline can be set against the one
    // taken just before saving.
    TfrmMain reopened({path});
    EXPECT_EQ(Outline(reopened.GanttChart1), saved);
}

// In the bar dialog, A's end is moved three days later and OK is pressed. B, linked after A, must
// move to A's new end, end later than before and show a new start text, and the summary must still
// span both. The whole change is one undo entry that restores the outline taken before the dialog.
TEST_F(MainWindowSchedule, ALaterEndInTheBarDialogPushesTheSuccessorAndGrowsTheSummary)
{
    PhaseWithTwoTasks();
    Type(2, ET::etBeforeWork, QStringLiteral("2"));
    ASSERT_EQ(dc()->ConnectionsCount(), 1);
    const TDateTime aStart = bar(1)->StartDate();
    const TDateTime aEnd = bar(1)->GetEndDate();
    const TDateTime bStart = bar(2)->StartDate();
    const TDateTime bEnd = bar(2)->GetEndDate();
    const QString bStartText = cell(2, ET::etAutoStart)->Text();
    const QStringList beforeDialog = Outline(chart());
    const size_t before = undoCount();

    // The end three days later, then OK, as the user does in the dialog.
    TDialogRunnerGuard runner([](QDialog* d) {
        // If any other dialog shows up, the cast yields null, the EXPECT fails and the dialog is
        // cancelled.
        auto* dialog = dynamic_cast<TfrmTaskBarEdit*>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return static_cast<int>(mrCancel);
        dialog->DateTimePicker_End->SetDay(dialog->DateTimePicker_End->Date() + 3);
        EXPECT_TRUE(testutil::SaveScreenshot(dialog, QStringLiteral("task-bar-dialog-later-end")));
        return dialog->PressOK() ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
    });
    form->EditBar(bar(1));

    EXPECT_DOUBLE_EQ(bar(1)->StartDate(), aStart);
    EXPECT_GT(bar(1)->GetEndDate(), aEnd);
    // The successor starts where its predecessor now ends and keeps its working duration.
    EXPECT_DOUBLE_EQ(bar(2)->StartDate(), bar(1)->GetEndDate());
    EXPECT_GT(bar(2)->StartDate(), bStart);
    EXPECT_GT(bar(2)->GetEndDate(), bEnd);
    ExpectSpansChildren(0);
    EXPECT_NE(cell(2, ET::etAutoStart)->Text(), bStartText);
    EXPECT_EQ(undoCount(), before + 1);
    EXPECT_TRUE(form->Modified());
    chart()->Repaint();
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-dialog-pushed-successor")));

    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    EXPECT_EQ(Outline(chart()), beforeDialog);
}

// Copying after Select All puts only the first cell's text, "Phase", on the clipboard. Pasting it
// over row 2 draws one message naming the text and leaves the outline and the undo stack
// untouched. Each value after that is pasted into one cell of the column's type and makes one
// entry.
TEST_F(MainWindowSchedule, PastedTextIsReadByEachColumnAsATypedValueOrRefusedOnce)
{
    PhaseWithTwoTasks();
    const QStringList beforePaste = Outline(chart());
    const size_t before = undoCount();

    // Select all, Copy: the first cell's text, "Phase"; then one row, Paste.
    chart()->Selection()->SelectAll();
    QTest::mouseClick(RibbonCommand(*form, "scButton40"), Qt::LeftButton);
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("Phase"));
    chart()->Selection()->SelectRow(2);
    QTest::mouseClick(RibbonCommand(*form, "scButton43"), Qt::LeftButton);
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked[0].contains(QStringLiteral("Phase")));
    EXPECT_EQ(Outline(chart()), beforePaste);
    EXPECT_EQ(undoCount(), before);

    // Values of the column's type are taken as typed: the bars follow, with their summary.
    struct Case {
        ET Kind;
        QString Text;
    };
    // The cases run in order, so the checks after the loop see the last duration ("2w", shown as
    // "2 weeks") and the last start. A's end text is read once, when the vector is built.
    const std::vector<Case> cases{{ET::etAutoDuration, QStringLiteral("8 days")},
                                  {ET::etAutoDuration, QStringLiteral("2w")},
                                  {ET::etAutoStart, cell(1, ET::etAutoEnd)->Text()},
                                  {ET::etAutoStart, QStringLiteral("15.12.2026")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        messages.Asked.clear();
        const size_t entries = undoCount();
        QApplication::clipboard()->setText(c.Text);
        chart()->Selection()->SelectCell(cell(2, c.Kind));
        QTest::mouseClick(RibbonCommand(*form, "scButton43"), Qt::LeftButton);
        EXPECT_TRUE(messages.Asked.isEmpty());
        EXPECT_EQ(undoCount(), entries + 1);
        ExpectSpansChildren(0);
    }
    EXPECT_DOUBLE_EQ(bar(2)->StartDate(), EncodeDate(2026, 12, 15));
    EXPECT_EQ(cell(2, ET::etAutoDuration)->Text(), QStringLiteral("2 weeks"));
}

TEST_F(MainWindowSchedule, RefusedDurationsAreSaidAndTypingReplacesADate)
{
    PhaseWithTwoTasks();
    const QString duration = cell(1, ET::etAutoDuration)->Text();
    const QStringList before = Outline(chart());
    const size_t entries = undoCount();
    // Each refused value draws one message that quotes it, and leaves the editor open. Escape then
    // brings back the old duration with no change to the model or the undo stack.
    for (const char* typed : {"abc", "-3"}) {
        SCOPED_TRACE(typed);
        messages.Asked.clear();
        Type(1, ET::etAutoDuration, QString::fromLatin1(typed));
        ASSERT_EQ(messages.Asked.size(), 1);
        EXPECT_TRUE(messages.Asked[0].contains(QString::fromLatin1(typed)));
        // The editor stays open for a correction; Esc keeps the old value.
        ASSERT_TRUE(editor()->Active());
        QTest::keyClick(KeysOf(editor()->CellEditor), Qt::Key_Escape);
        EXPECT_EQ(cell(1, ET::etAutoDuration)->Text(), duration);
        EXPECT_EQ(Outline(chart()), before);
        EXPECT_EQ(undoCount(), entries);
    }

    // 0 days is the shortest task the schedule knows: one day.
    messages.Asked.clear();
    Type(1, ET::etAutoDuration, QStringLiteral("0"));
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_EQ(cell(1, ET::etAutoDuration)->Text(), QStringLiteral("1 day"));
    ExpectSpansChildren(0);

    // A date typed into a date cell replaces the date there.
    Type(1, ET::etAutoStart, QStringLiteral("15.12.2026"));
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(bar(1)->StartDate(), EncodeDate(2026, 12, 15));
    ExpectSpansChildren(0);
}

// form.reset destroys the first window before a second one opens the saved file. The title set by
// the user must survive the first show and every language switch. The subtitle is set to the
// default resource text, so it must follow the language.
TEST_F(MainWindowSchedule, TheUsersPertTitleSurvivesTheFirstShowAndLanguageSwitches)
{
    chart()->PertChartView()->SetPertCaption(QStringLiteral("Release network"));
    const QString path = Save("titled.gant");
    form.reset();

    TfrmMain opened({path});
    opened.show();
    QApplication::processEvents();
    EXPECT_EQ(opened.GanttChart1->PertChartView()->PertCaption(), QStringLiteral("Release network"));
    // A language switch re-captions the window but keeps the user's title; a default title
    // follows the language.
    opened.GanttChart1->PertChartView()->SetPertSubCaption(ResStr(TResId::rsPertSubtitle));
    ASSERT_TRUE(SetLanguage(5));
    opened.LocalizeDlg();
    EXPECT_EQ(opened.GanttChart1->PertChartView()->PertCaption(), QStringLiteral("Release network"));
    // ResStr is evaluated after the switch, so the expected subtitle is the default text in the
    // new language.
    EXPECT_EQ(opened.GanttChart1->PertChartView()->PertSubCaption(), ResStr(TResId::rsPertSubtitle));
    SetLanguage(EnglishLanguageIndex);
    opened.LocalizeDlg();
    EXPECT_EQ(opened.GanttChart1->PertChartView()->PertCaption(), QStringLiteral("Release network"));
}

// The test searches the 1440 minutes of one day, stopping at the first moment whose time stamp has
// bit 31 of its low 32 bits set. Started at that moment with a file, the window must keep
// ProjectCounter non-negative, and New must give a title with no minus sign.
TEST_F(MainWindowSchedule, ANewProjectAfterAStartWithAFileHasANumberWithoutSign)
{
    const QString path = Save("start.gant");
    form.reset();
    // A moment whose time stamp has the high bit of its low 32 bits set.
    QDateTime moment;
    for (int minute = 0; minute < 24 * 60 && !moment.isValid(); ++minute) {
        const QDateTime candidate(QDate(2026, 12, 13), QTime(minute / 60, minute % 60));
        TPinnedClock clock(candidate);
        // The cast to uint32_t keeps the low 32 bits, and reading them as int32_t is negative
        // exactly when bit 31 is set: 0x80000000 reads as -2147483648.
        if (static_cast<int32_t>(static_cast<uint32_t>(NewTimeStampID())) < 0)
            moment = candidate;
    }
    ASSERT_TRUE(moment.isValid());
    TPinnedClock clock(moment);
    TfrmMain opened({path});
    EXPECT_GE(opened.ProjectCounter, 0);
    QTest::mouseClick(RibbonCommand(opened, "New_Button"), Qt::LeftButton);
    EXPECT_TRUE(opened.windowTitle().startsWith(QStringLiteral("NewProject"))) << opened.windowTitle().toStdString();
    EXPECT_FALSE(opened.windowTitle().contains(u'-')) << opened.windowTitle().toStdString();
    // The largest number is followed by 1, not by a negative one.
    EXPECT_EQ(TProjectCommands::NextProjectNumber(std::numeric_limits<int>::max()), 1);
}

TEST_F(MainWindowSchedule, ASmallPlanWalkedThroughTheWindowUndoesStepByStepAndReopensAsSaved)
{
    // states[0] is the outline before any step. Each of the 14 steps adds the outline after it, so
    // states ends with 15 entries.
    std::vector<QStringList> states{Outline(chart())};
    // Every user action is one undo entry; the state after it is kept for the way back.
    const auto step = [&](const char* what, const std::function<void()>& action) {
        SCOPED_TRACE(what);
        const size_t entries = undoCount();
        action();
        EXPECT_EQ(undoCount(), entries + 1);
        EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
        states.push_back(Outline(chart()));
    };
    for (int i = 0; i < 3; ++i)
        step("add row", [&] { QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton); });
    ASSERT_EQ(chart()->AbsoluteRowCount(), 4);
    const char* names[] = {"Phase", "A", "B", "C"};
    for (int r = 0; r < 4; ++r)
        step(names[r], [&] { Type(r, ET::etTaskName, QString::fromLatin1(names[r])); });
    const char* days[] = {"5", "3", "2"};
    // The durations go to rows 1, 2 and 3 as 5, 3 and 2 days, through days[r - 1].
    for (int r = 1; r < 4; ++r)
        step(days[r - 1], [&] { Type(r, ET::etAutoDuration, QString::fromLatin1(days[r - 1])); });
    step("indent", [&] {
        chart()->Selection()->SelectRange(1, 2, TSelectionAddMode::omDefaultSelect);
        QTest::mouseClick(RibbonCommand(*form, "scButton24"), Qt::LeftButton);
    });
    ASSERT_NE(row(0)->GetSummaryBar(), nullptr);
    // "2" names A, the row shown as 2.
    step("typed predecessor", [&] { Type(2, ET::etBeforeWork, QStringLiteral("2")); });
    EXPECT_DOUBLE_EQ(bar(2)->StartDate(), bar(1)->GetEndDate());
    ExpectSpansChildren(0);

    // A narrower grid leaves room beside B's end for its link button.
    form->scSpinEdit1->setValue(300);
    // The width change above is made outside step, so it is neither counted as an undo entry nor
    // recorded in states.
    step("drawn link", [&] {
        // From the link button at B's end onto C, with the mouse.
        const QPoint press = ShowLinkButton(chart(), bar(2), TBarButtonOperation::bboConnectionFromEnd);
        // A null point means no link button was shown. The ASSERT then leaves only the lambda, and
        // step reports the missing undo entry.
        ASSERT_FALSE(press.isNull());
        // Onto C's start: a finish-to-start link.
        const QPoint onto(PaintedBar(bar(3)).Rect.Left + 3, CenterOf(PaintedBar(bar(3)).Rect).y());
        QTest::mouseMove(chart(), press);
        QTest::mousePress(chart(), Qt::LeftButton, {}, press);
        QTest::mouseMove(chart(), (press + onto) / 2);
        QTest::mouseMove(chart(), onto);
        QTest::mouseRelease(chart(), Qt::LeftButton, {}, onto);
    });
    ASSERT_EQ(dc()->ConnectionsCount(), 2);
    EXPECT_EQ(dc()->GetConnection(1)->ConnectionType(), TBarConnectionType::bcFinishToStart);
    EXPECT_DOUBLE_EQ(bar(3)->StartDate(), bar(2)->GetEndDate());
    // C's predecessor cell shows "3", the number B is shown under.
    EXPECT_EQ(cell(3, ET::etBeforeWork)->Text(), QStringLiteral("3"));

    step("dialog", [&] {
        TDialogRunnerGuard runner([](QDialog* d) {
            auto* dialog = dynamic_cast<TfrmTaskBarEdit*>(d);
            if (!dialog)
                return static_cast<int>(mrCancel);
            dialog->DateTimePicker_End->SetDay(dialog->DateTimePicker_End->Date() + 2);
            return dialog->PressOK() ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
        });
        form->EditBar(bar(1));
    });
    // The change ran down the chain: A, then B, then C.
    EXPECT_DOUBLE_EQ(bar(2)->StartDate(), bar(1)->GetEndDate());
    EXPECT_GE(bar(3)->StartDate(), bar(2)->GetEndDate());
    ExpectSpansChildren(0);
    chart()->Repaint();
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-small-plan")));

    const QStringList final = Outline(chart());
    // Each undo must give back the outline before the step it undoes. The loop walks from the last
    // state down to states[0], the empty start.
    for (size_t i = states.size() - 1; i > 0; --i) {
        SCOPED_TRACE(i);
        QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
        EXPECT_EQ(Outline(chart()), states[i - 1]);
    }
    // One redo per step, 14 in all, must bring back the final outline.
    for (size_t i = 1; i < states.size(); ++i)
        QTest::mouseClick(RibbonCommand(*form, "RedoButton"), Qt::LeftButton);
    EXPECT_EQ(Outline(chart()), final);

    const QString path = Save("plan.gant");
    TfrmMain reopened({path});
    EXPECT_EQ(Outline(reopened.GanttChart1), final);
}
