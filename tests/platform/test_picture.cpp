#include <QImage>
#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <QFile>
#include <array>
#include <bit>
#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "bmpcodec.h"
#include "boxaverage.h"
#include "hostilepictures.h"
#include "imageencode.h"
#include "decodecontrol.h"
#include "gifcodec.h"
#include "jpegcodec.h"
#include "picture.h"
#include "picturecache.h"
#include "picturedecode.h"
#include "picturelayout.h"
#include "pngcodec.h"
#include "testutil.h"

namespace {

// A JPEG written by libjpeg from interleaved samples (3 per pixel for RGB, 4 for CMYK).
QByteArray EncodeJpeg(int width, int height, J_COLOR_SPACE space, const std::vector<unsigned char>& samples)
{
    const size_t stride = static_cast<size_t>(width) * (space == JCS_CMYK ? 4 : 3);
    return hostile::WriteJpeg(
        width, height, space, [](jpeg_compress_struct& cinfo) { jpeg_set_quality(&cinfo, 100, TRUE); },
        [&](JDIMENSION y) { return samples.data() + y * stride; });
}

QByteArray QtEncoded(const char* format)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    return EncodeImage(image, format);
}

// 2 × 1 pixels, red then blue.
const QByteArray GifBytes = QByteArray::fromHex(
    "474946383961" "0200" "0100" "810000" "ff0000" "0000ff" "000000" "000000"  // header, palette
    "2c" "00000000" "0200" "0100" "00"                                          // image descriptor
    "02" "02" "440a" "00" "3b");                                                // LZW codes 4 0 1 5

// 16 × 8 pixels: the left half red, the right half blue (solid blocks survive JPEG well).
std::vector<unsigned char> RedBlueSamples(int components, const std::vector<unsigned char>& red,
                                          const std::vector<unsigned char>& blue)
{
    std::vector<unsigned char> samples;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            samples.insert(samples.end(), (x < 8 ? red : blue).begin(), (x < 8 ? red : blue).begin() + components);
    return samples;
}

std::string SizeText(const QSize& ASize)
{
    return std::to_string(ASize.width()) + " x " + std::to_string(ASize.height());
}

bool Near(QRgb actual, QRgb expected)
{
    return std::abs(qRed(actual) - qRed(expected)) < 24 && std::abs(qGreen(actual) - qGreen(expected)) < 24 &&
           std::abs(qBlue(actual) - qBlue(expected)) < 24;
}

} // namespace

TEST(Picture, KeepsTheBytesItWasGivenAndDecodesEachFormat)
{
    const QByteArray rgbJpeg = EncodeJpeg(16, 8, JCS_RGB, RedBlueSamples(3, {255, 0, 0}, {0, 0, 255}));
    // Print tools write CMYK with inverted ink values (255: no ink).
    const QByteArray cmykJpeg = EncodeJpeg(16, 8, JCS_CMYK, RedBlueSamples(4, {255, 0, 0, 255}, {0, 0, 255, 255}));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* format;
        QPoint redAt;
        QPoint blueAt;
    } cases[] = {
        {"png", QtEncoded("PNG"), "png", {0, 0}, {1, 0}},
        {"bmp", QtEncoded("BMP"), "bmp", {0, 0}, {1, 0}},
        {"gif", GifBytes, "gif", {0, 0}, {1, 0}},
        {"jpeg rgb", rgbJpeg, "jpeg", {2, 4}, {13, 4}},
        {"jpeg cmyk", cmykJpeg, "jpeg", {2, 4}, {13, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        TPicture picture;
        ASSERT_TRUE(picture.LoadFromBytes(c.bytes));
        EXPECT_EQ(picture.Bytes(), c.bytes);
        EXPECT_EQ(picture.Format(), QString::fromLatin1(c.format));
        EXPECT_TRUE(Near(picture.Image().pixel(c.redAt), qRgb(255, 0, 0)));
        EXPECT_TRUE(Near(picture.Image().pixel(c.blueAt), qRgb(0, 0, 255)));
        TPicture copy;
        copy.Assign(picture);
        picture.Clear();
        EXPECT_EQ(copy.Bytes(), c.bytes);
        EXPECT_FALSE(copy.Empty());
    }
}

TEST(Picture, UnknownOrDamagedBytesLeaveThePictureAsItWas)
{
    TPicture picture;
    ASSERT_TRUE(picture.LoadFromBytes(GifBytes));
    const QByteArray jpeg = EncodeJpeg(16, 8, JCS_RGB, RedBlueSamples(3, {255, 0, 0}, {0, 0, 255}));
    for (const QByteArray& bad : {QByteArray("not a picture"), QByteArray(), jpeg.left(40),
                                  QByteArray("\x89PNG\r\n\x1a\n broken", 15)}) {
        EXPECT_FALSE(picture.LoadFromBytes(bad));
        EXPECT_EQ(picture.Bytes(), GifBytes);
        EXPECT_EQ(picture.Width(), 2);
    }
}

// A picture of more pixels than the image reader's allocation limit takes at full size is decoded
// smaller, with its aspect, as PNG and as JPEG (a phone takes 8000 x 6000; this one is just over
// the limit, to be quick). Its bytes are kept as they were given.
TEST(Picture, APictureTooLargeForTheReaderIsDecodedSmaller)
{
    constexpr int width = 6720, height = 5040;
    QImage photo(width, height, QImage::Format_RGB32);
    photo.fill(qRgb(40, 150, 90));
    const QByteArray png = EncodeImage(photo);
    photo = QImage();
    const QByteArray jpeg =
        EncodeJpeg(width, height, JCS_RGB, std::vector<unsigned char>(static_cast<size_t>(width) * height * 3, 128));
    for (const QByteArray& bytes : {png, jpeg}) {
        SCOPED_TRACE(TPicture::DetectFormat(bytes).toStdString());
        TPicture picture;
        ASSERT_TRUE(picture.LoadFromBytes(bytes));
        EXPECT_EQ(picture.Bytes(), bytes);
        EXPECT_EQ(std::max(picture.Width(), picture.Height()), TPicture::MaxHeldSide);
        EXPECT_GT(picture.Width(), 1000);
        EXPECT_NEAR(static_cast<double>(picture.Width()) / picture.Height(), 4.0 / 3.0, 0.01);
    }
}

// Bytes read from a file are kept whatever the decoder makes of them: a picture that does not
// decode has no image, and its bytes are there for a save to write back.
TEST(Picture, KeptBytesStayAlsoWhenTheyDoNotDecode)
{
    for (const QByteArray& bytes : {QByteArray("\x89PNG\r\n\x1a\n broken", 15), QByteArray("\xd7\xcd\xc6\x9a metafile", 13)}) {
        TPicture picture;
        ASSERT_TRUE(picture.LoadFromBytes(GifBytes));
        EXPECT_EQ(picture.LoadKeepingBytes(bytes), TPicture::TLoad::NoPicture);
        EXPECT_TRUE(picture.Empty());
        EXPECT_EQ(picture.Bytes(), bytes);
    }
    TPicture picture;
    EXPECT_EQ(picture.LoadKeepingBytes(GifBytes), TPicture::TLoad::Shown);
    EXPECT_EQ(picture.Width(), 2);
}

// A picture whose header declares more pixels than a picture may have, or whose decoding would
// take more memory than one decoding may, is not decoded at all: no image, not even a blank one
// of a part decoded, and its bytes kept. Each of these decoded for seconds into hundreds of
// megabytes, or left a blank picture of 4096 x 4096 behind.
TEST(Picture, APictureDeclaringTooMuchIsNotDecoded)
{
    const QByteArray png = QtEncoded("PNG");
    const struct {
        const char* name;
        QByteArray bytes;
        QSize declared;
    } cases[] = {
        {"png of 100000 x 100000", hostile::PngDeclaring(png, 100000, 100000) + QByteArray(4096, '\0'), {100000, 100000}},
        {"progressive jpeg of 20000 x 20000", hostile::JpegDeclaring(hostile::JpegBytes(16, 16, true), 20000, 20000),
         {20000, 20000}},
        {"baseline jpeg of 65500 x 65500", hostile::JpegDeclaring(hostile::JpegBytes(16, 16, false), 65500, 65500),
         {65500, 65500}},
        // 81 million pixels, but the coefficients of three full-size components take 486 MB.
        {"progressive jpeg of 9000 x 9000 in full colour",
         hostile::JpegDeclaring(hostile::JpegBytes(16, 16, true, true), 9000, 9000), {9000, 9000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPicture picture;
        EXPECT_EQ(picture.LoadKeepingBytes(c.bytes), TPicture::TLoad::TooLarge);
        EXPECT_TRUE(picture.Empty());
        EXPECT_TRUE(picture.Image().isNull());
        EXPECT_EQ(picture.DeclaredSize(), c.declared);
        EXPECT_EQ(picture.Bytes(), c.bytes);
        EXPECT_EQ(picture.Load(), TPicture::TLoad::TooLarge);
        EXPECT_FALSE(picture.LoadFromBytes(c.bytes));
    }
}

// A load names the longest side the picture is held at: a larger picture is decoded smaller,
// with its aspect, as PNG and as JPEG (libjpeg scaling as it decodes).
TEST(Picture, IsHeldAtTheSideItsLoadNames)
{
    QImage image(1200, 300, QImage::Format_RGB32);
    image.fill(qRgb(40, 150, 90));
    for (const QByteArray& bytes : {EncodeImage(image), hostile::JpegBytes(1200, 300, false), hostile::JpegBytes(1200, 300, true)}) {
        SCOPED_TRACE(TPicture::DetectFormat(bytes).toStdString());
        TPicture picture;
        ASSERT_EQ(picture.LoadKeepingBytes(bytes, 100), TPicture::TLoad::Shown);
        EXPECT_EQ(picture.Image().size(), QSize(100, 25));
        EXPECT_EQ(picture.DeclaredSize(), QSize(1200, 300));
        ASSERT_TRUE(picture.LoadFromBytes(bytes));
        EXPECT_EQ(picture.Image().size(), QSize(1200, 300));
    }
}

namespace {

// The picture averaged down to AHeld as the eye would: each held pixel the mean of the
// premultiplied pixels of the box it covers, [x * S / w, (x + 1) * S / w) of the source's span S
// (its size unless given), each source pixel by the part of it in the box; or with AWhole, each
// source pixel wholly in the box it begins in (source column x in held column x * w / W), as
// the pixels of an interlaced picture, which come in no order of rows, are averaged.
QImage BoxAverage(const QImage& AFull, const QSize& AHeld, bool AWhole = false, QSizeF ASpan = QSizeF())
{
    const QImage full = AFull.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage held(AHeld, QImage::Format_ARGB32_Premultiplied);
    if (!ASpan.isValid())
        ASpan = full.size();
    const double sx = ASpan.width() / AHeld.width(), sy = ASpan.height() / AHeld.height();
    // The part of source pixel p in [a, b).
    const auto part = [AWhole](int p, double a, double b) {
        return AWhole ? (p >= std::ceil(a) && p < std::ceil(b) ? 1.0 : 0.0)
                      : std::max(0.0, std::min<double>(p + 1, b) - std::max<double>(p, a));
    };
    for (int y = 0; y < AHeld.height(); ++y)
        for (int x = 0; x < AHeld.width(); ++x) {
            double s[5] = {};
            for (int v = static_cast<int>(y * sy); v < std::min<double>(full.height(), std::ceil((y + 1) * sy)); ++v)
                for (int u = static_cast<int>(x * sx); u < std::min<double>(full.width(), std::ceil((x + 1) * sx)); ++u) {
                    const double w = part(u, x * sx, (x + 1) * sx) * part(v, y * sy, (y + 1) * sy);
                    const QRgb p = full.pixel(u, v);
                    s[0] += w * qRed(p), s[1] += w * qGreen(p), s[2] += w * qBlue(p), s[3] += w * qAlpha(p), s[4] += w;
                }
            held.setPixel(x, y, qRgba(qRound(s[0] / s[4]), qRound(s[1] / s[4]), qRound(s[2] / s[4]), qRound(s[3] / s[4])));
        }
    return held;
}

// The largest difference of one channel between two premultiplied images of one size.
int LargestDifference(const QImage& A, const QImage& B)
{
    const QImage a = A.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = B.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// A picture with something in every pixel: diagonal stripes of colour, fine lines across, and
// (where the format has it) alpha from clear to opaque, its clear pixels bright red.
QImage Busy(int AWidth, int AHeight, QImage::Format AFormat)
{
    QImage image(AWidth, AHeight, QImage::Format_ARGB32);
    for (int y = 0; y < AHeight; ++y)
        for (int x = 0; x < AWidth; ++x) {
            const int alpha = (x * 7 + y * 3) % 256;
            image.setPixel(x, y, alpha < 40 ? qRgba(255, 0, 0, 0)
                                            : qRgba((x + y) * 5 % 256, y % 7 == 0 ? 255 : x % 200, (x * y) % 251, alpha));
        }
    if (AFormat == QImage::Format_Indexed8) {
        // A palette of 200 colours, some of them clear.
        QImage indexed(AWidth, AHeight, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 200; ++i)
            table.push_back(qRgba(i * 3 % 256, 255 - i, i * 11 % 256, i % 5 == 0 ? 0 : 255));
        indexed.setColorTable(table);
        for (int y = 0; y < AHeight; ++y)
            for (int x = 0; x < AWidth; ++x)
                indexed.setPixel(x, y, static_cast<uint>((x / 3 + y * 7) % 200));
        return indexed;
    }
    return image.convertToFormat(AFormat);
}

} // namespace

// A PNG larger than it is held is averaged down to the held size without the full-size image,
// whatever the kind of PNG: the same picture as the mean of the full one over each held pixel,
// colours of clear pixels not bleeding into the rest. A PNG that breaks off shows nothing.
TEST(Picture, ALargePngIsAveragedDownFromEveryKindOfPng)
{
    struct TCase {
        const char* Name;
        QImage::Format Format;
        QSize Full;
        int Depth = 8;  // written by libpng at this depth, interlaced or not, unless 0
        bool Interlaced = false;
    };
    const TCase cases[] = {
        {"RGBA", QImage::Format_ARGB32, {1237, 611}, 0},
        {"RGB", QImage::Format_RGB32, {611, 1237}, 0},
        {"grey", QImage::Format_Grayscale8, {999, 1000}, 0},
        {"palette with clear colours", QImage::Format_Indexed8, {1500, 301}, 0},
        {"one bit", QImage::Format_Mono, {700, 700}, 0},
        // Averaged down pass by pass, and from 16 bits a channel, instead of decoded whole.
        {"RGBA interlaced", QImage::Format_ARGB32, {1237, 611}, 8, true},
        {"palette interlaced", QImage::Format_Indexed8, {1500, 301}, 8, true},
        {"grey of 16 bits interlaced", QImage::Format_Grayscale16, {999, 1000}, 16, true},
        {"RGB of 16 bits", QImage::Format_RGB32, {611, 1237}, 16, false},
        {"RGBA of 16 bits interlaced, small", QImage::Format_ARGB32, {211, 67}, 16, true},
        // Narrow ones, read in runs of rows.
        {"one bit, narrow and tall", QImage::Format_Mono, {7, 5000}, 0},
        {"palette with clear colours, narrow", QImage::Format_Indexed8, {64, 700}, 0},
        {"RGBA of 16 bits, narrow", QImage::Format_ARGB32, {40, 3001}, 16, false},
    };
    // What a person looks at: each kind held (left) beside the mean of the full picture.
    QImage sheet(220, 110 * static_cast<int>(std::size(cases)), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    int top = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage full = Busy(c.Full.width(), c.Full.height(), c.Format);
        const QByteArray png = c.Depth ? hostile::WritePng(full, c.Depth, c.Interlaced) : EncodeImage(full);
        ASSERT_FALSE(png.isEmpty());
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png));
        TPicture picture;
        ASSERT_EQ(picture.LoadKeepingBytes(png, 100), TPicture::TLoad::Shown);
        const QSize held = picture.Image().size();
        EXPECT_EQ(std::max(held.width(), held.height()), std::min(100, std::max(c.Full.width(), c.Full.height())));
        const QImage mean = BoxAverage(decoded, held, c.Interlaced);
        EXPECT_LE(LargestDifference(picture.Image(), mean), 1);
        EXPECT_EQ(picture.Image().hasAlphaChannel(), decoded.hasAlphaChannel());
        sheetPainter.drawImage(5, top + 5, picture.Image());
        sheetPainter.drawImage(115, top + 5, mean);
        top += 110;

        for (const qsizetype cut : {png.size() / 2, png.size() - 20}) {
            TPicture broken;
            EXPECT_EQ(broken.LoadKeepingBytes(png.left(cut), 100), TPicture::TLoad::NoPicture);
            EXPECT_TRUE(broken.Image().isNull());
            EXPECT_EQ(broken.Bytes(), png.left(cut));
        }
    }
    sheetPainter.end();
    EXPECT_TRUE(testutil::SaveScreenshot(sheet, QStringLiteral("png-averaged-down")));
}

namespace {

const QByteArray& TextChunkDeclaring18Gb()
{
    static const QByteArray bytes = [] {
        QFile file(testutil::DataPath(QStringLiteral("fuzz/picture/png-text-chunk-declares-1.8gb.png")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// The bytes with the big-endian 32-bit value at AAt replaced.
QByteArray WithBe32(QByteArray ABytes, qsizetype AAt, quint32 AValue)
{
    for (int k = 0; k < 4; ++k)
        ABytes[AAt + k] = static_cast<char>((AValue >> (24 - 8 * k)) & 0xFF);
    return ABytes;
}

// The PNG with its header's depth, colour type and interlace replaced (its check sum made to
// match): only what the header declares changes, for costs told from it.
QByteArray PngHeaderSaying(const QByteArray& APng, int ADepth, int AColour, bool AInterlaced)
{
    QByteArray png = APng;
    png[24] = static_cast<char>(ADepth);
    png[25] = static_cast<char>(AColour);
    png[28] = static_cast<char>(AInterlaced ? 1 : 0);
    return WithBe32(png, 29, hostile::Crc32(png.constData() + 12, 17));
}

} // namespace

// Bytes whose chunk, segment, block or size declares more than the bytes that follow are
// damaged, told from the bytes alone: no decoder sees them, so none allocates what they
// declare. The 57-byte PNG whose text chunk declares 1.8 GB took 12.5 s and 1.86 GB in the
// image reader's size query alone.
TEST(Picture, BytesDeclaringMoreThanTheyHoldAreDamagedBeforeAnyDecoderRuns)
{
    const QByteArray png = QtEncoded("PNG");
    const QByteArray bmp = QtEncoded("BMP");
    // The image's flags: a palette of its own of 256 colours.
    QByteArray gifPalettePastEnd = GifBytes;
    gifPalettePastEnd[gifPalettePastEnd.indexOf(QByteArray::fromHex("2c00000000")) + 9] = static_cast<char>(0x87);
    QByteArray bmpRowsMissing = bmp;
    bmpRowsMissing[18] = static_cast<char>(0xE8);  // 1000 pixels wide, 1000 high
    bmpRowsMissing[19] = 3;
    bmpRowsMissing[22] = static_cast<char>(0xE8);
    bmpRowsMissing[23] = 3;
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"png text chunk of 1.8 GB in 57 bytes", TextChunkDeclaring18Gb()},
        {"png image data chunk past the end", WithBe32(png, png.indexOf("IDAT") - 4, 0x7FFF0000)},
        {"jpeg comment segment past the end", QByteArray("\xff\xd8\xff\xfe\xff\xf0 a comment", 16)},
        {"jpeg cut in its frame header", hostile::JpegBytes(16, 16, false).left(160)},
        {"gif palette of its image past the end", gifPalettePastEnd},
        {"bmp of fewer rows than it declares", bmpRowsMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(c.Bytes.isEmpty());
        EXPECT_TRUE(ReadPictureLayout(c.Bytes).Damaged);
        const TPicture::TDecodeCost cost = TPicture::DecodeCost(c.Bytes);
        EXPECT_EQ(cost.Verdict, TPicture::TLoad::NoPicture);
        EXPECT_EQ(TPicture::DecodeMegabytes(c.Bytes), 1);
        TPicture picture;
        EXPECT_EQ(picture.LoadKeepingBytes(c.Bytes), TPicture::TLoad::NoPicture);
        EXPECT_TRUE(picture.Empty());
        EXPECT_EQ(picture.Bytes(), c.Bytes);
        EXPECT_FALSE(picture.LoadFromBytes(c.Bytes));
    }
}

// What decoding costs is told from what the bytes declare, before any decoder runs: a GIF's
// screen, a BMP's size, an interlaced or 16-bit PNG count the memory and work of their whole
// decoding, and a JPEG of more scans than any encoder writes is refused (each extra scan
// makes libjpeg go over every coefficient again).
TEST(Picture, ItsCostIsToldFromWhatTheBytesDeclare)
{
    constexpr int side = 8000, held = 1024;
    constexpr qint64 full = static_cast<qint64>(side) * side;
    const QByteArray png8000 = hostile::PngDeclaring(QtEncoded("PNG"), side, side);
    const auto cost = [](const QByteArray& bytes) { return TPicture::DecodeCost(bytes, held); };

    // A GIF's screen and a run-length coded BMP composed and averaged down a row at a time:
    // the held image and rows, never the full picture, but every pixel of it made and summed.
    const TPicture::TDecodeCost gif = cost(hostile::GifDeclaringScreen(GifBytes, side, side));
    const TPicture::TDecodeCost bmp = cost(hostile::Rle8Bmp(side, side));
    for (const auto& c : {gif, bmp}) {
        EXPECT_EQ(c.Verdict, TPicture::TLoad::Shown);
        EXPECT_EQ(c.HeldBytes, static_cast<qint64>(held) * held * 4);
        EXPECT_LT(c.PeakBytes, c.HeldBytes + side * 64);
        EXPECT_GE(c.Work, full);
    }
    // Averaged down pass by pass into sums of the held size, never the full image; but every
    // pixel is inflated and summed, and 16 bits a channel inflate twice the bytes.
    const TPicture::TDecodeCost plain = cost(PngHeaderSaying(png8000, 8, 6, false));
    const TPicture::TDecodeCost interlaced = cost(PngHeaderSaying(png8000, 8, 6, true));
    const TPicture::TDecodeCost deep = cost(PngHeaderSaying(png8000, 16, 6, false));
    for (const auto& c : {plain, interlaced, deep}) {
        EXPECT_EQ(c.Verdict, TPicture::TLoad::Shown);
        EXPECT_LT(c.PeakBytes, full);
        EXPECT_GE(c.Work, full);
    }
    EXPECT_GT(interlaced.Work, plain.Work);
    EXPECT_GT(interlaced.PeakBytes, plain.PeakBytes);
    EXPECT_GT(deep.Work, plain.Work);

    // A progressive JPEG's scans: a few hundred more than it needs are no encoder's.
    const QByteArray progressive = hostile::JpegBytes(64, 64, true);
    const QByteArray manyScans = hostile::JpegWithExtraScans(progressive, 100);
    const QByteArray tooManyScans = hostile::JpegWithExtraScans(progressive, TPicture::MaxJpegScans);
    EXPECT_GT(cost(manyScans).Work, cost(progressive).Work);
    TPicture picture;
    EXPECT_EQ(picture.LoadKeepingBytes(manyScans, held), TPicture::TLoad::Shown);
    EXPECT_EQ(cost(tooManyScans).Verdict, TPicture::TLoad::TooLarge);
    EXPECT_EQ(cost(tooManyScans).Refusal, TPicture::TRefusal::Scans);
    EXPECT_EQ(picture.LoadKeepingBytes(tooManyScans, held), TPicture::TLoad::TooLarge);
    EXPECT_EQ(picture.Refusal(), TPicture::TRefusal::Scans);
    EXPECT_EQ(picture.Bytes(), tooManyScans);
    EXPECT_EQ(picture.DeclaredSize(), QSize(64, 64));
}

// Headers declaring the largest sizes their formats can write cost more than every limit, not
// a number that wrapped around (a BMP and a PNG of 2^31 - 1 pixels a side, found by fuzzing).
TEST(Picture, TheLargestDeclaredSizesCostMostNeverAWrappedNumber)
{
    constexpr quint32 most = 0x7FFFFFFF;
    QByteArray bmp = hostile::Rle8Bmp(8, 8);
    for (const int at : {18, 22})
        for (int k = 0; k < 4; ++k)
            bmp[at + k] = static_cast<char>((most >> (8 * k)) & 0xFF);
    const QByteArray png = PngHeaderSaying(hostile::PngDeclaring(QtEncoded("PNG"), most, most), 16, 6, true);
    for (const QByteArray& bytes : {bmp, png}) {
        SCOPED_TRACE(bytes.left(4).toHex().toStdString());
        ASSERT_EQ(ReadPictureLayout(bytes).Size, QSize(most, most));
        const TPicture::TDecodeCost cost = TPicture::DecodeCost(bytes, 1024);
        EXPECT_EQ(cost.Verdict, TPicture::TLoad::TooLarge);
        EXPECT_EQ(cost.Refusal, TPicture::TRefusal::Pixels);
        EXPECT_GE(cost.Work, qint64(1) << 40);
        EXPECT_GT(cost.HeldBytes, 0);
        // libpng's rows of 2^31 pixels; a BMP's rows come in parts.
        EXPECT_GT(cost.PeakBytes, bytes == png ? qint64(TPicture::MaxDecodeMegabytes) << 20 : cost.HeldBytes);
    }
}

// What a picture's cost says it holds once decoded is what its image takes, whatever the
// format and kind, held whole or averaged down, in its own aspect or drawn in another (the
// plan of a drawing's decoding tells the size drawn, not the aspect kept); its decoding takes
// at least that.
TEST(Picture, ItsCostHoldsWhatTheHeldImageTakes)
{
    const QImage busy = Busy(60, 45, QImage::Format_ARGB32);
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"png one bit", EncodeImage(Busy(60, 45, QImage::Format_Mono))},
        {"png palette", EncodeImage(Busy(60, 45, QImage::Format_Indexed8))},
        {"png grey", EncodeImage(Busy(60, 45, QImage::Format_Grayscale8))},
        {"png rgb", EncodeImage(Busy(60, 45, QImage::Format_RGB32))},
        {"png rgba", EncodeImage(busy)},
        {"png rgba of 16 bits", hostile::WritePng(busy, 16, false)},
        {"png grey of 16 bits interlaced", hostile::WritePng(Busy(60, 45, QImage::Format_Grayscale16), 16, true)},
        {"bmp one bit", EncodeImage(Busy(60, 45, QImage::Format_Mono), "BMP")},
        {"bmp palette", EncodeImage(Busy(60, 45, QImage::Format_Indexed8), "BMP")},
        {"bmp rgb", EncodeImage(Busy(60, 45, QImage::Format_RGB32), "BMP")},
        {"bmp run-length coded", hostile::Rle8Bmp(60, 45)},
        {"gif", GifBytes},
        {"gif of a larger screen", hostile::GifDeclaringScreen(GifBytes, 60, 45)},
        {"jpeg", hostile::JpegBytes(60, 45, false)},
        {"jpeg progressive", hostile::JpegBytes(60, 45, true)},
        {"jpeg cmyk", EncodeJpeg(16, 8, JCS_CMYK, RedBlueSamples(4, {255, 0, 0, 255}, {0, 0, 255, 255}))},
    };
    for (const auto& c : cases)
        for (const int side : {0, 20, 7}) {
            SCOPED_TRACE(std::string(c.Name) + " held at " + std::to_string(side));
            ASSERT_FALSE(c.Bytes.isEmpty());
            const TPicture::TDecodeCost cost = TPicture::DecodeCost(c.Bytes, side);
            ASSERT_EQ(cost.Verdict, TPicture::TLoad::Shown);
            TPicture picture;
            ASSERT_EQ(picture.LoadKeepingBytes(c.Bytes, side), TPicture::TLoad::Shown);
            EXPECT_EQ(cost.HeldBytes, picture.Image().sizeInBytes()) << picture.Image().format();
            EXPECT_GE(cost.PeakBytes, cost.HeldBytes);
            EXPECT_GT(cost.Work, 0);
        }
    for (const auto& c : cases)
        for (const QSize drawn : {QSize(59, 4), QSize(9, 40), QSize(30, 30)}) {
            SCOPED_TRACE(std::string(c.Name) + " drawn " + SizeText(drawn));
            TPicture picture;
            ASSERT_EQ(picture.TakeBytes(c.Bytes), TPicture::TLoad::Shown);
            const QImage image = picture.ImageFor(drawn, true);
            const QSize held = drawn.boundedTo(picture.DeclaredSize());
            ASSERT_EQ(image.size(), held);
            const TPicture::TDecodeCost cost =
                PlanDecode(ReadPictureLayout(c.Bytes), picture.Format(), std::max(held.width(), held.height()), held).Cost;
            EXPECT_EQ(cost.HeldBytes, image.sizeInBytes()) << image.format();
            EXPECT_GE(cost.PeakBytes, cost.HeldBytes);
        }
    // An interlaced picture drawn taller than its aspect sums each pixel of the size drawn.
    const QByteArray interlaced = hostile::WritePng(Busy(240, 40, QImage::Format_RGB32), 8, true);
    const TPicture::TDecodeCost tall = PlanDecode(ReadPictureLayout(interlaced), QStringLiteral("png"), 40, QSize(40, 40)).Cost;
    EXPECT_EQ(tall.HeldBytes, 40 * 40 * 4);
    EXPECT_GE(tall.PeakBytes, tall.HeldBytes + 40 * 40 * 4 * 2);
}

// A camera photo of more than a hundred million pixels is shown: a sequential JPEG is decoded
// at an eighth by libjpeg, needing an eighth-size image and no more.
TEST(Picture, ACameraPhotoOfMoreThanAHundredMillionPixelsIsShown)
{
    constexpr int width = 12000, height = 9000;
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[3 * x] = x < width / 2 ? 200 : 20;
        row[3 * x + 1] = 120;
        row[3 * x + 2] = x < width / 2 ? 20 : 200;
    }
    const QByteArray photo = hostile::WriteJpeg(
        width, height, JCS_RGB, [](jpeg_compress_struct& cinfo) { jpeg_set_quality(&cinfo, 10, TRUE); },
        [&row](JDIMENSION) { return row.data(); });
    const TPicture::TDecodeCost cost = TPicture::DecodeCost(photo, 1024);
    EXPECT_EQ(cost.Verdict, TPicture::TLoad::Shown);
    EXPECT_LT(cost.PeakBytes, 32LL << 20);
    TPicture picture;
    ASSERT_EQ(picture.LoadKeepingBytes(photo, 1024), TPicture::TLoad::Shown);
    EXPECT_EQ(picture.Image().size(), QSize(1024, 768));
    EXPECT_EQ(picture.DeclaredSize(), QSize(width, height));
    EXPECT_TRUE(Near(picture.Image().pixel(100, 400), qRgb(200, 120, 20)));
    EXPECT_TRUE(Near(picture.Image().pixel(900, 400), qRgb(20, 120, 200)));
}

// A decoding is stopped by the clock: past its limit of processor time, whether reached
// before the decoder runs or halfway (between rows of the picture, or of the scans of a
// progressive JPEG, or bands of rows of a BMP or of a GIF's screen, or blocks of a GIF's
// image data, or runs of a narrow PNG's rows), it gives up at once: no image, the bytes kept, the picture "too slow"
// from then on and never decoded again. The limit is processor time, so a row that burns it
// makes the test the same on any machine.
TEST(Picture, ADecodingPastItsTimeIsStoppedAndNotTriedAgain)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(qRgb(40, 150, 90));
    // BMP and GIF rows are looked between in bands of 65,536 pixels: taller pictures.
    QImage tall(300, 2000, QImage::Format_RGB32);
    tall.fill(qRgb(40, 150, 90));
    hostile::TGifParts interlaced;
    interlaced.ScreenWidth = interlaced.Width = 300;
    interlaced.ScreenHeight = interlaced.Height = 2000;
    interlaced.Global = {qRgb(40, 150, 90)};
    interlaced.Interlaced = true;
    const struct {
        const char* Name;
        QByteArray Bytes;
        QSize Size = {300, 200};
    } cases[] = {
        {"png", EncodeImage(image)},
        {"png interlaced", hostile::WritePng(image, 8, true)},
        {"jpeg", hostile::JpegBytes(300, 200, false)},
        {"jpeg progressive", hostile::JpegBytes(300, 200, true)},
        {"bmp", EncodeImage(tall, "BMP"), tall.size()},
        {"bmp run-length coded", hostile::Rle8Bmp(300, 2000), tall.size()},
        {"gif", hostile::GifDeclaringScreen(GifBytes, 300, 2000), tall.size()},
        {"gif interlaced", hostile::WriteGif(interlaced), tall.size()},
        // Every row inside one call of giflib, and rows read in runs.
        {"gif of clear codes", hostile::ClearCodesGif(400), QSize(1, 1)},
        {"png of one column", hostile::TallOneBitPng(300'000), QSize(1, 300'000)},
    };
    constexpr qint64 limit = 50'000'000;
    static int rows = 0;
    static bool burn = false;
    struct THook {
        qint64 Saved = TPicture::DecodeTimeLimitNs();
        THook()
        {
            TPicture::DecodeTimeLimitNs() = limit;
            PictureRowHookForTests = [] {
                if (++rows == 5 && burn)
                    for (const qint64 from = TDecodeControl::ThreadNs(); TDecodeControl::ThreadNs() - from < limit + limit / 5;) {
                    }
            };
        }
        ~THook()
        {
            PictureRowHookForTests = nullptr;
            TPicture::DecodeTimeLimitNs() = Saved;
        }
    } hook;
    for (const auto& c : cases)
        for (const bool before : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (before ? " before" : " halfway"));
            rows = 0;
            burn = !before;
            TPicture::DecodeTimeLimitNs() = before ? 1 : limit;
            TPicture picture;
            EXPECT_EQ(picture.LoadKeepingBytes(c.Bytes, 100), TPicture::TLoad::TooSlow);
            EXPECT_TRUE(picture.Image().isNull());
            EXPECT_TRUE(picture.Empty());
            EXPECT_EQ(picture.Bytes(), c.Bytes);
            EXPECT_EQ(picture.DeclaredSize(), c.Size);
            if (!before) {
                EXPECT_GE(rows, 5);
            }
            // Not tried again, even with time to spare.
            TPicture::DecodeTimeLimitNs() = limit;
            const int seen = rows;
            EXPECT_TRUE(picture.ImageFor(QSize(50, 50), true).isNull());
            EXPECT_EQ(rows, seen);
            // The same bytes taken anew decode (with time for any machine).
            burn = false;
            TPicture::DecodeTimeLimitNs() = hook.Saved;
            TPicture fresh;
            EXPECT_EQ(fresh.LoadKeepingBytes(c.Bytes, 100), TPicture::TLoad::Shown);
        }
}

namespace {

QByteArray CorpusPicture(const char* AName)
{
    QFile file(testutil::DataPath(QStringLiteral("fuzz/picture/%1").arg(QLatin1String(AName))));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName;
    return file.readAll();
}

// Counts the looks a decoding takes between its rows and blocks of image data, and gives it
// time enough for any machine: what is checked is how much work it does, not how fast.
struct TLookCount {
    static inline int Looks = 0;
    qint64 SavedLimit = TPicture::DecodeTimeLimitNs();
    TLookCount()
    {
        Looks = 0;
        TPicture::DecodeTimeLimitNs() = qint64(600) * 1'000'000'000;
        PictureRowHookForTests = [] { ++Looks; };
    }
    ~TLookCount()
    {
        PictureRowHookForTests = nullptr;
        TPicture::DecodeTimeLimitNs() = SavedLimit;
    }
};

}  // namespace

// Shapes whose decoding paid far more than their pixels: a PNG of 16 rows followed by a
// gigabyte of inflated zeros in its image data (nothing after its last row is inflated: a
// handful of blocks are read, not the 128 of the whole megabyte), a BMP of one column and 30
// million rows (decoded, held at the side its load names), and a valid PNG wider than a
// million pixels, which is judged by its real size.
TEST(Picture, WorkPastTheLastRowOrPerNarrowRowIsNotPaid)
{
    {
        SCOPED_TRACE("png with a gigabyte after its rows");
        TLookCount looks;
        const QByteArray png = CorpusPicture("png-16px-image-data-inflates-1gib.png");
        TPicture picture;
        ASSERT_EQ(picture.LoadKeepingBytes(png), TPicture::TLoad::Shown);
        EXPECT_EQ(picture.Image().size(), QSize(16, 16));
        EXPECT_LT(TLookCount::Looks, 40);
    }
    {
        SCOPED_TRACE("bmp of 1 x 30,000,000");
        TLookCount looks;
        const QByteArray bmp = CorpusPicture("bmp-64-bytes-declares-1x30000000.bmp");
        ASSERT_EQ(ReadPictureLayout(bmp).Size, QSize(1, 30'000'000));
        TPicture picture;
        ASSERT_EQ(picture.LoadKeepingBytes(bmp, 256), TPicture::TLoad::Shown);
        EXPECT_EQ(picture.Image().size(), QSize(1, 256));
        // Its runs end at once: no pixel is written.
        EXPECT_EQ(qAlpha(picture.Image().pixel(0, 128)), 0);
        // Bands of rows, not a look a row.
        EXPECT_LT(TLookCount::Looks, 1000);
    }
    {
        SCOPED_TRACE("png 2,000,000 pixels wide");
        QImage wide(2'000'000, 3, QImage::Format_Grayscale8);
        wide.fill(Qt::white);
        const QByteArray png = hostile::WritePng(wide, 8, false);
        ASSERT_EQ(ReadPictureLayout(png).Size, QSize(2'000'000, 3));
        TPicture picture;
        ASSERT_EQ(picture.LoadKeepingBytes(png, 1000), TPicture::TLoad::Shown);
        EXPECT_EQ(picture.Image().width(), 1000);
    }
}


// A small picture drawn smaller (96 x 64 drawn at 80 x 53, as an image bar) is resampled once,
// not held at a step above the size and scaled again: as close to a direct resize of its source
// as a drawing can be. Detailed pictures (noise, fine stripes) show a second resampling most.
TEST(PictureCache, ASmallPictureDrawnSmallerIsResampledOnce)
{
    TPictureCache::Instance().Clear();
    QImage noise(96, 64, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, qRgb(seed >> 24, (seed >> 16) & 255, (seed >> 8) & 255));
        }
    QImage stripes(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x / 2 + y / 3) % 2 ? qRgb(250, 240, 20) : qRgb(10, 30, 160));
    for (const QImage& source : {noise, stripes}) {
        TPicture picture;
        ASSERT_EQ(picture.TakeBytes(EncodeImage(source)), TPicture::TLoad::Shown);
        const QImage drawn = picture.ImageFor(QSize(80, 53), true).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), QSize(80, 53));
        EXPECT_GE(testutil::Psnr(drawn, testutil::AreaResize(source, QSize(80, 53))), 40.0);
    }
}

// Decoded images live in one cache bounded in memory: a picture is held at the step above the
// size it is drawn at, never above its own size; the least recently drawn leave first once the
// cache is full and are decoded again when drawn; a picture's images leave with its last copy.
TEST(PictureCache, HoldsEachSizeDrawnWithinItsCapacity)
{
    TPictureCache& cache = TPictureCache::Instance();
    const qint64 saved = cache.Capacity();
    cache.Clear();
    EXPECT_EQ(TPicture::HeldSideFor(1), 16);
    EXPECT_EQ(TPicture::HeldSideFor(100), 128);
    EXPECT_EQ(TPicture::HeldSideFor(129), 182);
    EXPECT_EQ(TPicture::HeldSideFor(1000), 1024);
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(qRgb(200, 60, 30));
    std::vector<TPicture> pictures(6);
    for (size_t i = 0; i < pictures.size(); ++i) {
        photo.setPixel(0, 0, qRgb(static_cast<int>(i), 0, 0));
        ASSERT_EQ(pictures[i].TakeBytes(EncodeImage(photo)), TPicture::TLoad::Shown);
    }
    EXPECT_EQ(cache.Count(), 0) << "taking bytes decoded them";
    // Held at the size drawn itself: one resampling of the source, as sharp as a direct resize.
    const QImage drawn = pictures[0].ImageFor(QSize(100, 75), true);
    EXPECT_EQ(drawn.size(), QSize(100, 75));
    EXPECT_TRUE(pictures[0].ReadyFor(QSize(90, 68))) << "an image a little larger does not serve meanwhile";
    EXPECT_FALSE(pictures[0].ReadyFor(QSize(400, 300)));
    EXPECT_EQ(pictures[0].ImageFor(QSize(5000, 5000), true).size(), QSize(800, 600));
    EXPECT_EQ(cache.Count(), 2);
    // Room for three images of 100 x 75: drawing six keeps the last three.
    cache.SetCapacity(3 * 100 * 75 * 4);
    EXPECT_EQ(cache.Count(), 1);
    for (const TPicture& p : pictures)
        EXPECT_FALSE(p.ImageFor(QSize(100, 75), true).isNull());
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_LE(cache.HeldBytes(), 3 * 100 * 75 * 4);
    EXPECT_FALSE(pictures[0].ReadyFor(QSize(100, 75)));
    EXPECT_TRUE(pictures[5].ReadyFor(QSize(100, 75)));
    // Asked without waiting, a picture not held comes from a worker.
    EXPECT_TRUE(pictures[0].ImageFor(QSize(100, 75), false).isNull());
    cache.WaitForDecodings();
    EXPECT_TRUE(pictures[0].ReadyFor(QSize(100, 75)));
    pictures.clear();
    EXPECT_EQ(cache.Count(), 0);
    cache.SetCapacity(saved);
}

// A PNG's text under a key is read from its chunks without decoding the picture: plain,
// compressed and international ones; none after the image data, none of another key, and none
// from a compressed text that does not inflate.
TEST(Picture, APngTextIsReadFromItsChunks)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString longText = QString(300, QLatin1Char('x'));
    image.setText(QStringLiteral("Short"), QStringLiteral("plain"));
    image.setText(QStringLiteral("Long"), longText);
    image.setText(QStringLiteral("Wide"), QStringLiteral("gr\u00fc\u00dfe \u4e16\u754c"));
    const QByteArray png = EncodeImage(image);
    EXPECT_EQ(PngText(png, "Short"), QStringLiteral("plain"));
    EXPECT_EQ(PngText(png, "Long"), longText);
    EXPECT_EQ(PngText(png, "Wide"), QStringLiteral("gr\u00fc\u00dfe \u4e16\u754c"));
    EXPECT_TRUE(PngText(png, "Missing").isEmpty());
    EXPECT_TRUE(PngText(EncodeImage(image, "BMP"), "Short").isEmpty());
    // A chunk after the image data is not read; nor is a compressed text that is no deflate.
    const auto chunk = hostile::PngChunk;
    const qsizetype end = png.lastIndexOf("IEND") - 4;
    EXPECT_TRUE(PngText(png.left(end) + chunk("tEXt", QByteArray("After\0late", 10)) + png.mid(end), "After").isEmpty());
    const QByteArray broken = png.left(33) + chunk("zTXt", QByteArray("Bad\0\0not deflate", 17)) + png.mid(33);
    EXPECT_TRUE(PngText(broken, "Bad").isEmpty());
    EXPECT_EQ(PngText(broken, "Short"), QStringLiteral("plain"));
}

// The text under a key is bounded at MaxPngTextBytes in every form a chunk stores it in:
// plain, compressed, international plain or compressed. A text of that length is read whole;
// one byte more and it is none.
TEST(Picture, APngTextIsBoundedInEveryForm)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QByteArray png = EncodeImage(image);
    const struct {
        const char* Type;
        bool Compressed;
    } forms[] = {{"tEXt", false}, {"zTXt", true}, {"iTXt", false}, {"iTXt", true}};
    for (const qsizetype length : {MaxPngTextBytes, MaxPngTextBytes + 1}) {
        const qsizetype expected = length <= MaxPngTextBytes ? length : 0;
        const QByteArray text(length, 'A');
        const QByteArray deflated = hostile::Deflated(text);
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(form.Type) + (form.Compressed ? " compressed, " : ", ") + std::to_string(length));
            const QByteArray bytes = hostile::PngWithChunks(
                png, hostile::PngTextChunk(form.Type, "Key", form.Compressed ? deflated : text, form.Compressed));
            EXPECT_EQ(PngTextBytes(bytes, "Key").size(), expected);
            if (form.Type == std::string("tEXt")) {
                EXPECT_EQ(PngText(bytes, "Key").size(), expected);
            }
        }
    }
}

// A PNG's text chunks are passed over by its decoder: none is inflated (libpng holds no more
// for ten texts of 7.9 MB each than for none), and the image, also the one the cache keeps,
// carries no text. The texts are still there to be read by their key.
TEST(Picture, APngDecodesWithoutReadingItsTexts)
{
    const QByteArray texts = hostile::PngWithCompressedTexts(10, 7'900'000);
    QImage pixel(1, 1, QImage::Format_Grayscale8);
    pixel.fill(128);
    const QByteArray plain = hostile::WritePng(pixel, 8, false);
    QImage image;
    qint64 plainPeak = 0, textsPeak = 0;
    ASSERT_EQ(DecodePngScaled(plain, QSize(1, 1), QSize(1, 1), image, nullptr, &plainPeak), TPngDecode::Decoded);
    ASSERT_EQ(DecodePngScaled(texts, QSize(1, 1), QSize(1, 1), image, nullptr, &textsPeak), TPngDecode::Decoded);
    EXPECT_GT(plainPeak, 0);
    EXPECT_LE(textsPeak, plainPeak + 4096) << "libpng held " << textsPeak << " bytes";
    EXPECT_TRUE(image.textKeys().isEmpty());
    EXPECT_EQ(qGray(image.pixel(0, 0)), 128);

    TPicture picture;
    ASSERT_EQ(picture.LoadKeepingBytes(texts), TPicture::TLoad::Shown);
    EXPECT_TRUE(picture.Image().textKeys().isEmpty());
    EXPECT_TRUE(picture.ImageFor(QSize(1, 1), true).textKeys().isEmpty());
    EXPECT_EQ(PngTextBytes(texts, "k009").size(), 7'900'000);
}

namespace {

// Holds the decodings on workers right before they decode, until let go, on AThreads workers;
// counts those that began.
struct THeldDecodings {
    std::atomic<bool> Held{true};
    std::atomic<int> Began{0};
    const int SavedThreads = TPictureCache::Pool().maxThreadCount();
    explicit THeldDecodings(int AThreads)
    {
        TPictureCache::Pool().setMaxThreadCount(AThreads);
        TPictureCache::DecodeHook() = [this] {
            ++Began;
            while (Held)
                QThread::msleep(1);
        };
    }
    ~THeldDecodings()
    {
        LetGo();
        TPictureCache::Instance().WaitForDecodings();
        TPictureCache::DecodeHook() = nullptr;
        TPictureCache::Pool().setMaxThreadCount(SavedThreads);
    }
    THeldDecodings(const THeldDecodings&) = delete;
    THeldDecodings& operator=(const THeldDecodings&) = delete;
    void LetGo() { Held = false; }
    void WaitUntilBegun(int ACount) const
    {
        while (Began < ACount)
            QThread::msleep(1);
    }
};

// ACount distinct pictures of ASide x ASide, taken (not decoded).
std::vector<TPicture> DistinctPictures(int ACount, int ASide = 200)
{
    std::vector<TPicture> pictures(static_cast<size_t>(ACount));
    for (int i = 0; i < ACount; ++i) {
        QImage image(ASide, ASide, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 360 / ACount, 200, 200));
        EXPECT_EQ(pictures[static_cast<size_t>(i)].TakeBytes(EncodeImage(image)), TPicture::TLoad::Shown);
    }
    return pictures;
}

}  // namespace

// What a view asks in a frame replaces what it asked in the frame before: a decoding still
// queued for a picture the new frame does not draw never starts, and one the frame draws again
// goes on. A decoding two viewers want goes on while one of them does; once none does, the
// running one stops and leaves no image behind, and its picture is not taken for a failed one.
TEST(PictureCache, ADecodingRunsWhileSomeoneWantsItsImage)
{
    TPictureCache& cache = TPictureCache::Instance();
    cache.Clear();
    const QSize drawn(100, 100);
    {
        std::vector<TPicture> pictures = DistinctPictures(3);
        THeldDecodings held(1);
        TPictureRequester view;
        view.BeginFrame();
        for (const TPicture& p : pictures)
            EXPECT_TRUE(p.ImageFor(drawn, false, nullptr, &view).isNull());
        view.EndFrame();
        held.WaitUntilBegun(1);
        EXPECT_EQ(cache.Decodings(), 3);
        view.BeginFrame();
        pictures[0].ImageFor(drawn, false, nullptr, &view);
        view.EndFrame();
        EXPECT_EQ(cache.Decodings(), 1);
        held.LetGo();
        cache.WaitForDecodings();
        EXPECT_EQ(held.Began.load(), 1) << "a picture no longer drawn was decoded";
        EXPECT_TRUE(pictures[0].ReadyFor(drawn));
        EXPECT_FALSE(pictures[1].ReadyFor(drawn));
        EXPECT_FALSE(pictures[2].ReadyFor(drawn));
    }
    cache.Clear();
    {
        std::vector<TPicture> pictures = DistinctPictures(2);
        THeldDecodings held(1);
        TPictureRequester chart;
        TPictureRequester preview;
        pictures[0].ImageFor(drawn, false, nullptr, &chart);
        pictures[0].ImageFor(drawn, false, nullptr, &preview);
        pictures[1].ImageFor(drawn, false, nullptr, &chart);
        held.WaitUntilBegun(1);
        chart.Release();
        EXPECT_EQ(cache.Decodings(), 1) << "the preview still wants the first";
        preview.Release();
        EXPECT_EQ(cache.Decodings(), 0);
        held.LetGo();
        cache.WaitForDecodings();
        QCoreApplication::processEvents();
        EXPECT_EQ(held.Began.load(), 1);
        EXPECT_EQ(cache.Count(), 0) << "a decoding let go left its image";
        EXPECT_EQ(pictures[0].Load(), TPicture::TLoad::Shown);
        // Asked again, it decodes.
        pictures[0].ImageFor(drawn, false);
        cache.WaitForDecodings();
        EXPECT_TRUE(pictures[0].ReadyFor(drawn));
    }
}

// A decoding that waits for memory waits in the cache's queue, not on a worker: with room for
// one decoding at a time, one worker is busy and the others are free for what else runs.
TEST(PictureCache, ADecodingWaitingForMemoryHoldsNoWorker)
{
    TPictureCache& cache = TPictureCache::Instance();
    cache.Clear();
    const int saved = cache.DecodeMemory();
    {
        // Each takes 4 MB held at its own size: with a bound of 2 MB each runs alone.
        std::vector<TPicture> pictures = DistinctPictures(4, 1000);
        cache.SetDecodeMemory(2);
        THeldDecodings held(4);
        for (const TPicture& p : pictures)
            p.ImageFor(QSize(1000, 1000), false);
        held.WaitUntilBegun(1);
        EXPECT_EQ(cache.Decodings(), 4);
        EXPECT_EQ(TPictureCache::Pool().activeThreadCount(), 1);
        held.LetGo();
        cache.WaitForDecodings();
        EXPECT_EQ(held.Began.load(), 4);
        for (const TPicture& p : pictures)
            EXPECT_TRUE(p.ReadyFor(QSize(1000, 1000)));
    }
    cache.SetDecodeMemory(saved);
    cache.Clear();
}

namespace {

// Pseudo-random bytes, the same every run.
QByteArray Noise(qsizetype ACount, uint32_t ASeed)
{
    QByteArray bytes(ACount, '\0');
    for (char& c : bytes) {
        ASeed = ASeed * 1664525u + 1013904223u;
        c = static_cast<char>(ASeed >> 24);
    }
    return bytes;
}

// Rows of 1, 4 or 8-bit indexes below AColours, padded to four bytes.
QByteArray IndexRows(int AWidth, int AHeight, int ABits, int AColours)
{
    const qsizetype stride = (static_cast<qsizetype>(AWidth) * ABits + 31) / 32 * 4;
    QByteArray rows(stride * AHeight, '\0');
    for (int y = 0; y < AHeight; ++y)
        for (int x = 0; x < AWidth; ++x) {
            const int index = (x * 7 + y * 3 + x * y) % AColours;
            const qsizetype at = y * stride + static_cast<qsizetype>(x) * ABits / 8;
            const int shift = 8 - ABits - (x * ABits) % 8;
            rows[at] = static_cast<char>(static_cast<unsigned char>(rows[at]) | index << shift);
        }
    return rows;
}

// Run-length coded rows that write every pixel: each row an absolute run of five indexes
// (padded), then repeated runs of one to nine pixels, then the end of the row; 4-bit runs
// alternate two indexes.
QByteArray RunRows(int AWidth, int AHeight, bool AFour, int AColours)
{
    QByteArray rows;
    const auto index = [AColours](int x, int y) { return static_cast<char>((x * 5 + y * 3) % AColours); };
    for (int y = 0; y < AHeight; ++y) {
        rows += QByteArray("\0\5", 2);
        if (AFour)
            rows += QByteArray(1, static_cast<char>(index(0, y) << 4 | index(1, y))) +
                    static_cast<char>(index(2, y) << 4 | index(3, y)) + static_cast<char>(index(4, y) << 4) + '\0';
        else
            rows += QByteArray(1, index(0, y)) + index(1, y) + index(2, y) + index(3, y) + index(4, y) + '\0';
        for (int x = 5, n = 1; x < AWidth; x += n, n = n % 9 + 1) {
            n = std::min(n, AWidth - x);
            rows += static_cast<char>(n);
            rows += AFour ? static_cast<char>(index(x, y) << 4 | index(x + 1, y)) : index(x, y);
        }
        rows += QByteArray("\0\0", 2);
    }
    return rows + QByteArray("\0\1", 2);
}

std::vector<QRgb> Colours(int ACount)
{
    std::vector<QRgb> colours;
    for (int i = 0; i < ACount; ++i)
        colours.push_back(qRgb(i * 37 % 256, 255 - i * 11 % 256, i * 91 % 256));
    return colours;
}

// The picture decoded at its own size against the image reader's decoding of the same bytes
// (or of AReaderBytes, the same picture in a form the reader reads).
void ExpectAsTheImageReaderDecodes(const QByteArray& ABytes, const QByteArray& AReaderBytes = {})
{
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(AReaderBytes.isEmpty() ? ABytes : AReaderBytes));
    TPicture picture;
    ASSERT_EQ(picture.LoadKeepingBytes(ABytes), TPicture::TLoad::Shown);
    const QImage image = picture.Image();
    ASSERT_EQ(image.size(), expected.size());
    EXPECT_EQ(image.hasAlphaChannel(), expected.hasAlphaChannel());
    // Without alpha the reader's pixels are opaque whatever its image's fourth byte holds.
    EXPECT_LE(LargestDifference(image, expected.hasAlphaChannel() ? expected : expected.convertToFormat(QImage::Format_RGB32)), 1);
}

// The 16-bit picture of the parts as 32 bits with 8-bit masks (and an 8-bit alpha where it has
// one), each channel of n bits scaled to v * 255 / (2^n - 1) rounded: what it must decode to
// (the image reader scales a 5-bit 31 to 248).
hostile::TBmpParts ExactlyScaled(const hostile::TBmpParts& AParts)
{
    const std::array<uint32_t, 4> masks = AParts.Compression == 0
                                              ? std::array<uint32_t, 4>{0x7C00, 0x3E0, 0x1F, 0}
                                              : std::array<uint32_t, 4>{AParts.Masks[0], AParts.Masks[1], AParts.Masks[2], AParts.Masks[3]};
    hostile::TBmpParts wide = AParts;
    wide.Header = 124;
    wide.Bits = 32;
    wide.Compression = 3;
    const uint32_t wideMasks[] = {0xFF0000, 0xFF00, 0xFF, masks[3] ? 0xFF000000u : 0u};
    std::copy(std::begin(wideMasks), std::end(wideMasks), wide.Masks);
    wide.Rows.clear();
    const qsizetype stride = (static_cast<qsizetype>(AParts.Width) * 16 + 31) / 32 * 4;
    for (int y = 0; y < AParts.Height; ++y)
        for (int x = 0; x < AParts.Width; ++x) {
            const qsizetype at = y * stride + 2 * x;
            const uint32_t pixel = static_cast<unsigned char>(AParts.Rows[at]) | static_cast<unsigned char>(AParts.Rows[at + 1]) << 8;
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                if (!masks[c])
                    continue;
                const int shift = std::countr_zero(masks[c]);
                const uint32_t most = masks[c] >> shift, v = (pixel & masks[c]) >> shift;
                out |= (v * 510 + most) / (2 * most) << (c == 3 ? 24 : 16 - 8 * c);
            }
            for (int k = 0; k < 4; ++k)
                wide.Rows += static_cast<char>((out >> (8 * k)) & 0xFF);
        }
    return wide;
}

} // namespace

// Every row form of BMP decodes, row by row, to what the image reader made of the same bytes:
// every header, 1 to 32 bits a pixel, palettes shorter than the bits allow, masks of bit fields
// (alpha among them; 16-bit channels against the same picture in 8-bit channels, as the
// reader does not scale them to full), rows bottom up and top down, runs of 8 and 4 bits with their absolute
// runs and padding. Larger ones are the mean of the reader's picture over each held pixel.
TEST(PictureBmp, EveryRowFormDecodesAsTheImageReaderDoes)
{
    constexpr int w = 37, h = 23;
    const auto parts = [](int AHeader, int ABits, int ACompression = 0) {
        hostile::TBmpParts p;
        p.Header = AHeader;
        p.Width = w;
        p.Height = h;
        p.Bits = ABits;
        p.Compression = ACompression;
        const qsizetype stride = (static_cast<qsizetype>(w) * ABits + 31) / 32 * 4;
        p.Rows = Noise(stride * h, static_cast<uint32_t>(AHeader * 100 + ABits));
        return p;
    };
    const auto masked = [&](int AHeader, int ABits, int ACompression, std::array<uint32_t, 4> AMasks) {
        hostile::TBmpParts p = parts(AHeader, ABits, ACompression);
        std::copy(AMasks.begin(), AMasks.end(), p.Masks);
        return p;
    };
    const auto indexed = [&](int AHeader, int ABits, int AColours, int ACompression = 0) {
        hostile::TBmpParts p = parts(AHeader, ABits, ACompression);
        p.Palette = Colours(AColours);
        p.ColoursUsed = AHeader == 12 || AColours == 1 << ABits ? 0 : static_cast<uint32_t>(AColours);
        p.Rows = ACompression ? RunRows(w, h, ACompression == 2, AColours) : IndexRows(w, h, ABits, AColours);
        return p;
    };
    const auto topDown = [](hostile::TBmpParts p) {
        p.TopDown = true;
        return p;
    };
    // Headers the image reader does not read, against the same picture in a V5 header.
    const auto asV5 = [](hostile::TBmpParts p) {
        p.Header = 124;
        p.Compression = 3;
        return p;
    };
    const struct {
        const char* Name;
        hostile::TBmpParts Parts;
        std::optional<hostile::TBmpParts> ReaderParts = std::nullopt;
    } cases[] = {
        {"1 bit, core header", indexed(12, 1, 2)},
        {"4 bits, core header", indexed(12, 4, 16)},
        {"8 bits, core header", indexed(12, 8, 256)},
        {"1 bit", indexed(40, 1, 2)},
        {"4 bits, 5 colours", indexed(40, 4, 5)},
        {"8 bits, 100 colours", indexed(40, 8, 100)},
        {"8 bits, top down", topDown(indexed(40, 8, 256))},
        {"16 bits 5-5-5", parts(40, 16), ExactlyScaled(parts(40, 16))},
        {"16 bits 5-6-5 bit fields", masked(40, 16, 3, {0xF800, 0x7E0, 0x1F, 0}),
         ExactlyScaled(masked(40, 16, 3, {0xF800, 0x7E0, 0x1F, 0}))},
        {"16 bits 1-5-5-5 bit fields with alpha, V5 header", masked(124, 16, 3, {0x7C00, 0x3E0, 0x1F, 0x8000}),
         ExactlyScaled(masked(124, 16, 3, {0x7C00, 0x3E0, 0x1F, 0x8000}))},
        {"16 bits 4-4-4-4 bit fields, 56-byte header", masked(56, 16, 3, {0xF00, 0xF0, 0xF, 0xF000}),
         ExactlyScaled(masked(56, 16, 3, {0xF00, 0xF0, 0xF, 0xF000}))},
        {"32 bits bit fields, 52-byte header", masked(52, 32, 3, {0xFF00, 0xFF0000, 0xFF000000, 0}),
         asV5(masked(52, 32, 3, {0xFF00, 0xFF0000, 0xFF000000, 0}))},
        {"32 bits bit fields with alpha after a 40-byte header", masked(40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
         asV5(masked(40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}))},
        {"24 bits", parts(40, 24)},
        {"24 bits, top down", topDown(parts(40, 24))},
        {"32 bits", parts(40, 32)},
        {"32 bits with alpha, V4 header", masked(108, 32, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000})},
        {"32 bits bit fields blue first with alpha, V5 header, top down",
         topDown(masked(124, 32, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}))},
        {"32 bits bit fields in the high bytes", masked(40, 32, 3, {0xFF000000, 0xFF0000, 0xFF00, 0})},
        {"RLE8", indexed(40, 8, 200, 1)},
        {"RLE8, top down", topDown(indexed(40, 8, 200, 1))},
        {"RLE4", indexed(40, 4, 16, 2)},
        {"RLE4, 7 colours, top down", topDown(indexed(40, 4, 7, 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectAsTheImageReaderDecodes(hostile::WriteBmp(c.Parts),
                                      c.ReaderParts ? hostile::WriteBmp(*c.ReaderParts) : QByteArray());
    }
    for (const char* name : {"bmp-rgb.bmp", "bmp-rle8-40x30.bmp"}) {
        SCOPED_TRACE(name);
        ExpectAsTheImageReaderDecodes(CorpusPicture(name));
    }
    // Averaged down, bottom up and top down, with alpha and without.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Indexed8}) {
        const QImage busy = Busy(611, 407, format);
        const QByteArray bmp = EncodeImage(busy, "BMP");
        QImage full;
        ASSERT_TRUE(full.loadFromData(bmp));
        for (const bool flipped : {false, true}) {
            SCOPED_TRACE(std::to_string(format) + (flipped ? " top down" : ""));
            QByteArray bytes = bmp;
            if (flipped) {
                // The same rows in the other order, the height negated.
                TBmpHeader header;
                ASSERT_TRUE(ReadBmpHeader(bmp, header));
                const qsizetype stride = header.Stride();
                for (int y = 0; y < busy.height(); ++y)
                    bytes.replace(header.DataStart + y * stride, stride,
                                  bmp.mid(header.DataStart + (busy.height() - 1 - y) * stride, stride));
                const uint32_t height = 0u - static_cast<uint32_t>(busy.height());
                for (int k = 0; k < 4; ++k)
                    bytes[22 + k] = static_cast<char>((height >> (8 * k)) & 0xFF);
            }
            TPicture picture;
            ASSERT_EQ(picture.LoadKeepingBytes(bytes, 100), TPicture::TLoad::Shown);
            EXPECT_EQ(picture.Image().size(), QSize(100, 67));
            EXPECT_LE(LargestDifference(picture.Image(), BoxAverage(full, QSize(100, 67))), 1);
        }
    }
}

// Run-length coded rows leave the pixels no run reaches clear (the image reader left whatever
// its memory held there): after a jump, after the end of a row or of the picture, and past
// bytes that end early. A run reaching past its row is cut at its end, and the bytes of an
// absolute run past it are passed over, so that the runs after it are read in step.
TEST(PictureBmp, PixelsNoRunReachesAreClear)
{
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), clear = 0;
    const auto bmp = [](const char* AHexRuns) {
        hostile::TBmpParts p;
        p.Width = 8;
        p.Height = 4;
        p.Bits = 8;
        p.Compression = 1;
        p.Palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        p.Rows = QByteArray::fromHex(AHexRuns);
        return hostile::WriteBmp(p);
    };
    const struct {
        const char* Name;
        QByteArray Bytes;
        std::vector<std::vector<QRgb>> Rows;  // top down, as shown
    } cases[] = {
        {"a jump, an end of row and of the picture",
         // Bottom row: 2 green, a jump 2 right and 1 up, 2 blue, end of row, 12 red cut at 8,
         // end of row, an absolute run of green blue green (padded), end of the picture.
         bmp("0201" "00020201" "0202" "0000" "0c00" "0000" "0003010201" "00" "0001"),
         {{green, blue, green, clear, clear, clear, clear, clear},
          {red, red, red, red, red, red, red, red},
          {clear, clear, clear, clear, blue, blue, clear, clear},
          {green, green, clear, clear, clear, clear, clear, clear}}},
        {"an absolute run past its row, a jump past the last row",
         bmp("000a" "00010201000102010002" "0000" "0202" "00020009" "0201"),
         {{clear, clear, clear, clear, clear, clear, clear, clear},
          {clear, clear, clear, clear, clear, clear, clear, clear},
          {blue, blue, clear, clear, clear, clear, clear, clear},
          {red, green, blue, green, red, green, blue, green}}},
        {"bytes that end inside an absolute run", bmp("0801" "0000" "00050102"),
         {{clear, clear, clear, clear, clear, clear, clear, clear},
          {clear, clear, clear, clear, clear, clear, clear, clear},
          {green, blue, clear, clear, clear, clear, clear, clear},
          {green, green, green, green, green, green, green, green}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPicture picture;
        ASSERT_EQ(picture.LoadKeepingBytes(c.Bytes), TPicture::TLoad::Shown);
        const QImage image = picture.Image().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(8, 4));
        EXPECT_TRUE(image.hasAlphaChannel());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(image.pixel(x, y), c.Rows[y][x]) << x << ", " << y;
    }
}

// A run-length coded BMP of 9000 x 9000 and one of 10000 x 10000 (81 and 100 million pixels in
// under a megabyte) are shown, averaged down as their rows come: the image reader refused the
// 324 MB it wanted for them at once, and they were named damaged. So is one of a single row of
// 100 million pixels, which needs no more memory.
TEST(PictureBmp, ARunLengthPictureOfUpToAHundredMillionPixelsIsShown)
{
    for (const QSize full : {QSize(9000, 9000), QSize(10000, 10000), QSize(100'000'000, 1)}) {
        SCOPED_TRACE(full.width());
        const QByteArray bmp = hostile::Rle8Bmp(full.width(), full.height());
        const TPicture::TDecodeCost cost = TPicture::DecodeCost(bmp, 256);
        EXPECT_EQ(cost.Verdict, TPicture::TLoad::Shown);
        EXPECT_LT(cost.PeakBytes, 2 << 20);
        TPicture picture;
        ASSERT_EQ(picture.LoadKeepingBytes(bmp, 256), TPicture::TLoad::Shown);
        const QImage image = picture.Image();
        ASSERT_EQ(image.width(), 256);
        EXPECT_FALSE(image.hasAlphaChannel());
        // Red runs of 255 up to the middle, blue after them.
        for (const int y : {0, image.height() / 2, image.height() - 1}) {
            EXPECT_EQ(image.pixel(0, y), qRgb(255, 0, 0));
            EXPECT_EQ(image.pixel(120, y), qRgb(255, 0, 0));
            EXPECT_EQ(image.pixel(135, y), qRgb(0, 0, 255));
            EXPECT_EQ(image.pixel(255, y), qRgb(0, 0, 255));
        }
    }
}

namespace {

// A palette of seven colours and a pattern of its indexes.
hostile::TGifParts GifOf(int AWidth, int AHeight)
{
    hostile::TGifParts p;
    p.ScreenWidth = p.Width = AWidth;
    p.ScreenHeight = p.Height = AHeight;
    p.Global = Colours(7);
    p.Index = [](int x, int y) { return (x * 3 + y * 5 + x * y / 7) % 7; };
    return p;
}

} // namespace

// A GIF's first image decodes, composed onto its screen row by row, to what the image reader
// made of the same bytes: plain and interlaced, with a transparent colour, smaller than the
// screen (on its background colour, or clear), with a palette of its own. Larger ones are the
// mean of the reader's picture over each held pixel.
TEST(PictureGif, DecodesAsTheImageReaderDoes)
{
    const auto with = [](hostile::TGifParts p, const std::function<void(hostile::TGifParts&)>& AChange) {
        AChange(p);
        return p;
    };
    const auto interlaced = [](hostile::TGifParts& p) { p.Interlaced = true; };
    const auto smaller = [](hostile::TGifParts& p) {
        p.Left = 5, p.Top = 4, p.Width -= 12, p.Height -= 9;
        p.Background = 3;
    };
    const auto transparent = [](hostile::TGifParts& p) { p.Transparent = 2; };
    const struct {
        const char* Name;
        hostile::TGifParts Parts;
    } cases[] = {
        {"plain", GifOf(37, 23)},
        {"interlaced", with(GifOf(37, 23), interlaced)},
        {"transparent", with(GifOf(37, 23), transparent)},
        {"smaller than its screen", with(GifOf(37, 23), smaller)},
        {"smaller than its screen, transparent, interlaced",
         with(GifOf(37, 23), [&](hostile::TGifParts& p) { smaller(p), transparent(p), interlaced(p); })},
        {"a palette of its own", with(GifOf(37, 23), [&](hostile::TGifParts& p) { p.Local = Colours(5); })},
        {"no global palette", with(GifOf(37, 23), [&](hostile::TGifParts& p) { smaller(p), p.Local = Colours(7), p.Global = {}; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectAsTheImageReaderDecodes(hostile::WriteGif(c.Parts));
    }
    ExpectAsTheImageReaderDecodes(CorpusPicture("gif-2x1.gif"));
    // The screen around an image with a palette of its own is the global background colour
    // (the image reader took it from the image's palette before reading it: any colour).
    const QByteArray local = hostile::WriteGif(with(GifOf(37, 23), [&](hostile::TGifParts& p) { smaller(p), p.Local = Colours(5); }));
    TPicture picture;
    ASSERT_EQ(picture.LoadKeepingBytes(local), TPicture::TLoad::Shown);
    EXPECT_EQ(picture.Image().pixel(0, 0), Colours(7)[3]);
    EXPECT_EQ(picture.Image().pixel(10, 10), Colours(5)[GifOf(37, 23).Index(5, 6)]);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ", averaged down");
        hostile::TGifParts parts = c.Parts;
        parts.ScreenWidth *= 9, parts.ScreenHeight *= 9, parts.Width *= 9, parts.Height *= 9;
        const QByteArray gif = hostile::WriteGif(parts);
        QImage full;
        ASSERT_TRUE(full.loadFromData(gif));
        TPicture picture;
        ASSERT_EQ(picture.LoadKeepingBytes(gif, 100), TPicture::TLoad::Shown);
        EXPECT_EQ(picture.Image().size(), QSize(100, 62));
        EXPECT_EQ(picture.Image().hasAlphaChannel(), full.hasAlphaChannel());
        EXPECT_LE(LargestDifference(picture.Image(), BoxAverage(full, QSize(100, 62), parts.Interlaced)), 1);
    }
}

// Image data that breaks off before the last row (its blocks whole) leaves the rows it did not
// reach as the screen below them: black under an image that covers the screen, as the image
// reader left them.
TEST(PictureGif, ImageDataThatBreaksOffLeavesTheScreenBelow)
{
    hostile::TGifParts parts = GifOf(64, 64);
    const QByteArray noise = Noise(64 * 64, 5);
    parts.Index = [&noise](int x, int y) { return static_cast<unsigned char>(noise[y * 64 + x]) % 7; };
    const QByteArray whole = hostile::WriteGif(parts);
    // Header, palette of 8, graphic control... none: the image descriptor, the code size, then
    // the first block of image data alone.
    const qsizetype data = 13 + 3 * 8 + 10 + 1;
    const QByteArray cut = whole.left(data + 1 + static_cast<unsigned char>(whole[data])) + QByteArray("\0;", 2);
    TPicture full, broken;
    ASSERT_EQ(full.LoadKeepingBytes(whole), TPicture::TLoad::Shown);
    ASSERT_EQ(broken.LoadKeepingBytes(cut), TPicture::TLoad::Shown);
    EXPECT_EQ(broken.Image().copy(0, 0, 64, 1), full.Image().copy(0, 0, 64, 1));
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(broken.Image().pixel(x, 63), qRgb(0, 0, 0));
}

// A GIF shows its first image when every row of it is there, whatever follows: the file cut
// inside the second frame, a broken descriptor after the first, the first image's data without
// its block terminator (with or without the trailer), or cut inside its last block past the
// codes of its rows. Its data cut anywhere else leaves the picture damaged, never partly
// shown: every cut either shows the whole image or none.
TEST(PictureGif, TheFirstImageIsShownWhenAllItsRowsAreThere)
{
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "in order");
        hostile::TGifParts parts = GifOf(61, 37);
        parts.Interlaced = interlaced;
        const QByteArray noise = Noise(61 * 37, 8);
        parts.Index = [&noise](int x, int y) { return static_cast<unsigned char>(noise[y * 61 + x]) % 7; };
        const QByteArray one = hostile::WriteGif(parts);
        TPicture whole, wholeSmaller;
        ASSERT_EQ(whole.LoadKeepingBytes(one), TPicture::TLoad::Shown);
        ASSERT_EQ(wholeSmaller.LoadKeepingBytes(one, 16), TPicture::TLoad::Shown);
        const QByteArray frames = hostile::GifFrames(one, 3);
        const qsizetype second = one.size() - 1;  // where the second frame begins
        const qsizetype data = hostile::GifFirstImage(one) + 10 + 1;  // the first image's blocks
        const struct {
            const char* Name;
            QByteArray Bytes;
        } shown[] = {
            {"cut inside the second frame", frames.left(second + (frames.size() - second) / 3)},
            {"cut inside the second frame's descriptor", frames.left(second + 5)},
            {"a broken descriptor after the first frame", one.left(second) + ",\x01\x00\x02"},
            {"no block terminator, no trailer", one.left(one.size() - 2)},
            {"no block terminator", one.left(one.size() - 2) + ';'},
            {"no trailer", one.left(one.size() - 1)},
        };
        for (const auto& c : shown) {
            SCOPED_TRACE(c.Name);
            TPicture picture;
            ASSERT_EQ(picture.LoadKeepingBytes(c.Bytes), TPicture::TLoad::Shown);
            EXPECT_TRUE(picture.Image() == whole.Image());
            TPicture smaller;
            ASSERT_EQ(smaller.LoadKeepingBytes(c.Bytes, 16), TPicture::TLoad::Shown);
            EXPECT_TRUE(smaller.Image() == wholeSmaller.Image());
        }
        // Every cut of the first image's data: the whole image, or no picture.
        int refused = 0;
        for (qsizetype cut = data; cut < one.size() - 2; ++cut) {
            TPicture picture;
            const TPicture::TLoad load = picture.LoadKeepingBytes(one.left(cut));
            if (load == TPicture::TLoad::Shown) {
                EXPECT_TRUE(picture.Image() == whole.Image()) << "cut at " << cut << " shown in part";
            } else {
                EXPECT_EQ(load, TPicture::TLoad::NoPicture) << cut;
                ++refused;
            }
        }
        // Only cuts in the last few bytes, past the last row's codes, show it.
        EXPECT_GE(refused, one.size() - 2 - data - 4);
        EXPECT_LT(refused, one.size() - 2 - data);
    }
    // A block declaring more bytes than follow, the codes of every row in those that do.
    QByteArray pastEnd = GifBytes;
    pastEnd[pastEnd.indexOf(QByteArray::fromHex("0202440a")) + 1] = static_cast<char>(0xF0);
    TPicture whole, cut;
    ASSERT_EQ(whole.LoadKeepingBytes(GifBytes), TPicture::TLoad::Shown);
    ASSERT_EQ(cut.LoadKeepingBytes(pastEnd), TPicture::TLoad::Shown);
    EXPECT_TRUE(cut.Image() == whole.Image());
}

namespace {

// Every pixel of an image in order, row after row, as 32-bit values of its own format.
std::vector<QRgb> PixelsInOrder(const QImage& AImage)
{
    std::vector<QRgb> pixels;
    for (int y = 0; y < AImage.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(AImage.constScanLine(y));
        pixels.insert(pixels.end(), row, row + AImage.width());
    }
    return pixels;
}

// A PNG of the parts decoded at its own size (empty when it does not decode).
QImage DecodedWhole(const QByteArray& APng, TPngDecode* AResult = nullptr)
{
    const QSize size = ReadPictureLayout(APng).Size;
    QImage image;
    const TPngDecode result = DecodePngScaled(APng, size, size, image);
    if (AResult)
        *AResult = result;
    return image;
}

}  // namespace

// A narrow PNG's rows are read in runs, past libpng's rows: every kind of PNG decodes to what
// libpng's rows make of the same pixels in a wide picture, each row filtered each way: grey
// and palettes of every depth (indexes past the palette too), transparent colours at their own
// bits (16-bit ones compared whole), alpha, 16 bits a sample. Averaged down, the runs make
// what the decoded rows averaged one by one make.
TEST(PicturePng, ANarrowPictureReadInRunsDecodesAsLibpngsRows)
{
    constexpr int wide = 96, pixels = wide * 30;
    struct TKind {
        const char* Name;
        int Depth;
        int Colour;
        std::vector<uint16_t> Key = {};
    };
    const TKind kinds[] = {
        {"grey 1", 1, 0},          {"grey 2", 2, 0},          {"grey 2 keyed", 2, 0, {2}},
        {"grey 4", 4, 0},          {"grey 8", 8, 0},          {"grey 8 keyed", 8, 0, {77}},
        {"grey 16", 16, 0},        {"grey 16 keyed", 16, 0, {0x1234}},
        {"palette 1", 1, 3},       {"palette 2", 2, 3},       {"palette 4", 4, 3},
        {"palette 8", 8, 3},       {"rgb 8", 8, 2},           {"rgb 8 keyed", 8, 2, {10, 20, 30}},
        {"rgb 16", 16, 2},         {"rgb 16 keyed", 16, 2, {0x1234, 0x5678, 0x9abc}},
        {"grey and alpha 8", 8, 4}, {"grey and alpha 16", 16, 4},
        {"rgba 8", 8, 6},          {"rgba 16", 16, 6},
    };
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.Name);
        hostile::TPngParts parts;
        parts.Depth = k.Depth;
        parts.Colour = k.Colour;
        parts.Key = k.Key;
        const int channels = k.Colour == 2 ? 3 : k.Colour == 4 ? 2 : k.Colour == 6 ? 4 : 1;
        const QByteArray noise = Noise(static_cast<qsizetype>(pixels) * channels * 2, static_cast<uint32_t>(k.Depth * 10 + k.Colour));
        const uint32_t most = (1u << k.Depth) - 1;
        for (int i = 0; i < pixels * channels; ++i) {
            const auto v = static_cast<uint16_t>(static_cast<unsigned char>(noise[2 * i]) << 8 | static_cast<unsigned char>(noise[2 * i + 1]));
            parts.Samples.push_back(static_cast<uint16_t>(v & most));
        }
        // Every seventh pixel the transparent colour.
        if (!k.Key.empty())
            for (int p = 0; p < pixels; p += 7)
                for (int c = 0; c < channels; ++c)
                    parts.Samples[static_cast<size_t>(p * channels + c)] = k.Key[static_cast<size_t>(c)];
        // A palette shorter than its indexes reach, its first entries partly clear.
        if (k.Colour == 3) {
            for (uint32_t i = 0; i < std::max(1u, most * 3 / 4); ++i)
                parts.Palette.push_back(qRgba(static_cast<int>(i * 37 % 256), static_cast<int>(255 - i * 5 % 256),
                                              static_cast<int>(i * 91 % 256), static_cast<int>(i * 50 % 256)));
            parts.PaletteAlphas = std::max(1, static_cast<int>(parts.Palette.size()) / 2);
        }
        parts.Width = wide;
        TPngDecode result = TPngDecode::Damaged;
        const QImage rows = DecodedWhole(hostile::WriteFilteredPng(parts), &result);
        ASSERT_EQ(result, TPngDecode::Decoded);
        ASSERT_FALSE(PngReadInRuns(rows.size(), false));
        const std::vector<QRgb> expected = PixelsInOrder(rows);
        for (const int width : {1, 3, 64}) {
            SCOPED_TRACE(width);
            parts.Width = width;
            const QByteArray png = hostile::WriteFilteredPng(parts);
            const QImage runs = DecodedWhole(png, &result);
            ASSERT_EQ(result, TPngDecode::Decoded);
            ASSERT_TRUE(PngReadInRuns(runs.size(), false));
            EXPECT_EQ(runs.format(), rows.format());
            EXPECT_TRUE(PixelsInOrder(runs) == expected);
            const QSize held(std::max(1, width / 2), pixels / width / 7);
            QImage averaged;
            ASSERT_EQ(DecodePngScaled(png, runs.size(), held, averaged), TPngDecode::Decoded);
            // Exactly, but where averaging down the decoded image takes its premultiplied
            // pixels back to straight colours first.
            EXPECT_LE(LargestDifference(averaged, AverageDown(runs, held)), averaged.hasAlphaChannel() ? 1 : 0);
        }
    }
}

namespace {

// Narrow pictures read through libpng's rows, as wider ones are, for its life.
struct TLibpngRows {
    TLibpngRows() { PngRunReaderForTests = false; }
    ~TLibpngRows() { PngRunReaderForTests = true; }
    TLibpngRows(const TLibpngRows&) = delete;
    TLibpngRows& operator=(const TLibpngRows&) = delete;
};

// What the runs and libpng's rows each make of the same bytes: the same verdict, and the same
// pixels when decoded. The verdict.
TPngDecode ExpectBothReadersAgree(const QByteArray& APng)
{
    TPngDecode runs = TPngDecode::Stopped, rows = TPngDecode::Stopped;
    const QImage byRuns = DecodedWhole(APng, &runs);
    QImage byRows;
    {
        const TLibpngRows libpng;
        byRows = DecodedWhole(APng, &rows);
    }
    EXPECT_EQ(runs, rows);
    EXPECT_TRUE(byRuns == byRows) << "the two readers made different pixels";
    return runs;
}

// The zlib stream inflated (at most AMost bytes).
QByteArray Inflated(const QByteArray& AStream, qsizetype AMost)
{
    QByteArray out(AMost, Qt::Uninitialized);
    uLongf size = static_cast<uLongf>(AMost);
    uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(AStream.constData()),
               static_cast<uLong>(AStream.size()));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// A zlib stream of the bytes flushed whole that never ends: no final block, no Adler-32.
QByteArray DeflatedUnended(const QByteArray& ARaw)
{
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(ARaw.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ARaw.constData()));
    z.avail_in = static_cast<uInt>(ARaw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_SYNC_FLUSH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// The zlib header's first byte set (method and window), its check made to match.
void SetZlibHeader(QByteArray& AStream, unsigned char AFirst, unsigned char AFlags = 0)
{
    AStream[0] = static_cast<char>(AFirst);
    unsigned second = AFlags & 0xE0u;
    second += (31 - (AFirst * 256u + second) % 31) % 31;
    AStream[1] = static_cast<char>(second);
}

}  // namespace

// A narrow picture's runs make what libpng's rows make of the same bytes, damaged or not, and
// so does a wide picture with the same damage through libpng. Refused: a filter past Paeth,
// image data that ends before the last row (or a chunk other than image data after it), a
// wrong checksum of a chunk whose next the rows need, data that does not inflate, a zlib header
// of a window past 32 KB, of a wrong check or asking for a dictionary, bytes that end inside the
// image data. Shown as the whole picture, as libpng shows it: damage past the last row's bytes
// (a wrong Adler-32 or none, a stream that never ends, data or rows past its end, a wrong
// checksum of the chunk the rows end in or of the end chunk), a header declaring a window
// smaller than the data reaches back, image data in chunks of one byte and of none.
TEST(PicturePng, ANarrowPictureReadsWhatLibpngReadsOfDamagedImageData)
{
    // Noise rows, the second hundred repeating the first: the data reaches back past 256 bytes.
    const auto png = [](int AWidth, const std::function<void(QByteArray&)>& ADamage) {
        hostile::TPngParts parts;
        parts.Width = AWidth;
        const QByteArray noise = Noise(AWidth * 100, static_cast<uint32_t>(AWidth));
        for (int i = 0; i < AWidth * 200; ++i)
            parts.Samples.push_back(static_cast<unsigned char>(noise[i % noise.size()]));
        QByteArray bytes = hostile::WriteFilteredPng(parts);
        ADamage(bytes);
        return bytes;
    };
    // The image data chunk's data, and the bytes after it (its checksum, the end chunk).
    const auto data = [](const QByteArray& ABytes) { return ABytes.indexOf("IDAT") + 4; };
    const auto replaceData = [&](QByteArray& ABytes, const QByteArray& AData, const QByteArray& AChunkAfter = {}) {
        const qsizetype at = data(ABytes);
        ABytes = ABytes.left(at - 8) + hostile::PngChunk("IDAT", AData) + AChunkAfter + ABytes.mid(ABytes.lastIndexOf("IEND") - 4);
    };
    const auto stream = [](const std::function<void(QByteArray&)>& AChange) {
        return [AChange](QByteArray& b, int) { b = hostile::PngWithImageData(b, AChange); };
    };
    const auto rows = [](int AWidth, int ARows, char AFilter) {
        QByteArray raw;
        for (int y = 0; y < ARows; ++y)
            raw += AFilter + QByteArray(AWidth, '\x11');
        return raw;
    };
    const auto rawRows = [](const QByteArray& AStream) { return Inflated(AStream, 1 << 20); };
    using TDamage = std::function<void(QByteArray&, int)>;
    const struct {
        const char* Name;
        TDamage Damage;
        TPngDecode Verdict;
    } cases[] = {
        {"a filter past Paeth", [&](QByteArray& b, int w) { replaceData(b, hostile::Deflated(rows(w, 200, 5))); },
         TPngDecode::Damaged},
        {"image data ending before the last row", [&](QByteArray& b, int w) { replaceData(b, hostile::Deflated(rows(w, 199, 0))); },
         TPngDecode::Damaged},
        {"the data cut, another chunk after it",
         [&](QByteArray& b, int w) {
             const QByteArray deflated = hostile::Deflated(rows(w, 200, 0));
             replaceData(b, deflated.left(deflated.size() / 2));
             b.insert(b.lastIndexOf("IEND") - 4, hostile::PngChunk("tEXt", "k\0v"));
         },
         TPngDecode::Damaged},
        {"a wrong checksum of a chunk before the last",
         [&](QByteArray& b, int w) {
             const QByteArray deflated = hostile::Deflated(rows(w, 200, 0));
             replaceData(b, deflated.left(2), hostile::PngChunk("IDAT", deflated.mid(2)));
             b[data(b) + 2] ^= 1;
         },
         TPngDecode::Damaged},
        {"data that does not inflate", [&](QByteArray& b, int) { b[data(b) + 5] ^= 0x5A; b[data(b) + 6] ^= 0x5A; },
         TPngDecode::Damaged},
        {"a zlib header of a window past 32 KB", stream([](QByteArray& s) { SetZlibHeader(s, 0x88); }), TPngDecode::Damaged},
        {"a zlib header of a wrong check", stream([](QByteArray& s) { s[1] = static_cast<char>(s[1] ^ 1); }),
         TPngDecode::Damaged},
        {"a zlib header asking for a dictionary", stream([](QByteArray& s) { SetZlibHeader(s, 0x78, 0x20); }),
         TPngDecode::Damaged},
        {"bytes ending inside the image data", [&](QByteArray& b, int) { b = b.left(data(b) + 40); }, TPngDecode::Damaged},
        {"a wrong Adler-32", stream([](QByteArray& s) { s[s.size() - 1] = static_cast<char>(s[s.size() - 1] ^ 0x55); }),
         TPngDecode::Decoded},
        {"no Adler-32", stream([](QByteArray& s) { s.chop(4); }), TPngDecode::Decoded},
        {"a stream that never ends", stream([&](QByteArray& s) { s = DeflatedUnended(rawRows(s)); }), TPngDecode::Decoded},
        {"data past the stream's end", stream([](QByteArray& s) { s += Noise(300, 9); }), TPngDecode::Decoded},
        {"rows past the last",
         stream([&](QByteArray& s) {
             const QByteArray raw = rawRows(s);
             s = hostile::Deflated(raw + raw.left(raw.size() / 10));
         }),
         TPngDecode::Decoded},
        {"a wrong checksum of the chunk the rows end in",
         [&](QByteArray& b, int) {
             b = hostile::PngWithImageData(b, [](QByteArray&) {});
             const QByteArray s = b.mid(data(b), b.lastIndexOf("IEND") - 8 - data(b));
             replaceData(b, s.left(s.size() - 4), hostile::PngChunk("IDAT", s.right(4)));
             b[b.indexOf("IDAT", data(b)) - 5] ^= 1;
         },
         TPngDecode::Decoded},
        {"a wrong checksum of the end chunk", [](QByteArray& b, int) { b[b.size() - 1] ^= 1; }, TPngDecode::Decoded},
        {"a header declaring a window of 256 bytes", stream([](QByteArray& s) { SetZlibHeader(s, 0x08); }),
         TPngDecode::Decoded},
        {"image data in chunks of one byte and of none",
         [&](QByteArray& b, int) {
             b = hostile::PngWithImageData(b, [](QByteArray&) {});
             const QByteArray s = b.mid(data(b), b.lastIndexOf("IEND") - 8 - data(b));
             QByteArray chunks;
             for (qsizetype i = 0; i < s.size(); ++i)
                 chunks += hostile::PngChunk("IDAT", s.mid(i, 1)) + (i % 97 == 0 ? hostile::PngChunk("IDAT", {}) : QByteArray());
             b = b.left(data(b) - 8) + chunks + b.mid(b.lastIndexOf("IEND") - 4);
         },
         TPngDecode::Decoded},
    };
    for (const auto& c : cases)
        for (const int width : {3, 64, 96}) {
            SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(width) + " wide");
            const QByteArray bytes = png(width, [&](QByteArray& b) { c.Damage(b, width); });
            EXPECT_EQ(ExpectBothReadersAgree(bytes), c.Verdict);
            if (c.Verdict == TPngDecode::Decoded) {
                EXPECT_TRUE(DecodedWhole(bytes) == DecodedWhole(png(width, [](QByteArray&) {})));
            }
        }
}

// Damage at random places in narrow pictures of every kind, many times over: bits flipped in
// the image data or anywhere past the header, the data cut or carried on, split into chunks
// anywhere. The runs and libpng's rows refuse the same and show the same pixels.
TEST(PicturePng, ANarrowPictureDamagedAtRandomReadsAsLibpngReadsIt)
{
    std::mt19937 random(84);
    const auto pick = [&](int AFrom, int ATo) { return std::uniform_int_distribution<int>(AFrom, ATo)(random); };
    const struct {
        int Depth;
        int Colour;
    } kinds[] = {{1, 0}, {4, 3}, {8, 2}, {16, 6}, {8, 4}};
    int decoded = 0, damaged = 0;
    for (int n = 0; n < 2500; ++n) {
        const auto& k = kinds[n % std::size(kinds)];
        hostile::TPngParts parts;
        parts.Depth = k.Depth;
        parts.Colour = k.Colour;
        parts.Width = std::array{1, 2, 5, 17, 64}[static_cast<size_t>(pick(0, 4))];
        const int channels = k.Colour == 2 ? 3 : k.Colour == 4 ? 2 : k.Colour == 6 ? 4 : 1;
        const int height = pick(1, 60);
        const QByteArray noise = Noise(parts.Width * height * channels, static_cast<uint32_t>(n));
        for (const char v : noise)
            parts.Samples.push_back(static_cast<uint16_t>(static_cast<unsigned char>(v) * 257u & ((1u << k.Depth) - 1)));
        if (k.Colour == 3)
            parts.Palette = Colours(12);
        // Every other picture of rows repeating the first: long matches for the damage to reach.
        if (n % 2)
            for (size_t i = static_cast<size_t>(parts.Width * channels); i < parts.Samples.size(); ++i)
                parts.Samples[i] = parts.Samples[i - static_cast<size_t>(parts.Width * channels)];
        QByteArray bytes = hostile::PngWithImageData(hostile::WriteFilteredPng(parts), [&](QByteArray& s) {
            switch (pick(0, 3)) {
            case 0:
                for (int flips = pick(1, 3); flips > 0; --flips)
                    s[pick(0, static_cast<int>(s.size()) - 1)] ^= static_cast<char>(1 << pick(0, 7));
                break;
            case 1:
                s.truncate(pick(0, static_cast<int>(s.size())));
                break;
            case 2:
                s += Noise(pick(1, 40), static_cast<uint32_t>(n));
                break;
            default:
                break;
            }
        });
        // Split into chunks at random places; now and then a byte past the header flipped.
        const qsizetype at = bytes.indexOf("IDAT") + 4;
        const qsizetype length = bytes.lastIndexOf("IEND") - 8 - at;
        QByteArray chunks;
        for (qsizetype i = 0; i < length;) {
            const qsizetype piece = pick(0, 2) ? length - i : pick(0, 9000);
            chunks += hostile::PngChunk("IDAT", bytes.mid(at + i, std::min(piece, length - i)));
            i += std::min(piece, length - i);
        }
        bytes = bytes.left(at - 8) + chunks + bytes.mid(at + length + 4);
        if (pick(0, 4) == 0)
            bytes[pick(33, static_cast<int>(bytes.size()) - 1)] ^= static_cast<char>(1 << pick(0, 7));
        SCOPED_TRACE(n);
        (ExpectBothReadersAgree(bytes) == TPngDecode::Decoded ? decoded : damaged)++;
    }
    // Both verdicts are reached often.
    EXPECT_GT(decoded, 500);
    EXPECT_GT(damaged, 500);
}

// A 1-bit PNG of one column and 2,000,000 rows is read in runs of rows, not a row at a time
// through libpng: a few dozen looks at the clock, not one a row, and every held row the mean
// of its rows.
TEST(PicturePng, ATallNarrowPictureIsReadInRunsOfRows)
{
    constexpr int height = 2'000'000;
    const QByteArray png = hostile::TallOneBitPng(height);
    ASSERT_EQ(ReadPictureLayout(png).Size, QSize(1, height));
    TLookCount looks;
    TPicture picture;
    ASSERT_EQ(picture.LoadKeepingBytes(png), TPicture::TLoad::Shown);
    const QImage image = picture.Image();
    ASSERT_EQ(image.size(), QSize(1, TPicture::MaxHeldSide));
    EXPECT_LT(TLookCount::Looks, 200);
    // Every fourth row white in the top half, the bottom half white.
    for (const int y : {0, 1000, 2047})
        EXPECT_NEAR(qGreen(image.pixel(0, y)), 64, 1) << y;
    for (const int y : {2048, 3000, 4095})
        EXPECT_EQ(image.pixel(0, y), qRgb(255, 255, 255)) << y;
}

// A GIF whose image data is clear codes (giflib goes through all of it inside the call for its
// first row, making no pixel) is looked at between its blocks: a stop is heard at the next
// block, and so is the clock, however few rows the image has. Its codes count in its cost:
// ten times the codes, ten times the work told.
TEST(PictureGif, ClearCodesAreLookedBetweenAndTheClockHoldsInThem)
{
    const QByteArray gif = hostile::ClearCodesGif(400);
    static int looks = 0, at = 0;
    static std::atomic<bool> stop{false};
    static bool burn = false;
    constexpr qint64 limit = 20'000'000;
    struct THook {
        THook()
        {
            PictureRowHookForTests = [] {
                if (++looks != 40)
                    return;
                at = looks;
                if (!burn)
                    stop = true;
                else
                    for (const qint64 from = TDecodeControl::ThreadNs(); TDecodeControl::ThreadNs() - from < limit + limit / 5;) {
                    }
            };
        }
        ~THook() { PictureRowHookForTests = nullptr; }
    } hook;
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "the clock" : "a stop");
        looks = at = 0;
        stop = false;
        burn = timed;
        TDecodeControl control(timed ? nullptr : &stop, timed ? limit : 0);
        QImage image;
        EXPECT_EQ(DecodeGif(gif, QSize(1, 1), QSize(1, 1), image, &control), TStreamDecode::Stopped);
        EXPECT_TRUE(image.isNull());
        EXPECT_EQ(control.TimedOut(), timed);
        ASSERT_EQ(at, 40) << "no look in the clear codes";
        EXPECT_LE(looks, 41);
    }
    // Without a stop the data ends with no end code: the image is the screen below it.
    looks = 0;
    QImage image;
    EXPECT_EQ(DecodeGif(hostile::ClearCodesGif(10), QSize(1, 1), QSize(1, 1), image), TStreamDecode::Decoded);
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_GE(looks, 10);
    const TGifCodes codes = CountGifCodes(gif);
    EXPECT_EQ(codes.ClearCodes, 400 * 255 * 8 / 3);
    EXPECT_EQ(codes.Codes, codes.ClearCodes);
    const qint64 few = TPicture::DecodeCost(gif).Work, many = TPicture::DecodeCost(hostile::ClearCodesGif(4000)).Work;
    EXPECT_GE(many, 9 * few);
    // A picture's codes are counted as giflib reads them (widths growing to 12 bits), up to its
    // end code, and few of them clear the table.
    hostile::TGifParts picture;
    picture.ScreenWidth = picture.Width = 300;
    picture.ScreenHeight = picture.Height = 200;
    picture.Global = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    picture.Index = [](int x, int y) { return (x * 7 + y * 3 + x * y) % 4; };
    const TGifCodes plain = CountGifCodes(hostile::WriteGif(picture));
    EXPECT_GT(plain.Codes, 300 * 200 / 50);
    EXPECT_LT(plain.Codes, 300 * 200);
    EXPECT_LT(plain.ClearCodes, plain.Codes / 1000 + 2);
}

// A channel of a 16 or 32-bit BMP of n bits is v * 255 / (2^n - 1), rounded: a full one is
// 255 (white 5-6-5 is white, a set alpha bit opaque), whatever the masks.
TEST(PictureBmp, ChannelsOfEveryMaskAreScaledSoThatFullIsFull)
{
    struct TCase {
        const char* Name;
        int Bits;
        int Compression;
        std::array<uint32_t, 4> Masks;
        uint32_t Pixel;
        QRgb Expected;  // not premultiplied
    };
    const TCase cases[] = {
        {"5-5-5 white", 16, 0, {}, 0x7FFF, qRgb(255, 255, 255)},
        {"5-5-5 ones", 16, 0, {}, 0x0421, qRgb(8, 8, 8)},
        {"5-5-5 sixteen, fifteen, one", 16, 0, {}, 16u << 10 | 15u << 5 | 1u, qRgb(132, 123, 8)},
        {"5-6-5 white", 16, 3, {0xF800, 0x7E0, 0x1F, 0}, 0xFFFF, qRgb(255, 255, 255)},
        {"5-6-5 halves", 16, 3, {0xF800, 0x7E0, 0x1F, 0}, 16u << 11 | 32u << 5 | 16u, qRgb(132, 130, 132)},
        {"5-6-5 ones", 16, 3, {0xF800, 0x7E0, 0x1F, 0}, 1u << 11 | 1u << 5 | 1u, qRgb(8, 4, 8)},
        {"1-5-5-5 alpha bit set", 16, 3, {0x7C00, 0x3E0, 0x1F, 0x8000}, 0xFFFF, qRgba(255, 255, 255, 255)},
        {"1-5-5-5 alpha bit set, red", 16, 3, {0x7C00, 0x3E0, 0x1F, 0x8000}, 0x8000 | 31u << 10, qRgba(255, 0, 0, 255)},
        {"1-5-5-5 alpha bit clear", 16, 3, {0x7C00, 0x3E0, 0x1F, 0x8000}, 0x7FFF, qRgba(0, 0, 0, 0)},
        {"4-4-4-4 full", 16, 3, {0xF00, 0xF0, 0xF, 0xF000}, 0xFFFF, qRgba(255, 255, 255, 255)},
        {"4-4-4-4 seven, eight, one; alpha 15", 16, 3, {0xF00, 0xF0, 0xF, 0xF000}, 0xF781, qRgba(119, 136, 17, 255)},
        {"3-3-2 in 16 bits", 16, 3, {0xE0, 0x1C, 0x3, 0}, 0xFF, qRgb(255, 255, 255)},
        {"3-3-2 threes", 16, 3, {0xE0, 0x1C, 0x3, 0}, 3u << 5 | 3u << 2 | 1u, qRgb(109, 109, 85)},
        {"10-10-10 full", 32, 3, {0x3FF00000, 0xFFC00, 0x3FF, 0}, 0x3FFFFFFF, qRgb(255, 255, 255)},
        {"10-10-10 half, three, two", 32, 3, {0x3FF00000, 0xFFC00, 0x3FF, 0}, 512u << 20 | 3u << 10 | 2u, qRgb(128, 1, 0)},
        {"10-10-10-2 alpha full", 32, 3, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, 0xFFFFFFFF, qRgba(255, 255, 255, 255)},
        {"8-8-8-8", 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0xFF804020, qRgba(128, 64, 32, 255)},
        {"16-bit channels in 32", 32, 3, {0xFFFF0000, 0xFFFF, 0, 0}, 0x80000101, qRgb(128, 1, 0)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        hostile::TBmpParts parts;
        parts.Header = 124;
        parts.Bits = c.Bits;
        parts.Compression = c.Compression;
        std::copy(c.Masks.begin(), c.Masks.end(), parts.Masks);
        for (int k = 0; k < 4; ++k)
            parts.Rows += static_cast<char>(k < c.Bits / 8 ? (c.Pixel >> (8 * k)) & 0xFF : 0);
        TPicture picture;
        ASSERT_EQ(picture.LoadKeepingBytes(hostile::WriteBmp(parts)), TPicture::TLoad::Shown);
        const QImage image = picture.Image().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.pixel(0, 0), c.Expected) << std::hex << image.pixel(0, 0);
    }
    // A 1-5-5-5 picture whose right half has the alpha bit set: that half opaque and white
    // where every bit is set, the left half clear.
    hostile::TBmpParts parts;
    parts.Header = 124;
    parts.Width = 8;
    parts.Height = 2;
    parts.Bits = 16;
    parts.Compression = 3;
    const uint32_t masks[] = {0x7C00, 0x3E0, 0x1F, 0x8000};
    std::copy(std::begin(masks), std::end(masks), parts.Masks);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            parts.Rows += x < 4 ? QByteArray("\xff\x7f", 2) : QByteArray("\xff\xff", 2);
    TPicture picture;
    ASSERT_EQ(picture.LoadKeepingBytes(hostile::WriteBmp(parts)), TPicture::TLoad::Shown);
    EXPECT_EQ(picture.Image().pixel(1, 1), qRgba(0, 0, 0, 0));
    EXPECT_EQ(picture.Image().pixel(6, 1), qRgb(255, 255, 255));
}

// The same picture drawn at sizes equally long but of other proportions (bars of one width and
// other heights): each is held, found and ready whatever else is held, and a size held serves
// another only when it is at least as wide and as tall.
TEST(PictureCache, SizesEquallyLongOfOtherProportionsAreEachTheirOwn)
{
    TPictureCache& cache = TPictureCache::Instance();
    cache.Clear();
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(qRgb(200, 60, 30));
    TPicture picture;
    ASSERT_EQ(picture.TakeBytes(EncodeImage(photo)), TPicture::TLoad::Shown);
    const QSize tall(200, 150), flat(200, 40);
    EXPECT_EQ(picture.ImageFor(flat, true).size(), flat);
    EXPECT_EQ(picture.ImageFor(tall, true).size(), tall) << "a flat image stretched to a tall drawing";
    for (const QSize& size : {flat, tall, flat}) {
        bool ready = false;
        EXPECT_EQ(picture.ImageFor(size, false, &ready).size(), size);
        EXPECT_TRUE(ready);
    }
    EXPECT_EQ(cache.Decodings(), 0);
    EXPECT_EQ(cache.Count(), 2);
}

namespace {

// A GIF of the image's colours taken to the nearest of a cube of 6 x 7 x 6, and the image
// those colours make.
std::pair<QByteArray, QImage> GifOf(const QImage& AImage)
{
    hostile::TGifParts p;
    p.ScreenWidth = p.Width = AImage.width();
    p.ScreenHeight = p.Height = AImage.height();
    for (int i = 0; i < 252; ++i)
        p.Global.push_back(qRgb(i / 42 * 51, i / 6 % 7 * 255 / 6, i % 6 * 51));
    const auto index = [&AImage](int x, int y) {
        const QRgb c = AImage.pixel(x, y);
        return (qRed(c) * 5 + 127) / 255 * 42 + (qGreen(c) * 6 + 127) / 255 * 6 + (qBlue(c) * 5 + 127) / 255;
    };
    p.Index = index;
    QImage shown(AImage.size(), QImage::Format_RGB32);
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            shown.setPixel(x, y, p.Global[static_cast<size_t>(index(x, y))]);
    return {hostile::WriteGif(p), shown};
}

// While it lives, the held images the averagings make start as a pixel none of them writes.
struct TUnwrittenShows {
    TUnwrittenShows() { FillHeldImagesForTests = true; }
    ~TUnwrittenShows() { FillHeldImagesForTests = false; }
    TUnwrittenShows(const TUnwrittenShows&) = delete;
    TUnwrittenShows& operator=(const TUnwrittenShows&) = delete;
};

// The pixels of the image never written: left as UnwrittenPixel, which no opaque pixel is (its
// fourth byte 255), nor any premultiplied one (no colour more than its alpha).
int Unwritten(const QImage& AImage)
{
    const bool opaque = AImage.format() == QImage::Format_RGB32;
    if (!opaque && AImage.format() != QImage::Format_ARGB32_Premultiplied)
        return 0;
    int count = 0;
    for (int y = 0; y < AImage.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(AImage.constScanLine(y));
        for (int x = 0; x < AImage.width(); ++x) {
            const QRgb p = row[x];
            count += opaque ? qAlpha(p) != 255 : std::max({qRed(p), qGreen(p), qBlue(p)}) > qAlpha(p);
        }
    }
    return count;
}


} // namespace

// A picture drawn at any size, in its own aspect or another (squeezed one way or both, wider
// than itself and shorter, sides that end in half a pixel), is held at that size (each side at
// most its own) as close to an area resize of it as a single resampling is, whatever its format
// and kind; every pixel of the held image is written. A JPEG's rows, which libjpeg makes at a
// scale of a half, a quarter or an eighth a fraction of a pixel larger than that scale of the
// picture, are averaged at the weights of the scale, so that the picture does not shift.
TEST(PictureCache, APictureDrawnAtAnySizeAndAspectIsAnAreaResizeOfIt)
{
    const QImage landscape = hostile::Photo(1203, 907), portrait = hostile::Photo(907, 1203), narrow = hostile::Photo(60, 907);
    const std::vector<QSize> landscapeSizes = {{601, 453}, {300, 226}, {110, 83}, {600, 40}, {300, 300},
                                               {1250, 40}, {40, 900},  {1203, 907}};
    const std::vector<QSize> narrowSizes = {{30, 453}, {60, 40}, {100, 40}, {7, 100}, {59, 906}};
    QImage green(1000, 20, QImage::Format_RGB32);
    green.fill(qRgb(20, 200, 40));
    QImage ramp(20, 1000, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgb(y / 4, 255 - y / 4, x * 12));
    const auto [gif, gifShown] = GifOf(landscape);
    const struct {
        const char* Name;
        QByteArray Bytes;
        std::vector<QSize> Sizes;
        QImage Shown = QImage();  // what it shows at its own size; none: libjpeg's at its own size
    } cases[] = {
        {"jpeg", hostile::JpegOf(landscape, false), landscapeSizes},
        {"jpeg progressive", hostile::JpegOf(landscape, true), landscapeSizes},
        {"jpeg portrait", hostile::JpegOf(portrait, false), {{600, 40}, {300, 300}, {453, 601}}},
        {"jpeg of 20 x 1000", hostile::JpegOf(ramp, false), {{20, 100}, {19, 999}, {3, 500}}},
        {"jpeg of one colour", hostile::JpegOf(green, false), {{79, 15}, {1000, 1}, {333, 20}}},
        {"jpeg of 256 x 100", hostile::JpegOf(hostile::Photo(256, 100), false), {{16, 16}, {255, 99}, {128, 50}}},
        {"png", EncodeImage(landscape), landscapeSizes, landscape},
        {"png interlaced", hostile::WritePng(landscape, 8, true), landscapeSizes, landscape},
        {"png narrow", EncodeImage(narrow), narrowSizes, narrow},
        {"gif", gif, landscapeSizes, gifShown},
        {"bmp", EncodeImage(landscape, "BMP"), landscapeSizes, landscape},
    };
    const TUnwrittenShows unwritten;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage shown = c.Shown;
        if (shown.isNull()) {
            ASSERT_EQ(DecodeJpeg(c.Bytes, shown), TJpegDecode::Decoded);
        }
        for (const QSize& drawn : c.Sizes) {
            SCOPED_TRACE("drawn " + SizeText(drawn));
            TPicture picture;
            ASSERT_EQ(picture.TakeBytes(c.Bytes), TPicture::TLoad::Shown);
            const QImage held = picture.ImageFor(drawn, true);
            const QSize size = drawn.boundedTo(shown.size());
            EXPECT_EQ(held.size(), size);
            if (held.size() != size)
                continue;
            EXPECT_EQ(Unwritten(held), 0);
            EXPECT_GE(testutil::Psnr(held.convertToFormat(QImage::Format_RGB32), testutil::AreaResize(shown, size)), 40.0);
        }
    }
    TPictureCache::Instance().Clear();
}

// Rows averaged with the weights of a span (the part of the source the held image covers, a
// fraction of a pixel less than the source, as libjpeg's scaled rows are): each held pixel the
// area average of what it covers, whatever order or form the rows come in (top down, bottom
// up, in parts, in runs, clear ones), also a picture summed straight into the held columns;
// every held pixel written.
TEST(PictureAverage, RowsAveragedWithTheWeightsOfASpanAreAnAreaAverage)
{
    enum TForm { Rows, BottomUp, Parts, Runs };
    const struct {
        const char* Name;
        QSize Full;
        QSizeF Span;
        QSize Held;
        TForm Form;
        bool Alpha;
    } cases[] = {
        {"a pixel off at a half", {602, 40}, {601.5, 39.5}, {601, 39}, Rows, false},
        {"squeezed one way", {602, 40}, {601.5, 40}, {300, 40}, Rows, false},
        {"narrow and tall, bottom up", {13, 1000}, {12.5, 999.75}, {5, 333}, BottomUp, true},
        {"in parts", {100, 9}, {100, 8.25}, {64, 5}, Parts, true},
        {"in runs", {9, 3000}, {8.5, 2999.5}, {3, 7}, Runs, false},
        {"summed straight into the held columns", {70001, 3}, {70000.5, 2.5}, {100, 2}, Rows, true},
        {"the whole source", {37, 29}, {37, 29}, {20, 11}, Rows, false},
    };
    const TUnwrittenShows unwritten;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int w = c.Full.width(), h = c.Full.height();
        std::vector<uint32_t> full(static_cast<size_t>(w) * h);
        quint32 seed = 99;
        for (size_t i = 0; i < full.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t alpha = (i / w) % 5 == 3 ? 0 : seed >> 24;  // a clear row now and then
            full[i] = PackRgba(seed & 255, (seed >> 8) & 255, (seed >> 16) & 255, c.Alpha ? alpha : 255);
        }
        const auto row = [&](int y) { return reinterpret_cast<const unsigned char*>(&full[static_cast<size_t>(y) * w]); };
        QImage held(c.Held, c.Alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        TBoxAverage average(static_cast<uint32_t>(w), static_cast<uint32_t>(h), held, c.Alpha, c.Span);
        for (int i = 0; i < h; ++i) {
            const int y = c.Form == BottomUp ? h - 1 - i : i;
            const bool clear = c.Alpha && (y % 5) == 3;
            if (c.Form == Runs) {
                const int n = std::min(h - y, 1 + y % 7);
                average.AddRows(row(y), static_cast<size_t>(w) * 4, static_cast<uint32_t>(y), static_cast<uint32_t>(n));
                i += n - 1;
            } else if (clear) {
                average.AddClearRow(static_cast<uint32_t>(y));
            } else if (c.Form == Parts) {
                average.BeginRow(static_cast<uint32_t>(y));
                for (int x = 0; x < w; x += 30)
                    average.AddPixels(row(y) + 4 * x, static_cast<uint32_t>(x), static_cast<uint32_t>(std::min(30, w - x)));
                average.EndRow();
            } else {
                average.AddRow(row(y), static_cast<uint32_t>(y));
            }
        }
        average.Emit();
        EXPECT_EQ(Unwritten(held), 0);
        const QImage source(reinterpret_cast<const uchar*>(full.data()), w, h, c.Alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
        EXPECT_LE(LargestDifference(held, BoxAverage(source, c.Held, false, c.Span)), 1);
    }
}
