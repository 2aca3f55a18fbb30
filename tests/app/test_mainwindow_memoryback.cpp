// The process's memory after a project goes, through the main window: Close project and a
// cancelled open give back what the pictures' decoding threads took, and a large project that
// another replaces leaves no heap asked for in huge pages, which the kernel would fill again
// while the window sits idle. Both look at glibc's heaps: under the sanitizers malloc is
// another allocator and the checks are skipped.

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProgressDialog>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>

#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttprojectfile.h"
#include "imagelist.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "menu_file_frm.h"
#include "picture.h"
#include "picturecache.h"
#include "plannernetwork.h"
#include "procfields.h"
#include "progresswatch.h"
#include "projectfiletests.h"
#include "testutil.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUORVATEL_OTHER_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVATEL_OTHER_MALLOC 1
#endif
#endif

namespace {

constexpr double Megabyte = 1024.0 * 1024.0;

#ifdef QUORVATEL_OTHER_MALLOC
constexpr bool GlibcMalloc = false;
#else
constexpr bool GlibcMalloc = true;
#endif

// The process's resident megabytes.
double ResidentMB()
{
    return ProcFieldMB(QStringLiteral("/proc/self/status"), "VmRSS:");
}

// The free megabytes the heaps of other threads than the main one hold from the system: their
// top and their free chunks (malloc_info's heaps after the first).
double WorkerHeapsFreeMB()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const QByteArray info(text, static_cast<qsizetype>(size));
    std::free(text);
    double free = 0;
    const QList<QByteArray> heaps = info.split('\n');
    bool worker = false;
    for (const QByteArray& line : heaps) {
        const QByteArray l = line.trimmed();
        if (l.startsWith("<heap nr="))
            worker = !l.startsWith("<heap nr=\"0\"");
        else if (l.startsWith("</heap>"))
            worker = false;
        else if (worker && (l.startsWith("<total type=\"fast\"") || l.startsWith("<total type=\"rest\""))) {
            const int at = l.indexOf("size=\"") + 6;
            free += l.mid(at, l.indexOf('"', at) - at).toDouble() / Megabyte;
        }
    }
    return free;
}

// Whether some part of the heap is asked for in huge pages (VmFlags "hg" in smaps).
bool HeapAdvisedForHugePages()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return false;
    bool heap = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.first().contains('-'))  // a mapping's first line: its range ... its name
            heap = fields.last() == "[heap]";
        else if (heap && fields.first() == "VmFlags:" && fields.contains("hg"))
            return true;
    }
    return false;
}

// A picture of ASide² pixels of one colour with a line across, as PNG: tiny bytes that decode
// to ASide² × 4 bytes.
QByteArray LargePng(int AHue, int ASide)
{
    QImage image(ASide, ASide, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(AHue, 200, 200));
    QPainter(&image).drawLine(0, 0, ASide - 1, ASide - 1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A project whose rows hold an image bar each, picture i of ACount with the bytes APicture(i).
QByteArray ImageBarDocument(int ACount, const std::function<QByteArray(int)>& APicture)
{
    TImageList images;
    TGanttChart chart;
    TGanttDataController* dc = chart.DataController();
    const TDateTime day = chart.GanttChartView()->StartDate() + 2;
    for (int i = 0; i < ACount; ++i) {
        TPicture picture;
        EXPECT_TRUE(picture.LoadFromBytes(APicture(i)));
        dc->AddImageBar(day, day + 3, dc->AddRow())->SetPicture(picture);
    }
    return TGanttProjectFile(&chart, &images).WriteDocument();
}

// ACount distinct pictures of ASide² pixels.
QByteArray ImageBarDocument(int ACount, int ASide)
{
    return ImageBarDocument(ACount, [&](int i) { return LargePng(i * 360 / ACount, ASide); });
}

// A photo of AWidth × AHeight pixels of noise, as PNG: bytes that no compression makes smaller,
// as a camera's are.
QByteArray NoisePng(int AWidth, int AHeight, quint32 ASeed)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    quint32 x = ASeed * 2654435761u + 1;
    for (int y = 0; y < AHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int i = 0; i < AWidth; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            line[i] = 0xFF000000u | (x & 0xFFFFFFu);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct MainWindowMemoryBack : TProjectFilesWindow {
    void CloseProject()
    {
        QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
        QTest::mouseClick(form->frmMenu_File()->Item(6), Qt::LeftButton);
        QApplication::processEvents();
    }
    std::string Said() const { return messages.Asked.join(QLatin1Char('\n')).toStdString(); }
};

}  // namespace

// A file of a dozen image bars, each picture 1500² pixels (9 MB decoded, below the size malloc
// maps on its own), so that the decoding threads' heaps take a hundred megabytes. Its open
// cancelled after its pictures were decoded, while its rows are made: the process is back within
// 30 MB of what it was before (each decoding thread's heap kept up to 64 MB, the top pad asked
// for huge pages). Opened and closed: the heaps of those threads hold no more than a few
// megabytes of free memory, and the process is back within 30 MB too (Close can be undone: its
// undo entry keeps the closed project's pictures as their bytes, not their images).
TEST_F(MainWindowMemoryBack, ACancelledOpenAndCloseGiveTheDecodingHeapsBack)
{
    if (!GlibcMalloc)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in its quarantine; glibc's heaps are not used";
    const QString path = Write(QStringLiteral("photos.gant"), ImageBarDocument(12, 1500));
    // Whatever a first open makes once (threads, the picture readers) is there before the figures,
    // and the file's making is given back.
    Open(Write(QStringLiteral("small.gant"), ImageBarDocument(1, 64)));
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said();
    CloseProject();

    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled while the rows are made" : "Close project");
        const double before = ResidentMB();
        if (cancel) {
            TProgressWatch watch(*form, QStringLiteral("main-window-memory-back-progress"), [&] {
                auto* progress = form->findChild<QProgressDialog*>();
                return progress && progress->value() > TGanttProjectFile::ReadPercentParsed;
            });
            Open(path);
            ASSERT_TRUE(watch.Pressed);
            ASSERT_EQ(chart()->AbsoluteRowCount(), 0) << "the open was not cancelled";
            EXPECT_LT(ResidentMB(), before + 30) << "before the open: " << before << " MB";
        } else {
            Open(path);
            ASSERT_TRUE(messages.Asked.isEmpty()) << Said();
            ASSERT_EQ(chart()->AbsoluteRowCount(), 12);
            // Its pictures drawn, decoded on the workers at the size they are drawn.
            form->grab();
            testutil::SettlePictures();
            ASSERT_GT(TPictureCache::Instance().Count(), 0);
            CloseProject();
            ASSERT_EQ(chart()->AbsoluteRowCount(), 0);
            // The closed project's images left with it (its undo entry keeps the bytes).
            EXPECT_EQ(TPictureCache::Instance().Count(), 0);
            EXPECT_LT(ResidentMB(), before + 30) << "before the open: " << before << " MB";
        }
        EXPECT_LT(WorkerHeapsFreeMB(), 16.0);
    }
}

// A project of 20,000 rows, large enough that its build grows the heap and asks for the part
// not yet written in huge pages. Another file opened in its place, or Close project: the heap
// it gave back is asked for in huge pages nowhere (the kernel's background collapse filled those
// holes again, 130 MB to 330 MB in four idle minutes).
TEST_F(MainWindowMemoryBack, AReplacedOrClosedProjectLeavesNoHeapAskedForInHugePages)
{
    if (!GlibcMalloc)
        GTEST_SKIP() << "the sanitizer's allocator does not grow glibc's heap; nothing there is advised";
    TImageList images;
    TGanttChart source;
    plannernet::Build(source, 20000);
    const QString large = Write(QStringLiteral("large.gant"), TGanttProjectFile(&source, &images).WriteDocument());
    const QString small = Write(QStringLiteral("small.gant"), ImageBarDocument(1, 64));

    // The later opens build a project while another is still there: the heap grows past
    // what the file's making left free, and the part not yet written is advised as the read
    // project is put in place. Seen at the open's first look at its progress after that.
    bool advisedWhileBuilt = false;
    for (int i = 0; i < 3; ++i) {
        bool looked = false;
        qint64 now = 0;
        TBulkProgress::SetClock([&] {
            auto* progress = form->findChild<QProgressDialog*>();
            if (!looked && progress && progress->value() > TGanttProjectFile::ReadPercentRead) {
                looked = true;
                advisedWhileBuilt = advisedWhileBuilt || HeapAdvisedForHugePages();
            }
            return now += TProgressWatch::TickMs;
        });
        Open(large);
        TBulkProgress::SetClock(nullptr);
        ASSERT_TRUE(messages.Asked.isEmpty()) << Said();
        ASSERT_EQ(chart()->AbsoluteRowCount(), 20000);
    }
    if (!advisedWhileBuilt)
        GTEST_SKIP() << "the kernel took no huge-page advice for the heap";

    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "Close project" : "a small file opened in its place");
        if (close) {
            Open(large);
            ASSERT_EQ(chart()->AbsoluteRowCount(), 20000);
            CloseProject();
        } else {
            Open(small);
        }
        ASSERT_EQ(chart()->AbsoluteRowCount(), close ? 0 : 1);
        EXPECT_FALSE(HeapAdvisedForHugePages());
    }
}

// Save As of a project of 60 photos (55 MB of picture bytes that no compression shrinks): the
// save builds its document, the pictures as text, and its archive in memory, twice the pictures'
// bytes and more; afterwards the process is back within 30 MB of what it was before the save, as
// after an open.
TEST_F(MainWindowMemoryBack, SaveAsGivesTheMemoryOfTheSaveBack)
{
    if (!GlibcMalloc)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in its quarantine; glibc's heaps are not used";
    Open(Write(QStringLiteral("photos.gant"),
               ImageBarDocument(60, [](int i) { return NoisePng(640, 480, static_cast<quint32>(i)); })));
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said();
    ASSERT_EQ(chart()->AbsoluteRowCount(), 60);
    form->grab();
    testutil::SettlePictures();
    for (const char* name : {"copy.gant", "second copy.gant"}) {
        SCOPED_TRACE(name);
        const double before = ResidentMB();
        const QString saved = dir.filePath(QString::fromLatin1(name));
        dialogs.SaveFile(saved);
        QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
        ASSERT_TRUE(messages.Asked.isEmpty()) << Said();
        ASSERT_GT(QFileInfo(saved).size(), 50'000'000);
        EXPECT_LT(ResidentMB(), before + 30) << "before the save: " << before << " MB";
    }
}
