#include "picture.h"

#include <QBuffer>
#include <QFile>
#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <climits>
#include <cmath>

#include "imageencode.h"
#include "picturecache.h"
#include "picturedecode.h"

#include "bmpcodec.h"
#include "boxaverage.h"
#include "decodecontrol.h"
#include "gifcodec.h"
#include "jpegcodec.h"
#include "picturelayout.h"
#include "pngcodec.h"

QString TPicture::DetectFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpeg");
    if (bytes.startsWith("BM") && bytes.size() > 14)
        return QStringLiteral("bmp");
    return QString();
}

QSize HeldSize(const QSize& AFull, int AMaxSide)
{
    const int longest = std::max(AFull.width(), AFull.height());
    if (AMaxSide <= 0 || longest <= AMaxSide)
        return AFull;
    const double f = static_cast<double>(AMaxSide) / longest;
    return QSize(std::max(1, static_cast<int>(AFull.width() * f + 0.5)),
                 std::max(1, static_cast<int>(AFull.height() * f + 0.5)));
}

namespace {

using TKind = TPictureLayout::TKind;
static_assert(TPictureLayout::MaxScans == TPicture::MaxJpegScans);

// The bytes of an image of ASize at ABits a pixel, its rows padded to four bytes as QImage
// pads them.
// Costs stop growing here, far past every limit, so that a header declaring 2^31 x 2^31
// pixels neither overflows a cost nor a sum of a few of them.
constexpr qint64 CostCeiling = qint64(1) << 50;

qint64 Saturated(double AValue)
{
    return AValue >= static_cast<double>(CostCeiling) ? CostCeiling : static_cast<qint64>(AValue);
}

qint64 ImageBytes(const QSize& ASize, int ABits)
{
    return Saturated(static_cast<double>((static_cast<qint64>(ASize.width()) * ABits + 31) / 32 * 4) * ASize.height());
}

// What each thing a decoder visits costs, in nanoseconds of one core (Release build, fitted
// to the decodings of bench_picturedecode; see bench/README.md).
namespace ns {
constexpr double PngInflatedByte = 0.2;   // inflating and unfiltering a byte of rows
constexpr double PngPixel = 10.0;         // a pixel expanded to RGBA and averaged down
constexpr double PngDataByte = 7.5;       // a byte of compressed image data
constexpr double PngRow = 60.0;           // a row read through libpng (a call into inflate, each transform)
constexpr double PngRunRow = 3.0;         // a row of a narrow picture read in runs (its filter, its set-up)
constexpr double PngRunPixel = 3.0;       // a pixel of it made RGBA and averaged down
constexpr double GridPixel = 1.0;         // an interlaced pixel summed into its held pixel
constexpr double JpegByte = 9.0;          // a byte of entropy-coded data of a sequential picture
constexpr double JpegProgressiveByte = 32.0;  // ... of a progressive one (refined bit by bit)
constexpr double JpegScanBlock = 50.0;    // a block visited by one scan of a progressive picture
constexpr double JpegBlock[4] = {400, 80, 25, 12};  // a block made pixels at 1, 1/2, 1/4, 1/8
constexpr double JpegPixel = 8.0;         // a pixel made at the decoded scale
constexpr double JpegRow = 1000.0;        // a row of the full-size picture (libjpeg's rows of blocks)
constexpr double RowAveragedPixel = 1.5;  // a pixel averaged down as its row comes
constexpr double GifImagePixel = 6.0;     // a pixel of a GIF's first image decoded by giflib
constexpr double GifCode = 3.0;           // an LZW code of its image data read
constexpr double GifClearCode = 550.0;    // a code that clears giflib's table (4096 codes reset)
constexpr double BmpPixel = 0.5;          // a pixel of a BMP made from its row
constexpr double BmpByte = 0.2;           // a byte of its pixel data read
constexpr double BmpRow = 5.0;            // a row begun and ended
} // namespace ns

qint64 Ns(double APerUnit, double AUnits)
{
    return Saturated(APerUnit * AUnits);
}


// The held image, a row of RGBA (a part of a wider one) and the column sums of rows in order,
// the sums of the held row and the next, and which source pixels fall into which held ones
// (TBoxAverage: no column sums for a picture summed straight into the held columns).
qint64 RowAveragingBytes(const QSize& AFull, const QSize& AHeld)
{
    const qint64 width = AFull.width(), wide = TBoxAverage::WideColumns;
    return ImageBytes(AHeld, 32) + std::min(width, wide) * 4 + (width > wide ? 0 : width * 16) +
           static_cast<qint64>(AHeld.width()) * 96 + static_cast<qint64>(AHeld.height()) * 32;
}

void CostJpeg(const QSize& AFull, TPlan& APlan)
{
    const TPictureLayout& l = APlan.Layout;
    const int d = JpegScaleDenominator(AFull, APlan.Held);
    const QSize out((AFull.width() + d - 1) / d, (AFull.height() + d - 1) / d);
    const bool cmyk = l.Components == 4;
    const qint64 outBytes = ImageBytes(out, cmyk ? 32 : 24);
    const bool scaledFurther = out != APlan.Held;
    const qint64 outPixels = static_cast<qint64>(out.width()) * out.height();
    TPicture::TDecodeCost& cost = APlan.Cost;
    // Averaged down as libjpeg makes its rows into the held image; else held as libjpeg makes it.
    cost.HeldBytes = scaledFurther ? ImageBytes(APlan.Held, 32) : outBytes;
    // A progressive picture's coefficients; libjpeg's rows of samples; the image.
    const qint64 coefficients = l.Progressive ? l.Blocks * 128 : 0;
    cost.PeakBytes = coefficients + static_cast<qint64>(out.width()) * 16 * l.Components * 2 +
                     (scaledFurther ? RowAveragingBytes(out, APlan.Held) : outBytes);
    const int scale = d == 1 ? 0 : d == 2 ? 1 : d == 4 ? 2 : 3;
    cost.Work = Ns(l.Progressive ? ns::JpegProgressiveByte : ns::JpegByte, l.DataBytes) +
                Ns(ns::JpegBlock[scale], l.Blocks) + Ns(ns::JpegPixel, outPixels) + Ns(ns::JpegRow, AFull.height()) +
                (l.Progressive ? Ns(ns::JpegScanBlock, l.ScanBlocks) : 0) +
                (scaledFurther ? Ns(ns::RowAveragedPixel, outPixels) : 0);
}

void CostPng(const QSize& AFull, TPlan& APlan)
{
    const TPictureLayout& l = APlan.Layout;
    const int channels = l.Colour == 2 ? 3 : l.Colour == 4 ? 2 : l.Colour == 6 ? 4 : 1;
    const qint64 pixels = l.Pixels();
    const qint64 rowBytes = (static_cast<qint64>(AFull.width()) * channels * l.Depth + 7) / 8;
    const double inflated = static_cast<double>(AFull.height()) * static_cast<double>(rowBytes + 1);
    // libpng's two rows (the one read and the one before, at their widest).
    const qint64 libpngRows = 2 * (std::max<qint64>(rowBytes, static_cast<qint64>(AFull.width()) * (l.Depth == 16 ? 8 : 4)) + 1);
    TPicture::TDecodeCost& cost = APlan.Cost;
    // Decoded by libpng at every size (a narrow one's rows read in runs past it), its rows
    // averaged (at its own size, copied) as they come.
    const bool runs = PngReadInRuns(AFull, l.Interlaced);
    cost.Work = Ns(ns::PngInflatedByte, inflated) + Ns(ns::PngDataByte, l.DataBytes) +
                Ns(runs ? ns::PngRunPixel : ns::PngPixel, pixels) + Ns(runs ? ns::PngRunRow : ns::PngRow, AFull.height());
    cost.HeldBytes = ImageBytes(APlan.Held, 32);
    const qint64 held = static_cast<qint64>(APlan.Held.width()) * APlan.Held.height();
    // A row of RGBA; the column sums of rows in order, or for the passes of an interlaced
    // picture a sum a held pixel and the maps of columns and rows to held ones.
    const qint64 sums = l.Interlaced ? held * 4 * (GridSumsAreNarrow(AFull, APlan.Held) ? 2 : 8) +
                                           (static_cast<qint64>(AFull.width()) + AFull.height()) * 4
                                     : static_cast<qint64>(AFull.width()) * 16;
    cost.PeakBytes = cost.HeldBytes + libpngRows + static_cast<qint64>(AFull.width()) * 4 + sums;
    // A run of rows as inflated and made RGBA, and zlib's window.
    if (runs)
        cost.PeakBytes += PngRunBytes(AFull, l.Colour, l.Depth) + (48 << 10);
    if (l.Interlaced)
        cost.Work += Ns(ns::GridPixel, pixels);
}

// BMP: its rows made pixels and averaged down as they come, bottom up or top down.
void CostBmp(const QSize& AFull, TPlan& APlan)
{
    const TPictureLayout& l = APlan.Layout;
    TPicture::TDecodeCost& cost = APlan.Cost;
    cost.HeldBytes = ImageBytes(APlan.Held, 32);
    cost.PeakBytes = RowAveragingBytes(AFull, APlan.Held);
    cost.Work = Ns(ns::BmpPixel + ns::RowAveragedPixel, static_cast<double>(l.Pixels())) + Ns(ns::BmpByte, l.DataBytes) +
                Ns(ns::BmpRow, AFull.height());
}

// GIF: its first image's rows decoded by giflib, composed onto rows of the screen and averaged
// down; an interlaced image's rows summed into a sum a held pixel (or written straight into an
// image of the screen's size).
void CostGif(const QSize& AFull, TPlan& APlan)
{
    const TPictureLayout& l = APlan.Layout;
    TPicture::TDecodeCost& cost = APlan.Cost;
    // giflib's tables of codes, and a row of the image's indexes.
    constexpr qint64 giflib = 32 << 10;
    const qint64 rows = giflib + l.Frame.width() + static_cast<qint64>(AFull.width()) * 8;
    cost.HeldBytes = ImageBytes(APlan.Held, 32);
    const qint64 held = static_cast<qint64>(APlan.Held.width()) * APlan.Held.height();
    if (!l.Interlaced)
        cost.PeakBytes = RowAveragingBytes(AFull, APlan.Held) + rows;
    else if (APlan.Held == AFull)
        cost.PeakBytes = cost.HeldBytes + rows;
    else
        cost.PeakBytes = cost.HeldBytes + rows + held * 4 * (GridSumsAreNarrow(AFull, APlan.Held) ? 2 : 8) +
                         (static_cast<qint64>(AFull.width()) + AFull.height()) * 4;
    const double frame = static_cast<double>(l.Frame.width()) * l.Frame.height();
    // Every pixel of the screen composed and averaged (an interlaced image's summed into its
    // held pixel), every pixel of the image decoded (its codes are counted by DecodeCost).
    cost.Work = Ns(ns::RowAveragedPixel + (l.Interlaced ? ns::GridPixel : 0), static_cast<double>(l.Pixels())) +
                Ns(ns::GifImagePixel, frame);
}

}  // namespace

TPlan PlanDecode(const QByteArray& bytes, int AMaxSide)
{
    return PlanDecode(ReadPictureLayout(bytes), TPicture::DetectFormat(bytes), AMaxSide);
}

TPlan PlanDecode(const TPictureLayout& ALayout, const QString& AFormat, int AMaxSide, const QSize& AHeld)
{
    TPlan plan;
    plan.Layout = ALayout;
    plan.Format = AFormat;
    const TPictureLayout& l = plan.Layout;
    TPicture::TDecodeCost& cost = plan.Cost;
    if (l.Kind == TKind::None || l.Damaged)
        return plan;
    const QSize full = l.Size;
    // Held at the size drawn, not at the aspect rounded here: a side that ends in half a pixel
    // is drawn rounded one way or the other, and an image a pixel off is resampled again. What
    // the decoding costs is of that size.
    plan.Held = !AHeld.isEmpty() && AHeld.width() <= full.width() && AHeld.height() <= full.height()
                    ? AHeld
                    : HeldSize(full, AMaxSide);
    switch (l.Kind) {
    case TKind::Jpeg:
        CostJpeg(full, plan);
        break;
    case TKind::Png:
        CostPng(full, plan);
        break;
    case TKind::Bmp:
        CostBmp(full, plan);
        break;
    default:
        CostGif(full, plan);
        break;
    }
    // The pixels of an interlaced picture, which come in no order of rows, are averaged by whole
    // pixels, which weighs them unevenly when a held pixel takes one or two (held at 80 of 96,
    // some count alone and others in pairs) and shows on fine detail: a small one held at more
    // than half its size is decoded at its own size and resized once with fractional weights,
    // as a direct resize does. (Rows in order are averaged by area as they come.)
    constexpr qint64 WholeResizedPixels = qint64(4) << 20;
    const auto longest = [](const QSize& ASize) { return std::max(ASize.width(), ASize.height()); };
    if (l.Interlaced && plan.Held != full && l.Pixels() <= WholeResizedPixels &&
        longest(full) < 2 * longest(plan.Held)) {
        plan.Decoded = full;
        cost.PeakBytes += ImageBytes(full, 32);
        cost.Work += Ns(ns::RowAveragedPixel, static_cast<double>(l.Pixels()));
    }
    const bool sequentialJpeg = l.Kind == TKind::Jpeg && !l.Progressive;
    constexpr qint64 bound = static_cast<qint64>(TPicture::MaxDecodeMegabytes) << 20;
    cost.Verdict = TPicture::TLoad::TooLarge;
    if (l.Kind == TKind::Jpeg && l.Scans > TPicture::MaxJpegScans)
        cost.Refusal = TPicture::TRefusal::Scans;
    else if (l.Pixels() > (sequentialJpeg ? TPicture::MaxSequentialJpegPixels : TPicture::MaxDeclaredPixels))
        cost.Refusal = TPicture::TRefusal::Pixels;
    else if (cost.PeakBytes - cost.HeldBytes > bound || cost.HeldBytes > bound)
        cost.Refusal = TPicture::TRefusal::Memory;
    else
        cost.Verdict = TPicture::TLoad::Shown;
    return plan;
}

namespace {

// What a decoding that gave up made of the picture: too slow when the clock stopped it.
TPicture::TLoad GaveUp(const TDecodeControl* AControl)
{
    return AControl && AControl->TimedOut() ? TPicture::TLoad::TooSlow : TPicture::TLoad::Stopped;
}

}  // namespace

// The image of the bytes at the size their plan holds it: the decoder, when the plan lets them
// be decoded.
TPicture::TLoad Decode(const TPlan& APlan, const QByteArray& bytes, QImage& image,
                       TPicture::TRefusal& ARefusal, TDecodeControl* AControl)
{
    image = QImage();
    ARefusal = APlan.Cost.Refusal;
    if (APlan.Cost.Verdict != TPicture::TLoad::Shown)
        return APlan.Cost.Verdict;
    if (DecodeHalted(AControl))
        return GaveUp(AControl);
    TPicture::TLoad load = TPicture::TLoad::NoPicture;
    const bool resized = APlan.Decoded.isValid();
    const QSize target = resized ? APlan.Decoded : APlan.Held;
    const auto done = [&] {
        // (libjpeg's scaled rows may come a pixel off the size held, rounded the other way.)
        if (!image.isNull() && image.size() != APlan.Held)
            image = image.scaled(APlan.Held, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return TPicture::TLoad::Shown;
    };
    if (APlan.Layout.Kind == TKind::Jpeg) {
        switch (DecodeJpeg(bytes, image, target, static_cast<qint64>(TPicture::MaxDecodeMegabytes) << 20,
                           TPicture::MaxJpegScans, nullptr, AControl)) {
        case TJpegDecode::Decoded:
            return done();
        case TJpegDecode::TooLarge:
            // libjpeg counted more scans, or needed more memory, than the walk found.
            ARefusal = TPicture::TRefusal::Scans;
            load = TPicture::TLoad::TooLarge;
            break;
        case TJpegDecode::Stopped:
            load = GaveUp(AControl);
            break;
        case TJpegDecode::Damaged:
            break;
        }
    } else {
        // libpng at every size (the image reader would inflate image data past the last row);
        // BMP and GIF by readers of rows.
        const TPlan& p = APlan;
        const TStreamDecode result =
            p.Layout.Kind == TKind::Png   ? DecodePngScaled(bytes, p.Layout.Size, target, image, AControl)
            : p.Layout.Kind == TKind::Bmp ? DecodeBmp(bytes, target, image, AControl)
                                          : DecodeGif(bytes, p.Layout.Size, target, image, AControl);
        switch (result) {
        case TStreamDecode::Decoded:
            return done();
        case TStreamDecode::Stopped:
            load = GaveUp(AControl);
            break;
        case TStreamDecode::Damaged:
            break;
        }
    }
    image = QImage();
    return load;
}

// The megabytes the plan's decoding takes while it runs (see TPicture::DecodeMegabytes).
int PlanMegabytes(const TPlan& APlan)
{
    if (APlan.Cost.Verdict != TPicture::TLoad::Shown)
        return 1;
    return static_cast<int>(std::clamp<qint64>((APlan.Cost.PeakBytes + (1 << 20) - 1) >> 20, 1, INT_MAX));
}


int TPicture::DecodeMegabytes(const QByteArray& bytes, int AMaxSide)
{
    return PlanMegabytes(PlanDecode(bytes, AMaxSide));
}

qint64 TPicture::MaxPixelsOf(const QByteArray& bytes)
{
    const TPictureLayout layout = ReadPictureLayout(bytes);
    return layout.Kind == TKind::Jpeg && !layout.Progressive ? MaxSequentialJpegPixels : MaxDeclaredPixels;
}

TPicture::TDecodeCost TPicture::DecodeCost(const QByteArray& bytes, int AMaxSide)
{
    TDecodeCost cost = PlanDecode(bytes, AMaxSide).Cost;
    // Every code of a GIF's image data read: codes that clear giflib's table cost most, and
    // make no pixel however many there are. Counted here alone, code by code: a load or a
    // decoding does not read them twice.
    if (cost.Verdict == TLoad::Shown && DetectFormat(bytes) == QLatin1String("gif")) {
        const TGifCodes codes = CountGifCodes(bytes);
        cost.Work = Saturated(static_cast<double>(cost.Work) + ns::GifCode * static_cast<double>(codes.Codes) +
                              ns::GifClearCode * static_cast<double>(codes.ClearCodes));
    }
    return cost;
}

qint64& TPicture::DecodeTimeLimitNs()
{
    static qint64 limit = DefaultDecodeTimeLimitNs;
    return limit;
}

int TPicture::HeldSideFor(int ALongest)
{
    // 16, 23, 32, 45, 64, 91, 128, ... : powers of two and the steps between them.
    int side = 16;
    for (int k = 0; side < ALongest && side < (1 << 28); ++k)
        side = static_cast<int>(std::ceil(16.0 * std::pow(2.0, (k + 1) / 2.0)));
    return side;
}

// --- The picture's source --------------------------------------------------------------------


namespace {

std::shared_ptr<TPicture::TData> MakeData(const QByteArray& ABytes, int AMaxSide)
{
    auto data = std::make_shared<TPicture::TData>();
    data->Bytes = ABytes;
    data->DefaultSide = AMaxSide > 0 ? AMaxSide : TPicture::MaxHeldSide;
    return data;
}

}  // namespace

bool TPicture::Empty() const
{
    return !FData || FData->Bytes.isEmpty() || FData->Load.load(std::memory_order_relaxed) != TLoad::Shown;
}

void TPicture::Clear()
{
    FData.reset();
}

const QByteArray& TPicture::Bytes() const
{
    static const QByteArray none;
    return FData ? FData->Bytes : none;
}

const QString& TPicture::Format() const
{
    static const QString none;
    return FData ? FData->Format : none;
}

const QByteArray& TPicture::KeptText() const
{
    static const QByteArray none;
    return FData ? FData->Text : none;
}

TPicture::TLoad TPicture::Load() const
{
    return FData ? FData->Load.load(std::memory_order_relaxed) : TLoad::Shown;
}

TPicture::TRefusal TPicture::Refusal() const
{
    return FData ? FData->Refusal.load(std::memory_order_relaxed) : TRefusal::None;
}

const QString& TPicture::Place() const
{
    static const QString none;
    return FData ? FData->Place : none;
}

void TPicture::SetPlace(const QString& APlace)
{
    if (FData && FData->Place.isEmpty())
        FData->Place = APlace;
}

QSize TPicture::DeclaredSize() const
{
    return FData ? FData->Layout.Size : QSize();
}

QSize TPicture::HeldSize() const
{
    if (Empty())
        return QSize(0, 0);
    return ::HeldSize(FData->Layout.Size, std::min(FData->DefaultSide, MaxHeldSide));
}

TPicture::TLoad TPicture::TakeBytes(const QByteArray& bytes, int AMaxSide)
{
    auto data = MakeData(bytes, AMaxSide);
    const TPlan plan = PlanDecode(bytes, data->DefaultSide);
    data->Format = plan.Format;
    data->Layout = plan.Layout;
    data->Refusal = plan.Cost.Refusal;
    data->Load = plan.Cost.Verdict;
    FData = std::move(data);
    return plan.Cost.Verdict;
}

TPicture::TLoad TPicture::LoadKeepingBytes(const QByteArray& bytes, int AMaxSide)
{
    if (TakeBytes(bytes, AMaxSide) == TLoad::Shown)
        Image();
    return Load();
}

bool TPicture::LoadFromBytes(const QByteArray& bytes, int AMaxSide)
{
    TPicture loaded;
    if (loaded.LoadKeepingBytes(bytes, AMaxSide) != TLoad::Shown)
        return false;
    *this = std::move(loaded);
    return true;
}

void TPicture::KeepText(const QByteArray& AText)
{
    auto data = std::make_shared<TData>();
    data->Text = AText;
    data->Load = TLoad::Text;
    FData = std::move(data);
}

bool TPicture::LoadFromFile(const QString& fileName, int AMaxSide)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromBytes(file.readAll(), AMaxSide);
}

QImage TPicture::Image() const
{
    if (Empty())
        return QImage();
    return TPictureCache::Instance().ImageAt(FData, HeldSize(), true, true);
}

namespace {

// The size a picture is asked for at: the size drawn, or the size held when none is drawn.
QSize AskedSize(const QSize& ADevice, const QSize& AHeld)
{
    return std::max(ADevice.width(), ADevice.height()) > 0 ? ADevice : AHeld;
}

}  // namespace

QImage TPicture::ImageFor(const QSize& ADevice, bool AWait, bool* AReady, TPictureRequester* ARequester) const
{
    if (AReady)
        *AReady = true;
    if (Empty())
        return QImage();
    return TPictureCache::Instance().ImageAt(FData, AskedSize(ADevice, HeldSize()), AWait, false, AReady, ARequester);
}

bool TPicture::ReadyFor(const QSize& ADevice) const
{
    if (Empty())
        return true;
    return TPictureCache::Instance().Holds(*FData, AskedSize(ADevice, HeldSize()));
}

QByteArray EncodeImage(const QImage& AImage, const char* AFormat)
{
    if (AImage.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    AImage.save(&buffer, AFormat);
    return bytes;
}

TPicture PictureFromImage(const QImage& AImage)
{
    TPicture picture;
    picture.LoadFromBytes(EncodeImage(AImage));
    return picture;
}
