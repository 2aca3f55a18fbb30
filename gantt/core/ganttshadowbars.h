#pragma once

// Baseline copies of a task or progress bar, fixed where they are: they cannot be dragged or
// resized and stay in their row band. The shadow task bar takes no links, the shadow progress
// bar does.

#include "ganttbasebars.h"

class TGanttShadowTaskBar : public TGanttBaseBar {
public:
    TGanttShadowTaskBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);

    bool AllowVerticalDrag() const override { return false; }
    bool AllowHorizontalDrag() const override { return false; }
    bool AllowResize() const override { return false; }
    bool AllowMultiRow() const override { return false; }
    bool AllowConnections() const override { return false; }
};

class TGanttShadowProgressBar : public TGanttBaseBar {
public:
    TGanttShadowProgressBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);

    bool AllowVerticalDrag() const override { return false; }
    bool AllowHorizontalDrag() const override { return false; }
    bool AllowResize() const override { return false; }
    bool AllowMultiRow() const override { return false; }
    bool AllowConnections() const override { return true; }
};
