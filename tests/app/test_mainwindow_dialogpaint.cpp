// Whatever a property dialog writes is on the screen as its OK (or Apply) returns: the chart's
// picture is the one a fresh paint draws, with the pointer resting on the ribbon and no move
// over the chart. One case per kind of dialog that the ribbon opens.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "bareditbase.h"
#include "barsoptionsedit_frm.h"
#include "col_edit_frm.h"
#include "col_indicatorcolumnedit_frm.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttmilestonebars.h"
#include "ganttprogressbars.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "gc_timescalesedit_frm.h"
#include "mainwindowtests.h"
#include "rowedit_frm.h"
#include "taskbarmilestoneedit_frm.h"
#include "testutil.h"
#include "workdayedit_frm.h"

namespace {

const TColor Orange = 0x0080FF;

using TAddBar = TGanttBaseBar* (*)(TGanttDataController*, TDateTime, TDateTime, TGanttRow*);

// The data controller's adder of one bar kind.
template <auto AAdd>
TGanttBaseBar* AddBar(TGanttDataController* ADc, TDateTime AStart, TDateTime AEnd, TGanttRow* ARow)
{
    return (ADc->*AAdd)(AStart, AEnd, ARow);
}

struct DialogPaint : TShownMainWindow {
    QImage Shown() const { return chart()->BackBuffer().copy(); }
    QImage Fresh()
    {
        chart()->Repaint();
        return chart()->BackBuffer().copy();
    }
    // The screen shows what the model holds now, and that differs from ABefore.
    void ExpectPainted(const QImage& ABefore, const QString& AShot)
    {
        const QImage now = Shown();
        testutil::SaveScreenshot(now, AShot);
        EXPECT_FALSE(now == ABefore) << "the dialog changed nothing that shows";
        EXPECT_TRUE(now == Fresh()) << "the chart shows the picture from before the dialog";
    }
    // A selected bar in the first row, two days into the view.
    TGanttBaseBar* Bar(TAddBar AAdd)
    {
        const TDateTime start = chart()->GanttChartView()->StartDate() + 2;
        TGanttBaseBar* bar = AAdd(chart()->DataController(), start, start + 4, chart()->GetAbsoluteGanttRow(0));
        bar->SetSelected(true);
        return bar;
    }
};

struct TCase {
    const char* Name;
    const char* Command;
    // Makes what the dialog edits; the command then opens its dialog.
    std::function<void(DialogPaint&)> Setup;
    // Edits the dialog; false when it is to be cancelled.
    std::function<bool(QDialog*)> Edit;
};

// An edit of one kind of dialog; another kind fails the test.
template <class TDialog, class TEdit>
std::function<bool(QDialog*)> Answer(TEdit AEdit)
{
    return [AEdit](QDialog* ADialog) {
        auto* dlg = dynamic_cast<TDialog*>(ADialog);
        EXPECT_NE(dlg, nullptr) << "an unexpected dialog";
        return dlg && AEdit(dlg);
    };
}

// A bar dialog: a text beside the bar (the milestone-task-bar dialog: a new colour).
bool BarText(QDialog* ADialog)
{
    if (auto* dlg = dynamic_cast<TfrmTaskBarMileStoneEdit*>(ADialog)) {
        dlg->spdMileStoneTaskBarColor->SetColor(Orange);
        return dlg->PressOK();
    }
    auto* dlg = dynamic_cast<TBarEditBase*>(ADialog);
    EXPECT_NE(dlg, nullptr);
    if (!dlg)
        return false;
    for (QLineEdit* edit : dlg->TextPositions->Edits)
        edit->setText(QStringLiteral("Quorvatel"));
    return dlg->PressOK();
}

TCase BarCase(const char* AName, TAddBar AAdd, bool AMileStoneTaskBar = false)
{
    return {AName, "scButton8",
            [AAdd, AMileStoneTaskBar](DialogPaint& t) {
                TGanttBaseBar* bar = t.Bar(AAdd);
                if (auto* task = dynamic_cast<TGanttTaskBar*>(bar); task && AMileStoneTaskBar)
                    task->SetIsMileStoneTaskBar(true);
            },
            BarText};
}

// A column dialog on the first column of AKind (-1: the row-number column): a new colour.
TCase ColumnCase(const char* AName, int AKind)
{
    return {AName, "scButton2",
            [AKind](DialogPaint& t) {
                t.Bar(AddBar<&TGanttDataController::AddTaskBar>);
                t.form->CurrentColumnIndex =
                    AKind < 0 ? -1 : ColumnOfKind(t.chart(), static_cast<TGanttColumnEditorType>(AKind));
                ASSERT_TRUE(AKind < 0 || t.form->CurrentColumnIndex >= 0);
            },
            [](QDialog* ADialog) {
                if (auto* dlg = dynamic_cast<TfrmCol_Edit*>(ADialog)) {
                    dlg->spdColor2->SetColor(Orange);
                    return dlg->PressOK();
                }
                auto* dlg = dynamic_cast<TfrmCol_IndicatorColumnEdit*>(ADialog);
                EXPECT_NE(dlg, nullptr);
                if (!dlg)
                    return false;
                dlg->spdColor2->SetColor(Orange);
                dlg->spdColor1->SetColor(Orange);
                return dlg->PressOK();
            }};
}

int Kind(TGanttColumnEditorType AKind)
{
    return static_cast<int>(AKind);
}

std::vector<TCase> Cases()
{
    using E = TGanttColumnEditorType;
    return {
        {"row made a milestone task bar", "scButton35",
         [](DialogPaint& t) {
             t.Bar(AddBar<&TGanttDataController::AddTaskBar>);
             t.chart()->Selection()->SelectRow(0);
         },
         Answer<TfrmRowEdit>([](TfrmRowEdit* dlg) {
             dlg->CheckBoxMileStoneTaskBar->click();
             return dlg->PressOK();
         })},
        BarCase("task bar", AddBar<&TGanttDataController::AddTaskBar>),
        BarCase("milestone task bar", AddBar<&TGanttDataController::AddTaskBar>, true),
        BarCase("progress bar", AddBar<&TGanttDataController::AddProgressBar>),
        BarCase("milestone", AddBar<&TGanttDataController::AddMileStoneBar>),
        BarCase("text bar", AddBar<&TGanttDataController::AddTextBar>),
        BarCase("image bar", AddBar<&TGanttDataController::AddImageBar>),
        BarCase("summary bar", AddBar<&TGanttDataController::AddSummaryBar>),
        ColumnCase("task-name column", Kind(E::etTaskName)),
        ColumnCase("start column", Kind(E::etAutoStart)),
        ColumnCase("end column", Kind(E::etAutoEnd)),
        ColumnCase("duration column", Kind(E::etAutoDuration)),
        ColumnCase("predecessor column", Kind(E::etBeforeWork)),
        ColumnCase("row-number column", -1),
        {"time scale", "scButton3", [](DialogPaint&) {},
         Answer<TfrmGC_TimeScalesEdit>([](TfrmGC_TimeScalesEdit* dlg) {
             dlg->spdColor2->SetColor(Orange);
             QTest::mouseClick(dlg->OKSpeedButton, Qt::LeftButton);
             return dlg->PressOK();
         })},
        {"working days", "scButton39",
         [](DialogPaint& t) {
             t.chart()->GanttChartView()->SetTimeMode(TGanttChartTimeMode::tmDay);
             t.chart()->GanttChartView()->SetStartDate(EncodeDate(2026, 12, 14));  // a Monday
         },
         Answer<TfrmWorkDayEdit>([](TfrmWorkDayEdit* dlg) {
             // A holiday on a weekday in view.
             const QDate day(2026, 12, 16);
             dlg->DateTimePicker_Start->setDate(day);
             dlg->DateTimePicker_End->setDate(day);
             QTest::mouseClick(dlg->Button2, Qt::LeftButton);
             return dlg->PressOK();
         })},
        {"chart options", "Option_Button", [](DialogPaint& t) { t.Bar(AddBar<&TGanttDataController::AddTaskBar>); },
         Answer<TfrmBarsOptionsEdit>([](TfrmBarsOptionsEdit* dlg) {
             dlg->sbGridlineColor->SetColor(Orange);
             dlg->spdColor3->SetColor(Orange);
             return dlg->PressOK();
         })},
    };
}

} // namespace

TEST_F(DialogPaint, OKLeavesTheChartPaintedWithTheChange)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TfrmMain>();
        SetUp();
        c.Setup(*this);
        chart()->Repaint();
        QApplication::processEvents();
        const QImage before = Shown();
        bool accepted = false;
        {
            const TDialogRunnerGuard runner([&](QDialog* ADialog) {
                accepted = c.Edit(ADialog);
                return accepted ? mrOk : mrCancel;
            });
            QTest::mouseClick(RibbonCommand(*form, c.Command), Qt::LeftButton);
        }
        EXPECT_TRUE(accepted) << messages.Asked.join(QLatin1Char('\n')).toStdString();
        ExpectPainted(before, QStringLiteral("after-ok-%1").arg(QString::fromLatin1(c.Name).replace(' ', '-')));
    }
}

// The time-scale dialog's Apply writes at once: the chart under the dialog shows it before OK.
TEST_F(DialogPaint, TheTimeScaleDialogsApplyIsPaintedWhileTheDialogStaysOpen)
{
    chart()->Repaint();
    const QImage before = Shown();
    const auto runner = AnswerDialogs<TfrmGC_TimeScalesEdit>([&](TfrmGC_TimeScalesEdit* dlg) {
        dlg->show();
        dlg->spdColor2->SetColor(Orange);
        QTest::mouseClick(dlg->OKSpeedButton, Qt::LeftButton);
        ExpectPainted(before, QStringLiteral("after-apply-time-scale"));
        return mrOk;
    });
    QTest::mouseClick(RibbonCommand(*form, "scButton3"), Qt::LeftButton);
}
