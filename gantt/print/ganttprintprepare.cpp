/*
 * Switches a chart into its printing state and back again. The constructor saves every value
 * Prepare or the preview may change, marks itself prepared by setting FView, and runs Prepare; if
 * Prepare throws, Unprepare runs at once and the exception goes on. Unprepare writes the saved
 * values back and clears FView, so the destructor restores only a chart that is still prepared,
 * and only once. A graph type without a print time axis saves and changes nothing.
 */
#include "ganttprintprepare.h"

#include <algorithm>

#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttindicator.h"
#include "ganttoptions.h"

TCustomTimeAxisView* PrintTimeAxisView(TGanttChart* AChart)
{
    if (!AChart)
        return nullptr;
    switch (AChart->GraphType()) {
    case TGraphType::gtGantt:
    case TGraphType::gtPert:
        return AChart->GanttChartView();
    case TGraphType::gtAOA:
        return AChart->AOAChartView();
    default:
        return nullptr;
    }
}

TGanttChartPrintPreparation::TGanttChartPrintPreparation(TGanttChart* AChart) : FChart(AChart)
{
    TCustomTimeAxisView* view = PrintTimeAxisView(AChart);
    if (!view)
        return;
    TGanttChart* c = FChart;
    FBackUp.AStartDate = view->StartDate();
    FBackUp.ATopRow = c->TopRowIndex();
    FBackUp.ATreeWidth = c->TreeWidth();
    FBackUp.AGanttCellWidth = view->GanttCellWidth();
    FBackUp.ADrawSoftLines = c->OptionsView()->DrawGridLinesSoft();
    FBackUp.ALeftColumnIndex = c->LeftColumnIndex();
    FBackUp.ATopPertPos = c->TopPertPos();
    FBackUp.ALeftPertPos = c->LeftPertPos();
    FBackUp.ATopDcaPos = c->TopDcaPos();
    FBackUp.ALeftDcaPos = c->LeftDcaPos();
    FBackUp.ShowTimeScaleUnder = view->ShowTimeScaleAtBottom();
    FBackUp.AIndicatorVisible = c->IndicatorColumn()->Visible();
    FBackUp.AColumnVisibleStates.resize(static_cast<size_t>(c->Columns()->Count()));
    for (int i = 0; i < c->Columns()->Count(); ++i)
        FBackUp.AColumnVisibleStates[static_cast<size_t>(i)] = c->Columns()->Items(i)->Visible();
    // From here on the destructor restores, whatever fails below.
    FView = view;
    try {
        Prepare();
    } catch (...) {
        // A constructor that throws never runs its destructor, so the restore has to happen here.
        Unprepare();
        throw;
    }
}

void TGanttChartPrintPreparation::Prepare()
{
    TGanttChart* c = FChart;
    TCustomTimeAxisView* view = FView;
    TChartUpdateGuard update(c);
    SetColumnVisibilities();
    // Printing starts the time axis at the current moment; Unprepare brings the saved start date
    // back.
    view->SetStartDate(Now());
    c->FitTreeWidth();
    c->SetTopRowIndex(0);
    c->SetLeftColumnIndex(0);
    c->SetTopPertPos(0);
    c->SetLeftPertPos(0);
    c->SetTopDcaPos(0);
    c->SetLeftDcaPos(0);
    c->OptionsView()->SetDrawGridLinesSoft(false);
    c->Drawer()->FPrinting = true;
}

TGanttChartPrintPreparation::~TGanttChartPrintPreparation()
{
    if (FView)
        Unprepare();
}

void TGanttChartPrintPreparation::SetColumnVisibilities()
{
    // Before preparation and after Unprepare FView is null, so calls from the preview change
    // nothing then.
    if (!FView)
        return;
    TChartUpdateGuard update(FChart);
    FChart->IndicatorColumn()->SetVisible(FChart->IndicatorColumn()->Printable());
    for (int i = 0; i < FChart->Columns()->Count(); ++i) {
        TGanttColumn* column = FChart->Columns()->Items(i);
        column->SetVisible(column->Printable());
    }
}

void TGanttChartPrintPreparation::Unprepare()
{
    TGanttChart* c = FChart;
    {
        TChartUpdateGuard update(c);
        FView->SetStartDate(FBackUp.AStartDate);
        FView->SetGanttCellWidth(FBackUp.AGanttCellWidth);
        c->IndicatorColumn()->SetVisible(FBackUp.AIndicatorVisible);
        // Only as many columns as both the chart and the saved list hold are restored, in case the
        // column count changed while the preview was open.
        const int n = std::min(c->Columns()->Count(), static_cast<int>(FBackUp.AColumnVisibleStates.size()));
        for (int i = 0; i < n; ++i)
            c->Columns()->Items(i)->SetVisible(FBackUp.AColumnVisibleStates[static_cast<size_t>(i)]);
        c->SetTopRowIndex(FBackUp.ATopRow);
        c->SetLeftColumnIndex(FBackUp.ALeftColumnIndex);
        c->SetTreeWidth(FBackUp.ATreeWidth);
        c->OptionsView()->SetDrawGridLinesSoft(FBackUp.ADrawSoftLines);
        c->SetTopPertPos(FBackUp.ATopPertPos);
        c->SetLeftPertPos(FBackUp.ALeftPertPos);
        c->SetTopDcaPos(FBackUp.ATopDcaPos);
        c->SetLeftDcaPos(FBackUp.ALeftDcaPos);
        FView->SetShowTimeScaleAtBottom(FBackUp.ShowTimeScaleUnder);
    }
    // The printing flag is cleared only after the update guard's scope has ended.
    c->Drawer()->FPrinting = false;
    FView = nullptr;
}
