// Values a user types into the property dialogs of the main window: what a field cannot honour
// is refused or clamped, and whatever a dialog accepts can be undone and redone.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gantttimescale.h"
#include "ganttundoredo.h"
#include "barsoptionsedit_frm.h"
#include "col_edit_frm.h"
#include "col_indicatorcolumnedit_frm.h"
#include "ganttcolumns.h"
#include "ganttindicator.h"
#include "ganttsplitter.h"
#include "gantttextbars.h"
#include "gc_timescalesedit_frm.h"
#include "humanresource.h"
#include "humanresource_add_frm.h"
#include "humanresource_frm.h"
#include "progressbaredit_frm.h"
#include "rowedit_frm.h"
#include "taskbaredit_frm.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

// Three linked tasks in a row, so that the network views have something to lay out.
struct DialogValues : TShownMainWindow {
    void SetUp() override
    {
        TShownMainWindow::SetUp();
        TGanttDataController* dc = chart()->DataController();
        // Rows are added until at least three exist, so rows 0 to 2 can each take a task.
        while (chart()->AbsoluteRows().size() < 3)
            dc->AddRow();
        const TDateTime start = chart()->GanttChartView()->StartDate();
        // Task i runs from start + 3i to start + 3i + 2, for example from day 3 to day 5 for i =
        // 1, so each task lasts two days and one day separates neighbouring tasks.
        for (int i = 0; i < 3; ++i)
            dc->AddTaskBar(start + i * 3, start + i * 3 + 2, row(i));
        dc->AddConnection(bar(0), bar(1), TBarConnectionType::bcFinishToStart, true);
        dc->AddConnection(bar(1), bar(2), TBarConnectionType::bcFinishToStart, true);
        // The undo stack is cleared after setup, so each test's undo steps reach only what the
        // test itself did.
        chart()->UndoRedoStack()->Clear();
    }
    TGanttRow* row(int i) const { return chart()->GetAbsoluteGanttRow(i); }
    // The first bar of absolute row i; the tests read the tasks added in SetUp through it.
    TGanttBaseBar* bar(int i) const { return row(i)->Bar(0); }
    void paint()
    {
        // Repainting and then processing events lets queued paint work run before the next check,
        // so a fault in drawing shows up at the step that caused it.
        chart()->Repaint();
        QApplication::processEvents();
    }
};

} // namespace

// A negative band height typed into the time-scale dialog while the AOA view shows its time
// scale at the bottom: Apply, OK, then undo and redo repaint the view each time.
TEST_F(DialogValues, TimeScaleHeightBelowZeroInTheAOAViewSurvivesUndoAndRedo)
{
    RibbonCommand<QAction>(*form, "AOA")->trigger();
    ASSERT_EQ(chart()->GraphType(), TGraphType::gtAOA);
    paint();
    // The height of the last time-scale band is recorded so the test can check that undo restores
    // it.
    const int heightBefore = chart()->TimeScales()->Items(chart()->TimeScales()->Count() - 1)->Height();
    const auto runner = AnswerDialogs<TfrmGC_TimeScalesEdit>([](TfrmGC_TimeScalesEdit* dlg) {
        dlg->ListBox1->setCurrentRow(0);
        TypeInto(dlg->seHeight, QStringLiteral("-5"));
        dlg->CheckBox4->setChecked(true);
        dlg->OKSpeedButton->click();
        testutil::SaveScreenshot(dlg, QStringLiteral("timescales-negative-height"));
        return mrOk;
    });
    form->TimeScalesClick();
    paint();
    // After OK, no band may hold a negative height, even though -5 was typed.
    for (int i = 0; i < chart()->TimeScales()->Count(); ++i)
        EXPECT_GE(chart()->TimeScales()->Items(i)->Height(), 0);
    form->acUndoExecute();
    paint();
    EXPECT_EQ(chart()->TimeScales()->Items(chart()->TimeScales()->Count() - 1)->Height(), heightBefore);
    // Redo followed by a second undo, each with a repaint, checks that the view draws after every
    // step of the history and not only after the first undo.
    form->acRedoExecute();
    paint();
    form->acUndoExecute();
    paint();
    testutil::SaveScreenshot(chart()->BackBuffer(), QStringLiteral("aoa-after-timescale-undo"));
}

namespace {

// One value typed into one field of a dialog the ribbon opens; OK is pressed as the user does.
// Refused: the dialog stays open after a message (and is cancelled then); otherwise the model
// holds what Read() gives afterwards.
struct TValueCase {
    // Names the case in the failure trace and in the screenshot file name, where spaces become
    // hyphens.
    const char* Name;
    // Runs the ribbon command whose dialog the case answers.
    std::function<void(DialogValues&)> Open;
    // Returns the widget that receives Typed, or null when the dialog is of another class.
    std::function<QWidget*(QDialog*)> Field;
    QString Typed;
    // When true, the case expects OK to be refused: the dialog must still be visible and at least
    // one message must have been shown. When false, neither may happen.
    bool Refused;
    // Reads back the value from the model after the dialog has closed; the result is compared with
    // Expected.
    std::function<int(DialogValues&)> Read;
    int Expected;
};

// Adapts a getter for a typed dialog to the runner's QDialog pointer, returning null for a dialog
// of another class, so a command that opens the wrong dialog fails the case instead of crashing.
template <class TDialog>
std::function<QWidget*(QDialog*)> FieldOf(std::function<QWidget*(TDialog*)> AField)
{
    return [AField](QDialog* d) -> QWidget* {
        auto* dlg = dynamic_cast<TDialog*>(d);
        return dlg ? AField(dlg) : nullptr;
    };
}

void OpenBarDialog(DialogValues& t, TGanttBaseBar* ABar)
{
    // The bar is selected first, because bar settings with nothing selected only show a message.
    ABar->SetSelected(true);
    t.form->BarSettingsClick();
}

// Returns the first text bar in row 2, or null when that row holds none.
TGanttTextBar* TextBarOf(DialogValues& t)
{
    for (int i = 0; i < t.row(2)->BarCount(); ++i)
        if (auto* b = dynamic_cast<TGanttTextBar*>(t.row(2)->Bar(i)))
            return b;
    return nullptr;
}

} // namespace

TEST_F(DialogValues, EveryFieldTakesOnlyWhatItCanHonour)
{
    const TDateTime start = chart()->GanttChartView()->StartDate();
    // The text bar is placed 20 to 22 days after the view's start, clear of the three tasks in
    // SetUp.
    chart()->DataController()->AddTextBar(start + 20, start + 22, row(2));
    ASSERT_NE(TextBarOf(*this), nullptr);
    // A date three days before the view's start, and so before bar 0 starts, written as ISO text
    // for the date picker.
    const QString endBeforeStart = ToQDate(start - 3).toString(Qt::ISODate);
    const auto bar0 = [](DialogValues& t) { OpenBarDialog(t, t.bar(0)); };
    const auto textBar = [](DialogValues& t) { OpenBarDialog(t, TextBarOf(t)); };
    const auto column1 = [](DialogValues& t) {
        t.form->CurrentColumnIndex = 1;
        t.form->ColumnSettingsClick();
    };
    const auto rowNumbers = [](DialogValues& t) {
        t.form->CurrentColumnIndex = -1;
        t.form->ColumnSettingsClick();
    };
    const auto row0 = [](DialogValues& t) {
        t.chart()->Selection()->SelectRow(0);
        t.form->RowSettingsClick();
    };
    const auto options = [](DialogValues& t) { t.form->ChartOptionsClick(); };
    const auto timeScales = [](DialogValues& t) { t.form->TimeScalesClick(); };
    const auto taskBar = [](DialogValues& t) { return dynamic_cast<TGanttTaskBar*>(t.bar(0)); };

    // Expected values follow one pattern: a negative number comes back as its absolute value (-10
    // gives 10, -3 gives 3), zero or letters fall to the field's minimum, 150 is clamped to 100,
    // and a refused case leaves the model unchanged, such as bar 0 keeping its two-day length.
    const TValueCase cases[] = {
        {"bar height below zero", bar0, FieldOf<TfrmTaskBarEdit>([](auto* d) { return d->SpinEdit_Height; }), "-10",
         false, [](DialogValues& t) { return t.bar(0)->Height(); }, 10},
        {"bar height zero", bar0, FieldOf<TfrmTaskBarEdit>([](auto* d) { return d->SpinEdit_Height; }), "0", false,
         [](DialogValues& t) { return t.bar(0)->Height(); }, FieldRange::BarHeightMin},
        {"bar height in letters", bar0, FieldOf<TfrmTaskBarEdit>([](auto* d) { return d->SpinEdit_Height; }), "abc",
         false, [](DialogValues& t) { return t.bar(0)->Height(); }, FieldRange::BarHeightMin},
        {"border below zero", bar0, FieldOf<TfrmTaskBarEdit>([](auto* d) { return d->SpinEdit_BorderWidth; }), "-3",
         false, [](DialogValues& t) { return t.bar(0)->BorderWidth(); }, 3},
        {"progress over 100", bar0, FieldOf<TfrmTaskBarEdit>([](auto* d) { return d->SpinEdit_Progress; }), "150",
         false, [=](DialogValues& t) { return static_cast<int>(taskBar(t)->Progress()); }, 100},
        {"end before start", bar0, FieldOf<TfrmTaskBarEdit>([](auto* d) { return d->DateTimePicker_End; }),
         endBeforeStart, true, [](DialogValues& t) { return static_cast<int>(t.bar(0)->EndDate() - t.bar(0)->StartDate()); },
         2},
        {"text bar width below zero", textBar,
         FieldOf<TfrmTextBarEdit>([](auto* d) { return d->SpinEdit_Width; }), "-50", false,
         [](DialogValues& t) { return TextBarOf(t)->GetWidth(); }, 50},
        {"empty text bar title", textBar, FieldOf<TfrmTextBarEdit>([](auto* d) {
             // Showing the title is switched on, so the empty title typed next is expected to be
             // refused and the bar keeps a non-empty title (the read-back gives 0).
             d->CheckBox_ShowTitle->setChecked(true);
             return d->Edit_Title;
         }),
         "", true, [](DialogValues& t) { return static_cast<int>(TextBarOf(t)->Title().isEmpty()); }, 0},
        {"column width below zero", column1, FieldOf<TfrmCol_Edit>([](auto* d) { return d->SpinEdit1; }), "-5", false,
         [](DialogValues& t) { return t.chart()->Columns()->Items(1)->Width(); }, 5},
        {"row-number column narrower than pressable", rowNumbers,
         FieldOf<TfrmCol_IndicatorColumnEdit>([](auto* d) { return d->SpinEdit1; }), "-20", false,
         [](DialogValues& t) { return t.chart()->IndicatorColumn()->Width(); }, 20},
        {"row-number column of 5 pixels", rowNumbers,
         FieldOf<TfrmCol_IndicatorColumnEdit>([](auto* d) { return d->SpinEdit1; }), "5", false,
         [](DialogValues& t) { return t.chart()->IndicatorColumn()->Width(); }, FieldRange::RowNumberWidthMin},
        {"row height below zero", row0, FieldOf<TfrmRowEdit>([](auto* d) { return d->SpinEditHeight; }), "-7", false,
         [](DialogValues& t) { return t.row(0)->Height(); }, 7},
        {"splitter below zero", options, FieldOf<TfrmBarsOptionsEdit>([](auto* d) { return d->SpinEdit6; }), "-5",
         false, [](DialogValues& t) { return t.chart()->Splitter()->Width(); }, 5},
        {"time band below zero", timeScales, FieldOf<TfrmGC_TimeScalesEdit>([](auto* d) {
             // The first band in the list is selected before its height field is returned.
             d->ListBox1->setCurrentRow(0);
             return d->seHeight;
         }),
         "-5", false,
         [](DialogValues& t) { return t.chart()->TimeScales()->Items(t.chart()->TimeScales()->Count() - 1)->Height(); },
         5},
    };
    // All cases run on the same chart in order, so each one reads only what its own dialog wrote.
    for (const TValueCase& c : cases) {
        SCOPED_TRACE(c.Name);
        messages.Asked.clear();
        bool stayedOpen = false;
        TDialogRunnerGuard runner([&](QDialog* d) {
            QWidget* field = c.Field(d);
            EXPECT_NE(field, nullptr);
            if (!field)
                return mrCancel;
            // The dialog is shown so that typing reaches a visible window and isVisible() after a
            // refused OK means the dialog stayed open.
            d->show();
            // A day is chosen in the date picker's calendar, not typed section by section.
            if (auto* date = qobject_cast<TDateEdit*>(field))
                date->setDate(QDate::fromString(c.Typed, Qt::ISODate));
            else
                TypeInto(field, c.Typed);
            // The time-scale dialog's own OK button is clicked before the dialog's OK is pressed,
            // in the same order as the AOA test above.
            if (auto* ts = dynamic_cast<TfrmGC_TimeScalesEdit*>(d))
                ts->OKSpeedButton->click();
            // The static cast relies on every dialog opened by these commands being a
            // TPropertyDialog; PressOK returns false when the dialog refuses the values.
            auto* dlg = static_cast<TPropertyDialog*>(d);
            if (dlg->PressOK())
                return mrOk;
            stayedOpen = dlg->isVisible();
            testutil::SaveScreenshot(d, QStringLiteral("refused-") + QString::fromLatin1(c.Name).replace(' ', '-'));
            return mrCancel;
        });
        c.Open(*this);
        EXPECT_EQ(stayedOpen, c.Refused);
        EXPECT_EQ(!messages.Asked.isEmpty(), c.Refused) << messages.Asked.join(" | ").toStdString();
        EXPECT_EQ(c.Read(*this), c.Expected);
        // Bars and rows are deselected, so the next case's command starts with nothing selected.
        chart()->Selection()->DeselectBars();
        chart()->Selection()->Deselect();
    }
}

// The refusals name the field and what it needs.
TEST_F(DialogValues, AnEmptyBoundOrPersonNameIsRefusedNamingTheField)
{
    TGanttColumn* column = chart()->Columns()->Items(1);
    // Column 1 is given the spin-edit selector, so its dialog checks numeric bounds, and an empty
    // MinValue is expected to be refused with exactly one message that names the field and asks
    // for a whole number.
    column->SetPropertySelector(TGanttColumnEditorType::etSpinEdit);
    form->CurrentColumnIndex = 1;
    const auto bound = AnswerDialogs<TfrmCol_Edit>([](TfrmCol_Edit* dlg) {
        TypeInto(dlg->Edit_MinValue, QString());
        EXPECT_FALSE(dlg->PressOK());
        return mrCancel;
    });
    form->ColumnSettingsClick();
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked[0].startsWith(QStringLiteral("MinValue"))) << messages.Asked[0].toStdString();
    EXPECT_TRUE(messages.Asked[0].contains(QStringLiteral("whole number")));

    messages.Asked.clear();
    int rowsAfter = -1;
    // One runner serves both the people list and the add dialog that Button_Add opens from inside
    // it. The add dialog gets an id and a blank name, its Post is refused, and it is cancelled.
    TDialogRunnerGuard people([&](QDialog* d) {
        if (auto* add = dynamic_cast<TfrmHumanResource_Add*>(d)) {
            TypeInto(add->Edit_Id, QStringLiteral("7"));
            TypeInto(add->Edit_Name, QStringLiteral("  "));
            EXPECT_FALSE(add->Post());
            return mrCancel;
        }
        auto* list = dynamic_cast<TfrmHumanResource*>(d);
        EXPECT_NE(list, nullptr);
        if (!list)
            return mrCancel;
        list->Button_Add->click();
        // Read after the nested add dialog has returned; zero rows shows the refused person was
        // not added.
        rowsAfter = list->StringGrid1->rowCount();
        return mrCancel;
    });
    form->PeopleClick();
    EXPECT_EQ(rowsAfter, 0);
    ASSERT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked[0].startsWith(ResStr(TResId::rsDlgName))) << messages.Asked[0].toStdString();
}

// A font dialog may hand back a size no project file holds (found by random actions, where the
// column dialog's font came back at 5000 points): the pick is held at the largest size a file
// keeps, so the project saved afterwards opens again with that font.
TEST_F(DialogValues, AFontPickedLargerThanAFileHoldsIsHeldAtTheLimitAndTheSavedFileOpens)
{
    TStandardDialogsGuard dialogs;
    TFont huge = chart()->Columns()->Items(1)->Font();
    huge.SetSize(5000);
    // The standard-dialogs guard is set to answer the next font dialog with the column's font at
    // 5000 points.
    dialogs.Font(huge);
    TDialogRunnerGuard runner([](QDialog* d) {
        auto* dlg = dynamic_cast<TfrmCol_Edit*>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return mrCancel;
        d->show();
        // Clicking the font button takes the queued font answer, and Pending() of 0 afterwards
        // checks that it was used.
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("UI_font_Button")), Qt::LeftButton);
        return static_cast<TPropertyDialog*>(d)->PressOK() ? mrOk : mrCancel;
    });
    form->CurrentColumnIndex = 1;
    form->ColumnSettingsClick();
    EXPECT_EQ(dialogs.Pending(), 0);
    // The 5000-point pick is held at TFont::MaxSize.
    EXPECT_EQ(chart()->Columns()->Items(1)->Font().Size(), TFont::MaxSize);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge-font.gant"));
    // The save-file answer is queued for the Save As click that follows.
    dialogs.SaveFile(path);
    QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
    messages.Asked.clear();
    // A main window built with the path opens that file; no messages shown means the file was read
    // without complaint, and the column keeps the clamped size.
    TfrmMain reopened(QStringList{path});
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join('\n').toStdString();
    EXPECT_EQ(reopened.GanttChart1->Columns()->Items(1)->Font().Size(), TFont::MaxSize);
}
