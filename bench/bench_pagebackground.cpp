// A project whose Gantt page settings hold a 20 MB picture as the page background (a 1 x 1 GIF
// whose image data is 20 MB of LZW clear codes) opened and previewed through the main window:
// how long the window goes without a turn of its event loop (it paints and takes clicks only
// then). Each iteration opens the file (open_gap_ms) and runs File > Print..., which prepares
// the page settings and opens the preview, until its pages are laid out and drawn
// (print_gap_ms); then File > Print... once more on the same project (reprint_gap_ms). The
// figures are the longest gaps over the iterations.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "hostilepictures.h"
#include "pagepicturesdocument.h"
#include "main_frm.h"
#include "openbench.h"
#include "widgetsbench.h"
#include "ziparchive.h"

namespace {

// The project file, written once.
QString PageBackgroundFile()
{
    static QTemporaryDir* folder = new QTemporaryDir;
    static const QString path = [] {
        const QString name = QDir(folder->path()).filePath(QStringLiteral("page-background-20mb.gant"));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(ZipWriteEntry({}, QStringLiteral("data.xml"), PageBackgroundDocument(hostile::ClearCodesGif(78'468)),
                                     ProjectPassword()));
        return name;
    }();
    return path;
}

// The longest time between two turns of the event loop while it is measuring.
struct TLoopGaps {
    QTimer Turn;
    QElapsedTimer SinceTurn;
    double Longest = 0;

    TLoopGaps()
    {
        Turn.setInterval(0);
        QObject::connect(&Turn, &QTimer::timeout, [this] { Look(); });
    }
    void Start()
    {
        Longest = 0;
        SinceTurn.start();
        Turn.start();
    }
    double Stop()
    {
        Look();
        Turn.stop();
        return Longest;
    }
    void Look()
    {
        Longest = std::max(Longest, static_cast<double>(SinceTurn.nsecsElapsed()) / 1e6);
        SinceTurn.restart();
    }
};

// File > Print...: the preview opens, lays its pages out and draws them, then closes.
double PrintPreviewGap(TfrmMain& AWindow, TLoopGaps& AGaps)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        shown = true;
        while (preview->ThreadsRunning() > 0)
            QCoreApplication::processEvents();
        preview->close();
    });
    AGaps.Start();
    AWindow.bnPrintPreview();
    const double gap = AGaps.Stop();
    // The preview marks the project changed: the next open asks nothing.
    AWindow.SetModified(false);
    return shown ? gap : -1;
}

void BM_PageBackground20MB(benchmark::State& state)
{
    const QString path = PageBackgroundFile();
    TGanttPrintPreview::SetInstalledPrinterCountForTest(0);
    TBenchWindow shown;
    TfrmMain& window = shown.Window;
    PaintWindow(window);
    TLoopGaps gaps;
    double open = 0, print = 0, reprint = 0;
    for (auto _ : state) {
        gaps.Start();
        window.Open_File(path);
        open = std::max(open, gaps.Stop());
        const double first = PrintPreviewGap(window, gaps);
        const double second = PrintPreviewGap(window, gaps);
        if (first < 0 || second < 0) {
            state.SkipWithError("the preview did not open");
            break;
        }
        print = std::max(print, first);
        reprint = std::max(reprint, second);
    }
    if (!window.GanttPrintPreview_Gantt()->PageSettings()->Background.UsePicture)
        state.SkipWithError("the page settings were not read");
    TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
    state.counters["open_gap_ms"] = open;
    state.counters["print_gap_ms"] = print;
    state.counters["reprint_gap_ms"] = reprint;
}
BENCHMARK(BM_PageBackground20MB)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
