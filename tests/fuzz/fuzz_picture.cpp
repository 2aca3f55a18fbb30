// Picture bytes as a project file gives them, held at a small side so that a larger picture is
// averaged down as its rows are read. What decoding costs is told first, from the bytes alone,
// and a picture costing more than a file's pictures may together is kept undecoded, as an open
// keeps it: an input whose decoding takes far longer, or far more memory, than its cost says
// is a finding. A damaged picture must end in no image, never in a crash, a hang or a
// sanitizer report.
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "picture.h"

namespace {

// Well below what libFuzzer's one second allows: the cost is told in nanoseconds of a Release
// build, and the instrumented build runs the row loops some 50 times slower.
constexpr qint64 WorkBudget = 15'000'000;

} // namespace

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
    const TPicture::TDecodeCost cost = TPicture::DecodeCost(bytes, 16);
    TPicture picture;
    if (cost.Verdict == TPicture::TLoad::Shown && cost.Work > WorkBudget) {
        picture.KeepUndecoded(bytes, TPicture::TLoad::OverBudget);
        return 0;
    }
    const TPicture::TLoad load = picture.LoadKeepingBytes(bytes, 16);
    // A picture the cost lets through decodes or is damaged; one it refuses is never decoded.
    if (load == TPicture::TLoad::Shown &&
        (cost.Verdict != TPicture::TLoad::Shown || picture.Image().isNull() ||
         std::max(picture.Width(), picture.Height()) > 16 || picture.Image().sizeInBytes() > cost.HeldBytes))
        __builtin_trap();
    return 0;
}
