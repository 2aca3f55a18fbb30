// One full-HD frame of each network view (PERT, DCA, time-scaled AOA) for generated projects of
// 1,000 and 10,000 rows with a link from every row to the next. The views draw only what lies in
// the area; the per-frame work over the whole project (node layout, the predecessor index and
// the AOA event numbering) is a flat pass, so the larger frame costs about as much as the smaller.

#include <benchmark/benchmark.h>

#include <memory>

#include "benchprojects.h"
#include "aoabars.h"
#include "dcabars.h"
#include "dcachartview.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttrows.h"
#include "gantttimescale.h"
#include "networkpainters.h"
#include "pertbars.h"
#include "pertchartview.h"

namespace {

// Every row a task of three days, a PERT node and a DCA activity on a grid of places, and
// its AOA activity; a link from every row's task to the next row's.
std::unique_ptr<TGanttChart> MakeProject(int ARows)
{
    RegisterNetworkPainters();
    auto chart = std::make_unique<TGanttChart>();
    TChartBlockUpdateGuard noPaint(chart.get());
    chart->resize(1920, 1080);
    chart->SetTreeWidth(400);
    chart->Columns()->Add(TGanttColumnEditorType::etTaskName)->SetWidth(200);
    chart->Columns()->Add(TGanttColumnEditorType::etSingleLineText)->SetWidth(120);
    chart->PertChartView()->SetAutoCreatePertBars(true);
    chart->PertChartView()->SetMaxWidth(8 * 260);
    chart->PertChartView()->SetMaxHeight((ARows / 8 + 1) * 200);

    const TDateTime start = EncodeDate(2025, 1, 6);
    for (int i = 0; i < ARows; ++i) {
        TGanttRow* row = AppendFlatRow(*chart);
        row->Cells(0)->SetText(QStringLiteral("Task number %1").arg(i + 1));
        row->Cells(1)->SetText(QStringLiteral("%1 Tage").arg(i % 9 + 1));
        const TDateTime first = start + (i % 60) + (i % 3);
        row->AppendBar(TGanttRow::CreateBar(TGanttBarType::btTaskBar, row, first, first + 3));
        auto pert = std::make_unique<TPertBar>(first, first + 3, row);
        pert->SetX((i % 8) * 260 + 20);
        pert->SetY((i / 8) * 200 + 20);
        pert->SetText(row->Cells(0)->Text());
        row->SetPertBar(std::move(pert));
        auto dca = std::make_unique<TDcaBar>(first, first + 3, row);
        const int dx = (i % 8) * 200 + 20, dy = (i / 8) * 80 + 20;
        dca->SetX(dx);
        dca->SetY(dy);
        dca->DCAStartCircleNode()->SetX(dx + 1);
        dca->DCAStartCircleNode()->SetY(dy + 1);
        dca->DCAEndCircleNode()->SetX(dx + 124);
        dca->DCAEndCircleNode()->SetY(dy + 1);
        row->SetDcaBar(std::move(dca));
        row->SetAOABar(std::make_unique<TAOABar>(first, first + 3, row, row->Bars().front().get()));
    }
    for (int i = 0; i + 1 < ARows; ++i)
        chart->DataController()->AddConnection(chart->VisibleRows()[i]->Bars()[0].get(),
                                               chart->VisibleRows()[i + 1]->Bars()[0].get(),
                                               TBarConnectionType::bcFinishToStart, false);
    chart->AOAChartView()->SetTimeMode(TGanttChartTimeMode::tmDay);
    chart->AOAChartView()->SetStartDate(start);
    chart->TimeScales()->Items(0)->SetTimeMode(TGanttChartTimeMode::tmDay);
    chart->TimeScales()->Add()->SetTimeMode(TGanttChartTimeMode::tmWeek);
    return chart;
}

TGanttChart& Project(int ARows)
{
    return CachedProject<TGanttChart>(ARows, MakeProject);
}

// Arguments: rows and the view (0 PERT, 1 DCA, 2 AOA). The view is shown at its top-left.
void BM_NetworkFrame(benchmark::State& state)
{
    TGanttChart& chart = Project(static_cast<int>(state.range(0)));
    const TGraphType views[] = {TGraphType::gtPert, TGraphType::gtDca, TGraphType::gtAOA};
    chart.SetGraphType(views[state.range(1)]);
    chart.Repaint();
    for (auto _ : state)
        chart.Repaint();
    state.counters["links"] = chart.DataController()->ConnectionsCount();
}
BENCHMARK(BM_NetworkFrame)
    ->ArgsProduct({{1000, 10000}, {0, 1, 2}})
    ->ArgNames({"rows", "view"})
    ->Unit(benchmark::kMillisecond);

} // namespace
