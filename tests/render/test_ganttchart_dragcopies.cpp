/*
 * Tests the texts of the bar info panel, the copies (op bars) a drag works on, and ghost bars
 * drawn while creating a new bar or network node. DragCopiesTest builds a summary row over two
 * linked task rows, plus a linked predecessor, a linked successor and one unlinked row. Against
 * that tree, the tests check which copies PrepareOpBarsForDrag makes active, which ones links
 * carry along, and which bars leave the collision tests. GhostTest drags draft bars with
 * DragDraftBar and checks snapping, backward drags, collisions and the bar kind chosen.
 */
#include <gtest/gtest.h>

#include "ganttbarconnections.h"
#include "ganttbarinfopanel.h"
#include "ganttdatacontroller.h"
#include "ganttresources.h"
#include "ganttsummarybar.h"
#include "pertbars.h"
#include "pertchartview.h"
#include "renderfixture.h"

using renderfixture::TSampleChart;

namespace {

// Joins three lines with CR LF, the separator the panel texts use.
QString Lines(const QString& a, const QString& b, const QString& c)
{
    return a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n") + c;
}

// A number, one blank, then the resource text for the day unit.
QString DaysText(const QString& number)
{
    return number + QLatin1Char(' ') + ResStr(TResId::rsUnitDays);
}

} // namespace

TEST(BarInfoPanelTexts, TheEndDayIsTheDayBeforeOnlyForEndsAtMidnight)
{
    TSampleChart chart;
    const TDateTime d1 = EncodeDate(2025, 3, 10);
    const TDateTime d3 = d1 + 2;
    const TDateTime at15 = d1 + EncodeTime(15, 0, 0, 0);
    const TDateTime at9 = d1 + EncodeTime(9, 0, 0, 0);
    const QString start = ResStr(TResId::rsDragStart), end = ResStr(TResId::rsDragFinish),
                  duration = ResStr(TResId::rsDragDuration);
    struct Case {
        TDateTime A, B;
        TDateTime ShownStart, ShownEnd;
    };
    // From midnight d1 to midnight d3 the panel shows d1 to d1 + 1, because an end at midnight is
    // shown as the day before. Arguments in either order give the same range. An end at 15:00 is
    // shown on its own day.
    const Case cases[] = {
        {d1, d3, d1, d1 + 1},     // midnights: the range ends with the day before
        {d3, d1, d1, d1 + 1},     // dragged backwards
        {d1, d1, d1, d1},         // no length
        {at9, at15, at9, at15},   // ends during the day: that day
        {at15, at9, at9, at15},
    };
    for (const Case& c : cases) {
        // The duration 2.5 is shown through FloatToStr, and three blanks separate each label from
        // its value.
        chart.SetBarInfoPanelDates(ResStr(TResId::rsCreateNewTask), QString(), QStringLiteral("ESCAPE"), c.A, c.B, 2.5);
        const QString gap = QStringLiteral("   ");
        EXPECT_EQ(chart.BarInfoPanel()->Subtext,
                  Lines(start + gap + FormatDayDateTime(c.ShownStart), end + gap + FormatDayDateTime(c.ShownEnd),
                        duration + gap + DaysText(FloatToStr(2.5))));
    }
    // The moved bar's text has its own spacing and the same end rule.
    EXPECT_EQ(TGanttChart::BarInfoPanelBarText(d1, d3, 2),
              Lines(start + QStringLiteral(" ") + FormatDayDateTime(d1),
                    end + QStringLiteral("    ") + FormatDayDateTime(d1 + 1),
                    duration + QStringLiteral("   ") + DaysText(QStringLiteral("2"))));
    // An end at 15:00 appears unchanged in the second line.
    EXPECT_EQ(TGanttChart::BarInfoPanelBarText(at9, at15, 0.25).section(QStringLiteral("\r\n"), 1, 1),
              end + QStringLiteral("    ") + FormatDayDateTime(at15));
}

TEST(BarInfoPanelTexts, ShowingTextsClearsAnEarlierError)
{
    TSampleChart chart;
    TBarInfoPanel* panel = chart.BarInfoPanel();
    // Showing the panel sets its pivot, and setting the error fills both the panel's error fields
    // and the chart's error flag.
    chart.ShowBarInfoPanel(TPoint(40, 50));
    EXPECT_TRUE(panel->Visible);
    EXPECT_EQ(panel->PivotPoint, TPoint(40, 50));
    chart.SetBarInfoPanelError(true, QStringLiteral("no room"));
    EXPECT_TRUE(panel->ErrorSection);
    EXPECT_EQ(panel->ErrorMsg, QStringLiteral("no room"));
    EXPECT_TRUE(chart.BarInfoPanelError());

    chart.HideBarInfoPanel();
    // After HideBarInfoPanel, SetBarInfoPanelText shows the panel again and clears the error
    // section. With an empty last argument the sub label stays empty.
    chart.SetBarInfoPanelText(QStringLiteral("Information"), QStringLiteral("text"), QStringLiteral("Smallhint"), QString());
    EXPECT_TRUE(panel->Visible);
    EXPECT_EQ(panel->Caption, QStringLiteral("Information"));
    EXPECT_EQ(panel->SmallHint, QStringLiteral("Smallhint"));
    EXPECT_TRUE(panel->SubLabelRessource.isEmpty());
    EXPECT_FALSE(panel->ErrorSection);
    EXPECT_FALSE(chart.BarInfoPanelError());
}

// A summary row over two task rows, a predecessor row before it and a successor after it:
//   0 pre -> 2 a ; 2 a -> 3 b ; 3 b -> 4 post ; 1 summary over 2 and 3 ; 5 free
class DragCopiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The chart starts with no rows, so the row order is exactly the one built here. The row
        // lists are rebuilt before any bar is added.
        const TDateTime d = EncodeDate(2025, 1, 6);
        TGanttRow* preRow = AddTopRow(chart);
        summaryRow = AddTopRow(chart);
        TGanttRow* aRow = AddChildRow(summaryRow);
        TGanttRow* bRow = AddChildRow(summaryRow);
        TGanttRow* postRow = AddTopRow(chart);
        TGanttRow* freeRow = AddTopRow(chart);
        RebuildRowLists(chart);
        pre = AddBar(preRow, TGanttBarType::btTaskBar, d, d + 1);
        a = AddBar(aRow, TGanttBarType::btTaskBar, d + 1, d + 3);
        b = AddBar(bRow, TGanttBarType::btTaskBar, d + 3, d + 4);
        post = AddBar(postRow, TGanttBarType::btTaskBar, d + 4, d + 5);
        free = AddBar(freeRow, TGanttBarType::btTaskBar, d, d + 2);
        // The summary bar is built from a and b once they exist, and the three finish-to-start
        // links then chain pre, a, b and post.
        chart.DataController()->RebuildSummaryBars();
        summary = summaryRow->GetSummaryBar();
        ASSERT_NE(summary, nullptr);
        TGanttDataController* dc = chart.DataController();
        ASSERT_TRUE(dc->AddConnection(pre, a, TBarConnectionType::bcFinishToStart, false));
        ASSERT_TRUE(dc->AddConnection(a, b, TBarConnectionType::bcFinishToStart, false));
        ASSERT_TRUE(dc->AddConnection(b, post, TBarConnectionType::bcFinishToStart, false));
    }

    // Finds the op copy that shares the bar's GUID, or null when no copy was made.
    TGanttBaseBar* Copy(const TGanttBaseBar* bar) { return chart.FindOpBarByGUID(bar->GUID()); }

    TSampleChart chart{0};
    TGanttRow* summaryRow = nullptr;
    TGanttBaseBar *pre = nullptr, *a = nullptr, *b = nullptr, *post = nullptr, *free = nullptr;
    TGanttSummaryBar* summary = nullptr;
};

TEST_F(DragCopiesTest, TheSelectedBarsFollowAndTheLinkedOnesAreCarried)
{
    // Only a is selected and pressed, and PrepareOpBarsForDrag makes the copies in omMoveBar mode.
    a->SetSelected(true);
    chart.Mouse().SetPressed(a);
    chart.SetOperationMode(TOperationMode::omMoveBar);
    chart.PrepareOpBarsForDrag();

    ASSERT_NE(Copy(a), nullptr);
    EXPECT_TRUE(Copy(a)->OpActive());
    // b follows a through a link but is not itself active.
    EXPECT_FALSE(Copy(b)->OpActive());
    // The summary copy above a dragged copy follows it from where it stood.
    TGanttBaseBar* summaryCopy = summaryRow->GetOpSummaryBar();
    ASSERT_NE(summaryCopy, nullptr);
    EXPECT_TRUE(summaryCopy->OpActive());
    EXPECT_TRUE(summaryCopy->Selected());
    EXPECT_EQ(summaryCopy->OpStart(), summary->StartDate());
    // Both ends of every link are carried, selected or not.
    for (const TGanttBaseBar* bar : {pre, a, b, post})
        EXPECT_TRUE(Copy(bar)->OpActiveConn());
    // free has no link, so its copy is not carried.
    EXPECT_FALSE(Copy(free)->OpActiveConn());
    // Successors stay out of the collision tests; a predecessor that is no summary bar and an
    // unlinked bar take part.
    EXPECT_FALSE(a->CheckCollision());
    EXPECT_FALSE(b->CheckCollision());
    EXPECT_FALSE(post->CheckCollision());
    EXPECT_TRUE(pre->CheckCollision());
    EXPECT_TRUE(free->CheckCollision());
    // Only the successors in their own subtrees are shown as children; a task row has none.
    EXPECT_FALSE(Copy(b)->ShowAsChildOfSummary());
}

TEST_F(DragCopiesTest, APressedSummaryBarTakesItsSubtreeAlong)
{
    summary->SetSelected(true);
    chart.Mouse().SetPressed(summary);
    // Resizing the pressed summary makes the copies of both its children active and selected.
    // post, linked from b, stays inactive.
    chart.SetOperationMode(TOperationMode::omResizeBarRight);
    chart.PrepareOpBarsForDrag();
    EXPECT_TRUE(Copy(a)->OpActive());
    EXPECT_TRUE(Copy(b)->OpActive());
    EXPECT_TRUE(Copy(a)->Selected());
    EXPECT_FALSE(Copy(post)->OpActive());

    // Pressed in another mode (a row change, say) the subtree stays.
    chart.SetOperationMode(TOperationMode::omBarChangeRow);
    chart.PrepareOpBarsForDrag();
    EXPECT_FALSE(Copy(a)->OpActive());
}

TEST_F(DragCopiesTest, ASuccessorSummaryShowsItsChildrenCarried)
{
    pre->SetSelected(true);
    TGanttDataController* dc = chart.DataController();
    // Linking pre to the summary makes the summary a successor of the moved bar. The copies of its
    // children are then shown as its children, while the unlinked free bar's copy is not.
    ASSERT_TRUE(dc->AddConnection(pre, summary, TBarConnectionType::bcFinishToStart, false));
    chart.Mouse().SetPressed(pre);
    chart.SetOperationMode(TOperationMode::omMoveBar);
    chart.PrepareOpBarsForDrag();
    EXPECT_TRUE(summary->OpActiveConn());
    EXPECT_TRUE(Copy(a)->ShowAsChildOfSummary());
    EXPECT_TRUE(Copy(b)->ShowAsChildOfSummary());
    EXPECT_FALSE(Copy(free)->ShowAsChildOfSummary());
}

TEST_F(DragCopiesTest, TheCollisionTestsOfARowChangeAndOfAGhostBar)
{
    // Excepting a takes a alone out of the collision tests.
    chart.SetCollisionCheckExceptBar(a);
    EXPECT_FALSE(a->CheckCollision());
    EXPECT_TRUE(b->CheckCollision());
    EXPECT_TRUE(free->CheckCollision());

    // Testing for free's row keeps only that row's bars in, so a and pre, in other rows, drop out.
    chart.SetCollisionCheckForRow(free->Row());
    EXPECT_TRUE(free->CheckCollision());
    EXPECT_FALSE(a->CheckCollision());
    EXPECT_FALSE(pre->CheckCollision());
}

TEST_F(DragCopiesTest, ARowChangeCopiesOnlyTheDraggedBar)
{
    // CreateOpBarOfBar copies b only into its own row's op bars, yet every connection still gets
    // its op copy.
    chart.CreateOpBarOfBar(b);
    EXPECT_EQ(b->Row()->OpBars().size(), 1u);
    for (TGanttRow* row : chart.AbsoluteRows())
        EXPECT_EQ(row->OpBars().empty(), row != b->Row());
    EXPECT_EQ(chart.DataController()->OpConnectionsCount(), chart.DataController()->ConnectionsCount());
}

// --- Ghosts ------------------------------------------------------------------------------------------

class GhostTest : public ::testing::Test {
protected:
    // Screen x of a date: the chart area's left plus the view's x for that date.
    int XOf(TDateTime date) const { return chart.ChartAreaLeft() + chart.GanttChartView()->GetXFromDate2(date); }
    // The newest draft bar, or null when there is none.
    TDraftGanttBar* Ghost() const { return chart.DraftBars().empty() ? nullptr : chart.DraftBars().back().get(); }

    const TDateTime Day = EncodeDate(2025, 1, 6);
    TSampleChart chart;
};

TEST_F(GhostTest, AGhostTaskBarSnapsToDaysAndStretchesFromThePressDate)
{
    chart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttDays);
    chart.Render();
    TGanttRow* row = chart.AbsoluteRows()[1];
    const int y = (chart.Drawer()->Layout().Get(row).TreeRect.Top + chart.Drawer()->Layout().Get(row).TreeRect.Bottom) / 2;
    // A press at 10:00 on Day + 2 with day snapping puts both start and end on Day + 2.
    chart.DragDraftBar(XOf(Day + 2 + 10.0 / 24), y, row);
    ASSERT_NE(Ghost(), nullptr);
    EXPECT_EQ(Ghost()->BarType(), TGanttBarType::btTaskBar);
    EXPECT_EQ(Ghost()->StartDate(), Day + 2);
    EXPECT_EQ(Ghost()->EndDate(), Day + 2);
    // At 11:00 the end still snaps to Day + 2, and at 13:00 it snaps to Day + 3, while only one
    // ghost exists throughout.
    chart.DragDraftBar(XOf(Day + 2 + 11.0 / 24), y, nullptr);
    EXPECT_EQ(Ghost()->EndDate(), Day + 2);
    chart.DragDraftBar(XOf(Day + 2 + 13.0 / 24), y, nullptr);
    EXPECT_EQ(Ghost()->EndDate(), Day + 3);
    EXPECT_EQ(Ghost()->StartDate(), Day + 2);
    EXPECT_EQ(chart.DraftBars().size(), 1u);

    // Hiding keeps the ghost, and a further drag shows it again.
    chart.HideDraftBars();
    EXPECT_FALSE(Ghost()->Visible());
    chart.DragDraftBar(XOf(Day + 5), y, nullptr);
    EXPECT_TRUE(Ghost()->Visible());
}

TEST_F(GhostTest, AGhostDraggedBackwardsOverABarCollides)
{
    TGanttRow* row = chart.AbsoluteRows()[0];
    AddBar(row, TGanttBarType::btTaskBar, Day + 3, Day + 4);
    TGanttRow* other = chart.AbsoluteRows()[2];
    AddBar(other, TGanttBarType::btTaskBar, Day + 3, Day + 4);
    chart.Render();
    // Pressed at Day + 6 and dragged back to Day + 1, the ghost's end lies before its start. The
    // ghost then covers the bar at Day + 3 in its own row.
    chart.DragDraftBar(XOf(Day + 6), 0, row);
    chart.DragDraftBar(XOf(Day + 1), 0, nullptr);
    EXPECT_LT(Ghost()->EndDate(), Ghost()->StartDate());
    EXPECT_TRUE(Ghost()->Collision());
    // Only the ghost's own row counts.
    chart.DragDraftBar(XOf(Day + 5), 0, nullptr);
    EXPECT_FALSE(Ghost()->Collision());
}

TEST_F(GhostTest, TheKindFollowsTheNewBarTypeAndTheProgressBand)
{
    chart.GanttChartView()->ProgressBarView()->SetShowProgressBars(true);
    chart.Render();
    TGanttRow* row = chart.AbsoluteRows()[3];
    const TRect r = chart.Drawer()->Layout().Get(row).TableRect;
    // top and bottom start as the row's bounds, and IsInProgressBand fills in the band's bounds.
    // inBand is the band's middle, and outside is a y near the row edge farther from it.
    int top = r.Top, bottom = r.Bottom;
    chart.GanttChartView()->ProgressBarView()->IsInProgressBand(r.Top + 1, top, bottom);
    const int inBand = (top + bottom) / 2;
    const int outside = inBand < (r.Top + r.Bottom) / 2 ? r.Bottom - 2 : r.Top + 1;
    struct Case {
        TCreateNewBarType Type;
        int Y;
        TGanttBarType Kind;
    };
    // Only the task-or-progress type depends on y: inside the band it gives a progress bar,
    // outside it a task bar.
    const Case cases[] = {
        {TCreateNewBarType::nbMileStoneBar, outside, TGanttBarType::btMileStoneBar},
        {TCreateNewBarType::nbProgressBar, outside, TGanttBarType::btProgressBar},
        {TCreateNewBarType::nbTextBar, outside, TGanttBarType::btTextBar},
        {TCreateNewBarType::nbTaskBarOrProgressBar, inBand, TGanttBarType::btProgressBar},
        {TCreateNewBarType::nbTaskBarOrProgressBar, outside, TGanttBarType::btTaskBar},
    };
    for (const Case& c : cases) {
        chart.ClearDraftBars();
        chart.GanttChartView()->SetDragNewBarType(c.Type);
        chart.DragDraftBar(XOf(Day + 2), c.Y, row);
        ASSERT_NE(Ghost(), nullptr);
        EXPECT_EQ(Ghost()->BarType(), c.Kind) << int(c.Type) << " at " << c.Y;
    }
}

TEST_F(GhostTest, AGhostNodeGoesToTheFirstRowWithoutOne)
{
    TPertChartView* view = chart.PertChartView();
    view->SetAutoCreateNewRow(false);
    // With a node in every row and automatic new rows off, creating a draft node makes nothing and
    // adds no row.
    for (TGanttRow* row : chart.AbsoluteRows())
        row->SetPertBar(std::make_unique<TPertBar>(Day, Day + 1, row));
    const int rows = chart.AbsoluteRowCount();
    chart.CreateDraftPertBar(40, 60);
    EXPECT_EQ(chart.DraftPertBar(), nullptr);
    EXPECT_EQ(chart.AbsoluteRowCount(), rows);

    // Freeing row 3's node makes it the row that takes the ghost node. The ghost has no time span,
    // stands at the given point and is dated today.
    chart.AbsoluteRows()[3]->FreePertBar();
    view->SetDragPertBarType(TCreateNewPertBarType::nbPertBarNoTimeSpan);
    chart.CreateDraftPertBar(40, 60);
    ASSERT_NE(chart.DraftPertBar(), nullptr);
    EXPECT_EQ(chart.DraftPertBar()->Row(), chart.AbsoluteRows()[3]);
    EXPECT_EQ(chart.DraftPertBar()->PertBarType(), TPertBarType::pbtNoTimeSpan);
    EXPECT_EQ(TPoint(chart.DraftPertBar()->X(), chart.DraftPertBar()->Y()), TPoint(40, 60));
    EXPECT_EQ(chart.DraftPertBar()->StartDate(), Today());
}
