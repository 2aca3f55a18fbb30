#pragma once

// A chart whose base calendar works Monday to Friday, with helpers that add rows, bars and
// links the way the data controller keeps them: links in a list and in the index by bar.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chartfixture.h"
#include "ganttbarconnections.h"
#include "ganttcalendar.h"
#include "ganttoptions.h"

// Monday 3 June 2024.
inline const TDateTime Mon = EncodeDate(2024, 6, 3);

inline void DeclareMondayToFriday(TGanttCalendar* calendar)
{
    calendar->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds6", 6, 6, false);
    calendar->Add()->AddWeekException()->DeclareDayOfTheWeek("WeekEnds7", 7, 7, false);
}

class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { DeclareMondayToFriday(chart.BaseCalendar()); }

    TGanttRow* Row() { return AddTopRow(chart); }

    TGanttBaseBar* Task(TDateTime start, TDateTime end, TGanttRow* row = nullptr)
    {
        return AddBar(row ? row : Row(), TGanttBarType::btTaskBar, start, end);
    }

    // Nil when the link would close a cycle.
    TBarConnection* Link(const TGanttBaseBar* from, const TGanttBaseBar* to,
                         TBarConnectionType type = TBarConnectionType::bcFinishToStart, double lag = 0,
                         bool fixed = false)
    {
        auto link = std::make_unique<TBarConnection>(&chart, from, to, type);
        link->SetMinDistance(lag);
        link->SetDistanceFixed(fixed);
        if (!graph.Add(link.get()))
            return nullptr;
        links.push_back(std::move(link));
        return links.back().get();
    }

    TCountingChart chart;
    std::vector<std::unique_ptr<TBarConnection>> links;
    TConnectionGraph graph;
};
