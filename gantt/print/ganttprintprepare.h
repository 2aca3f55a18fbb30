#pragma once

// The chart switched into its printing state while a preview is open: scrolled to its
// origin, only printable columns shown, the tree as wide as its columns, soft grid lines
// off, the drawer painting for paper. Everything changed is saved first and put back when
// the object goes, also when an exception leaves the preview. The DCA and SCA graph types
// are left alone.

#include <vector>

#include "datetime.h"

class TGanttChart;
class TCustomTimeAxisView;

struct TGanttPrepareBackUpValues {
    TDateTime AStartDate = 0;
    int ATopRow = 0;
    int ATreeWidth = 0;
    int AGanttCellWidth = 0;
    bool ADrawSoftLines = false;
    int ALeftColumnIndex = 0;
    bool AIndicatorVisible = true;
    std::vector<bool> AColumnVisibleStates;
    int ATopPertPos = 0;
    int ALeftPertPos = 0;
    int ATopDcaPos = 0;
    int ALeftDcaPos = 0;
    bool ShowTimeScaleUnder = false;
};

// The time axis that a graph type prints with: the AOA view for AOA, the Gantt view for
// Gantt and PERT; nil for the others.
TCustomTimeAxisView* PrintTimeAxisView(TGanttChart* AChart);

class TGanttChartPrintPreparation {
public:
    // PrepareGanttChart.
    explicit TGanttChartPrintPreparation(TGanttChart* AChart);
    // UnprepareGanttChart.
    ~TGanttChartPrintPreparation();
    TGanttChartPrintPreparation(const TGanttChartPrintPreparation&) = delete;
    TGanttChartPrintPreparation& operator=(const TGanttChartPrintPreparation&) = delete;

    // Shows exactly the printable columns (and the indicator column when it is printable);
    // the preview calls it again after the printable columns changed.
    void SetColumnVisibilities();

    const TGanttPrepareBackUpValues& PrepareBackUp() const { return FBackUp; }
    bool Prepared() const { return FView != nullptr; }

private:
    void Prepare();
    void Unprepare();

    TGanttChart* FChart;
    TCustomTimeAxisView* FView = nullptr;
    TGanttPrepareBackUpValues FBackUp;
};
