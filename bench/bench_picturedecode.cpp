// One picture decoded at the side it is held at, in a child process of its own: its cost as
// TPicture::DecodeCost tells it before any decoder runs (Work in milliseconds of one core,
// PeakBytes and HeldBytes in MB, the verdict: 0 shown, 1 damaged, 2 refused), the milliseconds
// the decoding took, and the peak resident megabytes the child grew by while decoding. The
// cases are made here, the shapes of hostile files (each the picture of one of their bars):
//   progressive1000scans  a progressive JPEG declaring 10000 x 10000 whose last scan repeats 1000
//                         times (a few kB);
//   progressive5000scans  one declaring 2000 x 2000 with 5000 extra scans;
//   interlaced8000        an interlaced PNG glyph of 8000 x 8000 (a few lines on one colour);
//   gifscreen8000         a GIF glyph of 2 x 1 pixels whose screen is 8000 x 8000;
//   gif8000, gif8000interlaced  a GIF of 8000 x 8000 pixels of seven colours (lines across and
//                         down on blocks), plain and interlaced;
//   rle8bmp8000, rle8bmp9000, rle8bmp10000  run-length coded BMPs of 8000 x 8000, 9000 x 9000 and
//                         10000 x 10000;
//   png16bit8000          a PNG of 16 bits a channel of 8000 x 8000;
//   photo12000x9000       a baseline JPEG of 12000 x 9000 (camera noise), held as a glyph;
//   jpeg65500             a baseline JPEG whose header says 65500 x 65500;
//   text1.8gb             the 57-byte PNG whose text chunk declares 1.8 GB;
//   gifclearcodes20mb     a GIF of 1 x 1 whose image data is 20 MB of LZW clear codes (the
//                         testers' file's picture), stopped by the limit of processor time;
//   gifclearcodes20mb1000 the same codes as an image of 1000 x 1000;
//   png1x2000000, png1x20000000, png1x100000000  1-bit PNGs of one column and 2, 20 and 100
//                         million rows, held at 4096 as an image bar's picture is;
//   jpegstretched600x40   a baseline JPEG photo of 907 x 1203 drawn stretched at 600 x 40, and
//   jpegphoto601x453      one of 1203 x 907 drawn at 601 x 453 (a pixel off half), as image bars;
//   interlaced24000x4000stretched  an interlaced PNG of 24000 x 4000 drawn at 4000 x 4000.
// Glyphs are held at 1024, as the project file's reader holds them; a case drawn at a size is
// decoded at that size, and its cost is the plan of that decoding. With
// QUORVATEL_PICTURE_FIXTURES naming a folder of project files, every distinct picture of each
// file is a case too, and so is every picture file there.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ganttprojectfile.h"
#include "hostilepictures.h"
#include "imageencode.h"
#include "picture.h"
#include "picturedecode.h"
#include "picturelayout.h"
#include "processmemory.h"
#include "ziparchive.h"

namespace {

constexpr int GlyphSide = 1024;

QImage Lines(int AWidth, int AHeight, QImage::Format AFormat)
{
    QImage image(AWidth, AHeight, AFormat);
    image.fill(QColor(40, 150, 90));
    QPainter painter(&image);
    painter.setPen(QColor(200, 20, 60));
    for (int k = 0; k < 8; ++k)
        painter.drawLine(0, k * 613 % AHeight, AWidth - 1, k * 419 % AHeight);
    return image;
}

QByteArray Jpeg(int AWidth, int AHeight, bool AProgressive, int AQuality)
{
    std::vector<unsigned char> row(static_cast<size_t>(AWidth) * 3);
    QRandomGenerator random(7);
    return hostile::WriteJpeg(
        AWidth, AHeight, JCS_RGB,
        [&](jpeg_compress_struct& cinfo) {
            jpeg_set_quality(&cinfo, AQuality, TRUE);
            if (AProgressive)
                jpeg_simple_progression(&cinfo);
        },
        [&](JDIMENSION y) {
            for (int x = 0; x < AWidth; ++x) {
                const int noise = static_cast<int>(random.bounded(24));
                row[3 * x] = static_cast<unsigned char>((x / 9 + noise) % 256);
                row[3 * x + 1] = static_cast<unsigned char>((y / 7 + noise) % 256);
                row[3 * x + 2] = static_cast<unsigned char>((x + y) / 13 % 256);
            }
            return row.data();
        });
}

QByteArray Gif(int ASide, bool AInterlaced)
{
    hostile::TGifParts parts;
    parts.ScreenWidth = parts.Width = ASide;
    parts.ScreenHeight = parts.Height = ASide;
    parts.Interlaced = AInterlaced;
    for (int i = 0; i < 7; ++i)
        parts.Global.push_back(qRgb(i * 37, 255 - i * 30, i * 20));
    parts.Index = [](int x, int y) { return x % 97 < 3 ? 1 : y % 89 < 2 ? 2 : (x / 500 + y / 700) % 7; };
    return hostile::WriteGif(parts);
}

struct TCase {
    std::string Name;
    std::function<QByteArray()> Bytes;
    int Side = GlyphSide;
    QSize Drawn = QSize();  // drawn at this size (an image bar's) instead of held at Side
};

std::vector<TCase> MadeCases()
{
    const QByteArray gif = QByteArray::fromHex("474946383961020001008100"
                                               "00ff00000000ff0000000000002c000000000200010000020244"
                                               "0a003b");
    return {
        {"progressive1000scans",
         [] { return hostile::JpegDeclaring(hostile::JpegWithExtraScans(hostile::JpegBytes(16, 16, true), 1000), 10000, 10000); }},
        {"progressive5000scans",
         [] { return hostile::JpegDeclaring(hostile::JpegWithExtraScans(hostile::JpegBytes(16, 16, true), 5000), 2000, 2000); }},
        {"interlaced8000", [] { return hostile::WritePng(Lines(8000, 8000, QImage::Format_RGB32), 8, true); }},
        {"gifscreen8000", [gif] { return hostile::GifDeclaringScreen(gif, 8000, 8000); }},
        {"gif8000", [] { return Gif(8000, false); }},
        {"gif8000interlaced", [] { return Gif(8000, true); }},
        {"rle8bmp8000", [] { return hostile::Rle8Bmp(8000, 8000); }},
        {"rle8bmp9000", [] { return hostile::Rle8Bmp(9000, 9000); }},
        {"rle8bmp10000", [] { return hostile::Rle8Bmp(10000, 10000); }},
        {"png16bit8000", [] { return hostile::WritePng(Lines(8000, 8000, QImage::Format_RGB32), 16, false); }},
        {"photo12000x9000", [] { return Jpeg(12000, 9000, false, 90); }},
        {"jpeg65500", [] { return hostile::JpegDeclaring(hostile::JpegBytes(16, 16, false), 65500, 65500); }},
        {"gifclearcodes20mb", [] { return hostile::ClearCodesGif(78'468); }},
        {"gifclearcodes20mb1000", [] { return hostile::ClearCodesGif(78'468, 1000, 1000); }},
        {"png1x2000000", [] { return hostile::TallOneBitPng(2'000'000); }, TPicture::MaxHeldSide},
        {"png1x20000000", [] { return hostile::TallOneBitPng(20'000'000); }, TPicture::MaxHeldSide},
        {"png1x100000000", [] { return hostile::TallOneBitPng(100'000'000); }, TPicture::MaxHeldSide},
        {"jpegstretched600x40", [] { return hostile::JpegOf(hostile::Photo(907, 1203), false); }, 0, {600, 40}},
        {"jpegphoto601x453", [] { return hostile::JpegOf(hostile::Photo(1203, 907), false); }, 0, {601, 453}},
        {"interlaced24000x4000stretched", [] { return hostile::WritePng(Lines(24000, 4000, QImage::Format_RGB32), 8, true); },
         0, {4000, 4000}},
        {"text1.8gb", [] {
             return QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000025000000170806000000"
                                        "8c2c86a5706e67037445587" "46b0076cb04f390000000644944415478");
         }},
    };
}

// The two largest distinct pictures of each project file in AFolder, as its document holds them.
std::vector<TCase> FixtureCases(const QString& AFolder)
{
    std::vector<TCase> cases;
    for (const QString& name : QDir(AFolder).entryList({QStringLiteral("*.gant")}, QDir::Files, QDir::Name)) {
        QFile file(QDir(AFolder).filePath(name));
        QByteArray document;
        QString error;
        if (!file.open(QIODevice::ReadOnly) ||
            !ZipReadEntry(file.readAll(), QStringLiteral("data.xml"), ProjectPassword(), 1LL << 32, document, error))
            continue;
        // Every attribute value of hexadecimal digits (long ones are more than a pattern takes).
        std::set<QByteArray> seen;
        for (qsizetype at = document.indexOf("=\""); at >= 0; at = document.indexOf("=\"", at + 2)) {
            qsizetype end = at + 2;
            while (end < document.size() && std::isxdigit(static_cast<unsigned char>(document[end])))
                ++end;
            const QByteArray bytes = QByteArray::fromHex(document.mid(at + 2, end - at - 2));
            if (end - at > 34 && !TPicture::DetectFormat(bytes).isEmpty())
                seen.insert(bytes);
        }
        std::vector<QByteArray> largest(seen.begin(), seen.end());
        std::sort(largest.begin(), largest.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
        for (size_t n = 0; n < std::min<size_t>(2, largest.size()); ++n)
            cases.push_back({(name + QStringLiteral("#%1").arg(n + 1)).toStdString(), [bytes = largest[n]] { return bytes; }});
    }
    // And every picture file of the folder.
    for (const QString& name : QDir(AFolder).entryList({QStringLiteral("*.png"), QStringLiteral("*.bmp"),
                                                         QStringLiteral("*.jpg"), QStringLiteral("*.gif")},
                                                        QDir::Files, QDir::Name)) {
        QFile file(QDir(AFolder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            cases.push_back({name.toStdString(), [bytes = file.readAll()] { return bytes; }});
    }
    return cases;
}

// The child's figures: decode milliseconds, peak resident MB grown while decoding, the load.
struct TChildFigures {
    double Milliseconds = 0;
    double PeakGrowthMB = 0;
    int Load = -1;
};

TChildFigures DecodeInChild(const QByteArray& ABytes, int ASide, const QSize& ADrawn)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const double before = ResidentMB().second;
        QElapsedTimer timer;
        timer.start();
        TPicture picture;
        int load = 0;
        if (ADrawn.isValid()) {
            load = static_cast<int>(picture.TakeBytes(ABytes));
            if (picture.ImageFor(ADrawn, true).isNull())
                load = static_cast<int>(picture.Load());
        } else {
            load = static_cast<int>(picture.LoadKeepingBytes(ABytes, ASide));
        }
        TChildFigures figures{static_cast<double>(timer.nsecsElapsed()) / 1e6, ResidentMB().second - before, load};
        (void)!write(fds[1], &figures, sizeof figures);
        _exit(0);
    }
    close(fds[1]);
    TChildFigures figures;
    if (read(fds[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures))
        figures = {};
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return figures;
}

void DecodeCase(benchmark::State& state, const TCase& ACase)
{
    const QByteArray bytes = ACase.Bytes();
    QElapsedTimer timer;
    timer.start();
    const QSize held = ACase.Drawn.boundedTo(ReadPictureLayout(bytes).Size);
    const TPicture::TDecodeCost cost =
        ACase.Drawn.isValid()
            ? PlanDecode(ReadPictureLayout(bytes), TPicture::DetectFormat(bytes), std::max(held.width(), held.height()), held).Cost
            : TPicture::DecodeCost(bytes, ACase.Side);
    const double costMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    TChildFigures figures;
    for (auto _ : state) {
        figures = DecodeInChild(bytes, ACase.Side, ACase.Drawn);
        state.SetIterationTime(figures.Milliseconds / 1000);
    }
    state.counters["bytes_kB"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["cost_ms"] = costMs;
    state.counters["verdict"] = static_cast<double>(cost.Verdict);
    state.counters["work_ms"] = static_cast<double>(cost.Work) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(cost.PeakBytes) / (1 << 20);
    state.counters["held_MB"] = static_cast<double>(cost.HeldBytes) / (1 << 20);
    state.counters["load"] = figures.Load;
    state.counters["rss_growth_MB"] = figures.PeakGrowthMB;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt's image plugins (the PNG encoder below) loaded once, before the children are forked.
    TPicture().LoadFromBytes(EncodeImage(QImage(2, 2, QImage::Format_RGB32)));
    std::vector<TCase> cases = MadeCases();
    const QString fixtures = qEnvironmentVariable("QUORVATEL_PICTURE_FIXTURES");
    if (!fixtures.isEmpty())
        for (TCase& c : FixtureCases(fixtures))
            cases.push_back(std::move(c));
    for (const TCase& c : cases)
        benchmark::RegisterBenchmark(("Decode/" + c.Name).c_str(), [&c](benchmark::State& state) { DecodeCase(state, c); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
