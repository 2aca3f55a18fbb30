/*
 * Routes the legend fill and border colour slots to the legend object and every other slot to the
 * base chart class.
 */
#include "ganttchart.h"
#include "ganttchartcolors.h"
#include "ganttlegend.h"

TColor TGanttChart::ChartColor(TChartColor AWhich) const
{
    switch (AWhich) {
    case TChartColor::ccLegend:
        return FLegend->Color;
    case TChartColor::ccLegendBorder:
        return FLegend->BorderColor;
    default:
        return TCustomGanttChart::ChartColor(AWhich);
    }
}

void TGanttChart::SetChartColor(TChartColor AWhich, TColor AValue)
{
    switch (AWhich) {
    case TChartColor::ccLegend:
        FLegend->Color = AValue;
        break;
    case TChartColor::ccLegendBorder:
        FLegend->BorderColor = AValue;
        break;
    default:
        TCustomGanttChart::SetChartColor(AWhich, AValue);
        // Returning here skips the Update() below, so only legend colour changes repaint from this
        // method.
        return;
    }
    Update();
}
