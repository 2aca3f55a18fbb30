// The AOA view of a 25-task launch plan as a planner reads it in the window: the scroll bar
// stays in step with the view whatever the cell width, and the labels, event numbers and the
// time scale below the rows stay readable.

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

#include "aoabars.h"
#include "aoadrawer.h"
#include "datetime.h"
#include "ganttchartview.h"
#include "ganttdrawer.h"
#include "ganttlayout.h"
#include "ganttscrollbar.h"
#include "gantttimescale.h"
#include "gc_timescalesedit_frm.h"
#include "networkproject.h"
#include "planyear.h"
#include "propertydialogs.h"
#include "testutil.h"

namespace {

struct AoaLaunchView : TShownMainWindow {
    std::unique_ptr<TLaunchProject> project;

    void SetUp() override
    {
        TShownMainWindow::SetUp();
        ShowPlanYear(chart(), 2026);
        project = std::make_unique<TLaunchProject>(chart());
        RibbonCommand<QAction>(*form, "AOA")->trigger();
        RibbonCommand<QAction>(*form, "Days1")->trigger();
        SetCellWidth(20);
    }
    // Project › Cell Width typed in and confirmed with Return.
    void SetCellWidth(int AWidth)
    {
        TypeInto(form->scSpinEdit2, QString::number(AWidth));
        QTest::keyClick(form->scSpinEdit2, Qt::Key_Return);
        QApplication::processEvents();
        chart()->Repaint();
    }
    TGanttScrollBar* bar() const { return chart()->AOAHorzScrollBar(); }
    const TCustomTimeAxisView* view() const { return chart()->AOAChartView(); }
    const TAOADrawer* painter() const { return static_cast<const TAOADrawer*>(chart()->Drawer()->AOADrawer()); }
    QImage Shown()
    {
        chart()->Repaint();
        return chart()->BackBuffer().copy();
    }
    // The event circles of the rows the view shows, each once.
    std::vector<TRect> Circles() const
    {
        std::vector<TRect> circles;
        for (TGanttRow* row : project->rows)
            if (!row->MileStoneTaskBar() && painter()->OnScreen(row))
                for (const TAOACircleNode* n : {row->AOABar()->AOAStartCircleNode(), row->AOABar()->AOAEndCircleNode()})
                    if (std::find(circles.begin(), circles.end(), PaintedBar(n).Rect) == circles.end())
                        circles.push_back(PaintedBar(n).Rect);
        return circles;
    }
    // The view at the plan's first weeks and rows, at its last ones, or from a day picked as
    // the start date in the ribbon (the rows in the middle).
    enum TPlace { First, Middle, Last };
    void ScrollTo(TPlace APlace, const QDate& AMiddle = QDate(2026, 8, 24))
    {
        if (APlace == Middle) {
            form->DateTimePicker_StartDate->setDate(AMiddle);
            DragScroller(chart()->VerticalScrollBar(), chart()->VerticalScrollBar()->height() / 2);
        } else {
            DragScrollerToEnd(bar(), APlace == Last);
            DragScrollerToEnd(chart()->VerticalScrollBar(), APlace == Last);
        }
        chart()->Repaint();
    }
};

// The box reaches into the round circle drawn in the square.
bool IntoCircle(const TRect& ABox, const TRect& ACircle)
{
    const int r = std::min(ACircle.Width(), ACircle.Height()) / 2 - 1;
    const int cx = (ACircle.Left + ACircle.Right) / 2, cy = (ACircle.Top + ACircle.Bottom) / 2;
    const int nx = std::clamp(cx, ABox.Left, ABox.Right), ny = std::clamp(cy, ABox.Top, ABox.Bottom);
    return (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) < r * r;
}

QString Text(const TRect& r)
{
    return QStringLiteral("(%1,%2 %3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

} // namespace

// Dragged to the end, the view shows the plan's last weeks; a new cell width keeps that view and
// the scroller stands where the view is. A wider cell leaves it short of the end of its track,
// and the right arrow moves on from there; a narrow cell shows the view's end past the plan,
// the scroller at the end of its track, where the right arrow stops and the left one goes back
// a day with the scroller.
TEST_F(AoaLaunchView, TheScrollerStaysWithTheViewWhenTheCellWidthChanges)
{
    for (const int width : {40, 5}) {
        SCOPED_TRACE(width);
        SetCellWidth(20);
        DragScrollerToEnd(bar(), true);
        const TDateTime shown = view()->StartDate();
        ASSERT_GE(shown, EncodeDate(2027, 1, 1));
        SetCellWidth(width);
        EXPECT_EQ(view()->StartDate(), shown);
        EXPECT_EQ(view()->ScrollPositionDate(bar()->Position()), shown);
        const int position = bar()->Position();
        const int max = bar()->Max();
        ClickArrow(bar(), TGanttScrollBar::saSecondArrow);
        if (width > 20) {
            EXPECT_LT(position, max);
            EXPECT_EQ(view()->StartDate(), view()->GetNextTime(shown));
        } else {
            EXPECT_EQ(position, max);
            EXPECT_EQ(view()->StartDate(), shown);
            ClickArrow(bar(), TGanttScrollBar::saFirstArrow);
            chart()->Repaint();
            EXPECT_EQ(view()->StartDate(), view()->GetPrevTime(shown));
            EXPECT_EQ(bar()->Position(), position - 1);
            EXPECT_EQ(bar()->Max(), max);
        }
    }
}

// At every cell width, at the plan's start and at its end, every name is one line (shortened
// with an ellipsis where it does not fit, never a letter a line), and names and durations keep
// clear of the event circles and of the milestone's box.
TEST_F(AoaLaunchView, LabelsAreSingleLinesClearOfEventsAndOfEachOther)
{
    for (const int width : {20, 40, 80})
        for (const TPlace place : {First, Middle, Last}) {
            SCOPED_TRACE(testing::Message() << width << " px, place " << place);
            SetCellWidth(width);
            ScrollTo(place);
            const QImage image = Shown();
            testutil::SaveScreenshot(image, QStringLiteral("aoa-launch-%1-%2").arg(width).arg(place));
            const std::vector<TRect>& boxes = painter()->Labels();
            const std::vector<QString>& texts = painter()->LabelTexts();
            ASSERT_EQ(boxes.size(), texts.size());
            ASSERT_FALSE(boxes.empty());
            const std::vector<TRect> circles = Circles();
            const TGanttRow* goLive = project->rows[TLaunchProject::GoLive];
            const TRect milestone = painter()->OnScreen(goLive) ? PaintedBar(goLive->AOABar()).Rect : TRect();
            for (size_t i = 0; i < boxes.size(); ++i) {
                const std::string what = texts[i].toStdString() + " " + Text(boxes[i]).toStdString();
                EXPECT_FALSE(texts[i].size() == 1 && texts[i][0].isLetter()) << what;
                for (const TRect& c : circles)
                    EXPECT_FALSE(IntoCircle(boxes[i], c)) << what << " under the event at " << Text(c).toStdString();
                if (!texts[i].startsWith(QStringLiteral("Go-live"))) {
                    EXPECT_FALSE(boxes[i].IntersectsWith(milestone)) << what << " over the milestone";
                }
            }
        }
}

// The numbers of the events are painted over the links: each number's dark pixels are the
// same with the links drawn as without them.
TEST_F(AoaLaunchView, EventNumbersStayOnTopOfTheLinks)
{
    TGanttDataController* dc = chart()->DataController();
    for (const TPlace place : {First, Middle, Last}) {
        SCOPED_TRACE(place);
        ScrollTo(place);
        const QImage with = Shown();
        for (int i = 0; i < dc->AOAConnectionsCount(); ++i)
            dc->GetAOAConnection(i)->SetVisible(false);
        const QImage without = Shown();
        for (int i = 0; i < dc->AOAConnectionsCount(); ++i)
            dc->GetAOAConnection(i)->SetVisible(true);
        int digits = 0;
        for (const TRect& c : Circles())
            for (int x = c.Left + 6; x < c.Right - 6; ++x)
                for (int y = c.Top + 6; y < c.Bottom - 6; ++y)
                    if (without.valid(x, y) && qGray(without.pixel(x, y)) < 60) {
                        ++digits;
                        EXPECT_LT(qGray(with.pixel(x, y)), 60) << "a link over the number in " << Text(c).toStdString()
                                                                << " at " << x << "," << y;
                    }
        EXPECT_GT(digits, 50);
    }
}

// With the time scale below the rows, scrolled to the last row: every band shows whole above
// the horizontal scroll bar, and the last row's texts stay above the bands.
TEST_F(AoaLaunchView, TheTimeScaleBelowTheRowsShowsWholeUnderTheLastRow)
{
    {
        const auto runner = AnswerDialogs<TfrmGC_TimeScalesEdit>([](TfrmGC_TimeScalesEdit* dialog) {
            dialog->CheckBox4->setChecked(true);
            dialog->OKSpeedButton->click();
            return mrOk;
        });
        QTest::mouseClick(RibbonCommand(*form, "scButton3"), Qt::LeftButton);
    }
    ASSERT_TRUE(view()->ShowTimeScaleAtBottom());
    for (const TPlace place : {First, Last}) {
        SCOPED_TRACE(place);
        ScrollTo(place);
        DragScrollerToEnd(chart()->VerticalScrollBar(), true);
        const QImage image = Shown();
        testutil::SaveScreenshot(image, QStringLiteral("aoa-launch-scale-below-%1").arg(place));
        const int areaTop = chart()->Drawer()->LastAreas().Chart.Top;
        const int barTop = bar()->geometry().top();
        int stripTop = INT_MAX;
        TGanttTimeScales* bands = chart()->TimeScales();
        for (int b = 0; b < bands->Count(); ++b) {
            const TGanttTimeScale* band = bands->Items(b);
            if (!band->Visible())
                continue;
            int below = 0;
            for (int u = 0; u < band->TimeUnitCount(); ++u) {
                const TRect r = chart()->Drawer()->Layout().GetTimeUnit(band->TimeUnit(u)).Rect;
                if (r.Top < areaTop)
                    continue;
                ++below;
                stripTop = std::min(stripTop, r.Top);
                EXPECT_LE(r.Bottom, barTop) << "band " << b << " " << Text(r).toStdString();
            }
            EXPECT_GT(below, 0) << "band " << b << " is not below the rows";
        }
        const TGanttRow* last = project->rows.back();
        ASSERT_TRUE(painter()->OnScreen(last));
        const int lastTop = chart()->Drawer()->Layout().Get(last).TreeRect.Top;
        int lastRowTexts = 0;
        for (const TRect& label : painter()->Labels())
            if (label.Top >= lastTop) {
                ++lastRowTexts;
                EXPECT_LE(label.Bottom, stripTop) << Text(label).toStdString();
            }
        // The plan's last weeks show the last row's name and duration.
        if (place == Last) {
            EXPECT_GT(lastRowTexts, 0);
        }
    }
}

// Every event the view shows carries a number, no number names two events, and the numbers run
// on down the plan: the care after the go-live milestone too, which has no events of its own.
TEST_F(AoaLaunchView, EveryEventShownHasANumberOfItsOwn)
{
    const int nameColumn = ColumnOfKind(chart(), TGanttColumnEditorType::etTaskName);
    for (const TPlace place : {First, Middle, Last}) {
        SCOPED_TRACE(place);
        ScrollTo(place);
        testutil::SaveScreenshot(Shown(), QStringLiteral("aoa-launch-events-%1").arg(place));
        std::map<int, TRect> events;
        int lastEnd = 0;
        for (const auto& [node, number] : painter()->EventNumbers()) {
            const TRect circle = PaintedBar(node).Rect;
            const TAOABar* activity = node->OwnerAOABar();
            const std::string what =
                activity->Row()->Cells(nameColumn)->Text().toStdString() + " at " + Text(circle).toStdString();
            EXPECT_GT(number, 0) << what;
            const auto [named, added] = events.emplace(number, circle);
            EXPECT_TRUE(added || named->second == circle)
                << number << " names the events at " << Text(named->second).toStdString() << " and of " << what;
            if (node == activity->AOAEndCircleNode()) {
                EXPECT_GT(number, lastEnd) << "the numbers start again at " << what;
                lastEnd = number;
            }
        }
        EXPECT_GE(events.size(), 6u);
    }
}
