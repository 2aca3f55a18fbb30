/*
 * Reads and writes the graph type, the indicator column's numeration and the PERT view's maximum
 * size as plain doubles, so that one numeric path can carry them all. Reading gives a one-element
 * vector, and writing converts the number back to the setting's type.
 */
#include "ganttviewsettings.h"

#include "ganttindicator.h"
#include "ganttsuite.h"
#include "pertchartview.h"

std::vector<double> TCustomGanttChart::ViewSettingValues(TViewSetting AWhich) const
{
    switch (AWhich) {
    case TViewSetting::vsGraphType:
        return {static_cast<double>(GraphType())};
    case TViewSetting::vsNumeration:
        return {static_cast<double>(IndicatorColumn()->Numeration())};
    case TViewSetting::vsPertMaxWidth:
        return {static_cast<double>(PertChartView()->MaxWidth())};
    case TViewSetting::vsPertMaxHeight:
        return {static_cast<double>(PertChartView()->MaxHeight())};
    // Any other setting, such as the time mode or the legend, gives an empty vector.
    default:
        return {};
    }
}

void TCustomGanttChart::SetViewSetting(TViewSetting AWhich, double AValue)
{
    // Truncated toward zero before the cast to the enum or size: 2.9 becomes 2 and -0.7 becomes 0.
    const int value = static_cast<int>(AValue);
    switch (AWhich) {
    case TViewSetting::vsGraphType:
        // Choosing the diagram shown again neither repaints nor recomputes it.
        if (GraphType() != static_cast<TGraphType>(value))
            SetGraphType(static_cast<TGraphType>(value));
        break;
    case TViewSetting::vsNumeration:
        if (IndicatorColumn()->Numeration() != static_cast<TRowNumeration>(value))
            IndicatorColumn()->SetNumeration(static_cast<TRowNumeration>(value));
        break;
    // The PERT size shows at the next paint of the PERT view.
    case TViewSetting::vsPertMaxWidth:
        PertChartView()->SetMaxWidth(value);
        break;
    case TViewSetting::vsPertMaxHeight:
        PertChartView()->SetMaxHeight(value);
        break;
    default:
        break;
    }
}
