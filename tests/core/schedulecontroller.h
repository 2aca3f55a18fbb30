#pragma once

// A chart with a Monday-to-Friday base calendar and a stand-in Gantt view (20 pixels a day
// from ViewStart), whose rows, bars and links are made through the data controller.

#include <gtest/gtest.h>

#include "chartfixture.h"
#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttundoredo.h"
#include "schedulefixture.h"

class TScheduleChart : public TCountingChart {
public:
    TDateTime ViewStart = 0;
    TCreateNewBarType NewBarType = TCreateNewBarType::nbTaskBar;

    bool GanttViewDateAbs(int AX, TDateTime& ADate) const override
    {
        ADate = ViewStart + AX / 20.0;
        return true;
    }
    TDateTime GanttViewStartDate() const override { return ViewStart; }
    TCreateNewBarType GanttViewDragNewBarType() const override { return NewBarType; }
};

class ScheduleControllerTest : public ::testing::Test {
protected:
    void SetUp() override { DeclareMondayToFriday(chart.BaseCalendar()); }

    TGanttDataController* dc() { return chart.DataController(); }
    TGanttUndoRedoStack* undo() { return chart.UndoRedoStack(); }

    // Rows and bars made before the test proper leave no undo entries.
    TGanttRow* NewRow(TGanttRow* parent = nullptr)
    {
        TGanttRow* row = parent ? dc()->AddChildRow(parent) : dc()->AddRow();
        undo()->Clear();
        return row;
    }
    TGanttBaseBar* Task(TGanttRow* row, TDateTime start, TDateTime end)
    {
        TGanttBaseBar* bar = dc()->AddTaskBar(start, end, row);
        undo()->Clear();
        chart.SetModified(false);
        return bar;
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (const auto& entry : chart.UndoRedoStack()->UndoStack())
            captions << entry->Caption;
        return captions;
    }

    TScheduleChart chart;
};
