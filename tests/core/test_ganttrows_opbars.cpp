/*
 * Tests for a row's bars during a drag. They cover collision checks against real bars and against
 * op bars, the op bar copies a row makes of its bars, and how CommitOpBars writes those copies
 * back. They also cover the automatic start, end and duration cells, which show bar dates and a
 * copy's shift. Collision tests use bare charts, and the rest use the schedule fixture's Row and
 * Task helpers. The automatic-cell tests add three auto columns and hold a TPinnedLocale for
 * de_DE.
 */
#include <gtest/gtest.h>

#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttresources.h"
#include "ganttsummarybar.h"
#include "helperpins.h"
#include "schedulefixture.h"
#include "testutil.h"

using BT = TGanttBarType;

namespace {

const TDateTime March = EncodeDate(2025, 3, 1) - 1;  // March + d is d March 2025

} // namespace

// --- Collisions --------------------------------------------------------------------------------

TEST(RowCollisions, RangesOverlappingABarCollideWhileTouchingOnesDoNot)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    TGanttBaseBar* bar = AddBar(row, BT::btTaskBar, March + 12, March + 14);
    // Only bars with collision checking switched on take part, as the last check of this test
    // shows.
    bar->SetCheckCollision(true);
    std::vector<TGanttBaseBar*> hits;
    struct Case {
        TDateTime from, to;
        BT kind;
        bool collides;
    } cases[] = {
        {March + 10, March + 12, BT::btTaskBar, false},    // touches the start from outside
        {March + 14, March + 16, BT::btTaskBar, false},    // touches the end
        {March + 11, March + 13, BT::btTaskBar, true},     // over the start
        {March + 13, March + 15, BT::btTaskBar, true},     // over the end
        {March + 10, March + 16, BT::btTaskBar, true},     // around it
        {March + 12.5, March + 13, BT::btTaskBar, true},   // inside
        {March + 12, March + 14, BT::btMileStoneBar, true},
        {March + 11, March + 13, BT::btProgressBar, false},  // task and progress bars share a row
        {March + 11, March + 13, BT::btTextBar, false},
    };
    // Against the bar's 12 to 14, sharing only an end point is no collision, while any overlap is
    // one. A milestone with the same span collides, but progress and text bars are not checked
    // against the task bar. Each call resets the hit list and HotCollision, so both reflect only
    // the current case.
    for (const Case& c : cases) {
        EXPECT_EQ(row->CheckBarCollision(hits, nullptr, c.from, c.to, c.kind), c.collides) << c.from - March;
        EXPECT_EQ(bar->HotCollision(), c.collides);
        EXPECT_EQ(hits.size(), c.collides ? 1u : 0u);
    }
    // The bar itself (by GUID) and bars outside the test take no part.
    EXPECT_FALSE(row->CheckBarCollision(hits, bar, March + 11, March + 13, BT::btTaskBar));
    bar->SetCheckCollision(false);
    EXPECT_FALSE(row->CheckBarCollision(hits, nullptr, March + 11, March + 13, BT::btTaskBar));
}

TEST(RowCollisions, DragCopiesCollideOnlyWithTheCopiesBeingDragged)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    AddBar(row, BT::btTaskBar, March + 12, March + 14);
    AddBar(row, BT::btTaskBar, March + 20, March + 22);
    // One op bar is made per real bar, in the same order.
    row->CreateOpBars();
    TGanttBaseBar* first = row->OpBars()[0].get();
    TGanttBaseBar* second = row->OpBars()[1].get();
    std::vector<TGanttBaseBar*> hits;
    // Op bars collide only with other op bars marked active. Until first is active, second's
    // overlap goes unnoticed, and first never collides with itself.
    EXPECT_FALSE(row->CheckOpBarCollision(hits, second, March + 11, March + 13, BT::btTaskBar));
    first->SetOpActive(true);
    EXPECT_TRUE(row->CheckOpBarCollision(hits, second, March + 11, March + 13, BT::btTaskBar));
    EXPECT_EQ(hits, std::vector<TGanttBaseBar*>{first});
    EXPECT_FALSE(row->CheckOpBarCollision(hits, first, March + 11, March + 13, BT::btTaskBar));
}

// --- Drag copies -----------------------------------------------------------------------------------

TEST_F(ScheduleTest, DragCopiesKnowWhereTheyStartedAndWhatTheyStandFor)
{
    TGanttRow* row = Row();
    TGanttBaseBar* bar = Task(Mon + 4, Mon + 8, row);  // Friday to Tuesday: 2 working days
    row->CreateOpBars();
    ASSERT_EQ(row->OpBars().size(), 1u);
    const TGanttBaseBar* copy = row->OpBars()[0].get();
    // The copy shares the original's GUID, so the chart keeps separate lookups: FindOpBarByGUID
    // finds the copy and FindBarByGUID finds the real bar.
    EXPECT_TRUE(copy->OpIsOpBar());
    EXPECT_EQ(copy->GUID(), bar->GUID());
    EXPECT_EQ(copy->OpBarRef(), bar);
    EXPECT_EQ(chart.FindOpBarByGUID(bar->GUID()), copy);
    EXPECT_EQ(chart.FindBarByGUID(bar->GUID()), bar);
    // OpStart and OpEnd hold the dates at creation time. OpEffective counts working days (2),
    // while OpDuration is the calendar span, 8 - 4 = 4.
    EXPECT_EQ(copy->OpStart(), Mon + 4);
    EXPECT_EQ(copy->OpEnd(), Mon + 8);
    EXPECT_DOUBLE_EQ(copy->OpEffective(), 2);
    EXPECT_EQ(copy->OpDuration(), 4);

    // The dates are ordered, so passing the end before the start still gives 10 to 20.
    TGanttSummaryBar* summary = row->AddOpSummaryBar(March + 20, March + 10);
    EXPECT_EQ(summary->StartDate(), March + 10);
    EXPECT_EQ(summary->EndDate(), March + 20);
    EXPECT_EQ(row->GetOpSummaryBar(), summary);
}

TEST_F(ScheduleTest, CommittingUpdatesTheRealBarsInPlaceAndKeepsBarsWithoutACopy)
{
    TGanttRow* row = Row();
    TGanttBaseBar* moved = Task(Mon, Mon + 1, row);
    TGanttBaseBar* untouched = Task(Mon + 2, Mon + 3, row);
    // Only moved gets a copy; untouched has none and must come through the commit as it is.
    row->CreateOpBarOfBar(moved);
    ASSERT_EQ(row->OpBars().size(), 1u);
    row->OpBars()[0]->SetOpActive(true);
    // Marks a link or a summary left on the copy end with the drag.
    row->OpBars()[0]->SetOpActiveConn(true);
    row->OpBars()[0]->SetOpActiveSumBar(true);
    row->OpBars()[0]->SetDates(Mon + 7, Mon + 8);
    // The commit writes the copy's dates into the same bar object and clears its op flags. Bar
    // order is kept, and the GUID index still points at the real bar.
    row->CommitOpBars();
    ASSERT_EQ(row->Bars().size(), 2u);
    EXPECT_EQ(row->Bars()[0].get(), moved);
    EXPECT_EQ(row->Bars()[1].get(), untouched);
    EXPECT_EQ(moved->StartDate(), Mon + 7);
    EXPECT_FALSE(moved->OpIsOpBar());
    EXPECT_FALSE(moved->OpActive());
    EXPECT_FALSE(moved->OpActiveConn());
    EXPECT_FALSE(moved->OpActiveSumBar());
    EXPECT_EQ(untouched->StartDate(), Mon + 2);
    EXPECT_EQ(chart.FindBarByGUID(moved->GUID()), moved);
}

TEST_F(ScheduleTest, ABarSpanningRowsCommittedInAnotherRowLeavesItsOldRow)
{
    TGanttRow* from = Row();
    TGanttRow* to = Row();
    TGanttBaseBar* text = AddBar(from, BT::btTextBar, Mon, Mon + 2);
    const TGUID guid = text->GUID();
    int left = 0;
    chart.BarIndex()->OnGUIDLeft = [&](const TGUID& g) { left += g == guid; };
    from->CreateOpBars();
    to->CreateOpBars();
    // The text bar's copy is handed to the target row as a multi-row op bar and removed from the
    // source row's copies.
    to->AddMultiRowOpBar(from->OpBars()[0].get());
    from->RemoveOpBarByGUID(guid);
    // Either row may commit first.
    from->CommitOpBars();
    // Committing the source first leaves the real bar in place; only the target's commit moves it
    // across.
    ASSERT_EQ(from->BarCount(), 1);
    to->CommitOpBars();
    EXPECT_EQ(from->BarCount(), 0);
    ASSERT_EQ(to->BarCount(), 1);
    EXPECT_EQ(to->Bars()[0]->GUID(), guid);
    EXPECT_EQ(chart.FindBarByGUID(guid), to->Bars()[0].get());
    // OnGUIDLeft never fires for the moved bar, so the bar stays in the GUID index throughout the
    // move.
    EXPECT_EQ(left, 0);
    chart.BarIndex()->OnGUIDLeft = nullptr;
}

// --- Automatic cells ---------------------------------------------------------------------------

namespace {

class AutoCellTest : public ScheduleTest {
protected:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        // Columns 0, 1 and 2 are start, end and duration, and the start and end columns are set to
        // show dates.
        for (auto kind : {TGanttColumnEditorType::etAutoStart, TGanttColumnEditorType::etAutoEnd,
                          TGanttColumnEditorType::etAutoDuration})
            chart.Columns()->Add(kind);
        static_cast<TAutoDateEditProperties*>(chart.GetGanttColumn(0)->CellEditor())->SetDisplayMode(
            TAutoStartEndCellDisplayMode::acdmDate);
        static_cast<TAutoDateEditProperties*>(chart.GetGanttColumn(1)->CellEditor())->SetDisplayMode(
            TAutoStartEndCellDisplayMode::acdmDate);
        row = Row();
    }
    QString Cell(int column) const { return row->GetGanttCell(column)->Text(); }

    TGanttRow* row = nullptr;
    TPinnedLocale locale{"de_DE"};
};

} // namespace

TEST_F(AutoCellTest, StartAndEndCellsShowTheCopiesShiftInWholeDays)
{
    TGanttBaseBar* bar = Task(March + 10, March + 15, row);
    row->UpdateAutoValues();
    EXPECT_EQ(Cell(0), "2025-03-10");
    EXPECT_EQ(Cell(1), "2025-03-14");  // whole days: the last day the bar covers
    // Value holds the date itself, separately from the display text.
    EXPECT_EQ(row->GetGanttCell(0)->Value().toDateTime().date(), QDate(2025, 3, 10));

    row->CreateOpBars();
    row->OpBars()[0]->SetDates(March + 13, March + 18);
    row->UpdateAutoValues();
    // While a copy exists, the start cell shows the copy's date and its shift in whole days
    // against the real bar: 13 - 10 = +3 here, and 8 - 10 = -2 below.
    EXPECT_EQ(Cell(0), "@@2025-03-13@b@2 +3 d ");
    row->OpBars()[0]->SetDates(March + 8, March + 13);
    row->UpdateAutoValues();
    EXPECT_EQ(Cell(0), "@@2025-03-08@b@1 -2 d ");

    row->ClearOpBars();
    // With the copies cleared and snapping set to hours, the end cell shows the end date itself,
    // 15 March, instead of the last covered day; the bar's own dates stay unchanged.
    chart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttHours);
    row->UpdateAutoValues();
    EXPECT_EQ(Cell(1), "2025-03-15");
    EXPECT_EQ(bar->StartDate(), March + 10);
}

TEST_F(AutoCellTest, DurationCellsUseTheRowsUnitAndShowTheCopiesDifference)
{
    row->SetDurationDisplayMode(TSpinDurationMode::dmHours);
    Task(Mon, Mon + 1.5, row);
    row->UpdateAutoValues();
    // In hours mode, a span of 1.5 days shows as 36 hours; below, the copy's 2 days show as 48,
    // and 48 - 36 = 12.
    EXPECT_EQ(Cell(2), "36 " + ResStr(TResId::rsUnitHours));
    EXPECT_EQ(row->GetGanttCell(2)->Value().toDouble(), 36);

    row->CreateOpBars();
    row->OpBars()[0]->SetDates(Mon, Mon + 2);
    row->UpdateAutoValues();
    EXPECT_EQ(Cell(2), "@@48 " + ResStr(TResId::rsUnitHours) + "@b@2 +12");

    // A milestone task row: naught in the row's unit, whatever its bars, in the interface texts.
    row->SetMileStoneTaskBar(true);
    row->UpdateAutoValues();
    EXPECT_EQ(Cell(2), "0 " + ResStr(TResId::rsUnitHour));
}

TEST_F(AutoCellTest, ARebuildOfAllRowsGivesEveryRowTheDatesOfItsOwnBars)
{
    // The same date twice, and times a minute apart on one day.
    const TDateTime eight = March + 10 + 8.0 / 24;
    // The starts repeat and step by one minute, and each end is 2 days plus i minutes later. Every
    // row's dates therefore differ from some neighbour's by only minutes, so mixing up rows would
    // show.
    const TDateTime starts[] = {March + 10, eight, eight + OneMinute, March + 10, eight};
    std::vector<TGanttRow*> rows{row};
    while (rows.size() < std::size(starts))
        rows.push_back(Row());
    for (size_t i = 0; i < rows.size(); ++i)
        Task(starts[i], starts[i] + 2 + i * OneMinute, rows[i]);
    chart.OptionsSchedule()->SetSnapToTime(TSnapToTimeMode::sttMinutes);
    // All rows are refreshed in one call; with minute snapping, each row's cell values must equal
    // its own bar's start and end to the minute.
    chart.DataController()->RebuildRowAutoValues();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->GetGanttCell(0)->Value().toDateTime(), ToQDateTime(starts[i]));
        EXPECT_EQ(rows[i]->GetGanttCell(1)->Value().toDateTime(), ToQDateTime(starts[i] + 2 + i * OneMinute));
    }
}

TEST_F(AutoCellTest, ARowWithoutBarsHasEmptyCells)
{
    // A row without bars loses its stale text, and its Value becomes invalid instead of holding a
    // zero date.
    row->GetGanttCell(0)->SetText("old");
    row->UpdateAutoValues();
    EXPECT_EQ(Cell(0), "");
    EXPECT_FALSE(row->GetGanttCell(0)->Value().isValid());
    EXPECT_EQ(Cell(2), "");
}
