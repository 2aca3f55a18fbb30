/*
 * Reads and writes the chart's view settings by kind. Axis settings go to both the Gantt and the
 * AOA time axis views. Tree width and legend settings go to the chart's own fields, and every
 * other kind is passed to TCustomGanttChart. ViewSettingValues returns a list of doubles; for an
 * axis kind it holds five values from the Gantt view followed by five from the AOA view, so a
 * change on either axis shows in the list. SetViewSetting takes one double and truncates it to int
 * for the integral settings.
 */
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttlegend.h"
#include "ganttviewsettings.h"

namespace {

// The order is fixed (start date, scroll range start, scroll range end, time mode, cell width), so
// two lists taken at different times compare element by element.
std::vector<double> AxisValues(const TCustomTimeAxisView* AView)
{
    return {AView->StartDate(), AView->ScrollRangeStart(), AView->ScrollRangeEnd(),
            static_cast<double>(AView->TimeMode()), static_cast<double>(AView->GanttCellWidth())};
}

} // namespace

std::vector<double> TGanttChart::ViewSettingValues(TViewSetting AWhich) const
{
    switch (AWhich) {
    // A date or a unit may move the other dates of the axis along (the start date widens the
    // range, a zoom keeps the centre): both axes count whole.
    case TViewSetting::vsTimeMode:
    case TViewSetting::vsStartDate:
    case TViewSetting::vsScrollRangeStart:
    case TViewSetting::vsScrollRangeEnd:
    case TViewSetting::vsCellWidth: {
        // Indices 0 to 4 hold the Gantt axis and 5 to 9 the AOA axis, for every axis kind alike.
        std::vector<double> values = AxisValues(FGanttChartView.get());
        const std::vector<double> aoa = AxisValues(FAOAChartView.get());
        values.insert(values.end(), aoa.begin(), aoa.end());
        return values;
    }
    case TViewSetting::vsTreeWidth:
        return {static_cast<double>(FTreeWidth)};
    case TViewSetting::vsLegendPosition:
        return {static_cast<double>(FLegend->Position)};
    case TViewSetting::vsLegendBorderWidth:
        return {static_cast<double>(FLegend->BorderWidth)};
    default:
        return TCustomGanttChart::ViewSettingValues(AWhich);
    }
}

void TGanttChart::SetViewSetting(TViewSetting AWhich, double AValue)
{
    // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2; only the integral kinds read it.
    const int value = static_cast<int>(AValue);
    // The Gantt view first, then the AOA view.
    const auto BothAxes = [this](auto ASetter, auto AArgument) {
        (FGanttChartView.get()->*ASetter)(AArgument);
        (FAOAChartView.get()->*ASetter)(AArgument);
    };
    switch (AWhich) {
    case TViewSetting::vsTimeMode: {
        const auto mode = static_cast<TGanttChartTimeMode>(value);
        // The zoom is skipped only when both views already hold the mode; if just one does, both
        // are zoomed.
        if (FGanttChartView->TimeMode() == mode && FAOAChartView->TimeMode() == mode)
            return;
        ZoomTimeMode(FGanttChartView.get(), mode);
        ZoomTimeMode(FAOAChartView.get(), mode);
        return;
    }
    case TViewSetting::vsStartDate:
        // Passes the double untouched, so a time of day reaches each view, whose SetStartDate then
        // moves it to the start of its unit.
        BothAxes(&TCustomTimeAxisView::SetStartDate, AValue);
        return;
    case TViewSetting::vsScrollRangeStart:
        BothAxes(&TCustomTimeAxisView::SetScrollRangeStart, AValue);
        return;
    case TViewSetting::vsScrollRangeEnd:
        BothAxes(&TCustomTimeAxisView::SetScrollRangeEnd, AValue);
        return;
    case TViewSetting::vsCellWidth:
        // Passes the truncated int; each view then raises it to at least 1.
        BothAxes(&TCustomTimeAxisView::SetGanttCellWidth, value);
        return;
    case TViewSetting::vsTreeWidth:
        SetTreeWidth(value);
        return;
    case TViewSetting::vsLegendPosition:
        FLegend->Position = static_cast<TGanttLegendPosition>(value);
        return;
    // Seen at the next paint.
    case TViewSetting::vsLegendBorderWidth:
        FLegend->BorderWidth = value;
        return;
    default:
        // Every kind not handled here goes to the base chart unchanged.
        TCustomGanttChart::SetViewSetting(AWhich, AValue);
        return;
    }
}
