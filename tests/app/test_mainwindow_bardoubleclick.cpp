// A double click on a bar of any kind in the chart opens that kind's dialog.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "ganttprogressbars.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "ganttrows.h"
#include "mainwindowtests.h"
#include "propertydialogs.h"
#include "testutil.h"

namespace {

struct BarDoubleClick : TShownMainWindow {
    QStringList opened;
    TDialogRunnerGuard runner{[this](QDialog* d) {
        opened << d->metaObject()->className();
        return mrCancel;
    }};
};

} // namespace

TEST_F(BarDoubleClick, EveryBarKindOpensItsDialog)
{
    TGanttDataController* dc = chart()->DataController();
    struct TKind {
        const char* Dialog;
        std::function<TGanttBaseBar*(TDateTime, TGanttRow*)> Add;
    };
    const TKind kinds[] = {
        {"TfrmTaskBarEdit", [dc](TDateTime s, TGanttRow* r) -> TGanttBaseBar* { return dc->AddTaskBar(s, s + 2, r); }},
        {"TfrmProgressBarEdit",
         [dc](TDateTime s, TGanttRow* r) -> TGanttBaseBar* { return dc->AddProgressBar(s, s + 2, r); }},
        {"TfrmMilestoneBarEdit",
         [dc](TDateTime s, TGanttRow* r) -> TGanttBaseBar* { return dc->AddMileStoneBar(s, s, r); }},
        // A summary bar spans a child's task.
        {"TfrmSummaryBarEdit",
         [dc](TDateTime s, TGanttRow* r) -> TGanttBaseBar* {
             dc->AddTaskBar(s, s + 2, dc->AddChildRow(r));
             return dc->AddSummaryBar(s, s + 2, r);
         }},
        // Pictures and text bars reach over the rows below: they come last, one apart.
        {"TfrmImageBarEdit", [dc](TDateTime s, TGanttRow* r) -> TGanttBaseBar* { return dc->AddImageBar(s, s + 2, r); }},
        {"TfrmTextBarEdit",
         [dc](TDateTime s, TGanttRow* r) -> TGanttBaseBar* { return dc->AddTextBar(s + 2, s + 4, r); }},
    };
    form->resize(2000, 900);
    form->scSpinEdit1->setValue(300);  // a narrow grid leaves the chart room for all six
    QApplication::processEvents();
    const TDateTime start = chart()->GanttChartView()->StartDate() + 1;
    // The rows are kept, not the bars: summary bars are rebuilt from their children.
    std::vector<TGanttRow*> rows;
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        rows.push_back(dc->AddRow());
        ASSERT_NE(kinds[i].Add(start + 2.0 * static_cast<double>(i), rows.back()), nullptr) << kinds[i].Dialog;
    }
    chart()->Repaint();
    QApplication::processEvents();
    testutil::SaveScreenshot(chart()->BackBuffer(), QStringLiteral("bar-kinds-for-double-click"));
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(kinds[i].Dialog);
        opened.clear();
        const TRect r = PaintedBar(rows[i]->Bar(0)).Rect;
        ASSERT_LT(r.Left, r.Right);
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        // The chart finds what is under the mouse as it moves there.
        QTest::mouseMove(chart(), at);
        QTest::mouseDClick(chart(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(kinds[i].Dialog)});
    }
}
