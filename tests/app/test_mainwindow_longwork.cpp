// Long work in the main window: a paste into thousands of rows and the open of a large
// project show their progress, and a cancel from the progress leaves the project as it was.

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttdatacontroller.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "imagelist.h"
#include "mainwindowtests.h"
#include "messagewatch.h"
#include "menu_file_frm.h"
#include "plannernetwork.h"
#include "progresswatch.h"
#include "projectfiletests.h"
#include "projectcommands.h"
#include "standarddialogs.h"

namespace {

using ET = TGanttColumnEditorType;

// A project of 3000 planned tasks saved as APath, its document changed by ADamage when given.
void SavePlannerProject(const QString& APath, const std::function<void(QByteArray&)>& ADamage = {})
{
    TImageList images;
    TGanttChart source;
    plannernet::Build(source, 3000);
    QByteArray document = TGanttProjectFile(&source, &images).WriteDocument();
    if (ADamage)
        ADamage(document);
    WriteFileBytes(APath, PackedProject(document));
}

struct MainWindowLongWork : TShownMainWindow {
    // The document a save would write now.
    QByteArray Document() { return form->ProjectFile().WriteDocument(); }

    // Selects the cells of the first column of AKind in every row as a user does: a click on
    // the first row's cell, a scroll to the end and a click with Shift on the last row's cell.
    void SelectWholeColumn(ET AKind)
    {
        const int column = ColumnOfKind(chart(), AKind);
        ASSERT_GE(column, 0);
        const auto clickCell = [&](int ARow, Qt::KeyboardModifiers AModifiers) {
            chart()->Repaint();
            const TGanttCell* cell = chart()->GetAbsoluteGanttRow(ARow)->GetGanttCell(column);
            const QPoint centre = PaintedCellRect(cell->Owner(), cell).ToQRect().center();
            QTest::mouseMove(chart(), centre);  // the press acts on what the pointer hovers
            QTest::mouseClick(chart(), Qt::LeftButton, AModifiers, centre);
        };
        clickCell(0, {});
        const int last = chart()->AbsoluteRowCount() - 1;
        chart()->SetTopRowIndex(last - 3);
        clickCell(last, Qt::ShiftModifier);
        ASSERT_EQ(chart()->Selection()->SelectedCells().size(), static_cast<size_t>(last + 1));
    }

    // Copies AText and pastes it into the first task-name cell: one undo entry, so that the
    // stack the tests compare is not empty.
    void PasteIntoFirstName(const QString& AText)
    {
        QApplication::clipboard()->setText(AText);
        TGanttRow* first = chart()->GetAbsoluteGanttRow(0);
        chart()->Selection()->SelectCell(first->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName)));
        QTest::mouseClick(RibbonCommand(*form, "scButton43"), Qt::LeftButton);
    }

    // Saves the project of 3000 planned tasks in ADir as the file ADialogs gives every open
    // dialog, shows progress from the start, and leaves the open project modified, with one
    // undo entry. Returns the file's path.
    QString PlannerProjectToOpen(const QTemporaryDir& ADir, TStandardDialogsGuard& ADialogs)
    {
        const QString path = ADir.filePath(QStringLiteral("plan.gant"));
        SavePlannerProject(path);
        ADialogs.Always(TStdDialogKind::OpenFile, [path](TStdDialogCall& call) {
            call.Text = path;
            return true;
        });
        form->ProgressAfterMs = 0;
        PasteIntoFirstName(QStringLiteral("Draft"));
        return path;
    }
};

}  // namespace

TEST_F(MainWindowLongWork, APasteIntoThousandsOfRowsShowsItsProgressAndCancelsBackToTheProject)
{
    // Tasks without links, so that each pasted start moves one bar.
    {
        TGanttDataController* dc = chart()->DataController();
        TChartUpdateGuard update(chart());
        TUndoBlockGuard undo(chart()->UndoRedoStack());
        const TDateTime start = EncodeDate(2026, 1, 5);
        for (int i = 0; i < 2000; ++i)
            dc->AddTaskBar(start + i % 50, start + i % 50 + 3, dc->AddRow());
    }
    chart()->UndoRedoStack()->Clear();
    PasteIntoFirstName(QStringLiteral("Kick-off"));
    ASSERT_EQ(chart()->UndoRedoStack()->UndoStack().size(), 1u);
    form->ProgressAfterMs = 0;
    const QByteArray before = Document();
    const QStringList stacks = UndoStacks(chart());

    // Every row's start moves to the pasted date; Cancel once the progress has moved on.
    QApplication::clipboard()->setText(QStringLiteral("15.12.2026"));
    SelectWholeColumn(ET::etAutoStart);
    {
        TProgressWatch watch(*form, QStringLiteral("main-window-paste-progress"), [&] {
            return form->findChild<QProgressDialog*>()->value() > 0;
        });
        QTest::mouseClick(RibbonCommand(*form, "scButton43"), Qt::LeftButton);
        ASSERT_TRUE(watch.Pressed);
    }
    EXPECT_TRUE(Document() == before) << "the cancelled paste changed the project";
    EXPECT_EQ(UndoStacks(chart()), stacks);
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_FALSE(form->findChild<QProgressDialog*>());

    // Not cancelled, the same paste is one undo entry, which takes all of it back.
    {
        TProgressWatch watch(*form, QStringLiteral("main-window-paste-progress"));
        QTest::mouseClick(RibbonCommand(*form, "scButton43"), Qt::LeftButton);
        EXPECT_TRUE(watch.Shown);
    }
    EXPECT_DOUBLE_EQ(chart()->GetAbsoluteGanttRow(chart()->AbsoluteRowCount() - 1)->GetBar(0)->StartDate(),
                     EncodeDate(2026, 12, 15));
    ASSERT_EQ(chart()->UndoRedoStack()->UndoStack().size(), 2u);
    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    EXPECT_TRUE(Document() == before) << "undo did not take the paste back";
}

TEST_F(MainWindowLongWork, AnOpenCancelledFromItsProgressLeavesTheOpenProjectAsItWas)
{
    QTemporaryDir dir;
    TStandardDialogsGuard dialogs;
    const QString path = PlannerProjectToOpen(dir, dialogs);
    const QByteArray before = Document();
    const QStringList stacks = UndoStacks(chart());
    const QString caption = form->windowTitle();

    form->frmMenu_File()->OpenFile(path);  // opened before: first in the recent files
    for (const bool recent : {false, true}) {
        SCOPED_TRACE(recent ? "recent file" : "Open");
        messages.Asked.clear();
        messages.Answers = {mrNo};  // do not save the changes
        TProgressWatch watch(*form, QStringLiteral("main-window-open-progress"), [] { return true; });
        if (recent) {
            QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
            QListWidget* list = form->frmMenu_File()->RecentMenu();
            ASSERT_TRUE(list->isVisible());
            ASSERT_EQ(form->frmMenu_File()->RecentPath(0), path);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        } else {
            QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
        }
        ASSERT_TRUE(watch.Pressed);
        EXPECT_EQ(messages.Asked.size(), 1);  // only the save question
        EXPECT_TRUE(Document() == before) << "the cancelled open changed the project";
        EXPECT_EQ(UndoStacks(chart()), stacks);
        EXPECT_TRUE(form->Modified());
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_FALSE(form->findChild<QProgressDialog*>());
    }

    // Left to run, the open shows its progress and replaces the project.
    messages.Answers = {mrNo};
    TProgressWatch watch(*form, QStringLiteral("main-window-open-progress"));
    QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
    EXPECT_TRUE(watch.Shown);
    EXPECT_EQ(chart()->AbsoluteRowCount(), 3000);
    EXPECT_FALSE(form->Modified());
    EXPECT_FALSE(form->findChild<QProgressDialog*>());
}

// Cancel pressed at the first look of each stage of the open of thousands of rows is heard at
// that look: the open reaches no further stage and leaves the open project as it was. The parse
// runs away from the window and is held until the press was heard.
TEST_F(MainWindowLongWork, AnOpenOfThousandsOfRowsHearsCancelAtEachStage)
{
    QTemporaryDir dir;
    TStandardDialogsGuard dialogs;
    PlannerProjectToOpen(dir, dialogs);
    const QByteArray before = Document();
    const QStringList stacks = UndoStacks(chart());

    using F = TGanttProjectFile;
    const struct {
        const char* Stage;
        int From, To;  // the progress Cancel is pressed at, in per cent
        bool WhileParsing;
    } stages[] = {
        {"unpacking", 1, F::ReadPercentUnpacked, false},
        {"parsing", F::ReadPercentUnpacked, F::ReadPercentParsed, true},
        {"making the rows", F::ReadPercentParsed + 1, F::ReadPercentRowsMade, false},
        {"reading the rows", F::ReadPercentRowsMade + 1, F::ReadPercentRows, false},
        {"reading the links", F::ReadPercentRows + 1, F::ReadPercentLinks, false},
        {"the end of the read", F::ReadPercentRead, F::ReadPercentRead + 1, false},
    };
    for (const auto& s : stages) {
        SCOPED_TRACE(s.Stage);
        messages.Asked.clear();
        messages.Answers = {mrNo};  // do not save the changes
        std::optional<THeldAwayWork> parse;
        if (s.WhileParsing)
            parse.emplace();
        TProgressWatch watch(*form, QStringLiteral("main-window-open-progress"), [&] {
            return form->findChild<QProgressDialog*>()->value() >= s.From && (!parse || parse->Entered());
        });
        QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
        ASSERT_TRUE(watch.Pressed);
        EXPECT_GE(watch.ValueAtPress, s.From);
        EXPECT_LT(watch.ValueAtPress, s.To);
        EXPECT_EQ(watch.LooksAfterPress, 0);
        EXPECT_EQ(messages.Asked.size(), 1);  // only the save question
        EXPECT_TRUE(Document() == before) << "the cancelled open changed the project";
        EXPECT_EQ(UndoStacks(chart()), stacks);
        EXPECT_TRUE(form->Modified());
        EXPECT_FALSE(form->findChild<QProgressDialog*>());
    }
}

// A message of long work is the window a person can act on: no progress window stands over it,
// and its OK closes it. The progress runs on the watch's clock, so it shows during the work.
TEST_F(MainWindowLongWork, AMessageOfLongWorkIsNeverUnderItsProgress)
{
    QTemporaryDir dir;
    // A large project whose document breaks near its end: the read is well under way, its
    // progress showing, when it finds the damage.
    const QString damaged = dir.filePath(QStringLiteral("damaged.gant"));
    SavePlannerProject(damaged, [](QByteArray& document) { document.insert(document.lastIndexOf("</"), "<<"); });
    TStandardDialogsGuard dialogs;
    dialogs.Always(TStdDialogKind::OpenFile, [&](TStdDialogCall& call) {
        call.Text = damaged;
        return true;
    });
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        const char* Message;
    };
    const TCase cases[] = {
        {"paste",
         [&] {
             // A task name copied from one row and pasted into the next row's start date.
             TGanttRow* rows[] = {chart()->GetAbsoluteGanttRow(14), chart()->GetAbsoluteGanttRow(15)};
             TGanttCell* name = rows[0]->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName));
             name->SetText(QStringLiteral("Hire baker"));
             chart()->Selection()->SelectCell(name);
             QTest::mouseClick(RibbonCommand(*form, "scButton40"), Qt::LeftButton);
             chart()->Selection()->SelectCell(rows[1]->GetGanttCell(ColumnOfKind(chart(), ET::etAutoStart)));
             QTest::mouseClick(RibbonCommand(*form, "scButton43"), Qt::LeftButton);
         },
         "is not a valid value"},
        {"open", [&] { QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton); },
         "Your file may be damaged"},
    };
    while (chart()->AbsoluteRowCount() < 20)
        chart()->DataController()->AddRow();
    form->ProgressAfterMs = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        form->SetModified(false);
        TProgressWatch progress(*form, QStringLiteral("main-window-message-progress"));
        TMessageWatch watch(QStringLiteral("main-window-message-after-") + QLatin1String(c.Name));
        c.Act();
        ASSERT_EQ(watch.Texts.size(), 1) << watch.Texts.join('|').toStdString();
        EXPECT_TRUE(watch.Texts[0].contains(QLatin1String(c.Message))) << watch.Texts[0].toStdString();
        EXPECT_EQ(watch.Covered, 0);
        EXPECT_EQ(watch.Stuck, 0);
        EXPECT_FALSE(form->findChild<QProgressDialog*>());
    }
}
