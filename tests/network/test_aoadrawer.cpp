/*
 * Renders activity-on-arrow charts through the network fixture and checks circles, event numbers,
 * links, milestones, the time scale, the rows a paint touches, and printing, by painted rects,
 * pixels and hit tests. The AoaView fixture fixes row heights, day mode, cell width and start
 * date, then switches the graph type. Task adds a bar to a row and returns that row's AOA bar, X
 * turns a date into an image column, and Numbers collects each row's start and end event numbers.
 * Each test adds tasks and links first, calls Render, then reads what was painted.
 */
#include <gtest/gtest.h>

#include "aoabars.h"
#include "ganttchartview.h"
#include "ganttlayout.h"
#include "ganttnetworkservices.h"
#include "gantttimescale.h"
#include "networkfixture.h"

using namespace networkfixture;

namespace {

constexpr TDateTime Mon = 45663;  // Monday 6 January 2025

// True when each of the three low bytes is below 0x90, so a grey outline pixel counts as well as
// pure black.
bool Dark(TColor c)
{
    return (c & 0xFF) < 0x90 && ((c >> 8) & 0xFF) < 0x90 && ((c >> 16) & 0xFF) < 0x90;
}

// An AOA chart of n rows, 25 px a day from Monday 6 January 2025, rows 30 px high.
class AoaView : public ::testing::Test {
protected:
    // Six rows by default; the larger fixtures pass 100 or 20.
    explicit AoaView(int ARows = 6) : chart(ARows) {}
    void SetUp() override
    {
        rows = chart.AbsoluteRows();
        for (TGanttRow* row : rows)
            row->SetHeight(30);
        chart.AOAChartView()->SetTimeMode(TGanttChartTimeMode::tmDay);
        chart.AOAChartView()->SetGanttCellWidth(25);
        chart.AOAChartView()->SetStartDate(Mon);
        chart.SetGraphType(TGraphType::gtAOA);
    }
    TAOABar* Task(int ARow, TDateTime AStart, TDateTime AEnd)
    {
        // The AOA bar is read back from the row after the task bar is added; the first test
        // asserts it is not null.
        chart.DataController()->AddTaskBar(AStart, AEnd, rows[static_cast<size_t>(ARow)]);
        return rows[static_cast<size_t>(ARow)]->AOABar();
    }
    int X(TDateTime ADate) const { return chart.Area().Left + chart.AOAChartView()->GetXFromDate2(ADate); }
    // Rows without an AOA bar are skipped, so an index into the result is a row index only when
    // every row has a task.
    std::vector<std::pair<int, int>> Numbers() const
    {
        std::vector<std::pair<int, int>> n;
        for (TGanttRow* row : rows)
            if (TAOABar* a = row->AOABar())
                n.emplace_back(chart.EventNumber(a->AOAStartCircleNode()), chart.EventNumber(a->AOAEndCircleNode()));
        return n;
    }

    TNetworkChart chart;
    std::vector<TGanttRow*> rows;
};

} // namespace

TEST_F(AoaView, ActivitiesRunAlongTheirLanesBetweenNumberedCircles)
{
    TAOABar* a = Task(0, Mon, Mon + 3);
    TAOABar* b = Task(1, Mon + 1, Mon + 5);
    ASSERT_TRUE(a && b);
    const QImage& image = chart.Render();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TAOABar* act = i == 0 ? a : b;
        const int top = chart.Drawer()->Layout().Get(rows[static_cast<size_t>(i)]).TableRect.Top;
        const TRect s = PaintedBar(act->AOAStartCircleNode()).Rect;
        const TRect e = PaintedBar(act->AOAEndCircleNode()).Rect;
        // Circles are 24 px wide inside the lane: for a (Mon to Mon+3, 75 px), the start circle
        // ends at X(Mon)+24 and the end circle begins at X(Mon+3)-24, leaving 27 px of arrow.
        EXPECT_EQ(s, TRect(X(act->StartDate()), top + 1, X(act->StartDate()) + 24, top + 26));
        EXPECT_EQ(e, TRect(X(act->GetEndDate()) - 24, top + 1, X(act->GetEndDate()), top + 26));
        // Unlinked activities get two events each, in row order: 1 and 2 for row 0, 3 and 4 for
        // row 1.
        EXPECT_EQ(chart.EventNumber(act->AOAStartCircleNode()), 2 * i + 1);
        EXPECT_EQ(chart.EventNumber(act->AOAEndCircleNode()), 2 * i + 2);
        // Circle outline, number inside, arrow and its head before the end circle.
        const TPoint c = Centre(s);
        // The outline's top edge may fall on the rect's top row or the one below.
        EXPECT_TRUE(Dark(PixelColor(image, c.X, s.Top + 1)) || Dark(PixelColor(image, c.X, s.Top)));
        EXPECT_GT(CountColor(image, TRect(c.X - 4, c.Y - 5, c.X + 4, c.Y + 5), clBlack), 0);
        // The midpoint between the circles lies on the shaft; the next two pixels, 2 px before the
        // end circle and 4 px before it 2 px higher, are the head and one of its arms.
        EXPECT_EQ(PixelColor(image, (s.Right + e.Left) / 2, c.Y), clBlack);
        EXPECT_EQ(PixelColor(image, e.Left - 2, c.Y), clBlack);
        EXPECT_EQ(PixelColor(image, e.Left - 4, c.Y - 2), clBlack);
        // Hit tests find the circles and, between them, the activity.
        THintInfo hint;
        EXPECT_EQ(chart.HitTest(c.X, c.Y, hint), act->AOAStartCircleNode());
        EXPECT_EQ(chart.HitTest(Centre(e).X, Centre(e).Y, hint), act->AOAEndCircleNode());
        EXPECT_EQ(chart.HitTest((s.Right + e.Left) / 2, c.Y, hint), act);
    }
}

TEST_F(AoaView, EventNumbersDoNotDependOnScrollingOrPrinting)
{
    // Row 3 starts before rows 1 and 2, so numbering by start date and by row order would differ.
    const TDateTime starts[] = {Mon, Mon + 2, Mon + 5, Mon + 1, Mon + 8, Mon + 9};
    for (int i = 0; i < 6; ++i)
        Task(i, starts[i], starts[i] + 2);
    LinkRows(chart, rows[0], rows[1]);
    LinkRows(chart, rows[1], rows[2]);
    LinkRows(chart, rows[3], rows[4]);
    LinkRows(chart, rows[2], rows[5]);
    chart.Render();
    const auto numbers = Numbers();
    // Row 0 ends on Mon+2, where row 1 starts, so the link makes them share one event.
    EXPECT_EQ(numbers[1].first, numbers[0].second);  // the chain shares its event
    // Scrolling the first shown row to 3, 5 and back to 0 must keep every number, so numbering
    // cannot depend on which rows are painted.
    for (int top : {3, 5, 0}) {
        chart.Drawer()->SetAOATopRowIndex(top);
        chart.Render();
        EXPECT_EQ(Numbers(), numbers) << "first row " << top;
    }
    chart.Drawer()->SetAOATopRowIndex(4);
    QImage page(chart.BackBuffer().size(), QImage::Format_ARGB32);
    {
        TCanvas canvas(&page);
        chart.Drawer()->AOADrawer()->Draw(chart.Area(), canvas, true);
    }
    EXPECT_EQ(Numbers(), numbers);
}

TEST_F(AoaView, AGapIsAGreenWaveDroppingOntoTheSuccessorsEvent)
{
    struct TCase {
        const char* name;
        int sourceRow, targetRow;
        bool down;
    };
    // Both cases run on the same chart, so the second one's link is the newest connection and is
    // found at index n-1.
    for (const TCase& c : {TCase{"successor below", 0, 1, true}, TCase{"successor above", 3, 2, false}}) {
        SCOPED_TRACE(c.name);
        Task(c.sourceRow, Mon, Mon + 2);
        TAOABar* target = Task(c.targetRow, Mon + 4, Mon + 6);
        LinkRows(chart, rows[static_cast<size_t>(c.sourceRow)], rows[static_cast<size_t>(c.targetRow)]);
        const QImage& image = chart.Render();
        const int n = chart.DataController()->AOAConnectionsCount();
        const TPtsArray& points = PaintedLink(chart.DataController()->GetAOAConnection(n - 1)).Points;
        // At least four points: the wave along the source lane, then the drop to the successor's
        // start circle.
        ASSERT_GE(points.size(), 4u);
        const TRect ts = PaintedBar(target->AOAStartCircleNode()).Rect;
        const int cx = (ts.Left + ts.Right) / 2;
        // The drop ends at the circle's centre column, on its top edge from above and on its
        // bottom edge from below.
        EXPECT_EQ(points.back(), TPoint(cx, c.down ? ts.Top : ts.Bottom));
        // The wave along the source's lane, then a black line to the circle.
        const int lane = chart.Drawer()->Layout().Get(rows[static_cast<size_t>(c.sourceRow)]).TableRect.Top;
        // The link's green, blended into the background, must show in the source lane from the
        // source's end to the drop column.
        EXPECT_GT(CountBlended(image, TRect(X(Mon + 2), lane, cx, lane + 30), 0x008000), 10);
        // Halfway between the second point and the end lies on the black drop, which the hit test
        // must also find.
        const int mid = (points[1].Y + points.back().Y) / 2;
        EXPECT_EQ(PixelColor(image, cx, mid), clBlack);
        // The head touches the circle: down onto its top, up with its tip a pixel above its bottom.
        EXPECT_EQ(PixelColor(image, cx, c.down ? ts.Top - 2 : ts.Bottom + 1), clBlack);
        THintInfo hint;
        EXPECT_EQ(chart.HitTest(cx, mid, hint), chart.DataController()->GetAOAConnection(n - 1));
    }
}

TEST_F(AoaView, AnOverlapIsADashedLinkAndAnExactFollowerHasNone)
{
    // Rows 0 and 1 overlap by two days, while row 3 starts exactly where row 2 ends on Mon+12.
    Task(0, Mon, Mon + 4);
    TAOABar* overlapping = Task(1, Mon + 2, Mon + 6);
    Task(2, Mon + 10, Mon + 12);
    Task(3, Mon + 12, Mon + 14);
    LinkRows(chart, rows[0], rows[1]);
    LinkRows(chart, rows[2], rows[3]);
    const QImage& image = chart.Render();
    const TPtsArray& dummy = PaintedLink(chart.DataController()->GetAOAConnection(0)).Points;
    ASSERT_FALSE(dummy.empty());
    // Ends at the successor's left end in the middle of its lane, with a right-pointing head.
    const TRect lane = chart.Drawer()->Layout().Get(rows[1]).TableRect;
    // The dashed link ends at the successor's start date, at the middle of its 30 px lane.
    EXPECT_EQ(dummy.back(), TPoint(X(overlapping->StartDate()), (lane.Top + lane.Bottom) / 2));
    EXPECT_EQ(PixelColor(image, dummy.back().X - 2, dummy.back().Y), clBlack);
    EXPECT_EQ(PixelColor(image, dummy.back().X - 4, dummy.back().Y - 3), clBlack);
    // The exact follower shares its predecessor's event: no wave, no dashes around it.
    const TRect around(X(Mon + 11), chart.Drawer()->Layout().Get(rows[2]).TableRect.Top, X(Mon + 13), chart.Drawer()->Layout().Get(rows[3]).TableRect.Bottom);
    // The box from Mon+11 to Mon+13 across rows 2 and 3 must hold no green at all.
    EXPECT_EQ(CountColor(image, around, 0x008000), 0);
    EXPECT_EQ(PaintedBar(rows[3]->AOABar()->AOAStartCircleNode()).Rect,
              PaintedBar(rows[2]->AOABar()->AOAEndCircleNode()).Rect);
}

TEST_F(AoaView, AMilestoneRowShowsAFramedBoxWithoutCircles)
{
    TAOABar* m = Task(0, Mon + 2, Mon + 3);
    rows[0]->SetMileStoneTaskBar(true);
    const QImage& image = chart.Render();
    const int top = chart.Drawer()->Layout().Get(rows[0]).TableRect.Top;
    // The milestone box starts at its start date and runs 152 px past its end, at the same top+1
    // to top+26 height as a circle.
    EXPECT_EQ(PaintedBar(m).Rect, TRect(X(Mon + 2), top + 1, X(Mon + 3) + 152, top + 26));
    EXPECT_EQ(PixelColor(image, X(Mon + 3) + 100, top + 1), clBlack);
    // The start circle gets an empty painted rect, as no circle is drawn.
    EXPECT_EQ(PaintedBar(m->AOAStartCircleNode()).Rect, TRect());
}

TEST_F(AoaView, TheTimeScaleFollowsTheAOAAxis)
{
    // The two views get different cell widths, so the 40 px day unit, aligned with X, shows that
    // the scale follows the AOA view.
    chart.AOAChartView()->SetGanttCellWidth(40);
    chart.GanttChartView()->SetGanttCellWidth(25);
    chart.Render();
    const TGanttTimeScale* days = chart.TimeScales()->Items(0);
    ASSERT_GT(days->TimeUnitCount(), 2);
    EXPECT_EQ(PaintedTimeUnit(days->TimeUnit(1)).Rect.Width(), 40);
    EXPECT_EQ(PaintedTimeUnit(days->TimeUnit(1)).Rect.Left, X(days->TimeUnit(1)->Date()));
}

namespace {

class AoaLargeView : public AoaView {
protected:
    // 100 rows of 30 px far outrun the 360 px high area, which shows 12.
    AoaLargeView() : AoaView(100) {}
};

} // namespace

TEST_F(AoaLargeView, APaintTouchesOnlyTheRowsItShows)
{
    for (int i = 0; i < 100; ++i)
        Task(i, Mon + i % 7, Mon + i % 7 + 2);
    chart.Render();
    TAOABar* first = rows[0]->AOABar();
    // Row 0's painted rects are overwritten with a sentinel; after scrolling to row 50, a paint
    // that still touched row 0 would replace it.
    const TRect sentinel(1, 2, 3, 4);
    SetPaintedRect(first->AOAStartCircleNode(), sentinel);
    SetPaintedRect(first, sentinel);
    chart.Drawer()->SetAOATopRowIndex(50);
    chart.Render();
    EXPECT_EQ(PaintedBar(first->AOAStartCircleNode()).Rect, sentinel);
    EXPECT_EQ(PaintedBar(first).Rect, sentinel);
    EXPECT_FALSE(PaintedBar(first).Info.AVisible);
    EXPECT_TRUE(PaintedBar(rows[50]->AOABar()).Info.AVisible);
    // Row 50 is now the first row shown, so its start circle begins one pixel below the area's
    // top.
    EXPECT_EQ(PaintedBar(rows[50]->AOABar()->AOAStartCircleNode()).Rect.Top, chart.Area().Top + 1);
}

TEST_F(AoaView, PrintingWithoutLinksAndHiddenProgressBarsLeaveOutWhatTheySay)
{
    Task(0, Mon, Mon + 2);
    Task(1, Mon + 4, Mon + 6);
    LinkRows(chart, rows[0], rows[1]);
    chart.Render();
    const TRect lanes(chart.Area().Left, chart.Drawer()->Layout().Get(rows[0]).TableRect.Top, chart.Area().Right,
                      chart.Drawer()->Layout().Get(rows[1]).TableRect.Bottom);
    // Each call prints onto a fresh white image, so a change to FPrintConnections shows in the
    // next page.
    const auto page = [&] {
        QImage image(chart.BackBuffer().size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        TCanvas canvas(&image);
        chart.Drawer()->AOADrawer()->Draw(chart.Area(), canvas, true);
        return image;
    };
    EXPECT_GT(CountBlended(page(), lanes, 0x008000), 10);
    chart.Drawer()->FPrintConnections = false;
    // Green drawn into the white page appears only while FPrintConnections is set; it is set back
    // before the screen checks.
    EXPECT_EQ(CountBlended(page(), lanes, 0x008000), 0);
    chart.Drawer()->FPrintConnections = true;
    // Without progress bars the lanes and links stay, the activities go.
    chart.AOAChartView()->ProgressBarView()->SetShowProgressBars(false);
    const QImage& screen = chart.Render();
    const TRect first = PaintedBar(rows[0]->AOABar()->AOAStartCircleNode()).Rect;
    // Inset 3 px, the first start circle holds no black, so neither number nor arrow is drawn
    // there.
    EXPECT_EQ(CountColor(screen, TRect(first.Left + 3, first.Top + 3, first.Right - 3, first.Bottom - 3), clBlack), 0);
    EXPECT_GT(CountBlended(screen, lanes, 0x008000), 10);
}

namespace {

class AoaTallView : public AoaView {
protected:
    // 20 rows, so row 15 lies below the 12 rows the area shows.
    AoaTallView() : AoaView(20) {}
};

} // namespace

TEST_F(AoaTallView, APredecessorBelowTheViewIsReachedByARedConnector)
{
    // B starts on Mon+6, where row 15's task ends.
    TAOABar* b = Task(0, Mon + 6, Mon + 8);
    Task(15, Mon + 1, Mon + 6);  // B starts where this one ends, fifteen rows further down
    LinkRows(chart, rows[15], rows[0]);
    const QImage& image = chart.Render();
    // Row 15 must not be painted inside the area, or the connector would not be needed.
    ASSERT_FALSE(chart.Drawer()->Layout().Get(rows[15]).Drawed && chart.Drawer()->Layout().Get(rows[15]).TableRect.Top < chart.Area().Bottom);
    const TRect s = PaintedBar(b->AOAStartCircleNode()).Rect;
    const int yc = s.Top + s.Height() / 2;
    EXPECT_EQ(PixelColor(image, s.Left - 2, yc), 0x0000FF);               // the head at the circle
    EXPECT_EQ(PixelColor(image, s.Left - 40, yc), 0x0000FF);              // running left
    // Half a circle right of the predecessor's start date is the centre of where its start circle
    // would sit.
    const int x1 = X(Mon + 1) + s.Width() / 2;
    EXPECT_EQ(PixelColor(image, x1, chart.Area().Bottom - 5), 0x0000FF);  // and down out of the view
}
