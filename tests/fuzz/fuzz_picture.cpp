// Picture bytes as a project file gives them, held at a small side so that a larger picture is
// averaged down as its rows are read, and drawn at a size the input's last two bytes choose (up
// to 256 a side, in any aspect: a picture is decoded at the size drawn, each side at most its
// own). Every pixel of a held image must be written. What decoding costs is told first, from the bytes alone;
// every decoding runs under the limit of processor time that stops it while it runs, as a
// drawn picture's does: an input whose decoding takes far longer than that limit, or far more
// memory than its cost says, is a finding. A damaged picture must end in no image, never in a
// crash, a hang or a sanitizer report. A text chunk is read as a legend's source is. A narrow
// PNG is read both ways its rows may be read, in runs and through libpng's rows: the two must
// refuse the same bytes and make the same pixels.
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "boxaverage.h"
#include "decodecontrol.h"
#include "picture.h"
#include "picturedecode.h"
#include "picturelayout.h"
#include "pngcodec.h"

namespace {

// A twentieth of what libFuzzer's one second of wall time allows for each of an input's two
// decodings (held at 16, and drawn), so that a decoding the clock does not stop in time is a
// finding also on a machine shared with other work, where the run gets a part of a core.
constexpr qint64 TimeLimitNs = 50'000'000;

// A narrow PNG decoded at AHeld through its runs of rows and through libpng's rows: the same
// verdict, the same pixels (unless the clock stopped either).
void ExpectBothPngReadersAgree(const QByteArray& bytes, const QSize& AHeld)
{
    const TPictureLayout layout = ReadPictureLayout(bytes);
    if (layout.Kind != TPictureLayout::TKind::Png || layout.Damaged || !PngReadInRuns(layout.Size, layout.Interlaced))
        return;
    QImage runs, rows;
    TDecodeControl runsControl(nullptr, TimeLimitNs), rowsControl(nullptr, TimeLimitNs);
    const TPngDecode byRuns = DecodePngScaled(bytes, layout.Size, AHeld, runs, &runsControl);
    PngRunReaderForTests = false;
    const TPngDecode byRows = DecodePngScaled(bytes, layout.Size, AHeld, rows, &rowsControl);
    PngRunReaderForTests = true;
    if (byRuns != TPngDecode::Stopped && byRows != TPngDecode::Stopped && (byRuns != byRows || runs != rows))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    TPicture::DecodeTimeLimitNs() = TimeLimitNs;
    FillHeldImagesForTests = true;
    return 0;
}

namespace {

// Whether a pixel of a held image the averagings made was left unwritten (see
// FillHeldImagesForTests).
bool AnyUnwritten(const QImage& AImage)
{
    if (AImage.format() != QImage::Format_RGB32 && AImage.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    for (int y = 0; y < AImage.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(AImage.constScanLine(y));
        for (int x = 0; x < AImage.width(); ++x)
            if (row[x] == UnwrittenPixel)
                return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)TPicture::DecodeMegabytes(bytes, 16);
    // A legend's source, read from a text chunk without decoding the picture, in whatever
    // form the chunk stores it, under the limit its reading has: never longer than a text may
    // be (its characters are no more than its bytes).
    TDecodeControl control(nullptr, TimeLimitNs);
    if (PngTextBytes(bytes, "QuorvatelLegend", &control).size() > MaxPngTextBytes)
        __builtin_trap();
    const TPicture::TDecodeCost cost = TPicture::DecodeCost(bytes, 16);
    TPicture picture;
    const TPicture::TLoad load = picture.LoadKeepingBytes(bytes, 16);
    // A picture the cost lets through decodes or is damaged; one it refuses is never decoded.
    if (load == TPicture::TLoad::Shown &&
        (cost.Verdict != TPicture::TLoad::Shown || picture.Image().isNull() ||
         std::max(picture.Width(), picture.Height()) > 16 || picture.Image().sizeInBytes() > cost.HeldBytes ||
         AnyUnwritten(picture.Image())))
        __builtin_trap();
    if (cost.Verdict == TPicture::TLoad::Shown)
        ExpectBothPngReadersAgree(bytes, QSize(picture.Width(), picture.Height()));
    if (load != TPicture::TLoad::Shown || size < 2)
        return 0;
    // Drawn at the size the last two bytes choose: held at that size (each side at most the
    // picture's own) at no more than its plan tells.
    const QSize drawn(1 + data[size - 2], 1 + data[size - 1]);
    const QSize held = drawn.boundedTo(picture.DeclaredSize());
    const TPlan plan = PlanDecode(ReadPictureLayout(bytes), picture.Format(), std::max(held.width(), held.height()), held);
    // (Not one held for another size: waited for, one that fits would serve.)
    TPictureCache::Instance().Clear();
    const QImage image = picture.ImageFor(drawn, true);
    if (!image.isNull() && (image.size() != held || image.sizeInBytes() > plan.Cost.HeldBytes ||
                            plan.Cost.PeakBytes < plan.Cost.HeldBytes || AnyUnwritten(image)))
        __builtin_trap();
    TPictureCache::Instance().Clear();
    return 0;
}
