// Legend files: any bytes read into a legend table; a table that was read is painted.
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <memory>

#include "canvas.h"
#include "gantt20legendedrawer.h"
#include "gantt20legendestruktur.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The offscreen platform lets the application start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so one application serves every input.
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TLegendHandler legend;
    try {
        legend.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const ELegendFileError&) {
        return 0;
    }
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    // Only a table that loaded is drawn, with its own default settings, onto a 320 by 240 image.
    TLegendDrawer(&canvas, &legend, legend.DefaultSettings).DrawLegende();
    return 0;
}
