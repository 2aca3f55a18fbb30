// The open of small project files that carry pictures whose headers declare far more than the
// files hold, or that are far larger than the chart draws them, through the main window in a
// fresh process each: the seconds of the open and its first paint, and the peak resident
// megabytes. The pictures are made here:
//   jpeg20000x10   ten progressive JPEGs of 16 x 16 pixels whose headers say 20000 x 20000, as
//                  bars' end glyphs;
//   glyphs5000x40  forty bars' end glyphs, each a real PNG of 5000 x 5000 pixels (a few kB);
//   imagebar6000   an image bar of a real PNG of 6000 x 6000 pixels;
//   jpeg65500      a baseline JPEG whose header says 65500 x 65500, as an end glyph;
//   png16bit8000   a PNG of 16 bits a channel of 8000 x 8000 pixels, as an end glyph.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

#include "datetime.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttbasebars.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "hostilepictures.h"
#include "imageencode.h"
#include "imagelist.h"
#include "main_frm.h"
#include "messages.h"
#include "openbench.h"
#include "processmemory.h"
#include "widgetsbench.h"
#include "ziparchive.h"

namespace {

constexpr const char* OpenOption = "--open-pictures=";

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

// The file of ABars task bars (ABars image bars with AImageBars) whose pictures are the bytes
// APicture(i) gives; written once per name.
QString PicturesFile(const QString& AName, int ABars, const std::function<QByteArray(int)>& APicture,
                     bool AImageBars = false)
{
    static auto* folder = new QTemporaryDir;
    static auto* files = new std::map<QString, QString>;
    QString& path = (*files)[AName];
    if (!path.isEmpty())
        return path;
    TImageList images;
    TGanttChart chart;
    TGanttDataController* dc = chart.DataController();
    const TDateTime start = EncodeDate(2026, 1, 5);
    // Each bar gets a small stand-in of its own, replaced in the document by its picture.
    std::vector<QByteArray> standIns;
    for (int i = 0; i < ABars; ++i) {
        QImage mark(8, 8, QImage::Format_ARGB32);
        mark.fill(QColor(i % 256, i / 256, 77));
        standIns.push_back(EncodeImage(mark));
        TPicture picture;
        picture.LoadFromBytes(standIns.back());
        TGanttRow* row = dc->AddRow();
        if (AImageBars)
            dc->AddImageBar(start + i, start + i + 3, row)->SetPicture(picture);
        else
            dc->AddTaskBar(start + i, start + i + 3, row)->SetEndGlyph(picture);
    }
    QByteArray doc = TGanttProjectFile(&chart, &images).WriteDocument();
    for (int i = 0; i < ABars; ++i)
        doc.replace(standIns[i].toHex().toUpper(), APicture(i).toHex().toUpper());
    path = QDir(folder->path()).filePath(AName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(ZipWriteEntry({}, QStringLiteral("data.xml"), doc, ProjectPassword()));
    return path;
}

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
    default:
        return PicturesFile(QStringLiteral("png16bit8000.gant"), 1,
                            [](int i) { return LargePng(8000, i, QImage::Format_RGBA64); });
    }
}

const char* const CaseNames[] = {"jpeg20000x10", "glyphs5000x40", "imagebar6000", "jpeg65500", "png16bit8000"};

// The child: the window shown, the file opened and painted; prints the seconds, the peak
// resident megabytes and the rows opened.
int RunOpen(int argc, char** argv, const QString& APath)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchWindow shown;
    TfrmMain& window = shown.Window;
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.Open_File(APath);
    PaintWindow(window);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("%.3f %.1f %d\n", seconds, ResidentMB().second, window.GanttChart1->AbsoluteRowCount());
    std::fflush(stdout);
    _exit(0);
}

// BM_OpenPictures/<case>: the counters of the child for the case's file.
void BM_OpenPictures(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const QString path = CaseFile(which);
    state.SetLabel(CaseNames[which]);
    const std::string command = ChildCommand(OpenOption, path);
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double seconds = 0, peak = 0;
        int rows = 0;
        const bool read = child && std::fscanf(child, "%lf %lf %d", &seconds, &peak, &rows) == 3;
        if (child)
            pclose(child);
        if (!read || rows < 1) {
            state.SkipWithError("the child did not open the project");
            return;
        }
        state.counters["open_s"] = seconds;
        state.counters["peak_MB"] = peak;
    }
}
BENCHMARK(BM_OpenPictures)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], OpenOption, std::strlen(OpenOption)) == 0)
            return RunOpen(argc, argv, QFile::decodeName(argv[i] + std::strlen(OpenOption)));
    return RunWidgetBenchmarks(argc, argv);
}
