// The page settings of a project file: any bytes as the document that holds the three
// elements, each element read into page settings.
#include <QGuiApplication>
#include <cstdint>
#include <memory>

#include "ganttprintoptions.h"
#include "ganttprintsettingsfile.h"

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
    return 0;
}
