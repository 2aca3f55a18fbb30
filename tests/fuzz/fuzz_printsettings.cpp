// The page settings of a project file: any bytes as the document that holds the three
// elements, each element read into page settings; the legend an overlay's picture carries is
// read as a page drawing it reads it, under a limit of processor time.
#include <QGuiApplication>
#include <cstdint>
#include <memory>

#include "decodecontrol.h"
#include "gantt20legendedrawer.h"
#include "ganttprintoptions.h"
#include "ganttprintsettingsfile.h"
#include "picture.h"

namespace {

// Well below what libFuzzer's one second allows.
constexpr qint64 TimeLimitNs = 200'000'000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single))
        return 0;
    TPrintPreviewOptions gantt, aoa, pert;
    ReadProjectPrintSettings(doc.document_element(), {&gantt, &aoa, &pert});
    // What was read is written again without fault.
    PrintSettingsAttributes(gantt);
    for (const TPrintPreviewOptions* settings : {&gantt, &aoa, &pert})
        for (int i = 0; i < settings->OverlayImages.Count(); ++i) {
            TDecodeControl control(nullptr, TimeLimitNs);
            (void)LegendDrawingOfPicture(settings->OverlayImages.Items(i)->Picture.Bytes(), &control);
        }
    return 0;
}
