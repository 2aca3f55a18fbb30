// Printing a long Gantt chart: the layout of all pages (page geometry with row and column
// breaks) and the drawing of single pages. A page draws only the rows and bars inside its
// region, so the last page of a 5,000-row printout costs what the first does; the layout is
// linear in rows plus columns.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>

#include "canvas.h"
#include "decodecontrol.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttprintoptions.h"
#include "ganttprintpages.h"
#include "ganttprintprepare.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "ganttrows.h"
#include "legenddrawings.h"
#include "legendpicture.h"
#include "pdfoutput.h"
#include "picturecache.h"
#include "processtime.h"

namespace {

// A flat project of ARows rows over 40 days: three columns, a task bar per row and a link
// from each row's bar to the next row's.
struct TPrintProject {
    std::unique_ptr<TGanttChart> Chart = std::make_unique<TGanttChart>();
    TGanttPrintPreview Preview;
    TGanttPrintPages Pages{&Preview};
    std::unique_ptr<TGanttChartPrintPreparation> Preparation;

    // AZoom 0 scales the chart onto ARows / 100 pages in height; any other value prints at
    // that zoom.
    explicit TPrintProject(int ARows, double AZoom = 0)
    {
        TGanttChart* chart = Chart.get();
        {
            TChartBlockUpdateGuard noPaint(chart);
            chart->resize(1200, 800);
            for (int c = 0; c < 3; ++c)
                chart->Columns()->Add(c == 0 ? TGanttColumnEditorType::etTaskName
                                             : TGanttColumnEditorType::etSingleLineText)
                    ->SetWidth(c == 0 ? 200 : 90);
            const TDateTime start = EncodeDate(2025, 1, 6);
            for (int i = 0; i < ARows; ++i) {
                chart->Rows().push_back(std::make_unique<TGanttRow>(chart));
                TGanttRow* row = chart->Rows().back().get();
                row->SetAbsoluteIndex(i);
                row->SetVisibleIndex(i);
                row->SetContinuousNumber(QString::number(i + 1));
                row->Cells(0)->SetText(QStringLiteral("Task %1").arg(i + 1));
                row->Cells(1)->SetText(QStringLiteral("%1 Tage").arg(i % 9 + 1));
                const TDateTime first = start + i % 35;
                row->AppendBar(TGanttRow::CreateBar(TGanttBarType::btTaskBar, row, first, first + 4));
                chart->AbsoluteRows().push_back(row);
                chart->VisibleRows().push_back(row);
            }
            for (int i = 0; i + 1 < ARows; ++i)
                chart->DataController()->AddConnection(chart->VisibleRows()[i]->Bars()[0].get(),
                                                       chart->VisibleRows()[i + 1]->Bars()[0].get(),
                                                       TBarConnectionType::bcFinishToStart, false);
        }
        Preview.SetGanttChart(chart);
        TPrintPreviewOptions* s = Preview.PageSettings();
        s->GanttRangeAuto = false;
        s->GanttRangeStart = EncodeDate(2025, 1, 6);
        s->GanttRangeEnd = EncodeDate(2025, 2, 14);
        s->PageBreak = true;
        s->ColumnBreak = true;
        s->HeaderOnEachPage = true;
        s->ScaleToPagesHeight = AZoom == 0;
        s->ScaleToPageHeightCount = ARows / 100;
        if (AZoom != 0)
            s->Zoom = AZoom;
        s->PreviewZoomMode = TPreviewZoomMode::pzmOnePage;
        TDeviceCaps a4;
        a4.SizeMM = TPoint(287, 200);
        a4.SizePx = TPoint(6780, 4724);
        a4.PhysicalOffset = TPoint(118, 118);
        a4.PhysicalSize = TPoint(7016, 4961);
        Pages.PrinterCaps = a4;
        chart->SetPrinting(true);
        Preparation = std::make_unique<TGanttChartPrintPreparation>(chart);
    }
    ~TPrintProject()
    {
        Preparation.reset();
        Chart->SetPrinting(false);
    }
};

void BM_PrintLayout(benchmark::State& state)
{
    TPrintProject project(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            project.Pages.PreparePreview(ScreenDeviceCaps(), false, project.Pages.PrepValues_Preview));
    state.counters["pages"] = project.Pages.PageCount;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrintLayout)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// Page 0 (the first) or the last page of the 5,000-row printout, scaled onto 50 pages in
// height (or at the fixed zoom AZoom).
void RenderPage(benchmark::State& state, double AZoom)
{
    TPrintProject project(5000, AZoom);
    TPrepareValues& v = project.Pages.PrepValues_Preview;
    if (project.Pages.PreparePreview(ScreenDeviceCaps(), false, v) != TPrepareResult::rsOK) {
        state.SkipWithError("the printout has too many pages");
        return;
    }
    const size_t index = state.range(0) == 0 ? 0 : project.Pages.PreviewPages.size() - 1;
    const TPoint page = project.Pages.PreviewPages[index].Page;
    QImage image(v.ResPageSize.X, v.ResPageSize.Y, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        TCanvas canvas(&image);
        project.Pages.GetPagePreview(canvas, page.X, page.Y, v.zoomPreview, false, v);
    }
    state.counters["pages"] = project.Pages.PageCount;
    state.counters["page_row"] = page.Y;
}
void BM_RenderPage(benchmark::State& state)
{
    RenderPage(state, 0);
}
BENCHMARK(BM_RenderPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same chart at a fixed print zoom of 30 %: about 100 pages, each full of rows.
void BM_RenderPageFixedZoom(benchmark::State& state)
{
    RenderPage(state, 0.3);
}
BENCHMARK(BM_RenderPageFixedZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The preview window on the 5,000-row printout: opening it lays the pages out and renders
// the current page, then the thumbnail chain renders one thumbnail per turn of the event
// loop. The counter max_gap_ms is the longest the loop went unserved while the chain ran
// (about one thumbnail's render); thumbnails counts the pages of the chain.
void BM_PreviewWindowThumbnails(benchmark::State& state)
{
    TPrintProject project(5000);
    double maxGap = 0;
    int thumbnails = 0;
    for (auto _ : state) {
        TfrmGanttPrintPreview_2 window(&project.Preview);
        window.resize(1200, 800);
        QElapsedTimer sinceTurn;
        QTimer turn;
        turn.setInterval(0);
        QObject::connect(&turn, &QTimer::timeout, [&] {
            maxGap = std::max(maxGap, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        window.show();
        sinceTurn.start();
        turn.start();
        while (window.ThreadsRunning() > 0)
            QCoreApplication::processEvents();
        turn.stop();
        thumbnails = window.ChainRenderCount();
    }
    state.counters["max_gap_ms"] = maxGap;
    state.counters["thumbnails"] = thumbnails;
}
BENCHMARK(BM_PreviewWindowThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole print job to a PDF file through the preview window: the 2,025-row project scaled
// onto 20 pages in height, every page printed. pages_per_second is the job's rate.
// The preview window on a printout, its page chains run and stopped, and the indices of all
// its pages.
struct TShownPreview {
    TfrmGanttPrintPreview_2 Window;
    std::vector<int> Pages;
    explicit TShownPreview(TGanttPrintPreview* APreview) : Window(APreview)
    {
        Window.resize(1200, 800);
        Window.show();
        while (Window.ThreadsRunning() > 0)
            QCoreApplication::processEvents();
        for (int i = 0; i < Window.Pages.PageCount; ++i)
            Pages.push_back(i);
        Window.StopRunningThreads();
    }
};

void BM_PrintToPdf(benchmark::State& state)
{
    TPrintProject project(2025);
    project.Preview.PageSettings()->ScaleToPageHeightCount = 20;
    const TPdfOutput pdf;
    TShownPreview shown(&project.Preview);
    TfrmGanttPrintPreview_2& window = shown.Window;
    const std::vector<int>& pages = shown.Pages;
    for (auto _ : state)
        if (!window.PrintPages(pages, 1)) {
            state.SkipWithError("the print job failed");
            break;
        }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages.size()) * state.iterations(),
                                                            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

// Pages that carry ALegends overlays of distinct legends (16 across, 11 x 5 mm each) over the
// 300-row project scaled onto 3 pages in height.
struct TLegendsProject : TPrintProject {
    explicit TLegendsProject(int ALegends) : TPrintProject(300)
    {
        Preview.PageSettings()->ScaleToPageHeightCount = 3;
        AddDistinctLegendOverlays(Preview.PageSettings()->OverlayImages, static_cast<int>(ALegends));
    }
};

// Counts the legends read for its life.
struct TLegendReadCount {
    static inline std::atomic<int> Reads{0};
    TLegendReadCount()
    {
        Reads = 0;
        TLegendDrawings::ReadHook() = [] { ++Reads; };
    }
    ~TLegendReadCount()
    {
        TLegendDrawings::Instance().WaitForReadings();
        TLegendDrawings::ReadHook() = nullptr;
    }
};

// Until the preview has read its legends and drawn its pages and thumbnails with them: two
// rounds of its events in a row read nothing more (at most 200 rounds).
void SettleLegendPreview(TfrmGanttPrintPreview_2& AWindow)
{
    int quiet = 0;
    for (int round = 0; round < 200 && quiet < 2; ++round) {
        const int before = TLegendReadCount::Reads;
        TLegendDrawings::Instance().WaitForReadings();
        TPictureCache::Instance().WaitForDecodings();
        QCoreApplication::processEvents();
        while (AWindow.ThreadsRunning() > 0)
            QCoreApplication::processEvents();
        quiet = TLegendReadCount::Reads == before && TPictureCache::Instance().Decodings() == 0 ? quiet + 1 : 0;
    }
}

// The preview window opened on pages of ALegends distinct legends until its page and
// thumbnails show every legend: the processor seconds of the process until then (settle_cpu_s),
// the legends read (reads: once each), and the processor seconds in the 2 s after it
// (idle_cpu_2s: a preview whose reading never ends spends cores there).
void BM_PreviewDistinctLegends(benchmark::State& state)
{
    TLegendsProject project(static_cast<int>(state.range(0)));
    TLegendReadCount count;
    for (auto _ : state) {
        TLegendDrawings::Instance().Clear();
        TPictureCache::Instance().Clear();
        count.Reads = 0;
        const double start = ProcessCpuSeconds();
        TfrmGanttPrintPreview_2 window(&project.Preview);
        window.resize(1200, 800);
        window.show();
        SettleLegendPreview(window);
        const double settled = ProcessCpuSeconds();
        state.counters["settle_cpu_s"] = settled - start;
        state.counters["reads"] = count.Reads.load();
        state.PauseTiming();
        ServeFor(2000);
        state.counters["idle_cpu_2s"] = ProcessCpuSeconds() - settled;
        state.ResumeTiming();
        window.StopRunningThreads();
    }
}
BENCHMARK(BM_PreviewDistinctLegends)->Arg(17)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A whole print job to a PDF file of the 3 pages of ALegends distinct legends, the drawings
// dropped before each job so that it reads every legend itself: reads is the legends a job
// read (once each), window_cpu_ms the window thread's processor time per job.
void BM_PrintDistinctLegends(benchmark::State& state)
{
    TLegendsProject project(static_cast<int>(state.range(0)));
    const TPdfOutput pdf;
    TShownPreview shown(&project.Preview);
    TfrmGanttPrintPreview_2& window = shown.Window;
    const std::vector<int>& pages = shown.Pages;
    TLegendReadCount count;
    double windowNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TLegendDrawings::Instance().WaitForReadings();
        TLegendDrawings::Instance().Clear();
        count.Reads = 0;
        state.ResumeTiming();
        const qint64 before = TDecodeControl::ThreadNs();
        if (!window.PrintPages(pages, 1)) {
            state.SkipWithError("the print job failed");
            break;
        }
        windowNs += static_cast<double>(TDecodeControl::ThreadNs() - before);
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["reads"] = count.Reads.load();
    state.counters["window_cpu_ms"] = windowNs / 1e6 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_PrintDistinctLegends)->Arg(16)->Arg(17)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
