#pragma once

// A chart with its project file and the page settings of its three print previews, as the
// main window holds them.

#include <memory>

#include "ganttchart.h"
#include "ganttprintoptions.h"
#include "ganttprojectfile.h"
#include "imagelist.h"

struct TProject {
    TImageList Images;
    std::unique_ptr<TGanttChart> Chart = std::make_unique<TGanttChart>();
    TGanttProjectFile File{Chart.get(), &Images};
    TPrintPreviewOptions Gantt, AOA, PERT;
    TProjectPrintSettings Settings{&Gantt, &AOA, &PERT};
};
