// The project file reader on any bytes: an archive when they start like one, else the
// document itself. A damaged input must end in EProjectFileError (or be read), never in a
// crash, a hang or a sanitizer report.
#include <QApplication>
#include <QThreadPool>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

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

TTarget* Target()
{
    static TTarget* target = [] {
        auto* t = new TTarget;
        t->Chart.resize(800, 600);
        return t;
    }();
    return target;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    // An open decodes only the pictures it shows at once (column glyphs, image lists), each
    // under the limit of processor time that stops it while it runs: here well within what
    // libFuzzer's one second allows, so that an input the clock does not stop is a finding.
    TPicture::DecodeTimeLimitNs() = 200'000'000;
    // One reader at a time: the coverage counters every thread writes make side-by-side work
    // slower than one after another here.
    TProjectPictures::Pool().setMaxThreadCount(1);
    Target();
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
