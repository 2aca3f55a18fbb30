// The scroll range of the time axis as the ribbon's pickers and the time-scale dialog set it:
// whatever range a user leaves behind, saving and opening gives back the same view.

#include <QCheckBox>
#include <QDateEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "datetime.h"
#include "ganttchartview.h"
#include "ganttprojectfile.h"
#include "gc_timescalesedit_frm.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "standarddialogs.h"

namespace {

struct MainWindowScrollRange : TShownMainWindow {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("plan.gant"));
    TStandardDialogsGuard dialogs;

    void SetUp() override
    {
        const auto choosePlan = [this](TStdDialogCall& call) {
            call.Text = path;
            return true;
        };
        dialogs.Always(TStdDialogKind::SaveFile, choosePlan).Always(TStdDialogKind::OpenFile, choosePlan);
        TShownMainWindow::SetUp();
        chart()->GanttChartView()->SetStartDate(EncodeDate(2026, 1, 1));
    }

    void FixScrollRange(bool AFixed)
    {
        const auto runner = AnswerDialogs<TfrmGC_TimeScalesEdit>([&](TfrmGC_TimeScalesEdit* dlg) {
            if (dlg->CheckBox3->isChecked() != AFixed)
                dlg->CheckBox3->click();
            dlg->OKSpeedButton->click();
            return mrOk;
        });
        QTest::mouseClick(RibbonCommand(*form, "scButton3"), Qt::LeftButton);
    }

    // Saves, opens the file again and returns the project as it was read.
    QByteArray SaveAndOpen()
    {
        QTest::mouseClick(RibbonCommand(*form, "Save_Button"), Qt::LeftButton);
        QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
        return form->ProjectFile().WriteDocument();
    }
};

} // namespace

// A scroll end picked before the scroll start, with the range fixed or not.
TEST_F(MainWindowScrollRange, AnEndBeforeTheStartSurvivesSaveAndOpen)
{
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed range" : "growing range");
        FixScrollRange(fixed);
        ASSERT_EQ(chart()->GanttChartView()->UseFixScrollRange(), fixed);
        form->DateTimePicker_ScrollRangeStart->setDate(QDate(2026, 1, 1));
        form->DateTimePicker_ScrollRangeEnd->setDate(QDate(2023, 1, 22));
        const QByteArray first = SaveAndOpen();
        EXPECT_TRUE(SameDocument(first, SaveAndOpen()));
    }
}

