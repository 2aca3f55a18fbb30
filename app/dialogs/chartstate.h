#pragma once

// Chart-wide settings that property dialogs change, kept as values: to tell whether a dialog
// changed anything, to put them back on Cancel, and for the undo entry of the change (the undo
// snapshots hold rows and columns only; an entry pushed by such a dialog carries one of these).

#include <memory>
#include <vector>

#include <QString>

#include "colors.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "ganttundoredo.h"

class TCustomGanttChart;
class TGanttCalendar;
class TGanttChart;
class TPeopleSnapshot;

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

// The base calendar (the working-days dialog).
class TBaseCalendarState : public TUndoChartState {
public:
    ~TBaseCalendarState() override;
    static std::shared_ptr<TBaseCalendarState> Capture(TCustomGanttChart* AChart);
    std::shared_ptr<const TUndoChartState> CaptureNow() const override { return Capture(FChart); }
    void Restore() const override;

private:
    TCustomGanttChart* FChart = nullptr;
    std::unique_ptr<TGanttCalendar> FCalendar;
};

// The people list with its assignments and default roles (the people-list dialog).
class TPeopleState : public TUndoChartState {
public:
    ~TPeopleState() override;
    static std::shared_ptr<TPeopleState> Capture(TCustomGanttChart* AChart);
    std::shared_ptr<const TUndoChartState> CaptureNow() const override { return Capture(FChart); }
    void Restore() const override;

private:
    TCustomGanttChart* FChart = nullptr;
    std::unique_ptr<TPeopleSnapshot> FPeople;
};

// What the row-number column's dialog edits.
class TIndicatorColumnState : public TUndoChartState {
public:
    static std::shared_ptr<TIndicatorColumnState> Capture(TCustomGanttChart* AChart);
    std::shared_ptr<const TUndoChartState> CaptureNow() const override { return Capture(FChart); }
    void Restore() const override;

private:
    TCustomGanttChart* FChart = nullptr;
    QString Caption;
    TColor Color = 0;
    TColor HeaderColor = 0;
    int Width = 0;
    TCellHorzAlign HorzAlignment = TCellHorzAlign::chaCenter;
    TCellVerticalAlign VertAlignment = TCellVerticalAlign::cvaCenter;
    TFont Font;
    TFont FontRow;
};
