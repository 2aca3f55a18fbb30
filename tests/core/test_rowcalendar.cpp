#include <gtest/gtest.h>

#include "chartfixture.h"
#include "ganttcalendar.h"

TEST(RowCalendar, RowsFindTheirCalendarByIdentityAndFallBackToTheBaseCalendar)
{
    TCountingChart chart;
    TGanttRow* row = AddTopRow(chart);
    EXPECT_EQ(row->GetCalendar(), chart.BaseCalendar());

    TGanttCalendarRepository& repo = *chart.RowCalendarRepository();
    TGanttRowCalendar* first = repo.Add();
    TGanttRowCalendar* second = repo.Add();
    row->SetRowCalendar(second);
    EXPECT_EQ(row->GetCalendar(), second);

    // Inserting and deleting other calendars keeps the reference.
    repo.Insert(0);
    repo.Delete(repo.IndexOf(first));
    EXPECT_EQ(row->RowCalendar(), second);

    // A copy refers to the same calendar; a deleted calendar leaves the base calendar.
    TGanttRow copy(&chart);
    copy.Assign(row);
    EXPECT_EQ(copy.GetCalendar(), second);
    repo.Delete(repo.IndexOf(second));
    EXPECT_EQ(row->RowCalendar(), nullptr);
    EXPECT_EQ(row->GetCalendar(), chart.BaseCalendar());
    EXPECT_EQ(copy.GetCalendar(), chart.BaseCalendar());

    // A new calendar never takes the identity of a deleted one.
    const int deletedId = 1;
    EXPECT_NE(repo.Add()->ID(), deletedId);
}
