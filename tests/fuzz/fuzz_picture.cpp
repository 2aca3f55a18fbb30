// Picture bytes as a project file gives them, held at a small side so that a PNG larger than
// that is averaged down as its rows are read. A damaged picture must end in no image, never
// in a crash, a hang or a sanitizer report.
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "picture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)TPicture::DecodeMegabytes(bytes, 16);
    TPicture picture;
    if (picture.LoadKeepingBytes(bytes, 16) == TPicture::TLoad::Shown &&
        (picture.Image().isNull() || std::max(picture.Width(), picture.Height()) > 16))
        __builtin_trap();
    return 0;
}
