// Memory over many print jobs through the main window: a project file opened, then jobs of every
// page printed to PDF, either all from one preview window or each from a preview window of its
// own opened by the ribbon's print-preview command. The child, also for a profiler:
//
//   bench_printjobmemory --print-jobs <file.gant> <jobs> preview|main
//
// prints, after each job, its number, the resident and the heap megabytes and the job's pages
// (0 once the preview window is closed). QUORVATEL_NO_PIXMAP_CACHE set turns Qt's pixmap cache
// off, to see what else grows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

#include "dlgganttprintform.h"
#include "ganttchart.h"
#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "ganttprojectfile.h"
#include "imagelist.h"
#include "pdfoutput.h"
#include "plannernetwork.h"
#include "processmemory.h"
#include "widgetsbench.h"
#include "main_frm.h"
#include "messages.h"

namespace {

constexpr const char* PrintJobsOption = "--print-jobs";

void Settle(TfrmGanttPrintPreview_2* AWindow)
{
    while (AWindow->ThreadsRunning() > 0)
        QCoreApplication::processEvents();
}

// Print in the window, every page chosen in the print dialog.
void PrintEveryPage(TfrmGanttPrintPreview_2* AWindow)
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmGanttPrintForm*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->cbPrintAll->setChecked(true);
        dialog->bnOkBtn->click();
    });
    AWindow->bnPrintPlan->click();
}

TfrmGanttPrintPreview_2* OpenPreview()
{
    return qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
}

int RunPrintJobs(int argc, char** argv, const QString& APath, int AJobs, bool AOnePreview)
{
    // Offscreen unless a platform is named (xcb under a virtual X server, as a desktop runs).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set aside in a profile of what else grows: it fills up to its limit.
    if (qEnvironmentVariableIsSet("QUORVATEL_NO_PIXMAP_CACHE"))
        QPixmapCache::setCacheLimit(0);
    TScriptedMessageService messages;
    TGanttPrintPreview::SetInstalledPrinterCountForTest(0);
    const TPdfOutput pdf;
    TfrmMain window;
    window.resize(1600, 900);
    window.show();
    window.Open_File(APath);
    QCoreApplication::processEvents();
    std::printf("0 %.1f %.1f 0\n", ResidentMB().first, HeapInUseMB());
    std::fflush(stdout);
    const auto report = [&](int AJob, TfrmGanttPrintPreview_2* APreview) {
        std::printf("%d %.1f %.1f %d\n", AJob, ResidentMB().first, HeapInUseMB(), APreview ? APreview->Pages.PageCount : 0);
        std::fflush(stdout);
    };
    if (AOnePreview) {
        QTimer::singleShot(0, [&] {
            TfrmGanttPrintPreview_2* preview = OpenPreview();
            if (!preview)
                return;
            Settle(preview);
            for (int job = 1; job <= AJobs; ++job) {
                PrintEveryPage(preview);
                report(job, preview);
            }
            preview->close();
        });
        window.bnPrintPreview();
    } else {
        for (int job = 1; job <= AJobs; ++job) {
            QTimer::singleShot(0, [&] {
                TfrmGanttPrintPreview_2* shown = OpenPreview();
                if (!shown)
                    return;
                Settle(shown);
                PrintEveryPage(shown);
                report(job, shown);
                shown->close();
            });
            window.bnPrintPreview();
            report(job, nullptr);
        }
    }
    std::printf("end %.1f %.1f\n", ResidentMB().first, HeapInUseMB());
    // What of it the style's pixmap cache holds (bounded by its limit).
    QPixmapCache::clear();
    std::printf("pixmap cache cleared %.1f %.1f limit %d KB\n", ResidentMB().first, HeapInUseMB(), QPixmapCache::cacheLimit());
    std::fflush(stdout);
    _exit(0);
}

// A planner's project of 1,500 rows printed on A4 landscape adjusted to two page widths.
QString PrintedPlanFile()
{
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("plan-1500.gant"));
    if (!QFile::exists(path)) {
        TImageList images;
        TGanttChart chart;
        plannernet::Build(chart, 1500);
        TGanttProjectFile file(&chart, &images);
        TPrintPreviewOptions gantt;
        file.GetPrintSettings(0, gantt);
        gantt.FitToPage = false;
        gantt.ScaleToPagesWidth = true;
        gantt.ScaleToPageWidthCount = 2;
        file.SetPrintSettings({&gantt, nullptr, nullptr});
        file.SaveToFile(path, false);
    }
    return path;
}

constexpr int Jobs = 30;
constexpr int FirstJob = 5;

// BM_PrintJobsMemory/<path>: 30 jobs in a child process, path 0 from one preview window, 1 each
// from a preview window of its own. The counters are the growth per job of the heap in use and
// of the resident size, from the end of the fifth job (the first jobs load fonts and fill the
// caches of glyphs) to the end of the last, and what the style's pixmap cache holds at the end
// (it grows up to its limit, 10 MB).
void BM_PrintJobsMemory(benchmark::State& state)
{
    const bool onePreview = state.range(0) == 0;
    const QString path = PrintedPlanFile();
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    const std::string command = std::string(self, std::max<ssize_t>(n, 0)) + " " + PrintJobsOption + " " +
                                QFile::encodeName(path).toStdString() + " " + std::to_string(Jobs) +
                                (onePreview ? " preview" : " main") + " 2>/dev/null";
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        if (!child) {
            state.SkipWithError("the child did not start");
            return;
        }
        // The last line of each job: the preview's pages, or the window closed.
        std::map<int, std::pair<double, double>> atJob;
        int pages = 0;
        double endHeap = 0, clearedHeap = 0;
        char line[256];
        while (std::fgets(line, sizeof(line), child)) {
            int job = 0, jobPages = 0;
            double rss = 0, heap = 0;
            if (std::sscanf(line, "%d %lf %lf %d", &job, &rss, &heap, &jobPages) == 4) {
                atJob[job] = {rss, heap};
                pages = std::max(pages, jobPages);
            }
            std::sscanf(line, "end %*f %lf", &endHeap);
            std::sscanf(line, "pixmap cache cleared %*f %lf", &clearedHeap);
        }
        pclose(child);
        if (atJob.count(FirstJob) == 0 || atJob.count(Jobs) == 0 || pages == 0) {
            state.SkipWithError("the child did not print");
            return;
        }
        const auto [rss1, heap1] = atJob[FirstJob];
        const auto [rssN, heapN] = atJob[Jobs];
        state.counters["pages"] = pages;
        state.counters["heap_KB_per_job"] = (heapN - heap1) * 1024 / (Jobs - FirstJob);
        state.counters["rss_KB_per_job"] = (rssN - rss1) * 1024 / (Jobs - FirstJob);
        state.counters["pixmap_cache_MB"] = endHeap - clearedHeap;
        state.counters["rss_MB"] = rssN;
    }
}
BENCHMARK(BM_PrintJobsMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], PrintJobsOption) == 0)
        return RunPrintJobs(argc, argv, QFile::decodeName(argv[2]), std::atoi(argv[3]),
                            std::strcmp(argv[4], "main") != 0);
    // "--copy-plan <path>": the generated plan kept, for profiling the jobs by hand.
    if (argc == 3 && std::strcmp(argv[1], "--copy-plan") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return QFile::copy(PrintedPlanFile(), QFile::decodeName(argv[2])) ? 0 : 1;
    }
    return RunWidgetBenchmarks(argc, argv);
}
