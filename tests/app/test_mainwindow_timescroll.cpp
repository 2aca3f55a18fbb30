// Reaching every part of a 31-task plan through the window: the last row shows above the AOA
// view's time scale below the rows, and the time axis' scroller always stands where the view is,
// at any cell width, in the Gantt and the AOA view.

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

#include "aoabars.h"
#include "datetime.h"
#include "ganttcell.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "gantttimescale.h"
#include "gc_timescalesedit_frm.h"
#include "mainwindowtests.h"
#include "planyear.h"
#include "testutil.h"

namespace {

struct PlanOf31Rows : TShownMainWindow {
    static constexpr int Tasks = 31;
    std::vector<TGanttRow*> rows;

    void SetUp() override
    {
        TShownMainWindow::SetUp();
        // One task a week, five days each.
        ShowPlanYear(chart(), 2026);
        TGanttDataController* dc = chart()->DataController();
        while (static_cast<int>(chart()->AbsoluteRows().size()) < Tasks)
            dc->AddRow();
        const int nameColumn = ColumnOfKind(chart(), TGanttColumnEditorType::etTaskName);
        for (int i = 0; i < Tasks; ++i) {
            TGanttRow* row = chart()->AbsoluteRows()[static_cast<size_t>(i)];
            rows.push_back(row);
            if (nameColumn >= 0)
                row->Cells(nameColumn)->SetText(QStringLiteral("Task %1").arg(i + 1));
            const TDateTime start = EncodeDate(2026, 1, 5) + 7 * i;
            dc->AddTaskBar(start, start + 5, row);
        }
        RibbonCommand<QAction>(*form, "Days1")->trigger();
        chart()->Repaint();
    }
    // Project › Cell Width typed in and confirmed with Return.
    void SetCellWidth(int AWidth)
    {
        TypeInto(form->scSpinEdit2, QString::number(AWidth));
        QTest::keyClick(form->scSpinEdit2, Qt::Key_Return);
        QApplication::processEvents();
        chart()->Repaint();
    }
};

// The top of the time scale drawn below the rows (INT_MAX when none is).
int BottomStripTop(TGanttChart* AChart)
{
    const int areaTop = AChart->Drawer()->LastAreas().Chart.Top;
    int top = INT_MAX;
    TGanttTimeScales* bands = AChart->TimeScales();
    for (int b = 0; b < bands->Count(); ++b) {
        const TGanttTimeScale* band = bands->Items(b);
        for (int u = 0; band->Visible() && u < band->TimeUnitCount(); ++u) {
            const TRect r = AChart->Drawer()->Layout().GetTimeUnit(band->TimeUnit(u)).Rect;
            if (r.Top >= areaTop)
                top = std::min(top, r.Top);
        }
    }
    return top;
}

} // namespace

// Project › TimeScale › the AOA view's time scale at the bottom, then the AOA view brought to its
// last row by the scroll bar or by the Down key in the grid: that row's lane shows whole above
// the time scale.
TEST_F(PlanOf31Rows, TheLastRowShowsAboveTheAOATimeScaleAtTheBottom)
{
    {
        const auto runner = AnswerDialogs<TfrmGC_TimeScalesEdit>([](TfrmGC_TimeScalesEdit* dialog) {
            dialog->CheckBox4->setChecked(true);
            dialog->OKSpeedButton->click();
            return mrOk;
        });
        QTest::mouseClick(RibbonCommand(*form, "scButton3"), Qt::LeftButton);
    }
    ASSERT_TRUE(chart()->AOAChartView()->ShowTimeScaleAtBottom());
    RibbonCommand<QAction>(*form, "AOA")->trigger();
    chart()->Repaint();
    TGanttScrollBar* rowsBar = chart()->VerticalScrollBar();
    ASSERT_TRUE(rowsBar->isVisible());
    const int nameColumn = ColumnOfKind(chart(), TGanttColumnEditorType::etTaskName);
    for (const bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "Down key" : "scroll bar");
        DragScrollerToEnd(rowsBar, false);
        chart()->Repaint();
        if (keys) {
            chart()->Selection()->SelectCell(rows[0]->Cells(nameColumn));
            for (int i = 1; i < Tasks; ++i)
                QTest::keyClick(chart(), Qt::Key_Down);
        } else {
            DragScrollerToEnd(rowsBar, true);
        }
        chart()->Repaint();
        testutil::SaveScreenshot(chart(), QStringLiteral("aoa-31-rows-scale-below-at-end-%1").arg(keys ? "keys" : "bar"));

        const int stripTop = BottomStripTop(chart());
        ASSERT_LT(stripTop, chart()->height());
        const TGanttRow* last = rows.back();
        const TBarLayout& lane = PaintedBar(last->AOABar());
        ASSERT_TRUE(lane.Info.AVisible);
        EXPECT_LE(lane.Info.ARect.Bottom, stripTop) << "the last lane ends at " << lane.Info.ARect.Bottom;
        EXPECT_LE(chart()->Drawer()->Layout().Get(last).TreeRect.Bottom, stripTop);
        // No rows further on: the view stands at the end of the range.
        EXPECT_EQ(rowsBar->Position(), rowsBar->Max());
    }
}

// The Gantt and the AOA time axis at 5, 20 and 40 px a day, from a view left at the plan's end
// at 20 px: the scroller stands where the view is; a click on an arrow moves the view one day
// and the scroller with it, or, at the end of the range, neither.
TEST_F(PlanOf31Rows, TheScrollerMovesWithTheViewAtEveryCellWidth)
{
    struct TAxis {
        const char* Command;
        TGanttScrollBar* Bar;
        const TCustomTimeAxisView* View;
    };
    const TAxis axes[] = {{"Gantt1", chart()->GanttScrollBar(), chart()->GanttChartView()},
                          {"AOA", chart()->AOAHorzScrollBar(), chart()->AOAChartView()}};
    for (const TAxis& axis : axes)
        for (const int width : {5, 20, 40}) {
            SCOPED_TRACE(testing::Message() << axis.Command << " at " << width << " px a day");
            RibbonCommand<QAction>(*form, axis.Command)->trigger();
            SetCellWidth(20);
            DragScrollerToEnd(axis.Bar, true);
            SetCellWidth(width);
            testutil::SaveScreenshot(chart(), QStringLiteral("time-scroll-%1-%2").arg(axis.Command).arg(width));

            TGanttScrollBar* bar = axis.Bar;
            const TCustomTimeAxisView* view = axis.View;
            auto expectThumbOnView = [&] {
                EXPECT_GE(bar->Position(), 0);
                EXPECT_LE(bar->Position(), bar->Max());
                EXPECT_EQ(view->ScrollPositionDate(bar->Position()), view->StartDate());
            };
            auto thumb = [&] { return bar->AreaRect(TGanttScrollBar::saScroller).Left; };
            // Clicks on an arrow: each moves the view a day that way and the scroller with it,
            // until the range ends; there neither moves.
            auto click = [&](int AArea, int ASteps) {
                const int dir = AArea == TGanttScrollBar::saSecondArrow ? 1 : -1;
                for (int i = 0; i < ASteps; ++i) {
                    const TDateTime before = view->StartDate();
                    const int at = thumb();
                    const bool atEnd = bar->Position() == (dir > 0 ? bar->Max() : 0);
                    ClickArrow(bar, AArea);
                    chart()->Repaint();
                    expectThumbOnView();
                    if (atEnd) {
                        EXPECT_EQ(view->StartDate(), before) << "click " << i;
                        EXPECT_EQ(thumb(), at) << "click " << i;
                    } else {
                        EXPECT_EQ(view->StartDate(), before + dir) << "click " << i;
                        EXPECT_EQ(thumb() > at ? 1 : thumb() < at ? -1 : 0, dir) << "click " << i;
                    }
                }
            };

            expectThumbOnView();
            click(TGanttScrollBar::saSecondArrow, 3);
            click(TGanttScrollBar::saFirstArrow, 3);
            DragScrollerToEnd(bar, false);
            expectThumbOnView();
            click(TGanttScrollBar::saFirstArrow, 3);
            click(TGanttScrollBar::saSecondArrow, 3);
        }
}
