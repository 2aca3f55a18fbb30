/*
 * Tests how the data controller adds and removes bars of each kind on rows. It checks date
 * ordering and snapping, undo captions and data-modified notices, and cancelling through the
 * before-add and before-delete handlers. It also covers failing handlers, network nodes made
 * automatically, placement of new nodes, summary bars of group rows, and sharing of unchanged bar
 * lists between undo snapshots. At builds a time on a given day, hour and minute of one fixed
 * month, with whole seconds.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "controllerfixture.h"
#include "dcabars.h"
#include "dcachartview.h"
#include "ganttimagebars.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttprogressbars.h"
#include "ganttresources.h"
#include "ganttshadowbars.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "helperpins.h"
#include "messages.h"
#include "pertbars.h"
#include "pertchartview.h"

// The DCA view makes activities automatically by default; most cases here look at one kind
// of bar at a time.
class BarOpsTest : public ControllerTest {
protected:
    // Runs the fixture's own setup first, then turns off automatic DCA activities for every test
    // in this suite.
    void SetUp() override
    {
        ControllerTest::SetUp();
        chart.DcaChartView()->SetAutoCreateDcaBars(false);
    }
};

namespace {

TDateTime At(int day, int hour, int minute = 0)
{
    return EncodeDateTime(2025, 3, day, hour, minute, 0, 0);
}

} // namespace

TEST_F(BarOpsTest, DatesAreOrderedAndSnappedByTheChartsSnapMode)
{
    Build("A");
    struct Case {
        TSnapToTimeMode Mode;
        TDateTime Start;
        TDateTime End;
    };
    const Case cases[] = {
        {TSnapToTimeMode::sttDays, At(8, 0), At(11, 0)},
        {TSnapToTimeMode::sttHours, At(8, 9), At(10, 15)},
        {TSnapToTimeMode::sttMinutes, At(8, 9), At(10, 15, 30)},
    };
    for (const Case& c : cases) {
        chart.OptionsSchedule()->SetSnapToTime(c.Mode);
        // The start and end are passed reversed, At(10,15,30) then At(8,9), and the bar comes back
        // ordered.
        TGanttBaseBar* bar = dc()->AddTaskBar(At(10, 15, 30), At(8, 9), Row("A"));
        // Under sttDays the start drops to hour 0 of day 8 and the end moves to hour 0 of day 11.
        // Under sttHours the end loses its 30 minutes. Under sttMinutes both dates stay as given.
        EXPECT_DOUBLE_EQ(bar->StartDate(), c.Start) << static_cast<int>(c.Mode);
        EXPECT_DOUBLE_EQ(bar->EndDate(), c.End) << static_cast<int>(c.Mode);
    }
    // Text bars keep their dates and are as wide as they are.
    TGanttBaseBar* text = dc()->AddTextBar(At(10, 15, 30), At(8, 9), Row("A"));
    EXPECT_DOUBLE_EQ(text->StartDate(), At(8, 9));
    EXPECT_DOUBLE_EQ(text->EndDate(), At(10, 15, 30));
    EXPECT_EQ(text->WidthMode(), TBarWidthMode::bwmByWidth);
    // A null row gives a null bar.
    EXPECT_EQ(dc()->AddTaskBar(1, 2, nullptr), nullptr);
}

TEST_F(BarOpsTest, EveryKindIsAddedWithItsCaptionEventsAndLook)
{
    Build("A");
    chart.OptionsView()->DefaultTaskBarOptions()->ApplyOptions = true;
    // With ApplyOptions set, the default color reaches the new task bar, which is checked at the
    // end.
    chart.OptionsView()->DefaultTaskBarOptions()->Color = 0x00AA00;
    std::vector<TGanttBaseBar*> before, after;
    QStringList notices;
    chart.OnBeforeBarAdd = [&](TGanttBaseBar* bar, bool&) { before.push_back(bar); };
    chart.OnAfterBarAdd = [&](TGanttBaseBar* bar) { after.push_back(bar); };
    chart.OnDataModified = [&](TObject* sender, const QString& action) {
        // The notice is sent with the new bar as its sender, after OnAfterBarAdd has recorded that
        // bar.
        EXPECT_EQ(sender, after.back());
        notices << action;
    };
    struct Case {
        TGanttBaseBar* Bar;
        TGanttBarType Kind;
        QString Undo; // empty: no entry
        TResId Notice;
    };
    TGanttRow* a = Row("A");
    // The summary bar records no undo entry but still sends its notice. The shadow bars reuse the
    // task and progress captions.
    const Case cases[] = {
        {dc()->AddTaskBar(45000, 45002, a), TGanttBarType::btTaskBar, ResStr(TResId::rsAddTaskBar), TResId::rsAddTaskBar},
        {dc()->AddMileStoneBar(45000, 45000, a), TGanttBarType::btMileStoneBar, ResStr(TResId::rsAddMilestone),
         TResId::rsAddMilestone},
        {dc()->AddProgressBar(45000, 45001, a), TGanttBarType::btProgressBar, ResStr(TResId::rsAddProgressBar),
         TResId::rsAddProgressBar},
        {dc()->AddSummaryBar(45000, 45003, a), TGanttBarType::btSummaryBar, QString(), TResId::rsAddSummaryBar},
        {dc()->AddShadowTaskBar(45000, 45002, a), TGanttBarType::btShadowTaskBar, ResStr(TResId::rsAddTaskBar),
         TResId::rsAddTaskBar},
        {dc()->AddShadowProgressBar(45000, 45001, a), TGanttBarType::btShadowProgressBar,
         ResStr(TResId::rsAddProgressBar), TResId::rsAddProgressBar},
        {dc()->AddTextBar(45000, 45001, a), TGanttBarType::btTextBar, ResStr(TResId::rsAddTextBar), TResId::rsAddTextBar},
        {dc()->AddImageBar(45000, 45001, a), TGanttBarType::btImageBar, ResStr(TResId::rsAddImageBar),
         TResId::rsAddImageBar},
    };
    QStringList expectedUndo, expectedNotices;
    for (int i = 0; i < 8; ++i) {
        const Case& c = cases[i];
        ASSERT_NE(c.Bar, nullptr);
        EXPECT_EQ(c.Bar->BarType(), c.Kind);
        // Bars are kept in the row in the order they were added, so Bar(i) is the bar of case i.
        EXPECT_EQ(a->Bar(i), c.Bar);
        if (!c.Undo.isEmpty())
            expectedUndo << c.Undo;
        expectedNotices << ResStr(c.Notice);
    }
    EXPECT_EQ(Captions(), expectedUndo);
    EXPECT_EQ(notices, expectedNotices);
    // Every bar passed to the before-add handler reached the after-add handler, in the same order.
    EXPECT_EQ(before, after);
    EXPECT_EQ(cases[0].Bar->Color(), 0x00AA00);
    // After all eight adds, undo recording is not left blocked.
    EXPECT_FALSE(undo()->IsUndoBlocked());
}

TEST_F(BarOpsTest, ARefusedAddOrRemoveLeavesNothingBehind)
{
    Build("A");
    TGanttBaseBar* kept = dc()->AddTaskBar(45000, 45001, Row("A"));
    // Starting from an empty undo stack and an unmodified chart lets the checks below catch any
    // trace left by the refused calls.
    undo()->Clear();
    chart.SetModified(false);
    chart.OnBeforeBarAdd = [](TGanttBaseBar*, bool& cancel) { cancel = true; };
    chart.OnBeforeBarDelete = [](TGanttBaseBar*, bool& cancel) { cancel = true; };
    EXPECT_EQ(dc()->AddTaskBar(45000, 45001, Row("A")), nullptr);
    EXPECT_EQ(dc()->AddPertbar(Row("A"), nullptr), nullptr);
    EXPECT_FALSE(dc()->RemoveBar(kept, false));
    EXPECT_EQ(Row("A")->BarCount(), 1);
    EXPECT_EQ(Row("A")->PertBar(), nullptr);
    // Only the kept bar stays in the GUID index.
    EXPECT_EQ(chart.BarIndex()->Count(), 1) << "the refused bars left the GUID index";
    EXPECT_TRUE(undo()->UndoStack().empty());
    EXPECT_FALSE(chart.Modified());
}

TEST_F(BarOpsTest, AFailingNetworkAddGivesNilAndRecordsAgainAfterwards)
{
    Build("A");
    // A throwing after-add handler makes AddPertbar and AddDcabar return null instead of letting
    // the exception through.
    chart.OnAfterBarAdd = [](TGanttBaseBar*) { throw std::runtime_error("handler failed"); };
    EXPECT_EQ(dc()->AddPertbar(Row("A"), nullptr), nullptr);
    EXPECT_EQ(dc()->AddDcabar(Row("A"), nullptr), nullptr);
    EXPECT_FALSE(undo()->IsUndoBlocked());
    chart.OnAfterBarAdd = nullptr;
    dc()->AddRow();
    // A later AddRow still records its entry, so recording was resumed after the failures.
    EXPECT_EQ(Captions().back(), ResStr(TResId::rsInsertTask));
}

TEST_F(BarOpsTest, PertNodesFollowPlannedBarsWhenMadeAutomatically)
{
    // The clock is pinned so that the task bar made for a node starts on a known day.
    TPinnedClock clock(QDateTime(QDate(2025, 3, 7), QTime(15, 20)));
    Build("A B C");
    chart.PertChartView()->SetAutoCreatePertBars(true);
    dc()->AddTextBar(45000, 45001, Row("A"));
    EXPECT_EQ(Row("A")->PertBar(), nullptr) << "no planned bar, no node";
    // A task bar counts as a planned bar, so with automatic pert bars on, a node appears for A.
    dc()->AddTaskBar(45000, 45002, Row("A"));
    ASSERT_NE(Row("A")->PertBar(), nullptr);

    // A node for a row without planned bars brings a task bar of one day from today.
    ASSERT_NE(dc()->AddPertbar(Row("B"), nullptr), nullptr);
    ASSERT_EQ(Row("B")->BarCount(), 1);
    EXPECT_EQ(Row("B")->Bar(0)->BarType(), TGanttBarType::btTaskBar);
    // The new task bar runs from hour 0 of the pinned day to hour 0 of the next day.
    EXPECT_DOUBLE_EQ(Row("B")->Bar(0)->StartDate(), EncodeDate(2025, 3, 7));
    EXPECT_DOUBLE_EQ(Row("B")->Bar(0)->EndDate(), EncodeDate(2025, 3, 8));

    // The last planned bar takes the node along; removing a node takes the planned bars.
    dc()->RemoveBar(Row("A")->Bar(1), false);
    EXPECT_EQ(Row("A")->PertBar(), nullptr);
    EXPECT_EQ(Row("A")->BarCount(), 1);
    dc()->AddMileStoneBar(45000, 45000, Row("C"));
    dc()->AddProgressBar(45000, 45001, Row("C"));
    dc()->AddTextBar(45000, 45001, Row("C"));
    // Removing C's node takes the milestone and progress bars with it, leaving only the text bar.
    dc()->RemoveBar(Row("C")->PertBar(), false);
    ASSERT_EQ(Row("C")->BarCount(), 1);
    EXPECT_EQ(Row("C")->Bar(0)->BarType(), TGanttBarType::btTextBar);
}

TEST_F(BarOpsTest, NewNodesTakeFreePlacesAndTheViewGrows)
{
    Build("A B C");
    TPertChartView* view = chart.PertChartView();
    view->SetSpacingX(10);
    view->SetSpacingY(30);
    TPoint first;
    EXPECT_TRUE(dc()->FindFreePertPosition(first));
    // With spacing 10 and 30, the first free place is (33, 30), so its y equals SpacingY.
    EXPECT_EQ(first, TPoint(33, 30));
    TPertBar* a = dc()->AddPertbar(Row("A"), nullptr);
    EXPECT_EQ(TPoint(a->X(), a->Y()), first);
    // The next node goes right of the last one while the view is wide enough.
    TPertBar* b = dc()->AddPertbar(Row("B"), nullptr);
    // B starts right of A's right edge, and the two rectangles do not overlap.
    EXPECT_GE(b->X(), a->X() + a->Width());
    EXPECT_FALSE(TRect(a->X(), a->Y(), a->X() + a->Width(), a->Y() + a->VisibleHeight())
                     .IntersectsWith(TRect(b->X(), b->Y(), b->X() + b->Width(), b->Y() + b->VisibleHeight())));
    // Without room to the right, a new line below, with the view's height grown to hold it.
    view->SetMaxWidth(400);
    view->SetMaxHeight(50);
    TPertBar* c = dc()->AddPertbar(Row("C"), nullptr);
    EXPECT_EQ(c->X(), 33);
    EXPECT_GT(c->Y(), a->Y() + a->VisibleHeight());
    EXPECT_GT(view->MaxHeight(), 50);
    // Replacing a node may use its own place.
    const TPoint place(c->X(), c->Y());
    // C already has a node, so this call replaces it and may take the old place.
    TPertBar* again = dc()->AddPertbar(Row("C"), nullptr);
    EXPECT_EQ(TPoint(again->X(), again->Y()), place);
    EXPECT_EQ(Row("C")->PertBar(), again);

    TPoint dca;
    dc()->FindFreeDcaPosition(dca);
    // The first free DCA place is SpacingX + 23 across and SpacingY down.
    EXPECT_EQ(dca, TPoint(chart.DcaChartView()->SpacingX() + 23, chart.DcaChartView()->SpacingY()));
    TDcaBar* activity = dc()->AddDcabar(Row("A"), nullptr);
    // A new activity's end circle sits 122 to the right of the activity's X.
    EXPECT_EQ(activity->DCAEndCircleNode()->X(), activity->X() + 122);
}

TEST_F(BarOpsTest, RemovingASummaryBarTakesThePlannedBarsBelowIt)
{
    Build("P(A B(C))");
    dc()->AddTaskBar(45000, 45001, Row("A"));
    dc()->AddTextBar(45000, 45001, Row("A"));
    dc()->AddProgressBar(45000, 45001, Row("C"));
    TGanttBaseBar* summary = dc()->AddSummaryBar(45000, 45001, Row("P"));
    undo()->Clear();
    std::vector<TObject*> rows;
    chart.OnAfterBarDelete = [&](TObject* sender) { rows.push_back(sender); };
    // Removing P's summary bar also removes the planned bars below it: A's task bar and C's
    // progress bar. A's text bar stays.
    EXPECT_TRUE(dc()->RemoveBar(summary, false));
    EXPECT_EQ(Row("P")->BarCount(), 0);
    EXPECT_EQ(Row("A")->BarCount(), 1);
    EXPECT_EQ(Row("C")->BarCount(), 0);
    // OnAfterBarDelete is raised with each changed row as sender, the children in tree order and P
    // last.
    EXPECT_EQ(rows, (std::vector<TObject*>{Row("A"), Row("C"), Row("P")}));
    EXPECT_EQ(Captions(), QStringList({ResStr(TResId::rsDeleteBar)}));
    undo()->Undo();
    EXPECT_EQ(Row("P")->BarCount(), 1);
    EXPECT_EQ(Row("C")->BarCount(), 1);
    // After undo, the restored summary bar is found again by its GUID.
    EXPECT_EQ(chart.FindBarByGUID(Row("P")->Bar(0)->GUID()), Row("P")->Bar(0));
}

TEST_F(BarOpsTest, OnlyBarsOfRowsCanBeRemoved)
{
    Build("A");
    TGanttBaseBar* task = dc()->AddTaskBar(45000, 45001, Row("A"));
    TDcaBar* activity = dc()->AddDcabar(Row("A"), nullptr);
    // A copy of the task bar is appended as an op bar.
    Row("A")->AppendOpBar(TGanttRow::CopyBar(*task, Row("A"), true));
    undo()->Clear();
    // RemoveBar refuses both a DCA circle node and an op bar, and records nothing for either.
    EXPECT_FALSE(dc()->RemoveBar(activity->DCAStartCircleNode(), false));
    EXPECT_FALSE(dc()->RemoveBar(Row("A")->OpBars()[0].get(), false));
    EXPECT_TRUE(undo()->UndoStack().empty());
    // Op bars are removed through RemoveOpBar instead.
    EXPECT_TRUE(dc()->RemoveOpBar(Row("A")->OpBars()[0].get()));
    EXPECT_TRUE(Row("A")->OpBars().empty());
    EXPECT_TRUE(dc()->RemoveBar(activity, false));
    EXPECT_EQ(Row("A")->DcaBar(), nullptr);
    // RemoveBarsFromRow clears the task bar that is left.
    EXPECT_TRUE(dc()->RemoveBarsFromRow(Row("A"), false));
    EXPECT_EQ(Row("A")->BarCount(), 0);
}

TEST_F(BarOpsTest, GroupRowsGainAndLoseTheirSummaryBarWithTheirChildren)
{
    Build("A B C");
    dc()->AddTaskBar(45000, 45003, Row("B"));
    undo()->Clear();
    SelectRows({"B"});
    TScriptedMessageService answers;
    // Downgrading B makes it A's child, so A becomes a group and gets a summary bar starting where
    // B's task bar starts.
    dc()->RowsDowngrade();
    ASSERT_NE(Row("A")->GetSummaryBar(), nullptr);
    EXPECT_DOUBLE_EQ(Row("A")->GetSummaryBar()->StartDate(), 45000);
    SelectRows({"B"});
    // Upgrading B back leaves A without children and so without a summary bar. Each step is one
    // entry.
    dc()->RowsUpgrade();
    EXPECT_EQ(Outline(), "A B C");
    EXPECT_EQ(Row("A")->GetSummaryBar(), nullptr);
    EXPECT_EQ(undo()->UndoStack().size(), 2u);
}

TEST_F(BarOpsTest, SnapshotsShareBarsThatDidNotChange)
{
    Build("A B");
    TGanttBaseBar* a = dc()->AddTaskBar(45000, 45001, Row("A"));
    dc()->AddTextBar(45000, 45001, Row("B"));
    undo()->PushUndo("one");
    undo()->PushUndo("two");
    const auto& stack = undo()->UndoStack();
    const size_t n = stack.size();
    // Two snapshots with no change in between hold the same Bars object for row 0.
    EXPECT_EQ(stack[n - 2]->Rows[0].Bars, stack[n - 1]->Rows[0].Bars);
    a->SetColor(0x123456);
    undo()->PushUndo("three");
    // After a's color changes, row 0's bars differ from the previous snapshot, while row 1's bars
    // are still shared.
    EXPECT_NE(stack[n - 1]->Rows[0].Bars, stack[n]->Rows[0].Bars);
    EXPECT_EQ(stack[n - 1]->Rows[1].Bars, stack[n]->Rows[1].Bars);
    undo()->Undo();
    // The first undo still shows the new color, and the second brings back the old one.
    EXPECT_EQ(Row("A")->Bar(0)->Color(), 0x123456);
    undo()->Undo();
    EXPECT_NE(Row("A")->Bar(0)->Color(), 0x123456);
}

TEST_F(BarOpsTest, ClearingARowKeepsItsSummaryBarInOneEntry)
{
    Build("A(B)");
    dc()->AddTaskBar(45000, 45001, Row("A"));
    dc()->AddSummaryBar(45000, 45001, Row("A"));
    TGanttRow* a = Row("A");
    undo()->Clear();
    // ClearRow removes the task bar and the name text but keeps A's summary bar, all in one entry.
    dc()->ClearRow(a);
    ASSERT_EQ(a->BarCount(), 1);
    EXPECT_EQ(a->Bar(0)->BarType(), TGanttBarType::btSummaryBar);
    EXPECT_TRUE(a->Cells(0)->Text().isEmpty());
    EXPECT_EQ(undo()->UndoStack().size(), 1u);
    dc()->ClearRow(a);
    EXPECT_EQ(undo()->UndoStack().size(), 1u) << "nothing left to clear";
}
