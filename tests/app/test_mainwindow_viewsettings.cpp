// The view commands of the ribbon change how the project is shown: each sets its setting,
// marks the project modified and leaves the undo stack as it was. Bars the user draws get
// their defaults, and a dialog's Cancel puts back what it changed while open.

#include <QDateEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "datetime.h"
#include "ganttcell.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttindicator.h"
#include "ganttlegend.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttextbars.h"
#include "gantttimescale.h"
#include "ganttundoredo.h"
#include "gc_timescalesedit_frm.h"
#include "mainwindowtests.h"
#include "pertchartview.h"
#include "propertydialogs.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

// Each test starts from one undo entry, made by turning the name cell yellow, with the project
// unmodified. A command that adds or takes an entry, or marks the project, shows against that.
struct MainWindowViewSettings : TShownMainWindow {
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        // One entry of the user's before the command: it must stay the newest.
        chart()->UndoRedoStack()->Clear();
        // The colour before the yellow, so the undo test can see that the colouring was taken
        // back.
        uncoloured = NameCell()->Color();
        // Colouring through the data controller puts one entry on the emptied undo stack.
        ASSERT_TRUE(chart()->DataController()->SetCellsColor({NameCell()}, clYellow));
        // The colouring marks the project modified; clearing that lets each test see only what its
        // own commands mark.
        form->SetModified(false);
    }
    // Compared as captions, so a swapped entry shows as a difference even if the count stays the
    // same.
    QStringList UndoCaptions() const
    {
        QStringList captions;
        for (const auto& entry : chart()->UndoRedoStack()->UndoStack())
            captions << entry->Caption.Text();
        return captions;
    }
    TGanttCell* NameCell() const
    {
        // The cell of the first absolute row in the column whose editor is the task name.
        return chart()->GetAbsoluteGanttRow(0)->Cells(ColumnOfKind(chart(), TGanttColumnEditorType::etTaskName));
    }
    // Time-scale settings apply to both the Gantt and the AOA view, so the cases check them on
    // both.
    TCustomTimeAxisView* Gantt() const { return chart()->GanttChartView(); }
    TCustomTimeAxisView* AOA() const { return chart()->AOAChartView(); }
    TColor uncoloured = clNone;
};

} // namespace

TEST_F(MainWindowViewSettings, EachCommandSetsItsSettingMarksModifiedAndRecordsNoUndoEntry)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> holds;
    };
    // Each date is moved away from what its picker now shows (14 days later, 30 days earlier and
    // 60 days later), so setting it is a real change. All three are read before any case runs.
    const QDate start = form->DateTimePicker_StartDate->date().addDays(14);
    const QDate rangeStart = form->DateTimePicker_ScrollRangeStart->date().addDays(-30);
    const QDate rangeEnd = form->DateTimePicker_ScrollRangeEnd->date().addDays(60);
    // Each case is a command or control change plus a check of the setting it leaves. Where two
    // cases touch one setting, the order makes each a change: weeks comes before days.
    const std::vector<Case> cases = {
        {"PERT diagram", [&] { RibbonCommand<QAction>(*form, "Pert1")->trigger(); },
         [&] { return chart()->GraphType() == TGraphType::gtPert; }},
        {"DCAD diagram", [&] { RibbonCommand<QAction>(*form, "AOA")->trigger(); }, [&] { return chart()->GraphType() == TGraphType::gtAOA; }},
        {"Gantt diagram", [&] { RibbonCommand<QAction>(*form, "Gantt1")->trigger(); },
         [&] { return chart()->GraphType() == TGraphType::gtGantt; }},
        {"hierarchical numbers", [&] { RibbonCommand<QAction>(*form, "Hierarchical1")->trigger(); },
         [&] { return chart()->IndicatorColumn()->Numeration() == TRowNumeration::rnHierarchical; }},
        {"weeks", [&] { RibbonCommand<QAction>(*form, "Weeks1")->trigger(); },
         [&] {
             return Gantt()->TimeMode() == TGanttChartTimeMode::tmWeek &&
                    AOA()->TimeMode() == TGanttChartTimeMode::tmWeek;
         }},
        {"days", [&] { RibbonCommand<QAction>(*form, "Days1")->trigger(); },
         [&] {
             return Gantt()->TimeMode() == TGanttChartTimeMode::tmDay && AOA()->TimeMode() == TGanttChartTimeMode::tmDay;
         }},
        {"legend right", [&] { RibbonCommand<QAction>(*form, "Right")->trigger(); },
         [&] { return chart()->Legend()->Position == TGanttLegendPosition::glposRight; }},
        {"tree width", [&] { form->scSpinEdit1->setValue(420); }, [&] { return chart()->TreeWidth() == 420; }},
        {"day width", [&] { form->scSpinEdit2->setValue(60); },
         [&] { return Gantt()->GanttCellWidth() == 60 && AOA()->GanttCellWidth() == 60; }},
        {"legend frame", [&] { form->scSpinEdit3->setValue(3); }, [&] { return chart()->Legend()->BorderWidth == 3; }},
        {"PERT width", [&] { form->scSpinEdit4->setValue(3100); },
         [&] { return chart()->PertChartView()->MaxWidth() == 3100; }},
        {"PERT height", [&] { form->scSpinEdit5->setValue(1700); },
         [&] { return chart()->PertChartView()->MaxHeight() == 1700; }},
        {"start date", [&] { form->DateTimePicker_StartDate->setDate(start); },
         [&] { return ToQDate(Gantt()->StartDate()) == start && ToQDate(AOA()->StartDate()) == start; }},
        {"scroll start", [&] { form->DateTimePicker_ScrollRangeStart->setDate(rangeStart); },
         [&] {
             return ToQDate(Gantt()->ScrollRangeStart()) == rangeStart &&
                    ToQDate(AOA()->ScrollRangeStart()) == rangeStart;
         }},
        {"scroll end", [&] { form->DateTimePicker_ScrollRangeEnd->setDate(rangeEnd); },
         [&] {
             return ToQDate(Gantt()->ScrollRangeEnd()) == rangeEnd && ToQDate(AOA()->ScrollRangeEnd()) == rangeEnd;
         }},
        {"PERT title",
         [&] {
             // The guard answers the next input query with this title and lasts only as long as
             // this action.
             TStandardDialogsGuard dialogs;
             dialogs.Input(QStringLiteral("Release plan"));
             QTest::mouseClick(RibbonCommand(*form, "scButton34"), Qt::LeftButton);
         },
         [&] { return chart()->PertChartView()->PertCaption() == QStringLiteral("Release plan"); }},
    };
    // The one entry from SetUp; every case must leave exactly this list.
    const QStringList before = UndoCaptions();
    ASSERT_EQ(before.size(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so Modified reports what that command alone did.
        form->SetModified(false);
        c.act();
        EXPECT_TRUE(c.holds());
        EXPECT_TRUE(form->Modified());
        // Equal captions mean the view command neither added an entry nor undid the user's one; an
        // empty redo stack shows no undo ran.
        EXPECT_EQ(UndoCaptions(), before);
        EXPECT_TRUE(chart()->UndoRedoStack()->RedoStack().empty());
    }
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-view-settings")));
}

// A command that picks what is already in effect, an OK that keeps the same title and a Cancel
// must leave the project unmarked with its one undo entry.
TEST_F(MainWindowViewSettings, ACommandThatChangesNothingMarksNothing)
{
    RibbonCommand<QAction>(*form, "Gantt1")->trigger();
    RibbonCommand<QAction>(*form, "Continuous1")->trigger();
    RibbonCommand<QAction>(*form, "Days1")->trigger();
    RibbonCommand<QAction>(*form, "Below")->trigger();
    TStandardDialogsGuard dialogs;
    // Returning true without touching the call is OK with the text the dialog was given.
    dialogs.Answer(TStdDialogKind::InputQuery, [](TStdDialogCall&) { return true; });  // OK on the same title
    QTest::mouseClick(RibbonCommand(*form, "scButton36"), Qt::LeftButton);
    // The text is set but the answer is Cancel, so it must not reach the PERT caption.
    dialogs.Answer(TStdDialogKind::InputQuery, [](TStdDialogCall& call) {
        call.Text = QStringLiteral("Not taken");
        return false;  // Cancel
    });
    QTest::mouseClick(RibbonCommand(*form, "scButton34"), Qt::LeftButton);
    EXPECT_NE(chart()->PertChartView()->PertCaption(), QStringLiteral("Not taken"));
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(UndoCaptions().size(), 1);
    EXPECT_TRUE(RibbonCommand<QAction>(*form, "Gantt1")->isChecked());
    EXPECT_TRUE(RibbonCommand<QAction>(*form, "Below")->isChecked());
}

TEST_F(MainWindowViewSettings, UndoAfterAViewCommandTakesBackTheEditBeforeItAndKeepsTheView)
{
    form->scSpinEdit2->setValue(45);
    RibbonCommand<QAction>(*form, "Weeks1")->trigger();
    // Only SetUp's colouring is on the stack, so one undo empties it and brings back the colour.
    // The cell width of 45 and the week mode set after it stay.
    form->acUndo->trigger();
    EXPECT_TRUE(chart()->UndoRedoStack()->UndoStack().empty());
    EXPECT_EQ(NameCell()->Color(), uncoloured);
    EXPECT_EQ(Gantt()->GanttCellWidth(), 45);
    EXPECT_EQ(Gantt()->TimeMode(), TGanttChartTimeMode::tmWeek);
}

TEST_F(MainWindowViewSettings, BarsDrawnWithTheMouseGetTheDefaultsOfTheirKind)
{
    // Two empty rows at the end to draw in.
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    // The index of the last of the two added rows; bars are drawn in it and in the row above.
    const int last = chart()->AbsoluteRowCount() - 1;
    // Cleared so that the count at the end holds only the entries of the two drawn bars.
    chart()->UndoRedoStack()->Clear();
    // Drags out a bar of style AKind in row ARow. The bar is returned only when the row then holds
    // exactly one; otherwise null makes the dynamic_cast below fail and the ASSERT stop the test.
    const auto draw = [&](int ARow, int AKind) {
        form->CBBarStyle->setCurrentIndex(AKind);
        // Repainting first makes the layout's row rectangle match the current rows.
        chart()->Repaint();
        TGanttRow* row = chart()->GetAbsoluteGanttRow(ARow);
        const TRect band = chart()->Drawer()->Layout().Get(row).TableRect;
        const int y = (band.Top + band.Bottom) / 2;
        // The press lands 5 pixels into the fourth day cell; with a cell width of 30 that is
        // 3*30+5 = 95 pixels right of the chart area.
        const int x = chart()->ChartAreaLeft() + 3 * Gantt()->GanttCellWidth() + 5;
        QTest::mouseMove(chart(), QPoint(x, y));
        QTest::mousePress(chart(), Qt::LeftButton, {}, QPoint(x, y));
        // A short move first, then the drag ends two cells to the right of the press.
        QTest::mouseMove(chart(), QPoint(x + 20, y));
        QTest::mouseMove(chart(), QPoint(x + 2 * Gantt()->GanttCellWidth(), y));
        QTest::mouseRelease(chart(), Qt::LeftButton, {}, QPoint(x + 2 * Gantt()->GanttCellWidth(), y));
        return row->BarCount() == 1 ? row->Bar(0) : nullptr;
    };
    // Style 3 draws a text bar with the default title and text, style 4 an image bar with a
    // picture.
    auto* text = dynamic_cast<TGanttTextBar*>(draw(last - 1, 3));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Title(), ResStr(TResId::rsMainTextBar));
    EXPECT_EQ(text->Text(), QStringLiteral("Quorvatel"));
    auto* image = dynamic_cast<TGanttImageBar*>(draw(last, 4));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->Picture().Empty());
    // The style picked last stays selected after drawing.
    EXPECT_EQ(form->CBBarStyle->currentIndex(), 4);
    // One undo entry for each drawn bar.
    EXPECT_EQ(chart()->UndoRedoStack()->UndoStack().size(), 2u);
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-drawn-text-and-image-bars")));
}

TEST_F(MainWindowViewSettings, CancelOfTheTimeScaleDialogPutsBackWhatItChangedAndRecordsNothing)
{
    // The band count and the cell width before the dialog opens; after Cancel both must be as they
    // were.
    const int bands = chart()->TimeScales()->Count();
    const int width = Gantt()->GanttCellWidth();
    // The dialog deletes the first band, changes ComboBox4 and applies while it is open, so the
    // chart has really changed before Cancel.
    const auto runner = AnswerDialogs<TfrmGC_TimeScalesEdit>([&](TfrmGC_TimeScalesEdit* dlg) {
        dlg->ListBox1->setCurrentRow(0);
        dlg->Delete();
        dlg->ComboBox4->setCurrentIndex(3);
        dlg->Apply();
        EXPECT_NE(chart()->TimeScales()->Count(), bands) << "the dialog shows its changes while it is open";
        EXPECT_TRUE(testutil::SaveScreenshot(dlg, QStringLiteral("time-scales-before-cancel")));
        return mrCancel;
    });
    QTest::mouseClick(RibbonCommand(*form, "scButton3"), Qt::LeftButton);
    EXPECT_EQ(chart()->TimeScales()->Count(), bands);
    EXPECT_EQ(Gantt()->GanttCellWidth(), width);
    // After Cancel only SetUp's entry is on the stack and the project is not marked.
    EXPECT_EQ(UndoCaptions().size(), 1);
    EXPECT_FALSE(form->Modified());
}
