// One full-HD frame of the chart control for projects of 1,000, 10,000 and 100,000 rows: grid,
// header, time scales and chart area with calendar shading, bars and links. Painting, the bar
// layout and the links visited touch only the rows around what is visible, so the frame costs
// the same whatever the project's size.

#include <benchmark/benchmark.h>

#include <memory>

#include "benchprojects.h"
#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttdatelines.h"
#include "ganttdrawer.h"
#include "ganttrows.h"
#include "gantttimescale.h"

namespace {

// A flat project: five columns, every row with its texts, two task bars (the first with
// progress and bar texts) and a milestone, every tenth a text bar over the rows below, one link
// per row (from its first bar to the next row's second), Saturday and Sunday not worked, a week
// band over a day band and a date line.
std::unique_ptr<TGanttChart> MakeProject(int ARows)
{
    auto chart = std::make_unique<TGanttChart>();
    TChartBlockUpdateGuard noPaint(chart.get());
    chart->resize(1920, 1080);
    chart->SetTreeWidth(640);
    const TGanttColumnEditorType kinds[] = {TGanttColumnEditorType::etTaskName, TGanttColumnEditorType::etSingleLineText,
                                            TGanttColumnEditorType::etSingleLineText,
                                            TGanttColumnEditorType::etSingleLineText,
                                            TGanttColumnEditorType::etMultiLineText};
    for (TGanttColumnEditorType kind : kinds)
        chart->Columns()->Add(kind)->SetWidth(120);

    const TDateTime start = EncodeDate(2025, 1, 6);
    for (int i = 0; i < ARows; ++i) {
        TGanttRow* row = AppendFlatRow(*chart);
        row->Cells(0)->SetText(QStringLiteral("Task number %1 of the project").arg(i + 1));
        row->Cells(1)->SetText(QStringLiteral("%1 Tage").arg(i % 9 + 1));
        row->Cells(2)->SetText(QStringLiteral("06.01.2025"));
        row->Cells(3)->SetText(QStringLiteral("17.01.2025"));
        row->Cells(4)->SetText(QStringLiteral("A note that wraps over two lines of the cell"));
        const TDateTime first = start + i % 200;
        row->AppendBar(TGanttRow::CreateBar(TGanttBarType::btTaskBar, row, first, first + 3));
        row->AppendBar(TGanttRow::CreateBar(TGanttBarType::btTaskBar, row, first + 5, first + 9));
        row->AppendBar(TGanttRow::CreateBar(TGanttBarType::btMileStoneBar, row, first + 10, first + 10));
        static_cast<TGanttTaskBar*>(row->Bars().front().get())->SetProgress(40);
        row->Bars().front()->EditTextSettings([](TGanttTextSettings& t) { t.TextCenter = QStringLiteral("[Dauer]"); });
        if (i % 10 == 0) {
            TGanttBaseBar* text =
                row->AppendBar(TGanttRow::CreateBar(TGanttBarType::btTextBar, row, first + 12, first + 16));
            text->SetHeight(60);
        }
    }

    for (int i = 0; i + 1 < ARows; ++i)
        chart->DataController()->AddConnection(chart->VisibleRows()[i]->Bars()[0].get(),
                                               chart->VisibleRows()[i + 1]->Bars()[1].get(),
                                               TBarConnectionType::bcFinishToStart, false);

    TWeekException* weekend = chart->BaseCalendar()->Add(QStringLiteral("Weekend"))->AddWeekException();
    weekend->DeclareDayOfTheWeek(QStringLiteral("Weekend"), 6, 7, false);
    chart->GanttChartView()->SetStartDate(start);
    chart->TimeScales()->Items(0)->SetTimeMode(TGanttChartTimeMode::tmDay);
    chart->TimeScales()->Add()->SetTimeMode(TGanttChartTimeMode::tmWeek);
    chart->DateLines()->Add()->SetDate(start + 10);
    return chart;
}

TGanttChart& Project(int ARows)
{
    return CachedProject<TGanttChart>(ARows, MakeProject);
}

// Argument: rows. The first frame resets every row's rectangles once; the timed frames are
// the repaints that hot tracking and scrolling cause.
void BM_PaintFrame(benchmark::State& state)
{
    TGanttChart& chart = Project(static_cast<int>(state.range(0)));
    chart.SetTopRowIndex(0);
    chart.Repaint();
    for (auto _ : state)
        chart.Repaint();
    state.counters["rows"] = static_cast<double>(chart.VisibleRowCount());
}
BENCHMARK(BM_PaintFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with the grid scrolled to the middle of the project, a row further on each frame.
void BM_PaintFrameScrolling(benchmark::State& state)
{
    TGanttChart& chart = Project(static_cast<int>(state.range(0)));
    int top = chart.VisibleRowCount() / 2;
    chart.SetTopRowIndex(top);
    for (auto _ : state)
        chart.SetTopRowIndex(++top);
}
BENCHMARK(BM_PaintFrameScrolling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A view of months at a pixel a month over the 1,000-row project with Saturday and Sunday not
// worked, each its own category (as in a new project): some 900 months on screen, each with
// its weekend days' shading and captions. Before, every hour of every weekend day was recorded
// on its own and every month column searched all shaded rectangles for its caption.
void BM_PaintMonthsAtAPixel(benchmark::State& state)
{
    auto chart = MakeProject(1000);
    {
        TChartBlockUpdateGuard noPaint(chart.get());
        chart->BaseCalendar()->Clear();
        const std::pair<const char*, int> days[] = {{"Saturday", 6}, {"Sunday", 7}};
        for (const auto& [name, day] : days)
            chart->BaseCalendar()
                ->Add(QString::fromLatin1(name))
                ->AddWeekException()
                ->DeclareDayOfTheWeek(QString::fromLatin1(name), day, day, false);
        chart->GanttChartView()->SetTimeMode(TGanttChartTimeMode::tmMonth);
        chart->TimeScales()->Items(0)->SetTimeMode(TGanttChartTimeMode::tmMonth);
        chart->TimeScales()->Items(1)->SetTimeMode(TGanttChartTimeMode::tmYear);
        chart->GanttChartView()->SetGanttCellWidth(1);
        chart->GanttChartView()->SetStartDate(EncodeDate(1950, 1, 1));
    }
    chart->Repaint();
    for (auto _ : state)
        chart->Repaint();
    state.counters["shaded"] = static_cast<double>(chart->Drawer()->TableDrawer()->ExceptionsDrawInfo.size());
}
BENCHMARK(BM_PaintMonthsAtAPixel)->Unit(benchmark::kMillisecond);

} // namespace
