#pragma once

// A ten-task building project for the network views: finish-to-start, start-to-start and
// finish-to-finish links, two parallel paths, a milestone row and a task with free float.

#include <QStringList>
#include <vector>

#include "ganttbarconnections.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "datetime.h"
#include "ganttdatacontroller.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "mainwindowtests.h"

struct TNetworkProject {
    static constexpr int Tasks = 10;
    std::vector<TGanttRow*> rows;
    TDateTime day0 = 0;

    // Day offsets from the chart's start date; "Plumbing" is a one-day task with two days of
    // free float before "Painting"; "Roof" starts with "Walls" (and a lag) and shares the event
    // where "Walls" ends.
    explicit TNetworkProject(TGanttChart* AChart)
    {
        TGanttDataController* dc = AChart->DataController();
        while (static_cast<int>(AChart->AbsoluteRows().size()) < Tasks)
            dc->AddRow();
        day0 = static_cast<int>(AChart->GanttChartView()->StartDate()) + 2;
        const QStringList names = {QStringLiteral("Design"),   QStringLiteral("Foundation"), QStringLiteral("Walls"),
                                   QStringLiteral("Plumbing"), QStringLiteral("Wiring"),     QStringLiteral("Roof"),
                                   QStringLiteral("Painting"), QStringLiteral("Inspection"), QStringLiteral("Handover"),
                                   QStringLiteral("Cleanup")};
        const int span[Tasks][2] = {{0, 2}, {2, 5}, {5, 9}, {9, 10}, {9, 12}, {9, 11}, {12, 15}, {13, 15}, {15, 16}, {16, 17}};
        const int nameColumn = ColumnOfKind(AChart, TGanttColumnEditorType::etTaskName);
        for (int i = 0; i < Tasks; ++i) {
            TGanttRow* row = AChart->AbsoluteRows()[static_cast<size_t>(i)];
            rows.push_back(row);
            if (nameColumn >= 0)
                row->Cells(nameColumn)->SetText(names[i]);
            dc->AddTaskBar(day0 + span[i][0], day0 + span[i][1], row);
        }
        using K = TBarConnectionType;
        const struct {
            int from, to;
            K type;
        } links[] = {{0, 1, K::bcFinishToStart}, {1, 2, K::bcFinishToStart}, {2, 3, K::bcFinishToStart},
                     {2, 4, K::bcFinishToStart}, {2, 5, K::bcStartToStart},  {3, 6, K::bcFinishToStart},
                     {4, 6, K::bcFinishToStart}, {6, 7, K::bcFinishToFinish}, {7, 8, K::bcFinishToStart},
                     {8, 9, K::bcFinishToStart}};
        for (const auto& l : links)
            dc->AddConnection(rows[static_cast<size_t>(l.from)]->GetBar(0), rows[static_cast<size_t>(l.to)]->GetBar(0),
                              l.type, false);
        rows[8]->SetMileStoneTaskBar(true);
    }
};

// A PERT node pressed and dragged in eight steps to 10 px right of and below the centre of
// another, the button still held; the point it stops at.
inline QPoint DragPertNodeOnto(TGanttChart* AChart, const TGanttBaseBar* AMoved, const TGanttBaseBar* AOnto)
{
    const QPoint start = CenterOf(PaintedBar(AMoved).Rect);
    const QPoint end = CenterOf(PaintedBar(AOnto).Rect) + QPoint(10, 10);
    SendChartMouse(AChart, QEvent::MouseMove, start, Qt::NoButton);
    SendChartMouse(AChart, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int k = 1; k <= 8; ++k)
        SendChartMouse(AChart, QEvent::MouseMove, start + (end - start) * k / 8, Qt::LeftButton);
    return end;
}

// A 25-task product launch over thirteen months, from a kick-off on 5 January 2026 to a go-live
// milestone on 6 February 2027 and three weeks of care after it in the last row: long and short
// tasks, events shared across rows, tasks with free float, and a two-day task that shares its
// start with the end of a task two rows above.
struct TLaunchProject {
    static constexpr int Tasks = 25;
    static constexpr int GoLive = 23;
    std::vector<TGanttRow*> rows;

    explicit TLaunchProject(TGanttChart* AChart)
    {
        TGanttDataController* dc = AChart->DataController();
        while (static_cast<int>(AChart->AbsoluteRows().size()) < Tasks)
            dc->AddRow();
        const struct {
            const char* name;
            int y0, m0, d0, y1, m1, d1;
            std::vector<int> after;
        } tasks[Tasks] = {
            {"Kick-off", 2026, 1, 5, 2026, 1, 7, {}},
            {"Market study", 2026, 1, 7, 2026, 2, 6, {0}},
            {"Requirements", 2026, 1, 7, 2026, 1, 30, {0}},
            {"Architecture", 2026, 1, 30, 2026, 3, 2, {2}},
            {"Budget", 2026, 2, 6, 2026, 2, 20, {1}},
            {"Vendor choice", 2026, 2, 20, 2026, 3, 20, {4}},
            {"Prototype", 2026, 3, 2, 2026, 5, 1, {3}},
            {"UX design", 2026, 3, 2, 2026, 4, 17, {3}},
            {"Backend", 2026, 5, 1, 2026, 8, 28, {6}},
            {"Frontend", 2026, 5, 1, 2026, 8, 14, {6, 7}},
            {"Data migration", 2026, 3, 20, 2026, 6, 30, {5}},
            {"Test plan", 2026, 8, 28, 2026, 9, 11, {8}},
            {"Integration", 2026, 8, 28, 2026, 10, 9, {8, 9, 10}},
            {"System test", 2026, 10, 9, 2026, 11, 20, {11, 12}},
            {"Training material", 2026, 9, 11, 2026, 11, 13, {11}},
            {"Marketing", 2026, 11, 13, 2027, 1, 29, {14}},
            {"Pilot", 2026, 11, 20, 2026, 12, 18, {13}},
            {"Staff training", 2026, 11, 20, 2026, 12, 11, {14, 13}},
            {"Fixes", 2026, 12, 18, 2027, 1, 15, {16}},
            {"Acceptance", 2027, 1, 15, 2027, 1, 22, {18}},
            {"Cut-over plan", 2027, 1, 22, 2027, 2, 3, {19}},
            {"Data load", 2027, 1, 22, 2027, 1, 29, {19, 10}},
            {"Launch prep", 2027, 2, 3, 2027, 2, 5, {20}},
            {"Go-live", 2027, 2, 6, 2027, 2, 7, {22, 15, 21}},
            {"Hypercare", 2027, 2, 8, 2027, 2, 26, {23}},
        };
        const int nameColumn = ColumnOfKind(AChart, TGanttColumnEditorType::etTaskName);
        for (int i = 0; i < Tasks; ++i) {
            const auto& t = tasks[i];
            TGanttRow* row = AChart->AbsoluteRows()[static_cast<size_t>(i)];
            rows.push_back(row);
            if (nameColumn >= 0)
                row->Cells(nameColumn)->SetText(QString::fromLatin1(t.name));
            dc->AddTaskBar(EncodeDate(t.y0, t.m0, t.d0), EncodeDate(t.y1, t.m1, t.d1), row);
        }
        for (int i = 0; i < Tasks; ++i)
            for (int p : tasks[i].after)
                dc->AddConnection(rows[static_cast<size_t>(p)]->GetBar(0), rows[static_cast<size_t>(i)]->GetBar(0),
                                  TBarConnectionType::bcFinishToStart, false);
        rows[GoLive]->SetMileStoneTaskBar(true);
    }
};
