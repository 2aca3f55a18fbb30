/*
 * Maps each TChartColor to the chart, view-option or PERT-view setting that holds it. Capture
 * stores all of these colours in an undo state, and Restore writes them back.
 */
#include "ganttchartcolors.h"

#include "ganttoptions.h"
#include "ganttsuite.h"
#include "pertchartview.h"

TColor TCustomGanttChart::ChartColor(TChartColor AWhich) const
{
    switch (AWhich) {
    case TChartColor::ccTableArea:
        return Color();
    case TChartColor::ccGridLine:
        return OptionsView()->GridLineColor();
    case TChartColor::ccGridLineBorder:
        return OptionsView()->GridLineBorderColor();
    case TChartColor::ccGridLineSoft:
        return OptionsView()->GridLineSoftColor();
    case TChartColor::ccPertGrid:
        return PertChartView()->PertGridColor();
    // The two legend colours have no setting here. They read as clNone and SetChartColor ignores
    // them, so Capture and Restore pass them through unchanged.
    default:
        return clNone;
    }
}

void TCustomGanttChart::SetChartColor(TChartColor AWhich, TColor AValue)
{
    switch (AWhich) {
    case TChartColor::ccTableArea:
        SetColor(AValue);
        break;
    case TChartColor::ccGridLine:
        OptionsView()->SetGridLineColor(AValue);
        break;
    case TChartColor::ccGridLineBorder:
        OptionsView()->SetGridLineBorderColor(AValue);
        break;
    case TChartColor::ccGridLineSoft:
        OptionsView()->SetGridLineSoftColor(AValue);
        break;
    case TChartColor::ccPertGrid:
        PertChartView()->SetPertGridColor(AValue);
        Repaint();
        break;
    default:
        break;
    }
}

std::shared_ptr<TChartColorsState> TChartColorsState::Capture(TCustomGanttChart* AChart)
{
    auto state = std::make_shared<TChartColorsState>();
    state->FChart = AChart;
    // The indices 0 .. ChartColorCount-1 cover every enumerator, because their values run from 0
    // in declaration order.
    for (int i = 0; i < ChartColorCount; ++i)
        state->FColors[static_cast<std::size_t>(i)] = AChart->ChartColor(static_cast<TChartColor>(i));
    return state;
}

void TChartColorsState::Restore() const
{
    // All the setters run inside one chart update.
    TChartUpdateGuard update(FChart);
    for (int i = 0; i < ChartColorCount; ++i)
        FChart->SetChartColor(static_cast<TChartColor>(i), FColors[static_cast<std::size_t>(i)]);
}
