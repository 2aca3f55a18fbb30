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
