#pragma once

// Helpers the benchmarks share for building their generated projects.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <map>
#include <memory>

#include "ganttconsts.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "ganttundoredo.h"

// The project of one size, made by AMake(ASize) on first use and kept to the end of the run.
// The projects are never freed: they must not outlive the application object.
template <class TProject, class TMake>
TProject& CachedProject(int ASize, TMake AMake)
{
    static auto* projects = new std::map<int, std::unique_ptr<TProject>>;
    auto& project = (*projects)[ASize];
    if (!project)
        project = AMake(ASize);
    return *project;
}

// A top-level row appended directly to the chart's lists (no data controller, no undo), as
// the paint and scroll benchmarks build their projects; the caller fills its cells and bars.
inline TGanttRow* AppendFlatRow(TCustomGanttChart& AChart)
{
    const int index = static_cast<int>(AChart.Rows().size());
    AChart.Rows().push_back(std::make_unique<TGanttRow>(&AChart));
    TGanttRow* row = AChart.Rows().back().get();
    row->SetAbsoluteIndex(index);
    row->SetVisibleIndex(index);
    row->SetContinuousNumber(QString::number(index + 1));
    AChart.AbsoluteRows().push_back(row);
    AChart.VisibleRows().push_back(row);
    return row;
}

// ARows rows added through the data controller inside one update bracket with undo blocked;
// AFill(row, index) fills each. The project counts as unmodified afterwards.
template <class TFill>
void AddRowsInOneUpdate(TCustomGanttChart& AChart, int ARows, TFill AFill)
{
    {
        TChartUpdateGuard update(&AChart);
        TUndoBlockGuard block(AChart.UndoRedoStack());
        for (int i = 0; i < ARows; ++i)
            AFill(AChart.DataController()->AddRow(), i);
    }
    AChart.SetModified(false);
}

// The main of benchmarks of the model: a GUI application on the offscreen platform and the
// German date formats, so that date texts read the same on every machine.
inline int RunModelBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    PinHelperLocale(QLocale(QLocale::German, QLocale::Germany));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
