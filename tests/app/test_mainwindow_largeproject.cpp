// A planner's project of a few thousand rows opened with the ribbon's Open: every row gets its
// PERT node and DCA activity at the place that the walk over the nodes before it gives (the
// file keeps no nodes, so the open makes them one by one), and the window paints the rows.

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "dcabars.h"
#include "dcachartview.h"
#include "ganttprojectfile.h"
#include "imagelist.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "networkwalk.h"
#include "pertbars.h"
#include "pertchartview.h"
#include "plannernetwork.h"
#include "projectcommands.h"
#include "standarddialogs.h"
#include "testutil.h"

using namespace networkwalk;

TEST(MainWindowLargeProject, OpenMakesEveryRowsNetworkNodesInTheirFreePlacesAndPaints)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.gant"));
    int pertHeight = 0;
    int dcaHeight = 0;
    {
        TImageList images;
        TGanttChart source;
        plannernet::Build(source, 1500);
        // The file's heights, which the open grows while it places the nodes.
        pertHeight = source.PertChartView()->MaxHeight();
        dcaHeight = source.DcaChartView()->MaxHeight();
        TGanttProjectFile(&source, &images).SaveToFile(path, false);
    }
    TScriptedMessageService messages;
    TfrmMain form;
    form.resize(1400, 800);
    form.show();
    TStandardDialogsGuard dialogs;
    dialogs.OpenFile(path);
    QTest::mouseClick(RibbonCommand(form, "Open_Button"), Qt::LeftButton);

    TGanttChart* chart = form.GanttChart1;
    ASSERT_EQ(chart->AbsoluteRowCount(), 1500);
    EXPECT_GT(chart->DataController()->ConnectionsCount(), 1500);
    ExpectWalkPlaces(*chart, [](const TGanttRow* r) { return r->PertBar(); }, chart->PertChartView(), pertHeight,
                     PertWalk, "PERT node", 37);
    ExpectWalkPlaces(*chart, [](const TGanttRow* r) { return r->DcaBar(); }, chart->DcaChartView(), dcaHeight, DcaWalk,
                     "DCA activity", 37);
    EXPECT_FALSE(form.Modified());

    // The screen shows the opened project, as a fresh paint of it draws it.
    const QImage shown = chart->grab().toImage();
    testutil::SaveScreenshot(form.grab().toImage(), QStringLiteral("main-window-large-project.png"));
    EXPECT_EQ(chart->GetAbsoluteGanttRow(0)->GetGanttCell(0)->Text(), QStringLiteral("Task 1"));
    chart->Repaint();
    EXPECT_TRUE(shown == chart->grab().toImage()) << "the screen still shows the project before the open";
}
