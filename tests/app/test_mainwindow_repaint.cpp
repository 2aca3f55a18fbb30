// What the window shows after a user action is what a fresh paint draws: no change waits for
// the next click to reach the screen.

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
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
    TDialogRunnerGuard runner([](QDialog* d) {
        auto* dlg = dynamic_cast<TfrmRowEdit*>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return mrCancel;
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
