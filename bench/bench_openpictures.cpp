// The open of small project files that carry pictures whose headers declare far more than the
// files hold, or that are far larger than the chart draws them, through the main window in a
// fresh process each: the seconds of the open and its first paint, and the peak resident
// megabytes. The pictures are made here:
//   jpeg20000x10   ten progressive JPEGs of 16 x 16 pixels whose headers say 20000 x 20000, as
//                  bars' end glyphs;
//   glyphs5000x40  forty bars' end glyphs, each a real PNG of 5000 x 5000 pixels (a few kB);
//   imagebar6000   an image bar of a real PNG of 6000 x 6000 pixels;
//   jpeg65500      a baseline JPEG whose header says 65500 x 65500, as an end glyph;
//   png16bit8000   a PNG of 16 bits a channel of 8000 x 8000 pixels, as an end glyph;
//   distinct5000   5,000 end glyphs, each a distinct 1-bit PNG of 4000 x 4000 pixels;
//   same5000       the same 1-bit PNG of 4000 x 4000 pixels as 5,000 end glyphs;
//   overlays256    256 page overlays of distinct 1-bit PNGs of 4000 x 4000 pixels in each of
//                  the three page-settings elements;
//   scans5000x10   ten progressive JPEGs of 2000 x 2000 pixels of one colour with 5,000 extra
//                  scans each;
//   rle8bmp8000x10 ten run-length coded 8-bit BMPs of 8000 x 8000 pixels;
//   overlays10000  as overlays256 with PNGs of 10000 x 10000 pixels;
//   photos500      500 image bars, each a distinct photo of 1600 x 1200 pixels (JPEG);
//   camera60       60 image bars, each a distinct 12-megapixel photo (4000 x 3000, JPEG);
//   glyphs300      300 end glyphs, each a distinct PNG of 800 x 600 pixels;
//   pages40        a 6000 x 4000 photo as the page background and 40 overlays of 2000 x 1500
//                  photos in each page-settings element;
//   mix            100 photo bars, 100 glyphs and a page background with 20 overlays;
//   tallbmp500     500 image bars, each a distinct BMP of 1 x 3,000,000 pixels (run-length
//                  coded, only its end marker);
//   inflate40      40 image bars, each the 16-pixel PNG whose image data inflates to a
//                  gigabyte (from QUORVATEL_PICTURE_FIXTURES, a text chunk making each distinct);
//   legend32       32 overlays of the Gantt page settings, each the same 1 x 1 PNG whose
//                  compressed text under the legend's key inflates to 16 MiB;
//   legend256      the same with 256 overlays;
//   plain32        32 overlays of the same 1 x 1 PNG without a text, to compare;
//   texts100       an image bar of a 1 x 1 PNG with 100 compressed texts before its image
//                  data, each inflating to 7.9 MB;
//   tallpng100m    an image bar of a 1-bit PNG of 1 x 100,000,000 pixels;
//   gifclearcodes  an image bar of a 1 x 1 GIF whose image data is 20 MB of LZW clear codes.
// The child opens the file and paints it (open_s), lets the pictures of the first screen
// decode and show (shown_s), then scrolls through every row a screen at a time, each shown
// before the next, and reports the peak resident megabytes of it all (peak_MB) and the
// pictures named as not shown (not_shown).
// With QUORVATEL_PICTURE_FIXTURES naming a folder, the project files of that folder named in
// FixtureNames are cases too. BM_ReadLegendText times the reading of legend32's text that a
// page drawing it asks for. BM_CancelOpenPictures presses the open's Cancel a while into the
// open of some of these files and measures how long the open takes to return after it.
// The life of decodings: BM_CloseWhileDecoding closes a project whose forty progressive photos
// of many scans all decode on the first screen, and measures the processor time after it;
// BM_OpenWhileDecoding opens a small file then; BM_QuietAfterScroll scrolls through the 500
// photo bars without waiting and measures what decodes after the last frame; BM_ZoomBurst
// zooms 50 steps 20 ms apart over 40 photos and measures how far the window is behind;
// BM_ZoomStorm steps the cell width up 50 and down 50 as its field does and measures the
// processor time of the storm and after it, and the peak memory.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "datetime.h"
#include "pagepicturesdocument.h"
#include "gantt20legendedrawer.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttbasebars.h"
#include "ganttprintoptions.h"
#include "ganttprintsettingsfile.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "hostilepictures.h"
#include "imageencode.h"
#include "imagelist.h"
#include "main_frm.h"
#include "menu_file_frm.h"
#include "onepicturedocument.h"
#include "messages.h"
#include "picturecache.h"
#include "openbench.h"
#include "processmemory.h"
#include "processtime.h"
#include "widgetsbench.h"
#include "ziparchive.h"

namespace {

constexpr const char* OpenOption = "--open-pictures=";
constexpr const char* CancelOption = "--cancel-after-ms=";

// A 1-bit PNG of ASide x ASide pixels, white with a few black lines across and down that ASeed
// places: a few kB, a few hundred in the zipped file.
QByteArray MonoPng(int ASide, int ASeed)
{
    QImage image(ASide, ASide, QImage::Format_Mono);
    image.fill(1);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (int k = 0; k < 4; ++k) {
        const int across = (ASeed * 97 + k * 613) % ASide, down = (ASeed * 31 + k * 419) % ASide;
        painter.drawLine(0, across, ASide - 1, across);
        painter.drawLine(down, 0, down, ASide - 1);
    }
    painter.end();
    return EncodeImage(image);
}

// The file AName of the benchmark's folder, of the document AMake makes; written once per name.
QString WriteCase(const QString& AName, const std::function<QByteArray()>& AMake)
{
    static auto* folder = new QTemporaryDir;
    static auto* files = new std::map<QString, QString>;
    QString& path = (*files)[AName];
    if (!path.isEmpty())
        return path;
    path = QDir(folder->path()).filePath(AName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(ZipWriteEntry({}, QStringLiteral("data.xml"), AMake(), ProjectPassword()));
    return path;
}

// A picture of the bytes, undecoded: the document carries them as they are.
TPicture Taken(const QByteArray& ABytes)
{
    TPicture picture;
    picture.TakeBytes(ABytes);
    return picture;
}

// The file of one row whose three page-settings elements each hold AOverlays overlays, the
// pictures APicture(i) gives.
QString OverlaysFile(const QString& AName, int AOverlays, const std::function<QByteArray(int)>& APicture)
{
    return WriteCase(AName, [&] { return PagePicturesDocument(AOverlays, [&](int i) { return Taken(APicture(i)); }); });
}

// A PNG of ASide x ASide pixels that packs small: one colour with a few lines across.
QByteArray LargePng(int ASide, int ASeed, QImage::Format AFormat = QImage::Format_ARGB32)
{
    QImage image(ASide, ASide, AFormat);
    image.fill(QColor(40 + ASeed * 5 % 200, 150, 90));
    QPainter painter(&image);
    painter.setPen(QColor(ASeed * 37 % 256, 20, 200));
    for (int k = 0; k < 8; ++k)
        painter.drawLine(0, (ASeed * 97 + k * 613) % ASide, ASide - 1, (k * 419) % ASide);
    painter.end();
    return EncodeImage(image);
}

// The file of ABars task bars (ABars image bars with AImageBars, as wide as their dates with
// AByDate) whose pictures are the bytes APicture(i) gives; written once per name.
QString PicturesFile(const QString& AName, int ABars, const std::function<QByteArray(int)>& APicture,
                     bool AImageBars = false, bool AByDate = false)
{
    return WriteCase(AName, [&] {
        TImageList images;
        TGanttChart chart;
        TGanttDataController* dc = chart.DataController();
        const TDateTime start = EncodeDate(2026, 1, 5);
        // Within the first two weeks, so that scrolling down shows every bar.
        for (int i = 0; i < ABars; ++i) {
            TGanttRow* row = dc->AddRow();
            const TDateTime from = start + i % 10;
            if (AImageBars) {
                TGanttImageBar* bar = dc->AddImageBar(from, from + 3, row);
                bar->SetPicture(Taken(APicture(i)));
                if (AByDate)
                    bar->SetWidthMode(TBarWidthMode::bwmByDate);
            }
            else
                dc->AddTaskBar(from, from + 3, row)->SetEndGlyph(Taken(APicture(i)));
        }
        return TGanttProjectFile(&chart, &images).WriteDocument();
    });
}

// A photo as a camera might give it: smooth light across, a pattern of fine stripes, and a
// colour cast ASeed picks.
QImage PhotoImage(int AWidth, int AHeight, int ASeed)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    for (int y = 0; y < AHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < AWidth; ++x)
            row[x] = qRgb((x * 255 / AWidth + ASeed * 37) % 256, (y * 255 / AHeight + ASeed * 11) % 256,
                          ((x / 7 + y / 5) % 2) * 60 + (ASeed * 53) % 190);
    }
    return image;
}

QByteArray PhotoJpeg(int AWidth, int AHeight, int ASeed)
{
    const QImage image = PhotoImage(AWidth, AHeight, ASeed).convertToFormat(QImage::Format_RGB888);
    return hostile::WriteJpeg(
        AWidth, AHeight, JCS_RGB, [](jpeg_compress_struct& c) { jpeg_set_quality(&c, 85, TRUE); },
        [&image](JDIMENSION y) { return image.constScanLine(static_cast<int>(y)); });
}

// A BMP of 1 x AHeight pixels, 8 bits run-length coded, whose data is only the end marker
// (its colour from ASeed): 64 bytes.
QByteArray TallBmp(int AHeight, int ASeed)
{
    QByteArray bmp = hostile::Rle8Bmp(1, 1);
    bmp.chop(6);  // the one row's run, its end and the end of the picture
    bmp += QByteArray("\0\1", 2);
    for (int k = 0; k < 4; ++k)
        bmp[22 + k] = static_cast<char>((AHeight >> (8 * k)) & 0xFF);
    bmp[54] = static_cast<char>(ASeed % 256);
    bmp[55] = static_cast<char>(ASeed / 256);
    // The file's size and the pixel data's, as they now are.
    const auto put = [&bmp](int AAt, int AValue) {
        for (int k = 0; k < 4; ++k)
            bmp[AAt + k] = static_cast<char>((AValue >> (8 * k)) & 0xFF);
    };
    put(2, static_cast<int>(bmp.size()));
    put(34, 2);
    return bmp;
}

// The PNG with a text chunk naming ASeed after its header: other bytes, the same picture.
QByteArray WithTextChunk(const QByteArray& APng, int ASeed)
{
    return hostile::PngWithChunks(APng, hostile::PngTextChunk("tEXt", "Comment", QByteArray::number(ASeed)));
}

QByteArray OnePixelPng()
{
    QImage pixel(1, 1, QImage::Format_Grayscale8);
    pixel.fill(128);
    return hostile::WritePng(pixel, 8, false);
}

// A 1 x 1 PNG whose compressed text under the legend's key inflates to 16 MiB (of base64
// digits that stand for no legend file).
QByteArray LegendTextPng()
{
    return hostile::PngWithChunks(OnePixelPng(), hostile::PngTextChunk("zTXt", "QuorvatelLegend",
                                                                       hostile::Deflated(QByteArray(16 << 20, 'A'))));
}

// A file of ABars photo image bars and AGlyphs photo end glyphs (on rows of their own), and
// page settings whose three elements hold a 6000 x 4000 photo as their background and
// AOverlays overlays of 2000 x 1500 photos.
QString PagesFile(const QString& AName, int ABars, int AGlyphs, int AOverlays)
{
    return WriteCase(AName, [&] {
        TImageList images;
        TGanttChart chart;
        TGanttDataController* dc = chart.DataController();
        const TDateTime start = EncodeDate(2026, 1, 5);
        for (int i = 0; i < ABars; ++i)
            dc->AddImageBar(start + i % 10, start + i % 10 + 3, dc->AddRow())->SetPicture(Taken(PhotoJpeg(1600, 1200, i)));
        for (int i = 0; i < AGlyphs; ++i)
            dc->AddTaskBar(start + i % 10, start + i % 10 + 3, dc->AddRow())
                ->SetEndGlyph(Taken(EncodeImage(PhotoImage(800, 600, 1000 + i))));
        if (chart.AbsoluteRowCount() == 0)
            dc->AddRow();
        const TPicture background = Taken(PhotoJpeg(6000, 4000, 7));
        std::vector<TPicture> overlays;
        for (int i = 0; i < AOverlays; ++i)
            overlays.push_back(Taken(PhotoJpeg(2000, 1500, 2000 + i)));
        TPrintPreviewOptions gantt, aoa, pert;
        for (TPrintPreviewOptions* settings : {&gantt, &aoa, &pert}) {
            ResetPrintSettings(*settings);
            settings->Background.UsePicture = true;
            settings->Background.Picture = background;
            for (const TPicture& overlay : overlays)
                settings->OverlayImages.Add()->Picture = overlay;
        }
        TGanttProjectFile file(&chart, &images);
        file.SetPrintSettings({&gantt, &aoa, &pert});
        return file.WriteDocument();
    });
}

// The testers' files, when QUORVATEL_PICTURE_FIXTURES names their folder.
const char* const FixtureNames[] = {"progressive-jpeg-1000-scans.gant", "interlaced-png-8000px-x10.gant",
                                    "gif-screen-8000px-x40.gant",       "page-overlays-4000px-x256.gant",
                                    "glyphs-40-of-5000px.gant",         "jpeg-declares-20000px-x10.gant",
                                    "bmp-1px-wide-3000000-tall-x50.gant", "png-5000000x20-1bit-as-column-header-glyph.gant",
                                    "gif-1x1-lzw-clear-codes-20mb.gant"};
constexpr int GeneratedCases = 24;
constexpr int FixtureCases = static_cast<int>(std::size(FixtureNames));

QString CaseFile(int ACase)
{
    switch (ACase) {
    case 0:
        return PicturesFile(QStringLiteral("jpeg20000x10.gant"), 10, [](int) {
            return hostile::JpegDeclaring(hostile::JpegBytes(16, 16, true), 20000, 20000);
        });
    case 1:
        return PicturesFile(QStringLiteral("glyphs5000x40.gant"), 40, [](int i) { return LargePng(5000, i); });
    case 2:
        return PicturesFile(QStringLiteral("imagebar6000.gant"), 1, [](int i) { return LargePng(6000, i); }, true);
    case 3:
        return PicturesFile(QStringLiteral("jpeg65500.gant"), 1, [](int) {
            return hostile::JpegDeclaring(hostile::JpegBytes(16, 16, false), 65500, 65500);
        });
    case 4:
        return PicturesFile(QStringLiteral("png16bit8000.gant"), 1,
                            [](int i) { return LargePng(8000, i, QImage::Format_RGBA64); });
    case 5:
        return PicturesFile(QStringLiteral("distinct5000.gant"), 5000, [](int i) { return MonoPng(4000, i); });
    case 6: {
        const QByteArray same = MonoPng(4000, 1);
        return PicturesFile(QStringLiteral("same5000.gant"), 5000, [&same](int) { return same; });
    }
    case 7:
        return OverlaysFile(QStringLiteral("overlays256.gant"), 256, [](int i) { return MonoPng(4000, i); });
    case 8:
        return PicturesFile(QStringLiteral("scans5000x10.gant"), 10, [](int i) {
            // One colour each: a scan that refines nothing is a few bytes.
            const std::vector<unsigned char> row(2000 * 3, static_cast<unsigned char>(20 * i));
            return hostile::JpegWithExtraScans(
                hostile::WriteJpeg(2000, 2000, JCS_RGB, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); },
                                   [&row](JDIMENSION) { return row.data(); }),
                5000);
        });
    case 9:
        return PicturesFile(QStringLiteral("rle8bmp8000x10.gant"), 10,
                            [](int i) { return hostile::Rle8Bmp(8000 - i, 8000); });
    case 10:
        return OverlaysFile(QStringLiteral("overlays10000.gant"), 256, [](int i) { return MonoPng(10000, i); });
    case 11:
        return PicturesFile(QStringLiteral("photos500.gant"), 500, [](int i) { return PhotoJpeg(1600, 1200, i); }, true);
    case 12:
        return PicturesFile(QStringLiteral("camera60.gant"), 60, [](int i) { return PhotoJpeg(4000, 3000, i); }, true);
    case 13:
        return PicturesFile(QStringLiteral("glyphs300.gant"), 300, [](int i) { return EncodeImage(PhotoImage(800, 600, i)); });
    case 14:
        return PagesFile(QStringLiteral("pages40.gant"), 0, 0, 40);
    case 15:
        return PagesFile(QStringLiteral("mix.gant"), 100, 100, 20);
    case 16:
        return PicturesFile(QStringLiteral("tallbmp500.gant"), 500, [](int i) { return TallBmp(3'000'000, i); }, true);
    case 17: {
        const QByteArray folder = qgetenv("QUORVATEL_PICTURE_FIXTURES");
        QFile png(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("png-16px-image-data-inflates-1gib.png")));
        if (folder.isEmpty() || !png.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = png.readAll();
        return PicturesFile(QStringLiteral("inflate40.gant"), 40, [&bytes](int i) { return WithTextChunk(bytes, i); }, true);
    }
    case 18:
        return WriteCase(QStringLiteral("legend32.gant"), [] { return OverlaysOfOnePictureDocument(32, LegendTextPng()); });
    case 19:
        return WriteCase(QStringLiteral("legend256.gant"), [] { return OverlaysOfOnePictureDocument(256, LegendTextPng()); });
    case 20:
        return WriteCase(QStringLiteral("plain32.gant"), [] { return OverlaysOfOnePictureDocument(32, OnePixelPng()); });
    case 21:
        return PicturesFile(QStringLiteral("texts100.gant"), 1,
                            [](int) { return hostile::PngWithCompressedTexts(100, 7'900'000); }, true);
    case 22:
        return PicturesFile(QStringLiteral("tallpng100m.gant"), 1, [](int) { return hostile::TallOneBitPng(100'000'000); }, true);
    case 23:
        return PicturesFile(QStringLiteral("gifclearcodes.gant"), 1, [](int) { return hostile::ClearCodesGif(78'468); }, true);
    default: {
        const QByteArray folder = qgetenv("QUORVATEL_PICTURE_FIXTURES");
        const QString path = QDir(QString::fromLocal8Bit(folder)).filePath(QLatin1String(FixtureNames[ACase - GeneratedCases]));
        return folder.isEmpty() || !QFile::exists(path) ? QString() : path;
    }
    }
}

const char* const CaseNames[] = {"jpeg20000x10", "glyphs5000x40", "imagebar6000", "jpeg65500",
                                 "png16bit8000", "distinct5000",  "same5000",     "overlays256",
                                 "scans5000x10", "rle8bmp8000x10", "overlays10000", "photos500",
                                 "camera60",     "glyphs300",     "pages40",      "mix",
                                 "tallbmp500",   "inflate40",     "legend32",     "legend256",
                                 "plain32",      "texts100",      "tallpng100m",  "gifclearcodes"};
static_assert(std::size(CaseNames) == GeneratedCases);

QString CaseName(int ACase)
{
    return QLatin1String(ACase < GeneratedCases ? CaseNames[ACase] : FixtureNames[ACase - GeneratedCases]);
}

// The child: the window shown, the file opened and painted; prints the seconds, the peak
// resident megabytes and the rows opened.
// With ACancelAfterMs, Cancel is pressed that long into the open instead, and the seconds are
// those from the press until the open returned.
int RunOpen(int argc, char** argv, const QString& APath, int ACancelAfterMs = -1)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchWindow shown;
    TfrmMain& window = shown.Window;
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    qint64 pressedAt = -1;
    if (ACancelAfterMs >= 0) {
        window.ProgressAfterMs = 0;
        QTimer::singleShot(ACancelAfterMs, &window, [&] {
            if (auto* progress = window.findChild<QProgressDialog*>()) {
                pressedAt = timer.nsecsElapsed();
                progress->cancel();
            }
        });
    }
    window.Open_File(APath);
    if (ACancelAfterMs >= 0) {
        const double seconds = pressedAt < 0 ? -1 : static_cast<double>(timer.nsecsElapsed() - pressedAt) / 1e9;
        std::printf("%.3f %.1f %d\n", seconds, ResidentMB().second, 1);
        std::fflush(stdout);
        _exit(0);
    }
    PaintWindow(window);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    // The first screen's pictures decoded and shown, then every row a screen at a time.
    const auto settle = [&window] {
        for (int round = 0; round < 10; ++round) {
            TPictureCache::Instance().WaitForDecodings();
            QCoreApplication::processEvents();
            if (round > 0 && TPictureCache::Instance().Decodings() == 0)
                return;
        }
    };
    settle();
    const double shownAfter = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    TGanttChart* chart = window.GanttChart1;
    const int rows = chart->AbsoluteRowCount();
    for (int top = 0; top < rows; top += 20) {
        chart->SetTopRowIndex(top);
        chart->Repaint();
        settle();
    }
    // Pictures named when opened, and those named once their decoding failed.
    long long notShown = static_cast<long long>(window.ProjectFile().Warnings(TOpenWarningKind::NotShown).size());
    for (const QString& said : shown.Messages.Asked)
        notShown += said.count(QLatin1String("takes too long to decode")) + said.count(QLatin1String("a damaged one"));
    std::printf("%.3f %.1f %d %.3f %lld\n", seconds, ResidentMB().second, rows, shownAfter, notShown);
    std::fflush(stdout);
    _exit(0);
}

// Runs the child with AOption and the case's file; false when it said nothing.
bool RunChild(const std::string& ACommand, double& ASeconds, double& APeak, int& ARows, double& AShown,
              long long& ANotShown)
{
    FILE* child = popen(ACommand.c_str(), "r");
    AShown = -1;
    ANotShown = -1;
    const bool read = child && std::fscanf(child, "%lf %lf %d %lf %lld", &ASeconds, &APeak, &ARows, &AShown, &ANotShown) >= 3;
    if (child)
        pclose(child);
    return read;
}

// BM_OpenPictures/<case>: the counters of the child for the case's file.
// Opens the case's file in a child with AOptions and reports its seconds as ASecondsCounter and
// its peak megabytes; AFailed names a run the child did not end as asked.
void RunCaseChild(benchmark::State& state, const std::string& AOptions, const char* ASecondsCounter,
                  bool (*AEndedAsAsked)(double ASeconds, int ARows), const char* AFailed)
{
    const int which = static_cast<int>(state.range(0));
    const QString path = CaseFile(which);
    state.SetLabel(CaseName(which).toStdString());
    if (path.isEmpty()) {
        state.SkipWithError("no such file (QUORVATEL_PICTURE_FIXTURES)");
        return;
    }
    const std::string command = ChildCommand(AOptions.c_str(), path);
    for (auto _ : state) {
        double seconds = 0, peak = 0, shown = 0;
        int rows = 0;
        long long notShown = 0;
        if (!RunChild(command, seconds, peak, rows, shown, notShown) || !AEndedAsAsked(seconds, rows)) {
            state.SkipWithError(AFailed);
            return;
        }
        state.counters[ASecondsCounter] = seconds;
        state.counters["peak_MB"] = peak;
        if (shown >= 0) {
            state.counters["shown_s"] = shown;
            state.counters["not_shown"] = static_cast<double>(notShown);
        }
    }
}

void BM_OpenPictures(benchmark::State& state)
{
    RunCaseChild(state, OpenOption, "open_s", [](double, int ARows) { return ARows >= 1; },
                 "the child did not open the project");
}
BENCHMARK(BM_OpenPictures)->DenseRange(0, GeneratedCases + FixtureCases - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_CancelOpenPictures/<case>/<ms>: Cancel pressed <ms> into the open of the case's file; the
// seconds from the press until the open returned, and the peak megabytes.
void BM_CancelOpenPictures(benchmark::State& state)
{
    RunCaseChild(state, std::string(CancelOption) + std::to_string(state.range(1)) + " " + OpenOption, "cancel_s",
                 [](double ASeconds, int) { return ASeconds >= 0; }, "the open ended before Cancel was pressed");
}
BENCHMARK(BM_CancelOpenPictures)
    ->ArgsProduct({{1, 5, 10, GeneratedCases + 1, GeneratedCases + 2}, {300, 1000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// BM_ScrollPhotoBars: the frames of scrolling through the 500 photo bars a row at a time once
// every picture is in the cache (they were all shown once before): each frame draws the held
// images, decoding none.
void BM_ScrollPhotoBars(benchmark::State& state)
{
    TBenchWindow shown;
    TfrmMain& window = shown.Window;
    window.Open_File(CaseFile(11));
    TGanttChart* chart = window.GanttChart1;
    const int rows = chart->AbsoluteRowCount();
    const auto settle = [] {
        for (int round = 0; round < 10; ++round) {
            TPictureCache::Instance().WaitForDecodings();
            QCoreApplication::processEvents();
            if (round > 0 && TPictureCache::Instance().Decodings() == 0)
                return;
        }
    };
    for (int top = 0; top < rows; top += 10) {
        chart->SetTopRowIndex(top);
        chart->Repaint();
        settle();
    }
    std::atomic<int> decodes{0};
    TPictureCache::DecodeHook() = [&decodes] { ++decodes; };
    int top = 0;
    for (auto _ : state) {
        top = (top + 1) % std::max(1, rows - 20);
        chart->SetTopRowIndex(top);
        chart->Repaint();
    }
    TPictureCache::Instance().WaitForDecodings();
    TPictureCache::DecodeHook() = nullptr;
    state.counters["decodes"] = decodes.load();
    state.counters["cache_MB"] = static_cast<double>(TPictureCache::Instance().HeldBytes()) / (1 << 20);
}
BENCHMARK(BM_ScrollPhotoBars)->Unit(benchmark::kMillisecond);

// Serves the window's events for a second: the seconds until no decoding ran (-1: one ran all
// along).
double ServeASecondUntilQuiet()
{
    QElapsedTimer timer;
    timer.start();
    double quiet = -1;
    while (timer.elapsed() < 1000) {
        if (quiet < 0 && TPictureCache::Instance().Decodings() == 0)
            quiet = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        ServeFor(1);
    }
    return quiet;
}

// Forty image bars of distinct progressive photos of 2400 x 2400 pixels with 290 scans each
// (a few seconds of one core each), all on the first screen; the testers' file of 3600 x 3600
// photos when QUORVATEL_PICTURE_FIXTURES names its folder.
QString BusyPicturesFile()
{
    const QByteArray folder = qgetenv("QUORVATEL_PICTURE_FIXTURES");
    const QString fixture =
        QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("jpeg-progressive-3600px-299-scans-x40-one-screen.gant"));
    if (!folder.isEmpty() && QFile::exists(fixture))
        return fixture;
    return PicturesFile(QStringLiteral("scans290x40.gant"), 40, [](int i) {
        const QImage image = PhotoImage(2400, 2400, i).convertToFormat(QImage::Format_RGB888);
        return hostile::JpegWithExtraScans(
            hostile::WriteJpeg(2400, 2400, JCS_RGB, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); },
                               [&image](JDIMENSION y) { return image.constScanLine(static_cast<int>(y)); }),
            280);
    }, true);
}

// The busy file opened and painted, its decodings let run for a second.
void OpenBusy(TfrmMain& AWindow)
{
    AWindow.Open_File(BusyPicturesFile());
    PaintWindow(AWindow);
    ServeFor(1000);
}

// BM_CloseWhileDecoding: File > Close a second into the busy file's decodings: the processor
// seconds of the process in the second after it (cpu_1s) and from 100 to 200 ms after it
// (cpu_100ms), the decodings left after 100 ms, and the cache's megabytes after it.
void BM_CloseWhileDecoding(benchmark::State& state)
{
    for (auto _ : state) {
        TBenchWindow shown;
        OpenBusy(shown.Window);
        const double before = ProcessCpuSeconds();
        shown.Window.frmMenu_File()->OnCloseProject();
        ServeFor(100);
        const double at100 = ProcessCpuSeconds();
        state.counters["decodings_100ms"] = TPictureCache::Instance().Decodings();
        ServeFor(100);
        const double at200 = ProcessCpuSeconds();
        ServeFor(800);
        state.counters["cpu_1s"] = ProcessCpuSeconds() - before;
        state.counters["cpu_100ms"] = at200 - at100;
        state.counters["cache_MB"] = static_cast<double>(TPictureCache::Instance().HeldBytes()) / (1 << 20);
    }
}
BENCHMARK(BM_CloseWhileDecoding)->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_OpenWhileDecoding: File > Open of a small file (two photo bars) a second into the busy
// file's decodings (open_s), and the same open in a quiet window (alone_s).
void BM_OpenWhileDecoding(benchmark::State& state)
{
    const QString small = PicturesFile(QStringLiteral("photos2.gant"), 2, [](int i) { return PhotoJpeg(1600, 1200, i); }, true);
    for (auto _ : state) {
        double busy = 0;
        {
            TBenchWindow shown;
            OpenBusy(shown.Window);
            QElapsedTimer timer;
            timer.start();
            shown.Window.Open_File(small);
            busy = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            TPictureCache::Instance().WaitForDecodings();
        }
        TBenchWindow quiet;
        QElapsedTimer timer;
        timer.start();
        quiet.Window.Open_File(small);
        state.counters["alone_s"] = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.counters["open_s"] = busy;
        TPictureCache::Instance().WaitForDecodings();
    }
}
BENCHMARK(BM_OpenWhileDecoding)->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_QuietAfterScroll: the 500 photo bars scrolled through a screen every 20 ms, none waited
// for: the seconds from the last frame until no decoding runs (quiet_s), the processor seconds
// in the second after it (cpu_1s) and the pictures decoded in all.
void BM_QuietAfterScroll(benchmark::State& state)
{
    for (auto _ : state) {
        TPictureCache::Instance().Clear();
        TBenchWindow shown;
        shown.Window.Open_File(CaseFile(11));
        PaintWindow(shown.Window);
        std::atomic<int> decodes{0};
        TPictureCache::DecodeHook() = [&decodes] { ++decodes; };
        TGanttChart* chart = shown.Window.GanttChart1;
        for (int top = 0; top < chart->AbsoluteRowCount(); top += 20) {
            chart->SetTopRowIndex(top);
            chart->Repaint();
            ServeFor(20);
        }
        const double before = ProcessCpuSeconds();
        state.counters["quiet_s"] = ServeASecondUntilQuiet();
        state.counters["cpu_1s"] = ProcessCpuSeconds() - before;
        TPictureCache::Instance().WaitForDecodings();
        TPictureCache::DecodeHook() = nullptr;
        state.counters["decodes"] = decodes.load();
    }
}
BENCHMARK(BM_QuietAfterScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

// Forty image bars of distinct 1600 x 1200 photos, on one screen, as wide as their dates (a
// zoom draws them at other sizes).
QString Photos40File()
{
    return PicturesFile(QStringLiteral("photos40-bydate.gant"), 40, [](int i) { return PhotoJpeg(1600, 1200, i); },
                        true, true);
}

// The file opened and painted in the window, with nothing of earlier runs in the cache.
void OpenFresh(TfrmMain& AWindow, const QString& APath)
{
    TPictureCache::Instance().Clear();
    AWindow.Open_File(APath);
    PaintWindow(AWindow);
}

// BM_ZoomBurst/<pictures>: the cell width stepped up and down 50 times, a step due every 20 ms,
// over 40 photo bars (or none): how far behind its last step the window is once it has drawn
// it and served what came meanwhile (behind_ms).
void BM_ZoomBurst(benchmark::State& state)
{
    const bool pictures = state.range(0) != 0;
    const QString path = pictures ? Photos40File()
                                  : WriteCase(QStringLiteral("plain40.gant"), [] {
                                        TImageList images;
                                        TGanttChart chart;
                                        TGanttDataController* dc = chart.DataController();
                                        const TDateTime start = EncodeDate(2026, 1, 5);
                                        for (int i = 0; i < 40; ++i)
                                            dc->AddImageBar(start + i % 10, start + i % 10 + 3, dc->AddRow());
                                        return TGanttProjectFile(&chart, &images).WriteDocument();
                                    });
    for (auto _ : state) {
        TBenchWindow shown;
        TfrmMain& window = shown.Window;
        OpenFresh(window, path);
        const int width = window.scSpinEdit2->value();
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < 50; ++step) {
            const auto due = start + std::chrono::milliseconds(20 * step);
            while (std::chrono::steady_clock::now() < due)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            window.scSpinEdit2->setValue(width + (step % 10 < 5 ? step % 5 + 1 : 5 - step % 5) * 4);
            window.GanttChart1->Repaint();
        }
        QCoreApplication::processEvents();
        const auto last = start + std::chrono::milliseconds(20 * 49);
        state.counters["behind_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count();
        TPictureCache::Instance().WaitForDecodings();
    }
}
BENCHMARK(BM_ZoomBurst)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_ZoomStorm: Project > Cell Width stepped up 50 times and down 50 times, a step due every
// 20 ms, as the field's arrow keys step it, over 40 image bars of distinct 1600 x 1200 photos
// whose images at the width the storm starts and ends at were decoded before it: processor
// seconds of the process during the storm (cpu_storm_s) and in the second after the last key
// (cpu_after_s), how far behind the last key the window is once it has drawn it (behind_ms),
// the pictures decoded from the first key on, and the peak resident megabytes from the first
// key on (peak_MB, VmHWM reset before it).
void BM_ZoomStorm(benchmark::State& state)
{
    const QString path = Photos40File();
    for (auto _ : state) {
        TBenchWindow shown;
        TfrmMain& window = shown.Window;
        OpenFresh(window, path);
        TPictureCache::Instance().WaitForDecodings();
        ServeFor(500);
        TPictureCache::Instance().WaitForDecodings();
        ServeFor(100);
        std::atomic<int> decodes{0};
        TPictureCache::DecodeHook() = [&decodes] { ++decodes; };
        {
            QFile refs(QStringLiteral("/proc/self/clear_refs"));
            if (refs.open(QIODevice::WriteOnly))
                refs.write("5");
        }
        QSpinBox* field = window.scSpinEdit2;
        const double before = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < 100; ++step) {
            const auto due = start + std::chrono::milliseconds(20 * step);
            while (std::chrono::steady_clock::now() < due)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            field->stepBy(step < 50 ? 1 : -1);
        }
        QCoreApplication::processEvents();
        const auto last = start + std::chrono::milliseconds(20 * 99);
        state.counters["behind_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count();
        const double atLast = ProcessCpuSeconds();
        ServeFor(1000);
        state.counters["cpu_storm_s"] = atLast - before;
        state.counters["cpu_after_s"] = ProcessCpuSeconds() - atLast;
        TPictureCache::Instance().WaitForDecodings();
        state.counters["decodes"] = decodes.load();
        state.counters["peak_MB"] = ResidentMB().second;
        TPictureCache::DecodeHook() = nullptr;
    }
}
BENCHMARK(BM_ZoomStorm)->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_ClearCodesGif/<place>/<end>: a file of one row holding the 1 x 1 GIF of 20 MB of LZW clear
// codes (the testers' file's picture) as an image bar (place 0), a column's header glyph (1) or
// an image list item a cell shows (2), opened and drawn; end 0 lets its decoding run until it
// ends (it is stopped by the limit of processor time): the process's processor seconds from
// the open until then (cpu_s) and the seconds (decode_s); end 1 closes the project and end 2
// opens another file half a second into the decoding: the milliseconds from the click until no
// decoding runs (stop_ms) and the processor seconds in the second after it (cpu_1s).
void BM_ClearCodesGif(benchmark::State& state)
{
    const auto place = static_cast<TPicturePlace>(state.range(0));
    const int end = static_cast<int>(state.range(1));
    static const QByteArray gif = hostile::ClearCodesGif(78'468);
    const QString path = WriteCase(QStringLiteral("clearcodes%1.gant").arg(state.range(0)),
                                   [place] { return OnePictureDocument(gif, place); });
    const QString other = PicturesFile(QStringLiteral("photos2.gant"), 2, [](int i) { return PhotoJpeg(1600, 1200, i); }, true);
    for (auto _ : state) {
        TPictureCache::Instance().Clear();
        TBenchWindow shown;
        const double before = ProcessCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        shown.Window.Open_File(path);
        PaintWindow(shown.Window);
        if (end == 0) {
            while (TPictureCache::Instance().Decodings() > 0)
                ServeFor(1);
            state.counters["decode_s"] = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            state.counters["cpu_s"] = ProcessCpuSeconds() - before;
            continue;
        }
        ServeFor(500);
        const double atClick = ProcessCpuSeconds();
        if (end == 1)
            shown.Window.frmMenu_File()->OnCloseProject();
        else
            shown.Window.Open_File(other);
        const double quiet = ServeASecondUntilQuiet();
        state.counters["stop_ms"] = quiet < 0 ? -1 : quiet * 1000;
        state.counters["cpu_1s"] = ProcessCpuSeconds() - atClick;
        TPictureCache::Instance().WaitForDecodings();
    }
}
BENCHMARK(BM_ClearCodesGif)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// BM_ReadLegendText: what the first page that draws legend32's overlays reads once, on the
// legends' worker: the 16 MiB text inflated and decoded (it stands for no legend file).
void BM_ReadLegendText(benchmark::State& state)
{
    const QByteArray png = LegendTextPng();
    for (auto _ : state)
        benchmark::DoNotOptimize(LegendDrawingOfPicture(png));
}
BENCHMARK(BM_ReadLegendText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    int cancelAfter = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], CancelOption, std::strlen(CancelOption)) == 0)
            cancelAfter = std::atoi(argv[i] + std::strlen(CancelOption));
        if (std::strncmp(argv[i], OpenOption, std::strlen(OpenOption)) == 0)
            return RunOpen(argc, argv, QFile::decodeName(argv[i] + std::strlen(OpenOption)), cancelAfter);
    }
    return RunWidgetBenchmarks(argc, argv);
}
