// The pictures of an opened file through the main window: Cancel pressed while they decode ends
// the open at once, leaving the decodings already running behind; the file's pictures share one
// budget, and one past it is kept, named once and saved as read; the same picture is decoded
// once however many places show it; page pictures decode with the others, away from the
// window, and the previews do not decode them again.

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttmilestonebars.h"
#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "imagelist.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "pagepicturesdocument.h"
#include "progresswatch.h"
#include "projectfiletests.h"
#include "projectgenerator.h"
#include "projectpictures.h"

namespace {

// Watches the decodings of pictures for its life: counts them, notes those on the window's
// thread, and with AHold holds each one at its start until Release (or its own end).
class TDecodeWatch {
public:
    explicit TDecodeWatch(bool AHold = false)
    {
        TProjectPictures::DecodeHook() = [this, AHold] {
            ++Decodes;
            if (QThread::currentThread() == qApp->thread())
                ++OnWindowThread;
            if (!AHold)
                return;
            ++Held;
            FEntered.release();
            FGo.tryAcquire(1, 600000);  // a bound only against a test that never lets go
            --Held;
        };
    }
    ~TDecodeWatch()
    {
        Release();
        TProjectPictures::DecodeHook() = nullptr;
    }
    TDecodeWatch(const TDecodeWatch&) = delete;
    TDecodeWatch& operator=(const TDecodeWatch&) = delete;

    bool Entered() const { return FEntered.available() > 0; }
    // Lets every held decoding go, and waits for all of them to end.
    void Release()
    {
        FGo.release(100000);
        TProjectPictures::Pool().waitForDone();
    }

    std::atomic<int> Decodes{0};
    std::atomic<int> OnWindowThread{0};
    std::atomic<int> Held{0};  // decodings held right now

private:
    QSemaphore FEntered, FGo;
};

// Limits of a file's pictures for its life.
struct TLimitsGuard {
    TProjectPictures::TLimits Saved = TProjectPictures::Limits();
    explicit TLimitsGuard(TProjectPictures::TLimits ALimits) { TProjectPictures::Limits() = ALimits; }
    ~TLimitsGuard() { TProjectPictures::Limits() = Saved; }
};

TPicture PictureOf(const QByteArray& ABytes)
{
    TPicture p;
    EXPECT_TRUE(p.LoadFromBytes(ABytes));
    return p;
}

// APictures distinct small pictures, one of each colour and size.
std::vector<QByteArray> DistinctPictures(int ACount, int ASize = 24)
{
    std::vector<QByteArray> pictures;
    for (int i = 0; i < ACount; ++i)
        pictures.push_back(projectgen::PngBytes(QColor::fromHsv(i * 360 / ACount, 200, 200), ASize + i));
    return pictures;
}

// A project whose rows hold an image bar each, of the pictures given in their order.
QByteArray ImageBarDocument(const std::vector<QByteArray>& APictures)
{
    TImageList images;
    TGanttChart chart;
    TGanttDataController* dc = chart.DataController();
    const TDateTime day = chart.GanttChartView()->StartDate() + 2;
    for (const QByteArray& bytes : APictures)
        dc->AddImageBar(day, day + 3, dc->AddRow())->SetPicture(PictureOf(bytes));
    return TGanttProjectFile(&chart, &images).WriteDocument();
}

// A project of one row whose page settings hold the pictures: each element has all of them as
// overlays, and the PERT one the first as its background too.
QByteArray PagePictureDocument(const std::vector<QByteArray>& APictures)
{
    const TPicture background = PictureOf(APictures.front());
    return PagePicturesDocument(static_cast<int>(APictures.size()),
                                [&](int i) { return PictureOf(APictures[static_cast<size_t>(i)]); }, &background);
}

struct MainWindowOpenPictures : TProjectFilesWindow {
    QString Said() const { return messages.Asked.join(QLatin1Char('\n')); }
};

}  // namespace

// Cancel pressed while a file's pictures decode, bar pictures or page pictures: the open returns
// with the decodings it started still held (it does not wait for them), the window answers, and
// the project that was open stays. Let go, the held decodings end without a trace in the
// project, and none of the pictures that had not started decoding was decoded.
TEST_F(MainWindowOpenPictures, CancelWhilePicturesDecodeEndsTheOpenAtOnce)
{
    Open(Write(QStringLiteral("old.gant"), ImageBarDocument(DistinctPictures(2))));
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    ASSERT_EQ(chart()->AbsoluteRowCount(), 2);
    const QByteArray before = Document();
    const QString caption = form->windowTitle();

    // More pictures than decodings run side by side.
    const int count = TProjectPictures::Pool().maxThreadCount() + 8;
    const struct {
        const char* Kind;
        QByteArray Document;
    } files[] = {{"bar pictures", ImageBarDocument(DistinctPictures(count))},
                 {"page pictures", PagePictureDocument(DistinctPictures(count))}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.Kind);
        const QString path = Write(QStringLiteral("pictures.gant"), f.Document);
        TDecodeWatch decodes(true);
        TProgressWatch watch(*form, QStringLiteral("main-window-open-pictures-progress"),
                             [&] { return decodes.Entered(); });
        Open(path);
        ASSERT_TRUE(watch.Pressed);
        // The open is over while its decodings are held: the window takes events again.
        EXPECT_GT(decodes.Held.load(), 0) << "the open waited for the decodings it had started";
        QApplication::processEvents();
        EXPECT_FALSE(form->findChild<QProgressDialog*>());
        EXPECT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
        EXPECT_TRUE(Document() == before) << "the cancelled open changed the project";
        EXPECT_EQ(form->windowTitle(), caption);
        const int started = decodes.Decodes;
        EXPECT_LT(started, count);

        decodes.Release();
        QApplication::processEvents();
        EXPECT_EQ(decodes.Decodes.load(), started) << "a decoding started after the cancel";
        EXPECT_TRUE(Document() == before) << "a decoding left behind changed the project";
        EXPECT_FALSE(form->Modified());
    }
}

// A file whose pictures together need more than a limit of the file's pictures: those that fit,
// in the file's order, show; one past it is kept undecoded, named once with the budget's reason
// (never as damaged) however many places show it, and Save As writes every picture back as
// read. A picture that fits shows in every place of it, also after one that did not fit.
TEST_F(MainWindowOpenPictures, PicturesPastTheFileBudgetAreKeptNamedOnceAndSavedAsRead)
{
    const std::vector<QByteArray> pictures = DistinctPictures(3, 200);
    std::vector<TPicture::TDecodeCost> costs;
    for (const QByteArray& bytes : pictures)
        costs.push_back(TPicture::DecodeCost(bytes, TPicture::MaxHeldSide));
    // Rows 1 and 2 fit; row 3 does not, nor row 4 of the same picture; row 5 repeats row 1.
    const std::vector<QByteArray> rows = {pictures[0], pictures[1], pictures[2], pictures[2], pictures[0]};
    const QString path = Write(QStringLiteral("budget.gant"), ImageBarDocument(rows));
    constexpr qint64 Unlimited = qint64(1) << 60;
    const qint64 heldLimit = costs[0].HeldBytes + costs[1].HeldBytes;
    const qint64 workLimit = TProjectPictures::ChargedWork(costs[0]) + TProjectPictures::ChargedWork(costs[1]);
    const struct {
        const char* Limit;
        TProjectPictures::TLimits Limits;
        QString Reason;
    } cases[] = {
        {"held memory", {heldLimit, Unlimited},
         QStringLiteral("the file's pictures together need more than %1 MB").arg((heldLimit + (1 << 20) - 1) >> 20)},
        {"decoding work", {Unlimited, workLimit},
         QStringLiteral("the file's pictures together need more than %1 s of decoding")
             .arg((workLimit + 999'999'999) / 1'000'000'000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Limit);
        TLimitsGuard limits(c.Limits);
        messages.Asked.clear();
        Open(path);
        ASSERT_EQ(chart()->AbsoluteRowCount(), 5);
        const QString line = QStringLiteral("Row 3: the picture of a bar (the attribute \"Picture\"): ") + c.Reason;
        EXPECT_EQ(Said().count(line), 1) << Said().toStdString();
        EXPECT_FALSE(Said().contains(QLatin1String("Row 4"))) << Said().toStdString();
        EXPECT_FALSE(Said().contains(QLatin1String("damaged"))) << Said().toStdString();
        for (int r = 0; r < 5; ++r) {
            SCOPED_TRACE(r + 1);
            auto* bar = dynamic_cast<TGanttImageBar*>(chart()->GetAbsoluteGanttRow(r)->GetBar(0));
            ASSERT_TRUE(bar);
            EXPECT_EQ(bar->Picture().Empty(), r == 2 || r == 3);
            EXPECT_TRUE(bar->Picture().Bytes() == rows[static_cast<size_t>(r)]);
        }
        const QString saved = dir.filePath(QStringLiteral("saved.gant"));
        QFile::remove(saved);
        dialogs.SaveFile(saved);
        QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
        const QByteArray document = DocumentInFile(saved);
        for (const QByteArray& bytes : pictures)
            EXPECT_EQ(document.count("Picture=\"" + bytes.toHex().toUpper() + '"'), bytes == pictures[1] ? 1 : 2);
    }
}

// The same picture in many places is decoded once, and every place shows that one image; the
// page pictures decode with the others on the decodings' threads, once however many settings
// elements hold them, and the previews take them as decoded: a preview made before the open and
// those made after it show the same images.
TEST_F(MainWindowOpenPictures, APictureIsDecodedOnceForEveryPlaceAndEveryPreview)
{
    {
        const QByteArray picture = projectgen::PngBytes(Qt::darkCyan, 40);
        TImageList images;
        TGanttChart source;
        TGanttDataController* dc = source.DataController();
        const TDateTime day = source.GanttChartView()->StartDate() + 2;
        for (int i = 0; i < 60; ++i)
            dc->AddMileStoneBar(day, day, dc->AddRow())->SetPicture(PictureOf(picture));
        const QString path = Write(QStringLiteral("same.gant"), TGanttProjectFile(&source, &images).WriteDocument());
        TDecodeWatch decodes;
        Open(path);
        ASSERT_EQ(chart()->AbsoluteRowCount(), 60);
        EXPECT_EQ(decodes.Decodes.load(), 1);
        const auto imageOf = [this](int ARow) {
            return dynamic_cast<TGanttMileStoneBar*>(chart()->GetAbsoluteGanttRow(ARow)->GetBar(0))->Picture().Image();
        };
        ASSERT_FALSE(imageOf(0).isNull());
        for (int r = 1; r < 60; ++r)
            ASSERT_EQ(imageOf(r).constBits(), imageOf(0).constBits()) << "row " << r + 1;
    }

    const std::vector<QByteArray> pictures = DistinctPictures(5);
    const QString path = Write(QStringLiteral("pages.gant"), PagePictureDocument(pictures));
    TPrintPreviewOptions* gantt = form->GanttPrintPreview_Gantt()->PageSettings();
    TDecodeWatch decodes;
    TProgressWatch watch(*form, QStringLiteral("main-window-open-page-pictures-progress"));
    Open(path);
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    EXPECT_TRUE(watch.Shown);
    EXPECT_EQ(decodes.Decodes.load(), 5);
    EXPECT_EQ(decodes.OnWindowThread.load(), 0);
    TPrintPreviewOptions* aoa = form->GanttPrintPreview_AOA()->PageSettings();
    TPrintPreviewOptions* pert = form->GanttPrintPreview_PERT()->PageSettings();
    ASSERT_EQ(gantt->OverlayImages.Count(), 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const QImage& image = gantt->OverlayImages.Items(k)->Picture.Image();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(gantt->OverlayImages.Items(k)->Picture.Bytes() == pictures[static_cast<size_t>(k)]);
        for (TPrintPreviewOptions* other : {aoa, pert})
            EXPECT_EQ(other->OverlayImages.Items(k)->Picture.Image().constBits(), image.constBits());
    }
    EXPECT_EQ(pert->Background.Picture.Image().constBits(), gantt->OverlayImages.Items(0)->Picture.Image().constBits());
    EXPECT_EQ(decodes.Decodes.load(), 5);
}
