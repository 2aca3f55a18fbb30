/*
 * Tests the chart's human resources: people in THumanResource, their assignments to task bars, and
 * cost and load totals measured in the working hours of the bar row's calendar. It also covers how
 * assignments follow bars through copies, deletes and undo. The People fixture gives each test a
 * TCountingChart, its people list and one top row, and AddTask and DeclareOfficeHours build bars
 * and a weekday calendar. An assignment is kept on both sides: the bar lists its people, and each
 * THuman holds TAssignmentTask items that name the bar by GUID, so the tests check both. Later
 * tests cover where collection items return after delete and undo, default roles, field copying
 * and custom field type checks.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <map>
#include <set>

#include "chartfixture.h"
#include "ganttcalendar.h"
#include "ganttdatacontroller.h"
#include "ganttselection.h"
#include "ganttundoredo.h"
#include "helperpins.h"
#include "humanresource.h"
#include "testutil.h"

using BT = TGanttBarType;

namespace {

// Monday 3 March 2025.
const TDateTime Monday = EncodeDate(2025, 3, 3);

// The cast yields null if the created bar is not a TGanttTaskBar.
TGanttTaskBar* AddTask(TGanttRow* row, TDateTime start, TDateTime end)
{
    return dynamic_cast<TGanttTaskBar*>(AddBar(row, BT::btTaskBar, start, end));
}

// Monday to Friday, 8:00 to 16:00.
void DeclareOfficeHours(TGanttCalendar* calendar)
{
    // Days 6 and 7 are declared non-working. Weekdays 1 to 5 lose hours 0–7 and 16–23, and the
    // 40-hour week checked below implies 8 working hours per weekday, 5 × 8.
    calendar->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds6", 6, 6, false);
    calendar->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
    TDayException* hours = calendar->Add()->AddWeekException()->AddDayException_DayOfTheWeek("Office", 1, 5);
    hours->DeclareHour("Night", 0, 7, false);
    hours->DeclareHour("Evening", 16, 23, false);
}

// Members initialise in declaration order, so people and row are taken from chart after it has
// been built.
struct People : ::testing::Test {
    TCountingChart chart;
    THumanResource* people = chart.HumanResource();
    TGanttRow* row = AddTopRow(chart);
};

} // namespace

TEST_F(People, CostCountsTheWorkingHoursOfTheBarInItsRowsCalendar)
{
    DeclareOfficeHours(chart.BaseCalendar());
    // Monday 00:00 to Saturday 00:00: 120 calendar hours, 40 working hours.
    TGanttTaskBar* week = AddTask(row, Monday, Monday + 5);
    THuman* mason = people->Add();
    mason->SetStandardRate(50);
    THuman* helper = people->Add();
    helper->SetStandardRate(20);
    week->AddHuman(mason, 1.0);
    week->AddHuman(helper, 0.5);
    // Cost sums hours × units × standard rate over the bar's people: 40 × 1.0 × 50 + 40 × 0.5 × 20
    // = 2000 + 400 = 2400.
    EXPECT_DOUBLE_EQ(BarWorkingHours(week), 40);
    EXPECT_DOUBLE_EQ(week->CalculateHumanCost(), 40 * 1.0 * 50 + 40 * 0.5 * 20);

    // A rate edited in the people list reaches the bar.
    mason->SetStandardRate(60);
    // The rate is read when the cost is computed: 40 × 60 + 400 = 2800.
    EXPECT_DOUBLE_EQ(week->CalculateHumanCost(), 40 * 60 + 40 * 0.5 * 20);

    // The person's totals follow with the same measure, over every bar the person works on.
    TGanttTaskBar* day = AddTask(row, Monday + 7, Monday + 8);
    // The day bar covers Monday+7 to Monday+8, a Monday of 8 working hours. At 0.5 units the
    // mason's load grows by 4 and his units total 1.0 + 0.5.
    day->AddHuman(mason, 0.5);
    EXPECT_DOUBLE_EQ(mason->TotalUnits(), 1.5);
    EXPECT_DOUBLE_EQ(mason->TotalLoad(), 40 + 4);
    // The mason's cost is (40 + 4) × 60 = 2640. Adding the helper's 400 gives 3040, which matches
    // the week's 2800 plus the day's 240.
    EXPECT_DOUBLE_EQ(mason->TotalCost(), (40 + 4) * 60);
    EXPECT_DOUBLE_EQ(mason->TotalCost() + helper->TotalCost(), week->CalculateHumanCost() + day->CalculateHumanCost());
    // At 1.0 units the day adds 8 hours. Stretching the bar to Monday+9 takes in Tuesday too, so
    // the day adds 16.
    day->SetHumanAssignment(mason, 1.0);
    EXPECT_DOUBLE_EQ(mason->TotalLoad(), 40 + 8);
    day->SetEndDate(Monday + 9);
    EXPECT_DOUBLE_EQ(mason->TotalLoad(), 40 + 16);

    // A row calendar of its own counts for the bar.
    TGanttRowCalendar* allHours = chart.RowCalendarRepository()->Add();
    row->SetRowCalendar(allHours);
    EXPECT_DOUBLE_EQ(BarWorkingHours(week), 120);
}

TEST_F(People, ABarListsItsPeopleInAssignmentOrderAndKeepsTheFirstUnits)
{
    TGanttTaskBar* bar = AddTask(row, Monday, Monday + 1);
    THuman* ann = people->Add();
    ann->SetName(QStringLiteral("Ann"));
    THuman* bob = people->Add();
    bob->SetName(QStringLiteral("Bob"));
    // Bob is added again at 1.0, but he keeps his first 0.5 units and his first place. The list is
    // Bob, Ann with 1.5 units in all, and indices out of range give null.
    bar->AddHuman(bob, 0.5);
    bar->AddHuman(ann, 1.0);
    bar->AddHuman(bob, 1.0);
    EXPECT_EQ(bar->AssignedHumansCount(), 2);
    EXPECT_EQ(bar->GetAssignedHuman(0), bob);
    EXPECT_EQ(bar->GetAssignedHuman(1), ann);
    EXPECT_EQ(bar->GetAssignedHuman(2), nullptr);
    EXPECT_EQ(bar->GetAssignedHuman(-1), nullptr);
    EXPECT_EQ(bar->GetHumanAssignment(bob), 0.5);
    EXPECT_DOUBLE_EQ(bar->TotalAssignedUnits(), 1.5);
    EXPECT_EQ(bar->GetHumanNames(), QStringLiteral("Bob, Ann"));

    // The person side holds the same assignment.
    ASSERT_EQ(bob->AssignmentTasksCount(), 1);
    EXPECT_EQ(bob->AssignmentTasks()->GetItem(0)->TaskBar_GUID(), bar->GUID());
    EXPECT_EQ(bob->AssignmentTasks()->GetItem(0)->Units(), 0.5);

    // People of another chart are not assigned; a new person comes from the chart's list.
    TCountingChart other;
    // A person from the other chart's list is refused. bar->Add instead creates a person in this
    // chart's list and assigns it at 1.0 units.
    bar->AddHuman(other.HumanResource()->Add(), 1.0);
    EXPECT_EQ(bar->AssignedHumansCount(), 2);
    THuman* added = bar->Add();
    EXPECT_EQ(added->HumanResource(), people);
    EXPECT_EQ(people->Count(), 3);
    EXPECT_EQ(bar->GetHumanAssignment(added), 1.0);

    // RemoveHuman returns true only when the person was assigned, so a second removal and null
    // both give false. The person's side loses the assignment too.
    EXPECT_TRUE(bar->RemoveHuman(ann));
    EXPECT_FALSE(bar->RemoveHuman(ann));
    EXPECT_FALSE(bar->RemoveHuman(nullptr));
    EXPECT_EQ(ann->AssignmentTasksCount(), 0);
    bar->ClearHumans();
    EXPECT_EQ(bar->AssignedHumansCount(), 0);
}

TEST_F(People, CopiesOfABarSeeItsPeople)
{
    TGanttTaskBar* bar = AddTask(row, Monday, Monday + 1);
    THuman* ann = people->Add();
    bar->AddHuman(ann, 0.5);
    // A drag copy and a copy in another row (Assign keeps the GUID).
    row->AppendOpBar(TGanttRow::CopyBar(*bar, row, true));
    // The copy is read back as the last op bar of the row.
    auto* copy = dynamic_cast<TGanttTaskBar*>(row->OpBars().back().get());
    EXPECT_EQ(copy->GetAssignedHuman(0), ann);
    TGanttTaskBar* other = AddTask(AddTopRow(chart), Monday, Monday + 1);
    other->Assign(*bar);
    EXPECT_EQ(other->GetAssignedHuman(0), ann);
    EXPECT_EQ(other->GetHumanAssignment(ann), 0.5);
}

TEST_F(People, RemovingAPersonRemovesItsAssignments)
{
    TGanttTaskBar* bar = AddTask(row, Monday, Monday + 1);
    THuman* ann = people->Add();
    ann->SetStandardRate(10);
    THuman* bob = people->Add();
    bar->AddHuman(ann, 1.0);
    bar->AddHuman(bob, 1.0);
    // Remove reports whether the person was in the list. Ann's removal drops her from the bar, and
    // Bob's rate was never set, so the expected cost is 0.
    EXPECT_TRUE(people->Remove(ann));
    EXPECT_FALSE(people->Remove(ann));
    EXPECT_EQ(bar->AssignedHumansCount(), 1);
    EXPECT_EQ(bar->GetAssignedHuman(0), bob);
    EXPECT_DOUBLE_EQ(bar->CalculateHumanCost(), 0);
    // Delete by index removes Bob as well. Deleting from the now empty list throws
    // std::out_of_range.
    people->Delete(0);
    EXPECT_EQ(bar->AssignedHumansCount(), 0);
    EXPECT_THROW(people->Delete(0), std::out_of_range);
}

TEST_F(People, RemovingATaskBarRemovesTheAssignmentsThatNameItUntilItComesBack)
{
    TGanttTaskBar* bar = AddTask(row, Monday, Monday + 1);
    const TGUID guid = bar->GUID();
    THuman* ann = people->Add();
    bar->AddHuman(ann, 0.75);
    // The description is set on the person's side, so the test can check it survives the bar's
    // removal and return.
    ann->AssignmentTasks()->GetItem(0)->SetDescription(QStringLiteral("walls"));
    THuman* bob = people->Add();
    bar->AddHuman(bob, 1.0);

    // An undo snapshot of the row (outside the chart) and a row move keep the assignments.
    auto snapshot = std::make_unique<TGanttRow>(&chart, nullptr);
    snapshot->Assign(row);
    TGanttRow* moved = AddTopRow(chart);
    moved->Assign(row);
    // Erasing the original row and rebuilding the lists leaves the moved copy holding the bar, so
    // Ann still has one assignment.
    chart.Rows().erase(chart.Rows().begin());
    RebuildRowLists(chart);
    EXPECT_EQ(ann->AssignmentTasksCount(), 1);

    // Deleting the bar for good takes its assignments from the people.
    people->Delete(people->IndexOf(bob));
    moved->ClearBars();
    EXPECT_EQ(ann->AssignmentTasksCount(), 0);
    EXPECT_DOUBLE_EQ(ann->TotalUnits(), 0);

    // An undo brings the bar back into the chart, and its assignments with it, for the
    // people that still exist.
    TGanttRow* restored = AddTopRow(chart);
    // Assigning the snapshot into a chart row brings back Ann's assignment with its 0.75 units and
    // the description set earlier. Bob is no longer in the list and is not restored.
    restored->Assign(snapshot.get());
    auto* back = dynamic_cast<TGanttTaskBar*>(restored->GetBar(0));
    ASSERT_EQ(back->GUID(), guid);
    ASSERT_EQ(back->AssignedHumansCount(), 1);
    EXPECT_EQ(back->GetAssignedHuman(0), ann);
    EXPECT_EQ(back->GetHumanAssignment(ann), 0.75);
    EXPECT_EQ(ann->AssignmentTasks()->GetItem(0)->Description(), QStringLiteral("walls"));
}

namespace {

// What a person holds, in list order: the bar's row number and the units of each assignment.
QStringList Holds(const THuman* AHuman, const std::map<TGUID, int>& ARowOf)
{
    QStringList held;
    for (int i = 0; i < AHuman->AssignmentTasksCount(); ++i) {
        const TAssignmentTask* task = AHuman->AssignmentTasks()->GetItem(i);
        // ARowOf.at throws std::out_of_range for a GUID the map lacks, so every assignment held
        // must name a bar made in this test.
        held << QStringLiteral("%1:%2").arg(ARowOf.at(task->TaskBar_GUID())).arg(task->Units());
    }
    return held;
}

} // namespace

// Deleting many rows at once, most of them at the front of what each person holds: every
// assignment of a deleted bar leaves its person, the others stay in their order, and the
// people's lists are looked at a few times per assignment, not once per assignment that
// stays (the collections count what they look at and move). Undo brings each back to its
// person in its old place, at the same cost; redo takes them again, and a second undo brings
// them back in place again.
TEST_F(People, DeletingManyRowsTakesTheirAssignmentsInOnePassAndUndoBringsThemBack)
{
    // There are 400 rows over 4 people. Row i goes to staff[i % 4] at 1 unit, and every third row
    // also goes to staff[(i + 1) % 4] at 0.5. That gives 400 + 134 = 534 assignments.
    constexpr int Rows = 400, Persons = 4;
    TGanttDataController* dc = chart.DataController();
    chart.Rows().clear();
    RebuildRowLists(chart);
    std::vector<THuman*> staff;
    for (int p = 0; p < Persons; ++p)
        staff.push_back(people->Add());
    std::map<TGUID, int> rowOf;
    int assignments = 0;
    {
        // The update and undo-block guards keep the setup off the undo stack, so the single Undo
        // below reaches the delete.
        TChartUpdateGuard update(&chart);
        TUndoBlockGuard block(chart.UndoRedoStack());
        for (int i = 0; i < Rows; ++i) {
            TGanttTaskBar* bar = dc->AddTaskBar(Monday + i, Monday + i + 1, dc->AddRow());
            rowOf[bar->GUID()] = i;
            bar->AddHuman(staff[i % Persons], 1);
            ++assignments;
            if (i % 3 == 0) {
                bar->AddHuman(staff[(i + 1) % Persons], 0.5);
                ++assignments;
            }
        }
    }
    std::vector<QStringList> before;
    for (const THuman* h : staff)
        before.push_back(Holds(h, rowOf));

    // The first half and every third row of the second.
    std::set<int> deleted;
    // Rows 0–199 plus every third row of 200–399 are deleted: 200 + 67 = 267 rows, leaving 133.
    for (int i = 0; i < Rows; ++i)
        if (i < Rows / 2 || i % 3 == 0) {
            deleted.insert(i);
            chart.Selection()->SelectRow(i, TSelectionAddMode::omAddToSelection);
        }
    // ItemVisits is a counter shared by all collections. The whole delete must stay within 4 × 534
    // = 2136 visits.
    const uint64_t visits = TCollectionBase::ItemVisits();
    ASSERT_TRUE(dc->DeleteSelectedRows(false));
    ASSERT_EQ(chart.AbsoluteRowCount(), Rows - static_cast<int>(deleted.size()));
    // The expected lists are the old ones with entries for deleted rows filtered out and the order
    // kept. The row number is the part before the colon.
    std::vector<QStringList> after(Persons);
    for (int p = 0; p < Persons; ++p)
        for (const QString& held : before[p])
            if (!deleted.count(held.section(QLatin1Char(':'), 0, 0).toInt()))
                after[p] << held;
    for (int p = 0; p < Persons; ++p)
        EXPECT_EQ(Holds(staff[p], rowOf), after[p]) << "person " << p;
    EXPECT_LE(TCollectionBase::ItemVisits() - visits, 4u * assignments);
    // Each surviving bar keeps its people, with the person assigned first still listed first.
    for (int i = 0; i < chart.AbsoluteRowCount(); ++i) {
        auto* bar = dynamic_cast<TGanttTaskBar*>(chart.GetAbsoluteGanttRow(i)->GetBar(0));
        const int r = rowOf.at(bar->GUID());
        ASSERT_EQ(bar->AssignedHumansCount(), r % 3 == 0 ? 2 : 1);
        EXPECT_EQ(bar->GetAssignedHuman(0), staff[r % Persons]);
    }

    const uint64_t visitsBeforeUndo = TCollectionBase::ItemVisits();
    chart.UndoRedoStack()->Undo();
    // Reading an item here falls inside the measured span, so any work it triggers counts toward
    // the bound.
    staff[0]->AssignmentTasks()->GetItem(0);
    EXPECT_LE(TCollectionBase::ItemVisits() - visitsBeforeUndo, 4u * assignments);
    ASSERT_EQ(chart.AbsoluteRowCount(), Rows);
    for (int p = 0; p < Persons; ++p)
        EXPECT_EQ(Holds(staff[p], rowOf), before[p]) << "person " << p;
    for (int i = 0; i < Rows; ++i) {
        auto* bar = dynamic_cast<TGanttTaskBar*>(chart.GetAbsoluteGanttRow(i)->GetBar(0));
        ASSERT_EQ(bar->AssignedHumansCount(), i % 3 == 0 ? 2 : 1);
        EXPECT_EQ(bar->GetAssignedHuman(0), staff[i % Persons]) << "row " << i;
        if (i % 3 == 0) {
            EXPECT_EQ(bar->GetHumanAssignment(staff[(i + 1) % Persons]), 0.5);
        }
    }

    // Redo and a second Undo must give the same lists again, so the stored places still fit after
    // a round trip.
    chart.UndoRedoStack()->Redo();
    for (int p = 0; p < Persons; ++p)
        EXPECT_EQ(Holds(staff[p], rowOf), after[p]) << "person " << p;
    chart.UndoRedoStack()->Undo();
    for (int p = 0; p < Persons; ++p)
        EXPECT_EQ(Holds(staff[p], rowOf), before[p]) << "person " << p;
}

TEST_F(People, TheListStartsWithDefaultRolesThatNewPeopleCopy)
{
    // There are eight default roles. RoleExists matches regardless of case but not with a doubled
    // space.
    ASSERT_EQ(people->DefaultRoles()->Count(), 8);
    EXPECT_EQ(people->DefaultRoles()->GetItem(0)->RoleName(), QStringLiteral("undefined"));
    EXPECT_EQ(people->DefaultRoles()->GetItem(7)->RoleName(), QStringLiteral("Roofer"));
    EXPECT_TRUE(people->RoleExists(QStringLiteral("PROJECT MANAGER")));
    EXPECT_FALSE(people->RoleExists(QStringLiteral("project  manager")));

    // A new person copies the roles that exist when it is created. The later Plumber role reaches
    // only people added afterwards, and renaming a person's role leaves the defaults alone.
    THuman* first = people->Add();
    EXPECT_EQ(first->RoleCount(), 8);
    // In the joined string, "project manager", the role with a space, is quoted and the others are
    // not.
    EXPECT_EQ(first->GetRolesAsString().left(39), QStringLiteral("undefined, \"project manager\", Architect"));
    people->AddRole(QStringLiteral("Plumber"), QString());
    EXPECT_EQ(first->RoleCount(), 8);
    EXPECT_EQ(people->Add()->RoleCount(), 9);
    first->Roles()->GetItem(0)->SetRoleName(QStringLiteral("lead"));
    EXPECT_EQ(people->DefaultRoles()->GetItem(0)->RoleName(), QStringLiteral("undefined"));

    // Insert clamps its index; ids need not be unique, the first one is found.
    THuman* atStart = people->Insert(-5);
    THuman* atEnd = people->Insert(people->Count() + 3);
    EXPECT_EQ(people->GetItem(0), atStart);
    EXPECT_EQ(people->GetItem(people->Count() - 1), atEnd);
    atStart->SetId(7);
    atEnd->SetId(7);
    EXPECT_EQ(people->FindHumanID(7), atStart);
    EXPECT_EQ(people->FindHumanID(8), nullptr);
    // GetItem at Count throws std::out_of_range.
    EXPECT_THROW(people->GetItem(people->Count()), std::out_of_range);

    const int paints = chart.Paints;
    // Clear empties the list and repaints the chart.
    people->Clear();
    EXPECT_EQ(people->Count(), 0);
    EXPECT_GT(chart.Paints, paints);
}

TEST_F(People, AssignAndAddHumanCopyEveryField)
{
    // The locale is pinned because the assignment's display name prints the number 0.5.
    TPinnedLocale locale("en_US");
    THuman* source = people->Add();
    source->SetId(3);
    source->SetName(QStringLiteral("Kiln team"));
    source->SetJob(QStringLiteral("Firing"));
    source->SetPhone(QStringLiteral("123"));
    source->SetEmail(QStringLiteral("k@example.org"));
    source->SetDescription(QStringLiteral("night shift"));
    source->SetStandardRate(42);
    source->SetResourcePaymentRate(30);
    source->SetAvailableFrom(Monday);
    source->SetAvailableTo(Monday + 100);
    source->SetIsWorkingWeekends(true);
    source->SetIsWorkingOvertime(true);
    source->SetDayOffStartDate(Monday + 10);
    source->SetDayOffEndDate(Monday + 12);
    source->AddRole(QStringLiteral("Stoker"), QStringLiteral("coal"));
    source->AddCustomField(QStringLiteral("Shoe"), QStringLiteral("integer"))->SetValue(44);
    source->AddAssignmentTask(CreateGUID(), QStringLiteral("Fire"), 0.5);

    // Two copies are checked, one from AddHuman and one made by SetItem over a fresh person. Both
    // must carry every field, the extra role, the custom field and the assignment.
    for (THuman* copy : {people->AddHuman(*source), [&] {
                             THuman* target = people->Add();
                             people->SetItem(people->IndexOf(target), *source);
                             return target;
                         }()}) {
        EXPECT_EQ(copy->Id(), 3);
        EXPECT_EQ(copy->Name(), QStringLiteral("Kiln team"));
        EXPECT_EQ(copy->Job(), QStringLiteral("Firing"));
        EXPECT_EQ(copy->Phone(), QStringLiteral("123"));
        EXPECT_EQ(copy->Email(), QStringLiteral("k@example.org"));
        EXPECT_EQ(copy->Description(), QStringLiteral("night shift"));
        EXPECT_EQ(copy->StandardRate(), 42);
        EXPECT_EQ(copy->ResourcePaymentRate(), 30);
        EXPECT_EQ(copy->AvailableFrom(), Monday);
        EXPECT_EQ(copy->AvailableTo(), Monday + 100);
        EXPECT_TRUE(copy->IsWorkingWeekends());
        EXPECT_TRUE(copy->IsWorkingOvertime());
        EXPECT_EQ(copy->DayOffStartDate(), Monday + 10);
        EXPECT_EQ(copy->DayOffEndDate(), Monday + 12);
        // The count is the 8 default roles plus Stoker.
        EXPECT_EQ(copy->RoleCount(), 9);
        EXPECT_EQ(copy->Roles()->GetItem(8)->GetDisplayName(), QStringLiteral("Stoker (coal)"));
        EXPECT_EQ(copy->CustomFields()->GetItem(0)->GetValueAsString(), QStringLiteral("44"));
        EXPECT_EQ(copy->AssignmentTasks()->GetItem(0)->GetDisplayName(), QStringLiteral("Fire (0.5)"));
        // With an Id set, the display name reads "Id - Name". Without one, as in
        // DayOffAndDisplayNames, it is the name alone.
        EXPECT_EQ(copy->GetDisplayName(), QStringLiteral("3 - Kiln team"));
    }
}

TEST_F(People, AssignmentTasksAreKeptOnePerBarAndReported)
{
    TPinnedLocale locale("en_US");
    THuman* human = people->Add();
    const TGUID bar = CreateGUID();
    // The second add for the same bar GUID updates the existing task instead of adding one, so
    // there is one task, named "New".
    human->AddAssignmentTask(bar, QStringLiteral("Old"), 0.5);
    TAssignmentTask* task = human->AddAssignmentTask(bar, QStringLiteral("New"), 1.0);
    ASSERT_EQ(human->AssignmentTasksCount(), 1);
    EXPECT_EQ(task->TaskName(), QStringLiteral("New"));
    EXPECT_EQ(human->AssignmentTasks()->FindTaskBarByGUID(bar), task);

    // Two heading lines and seven per assignment, each ended by CR LF.
    const QStringList lines = human->GetAssignmentsInfo().split(QStringLiteral("\r\n"));
    // There are 2 + 7 = 9 lines, plus the empty piece after the final CR LF, making 10. Units
    // print with two decimals, and unset dates print a fixed text.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[9], QString());
    EXPECT_EQ(lines[0], QStringLiteral("工作任务分配:"));
    EXPECT_EQ(lines[2], QStringLiteral("任务GUID: ") + GUIDToString(bar));
    EXPECT_EQ(lines[4], QStringLiteral("分配单位: 1.00"));
    EXPECT_EQ(lines[5], QStringLiteral("开始日期: 未设置"));
    EXPECT_EQ(lines[6], QStringLiteral("结束日期: 未设置"));
    EXPECT_EQ(lines[7], QStringLiteral("完成状态: False"));
    // After the delete only the two heading lines remain, each ended by CR LF.
    EXPECT_TRUE(human->AssignmentTasks()->DeleteByTaskBarGUID(bar));
    EXPECT_FALSE(human->AssignmentTasks()->DeleteByTaskBarGUID(bar));
    EXPECT_EQ(human->GetAssignmentsInfo().count(QStringLiteral("\r\n")), 2);
}

TEST_F(People, TheFirstAssignmentOfABarIsFoundAfterEveryChangeOfTheList)
{
    THuman* human = people->Add();
    TAssignmentTasks* tasks = human->AssignmentTasks();
    const TGUID x = CreateGUID(), y = CreateGUID(), z = CreateGUID();
    TAssignmentTask* a = human->AddAssignmentTask(x, QStringLiteral("A"), 1);
    TAssignmentTask* b = human->AddAssignmentTask(y, QStringLiteral("B"), 1);
    // c is added empty and given bar x afterwards, behind a, so a lookup of x finds a, the first
    // in list order.
    TAssignmentTask* c = tasks->Add();
    c->SetTaskBar_GUID(x);
    EXPECT_EQ(tasks->FindTaskBarByGUID(x), a);

    // Changing a GUID, moving an item, Assign and Delete each change which task comes first for a
    // GUID. Every lookup must follow the list as it stands now.
    a->SetTaskBar_GUID(z);  // [a:z, b:y, c:x]
    EXPECT_EQ(tasks->FindTaskBarByGUID(x), c);
    EXPECT_EQ(tasks->FindTaskBarByGUID(z), a);
    c->SetIndex(0);  // [c:x, a:z, b:y]
    // Adding for x again finds c, now first, and adds nothing.
    EXPECT_EQ(human->AddAssignmentTask(x, QStringLiteral("C"), 2), c);
    EXPECT_EQ(tasks->Count(), 3);

    TAssignmentTask* d = tasks->Add();  // [c:x, a:z, b:y, d:y]
    d->Assign(*b);
    EXPECT_EQ(tasks->FindTaskBarByGUID(y), b);
    d->SetIndex(0);  // [d:y, c:x, a:z, b:y]
    EXPECT_EQ(tasks->FindTaskBarByGUID(y), d);
    b->Assign(*c);  // [d:y, c:x, a:z, b:x]
    // Deleting d leaves no task for y, because b was reassigned to x. Deleting c then leaves b as
    // the first task for x.
    tasks->Delete(0);
    EXPECT_EQ(tasks->FindTaskBarByGUID(y), nullptr);
    tasks->Delete(0);
    EXPECT_EQ(tasks->FindTaskBarByGUID(x), b);
    tasks->Clear();
    EXPECT_EQ(tasks->FindTaskBarByGUID(z), nullptr);
}

TEST_F(People, DayOffAndDisplayNames)
{
    THuman* human = people->Add();
    human->SetName(QStringLiteral("Kiln team"));
    EXPECT_EQ(human->GetDisplayName(), QStringLiteral("Kiln team"));
    human->SetDayOffEndDate(Monday + 2);
    EXPECT_FALSE(human->IsOnDayOff(Monday + 1));
    EXPECT_EQ(human->TotalDuration(), 0);
    human->SetDayOffStartDate(Monday);
    EXPECT_TRUE(human->IsOnDayOff(Monday));
    EXPECT_TRUE(human->IsOnDayOff(Monday + 2));
    EXPECT_FALSE(human->IsOnDayOff(Monday + 2.5));
    EXPECT_EQ(human->TotalDuration(), 2);
}

// Items taken out of a list one by one, in any order, and returned in any order (several undo
// steps back, each returning what one step took), stand where they stood among the others,
// under their old numbers; with many taken out, the empty slots are closed on the way.
TEST(Collections, ItemsTakenOutAndReturnedStandWhereTheyStood)
{
    constexpr int Items = 10;
    // Rounds of items (by number) taken out; the rounds come back last first.
    const std::vector<std::vector<std::vector<int>>> cases = {
        {{0, 1, 2, 3}},
        {{3, 2, 1, 0}},
        {{9, 0, 5, 4, 6}},
        {{1, 3, 5, 7, 9, 0, 2, 4, 6, 8}},
        {{2, 5, 7}, {3, 4}},
        {{4}, {3, 5}, {0, 9, 6}},
    };
    // Each case starts with ten fresh tasks. Each round records the order before it, then takes
    // its items out with DeleteTask, storing one TItemPlace per item.
    for (const auto& rounds : cases) {
        TAssignmentTasks tasks;
        for (int i = 0; i < Items; ++i)
            tasks.Add();
        const auto order = [&] {
            QStringList ids;
            for (int i = 0; i < tasks.Count(); ++i)
                ids << QString::number(tasks.GetItem(i)->ID());
            return ids.join(QLatin1Char(' '));
        };
        const QString all = order();
        std::vector<std::vector<TItemPlace>> places;
        std::vector<QString> before;
        for (const auto& round : rounds) {
            before.push_back(order());
            places.emplace_back();
            for (const int id : round) {
                TAssignmentTask* item = nullptr;
                for (int i = 0; i < tasks.Count() && !item; ++i)
                    if (tasks.GetItem(i)->ID() == id)
                        item = tasks.GetItem(i);
                ASSERT_NE(item, nullptr);
                places.back().emplace_back();
                ASSERT_TRUE(tasks.DeleteTask(item, &places.back().back()));
            }
        }
        // Rounds come back last first. After each one the order must equal what it was before that
        // round, and at the end the original order.
        for (size_t r = rounds.size(); r-- > 0;) {
            // Returned in an order of their own: the middle one first, then the rest back to front.
            std::vector<TItemPlace> round = places[r];
            // For four places [p0 p1 p2 p3], the rotate gives [p2 p3 p0 p1], and reversing all but
            // the first gives [p2 p1 p0 p3].
            std::rotate(round.begin(), round.begin() + static_cast<std::ptrdiff_t>(round.size() / 2), round.end());
            std::reverse(round.begin() + 1, round.end());
            for (const TItemPlace& place : round)
                tasks.ReturnTask(place);
            EXPECT_EQ(order(), before[r]) << "round " << r << " of the case beginning " << rounds[0][0];
        }
        EXPECT_EQ(order(), all);
    }
}

TEST(CustomFields, ValuesAreCheckedByDataTypeAndAMismatchReadsAsEmptyText)
{
    // The German locale makes a double print with a comma, as in "2,5".
    TPinnedLocale locale("de_DE");
    enum Outcome { Stored, Refused, Ignored };
    struct Write {
        const char* type;
        QVariant value;
        Outcome outcome;
    } writes[] = {
        {"text", QStringLiteral("abc"), Stored}, {"text", 5, Refused},
        {"integer", true, Stored},              {"integer", 2.5, Refused},
        {"double", 7, Stored},                  {"double", QStringLiteral("1"), Refused},
        {"date", 45000.5, Stored},              {"date", QDate(2025, 3, 3), Stored},
        {"date", 5, Refused},                   {"boolean", true, Stored},
        {"boolean", 1, Refused},                {"", 5, Ignored},
        {"Integer", 5, Ignored},  // data types are compared exactly
    };
    // Each write goes to a fresh field. Stored keeps the value, Refused throws EInvalidCast and
    // keeps no value, and Ignored keeps nothing without throwing. For example, integer accepts a
    // bool, double an int, and date a double or a QDate, while boolean refuses 1.
    for (const Write& w : writes) {
        SCOPED_TRACE(std::string(w.type) + " " + w.value.toString().toStdString());
        TCustomField field;
        field.SetDataType(QString::fromLatin1(w.type));
        if (w.outcome == Refused)
            EXPECT_THROW(field.SetValue(w.value), EInvalidCast);
        else
            EXPECT_NO_THROW(field.SetValue(w.value));
        EXPECT_EQ(field.Value(), w.outcome == Stored ? w.value : QVariant());
    }

    // A value stored under one data type and read under another (a file may hold such a
    // field) reads as an empty text.
    const TDateTime march3 = EncodeDate(2025, 3, 3);
    struct Read {
        const char* storedAs;
        QVariant value;
        const char* readAs;
        QString text;
    } reads[] = {
        {"text", QStringLiteral("abc"), "text", QStringLiteral("abc")},
        {"integer", 42, "integer", QStringLiteral("42")},
        {"integer", true, "integer", QStringLiteral("-1")},
        {"text", QStringLiteral("abc"), "integer", QString()},
        {"double", 2.5, "double", QStringLiteral("2,5")},
        {"text", QStringLiteral("x"), "double", QString()},
        {"text", QStringLiteral("nan"), "integer", QString()},
        {"text", QStringLiteral("inf"), "double", QString()},
        {"date", march3, "date", ToQDate(march3).toString(LocaleDateFormats().ShortDateFormat)},
        {"text", QStringLiteral("never"), "date", QString()},
        {"boolean", true, "boolean", QStringLiteral("True")},
        {"integer", 0, "boolean", QStringLiteral("False")},
        {"text", QStringLiteral("maybe"), "boolean", QString()},
        {"integer", 5, "unknown", QString()},
    };
    // The data type is switched after the value is stored, so GetValueAsString checks the value
    // against the new type. true under integer prints -1 and 0 under boolean prints False. Text
    // that does not fit the type, including "nan" and "inf", gives an empty string.
    for (const Read& r : reads) {
        SCOPED_TRACE(std::string(r.storedAs) + " read as " + r.readAs);
        TCustomField field;
        field.SetDataType(QString::fromLatin1(r.storedAs));
        field.SetValue(r.value);
        field.SetDataType(QString::fromLatin1(r.readAs));
        EXPECT_EQ(field.GetValueAsString(), r.text);
    }

    // The display name adds the data type in brackets once one is set.
    TCustomField named;
    named.SetName(QStringLiteral("Shoe"));
    EXPECT_EQ(named.GetDisplayName(), QStringLiteral("Shoe"));
    named.SetDataType(QStringLiteral("integer"));
    EXPECT_EQ(named.GetDisplayName(), QStringLiteral("Shoe [integer]"));
}
