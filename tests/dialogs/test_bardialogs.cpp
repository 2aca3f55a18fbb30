/*
 * Tests for the bar edit dialogs, reached two ways: through EditBar, the opener that picks a
 * dialog by the bar's class, and by calling a dialog's ShowData and AssignValue directly.
 * TDialogRunnerGuard replaces the modal run with a callback that can edit the controls and answer
 * OK or Cancel; EditBar then reports whether the bar changed. The checks cover several rules: only
 * changed values are written, one change makes one undo entry under the dialog's caption and marks
 * the chart modified, and Cancel writes nothing. They also cover how draw styles, locks, buffers,
 * text positions and pictures are stored. The last test saves a screenshot of each dialog and
 * several tabs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "dialogfixture.h"
#include "drawstylepages.h"
#include "editcontrols.h"
#include "ganttimagebars.h"
#include "ganttmilestonebars.h"
#include "ganttprogressbars.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "imageencode.h"
#include "progressbaredit_frm.h"
#include "propertydialogs.h"
#include "standarddialogs.h"
#include "taskbaredit_frm.h"
#include "taskbarmilestoneedit_frm.h"
#include "testutil.h"

namespace {

// A fixed day, so expected dates can be written as kDay plus a fraction of a day: 8.0 / 24 is
// 08:00.
const TDateTime kDay = EncodeDate(2025, 3, 4);

// Members initialise in declaration order: Row first, then Task, a task bar from 08:00 to 12:00 on
// kDay. SetUp's Settle then drops the undo entries and the modified flag this set-up left.
struct BarDialogs : ::testing::Test, TDialogFixture {
    TGanttRow* Row = AddRow();
    TGanttTaskBar* Task = AddBar<TGanttTaskBar>(Row, TGanttBarType::btTaskBar, kDay + 8.0 / 24, kDay + 12.0 / 24);
    void SetUp() override { Settle(); }

    // Runs the task-bar dialog through its opener; AEdit changes the controls, ok chooses the
    // button.
    template <class TDialog>
    bool Run(TGanttBaseBar* ABar, const std::function<void(TDialog&)>& AEdit, bool ok = true)
    {
        // The callback stands in for the modal loop: it checks the dialog's class, applies AEdit
        // and answers as a button press would.
        TDialogRunnerGuard runner([&](QDialog* d) {
            auto* dlg = dynamic_cast<TDialog*>(d);
            EXPECT_NE(dlg, nullptr) << d->metaObject()->className();
            if (dlg && AEdit)
                AEdit(*dlg);
            return ok ? mrOk : mrCancel;
        });
        // Returns EditBar's result, which the tests expect to be false after OK without changes
        // and after Cancel, and true once a value changed.
        return EditBar(nullptr, &Chart, ABar);
    }
};

} // namespace

TEST_F(BarDialogs, OKWithoutChangesChangesNothing)
{
    // Values the dialog cannot show exactly must survive an OK that changes nothing: a half-day
    // buffer, a gradient, and a text with CR LF breaks and a trailing break.
    Task->SetBufferTimeLeft(2.5);
    Task->EditDrawOptions([&](TBarDrawOptions& o) {
        o.DrawStyle = TGanttBarDrawStyle::dsGradient;
        o.GradientDirection = TGradientDirection::gdVertical;
    });
    auto* progress = AddBar<TGanttProgressBar>(Row, TGanttBarType::btProgressBar, kDay + 0.25, kDay + 1.5);
    auto* text = AddBar<TGanttTextBar>(Row, TGanttBarType::btTextBar, kDay + 0.25, kDay + 1.5);
    text->SetText("a\r\nb\r\n");
    auto* milestone = AddBar(Row, TGanttBarType::btMileStoneBar, kDay + 0.25, kDay + 0.25);
    auto* summary = AddBar(Row, TGanttBarType::btSummaryBar, kDay + 0.25, kDay + 3.75);
    Settle();
    for (TGanttBaseBar* bar : {static_cast<TGanttBaseBar*>(Task), static_cast<TGanttBaseBar*>(progress),
                               static_cast<TGanttBaseBar*>(text), milestone, summary}) {
        // A copy of the bar taken before the dialog runs, compared with SameValues afterwards.
        auto before = TGanttRow::CopyBar(*bar, nullptr);
        TDialogRunnerGuard runner([](QDialog*) { return mrOk; });
        EXPECT_FALSE(EditBar(nullptr, &Chart, bar)) << static_cast<int>(bar->BarType());
        EXPECT_TRUE(bar->SameValues(*before)) << static_cast<int>(bar->BarType());
    }
    // Unchanged bars leave no undo entry and do not mark the chart modified.
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(Chart.Modified());
    EXPECT_DOUBLE_EQ(Task->StartDate(), kDay + 8.0 / 24);
    EXPECT_DOUBLE_EQ(Task->BufferTimeLeft(), 2.5);
}

TEST_F(BarDialogs, AChangeIsOneUndoEntryUnderTheDialogsCaptionAndMarksTheProjectModified)
{
    EXPECT_TRUE(Run<TfrmTaskBarEdit>(Task, [](TfrmTaskBarEdit& d) {
        d.SpinEdit_Height->SetValue(30);
        // The text is typed straight into the spin box's line edit; the bar ends at 100, so the
        // value is capped.
        d.SpinEdit_Progress->findChild<QLineEdit*>()->setText("150");
        // Only the day is set: the end keeps its 12:00, giving kDay + 2 + 12/24, while the start
        // stays at 08:00 on kDay.
        d.DateTimePicker_End->SetDay(kDay + 2);
    }));
    EXPECT_EQ(Task->Height(), 30);
    EXPECT_EQ(Task->Progress(), 100);
    EXPECT_DOUBLE_EQ(Task->EndDate(), kDay + 2 + 12.0 / 24);
    EXPECT_DOUBLE_EQ(Task->StartDate(), kDay + 8.0 / 24);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(LastUndoCaption(), ResStr(TResId::rsTaskBar));
    EXPECT_TRUE(Chart.Modified());

    // The single undo entry brings back height 18 and progress 0; the bar is read back from the
    // chart's first row, not through Task.
    Chart.UndoRedoStack()->Undo();
    auto* restored = dynamic_cast<TGanttTaskBar*>(Chart.AbsoluteRows().front()->Bar(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Height(), 18);
    EXPECT_EQ(restored->Progress(), 0);
}

TEST_F(BarDialogs, CancelWritesNothingBack)
{
    // The font dialog is answered with Courier, so the cancelled edit does hold a changed font to
    // drop.
    TStandardDialogsGuard dialogs;
    dialogs.Answer(TStdDialogKind::Font, [](TStdDialogCall& call) {
        call.Font.Name = "Courier";
        return true;
    });
    EXPECT_FALSE(Run<TfrmTaskBarEdit>(Task, [](TfrmTaskBarEdit& d) {
        d.SpinEdit_Height->SetValue(30);
        d.UI_font->PickFont();
    }, false));
    EXPECT_EQ(Task->Height(), 18);
    EXPECT_NE(Task->TextSettings().Font().Name, "Courier");
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(BarDialogs, TaskBarDialogWritesOnlyTheChosenDrawStyle)
{
    struct TCase {
        int Item;
        TGanttBarDrawStyle Style;
        TGradientDirection Direction;
        TColor Color, Start, End;
    };
    // Each case picks a draw style entry while every colour button is set, and only the colours of
    // the chosen style reach the bar. Solid writes the bar colour, and each gradient writes the
    // start and end colours of its direction and keeps the bar red. 3D writes its own colour.
    // Gradient colours a style does not use stay black.
    const TCase cases[] = {
        {0, TGanttBarDrawStyle::dsSolid, TGradientDirection::gdHorizontal, clLime, clBlack, clBlack},
        {1, TGanttBarDrawStyle::dsGradient, TGradientDirection::gdHorizontal, clRed, clYellow, clNavy},
        {2, TGanttBarDrawStyle::dsGradient, TGradientDirection::gdVertical, clRed, clAqua, clTeal},
        {4, TGanttBarDrawStyle::ds3D, TGradientDirection::gdHorizontal, clPurple, clBlack, clBlack},
    };
    for (const TCase& c : cases) {
        // Colour and options are reset each round, so one case's result does not carry into the
        // next.
        Task->SetColor(clRed);
        Task->SetDrawOptions(TBarDrawOptions());
        TfrmTaskBarEdit d(nullptr);
        d.ShowData(Task);
        d.DrawStyle->ComboBox_DrawStyle->setCurrentIndex(c.Item);
        d.DrawStyle->spdSolidColor->SetColor(clLime);
        d.DrawStyle->spd3DColor->SetColor(clPurple);
        d.DrawStyle->spdGradientHStart->SetColor(clYellow);
        d.DrawStyle->spdGradientHEnd->SetColor(clNavy);
        d.DrawStyle->spdGradientVStart->SetColor(clAqua);
        d.DrawStyle->spdGradientVEnd->SetColor(clTeal);
        d.AssignValue(Task);
        EXPECT_EQ(Task->DrawOptions().DrawStyle, c.Style) << c.Item;
        EXPECT_EQ(Task->DrawOptions().GradientDirection, c.Direction) << c.Item;
        EXPECT_EQ(Task->Color(), c.Color) << c.Item;
        EXPECT_EQ(Task->DrawOptions().GradientStartColor, c.Start) << c.Item;
        EXPECT_EQ(Task->DrawOptions().GradientEndColor, c.End) << c.Item;
    }
}

TEST_F(BarDialogs, ALockedBarKeepsItsDatesAndBuffersAreWholeDays)
{
    Task->SetBufferTimeRight(2.5);
    TfrmTaskBarEdit d(nullptr);
    d.ShowData(Task);
    // The buffer of 2.5 days shows as 2 in the whole-day spin box.
    EXPECT_EQ(d.SpinEdit_BufferRight->Value(), 2);
    d.CheckBox_Locked->setChecked(true);
    // With Locked ticked the new start is ignored, but the left buffer is still written; the right
    // one was not edited and keeps its 2.5.
    d.DateTimePicker_Start->SetDay(kDay + 5);
    d.SpinEdit_BufferLeft->SetValue(3);
    d.AssignValue(Task);
    EXPECT_TRUE(Task->Locked());
    EXPECT_DOUBLE_EQ(Task->StartDate(), kDay + 8.0 / 24);
    EXPECT_DOUBLE_EQ(Task->BufferTimeLeft(), 3);
    EXPECT_DOUBLE_EQ(Task->BufferTimeRight(), 2.5);
}

TEST_F(BarDialogs, TextPositionsFollowTheirBoxes)
{
    // The chart has no task-name column: "Task Name" stores an empty text with its flag.
    TfrmTaskBarEdit d(nullptr);
    // The old left text is replaced, since a position that follows the task name stores an empty
    // text.
    Task->EditTextSettings([](TGanttTextSettings& t) { t.TextLeft = "old"; });
    d.ShowData(Task);
    // Duration and task name exclude each other per position: ticking the task-name box unticks
    // the duration box just ticked.
    d.TextPositions->DurationBoxes[0]->setChecked(true);
    d.TextPositions->TaskNameBoxes[0]->setChecked(true);
    EXPECT_FALSE(d.TextPositions->DurationBoxes[0]->isChecked());
    // A position that followed the task name by default becomes a plain text once unticked.
    d.TextPositions->TaskNameBoxes[2]->setChecked(false);
    d.TextPositions->DurationBoxes[2]->setChecked(false);
    d.TextPositions->Edits[2]->setText("right");
    d.AssignValue(Task);
    const TGanttTextSettings t = Task->TextSettings();
    EXPECT_EQ(t.TextLeft, QString());
    EXPECT_TRUE(t.TextLeftTaskName);
    EXPECT_FALSE(t.TextLeftDurationText);
    EXPECT_EQ(t.TextRight, "right");
    EXPECT_FALSE(t.TextRightTaskName);

    // The plain text page of the progress bar keeps a flag set elsewhere.
    auto* progress = AddBar<TGanttProgressBar>(Row, TGanttBarType::btProgressBar, kDay, kDay + 1);
    // A task-name flag set outside the dialog must survive AssignValue on the plain text page.
    progress->EditTextSettings([](TGanttTextSettings& t) { t.TextLeftTaskName = true; });
    TfrmProgressBarEdit p(nullptr);
    p.ShowData(progress);
    p.TextPositions->Edits[0]->setText("edited");
    p.AssignValue(progress);
    EXPECT_EQ(progress->TextSettings().TextLeft, "edited");
    EXPECT_TRUE(progress->TextSettings().TextLeftTaskName);
}

TEST_F(BarDialogs, FamilyMembersWriteTheirOwnValues)
{
    auto* text = AddBar<TGanttTextBar>(Row, TGanttBarType::btTextBar, kDay, kDay + 1);
    TfrmTextBarEdit t(nullptr);
    t.ShowData(text);
    // The trailing line break is dropped and the rest is stored with CR LF breaks, giving
    // first\r\nsecond.
    t.Memo_Text->setPlainText("first\nsecond\n");
    t.SpinEdit_Width->SetValue(140);
    t.CheckBox_Transparent->setChecked(true);
    t.AssignValue(text);
    EXPECT_EQ(text->Text(), "first\r\nsecond");
    EXPECT_EQ(text->Width(), 140);
    EXPECT_TRUE(text->Transparent());

    auto* milestone = AddBar<TGanttMileStoneBar>(Row, TGanttBarType::btMileStoneBar, kDay, kDay);
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    milestone->Picture() = PictureFromImage(img);
    TfrmMilestoneBarEdit m(nullptr);
    m.ShowData(milestone);
    // After the delete button, AssignValue leaves the milestone without a picture.
    m.Image1->DeleteButton->click();
    m.AssignValue(milestone);
    EXPECT_TRUE(milestone->Picture().Empty());

    auto* summary = AddBar<TGanttSummaryBar>(Row, TGanttBarType::btSummaryBar, kDay + 0.5, kDay + 3.5);
    TfrmSummaryBarEdit s(nullptr);
    s.ShowData(summary);
    // The summary dialog has no start date picker, so the bar's dates stay as they were.
    EXPECT_EQ(s.DateTimePicker_Start, nullptr);
    s.spdColor->SetColor(clFuchsia);
    s.AssignValue(summary);
    EXPECT_EQ(summary->Color(), clFuchsia);
    EXPECT_DOUBLE_EQ(summary->StartDate(), kDay + 0.5);
}

TEST_F(BarDialogs, TheBarsClassChoosesTheDialog)
{
    // A shadow task bar and a null bar open no dialog, and a task bar flagged as a milestone opens
    // another dialog than a plain one.
    auto* shadow = AddBar(Row, TGanttBarType::btShadowTaskBar, kDay, kDay + 1);
    std::vector<QString> opened;
    TDialogRunnerGuard runner([&](QDialog* d) {
        opened.push_back(d->metaObject()->className());
        return mrCancel;
    });
    EditBar(nullptr, &Chart, Task);
    Task->SetIsMileStoneTaskBar(true);
    EditBar(nullptr, &Chart, Task);
    EditBar(nullptr, &Chart, AddBar(Row, TGanttBarType::btImageBar, kDay, kDay + 1));
    EditBar(nullptr, &Chart, shadow);
    EditBar(nullptr, &Chart, nullptr);
    EXPECT_EQ(opened, (std::vector<QString>{"TfrmTaskBarEdit", "TfrmTaskBarMileStoneEdit", "TfrmImageBarEdit"}));
}

TEST_F(BarDialogs, BarSettingsWithoutASelectedBarSaysSo)
{
    // Any dialog would fail the test; without a bar the command only asks the user, through the
    // message service, to select a task bar first.
    TDialogRunnerGuard runner([](QDialog*) {
        ADD_FAILURE() << "no dialog expected";
        return mrCancel;
    });
    BarSettingsCommand(nullptr, &Chart);
    EXPECT_EQ(Messages.Asked, QStringList{ResStr(TResId::rsDlgSelectTaskBarFirst)});
}

TEST_F(BarDialogs, MilestoneTaskBarDialogWritesColourTextsAndFontOnly)
{
    Task->SetIsMileStoneTaskBar(true);
    Task->SetLocked(true);
    // OK without edits on the locked milestone task bar reports no change.
    EXPECT_FALSE(Run<TfrmTaskBarMileStoneEdit>(Task, nullptr));
    EXPECT_TRUE(Run<TfrmTaskBarMileStoneEdit>(Task, [](TfrmTaskBarMileStoneEdit& d) {
        d.spdMileStoneTaskBarColor->SetColor(clTeal);
        d.TextPositions->Edits[4]->setText("centre");
    }));
    EXPECT_EQ(Task->MileStoneTaskBarColor(), clTeal);
    EXPECT_EQ(Task->TextSettings().TextCenter, "centre");
    // The locked start is kept, and the undo entry carries this dialog's own caption.
    EXPECT_DOUBLE_EQ(Task->StartDate(), kDay + 8.0 / 24);
    EXPECT_EQ(LastUndoCaption(), ResStr(TResId::rsDlgMileStoneTaskBar));
}

// A picture tab opened as a double click opens it: a picture smaller than its box fills the box
// as the box is laid out when the tab shows (the dialog sized the preview before).
TEST_F(BarDialogs, APictureThatFitsFillsItsBoxWhenItsTabShows)
{
    // A solid colour lets ColourBounds find exactly where the picture is drawn.
    const QRgb green = qRgb(40, 170, 60);
    QImage img(96, 64, QImage::Format_RGB32);
    img.fill(green);
    auto* image = AddBar<TGanttImageBar>(Row, TGanttBarType::btImageBar, kDay, kDay + 1);
    image->SetPicture(PictureFromImage(img));
    auto* milestone = AddBar<TGanttMileStoneBar>(Row, TGanttBarType::btMileStoneBar, kDay, kDay);
    // The milestone and the start glyph get a 24 by 16 copy, which is still smaller than the box.
    milestone->SetPicture(PictureFromImage(img.scaled(24, 16)));
    Task->SetStartGlyph(PictureFromImage(img.scaled(24, 16)));
    Settle();
    for (TGanttBaseBar* bar : {static_cast<TGanttBaseBar*>(image), static_cast<TGanttBaseBar*>(milestone),
                               static_cast<TGanttBaseBar*>(Task)}) {
        TDialogRunnerGuard runner([&](QDialog* d) {
            d->show();
            auto* tabs = d->findChild<QTabWidget*>();
            auto* preview = d->findChild<TPicturePreview*>();
            // Finds the tab that holds the preview, whatever its position in each dialog.
            int tab = 0;
            while (tab < tabs->count() && !tabs->widget(tab)->isAncestorOf(preview))
                ++tab;
            QTabBar* tabBar = tabs->tabBar();
            // A real click on the tab bar, after which events and picture work are allowed to run,
            // so the box is laid out before it is measured.
            QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(tab).center());
            QApplication::processEvents();
            testutil::SettlePictures();
            EXPECT_EQ(tabs->currentIndex(), tab);
            QWidget* box = preview->ScrollBox->viewport();
            // The box is larger than the 96 by 64 picture, and green covering the whole viewport
            // shows the picture was scaled up to fill it.
            EXPECT_GT(box->width(), 96);
            EXPECT_GT(box->height(), 64);
            EXPECT_EQ(testutil::ColourBounds(box->grab().toImage(), green), box->rect()) << d->metaObject()->className();
            EXPECT_TRUE(testutil::SaveScreenshot(d, QStringLiteral("dialog_picture_tab_") + d->metaObject()->className()));
            return mrCancel;
        });
        EditBar(nullptr, &Chart, bar);
    }
}

TEST_F(BarDialogs, Screenshots)
{
    auto* progress = AddBar<TGanttProgressBar>(Row, TGanttBarType::btProgressBar, kDay, kDay + 1);
    auto* text = AddBar<TGanttTextBar>(Row, TGanttBarType::btTextBar, kDay, kDay + 1);
    auto* image = AddBar<TGanttImageBar>(Row, TGanttBarType::btImageBar, kDay, kDay + 1);
    auto* milestone = AddBar<TGanttMileStoneBar>(Row, TGanttBarType::btMileStoneBar, kDay, kDay);
    auto* summary = AddBar<TGanttSummaryBar>(Row, TGanttBarType::btSummaryBar, kDay, kDay + 3);
    TfrmTaskBarEdit task(nullptr);
    task.ShowData(Task);
    EXPECT_TRUE(testutil::SaveScreenshot(&task, "dialog_taskbar"));
    // Tab 0 was saved above; each further tab gets its own file, numbered by tab.
    for (int tab = 1; tab < task.PageControl1->count(); ++tab) {
        task.PageControl1->setCurrentIndex(tab);
        EXPECT_TRUE(testutil::SaveScreenshot(&task, QString("dialog_taskbar_tab%1").arg(tab)));
    }
    TfrmTaskBarMileStoneEdit mt(nullptr);
    mt.ShowData(Task);
    EXPECT_TRUE(testutil::SaveScreenshot(&mt, "dialog_milestonetaskbar"));
    TfrmProgressBarEdit p(nullptr);
    p.ShowData(progress);
    EXPECT_TRUE(testutil::SaveScreenshot(&p, "dialog_progressbar"));
    TfrmTextBarEdit t(nullptr);
    t.ShowData(text);
    EXPECT_TRUE(testutil::SaveScreenshot(&t, "dialog_textbar"));
    t.PageControl1->setCurrentIndex(2);
    EXPECT_TRUE(testutil::SaveScreenshot(&t, "dialog_textbar_content"));
    TfrmImageBarEdit i(nullptr);
    i.ShowData(image);
    i.PageControl1->setCurrentIndex(2);
    EXPECT_TRUE(testutil::SaveScreenshot(&i, "dialog_imagebar_picture"));
    TfrmMilestoneBarEdit m(nullptr);
    m.ShowData(milestone);
    EXPECT_TRUE(testutil::SaveScreenshot(&m, "dialog_milestonebar"));
    TfrmSummaryBarEdit s(nullptr);
    s.ShowData(summary);
    s.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(testutil::SaveScreenshot(&s, "dialog_summarybar_text"));
}
