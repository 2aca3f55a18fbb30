// A task whose calendar end falls on a weekend, pressed and dragged by less than a day in the
// Gantt view or by one of its AOA events: the start snaps back to where it was, so nothing
// moves, the end stays on its weekend day and no undo entry is added.

#include <QTest>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "networkproject.h"
#include "aoabars.h"
#include "testutil.h"

namespace {

struct ShortDrag : TShownMainWindow {
    std::unique_ptr<TNetworkProject> project;

    void Build()
    {
        form = std::make_unique<TfrmMain>();
        TShownMainWindow::SetUp();
        // A fixed Thursday: "Walls" runs Thursday to the Monday after, so its end is the
        // weekend's last moment and its working time ends on Friday.
        chart()->GanttChartView()->SetStartDate(EncodeDate(2026, 3, 5));
        project = std::make_unique<TNetworkProject>(chart());
        chart()->Repaint();
    }

    // Presses at APoint, moves ADx pixels right in steps and releases there.
    void Drag(const QPoint& APoint, int ADx)
    {
        SendChartMouse(chart(), QEvent::MouseMove, APoint, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, APoint, Qt::LeftButton);
        for (int k = 1; k <= 3; ++k)
            SendChartMouse(chart(), QEvent::MouseMove, APoint + QPoint(ADx * k / 3, 0), Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseButtonRelease, APoint + QPoint(ADx, 0), Qt::NoButton);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(ShortDrag, LessThanADayMovesNothing)
{
    const struct {
        const char* Name;
        bool Aoa;
    } cases[] = {{"bar in the Gantt view", false}, {"AOA start event", true}, {"AOA end event", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Build();
        TGanttBaseBar* walls = project->rows[2]->GetBar(0);
        const TDateTime start = walls->StartDate();
        const TDateTime end = walls->EndDate();
        ASSERT_EQ(DayOfTheWeek(end - 1), 7) << "the fixture's task must end on a Sunday";
        const TUndoRedoStackArray& undo = chart()->UndoRedoStack()->UndoStack();
        const size_t entries = undo.size();
        if (c.Aoa) {
            RibbonCommand<QAction>(*form, "AOA")->trigger();
            RibbonCommand<QAction>(*form, "Days1")->trigger();
            form->DateTimePicker_StartDate->setDate(ToQDate(project->day0 - 1));
            form->scSpinEdit2->setValue(40);
            QApplication::processEvents();
            chart()->Repaint();
            const TAOABar* activity = project->rows[2]->AOABar();
            ASSERT_NE(activity, nullptr);
            const TAOACircleNode* event =
                &c == &cases[1] ? activity->AOAStartCircleNode() : activity->AOAEndCircleNode();
            Drag(CenterOf(PaintedBar(event).Rect), 6);
        } else {
            Drag(CenterOf(PaintedBar(walls).Rect), 6);
        }
        walls = project->rows[2]->GetBar(0);
        EXPECT_EQ(walls->StartDate(), start);
        EXPECT_EQ(walls->EndDate(), end);
        EXPECT_EQ(undo.size(), entries);
        if (&c == &cases[1])
            testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-aoa-short-event-drag"));
    }
}
