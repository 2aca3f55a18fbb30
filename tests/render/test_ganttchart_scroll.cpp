#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttresources.h"
#include "ganttrows.h"
#include "ganttscrollbar.h"
#include "pertchartview.h"
#include "scrollfixture.h"

using scrollfixture::TScrollChart;

namespace {

using tm_ = TGanttChartTimeMode;

void Wheel(QWidget* AWidget, int ADelta, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    const QPointF at(AWidget->width() / 2.0, AWidget->height() / 2.0);
    QWheelEvent event(at, AWidget->mapToGlobal(at), QPoint(), QPoint(0, ADelta), Qt::NoButton, AModifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(AWidget, &event);
}

bool Shown(const TGanttScrollBar* ABar)
{
    return !ABar->isHidden() && ABar->isEnabled();
}

} // namespace

TEST(ChartScrolling, BarsAreLaidOutAndShownByGraphType)
{
    TScrollChart chart(5, 1000, 600);
    chart.Repaint();
    const int sw = chart.GetSplitterWidth();
    EXPECT_EQ(chart.GanttScrollBar()->geometry(), QRect(300 + sw, 583, 682 - sw, 17));
    EXPECT_EQ(chart.VerticalScrollBar()->geometry(), QRect(983, 0, 17, 583));
    EXPECT_EQ(chart.TreeScrollBar()->geometry(), QRect(0, 583, 300, 17));
    EXPECT_EQ(chart.PertVertScrollBar()->geometry(), QRect(983, 0, 17, 583));

    struct Case {
        TGraphType Graph;
        std::vector<TGanttScrollBar*> ShownBars;
        int VerticalLeft;
    };
    const std::vector<TGanttScrollBar*> all{chart.GanttScrollBar(),    chart.VerticalScrollBar(),
                                            chart.PertHorzScrollBar(), chart.PertVertScrollBar(),
                                            chart.DcaHorzScrollBar(),  chart.DcaVertScrollBar(),
                                            chart.AOAHorzScrollBar(),  chart.AOAVertScrollBar()};
    const std::vector<Case> cases{
        {TGraphType::gtGantt, {chart.GanttScrollBar(), chart.VerticalScrollBar()}, 983},
        {TGraphType::gtPert, {chart.VerticalScrollBar(), chart.PertVertScrollBar(), chart.PertHorzScrollBar()}, 283},
        {TGraphType::gtDca, {chart.DcaVertScrollBar(), chart.DcaHorzScrollBar()}, 283},
        {TGraphType::gtAOA, {chart.GanttScrollBar(), chart.VerticalScrollBar(), chart.AOAHorzScrollBar()}, 983},
    };
    for (const Case& c : cases) {
        chart.SetGraphType(c.Graph);
        chart.Repaint();
        for (TGanttScrollBar* bar : all) {
            const bool expected = std::find(c.ShownBars.begin(), c.ShownBars.end(), bar) != c.ShownBars.end();
            // The AOA view leaves the PERT vertical bar as it was.
            if (c.Graph == TGraphType::gtAOA && bar == chart.PertVertScrollBar())
                continue;
            EXPECT_EQ(Shown(bar), expected) << bar->objectName().toStdString() << " in " << int(c.Graph);
        }
        EXPECT_EQ(chart.VerticalScrollBar()->x(), c.VerticalLeft) << int(c.Graph);
    }
    // The AOA bar lies above the Gantt bar at the same place.
    EXPECT_EQ(chart.AOAHorzScrollBar()->geometry(), chart.GanttScrollBar()->geometry());

    // Degenerate sizes: no negative sizes, horizontal bars at least 20 wide.
    chart.SetGraphType(TGraphType::gtGantt);
    chart.resize(10, 10);
    chart.Repaint();
    EXPECT_EQ(chart.GanttScrollBar()->width(), 20);
    EXPECT_EQ(chart.VerticalScrollBar()->height(), 0);
    EXPECT_EQ(chart.TreeScrollBar()->y(), 0);
}

TEST(ChartScrolling, TreeRangeCountsTheColumnsThatCanScrollAway)
{
    TScrollChart chart(1);
    chart.IndicatorColumn()->SetVisible(false);
    chart.Columns()->Items(0)->SetWidth(100);
    chart.Columns()->Add()->SetWidth(100);
    chart.Columns()->Add()->SetWidth(100);
    struct Case {
        int TreeWidth;
        int Fixed;  // -1: none
        int Max;
    };
    // With the first column fixed, the bar has one place per column after it that may go.
    for (const Case& c : {Case{150, -1, 2}, Case{300, -1, 0}, Case{150, 0, 1}, Case{250, 0, 1}}) {
        for (int j = 0; j < 3; ++j)
            chart.Columns()->Items(j)->SetFixedTillHere(j == c.Fixed);
        chart.SetTreeWidth(c.TreeWidth);
        EXPECT_EQ(chart.TreeScrollBar()->Max(), c.Max) << c.TreeWidth << "/" << c.Fixed;
        EXPECT_EQ(!chart.TreeScrollBar()->isHidden(), c.Max > 0);
    }
    // The last place shows the last column after the fixed one.
    chart.TreeScrollBar()->SetPosition(1);
    EXPECT_EQ(chart.LeftColumnIndex(), 2);
    EXPECT_EQ(chart.ViewChanges.last(), ResStr(TResId::rsScrollTable));
    chart.TreeScrollBar()->SetPosition(0);
    EXPECT_EQ(chart.LeftColumnIndex(), 1);
}

TEST(ChartScrolling, VerticalRangeLetsTheLastRowsFillTheView)
{
    TScrollChart chart(20);
    // Rows 8 .. 19 fit into 300 - 17 below the header: twelve rows end at 280.
    EXPECT_EQ(chart.VerticalScrollBar()->Max(), 8);
    // Folded rows take no place.
    chart.VisibleRows()[2]->SetFolded(true);
    chart.Repaint();
    EXPECT_EQ(chart.VerticalScrollBar()->Max(), 7);

    // A range that shrinks below the position pulls the view back with it.
    chart.VisibleRows()[2]->SetFolded(false);
    chart.Repaint();
    chart.VerticalScrollBar()->SetPosition(8);
    EXPECT_EQ(chart.TopRowIndex(), 8);
    chart.resize(1000, 400);
    chart.Repaint();
    EXPECT_EQ(chart.VerticalScrollBar()->Max(), 3);
    EXPECT_EQ(chart.VerticalScrollBar()->Position(), 3);
    EXPECT_EQ(chart.TopRowIndex(), 3);

    // An empty chart has nothing to scroll.
    chart.DataController()->Clear();
    EXPECT_EQ(chart.VerticalScrollBar()->Max(), 0);
    EXPECT_EQ(chart.TopRowIndex(), 0);
}

TEST(ChartScrolling, TimeRangeCountsUnitsBeyondTheVisibleCells)
{
    TScrollChart chart(1);
    chart.resize(817 + chart.GetSplitterWidth(), 300);
    ASSERT_EQ(chart.TableWidth(), 500);
    TGanttChartView* view = chart.GanttChartView();
    struct Case {
        tm_ Mode;
        int CellWidth;
        TDateTime Start;
        TDateTime End;
        int Max;
    };
    const TDateTime jan1 = EncodeDate(2021, 1, 1);
    const std::vector<Case> cases{
        {tm_::tmWeek, 25, jan1, jan1 + 364, 33},  // 52 weeks less 19 shown
        {tm_::tmDay, 25, jan1, jan1 + 10, 1},      // shorter than the area
        {tm_::tmDay, 0, jan1, jan1 + 10, 1},       // a zero cell width is taken as 1
        {tm_::tmDay, 25, jan1, jan1, 1},           // an empty range
        {tm_::tmMonth, 10, jan1, EncodeDate(2031, 1, 1), 120 - 49},
    };
    for (const Case& c : cases) {
        view->SetTimeMode(c.Mode);
        view->SetGanttCellWidth(c.CellWidth);
        view->SetScrollRangeStart(c.Start);
        view->SetScrollRangeEnd(c.End);
        // The view at the range's start: a view past the end would widen the bar's range.
        view->SetStartDate(c.Start);
        chart.Repaint();
        EXPECT_EQ(chart.GanttScrollBar()->Max(), c.Max) << int(c.Mode) << "/" << c.CellWidth;
    }
}

TEST(ChartScrolling, MonthQuarterAndYearPositionsStepOneCalendarUnitEach)
{
    TScrollChart chart(1);
    TGanttChartView* view = chart.GanttChartView();
    struct Case {
        tm_ Mode;
        TDateTime RangeStart;
        int MonthsPerUnit;
    };
    // 31 January: February is not skipped; 2021 and 2022 are common years, where 91-day
    // quarters would meet October twice; a leap-year start for the years.
    for (const Case& c : {Case{tm_::tmMonth, EncodeDate(2021, 1, 31), 1},
                          Case{tm_::tmQuarter, EncodeDate(2021, 1, 1), 3},
                          Case{tm_::tmYear, EncodeDate(2020, 1, 1), 12}}) {
        view->SetTimeMode(c.Mode);
        view->SetScrollRangeStart(c.RangeStart);
        view->SetScrollRangeEnd(c.RangeStart + 36500);
        chart.Repaint();
        int y, m, d;
        DecodeDate(c.RangeStart, y, m, d);
        const TDateTime first = EncodeDate(y, m, 1);
        for (int p = 1; p <= 9; ++p) {
            chart.GanttScrollBar()->SetPosition(p);
            const TDateTime expected = IncMonth(first, p * c.MonthsPerUnit);
            EXPECT_EQ(view->StartDate(), expected) << int(c.Mode) << " position " << p;
            EXPECT_EQ(view->ScrollPositionOf(expected), p);
        }
        chart.GanttScrollBar()->SetPosition(0);
    }
    // From 15 January, position 3 of a month axis starts on 1 April.
    view->SetTimeMode(tm_::tmMonth);
    view->SetScrollRangeStart(EncodeDate(2021, 1, 15));
    chart.GanttScrollBar()->SetPosition(3);
    EXPECT_EQ(view->StartDate(), EncodeDate(2021, 4, 1));
    EXPECT_EQ(chart.ViewChanges.last(), ResStr(TResId::rsScrollGanttHorz));
}

TEST(ChartScrolling, ShownChartScrollsWithItsBars)
{
    TScrollChart chart(20);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    std::vector<int> events;
    chart.OnGanttVerticalScroll = [&](TObject* Sender, int Position) {
        EXPECT_EQ(Sender, static_cast<TObject*>(chart.VerticalScrollBar()));
        events.push_back(Position);
    };
    TGanttScrollBar* vertical = chart.VerticalScrollBar();
    vertical->SetScrollInterval(5);
    const QPoint arrow = vertical->AreaRect(TGanttScrollBar::saSecondArrow).CenterPoint().ToQPoint();
    QTest::mousePress(vertical, Qt::LeftButton, Qt::NoModifier, arrow);
    QTRY_VERIFY(events.size() >= 2);
    QTest::mouseRelease(vertical, Qt::LeftButton, Qt::NoModifier, arrow);
    EXPECT_EQ(chart.TopRowIndex(), events.back());
    EXPECT_EQ(chart.AOATopRowIndex(), events.back());
    EXPECT_EQ(chart.ViewChanges.last(), ResStr(TResId::rsScrollGanttVert));
    // The grid now begins with that row.
    EXPECT_EQ(chart.Drawer()->Layout().TreeRect(chart.VisibleRows()[static_cast<size_t>(events.back())]).Top, chart.GetHeaderHeight());

    // A click on the track after the scroller pages by LargeChange 1 on the vertical bar; on
    // the time bar by 5 days.
    TGanttChartView* view = chart.GanttChartView();
    const TDateTime start = view->StartDate();
    chart.GanttScrollBar()->SetScrollInterval(5);
    const QPoint track = chart.GanttScrollBar()->AreaRect(TGanttScrollBar::saTrackAfter).CenterPoint().ToQPoint();
    QTest::mousePress(chart.GanttScrollBar(), Qt::LeftButton, Qt::NoModifier, track);
    QTRY_VERIFY(view->StartDate() > start);
    QTest::mouseRelease(chart.GanttScrollBar(), Qt::LeftButton, Qt::NoModifier, track);
    EXPECT_EQ(view->StartDate(), view->ScrollPositionDate(chart.GanttScrollBar()->Position()));
    EXPECT_EQ(std::fmod(view->StartDate() - start, 5.0), 0.0);
}

TEST(ChartScrolling, WheelScrollsRowsOrTimeByGraphTypeAndShift)
{
    TScrollChart chart(20);
    TGanttChartView* view = chart.GanttChartView();
    const TDateTime start = view->StartDate();
    chart.GanttScrollBar()->SetPosition(3);  // room to go back

    Wheel(&chart, -120);
    EXPECT_EQ(chart.TopRowIndex(), 1);
    Wheel(&chart, 120);
    EXPECT_EQ(chart.TopRowIndex(), 0);
    Wheel(&chart, 120);  // at the start: nothing
    EXPECT_EQ(chart.TopRowIndex(), 0);
    // Touchpad parts of a notch add up.
    Wheel(&chart, -60);
    EXPECT_EQ(chart.TopRowIndex(), 0);
    Wheel(&chart, -60);
    EXPECT_EQ(chart.TopRowIndex(), 1);

    Wheel(&chart, -120, Qt::ShiftModifier);
    EXPECT_EQ(view->StartDate(), start + 4);
    EXPECT_EQ(chart.TopRowIndex(), 1);
    Wheel(&chart, 120, Qt::ControlModifier);  // Ctrl plays no part
    EXPECT_EQ(chart.TopRowIndex(), 0);
    chart.OptionsBehaviour()->SetHorizontalMouseWheelScrollingOnCTRL(false);
    Wheel(&chart, -120, Qt::ShiftModifier);
    EXPECT_EQ(chart.TopRowIndex(), 1);
    EXPECT_EQ(view->StartDate(), start + 4);

    // The AOA view moves both row bars together.
    chart.SetGraphType(TGraphType::gtAOA);
    chart.Repaint();
    Wheel(&chart, -120);
    EXPECT_EQ(chart.VerticalScrollBar()->Position(), 2);
    EXPECT_EQ(chart.AOATopRowIndex(), 2);

    // The PERT view scrolls its drawing by 25 pixels, sideways with Shift whatever the
    // option says.
    chart.SetGraphType(TGraphType::gtPert);
    chart.Repaint();
    Wheel(&chart, -120);
    EXPECT_EQ(chart.TopPertPos(), 25);
    Wheel(&chart, -120, Qt::ShiftModifier);
    EXPECT_EQ(chart.LeftPertPos(), 1);

    chart.SetGraphType(TGraphType::gtSca);
    bool handled = false;
    chart.HandleMouseWheelDown(&chart, TShiftState(), TPoint(), handled);
    EXPECT_TRUE(handled);
}

TEST(ChartScrolling, AutoScrollFollowsADragToTheEdges)
{
    TScrollChart chart(20);
    TGanttChartView* view = chart.GanttChartView();
    chart.GanttScrollBar()->SetPosition(3);
    const TDateTime start = view->StartDate();
    const int w = chart.width();
    const int h = chart.height();

    chart.AutoScrollChart(500, h - 5, 1);
    EXPECT_EQ(chart.TopRowIndex(), 1);
    chart.AutoScrollChart(w - 5, h - 5, 0);  // horizontal only
    EXPECT_EQ(view->StartDate(), start + 1);
    EXPECT_EQ(chart.TopRowIndex(), 1);
    chart.AutoScrollChart(310, 5, 2);  // left of the chart area and at the top
    EXPECT_EQ(view->StartDate(), start);
    EXPECT_EQ(chart.TopRowIndex(), 0);
    chart.AutoScrollChart(600, 150, 2);  // away from the edges
    EXPECT_EQ(chart.TopRowIndex(), 0);

    // The tree scrolls its columns near its own right edge.
    chart.Columns()->Add()->SetWidth(200);
    chart.Columns()->Add()->SetWidth(200);
    chart.Repaint();
    ASSERT_GT(chart.TreeScrollBar()->Max(), 0);
    chart.AutoScrollTree(290, 100, 0);
    EXPECT_EQ(chart.LeftColumnIndex(), 1);
    chart.AutoScrollTree(5, h - 5, 2);
    EXPECT_EQ(chart.LeftColumnIndex(), 0);
    EXPECT_EQ(chart.TopRowIndex(), 1);

    // The network views step by their bars' LargeChange.
    chart.SetGraphType(TGraphType::gtPert);
    chart.Repaint();
    chart.AutoScrollChart(w - 5, h - 5, 2);
    EXPECT_EQ(chart.TopPertPos(), 50);
    EXPECT_EQ(chart.LeftPertPos(), 50);
}

TEST(ChartScrolling, TimeBarAnimatesAfterAReleaseButNotWhileDragging)
{
    TScrollChart chart(3);
    chart.GanttChartView()->SetSmoothScrolling(true);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    TGanttScrollBar* bar = chart.GanttScrollBar();

    // Dragging the scroller: one paint per step, no frames.
    const TPoint grab = bar->AreaRect(TGanttScrollBar::saScroller).CenterPoint();
    const TShiftState left = TShiftState().Include(TShiftStateItem::ssLeft);
    bar->MouseDown(TMouseButton::mbLeft, left, grab.X, grab.Y);
    int before = chart.DrawedCtr();
    bar->MouseMove(left, grab.X + 40, grab.Y);
    ASSERT_GT(bar->Position(), 0);
    EXPECT_EQ(chart.DrawedCtr(), before + 1);
    bar->MouseUp(TMouseButton::mbLeft, TShiftState(), grab.X + 40, grab.Y);
    EXPECT_TRUE(chart.UseSmoothScroll());

    // The next scroll runs eight frames first, and only that one.
    before = chart.DrawedCtr();
    bar->SetPosition(bar->Position() + 1);
    EXPECT_EQ(chart.DrawedCtr(), before + 9);
    EXPECT_EQ(chart.Drawer()->SMOOTHSCROLLOFFSET, 0);
    before = chart.DrawedCtr();
    bar->SetPosition(bar->Position() + 1);
    EXPECT_EQ(chart.DrawedCtr(), before + 1);
}

TEST(ChartScrolling, ArrowsStopAtTheEndsOfTheTimeRange)
{
    TScrollChart chart(3);
    TGanttChartView* view = chart.GanttChartView();
    view->SetScrollRangeStart(EncodeDate(2025, 1, 1));
    view->SetScrollRangeEnd(EncodeDate(2025, 3, 1));
    view->SetStartDate(EncodeDate(2025, 1, 1));
    chart.Repaint();
    TGanttScrollBar* bar = chart.GanttScrollBar();
    ASSERT_EQ(bar->Position(), 0);
    auto click = [&](int AArea) {
        const TPoint at = bar->AreaRect(AArea).CenterPoint();
        bar->MouseDown(TMouseButton::mbLeft, TShiftState().Include(TShiftStateItem::ssLeft), at.X, at.Y);
        bar->MouseUp(TMouseButton::mbLeft, TShiftState(), at.X, at.Y);
        chart.Repaint();
    };

    // The first arrow at 0 and the second at Max move neither the view nor the range, with the
    // range fixed or not.
    for (const bool fixed : {false, true}) {
        view->SetUseFixScrollRange(fixed);
        bar->SetPosition(0);
        click(TGanttScrollBar::saFirstArrow);
        EXPECT_EQ(view->ScrollRangeStart(), EncodeDate(2025, 1, 1));
        EXPECT_EQ(view->StartDate(), EncodeDate(2025, 1, 1));
        EXPECT_EQ(bar->Position(), 0);
        bar->SetPosition(bar->Max());
        const TDateTime last = view->StartDate();
        const int max = bar->Max();
        click(TGanttScrollBar::saSecondArrow);
        EXPECT_EQ(view->ScrollRangeEnd(), EncodeDate(2025, 3, 1));
        EXPECT_EQ(view->StartDate(), last);
        EXPECT_EQ(bar->Max(), max);
        EXPECT_EQ(bar->Position(), max);
    }

    // The network views grow their drawing by 200 pixels.
    chart.SetGraphType(TGraphType::gtPert);
    const int height = chart.PertChartView()->MaxHeight();
    chart.PertVertScrollBar()->OnUpArrowClick(nullptr);
    EXPECT_EQ(chart.PertChartView()->MaxHeight(), height + 200);
}

TEST(ChartScrolling, StartDateAndIndexSettersKeepTheBarsInStep)
{
    TScrollChart chart(20);
    TGanttChartView* view = chart.GanttChartView();
    view->SetStartDate(view->ScrollRangeStart() + 10);
    EXPECT_EQ(chart.GanttScrollBar()->Position(), 10);
    chart.SetTopRowIndex(5);
    EXPECT_EQ(chart.VerticalScrollBar()->Position(), 5);
    // None of this counted as a scroll by the user.
    EXPECT_TRUE(chart.ViewChanges.isEmpty());
    // The wheel goes on from there.
    Wheel(&chart, -120);
    EXPECT_EQ(chart.TopRowIndex(), 6);
}

TEST(ChartScrolling, HotColoursReachTheBars)
{
    TScrollChart chart(1);
    chart.OptionsView()->SetColorHot(0x112233);
    chart.OptionsView()->SetColorHotDarker(0x445566);
    TGanttScrollBar* bar = chart.VerticalScrollBar();
    EXPECT_EQ(bar->StyleScroller()->Fill()->ColorHot(), TColor(0x112233));
    EXPECT_EQ(bar->StyleScroller()->Fill()->ColorDown(), TColor(0x445566));
    EXPECT_EQ(bar->StyleTrack()->Fill()->ColorDown(), TColor(0x445566));
    EXPECT_EQ(chart.AOAVertScrollBar()->StyleScroller()->Fill()->ColorHot(), TColor(0x008000));
    EXPECT_EQ(bar->UpdateCount(), 0);
}
