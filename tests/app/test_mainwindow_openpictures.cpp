// The pictures of an opened file through the main window: the open decodes none of them; a
// picture is decoded on a worker when it comes into view, at the size it is drawn, and shown
// by the paint that follows; a zoom that draws it larger decodes it again; a file of more
// pictures than the cache holds shows each one when scrolled to; the same picture is decoded
// once per size however many places show it; a picture whose decoding goes past its time is
// named once and written back as read; Cancel still ends an open at once. A legend overlay's
// text is read once, when a page draws it, not by the open.

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QSemaphore>
#include <QSpinBox>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTest>
#include <atomic>
#include <set>
#include <thread>
#include <gtest/gtest.h>

#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttimagebars.h"
#include "ganttuicomps.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "legenddrawings.h"
#include "legendpicture.h"
#include "picturelayout.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "hostilepictures.h"
#include "onepicturedocument.h"
#include "decodecontrol.h"
#include "imagelist.h"
#include "main_frm.h"
#include "menu_file_frm.h"
#include "mainwindowtests.h"
#include "pagepicturesdocument.h"
#include "picturecache.h"
#include "picturelayout.h"
#include "previewsettle.h"
#include "progresswatch.h"
#include "projectfiletests.h"
#include "projectgenerator.h"
#include "projectpictures.h"
#include "testutil.h"

namespace {

// Watches the decodings of pictures for its life: counts them and notes those on the window's
// thread.
class TDecodeWatch {
public:
    TDecodeWatch()
    {
        TPictureCache::DecodeHook() = [this] {
            ++Decodes;
            if (QThread::currentThread() == qApp->thread())
                ++OnWindowThread;
        };
    }
    ~TDecodeWatch()
    {
        TPictureCache::Instance().WaitForDecodings();
        TPictureCache::DecodeHook() = nullptr;
    }
    TDecodeWatch(const TDecodeWatch&) = delete;
    TDecodeWatch& operator=(const TDecodeWatch&) = delete;

    std::atomic<int> Decodes{0};
    std::atomic<int> OnWindowThread{0};
};

// The cache's capacity and the limit of a decoding's time for a test's life.
struct TCacheGuard {
    qint64 SavedCapacity = TPictureCache::Instance().Capacity();
    qint64 SavedLimit = TPicture::DecodeTimeLimitNs();
    ~TCacheGuard()
    {
        TPictureCache::Instance().WaitForDecodings();
        TPictureCache::Instance().SetCapacity(SavedCapacity);
        TPicture::DecodeTimeLimitNs() = SavedLimit;
    }
};

TPicture PictureOf(const QByteArray& ABytes)
{
    TPicture p;
    EXPECT_TRUE(p.LoadFromBytes(ABytes));
    return p;
}

QColor ColourOf(int AIndex, int ACount)
{
    return QColor::fromHsv(AIndex * 360 / ACount, 230, 220);
}

// ACount distinct one-colour pictures of 160 x 120 and more.
std::vector<QByteArray> DistinctPictures(int ACount)
{
    std::vector<QByteArray> pictures;
    for (int i = 0; i < ACount; ++i) {
        QImage image(160 + i % 7, 120, QImage::Format_RGB32);
        image.fill(ColourOf(i, ACount));
        pictures.push_back(EncodeImage(image));
    }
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
        dc->AddImageBar(day, day + 6, dc->AddRow())->SetPicture(PictureOf(bytes));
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
    TCacheGuard cache;

    QString Said() const { return messages.Asked.join(QLatin1Char('\n')); }

    void Settle() { testutil::SettlePictures(); }
    TGanttImageBar* ImageBar(int ARow) const
    {
        return dynamic_cast<TGanttImageBar*>(chart()->GetAbsoluteGanttRow(ARow)->GetBar(0));
    }
    // The colour the chart shows near the top of the bar's painted rectangle, in the middle
    // (a picture drawn in proportion reaches over the rows below; they draw over it).
    QColor Shown(const TGanttBaseBar* ABar) const
    {
        const TRect r = PaintedBar(ABar).Rect;
        return chart()->BackBuffer().pixelColor((r.Left + r.Right) / 2, r.Top + 4);
    }
    // The rows whose bars the first paint of an open drew with their tops in view.
    std::vector<int> DrawnRows(int ARows) const
    {
        std::vector<int> drawn;
        for (int r = 0; r < ARows; ++r) {
            const TRect rect = PaintedBar(ImageBar(r)).Rect;
            if (PaintedBar(ImageBar(r)).Info.AVisible && rect.Width() > 4 && rect.Top >= 0 &&
                rect.Top + 8 <= chart()->height() - 20)
                drawn.push_back(r);
        }
        return drawn;
    }
};

bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 && std::abs(a.blue() - b.blue()) <= 4;
}

}  // namespace

// An open decodes no picture: the first paint asks for those it shows, which decode on the
// workers and show with the paint that follows; the rows below decode only when scrolled to.
// With a cache that holds two screens of pictures, every picture shows when scrolled to, also
// those that left the cache and came back, and the cache stays within its capacity.
TEST_F(MainWindowOpenPictures, EachPictureDecodesWhenItComesIntoViewAndShowsHoweverManyTheFileHolds)
{
    constexpr int rows = 120;
    const std::vector<QByteArray> pictures = DistinctPictures(rows);
    const QString path = Write(QStringLiteral("photos.gant"), ImageBarDocument(pictures));
    TDecodeWatch decodes;
    TPictureCache::Instance().Clear();
    Open(path);
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    ASSERT_EQ(chart()->AbsoluteRowCount(), rows);
    Settle();
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-image-bars")));
    const std::vector<int> first = DrawnRows(rows);
    ASSERT_GE(first.size(), 3u);
    ASSERT_LT(first.size(), static_cast<size_t>(rows) / 2);
    // The row drawn in part at the bottom too.
    EXPECT_LE(decodes.Decodes.load(), static_cast<int>(first.size()) + 1) << "the open decoded pictures out of view";
    EXPECT_EQ(decodes.OnWindowThread.load(), 0);
    for (const int r : first)
        EXPECT_TRUE(Near(Shown(ImageBar(r)), ColourOf(r, rows))) << "row " << r + 1;

    const qint64 capacity = TPictureCache::Instance().HeldBytes() * 2;
    TPictureCache::Instance().SetCapacity(capacity);
    std::set<int> seen;
    for (int pass = 0; pass < 2; ++pass) {
        const int step = static_cast<int>(first.size());
        for (int top = pass == 0 ? 0 : rows - step; pass == 0 ? top < rows : top >= 0; top += pass == 0 ? step : -step) {
            chart()->SetTopRowIndex(top);
            chart()->Repaint();
            Settle();
            for (int r = top; r < std::min(rows, top + static_cast<int>(first.size())); ++r) {
                seen.insert(r);
                EXPECT_TRUE(Near(Shown(ImageBar(r)), ColourOf(r, rows))) << "row " << r + 1 << " at top " << top;
            }
            EXPECT_LE(TPictureCache::Instance().HeldBytes(), capacity + 160 * 1024);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(rows));
    EXPECT_GT(decodes.Decodes.load(), rows) << "no picture left the cache and came back";
    EXPECT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
}

// An image bar drawn larger (four times as wide) is decoded again at its new size: the
// cache then holds its picture at least as large as it is drawn; drawn small again, the
// picture held already serves.
TEST_F(MainWindowOpenPictures, AnImageBarDrawnLargerIsDecodedAgainAtItsNewSize)
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(QColor(30, 140, 200));
    const QString path = Write(QStringLiteral("photo.gant"), ImageBarDocument({EncodeImage(photo)}));
    TDecodeWatch decodes;
    Open(path);
    Settle();
    const TGanttImageBar* bar = ImageBar(0);
    const QSize small(PaintedBar(bar).Rect.Width(), PaintedBar(bar).Rect.Height());
    ASSERT_GT(small.width(), 4);
    EXPECT_EQ(decodes.Decodes.load(), 1);
    EXPECT_TRUE(bar->Picture().ReadyFor(small));
    EXPECT_TRUE(Near(Shown(bar), QColor(30, 140, 200)));
    const int held = bar->Picture().ImageFor(small, false).width();
    EXPECT_GE(held, small.width());
    EXPECT_LT(held, 2 * small.width() + 16) << "held far larger than it is drawn";

    // Drawn four times as wide (its width as the bar's dialog sets it), then as before.
    TGanttImageBar* drawn = ImageBar(0);
    const int width = drawn->GetWidth();
    drawn->SetWidth(4 * width);
    chart()->Repaint();
    Settle();
    const QSize large(PaintedBar(bar).Rect.Width(), PaintedBar(bar).Rect.Height());
    ASSERT_GT(large.width(), small.width() * 2);
    EXPECT_EQ(decodes.Decodes.load(), 2);
    EXPECT_GE(bar->Picture().ImageFor(large, false).width(), std::min(large.width(), 1600));
    EXPECT_TRUE(Near(Shown(bar), QColor(30, 140, 200)));

    drawn->SetWidth(width);
    chart()->Repaint();
    Settle();
    EXPECT_EQ(decodes.Decodes.load(), 2) << "a size held was decoded again";
}

// Image bars drawn out of proportion, as a file holds them: a portrait photo as a JPEG in a bar
// 600 wide and 40 tall, a square one of 300, and a PNG of 700 x 500 (fine stripes) in a bar
// wider than it and shorter (701 x 40). Each bar shows the photo as an area resize of it to the bar: no stripes
// of memory never written or of other pictures, no picture shifted a pixel, no moiré of a
// picture squeezed by the drawing.
TEST_F(MainWindowOpenPictures, APictureDrawnOutOfProportionShowsThePhoto)
{
    const QImage portrait = hostile::Photo(907, 1203);
    // Fine stripes across and down, which a picture squeezed by the drawing turns to moiré.
    QImage stripes(700, 500, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x / 2 + y / 3) % 2 ? qRgb(250, 240, 20) : qRgb(10, 30, 160));
    QImage shownPortrait;
    ASSERT_TRUE(shownPortrait.loadFromData(hostile::JpegOf(portrait, false)));
    const struct {
        QByteArray Bytes;
        QImage Shown;
        QSize Bar;
    } bars[] = {
        {hostile::JpegOf(portrait, false), shownPortrait, {600, 40}},
        {hostile::JpegOf(portrait, false), shownPortrait, {300, 300}},
        {EncodeImage(stripes), stripes, {701, 40}},
    };
    QByteArray document;
    {
        TImageList images;
        TGanttChart source;
        TGanttDataController* dc = source.DataController();
        const TDateTime day = source.GanttChartView()->StartDate() + 1;
        // Twenty rows apart, so that no bar reaches another.
        for (const auto& b : bars) {
            TGanttRow* row = dc->AddRow();
            for (int k = 1; k < 20; ++k)
                dc->AddRow();
            TGanttImageBar* bar = dc->AddImageBar(day, day + 6, row);
            bar->SetPicture(PictureOf(b.Bytes));
            bar->SetProportional(false);
            bar->SetBorder(false);
            bar->SetWidthMode(TBarWidthMode::bwmByWidth);
            bar->SetWidth(b.Bar.width());
            bar->SetHeight(b.Bar.height());
        }
        document = TGanttProjectFile(&source, &images).WriteDocument();
        Settle();
    }
    TPictureCache::Instance().Clear();
    Open(Write(QStringLiteral("stretched.gant"), document));
    Settle();
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-pictures-out-of-proportion")));
    for (int r = 0; r < static_cast<int>(std::size(bars)); ++r) {
        SCOPED_TRACE("row " + std::to_string(20 * r + 1));
        // Each bar's row at the top in turn, the bar drawn whole.
        chart()->SetTopRowIndex(20 * r);
        chart()->Repaint();
        Settle();
        const TRect rect = PaintedBar(ImageBar(20 * r)).Rect;
        ASSERT_EQ(QSize(rect.Width(), rect.Height()), bars[r].Bar);
        const QRect drawn(rect.Left, rect.Top, rect.Width(), rect.Height());
        ASSERT_TRUE(QRect(QPoint(0, 0), chart()->BackBuffer().size()).contains(drawn));
        const QImage shown = chart()->BackBuffer().copy(drawn).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(testutil::SaveScreenshot(shown, QStringLiteral("image-bar-out-of-proportion-%1").arg(r + 1)));
        EXPECT_GE(testutil::Psnr(shown, testutil::AreaResize(bars[r].Shown, bars[r].Bar)), 40.0);
    }
}

namespace {

// The clock the sizes a view asks hold by, for a test's life: it stands still until the test
// lets time pass, and then the sizes that held are decoded as the wake would have them.
struct TSteppedSettleClock {
    TPictureCache::TSettleClock Saved = TPictureCache::SettleClock();
    static inline std::atomic<qint64> Now{0};
    TSteppedSettleClock() { TPictureCache::SettleClock() = {[] { return Now.load(); }, [](qint64) {}}; }
    ~TSteppedSettleClock() { TPictureCache::SettleClock() = Saved; }
    TSteppedSettleClock(const TSteppedSettleClock&) = delete;
    TSteppedSettleClock& operator=(const TSteppedSettleClock&) = delete;
    void Pass(qint64 AMs)
    {
        Now += AMs;
        TPictureCache::Instance().SettleDue();
    }
};

}  // namespace

// Project > Cell Width stepped up and down with the field's arrow keys, as a user zooms, over
// image bars of pictures larger than drawn: no size passed through is decoded, every frame
// meanwhile shows each picture (the size held drawn scaled, no empty bar), and once the view
// has stood still only the size it stopped at is decoded: nothing when it came back to the
// width it started from (whose images the sizes passed did not push out), the missing images
// of a new width otherwise.
TEST_F(MainWindowOpenPictures, AZoomStormDecodesOnlyTheSizeItStopsAt)
{
    constexpr int rows = 4;
    QByteArray document;
    {
        TImageList images;
        TGanttChart source;
        source.GanttChartView()->SetGanttCellWidth(20);
        TGanttDataController* dc = source.DataController();
        const TDateTime day = source.GanttChartView()->StartDate() + 2;
        for (int i = 0; i < rows; ++i) {
            QImage photo(480, 360, QImage::Format_RGB32);
            photo.fill(ColourOf(i, rows));
            TGanttImageBar* bar = dc->AddImageBar(day + i, day + i + 6, dc->AddRow());
            bar->SetPicture(PictureOf(EncodeImage(photo)));
            // As wide as its dates: a zoom draws it at another size.
            bar->SetWidthMode(TBarWidthMode::bwmByDate);
        }
        document = TGanttProjectFile(&source, &images).WriteDocument();
    }
    TSteppedSettleClock clock;
    TDecodeWatch decodes;
    TPictureCache::Instance().Clear();
    Open(Write(QStringLiteral("zoom.gant"), document));
    Settle();
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    QSpinBox* cellWidth = form->scSpinEdit2;
    ASSERT_EQ(cellWidth->value(), 20);
    const auto sizes = [this] {
        std::vector<QSize> drawn;
        for (int r = 0; r < rows; ++r)
            drawn.emplace_back(PaintedBar(ImageBar(r)).Rect.Width(), PaintedBar(ImageBar(r)).Rect.Height());
        return drawn;
    };
    const std::vector<QSize> first = sizes();
    for (const QSize& size : first)
        ASSERT_LT(size.width(), 300) << "the pictures are not drawn smaller than they are";
    const int decoded = decodes.Decodes.load();
    ASSERT_EQ(decoded, rows);
    ASSERT_EQ(TPictureCache::Instance().Count(), rows);

    // Each key drawn at once; the decodings a frame would start end before the next key.
    const auto storm = [&](std::initializer_list<std::pair<Qt::Key, int>> AKeys) {
        cellWidth->setFocus();
        for (const auto& [key, count] : AKeys)
            for (int k = 0; k < count; ++k) {
                QTest::keyClick(cellWidth, key);
                QApplication::processEvents();
                TPictureCache::Instance().WaitForDecodings();
                QApplication::processEvents();
                for (int r = 0; r < rows; ++r)
                    EXPECT_TRUE(Near(Shown(ImageBar(r)), ColourOf(r, rows)))
                        << "row " << r + 1 << " at width " << cellWidth->value();
            }
        EXPECT_EQ(decodes.Decodes.load(), decoded) << "a size passed through was decoded";
    };
    storm({{Qt::Key_Up, 10}, {Qt::Key_Down, 10}});
    ASSERT_EQ(cellWidth->value(), 20);
    EXPECT_EQ(sizes(), first);
    EXPECT_EQ(TPictureCache::Instance().Settling(), 0) << "the size held is waited for";
    clock.Pass(TPictureCache::SettleMs);
    Settle();
    EXPECT_EQ(decodes.Decodes.load(), decoded) << "the size come back to was decoded again";
    EXPECT_EQ(TPictureCache::Instance().Count(), rows);
    for (int r = 0; r < rows; ++r) {
        bool ready = false;
        EXPECT_EQ(ImageBar(r)->Picture().ImageFor(first[static_cast<size_t>(r)], false, &ready).size(),
                  first[static_cast<size_t>(r)]);
        EXPECT_TRUE(ready) << "row " << r + 1;
    }

    // Ending on a new width: the frames show the sizes held until the view stands still.
    storm({{Qt::Key_Up, 10}, {Qt::Key_Down, 3}});
    ASSERT_EQ(cellWidth->value(), 27);
    const std::vector<QSize> last = sizes();
    for (int r = 0; r < rows; ++r)
        ASSERT_GT(last[static_cast<size_t>(r)].width(), first[static_cast<size_t>(r)].width());
    EXPECT_EQ(TPictureCache::Instance().Settling(), rows);
    clock.Pass(TPictureCache::SettleMs - 1);
    TPictureCache::Instance().WaitForDecodings();
    EXPECT_EQ(decodes.Decodes.load(), decoded) << "decoded before the size held";
    clock.Pass(1);
    Settle();
    EXPECT_EQ(decodes.Decodes.load(), decoded + rows);
    EXPECT_EQ(TPictureCache::Instance().Count(), 2 * rows);
    for (int r = 0; r < rows; ++r) {
        bool ready = false;
        EXPECT_EQ(ImageBar(r)->Picture().ImageFor(last[static_cast<size_t>(r)], false, &ready).size(),
                  last[static_cast<size_t>(r)]);
        EXPECT_TRUE(ready) << "row " << r + 1;
        EXPECT_TRUE(Near(Shown(ImageBar(r)), ColourOf(r, rows))) << "row " << r + 1;
    }
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-zoom-settled")));
}

// The same picture in many places is decoded once per size, and every place shows it. Page
// pictures are not decoded by the open at all (no preview shows them yet), and every settings
// element holds the same source of each.
TEST_F(MainWindowOpenPictures, APictureIsDecodedOncePerSizeForEveryPlace)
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
        // The source chart's own paints asked for its pictures (once their size holds): they
        // are not the open's.
        Settle();
        TPictureCache::Instance().Clear();
        TDecodeWatch decodes;
        Open(path);
        Settle();
        ASSERT_EQ(chart()->AbsoluteRowCount(), 60);
        EXPECT_EQ(decodes.Decodes.load(), 1);
        const auto pictureOf = [this](int ARow) {
            return dynamic_cast<TGanttMileStoneBar*>(chart()->GetAbsoluteGanttRow(ARow)->GetBar(0))->Picture();
        };
        for (int r = 1; r < 60; ++r)
            ASSERT_TRUE(pictureOf(r).SameAs(pictureOf(0))) << "row " << r + 1;
    }

    const std::vector<QByteArray> pictures = DistinctPictures(5);
    const QString path = Write(QStringLiteral("pages.gant"), PagePictureDocument(pictures));
    TDecodeWatch decodes;
    TProgressWatch watch(*form, QStringLiteral("main-window-open-page-pictures-progress"));
    Open(path);
    Settle();
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    EXPECT_TRUE(watch.Shown);
    EXPECT_EQ(decodes.Decodes.load(), 0) << "the open decoded page pictures no page shows";
    TPrintPreviewOptions* gantt = form->GanttPrintPreview_Gantt()->PageSettings();
    TPrintPreviewOptions* aoa = form->GanttPrintPreview_AOA()->PageSettings();
    TPrintPreviewOptions* pert = form->GanttPrintPreview_PERT()->PageSettings();
    ASSERT_EQ(gantt->OverlayImages.Count(), 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const TPicture& picture = gantt->OverlayImages.Items(k)->Picture;
        EXPECT_FALSE(picture.Empty());
        EXPECT_TRUE(picture.Bytes() == pictures[static_cast<size_t>(k)]);
        for (TPrintPreviewOptions* other : {aoa, pert})
            EXPECT_TRUE(other->OverlayImages.Items(k)->Picture.SameAs(picture));
    }
    EXPECT_TRUE(pert->Background.Picture.SameAs(gantt->OverlayImages.Items(0)->Picture));
}

// A picture whose decoding goes past its limit of processor time is stopped, named once with
// its place however many bars show it, not decoded again by later paints, and Save As writes
// it back as read.
TEST_F(MainWindowOpenPictures, APictureTooSlowToDecodeIsNamedOnceAndSavedAsRead)
{
    const std::vector<QByteArray> pictures = DistinctPictures(2);
    const std::vector<QByteArray> rows = {pictures[0], pictures[1], pictures[0]};
    const QString path = Write(QStringLiteral("slow.gant"), ImageBarDocument(rows));
    TDecodeWatch decodes;
    TPictureCache::Instance().Clear();
    TPicture::DecodeTimeLimitNs() = 1;
    Open(path);
    Settle();
    ASSERT_EQ(chart()->AbsoluteRowCount(), 3);
    EXPECT_EQ(decodes.Decodes.load(), 2);
    EXPECT_EQ(Said().count(QLatin1String("it takes too long to decode")), 2) << Said().toStdString();
    EXPECT_EQ(Said().count(QLatin1String("Row 1: the picture of a bar (the attribute \"Picture\"): it takes too long to decode")), 1)
        << Said().toStdString();
    EXPECT_FALSE(Said().contains(QLatin1String("Row 3"))) << Said().toStdString();
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(ImageBar(r)->Picture().Empty());
    chart()->Repaint();
    Settle();
    EXPECT_EQ(decodes.Decodes.load(), 2) << "a picture too slow was tried again";

    const QString saved = dir.filePath(QStringLiteral("saved.gant"));
    dialogs.SaveFile(saved);
    QTest::mouseClick(RibbonCommand(*form, "SaveAs_Button"), Qt::LeftButton);
    const QByteArray document = DocumentInFile(saved);
    EXPECT_EQ(document.count("Picture=\"" + pictures[0].toHex().toUpper() + '"'), 2);
    EXPECT_EQ(document.count("Picture=\"" + pictures[1].toHex().toUpper() + '"'), 1);
}

// Cancel pressed while a file's pictures are read ends the open at once: the project that was
// open stays, and nothing of the cancelled file is decoded.
TEST_F(MainWindowOpenPictures, CancelWhilePicturesAreReadEndsTheOpenAtOnce)
{
    Open(Write(QStringLiteral("old.gant"), ImageBarDocument(DistinctPictures(2))));
    Settle();
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    const QByteArray before = Document();
    const QString caption = form->windowTitle();
    const QString path = Write(QStringLiteral("pictures.gant"), ImageBarDocument(DistinctPictures(400)));
    TDecodeWatch decodes;
    TProgressWatch watch(*form, QStringLiteral("main-window-open-pictures-progress"), [] { return true; });
    Open(path);
    ASSERT_TRUE(watch.Pressed);
    Settle();
    EXPECT_FALSE(form->findChild<QProgressDialog*>());
    EXPECT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    EXPECT_TRUE(Document() == before) << "the cancelled open changed the project";
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(decodes.Decodes.load(), 0);
    EXPECT_FALSE(form->Modified());
}

// A picture that cannot be shown is named once with one reason however many places hold it,
// and a list longer than the warnings hold ends with how many more there are.
TEST_F(MainWindowOpenPictures, EachPictureNotShownIsNamedOnceAndALongListSaysHowManyMore)
{
    const std::vector<QByteArray> pictures = DistinctPictures(70);
    std::vector<QByteArray> rows = pictures;
    rows.insert(rows.end(), 10, pictures[0]);  // the first in eleven places
    QByteArray document = ImageBarDocument(rows);
    // Each cut in its image data: damaged, found before any decoder runs.
    for (const QByteArray& bytes : pictures)
        document.replace(bytes.toHex().toUpper(), bytes.left(bytes.size() - 20).toHex().toUpper());
    Open(Write(QStringLiteral("damaged.gant"), document));
    ASSERT_EQ(chart()->AbsoluteRowCount(), 80);
    const QString said = Said();
    EXPECT_EQ(said.count(QLatin1String("its bytes hold no picture of a format this program reads, or a damaged one")), 50)
        << said.toStdString();
    EXPECT_EQ(said.count(QLatin1String("Row 1: ")), 1) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("Row 71:"))) << said.toStdString();
    EXPECT_TRUE(said.trimmed().endsWith(QStringLiteral("\u2026 and 20 more"))) << said.toStdString();
}

// Damaged pictures whose every row can be read are shown by their bars and named nowhere: a
// PNG 64 pixels wide (read in runs of rows) and one 65 wide (read through libpng), each whose
// zlib stream ends in a wrong checksum; a GIF cut inside its second frame, one whose first
// frame is followed by a broken descriptor, one whose image lacks its block terminator and
// trailer. A GIF cut before the last row of its image is still named.
TEST_F(MainWindowOpenPictures, DamagedPicturesAreShownWhereEveryRowReads)
{
    constexpr int count = 6;
    const auto wrongAdler = [](const QByteArray& APng) {
        return hostile::PngWithImageData(APng, [](QByteArray& s) { s[s.size() - 1] = static_cast<char>(s[s.size() - 1] ^ 0x5A); });
    };
    const auto gif = [](const QColor& AColour, const std::function<int(int, int)>& AIndex) {
        hostile::TGifParts parts;
        parts.ScreenWidth = parts.Width = 80;
        parts.ScreenHeight = parts.Height = 60;
        parts.Global = {AColour.rgb(), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(9, 99, 199)};
        parts.Index = AIndex;
        return hostile::WriteGif(parts);
    };
    std::vector<QByteArray> pictures, damaged;
    for (int i = 0; i < count; ++i) {
        QImage image(64 + i % 2, 60, QImage::Format_RGB32);
        image.fill(ColourOf(i, count));
        pictures.push_back(i < 2 ? EncodeImage(image) : gif(ColourOf(i, count), [i](int x, int y) { return i == 5 ? (x * y + y / 3) % 4 : 0; }));
    }
    damaged.push_back(wrongAdler(pictures[0]));
    damaged.push_back(wrongAdler(pictures[1]));
    const QByteArray frames = hostile::GifFrames(pictures[2], 3);
    damaged.push_back(frames.left(pictures[2].size() + 20));
    damaged.push_back(pictures[3].left(pictures[3].size() - 1) + ",\x01\x00\x02");
    damaged.push_back(pictures[4].left(pictures[4].size() - 2));
    damaged.push_back(pictures[5].left(pictures[5].size() / 2));
    QByteArray document = ImageBarDocument(pictures);
    for (int i = 0; i < count; ++i)
        document.replace(pictures[i].toHex().toUpper(), damaged[i].toHex().toUpper());
    Open(Write(QStringLiteral("damaged.gant"), document));
    Settle();
    ASSERT_EQ(chart()->AbsoluteRowCount(), count);
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-damaged-pictures")));
    const QString said = Said();
    EXPECT_EQ(said.count(QLatin1String("its bytes hold no picture of a format this program reads, or a damaged one")), 1)
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("Row 6: "))) << said.toStdString();
    for (int r = 0; r < count - 1; ++r) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(said.contains(QStringLiteral("Row %1: ").arg(r + 1))) << said.toStdString();
        EXPECT_FALSE(ImageBar(r)->Picture().Empty());
        EXPECT_TRUE(Near(Shown(ImageBar(r)), ColourOf(r, count))) << Shown(ImageBar(r)).name().toStdString();
    }
    EXPECT_TRUE(ImageBar(count - 1)->Picture().Empty());
    EXPECT_TRUE(Document().contains(damaged[0].toHex().toUpper())) << "the damaged bytes are not saved as read";
}

namespace {

// Holds every decoding on a worker at its first look between rows until let go, and counts the
// looks after that; looks on the window's thread are counted and never held (a decoding there
// is one that blocks the window).
struct TRowGate {
    static inline std::atomic<bool> Held{false};
    static inline std::atomic<int> Waiting{0};
    static inline std::atomic<int> LooksAfter{0};
    static inline std::atomic<int> OnWindowThread{0};
    static inline QThread* Window = nullptr;
    static void Look()
    {
        if (QThread::currentThread() == Window) {
            ++OnWindowThread;
            return;
        }
        if (Held) {
            ++Waiting;
            while (Held)
                QThread::msleep(1);
            return;
        }
        ++LooksAfter;
    }
    explicit TRowGate(bool AHeld)
    {
        Window = qApp->thread();
        Held = AHeld;
        Waiting = 0;
        LooksAfter = 0;
        OnWindowThread = 0;
        PictureRowHookForTests = &Look;
    }
    ~TRowGate()
    {
        LetGo();
        TPictureCache::Instance().WaitForDecodings();
        PictureRowHookForTests = nullptr;
    }
    TRowGate(const TRowGate&) = delete;
    TRowGate& operator=(const TRowGate&) = delete;
    void LetGo() { Held = false; }
    void WaitUntilWaiting(int ACount) const
    {
        while (Waiting < ACount)
            QThread::msleep(1);
    }
};

// Pictures decode on two workers for a test's life, so that how many run at once is known.
struct TTwoDecodeWorkers {
    const int Saved = TPictureCache::Pool().maxThreadCount();
    TTwoDecodeWorkers() { TPictureCache::Pool().setMaxThreadCount(2); }
    ~TTwoDecodeWorkers() { TPictureCache::Pool().setMaxThreadCount(Saved); }
};

struct MainWindowPictureDecodings : MainWindowOpenPictures {
    void CloseProject()
    {
        QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
        QTest::mouseClick(form->frmMenu_File()->Item(6), Qt::LeftButton);
        QApplication::processEvents();
    }
};

}  // namespace

// File > Close while the first screen's pictures decode: the decodings running stop at their
// next look and leave no image, the queued ones never start, and the cache holds nothing of the
// closed project (its undo entry keeps only the bytes). Undo brings every picture back,
// decoded again when drawn.
TEST_F(MainWindowPictureDecodings, CloseStopsTheClosedProjectsDecodings)
{
    constexpr int rows = 12;
    const QString path = Write(QStringLiteral("photos.gant"), ImageBarDocument(DistinctPictures(rows)));
    TTwoDecodeWorkers workers;
    TDecodeWatch decodes;
    TRowGate gate(true);
    TPictureCache::Instance().Clear();
    Open(path);
    ASSERT_EQ(chart()->AbsoluteRowCount(), rows);
    gate.WaitUntilWaiting(2);
    ASSERT_GE(TPictureCache::Instance().Decodings(), 3) << "the first screen shows too few pictures";
    CloseProject();
    ASSERT_EQ(chart()->AbsoluteRowCount(), 0) << Said().toStdString();
    gate.LetGo();
    TPictureCache::Instance().WaitForDecodings();
    QApplication::processEvents();
    EXPECT_LE(decodes.Decodes.load(), 2) << "a queued decoding of the closed project started";
    EXPECT_LE(TRowGate::LooksAfter.load(), 4) << "the closed project's decodings went on";
    EXPECT_EQ(TPictureCache::Instance().Count(), 0);
    EXPECT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();

    QTest::mouseClick(RibbonCommand(*form, "UndoButton"), Qt::LeftButton);
    ASSERT_EQ(chart()->AbsoluteRowCount(), rows);
    chart()->Repaint();
    Settle();
    const std::vector<int> drawn = DrawnRows(rows);
    ASSERT_FALSE(drawn.empty());
    for (const int r : drawn)
        EXPECT_TRUE(Near(Shown(ImageBar(r)), ColourOf(r, rows))) << "row " << r + 1;
}

// File > Open of another file while every worker decodes the shown project's pictures: the
// file's own pictures are read on threads the decodings cannot hold, so the open ends without
// waiting for them, and its pictures show.
TEST_F(MainWindowPictureDecodings, AnOpenNeverWaitsBehindDecodings)
{
    const QString busy = Write(QStringLiteral("busy.gant"), ImageBarDocument(DistinctPictures(12)));
    const std::vector<QByteArray> small = DistinctPictures(2);
    const QString next = Write(QStringLiteral("small.gant"), ImageBarDocument(small));
    TTwoDecodeWorkers workers;
    TDecodeWatch decodes;
    TRowGate gate(true);
    Open(busy);
    gate.WaitUntilWaiting(2);
    // Should the open wait for the held decodings, they are let go after a minute (the test
    // fails then) rather than never.
    std::atomic<bool> opened{false};
    std::atomic<bool> rescued{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !opened; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!opened) {
            rescued = true;
            gate.LetGo();
        }
    });
    Open(next);
    opened = true;
    watchdog.join();
    EXPECT_FALSE(rescued) << "the open waited for the decodings of the project it replaced";
    ASSERT_EQ(chart()->AbsoluteRowCount(), 2) << Said().toStdString();
    gate.LetGo();
    Settle();
    for (int r = 0; r < 2; ++r)
        EXPECT_TRUE(Near(Shown(ImageBar(r)), ColourOf(r, 2))) << "row " << r + 1;
}

// Scrolled three screens down while the first screen's pictures decode: the pictures scrolled
// past are not decoded (those running stop, the queued never start); the screen scrolled to is.
TEST_F(MainWindowPictureDecodings, PicturesScrolledPastAreNotDecoded)
{
    constexpr int rows = 120;
    const QString path = Write(QStringLiteral("photos.gant"), ImageBarDocument(DistinctPictures(rows)));
    TTwoDecodeWorkers workers;
    TDecodeWatch decodes;
    TRowGate gate(true);
    TPictureCache::Instance().Clear();
    Open(path);
    gate.WaitUntilWaiting(2);
    const std::vector<int> first = DrawnRows(rows);
    ASSERT_GE(first.size(), 3u);
    std::vector<QSize> sizes;
    for (const int r : first)
        sizes.emplace_back(PaintedBar(ImageBar(r)).Rect.Width(), PaintedBar(ImageBar(r)).Rect.Height());
    const int top = 3 * static_cast<int>(first.size());
    chart()->SetTopRowIndex(top);
    chart()->Repaint();
    gate.LetGo();
    Settle();
    std::vector<int> second;
    for (const int r : DrawnRows(rows))
        if (r >= top)
            second.push_back(r);
    ASSERT_FALSE(second.empty());
    for (const int r : second)
        EXPECT_TRUE(Near(Shown(ImageBar(r)), ColourOf(r, rows))) << "row " << r + 1;
    EXPECT_LE(decodes.Decodes.load(), 2 + static_cast<int>(second.size()) + 1) << "pictures scrolled past were decoded";
    for (size_t k = 0; k < first.size(); ++k)
        EXPECT_FALSE(ImageBar(first[k])->Picture().ReadyFor(sizes[k])) << "row " << first[k] + 1 << " was decoded";
}

// A column's header glyph and the image list's pictures a file gives are decoded on workers
// when they are drawn, never by the open on the window's thread; the header then shows its
// glyph.
TEST_F(MainWindowPictureDecodings, HeaderGlyphsAndImageListPicturesDecodeOffTheWindowsThread)
{
    // Its bottom-left pixel's colour is drawn transparent: the bottom row is white.
    QImage glyph(300, 20, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    for (int x = 0; x < glyph.width(); ++x)
        glyph.setPixel(x, 19, qRgb(255, 255, 255));
    QByteArray document;
    {
        TImageList images(16, 16);
        TGanttChart source;
        TGanttDataController* dc = source.DataController();
        dc->AddRow();
        dc->AddColumn(TGanttColumnEditorType::etSingleLineText)->SetHeaderGlyph(PictureOf(EncodeImage(glyph)));
        auto* combo = static_cast<TImageComboBoxEditorProperties*>(
            dc->AddColumn(TGanttColumnEditorType::etImageComboBox)->CellEditor());
        combo->SetItems({QStringLiteral("one"), QStringLiteral("two")});
        QImage item(16, 16, QImage::Format_RGB32);
        item.fill(Qt::darkGreen);
        images.AddKept(PictureOf(EncodeImage(item)));
        images.AddKept(PictureOf(EncodeImage(item.scaled(64, 64))));
        combo->SetImages(&images);
        document = TGanttProjectFile(&source, &images).WriteDocument();
    }
    ASSERT_EQ(document.count("<ColCellEditor_Images"), 2);
    TRowGate gate(false);
    TDecodeWatch decodes;
    Open(Write(QStringLiteral("glyphs.gant"), document));
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    EXPECT_EQ(TRowGate::OnWindowThread.load(), 0) << "the open decoded a glyph on the window's thread";
    chart()->Repaint();
    Settle();
    chart()->Repaint();
    EXPECT_EQ(TRowGate::OnWindowThread.load(), 0) << "a paint decoded a glyph on the window's thread";
    EXPECT_GE(decodes.Decodes.load(), 1);
    const QImage shown = chart()->BackBuffer();
    int magenta = 0;
    for (int y = 0; y < std::min(shown.height(), 80); ++y)
        for (int x = 0; x < shown.width(); ++x)
            magenta += shown.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_GE(magenta, 50 * 10) << "the header does not show its glyph";
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-header-glyph")));
    TImageList* list = form->ImageComboBoxEditor_ImageList();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetImage(1).pixel(8, 8), QColor(Qt::darkGreen).rgb());
}

namespace {

// Looks at a decoding on a worker counted: at the At-th (inside a GIF's image data; the first
// few are the decoding's own and giflib's reads of the header) it is held until let go, or
// burns processor time past the limit of a decoding; the looks after it are counted.
struct TLookAt {
    static inline std::atomic<int> Looks{0};
    static inline std::atomic<int> After{0};
    static inline std::atomic<bool> Held{false};
    static inline std::atomic<bool> Reached{false};
    static inline int At = 0;
    static inline qint64 BurnNs = 0;
    static void Look()
    {
        if (QThread::currentThread() == qApp->thread())
            return;
        const int n = ++Looks;
        if (n > At)
            ++After;
        if (n != At)
            return;
        Reached = true;
        if (BurnNs > 0) {
            for (const qint64 from = TDecodeControl::ThreadNs(); TDecodeControl::ThreadNs() - from < BurnNs;) {
            }
        }
        while (Held)
            QThread::msleep(1);
    }
    TLookAt(int AAt, qint64 ABurnNs)
    {
        Looks = After = 0;
        Reached = false;
        Held = ABurnNs == 0;
        At = AAt;
        BurnNs = ABurnNs;
        PictureRowHookForTests = &Look;
    }
    ~TLookAt()
    {
        Held = false;
        TPictureCache::Instance().WaitForDecodings();
        PictureRowHookForTests = nullptr;
    }
    TLookAt(const TLookAt&) = delete;
    TLookAt& operator=(const TLookAt&) = delete;
    // Until the At-th look, or until the decodings asked for ended without one.
    static void WaitUntilReached(const TDecodeWatch& ADecodes)
    {
        while (!Reached && (ADecodes.Decodes == 0 || TPictureCache::Instance().Decodings() > 0)) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    }
};

}  // namespace

// A 1 x 1 GIF whose image data is a megabyte of clear codes (giflib reads all of it inside the
// call for its one row, making no pixel), as an image bar, a column's header glyph or an item
// of the image list a cell shows: File > Close (where it leaves the picture's place) or the
// open of another file while giflib reads its codes stops the decoding at the next block; past
// its limit of processor time there, it is stopped and named too slow once.
TEST_F(MainWindowPictureDecodings, AGifOfClearCodesIsStoppedAndHeldToItsLimitWhereverItIs)
{
    const QByteArray gif = hostile::ClearCodesGif(4000);
    // A project without pictures: the looks after the stop are the GIF's alone.
    const QString other = Write(QStringLiteral("other.gant"), ImageBarDocument({}));
    enum class TEnd { Close, OpenAnother, Limit };
    // Close keeps the columns (it clears the rows): the header still shows its glyph.
    const struct {
        const char* Name;
        TPicturePlace Place;
        std::vector<TEnd> Ends;
    } places[] = {{"image bar", TPicturePlace::ImageBar, {TEnd::Close, TEnd::OpenAnother, TEnd::Limit}},
                  {"header glyph", TPicturePlace::HeaderGlyph, {TEnd::OpenAnother, TEnd::Limit}},
                  {"image list item", TPicturePlace::ImageListItem, {TEnd::Close, TEnd::OpenAnother, TEnd::Limit}}};
    for (const auto& place : places)
        for (const TEnd end : place.Ends) {
            SCOPED_TRACE(std::string(place.Name) + (end == TEnd::Close ? ", close" : end == TEnd::OpenAnother ? ", another open" : ", its limit"));
            messages.Asked.clear();
            const QString path = Write(QStringLiteral("clear-codes.gant"), OnePictureDocument(gif, place.Place));
            TPictureCache::Instance().Clear();
            constexpr qint64 limit = 30'000'000;
            TPicture::DecodeTimeLimitNs() = end == TEnd::Limit ? limit : cache.SavedLimit;
            TDecodeWatch decodes;
            TLookAt look(20, end == TEnd::Limit ? limit + limit / 5 : 0);
            Open(path);
            chart()->Repaint();
            TLookAt::WaitUntilReached(decodes);
            ASSERT_TRUE(TLookAt::Reached) << "no look inside the GIF's image data";
            if (end == TEnd::Close)
                CloseProject();
            else if (end == TEnd::OpenAnother)
                Open(other);
            TLookAt::Held = false;
            TPictureCache::Instance().WaitForDecodings();
            Settle();
            EXPECT_LE(TLookAt::After.load(), 1) << "the decoding went on";
            EXPECT_EQ(decodes.OnWindowThread.load(), 0);
            if (end == TEnd::Limit) {
                EXPECT_EQ(Said().count(QLatin1String("it takes too long to decode")), 1) << Said().toStdString();
            } else {
                EXPECT_FALSE(Said().contains(QLatin1String("too long"))) << Said().toStdString();
            }
            EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-gif-clear-codes")));
        }
}

// An image combo cell's drop-down draws every item of the column's image list: a GIF of clear
// codes among them decodes while the list is open (here held at its first look, past its limit
// of processor time). Escape closes the list, Escape ends the edit, a click picks another cell:
// the list lets its decoding go as it closes, the decoding stops at its next look, and no
// message names the item that no cell shows.
TEST_F(MainWindowPictureDecodings, AClosedImageComboListLetsItsPicturesGo)
{
    QByteArray document;
    {
        TImageList images(16, 16);
        TGanttChart source;
        TGanttDataController* dc = source.DataController();
        TGanttColumn* column = dc->AddColumn(TGanttColumnEditorType::etImageComboBox);
        auto* combo = static_cast<TImageComboBoxEditorProperties*>(column->CellEditor());
        combo->SetItems({QStringLiteral("clear codes"), QStringLiteral("green")});
        TPicture gif;
        ASSERT_EQ(gif.TakeBytes(hostile::ClearCodesGif(4000)), TPicture::TLoad::Shown);
        images.AddKept(gif);
        QImage green(16, 16, QImage::Format_RGB32);
        green.fill(Qt::darkGreen);
        images.AddKept(PictureOf(EncodeImage(green)));
        combo->SetImages(&images);
        for (int r = 0; r < 2; ++r)
            dc->AddRow()->Cells(column->Index())->SetText(QStringLiteral("green"));
        document = TGanttProjectFile(&source, &images).WriteDocument();
    }
    Open(Write(QStringLiteral("drop-down.gant"), document));
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    chart()->Repaint();
    Settle();
    const int column = ColumnOfKind(chart(), TGanttColumnEditorType::etImageComboBox);
    ASSERT_GE(column, 0);
    const auto click = [this, column](int ARow) {
        chart()->Repaint();
        const QPoint at = CenterOf(PaintedCellRect(chart(), chart()->GetAbsoluteGanttRow(ARow)->GetGanttCell(column)));
        SendChartMouse(chart(), QEvent::MouseMove, at, Qt::NoButton);
        SendChartMouse(chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendChartMouse(chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    // Every decoding from here on goes past its limit at its first look.
    TPicture::DecodeTimeLimitNs() = 1;
    TDecodeWatch decodes;
    TLookAt look(1, 0);
    click(0);
    click(0);
    auto* combo = qobject_cast<TGanttImageComboBox*>(chart()->TreeCellEditor()->CellEditor.data());
    ASSERT_NE(combo, nullptr) << "the second click did not edit the cell";
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, QPoint(combo->width() - 6, combo->height() / 2));
    ASSERT_TRUE(combo->view()->isVisible()) << "the drop-down did not open";
    combo->view()->viewport()->grab();
    TLookAt::WaitUntilReached(decodes);
    ASSERT_TRUE(TLookAt::Reached) << "the open list decoded nothing";
    ASSERT_EQ(TPictureCache::Instance().Decodings(), 1);
    EXPECT_TRUE(testutil::SaveScreenshot(combo->view()->window(), QStringLiteral("main-window-image-combo-drop-down")));

    QTest::keyClick(combo->view(), Qt::Key_Escape);
    ASSERT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(TPictureCache::Instance().Decodings(), 0) << "the closed list still wants its item decoded";
    QTest::keyClick(combo, Qt::Key_Escape);
    click(1);
    TLookAt::Held = false;
    TPictureCache::Instance().WaitForDecodings();
    Settle();
    EXPECT_LE(TLookAt::After.load(), 1) << "the decoding went on";
    EXPECT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
}

// A legend overlay's text (here of nearly 16 MiB, as 32 overlays of one picture) is not read
// by the open: the first page the preview draws asks for it, draws the picture meanwhile, and
// shows the legend's cells once it is read on the worker, from a text inflated once.
TEST_F(MainWindowOpenPictures, ALegendOverlayIsReadOnceWhenAPageDrawsItNotByTheOpen)
{
    static std::atomic<int> inflations{0};
    inflations = 0;
    PngTextInflateHookForTests = [] { ++inflations; };
    TLegendDrawings::Instance().Clear();
    TGanttPrintPreview::SetInstalledPrinterCountForTest(0);
    TGanttPrintPreview::SetWindowFactory(nullptr);
    // The reading waits until the first page was looked at.
    QSemaphore held;
    TLegendDrawings::ReadHook() = [&held] { held.acquire(); };
    struct TRestore {
        QSemaphore& Held;
        ~TRestore()
        {
            Held.release(100);
            TLegendDrawings::Instance().WaitForReadings();
            TLegendDrawings::ReadHook() = nullptr;
            PngTextInflateHookForTests = nullptr;
            TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
        }
    } restore{held};
    const QByteArray legend =
        "[Legende]\r\nRows=1\r\nBorders=0\r\n[Row0]\r\nCells=1\r\nHeight=30\r\n[Cell_R0_C0]\r\nWidth=200\r\n"
        "Color=16777215\r\nText=Critical path\r\n[Padding]\r\nText=" + QByteArray(11 << 20, 'x') + "\r\n";
    const QColor bitmap(200, 0, 200);
    const QByteArray picture = LegendPictureBytes(legend, bitmap.rgb());
    ASSERT_GT(PngTextBytes(picture, "QuorvatelLegend").size(), 14 << 20);
    inflations = 0;
    Open(Write(QStringLiteral("legends.gant"), OverlaysOfOnePictureDocument(32, picture)));
    Settle();
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    ASSERT_EQ(form->GanttPrintPreview_Gantt()->PageSettings()->OverlayImages.Count(), 32);
    EXPECT_EQ(inflations.load(), 0) << "the open read a legend's text";

    QColor first, settled;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        const auto shown = [window] {
            TRect r;
            window->Pages.GetOverlayImageRect(window->PrintPreviewOptions->OverlayImages.Items(0),
                                              window->Pages.PrepValues_Preview, r, true, window->ADrawRectPage);
            // In the cell, left of its text.
            return window->Preview->Bitmap.pixelColor(QPoint(r.Left + 2, r.Top + r.Height() / 2));
        };
        // The first frame that shows the overlay's picture (its legend held meanwhile): the
        // picture's own decodings end and the preview draws its page again with it.
        SettlePreview(window);
        first = shown();
        held.release();
        for (int round = 0; round < 20; ++round) {
            TLegendDrawings::Instance().WaitForReadings();
            Settle();
            while (window->ThreadsRunning() > 0)
                QCoreApplication::processEvents();
        }
        settled = shown();
        EXPECT_TRUE(testutil::SaveScreenshot(window, QStringLiteral("preview-legend-overlays")));
        window->close();
    });
    form->bnPrintPreview();
    EXPECT_EQ(inflations.load(), 1);
    // Within the smoothing of a picture of 4 x 2 pixels stretched over the overlay.
    EXPECT_LE(std::abs(first.red() - bitmap.red()) + std::abs(first.green() - bitmap.green()) +
                  std::abs(first.blue() - bitmap.blue()),
              30)
        << first.name().toStdString();
    EXPECT_TRUE(Near(settled, Qt::white)) << settled.name().toStdString();
}

// What one action makes fail is said in one message once its decodings have ended, each
// picture named once, and never one message over another: here the first paint after an open
// asks for three pictures whose decodings end one by one, then the preview draws the header's
// picture on its page and thumbnail, at two sizes that both fail.
TEST_F(MainWindowOpenPictures, ThePicturesOneActionCannotShowAreNamedInOneMessageEachOnce)
{
    TGanttPrintPreview::SetInstalledPrinterCountForTest(0);
    TGanttPrintPreview::SetWindowFactory(nullptr);
    // Each decoding waits at its start until the test lets one through.
    QSemaphore gate;
    TPictureCache::DecodeHook() = [&gate] { gate.acquire(); };
    struct TRestore {
        QSemaphore& Gate;
        ~TRestore()
        {
            Gate.release(1000);
            TPictureCache::Instance().WaitForDecodings();
            TPictureCache::DecodeHook() = nullptr;
            TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
        }
    } restore{gate};
    // A message box is modal: events run while it is open, and a box opened meanwhile would
    // stand over it.
    int depth = 0, deepest = 0;
    messages.OnAsked = [&] {
        deepest = std::max(deepest, ++depth);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        --depth;
    };

    const std::vector<QByteArray> pictures = DistinctPictures(4);
    TImageList images;
    TGanttChart project;
    TGanttDataController* dc = project.DataController();
    const TDateTime day = project.GanttChartView()->StartDate() + 2;
    for (int i = 0; i < 3; ++i)
        dc->AddImageBar(day, day + 6, dc->AddRow())->SetPicture(PictureOf(pictures[static_cast<size_t>(i)]));
    TPrintPreviewOptions gantt;
    ResetPrintSettings(gantt);
    gantt.Header.LeftSection.IsImage = true;
    gantt.Header.LeftSection.Picture = PictureOf(pictures[3]);
    TGanttProjectFile file(&project, &images);
    file.SetPrintSettings({&gantt, nullptr, nullptr});
    // Every decoding goes past its limit.
    TPicture::DecodeTimeLimitNs() = 1;
    TPictureCache::Instance().Clear();
    Open(Write(QStringLiteral("slow.gant"), file.WriteDocument()));
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    ASSERT_GE(TPictureCache::Instance().Decodings(), 3);
    while (const int left = TPictureCache::Instance().Decodings()) {
        gate.release();
        while (TPictureCache::Instance().Decodings() >= left)
            QThread::msleep(1);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    Settle();
    ASSERT_EQ(messages.Asked.size(), 1) << Said().toStdString();
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(Said().count(QStringLiteral("Row %1: ").arg(row)), 1) << Said().toStdString();

    messages.Asked.clear();
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        while (window->ThreadsRunning() > 0)
            QCoreApplication::processEvents();
        EXPECT_GE(TPictureCache::Instance().Decodings(), 2) << "the page and a thumbnail draw the header";
        gate.release(1000);
        SettlePreview(window);
        window->close();
    });
    form->bnPrintPreview();
    Settle();
    ASSERT_EQ(messages.Asked.size(), 1) << Said().toStdString();
    EXPECT_EQ(Said().count(QLatin1String("left section of the header")), 1) << Said().toStdString();
    EXPECT_EQ(deepest, 1) << "a message opened over another";
}
