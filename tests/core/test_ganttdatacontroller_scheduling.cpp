/*
 * Tests the scheduling side of the data controller by building rows and task bars relative to the
 * fixture's Mon and then calling one controller or row method. The areas covered are snapping
 * dates to the chosen unit, applying typed starts, ends and durations to rows, summary bars of
 * nested groups, critical-path refresh, bars dropped into another row, automatic date cells, and
 * links that would push bars past the calendar's last date. The checks cover the resulting dates,
 * marks, cell texts, messages and undo stack. The bc and stt aliases only shorten the link and
 * snap-mode enum names.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "ganttcell.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttmilestonebars.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "messages.h"
#include "pertbars.h"
#include "schedulecontroller.h"

using bc = TBarConnectionType;
using stt = TSnapToTimeMode;

TEST_F(ScheduleControllerTest, SnappingRoundsAwayResidueBeforeCutting)
{
    // 13:45 falls between snap points in every mode, so each mode shows its own cut and its own
    // rounding.
    const TDateTime at1345 = EncodeDateTime(2025, 5, 5, 13, 45, 0, 0);
    const TDateTime day = EncodeDate(2025, 5, 5);
    const TDateTime at1300 = day + 13.0 / 24;
    // snap is what SnapDate gives for 13:45, round is what RoundSnapDate gives, and shortest is
    // MinDuration in days. In days mode 13:45 is past noon, so rounding goes to the next day while
    // the snap stays on the same day.
    struct Case {
        stt mode;
        TDateTime snap, round;
        double shortest;
    } cases[] = {
        {stt::sttHours, at1300, at1300, 1.0 / 24},
        {stt::sttDays, day, day + 1, 1},
        {stt::sttMinutes, at1345, at1345, 1.0 / 1440},
    };
    for (const Case& c : cases) {
        chart.OptionsSchedule()->SetSnapToTime(c.mode);
        EXPECT_DOUBLE_EQ(dc()->SnapDate(at1345), c.snap);
        EXPECT_DOUBLE_EQ(dc()->RoundSnapDate(at1345), c.round);
        // MinDuration is one unit in days: 1/24 for an hour, 1/1440 for a minute.
        EXPECT_DOUBLE_EQ(dc()->MinDuration(), c.shortest);
    }
    // 13:00 held a hair below the hour stays 13:00; noon rounds down.
    chart.OptionsSchedule()->SetSnapToTime(stt::sttHours);
    EXPECT_NEAR(dc()->SnapDate(at1300 - 1e-12), at1300, 1e-9);
    chart.OptionsSchedule()->SetSnapToTime(stt::sttDays);
    // The same residue just below midnight snaps forward to the next day, so a cut never loses a
    // whole unit to rounding error.
    EXPECT_DOUBLE_EQ(dc()->SnapDate(day + 1 - 1e-12), day + 1);
    EXPECT_DOUBLE_EQ(dc()->RoundSnapDate(day + 0.5), day);
}

TEST_F(ScheduleControllerTest, ATypedStartMovesTheRowsBarsAndTheirSuccessorsFollow)
{
    // With the option on, the assignment also updates the critical-path marks, which the check on
    // the successor relies on.
    chart.OptionsSchedule()->SetUpdateCriticalPath(true);
    chart.Columns()->Add(TGanttColumnEditorType::etAutoStart);
    // The first column shows each row's automatic start as a date; it is read back later from the
    // successor's row.
    static_cast<TAutoDateEditProperties*>(chart.GetGanttColumn(0)->CellEditor())->SetDisplayMode(
        TAutoStartEndCellDisplayMode::acdmDate);
    TGanttRow* group = NewRow();
    TGanttRow* row = NewRow(group);
    TGanttBaseBar* first = Task(row, Mon, Mon + 2);
    TGanttBaseBar* second = Task(row, Mon + 3, Mon + 5);
    // A locked milestone shares the row but must not move with it.
    TGanttBaseBar* locked = dc()->AddMileStoneBar(Mon + 1, Mon + 1, row);
    locked->SetLocked(true);
    TGanttRow* next = NewRow();
    TGanttBaseBar* successor = Task(next, Mon + 5, Mon + 6);
    dc()->AddConnection(second, successor, bc::bcFinishToStart, false);
    undo()->Clear();

    // The row's earliest unlocked start, Mon, goes to Mon + 7, and each unlocked bar moves by the
    // same 7 days: second goes from Mon + 3 to Mon + 10, keeping its two-day length.
    dc()->AssignStartDate(row, Mon + 7, true, {TGanttBarType::btTaskBar, TGanttBarType::btMileStoneBar});
    EXPECT_EQ(first->StartDate(), Mon + 7);
    EXPECT_EQ(first->EndDate(), Mon + 9);
    EXPECT_EQ(second->StartDate(), Mon + 10);
    EXPECT_EQ(second->EndDate(), Mon + 12);
    EXPECT_EQ(locked->StartDate(), Mon + 1);
    // The finish-to-start link pushes the successor to second's new end, Mon + 12.
    EXPECT_EQ(successor->StartDate(), Mon + 12);
    // The group's summary runs from the locked milestone, which stayed at Mon + 1, to second's end
    // at Mon + 12.
    EXPECT_EQ(group->GetSummaryBar()->StartDate(), Mon + 1);
    EXPECT_EQ(group->GetSummaryBar()->EndDate(), Mon + 12);
    EXPECT_TRUE(successor->IsPartOfCriticalPath());
    // The successor row's automatic start cell is already current, with no paint in between.
    EXPECT_EQ(next->GetGanttCell(0)->Text(), "2024-06-15");
    // The caller records the edit: nothing nested does.
    EXPECT_TRUE(undo()->UndoStack().empty());
}

TEST_F(ScheduleControllerTest, ATypedStartOfAGroupRowMovesItsWholeSubtree)
{
    TGanttRow* group = NewRow();
    TGanttRow* one = NewRow(group);
    TGanttRow* two = NewRow(group);
    TGanttBaseBar* a = Task(one, Mon, Mon + 1);
    TGanttBaseBar* b = Task(two, Mon + 1, Mon + 3);
    dc()->RebuildSummaryBars();
    // The group has no bars of its own, so the typed start moves its whole subtree, keeping b one
    // day after a.
    dc()->AssignStartDate(group, Mon + 7, true, {TGanttBarType::btTaskBar});
    EXPECT_EQ(a->StartDate(), Mon + 7);
    EXPECT_EQ(b->StartDate(), Mon + 8);
    EXPECT_EQ(b->EndDate(), Mon + 10);
    // The summary rebuilt earlier now spans the moved children, Mon + 7 to Mon + 10.
    EXPECT_EQ(group->GetSummaryBar()->StartDate(), Mon + 7);
    EXPECT_EQ(group->GetSummaryBar()->EndDate(), Mon + 10);
}

TEST_F(ScheduleControllerTest, TypedEndsAndDurationsWithAndWithoutBars)
{
    const TGanttBarTypeSet tasks{TGanttBarType::btTaskBar};
    TGanttRow* row = NewRow();
    TGanttBaseBar* bar = Task(row, Mon, Mon + 1);
    dc()->AssignEndDate(row, Mon + 2, true, tasks);  // the end of Wednesday
    EXPECT_EQ(bar->EndDate(), Mon + 3);
    dc()->AssignEndDate(row, Mon - 3, true, tasks);  // before the start: the shortest bar
    EXPECT_EQ(bar->EndDate(), Mon + 1);
    // A zero duration is also held at the shortest bar, one day here, so the end stays at Mon + 1.
    dc()->AssignEffDur(row, 0, true, tasks);
    EXPECT_EQ(bar->EndDate(), Mon + 1);
    // Three days from Mon ends at Mon + 3.
    dc()->AssignEffDur(row, 3, true, tasks);
    EXPECT_EQ(bar->EndDate(), Mon + 3);

    TGanttRow* empty = NewRow();
    // A row without bars gets a new task bar covering the typed end day, Mon + 2 to Mon + 3.
    dc()->AssignEndDate(empty, Mon + 2, true, tasks);
    ASSERT_EQ(empty->BarCount(), 1);
    EXPECT_EQ(empty->GetBar(0)->StartDate(), Mon + 2);
    EXPECT_EQ(empty->GetBar(0)->EndDate(), Mon + 3);

    TGanttRow* fresh = NewRow();
    // Mon + 2.5 is snapped down to Mon + 2, and the new bar gets the shortest duration, one day.
    dc()->AssignStartDate(fresh, Mon + 2.5, true, tasks);
    ASSERT_EQ(fresh->BarCount(), 1);
    EXPECT_EQ(fresh->GetBar(0)->StartDate(), Mon + 2);
    EXPECT_EQ(fresh->GetBar(0)->EndDate(), Mon + 3);

    // A duration for a row without bars starts on the second day of the visible range.
    chart.ViewStart = Mon;
    TGanttRow* byDuration = NewRow();
    byDuration->SetDurationDisplayMode(TSpinDurationMode::dmWeeks);
    // One unit in weeks mode gives an effective duration of 7.
    byDuration->AssignEffDur(1, true, tasks);
    ASSERT_EQ(byDuration->BarCount(), 1);
    EXPECT_EQ(byDuration->GetBar(0)->StartDate(), Mon + 1);
    EXPECT_DOUBLE_EQ(byDuration->GetBar(0)->GetEffectiveDuration(), 7);

    // Two bars: which one would be meant is unclear, nothing changes.
    Task(row, Mon + 7, Mon + 8);
    dc()->AssignEffDur(row, 5, true, tasks);
    EXPECT_EQ(bar->EndDate(), Mon + 3);
}

TEST_F(ScheduleControllerTest, TypedHoursCountInWorkingTime)
{
    // Snapping to hours lets the end fall inside a day, at noon here, instead of being cut to a
    // whole day.
    chart.OptionsSchedule()->SetSnapToTime(stt::sttHours);
    TGanttRow* row = NewRow();
    TGanttBaseBar* bar = Task(row, Mon + 4, Mon + 5);  // Friday
    row->SetDurationDisplayMode(TSpinDurationMode::dmHours);
    row->AssignEffDur(36, true, {TGanttBarType::btTaskBar});
    EXPECT_DOUBLE_EQ(bar->EndDate(), Mon + 7.5);  // Friday, then Monday until noon
}

TEST_F(ScheduleControllerTest, NestedSummaryBarsSettleInOnePass)
{
    TGanttRow* outer = NewRow();
    TGanttRow* inner = NewRow(outer);
    TGanttRow* leaf = NewRow(inner);
    TGanttRow* sibling = NewRow(outer);
    TGanttBaseBar* task = Task(leaf, Mon, Mon + 2);
    Task(sibling, Mon + 1, Mon + 2);
    // The first rebuild returns 2 as inner and outer gain summary bars. The second returns 0,
    // because the existing summaries only change their dates.
    EXPECT_EQ(dc()->RebuildSummaryBars(), 2);
    task->SetDates(Mon + 7, Mon + 9);
    EXPECT_EQ(dc()->RebuildSummaryBars(), 0);
    EXPECT_EQ(inner->GetSummaryBar()->EndDate(), Mon + 9);
    // outer must see inner's updated span in the same pass: its start comes from sibling at Mon +
    // 1 and its end from the moved leaf at Mon + 9.
    EXPECT_EQ(outer->GetSummaryBar()->StartDate(), Mon + 1);
    EXPECT_EQ(outer->GetSummaryBar()->EndDate(), Mon + 9);
    // A group whose children lose their bars loses its summary bar.
    dc()->RemoveBar(task, false);
    dc()->RebuildSummaryBars();
    // With the leaf's only bar gone, inner has nothing beneath it, and outer shrinks to the
    // sibling's span, which ends at Mon + 2.
    EXPECT_EQ(inner->GetSummaryBar(), nullptr);
    EXPECT_EQ(outer->GetSummaryBar()->EndDate(), Mon + 2);
}

TEST_F(ScheduleControllerTest, ASummaryPushedByALinkLeavesNoMarksOnTheBarsItCarried)
{
    TGanttRow* first = NewRow();
    TGanttRow* group = NewRow();
    TGanttRow* child = NewRow(group);
    TGanttBaseBar* x = Task(first, Mon, Mon + 1);
    TGanttBaseBar* c = Task(child, Mon + 1, Mon + 2);
    dc()->RebuildSummaryBars();
    // Linking x to the group's summary bar means that moving x pushes the whole group.
    ASSERT_TRUE(dc()->AddConnection(x, group->GetSummaryBar(), bc::bcFinishToStart, false));
    dc()->AssignStartDate(first, Mon + 7, true, {TGanttBarType::btTaskBar});
    // x now ends at Mon + 8, so the summary, and with it c, starts there.
    ASSERT_EQ(c->StartDate(), Mon + 8);
    // Kept, the marks would make every later schedule start from these bars.
    for (TGanttRow* row : chart.AbsoluteRows())
        for (const auto& bar : row->Bars())
            EXPECT_FALSE(bar->OpActive() || bar->OpActiveConn() || bar->OpActiveSumBar());
}

TEST_F(ScheduleControllerTest, TheCriticalPathWaitsForTheEndOfAnUpdate)
{
    chart.OptionsSchedule()->SetUpdateCriticalPath(true);
    TGanttBaseBar* a = Task(NewRow(), Mon, Mon + 1);
    TGanttBaseBar* b = Task(NewRow(), Mon + 1, Mon + 3);
    // Inside the update bracket the refresh is held back, so the new link is not marked yet.
    chart.BeginUpdate();
    TBarConnection* link = dc()->AddConnection(a, b, bc::bcFinishToStart, false);
    dc()->RefreshCriticalPath();
    EXPECT_FALSE(link->IsPartOfCriticalPath());
    chart.EndUpdate();
    // EndUpdate runs the held-back refresh, which marks the link and a.
    EXPECT_TRUE(link->IsPartOfCriticalPath());
    EXPECT_TRUE(a->IsPartOfCriticalPath());
}

TEST_F(ScheduleControllerTest, ThePertViewHasItsCriticalPathWithoutTheOption)
{
    TGanttRow* row = NewRow();
    TGanttBaseBar* a = Task(row, Mon, Mon + 2);
    TGanttBaseBar* b = Task(NewRow(), Mon + 2, Mon + 3);
    TBarConnection* link = dc()->AddConnection(a, b, bc::bcFinishToStart, false);
    // b now starts a day after a ends, which gives a one day of slack.
    b->SetDates(Mon + 3, Mon + 4);
    row->SetPertBar(std::make_unique<TPertBar>(Mon, Mon + 2, row));
    dc()->RefreshCriticalPath();
    // Without the option and outside the network view, a's buffer stays 0.
    EXPECT_EQ(a->CPMData().GlobalBuffer, 0);
    // Switching to the network view computes the buffers, both for a and for the row's network
    // bar, which has a's dates.
    chart.SetGraphType(TGraphType::gtPert);
    EXPECT_DOUBLE_EQ(a->CPMData().GlobalBuffer, 1);
    EXPECT_DOUBLE_EQ(row->PertBar()->CPMData().GlobalBuffer, 1);
    EXPECT_FALSE(link->IsPartOfCriticalPath());  // marks need the option
}

TEST_F(ScheduleControllerTest, BarsDroppedIntoAnotherRowBecomeItsBars)
{
    TGanttRow* from = NewRow();
    TGanttRow* to = NewRow();
    // to has a network bar, which the drop point will reposition.
    to->SetPertBar(std::make_unique<TPertBar>(Mon, Mon + 1, to));
    TGanttBaseBar* task = Task(from, Mon + 2, Mon + 2.2);
    TGanttBaseBar* text = dc()->AddTextBar(Mon, Mon + 0.5, from);
    dc()->AddSummaryBar(Mon, Mon + 1, from);
    // task and text are handed to to as drag bars, together with a summary op bar that is not
    // turned into a bar.
    for (TGanttBaseBar* bar : {task, text})
        to->AddMultiRowOpBar(bar);
    to->AddOpSummaryBar(Mon, Mon + 1);
    dc()->SilenceEvents();
    // The drop point becomes the position of the network bar.
    to->CreateBarsFromOpBars(TPoint(300, 120));
    dc()->ReleaseEvents();
    ASSERT_EQ(to->BarCount(), 2);
    // The task keeps its GUID in the new row, and its 0.2-day span is widened to a full day,
    // ending at Mon + 3.
    EXPECT_EQ(to->GetBar(0)->GUID(), task->GUID());
    EXPECT_EQ(to->GetBar(0)->EndDate(), Mon + 3);  // a planned bar lasts at least a day
    EXPECT_EQ(chart.Mouse().RowChangedBar(), to->GetBar(0));
    // The text bar keeps its half-day length.
    EXPECT_DOUBLE_EQ(to->GetBar(1)->EndDate(), Mon + 0.5);
    EXPECT_EQ(to->PertBar()->X(), 300);
    EXPECT_EQ(to->PertBar()->Y(), 120);
}

TEST_F(ScheduleControllerTest, AutomaticCellsAreCurrentForEveryReaderWithoutAPaint)
{
    chart.Columns()->Add(TGanttColumnEditorType::etAutoStart);
    static_cast<TAutoDateEditProperties*>(chart.GetGanttColumn(0)->CellEditor())->SetDisplayMode(
        TAutoStartEndCellDisplayMode::acdmDate);
    TGanttRow* row = NewRow();
    int notices = 0;
    chart.OnDataModified = [&](TObject*, const QString&) { ++notices; };

    dc()->AddTaskBar(Mon + 2, Mon + 4, row);
    // The start cell shows the new bar's start as soon as the bar is added.
    EXPECT_EQ(row->GetGanttCell(0)->Text(), "2024-06-05");

    // Inside a bracket the cells catch up when it closes.
    chart.BeginUpdate();
    // The earlier bar at Mon becomes the row's start once EndUpdate closes the bracket.
    dc()->AddTaskBar(Mon, Mon + 1, row);
    chart.EndUpdate();
    EXPECT_EQ(row->GetGanttCell(0)->Text(), "2024-06-03");

    // Bringing them up to date records nothing and tells nobody.
    const size_t entries = undo()->UndoStack().size();
    const int told = notices;
    // Setting dates on the bars directly goes around the controller, so RefreshAutoValues is what
    // brings the cell to the new earliest start, Mon + 1.
    row->Bars().front()->SetStartDate(Mon + 1);
    row->Bars().back()->SetStartDate(Mon + 1);
    chart.RefreshAutoValues();
    EXPECT_EQ(row->GetGanttCell(0)->Text(), "2024-06-04");
    // Refreshing derived cells is not an edit, so there is no undo entry and no OnDataModified
    // notice.
    EXPECT_EQ(undo()->UndoStack().size(), entries);
    EXPECT_EQ(notices, told);
}

// Working-time walks end at the calendar's last date: a bar the links would push past it is
// never cut short there. It stays, its link shows as not holding, the bars after it are not
// dragged along, and the user is told how many bars and which links.
TEST_F(ScheduleControllerTest, BarsPushedPastTheCalendarsLastDateStayWholeAndTheUserIsTold)
{
    TScriptedMessageService messages;
    // Gives the same weekday as Mon, on or before ten days ahead of CalendarMaxDate: fmod counts
    // the days since that weekday, and those days are subtracted.
    const TDateTime lateMonday = CalendarMaxDate - 10 - std::fmod(CalendarMaxDate - 10 - Mon, 7.0);
    TGanttRow* first = NewRow();
    TGanttRow* second = NewRow();
    TGanttRow* third = NewRow();
    // late ends four days later, close to the calendar's end, so the link would push pushed, which
    // is ten working days long, past it.
    TGanttBaseBar* late = Task(first, lateMonday, lateMonday + 4);
    TGanttBaseBar* pushed = Task(second, Mon, Mon + 14);  // ten working days
    TGanttBaseBar* after = Task(third, Mon + 14, Mon + 15);
    TBarConnection* link = dc()->AddConnection(late, pushed, bc::bcFinishToStart, false);
    dc()->AddConnection(pushed, after, bc::bcFinishToStart, false);
    // Taken before resolving, so the check afterwards can confirm the bar was not shortened.
    const double working = pushed->GetEffectiveDuration();
    // Cleared so that only messages from the resolve are counted.
    messages.Asked.clear();

    dc()->ResolveConnections(late, false, true);
    EXPECT_DOUBLE_EQ(pushed->StartDate(), Mon);
    EXPECT_DOUBLE_EQ(pushed->GetEffectiveDuration(), working);
    EXPECT_DOUBLE_EQ(after->StartDate(), Mon + 14);
    // The link from late to pushed cannot be honoured and is flagged as not valid.
    EXPECT_FALSE(link->Valid());
    ASSERT_EQ(dc()->LastScheduleShortfall().Bars.size(), 1u);
    EXPECT_EQ(dc()->LastScheduleShortfall().Bars.front(), pushed);
    ASSERT_EQ(dc()->LastScheduleShortfall().Links.size(), 1u);
    EXPECT_EQ(dc()->LastScheduleShortfall().Links.front(), link);
    ASSERT_EQ(messages.Asked.size(), 1);
    // The message starts with the number of affected bars and names the link by the two row
    // numbers joined by an arrow.
    EXPECT_TRUE(messages.Asked.front().startsWith(QStringLiteral("1 ")));
    EXPECT_TRUE(messages.Asked.front().contains(first->Number() + QStringLiteral(" → ") + second->Number()));

    // A schedule that fits says nothing and leaves no shortfall.
    messages.Asked.clear();
    // Moved back to Mon, late ends early enough for the link to hold.
    late->SetDates(Mon, Mon + 1);
    dc()->ResolveConnections(late, false, true);
    EXPECT_TRUE(dc()->LastScheduleShortfall().Empty());
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_TRUE(link->Valid());
}
