#pragma once

// The chart-wide colours that the colour commands set, and an undo state that keeps them: the
// row snapshots of the undo stack do not hold them, so an entry that changes one carries this.

#include <array>
#include <memory>

#include "colors.h"
#include "ganttundoredo.h"

class TCustomGanttChart;

enum class TChartColor : int {
    ccTableArea,       // the chart's empty table area (the chart's Color)
    ccGridLine,        // OptionsView.GridLineColor
    ccGridLineBorder,  // OptionsView.GridLineBorderColor
    ccGridLineSoft,    // OptionsView.GridLineSoftColor
    ccPertGrid,        // PertChartView.PertGridColor
    ccLegend,          // the legend's fill (the control's)
    ccLegendBorder,    // the legend's frame (the control's)
};
constexpr int ChartColorCount = 7;

class TChartColorsState : public TUndoChartState {
public:
    static std::shared_ptr<TChartColorsState> Capture(TCustomGanttChart* AChart);
    std::shared_ptr<const TUndoChartState> CaptureNow() const override { return Capture(FChart); }
    void Restore() const override;

private:
    TCustomGanttChart* FChart = nullptr;
    std::array<TColor, ChartColorCount> FColors{};
};
