// What the window shows after a user action is what a fresh paint draws: no change waits for
// the next click to reach the screen.

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <set>
#include <gtest/gtest.h>

#include "dlgcontrols.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttselection.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "rowedit_frm.h"
#include "testutil.h"

namespace {

struct WindowRepaint : TShownMainWindow {
    // The picture on screen now, and the one a paint draws from the model now.
    QImage shown() const { return chart()->BackBuffer().copy(); }
    QImage fresh()
    {
        chart()->Repaint();
        return chart()->BackBuffer().copy();
    }
};

} // namespace

TEST_F(WindowRepaint, RowDialogOKShowsTheNewRowColourAtOnce)
{
    chart()->DataController()->AddTaskBar(chart()->GanttChartView()->StartDate() + 1,
                                          chart()->GanttChartView()->StartDate() + 3, chart()->GetAbsoluteGanttRow(0));
    chart()->Repaint();
    const auto runner = AnswerDialogs<TfrmRowEdit>([](TfrmRowEdit* dlg) {
        dlg->spdColor->SetColor(0x00A0FF);
        return dlg->PressOK() ? mrOk : mrCancel;
    });
    chart()->Selection()->SelectRow(0);
    form->RowSettingsClick();
    QApplication::processEvents();
    const QImage now = shown();
    testutil::SaveScreenshot(now, QStringLiteral("row-dialog-colour-at-once"));
    EXPECT_TRUE(now == fresh());
}

TEST_F(WindowRepaint, OpeningAProjectSavedInTheDCAViewShowsThatView)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dca.gant"));
    TGanttDataController* dc = chart()->DataController();
    dc->AddRow();
    const TDateTime start = chart()->GanttChartView()->StartDate();
    dc->AddTaskBar(start + 1, start + 3, chart()->GetAbsoluteGanttRow(0));
    dc->AddTaskBar(start + 4, start + 6, chart()->GetAbsoluteGanttRow(1));
    chart()->SetGraphType(TGraphType::gtDca);
    form->SaveTo_XML_ZipFile(path);
    form->SetModified(false);
    form->NewClick();
    RibbonCommand<QAction>(*form, "Gantt1")->trigger();
    ASSERT_EQ(chart()->GraphType(), TGraphType::gtGantt);
    form->SetModified(false);
    chart()->Repaint();
    QApplication::processEvents();

    form->Open_File(path);
    QApplication::processEvents();
    ASSERT_EQ(chart()->GraphType(), TGraphType::gtDca);
    const QImage now = shown();
    testutil::SaveScreenshot(now, QStringLiteral("opened-in-dca-view"));
    EXPECT_TRUE(now == fresh());
}

// The chart-type menu reaches every view a project can be saved in, and each shows at once.
TEST_F(WindowRepaint, TheViewSwitchOffersEveryNetworkView)
{
    std::set<TGraphType> reached;
    for (QAction* item : RibbonCommand<QMenu>(*form, "PopupMenuChart")->actions()) {
        item->trigger();
        QApplication::processEvents();
        reached.insert(chart()->GraphType());
        EXPECT_TRUE(item->isChecked());
        const QImage now = shown();
        EXPECT_TRUE(now == fresh()) << item->text().toStdString();
    }
    EXPECT_EQ(reached, (std::set<TGraphType>{TGraphType::gtGantt, TGraphType::gtPert, TGraphType::gtAOA,
                                             TGraphType::gtDca}));
}

// The DCA view lays out no rows, so the row places of the last grid paint are stale there: a
// selection frame painted after New in that view must not walk rows the old project had.
TEST_F(WindowRepaint, SelectionInTheDCAViewAfterNewReadsNoRowOfTheOldProject)
{
    TGanttDataController* dc = chart()->DataController();
    dc->SetRowCount(120);
    chart()->SetTopRowIndex(100);
    chart()->Repaint();
    RibbonCommand<QAction>(*form, "Dca1")->trigger();
    QApplication::processEvents();
    form->SetModified(false);
    form->NewClick();
    ASSERT_LT(chart()->RowCount(), 100);
    ASSERT_EQ(chart()->GraphType(), TGraphType::gtDca);

    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    chart()->Selection()->SelectCell(chart()->GetAbsoluteGanttRow(0)->GetGanttCell(1));
    chart()->setFocus();
    QTest::keyClick(chart(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown() == fresh());
}
