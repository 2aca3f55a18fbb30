#pragma once

// Chart-wide settings that the chart options and time-scale dialogs change, kept as values: to
// tell whether a dialog changed anything, to put them back on Cancel, and for the undo entry
// of the change (the undo snapshots hold rows and columns only).

#include <memory>
#include <vector>

#include "colors.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "ganttundoredo.h"

class TGanttChart;

// The bands of the time scale and the time-axis settings of the Gantt and AOA views.
class TTimeScalesState : public TUndoChartState {
public:
    struct TBand {
        TGanttChartTimeMode TimeMode = TGanttChartTimeMode::tmDay;
        TGanttTimeFormat TimeFormat = TGanttTimeFormat::tmfNone;
        QString DisplayFormat;
        int Height = 0;
        TColor Color = 0;
        bool Visible = true;
        TFont Font;
        bool DrawHorzLine = true;
        bool DrawVertLine = true;
        bool FontAutoSize = true;
        bool HotTracked = true;
        bool ShowHint = true;
        friend bool operator==(const TBand&, const TBand&) = default;
    };
    struct TView {
        int DaySpace = 1;
        int GanttCellWidth = 25;
        bool ShowTimeScaleAtBottom = false;
        bool UseFixScrollRange = false;
        friend bool operator==(const TView&, const TView&) = default;
    };

    static std::shared_ptr<TTimeScalesState> Capture(TGanttChart* AChart);
    std::shared_ptr<const TUndoChartState> CaptureNow() const override { return Capture(FChart); }
    void Restore() const override;
    bool SameAs(const TTimeScalesState& AOther) const;

    std::vector<TBand> Bands;
    TView Gantt;
    TView AOA;
    int GanttDaySpace = 1;
    int AOADaySpace = 1;

private:
    TGanttChart* FChart = nullptr;
};

// What the chart options dialog edits: the chart's colour, the view options with the
// critical-path marking and the default look of new bars and cells, the critical-path update
// switch and the splitter.
class TChartOptionsState : public TUndoChartState {
public:
    ~TChartOptionsState() override;
    static std::shared_ptr<TChartOptionsState> Capture(TGanttChart* AChart);
    std::shared_ptr<const TUndoChartState> CaptureNow() const override { return Capture(FChart); }
    void Restore() const override;
    bool SameAs(const TChartOptionsState& AOther) const;

private:
    struct TValues;
    TGanttChart* FChart = nullptr;
    std::unique_ptr<TValues> FValues;
};
