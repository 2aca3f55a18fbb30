// A project opened in the window and shown in the DCA view: the text over each activity's box
// is its row's task name, and follows the name when the user types another.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "dcabars.h"
#include "dcachartview.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "standarddialogs.h"
#include "testutil.h"

namespace {

using ET = TGanttColumnEditorType;

// A file of two unlinked tasks of two days each, named "Walls" and "Roof".
QString TwoNamedTasks(const QString& APath)
{
    // A window of its own writes it: a new project's columns come from the window.
    TfrmMain writer;
    TGanttChart& chart = *writer.GanttChart1;
    TGanttDataController* dc = chart.DataController();
    while (chart.AbsoluteRowCount() < 2)
        dc->AddRow();
    const TDateTime day0 = static_cast<int>(chart.GanttChartView()->StartDate()) + 2;
    const int name = ColumnOfKind(&chart, ET::etTaskName);
    const QString names[2] = {QStringLiteral("Walls"), QStringLiteral("Roof")};
    for (int i = 0; i < 2; ++i) {
        TGanttRow* row = chart.GetAbsoluteGanttRow(i);
        row->GetGanttCell(name)->SetText(names[i]);
        dc->AddTaskBar(day0 + 3 * i, day0 + 3 * i + 2, row);
    }
    TGanttProjectFile(&chart).SaveToFile(APath, false);
    return APath;
}

} // namespace

TEST_F(TShownMainWindow, DcaBoxesShowTheirTasksNames)
{
    QTemporaryDir dir;
    TStandardDialogsGuard dialogs;
    const QString path = TwoNamedTasks(dir.filePath(QStringLiteral("two.gant")));
    dialogs.Always(TStdDialogKind::OpenFile, [&](TStdDialogCall& call) {
        call.Text = path;
        return true;
    });
    QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
    ASSERT_EQ(form->GantteFileName, path);
    ASSERT_EQ(chart()->AbsoluteRowCount(), 2);

    // The grid's dots lie at another phase behind each box; without them two boxes that show
    // the same name look the same.
    chart()->DcaChartView()->SetShowDcaGrid(false);
    RibbonCommand<QAction>(*form, "Dca1")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(chart()->GraphType(), TGraphType::gtDca);

    // Where the drawer writes the name: over the box and inside it, between the circles.
    const auto nameBand = [&](int ARow) {
        chart()->Repaint();
        const TDcaBar* bar = chart()->GetAbsoluteGanttRow(ARow)->DcaBar();
        EXPECT_NE(bar, nullptr);
        if (!bar)
            return QImage();
        const TRect b = PaintedBar(bar).Rect;
        EXPECT_FALSE(b.IsEmpty());
        return chart()->BackBuffer().copy(b.Left + 28, b.Top - 20, b.Width() - 56, b.Height() + 20);
    };
    const QImage walls = nameBand(0);
    const QImage roof = nameBand(1);
    EXPECT_TRUE(testutil::SaveScreenshot(chart()->BackBuffer(), QStringLiteral("network-dca-task-names")));
    ASSERT_FALSE(walls.isNull());
    ASSERT_EQ(walls.size(), roof.size());
    EXPECT_NE(walls, roof);
    // Both names write something: neither band is one colour.
    for (const QImage* band : {&walls, &roof}) {
        bool marked = false;
        for (int y = 0; y < band->height() && !marked; ++y)
            for (int x = 0; x < band->width() && !marked; ++x)
                marked = band->pixel(x, y) != band->pixel(0, 0);
        EXPECT_TRUE(marked);
    }

    // The second task renamed "Walls" in the Gantt view shows just what the first shows.
    RibbonCommand<QAction>(*form, "Gantt1")->trigger();
    QApplication::processEvents();
    TypeIntoCell(chart(), chart()->GetAbsoluteGanttRow(1)->GetGanttCell(ColumnOfKind(chart(), ET::etTaskName)),
                 QStringLiteral("Walls"));
    RibbonCommand<QAction>(*form, "Dca1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(nameBand(1), walls);
    EXPECT_TRUE(testutil::SaveScreenshot(chart()->BackBuffer(), QStringLiteral("network-dca-task-renamed")));
}
