// The project file reader on any bytes: an archive when they start like one, else the
// document itself. A damaged input must end in EProjectFileError (or be read), never in a
// crash, a hang or a sanitizer report.
#include <QApplication>
#include <QThreadPool>
#include <QByteArray>
#include <QFontMetrics>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "ganttchart.h"
#include "ganttprojectfile.h"
#include "imagelist.h"
#include "projectpictures.h"

namespace {

struct TTarget {
    TImageList Images;
    TGanttChart Chart;
    TGanttProjectFile File{&Chart, &Images};
};

QApplication* App = nullptr;
TTarget* TheTarget = nullptr;

TTarget* Target()
{
    return TheTarget;
}

// At the exit, the target goes first and then the application, which empties this thread's
// font cache; a run then ends without a leak report.
void EndRun()
{
    delete std::exchange(TheTarget, nullptr);
    delete std::exchange(App, nullptr);
}

// The target, once the application is made. Qt keeps this thread's font cache in a holder that
// its first measure makes and the exit frees; handlers registered with atexit run before what
// was made ahead of them is freed, so the holder is made before EndRun is registered.
void StartRun()
{
    TheTarget = new TTarget;
    TheTarget->Chart.resize(800, 600);
    QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("0"));
    std::atexit(EndRun);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    App = new QApplication(*argc, *argv);
    // An open decodes only the pictures it shows at once (column glyphs, image lists), each
    // under the limit of processor time that stops it while it runs: here well within what
    // libFuzzer's one second allows, so that an input the clock does not stop is a finding.
    TPicture::DecodeTimeLimitNs() = 200'000'000;
    // One reader at a time: the coverage counters every thread writes make side-by-side work
    // slower than one after another here.
    TProjectPictures::Pool().setMaxThreadCount(1);
    StartRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TTarget* t = Target();
    try {
        if (bytes.startsWith("PK"))
            t->File.ReadArchive(bytes);
        else
            t->File.ReadDocument(bytes);
        // What was read must also write.
        t->File.WriteDocument();
    } catch (const EProjectFileError&) {
    }
    return 0;
}
