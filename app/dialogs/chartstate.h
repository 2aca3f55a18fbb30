#pragma once

// Chart-wide settings that property dialogs change, kept as values: to tell whether a dialog
// changed anything, to put them back on Cancel, and for the undo entry of the change (the undo
// snapshots hold rows and columns only; an entry pushed by such a dialog carries one of these).

#include <memory>
#include <vector>

#include <QString>

#include "colors.h"
#include "fonts.h"
#include "ganttchart.h"
#include "ganttconsts.h"
#include "ganttundoredo.h"

class TGanttCalendar;
class TIndicatorEditorProperties;
class TIndicatorItems;
class TPeopleSnapshot;

// What every state below shares: the chart it was taken from, a capture of the same settings
// as they are now, and putting the kept values back (the state's RestoreValues) inside one
// update of the chart.
template <class TState, class TChart = TCustomGanttChart>
class TChartStateOf : public TUndoChartState {
public:
    std::shared_ptr<const TUndoChartState> CaptureNow() const final { return TState::Capture(FChart); }
    void Restore() const final
    {
        TChartUpdateGuard update(FChart);
        static_cast<const TState*>(this)->RestoreValues();
    }

protected:
    static std::shared_ptr<TState> Make(TChart* AChart)
    {
        auto state = std::make_shared<TState>();
        state->FChart = AChart;
        return state;
    }
    TChart* FChart = nullptr;
};

// The bands of the time scale and the time-axis settings of the Gantt and AOA views.
class TTimeScalesState : public TChartStateOf<TTimeScalesState, TGanttChart> {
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
    bool SameAs(const TTimeScalesState& AOther) const;

    std::vector<TBand> Bands;
    TView Gantt;
    TView AOA;
    int GanttDaySpace = 1;
    int AOADaySpace = 1;

private:
    friend TChartStateOf;
    void RestoreValues() const;
};

// What the chart options dialog edits: the chart's colour, the view options with the
// critical-path marking and the default look of new bars and cells, the critical-path update
// switch and the splitter.
class TChartOptionsState : public TChartStateOf<TChartOptionsState, TGanttChart> {
public:
    ~TChartOptionsState() override;
    static std::shared_ptr<TChartOptionsState> Capture(TGanttChart* AChart);
    bool SameAs(const TChartOptionsState& AOther) const;

private:
    friend TChartStateOf;
    void RestoreValues() const;
    struct TValues;
    std::unique_ptr<TValues> FValues;
};

// The base calendar (the working-days dialog).
class TBaseCalendarState : public TChartStateOf<TBaseCalendarState> {
public:
    ~TBaseCalendarState() override;
    static std::shared_ptr<TBaseCalendarState> Capture(TCustomGanttChart* AChart);

private:
    friend TChartStateOf;
    void RestoreValues() const;
    std::unique_ptr<TGanttCalendar> FCalendar;
};

// The people list with its assignments and default roles (the people-list dialog).
class TPeopleState : public TChartStateOf<TPeopleState> {
public:
    ~TPeopleState() override;
    static std::shared_ptr<TPeopleState> Capture(TCustomGanttChart* AChart);

private:
    friend TChartStateOf;
    void RestoreValues() const;
    std::unique_ptr<TPeopleSnapshot> FPeople;
};

// What the row-number column's dialog edits.
class TIndicatorColumnState : public TChartStateOf<TIndicatorColumnState> {
public:
    static std::shared_ptr<TIndicatorColumnState> Capture(TCustomGanttChart* AChart);

private:
    friend TChartStateOf;
    void RestoreValues() const;
    QString Caption;
    TColor Color = 0;
    TColor HeaderColor = 0;
    int Width = 0;
    TCellHorzAlign HorzAlignment = TCellHorzAlign::chaCenter;
    TCellVerticalAlign VertAlignment = TCellVerticalAlign::cvaCenter;
    TFont Font;
    TFont FontRow;
};

// The indicators of an indicator column, which its dialog edits in the column while it is open.
class TColumnIndicatorsState : public TUndoChartState {
public:
    ~TColumnIndicatorsState() override;
    static std::shared_ptr<TColumnIndicatorsState> Capture(TIndicatorEditorProperties* AEditor);
    std::shared_ptr<const TUndoChartState> CaptureNow() const override { return Capture(FEditor); }
    void Restore() const override;
    bool SameAs(const TColumnIndicatorsState& AOther) const;

private:
    TIndicatorEditorProperties* FEditor = nullptr;
    std::unique_ptr<TIndicatorItems> FItems;
};
