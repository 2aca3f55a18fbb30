// What the main window says about pictures that cannot be shown: never a box over another box
// (pictures that fail while the open's own warnings or the question whether to save stand open
// are named once it closes), one message for all that one preview opening finds on its page
// and its thumbnails, a legend that does not read named like any picture; and a header picture
// far thinner than its section still drawn on the page and in the PDF.

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "dlgganttprintform.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttimagebars.h"
#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "hostilepictures.h"
#include "imageencode.h"
#include "imagelist.h"
#include "legenddrawings.h"
#include "legendfixture.h"
#include "legendpicture.h"
#include "menu_file_frm.h"
#include "picturecache.h"
#include "previewsettle.h"
#include "projectfiletests.h"
#include "testutil.h"

namespace {

const QLatin1String NotShown("These pictures cannot be shown");

TPicture Taken(const QByteArray& ABytes)
{
    TPicture picture;
    EXPECT_EQ(picture.TakeBytes(ABytes), TPicture::TLoad::Shown);
    return picture;
}

// A project of ARows rows (an image bar in each row AImages names, of its picture) whose Gantt
// page settings ASettings changes; printed at full size, so that many rows take several pages.
QByteArray ProjectDocument(int ARows, const std::map<int, QByteArray>& AImages,
                           const std::function<void(TPrintPreviewOptions&)>& ASettings = {})
{
    TImageList images;
    TGanttChart chart;
    TGanttDataController* dc = chart.DataController();
    const TDateTime day = chart.GanttChartView()->StartDate() + 2;
    for (int r = 0; r < ARows; ++r) {
        TGanttRow* row = dc->AddRow();
        if (const auto it = AImages.find(r); it != AImages.end())
            dc->AddImageBar(day, day + 12, row)->SetPicture(Taken(it->second));
    }
    TPrintPreviewOptions gantt;
    ResetPrintSettings(gantt);
    gantt.FitToPage = false;
    gantt.Zoom = 1.0;
    if (ASettings)
        ASettings(gantt);
    TGanttProjectFile file(&chart, &images);
    file.SetPrintSettings({&gantt, nullptr, nullptr});
    return file.WriteDocument();
}

// Holds every decoding at its start until let go.
struct TDecodeGate {
    QSemaphore Gate;
    TDecodeGate()
    {
        TPictureCache::DecodeHook() = [this] { Gate.acquire(); };
    }
    ~TDecodeGate()
    {
        LetGo();
        TPictureCache::Instance().WaitForDecodings();
        TPictureCache::DecodeHook() = nullptr;
    }
    TDecodeGate(const TDecodeGate&) = delete;
    TDecodeGate& operator=(const TDecodeGate&) = delete;
    void LetGo() { Gate.release(1 << 20); }
};

// The previews open the real window, with only the PDF printer installed. A message box is
// modal: events run while it stands open (WhileOpen runs then, in the first box, as work that
// goes on meanwhile), and a box opened meanwhile would stand over it.
struct MainWindowPictureMessages : TProjectFilesWindow {
    int Depth = 0;
    int Deepest = 0;
    std::function<void()> WhileOpen;

    void SetUp() override
    {
        TProjectFilesWindow::SetUp();
        TGanttPrintPreview::SetInstalledPrinterCountForTest(0);
        TGanttPrintPreview::SetWindowFactory(nullptr);
        TPictureCache::Instance().Clear();
        TLegendDrawings::Instance().Clear();
        messages.OnAsked = [this] {
            Deepest = std::max(Deepest, ++Depth);
            if (const auto work = std::exchange(WhileOpen, nullptr))
                work();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            --Depth;
        };
    }
    void TearDown() override
    {
        TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
        TProjectFilesWindow::TearDown();
    }
    QString Said() const { return messages.Asked.join(QLatin1Char('\n')); }
    // Until every decoding and legend reading asked for has ended and been heard of.
    static void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            TLegendDrawings::Instance().WaitForReadings();
            testutil::SettlePictures();
        }
    }
    // File > Print... with the preview's window given to AInside (which closes it).
    void InPreview(const std::function<void(TfrmGanttPrintPreview_2*)>& AInside)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            seen = true;
            AInside(window);
            window->close();
        });
        form->bnPrintPreview();
        ASSERT_TRUE(seen);
        // The preview marks the project changed.
        form->SetModified(false);
        Settle();
    }
    static void SettleWithLegends(TfrmGanttPrintPreview_2* AWindow)
    {
        for (int round = 0; round < 3; ++round) {
            TLegendDrawings::Instance().WaitForReadings();
            SettlePreview(AWindow);
        }
    }
    // The red pixels of the page the preview shows.
    static int RedOnPage(TfrmGanttPrintPreview_2* AWindow)
    {
        const TRect& r = AWindow->ADrawRectPage;
        const QImage page =
            AWindow->Preview->Bitmap.copy(QRect(r.Left, r.Top, r.Width(), r.Height())).convertToFormat(QImage::Format_RGB32);
        int red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            }
        return red;
    }
};

}  // namespace

// Pictures that fail when first drawn while a box stands open (the decodings of the first paint
// end while the open's own warning about a picture text that is no hexadecimal digits is read;
// a bar's picture fails while File > Close asks whether to save): they are named in a box of
// their own once that one closes, never in one over it.
TEST_F(MainWindowPictureMessages, PicturesThatFailWhileABoxIsOpenAreNamedOnceItCloses)
{
    const QByteArray damaged = hostile::PngDamagedInItsRows(161, 120);
    QImage grey(40, 30, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    const QByteArray fine = EncodeImage(grey);
    // Opens the file, and does what brings up the box with AWork to run while it is open.
    using TAct = std::function<void(MainWindowPictureMessages&, const QString&, std::function<void()>)>;
    const struct {
        const char* Name;
        QByteArray Document;
        TAct Act;
        const char* FirstSays;
    } cases[] = {
        {"the open's own warning",
         ReplacedFirst(ProjectDocument(2, {{0, fine}, {1, damaged}}), "Picture=\"[0-9A-F]+\"", "Picture=\"ZZ-NOT-HEX\""),
         [](MainWindowPictureMessages& t, const QString& APath, std::function<void()> AWork) {
             t.WhileOpen = std::move(AWork);
             t.Open(APath);
         },
         "its text is not the hexadecimal digits of a picture"},
        {"the question whether to save", ProjectDocument(2, {{1, damaged}}),
         [](MainWindowPictureMessages& t, const QString& APath, std::function<void()> AWork) {
             t.Open(APath);
             ASSERT_TRUE(t.messages.Asked.isEmpty()) << t.Said().toStdString();
             t.form->SetModified(true);
             t.messages.Answers = {mrCancel};
             t.WhileOpen = std::move(AWork);
             QTest::mouseClick(t.form->scGPButton1, Qt::LeftButton);
             QTest::mouseClick(t.form->frmMenu_File()->Item(6), Qt::LeftButton);
         },
         "Do you need to save it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        messages.Asked.clear();
        Deepest = 0;
        TPictureCache::Instance().Clear();
        TDecodeGate gate;
        // The first paint's decodings, held until then, end while the box is open.
        c.Act(*this, Write(QStringLiteral("boxes.gant"), c.Document), [&gate] {
            gate.LetGo();
            Settle();
        });
        gate.LetGo();
        Settle();
        ASSERT_EQ(messages.Asked.size(), 2) << Said().toStdString();
        EXPECT_TRUE(messages.Asked[0].contains(QLatin1String(c.FirstSays))) << Said().toStdString();
        EXPECT_FALSE(messages.Asked[0].contains(QLatin1String("Row 2"))) << Said().toStdString();
        EXPECT_TRUE(messages.Asked[1].startsWith(NotShown)) << Said().toStdString();
        EXPECT_TRUE(messages.Asked[1].contains(QLatin1String("Row 2"))) << Said().toStdString();
        EXPECT_EQ(Deepest, 1) << "a message opened over another";
        WhileOpen = nullptr;
        form->SetModified(false);
    }
}

// File > Print... where page 1 draws a header picture that fails, and a bar far down fails
// when its page's thumbnail draws it: the window hears of the page's failure before the
// thumbnails are drawn, and still names both in one message, once the preview's opening has
// drawn everything.
TEST_F(MainWindowPictureMessages, OnePreviewOpeningNamesItsPagesAndThumbnailsFailuresInOneMessage)
{
    constexpr int rows = 150;
    const QByteArray header = hostile::PngDamagedInItsRows(120, 40);
    Open(Write(QStringLiteral("preview.gant"),
               ProjectDocument(rows, {{rows - 10, hostile::PngDamagedInItsRows(163, 120)}},
                               [&](TPrintPreviewOptions& AGantt) {
                                   AGantt.Header.LeftSection.IsImage = true;
                                   AGantt.Header.LeftSection.Picture = Taken(header);
                               })));
    Settle();
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();

    TDecodeGate gate;
    int pages = 0;
    InPreview([&](TfrmGanttPrintPreview_2* AWindow) {
        pages = AWindow->Pages.PageCount;
        // Page 1 is drawn; its header's decoding is held, the thumbnails are still to come.
        const int asked = TPictureCache::Instance().Decodings();
        ASSERT_GE(asked, 1);
        gate.Gate.release(asked);
        while (TPictureCache::Instance().Decodings() > 0)
            QThread::msleep(1);
        // The failure is heard, and what the window does about it runs, before anything else.
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(form.get(), QEvent::MetaCall);
        gate.LetGo();
        SettlePreview(AWindow);
        EXPECT_TRUE(testutil::SaveScreenshot(AWindow, QStringLiteral("preview-pictures-failing")));
    });
    ASSERT_GE(pages, 2);
    ASSERT_EQ(messages.Asked.size(), 1) << Said().toStdString();
    EXPECT_EQ(Said().count(QLatin1String("the left section of the header")), 1) << Said().toStdString();
    EXPECT_EQ(Said().count(QStringLiteral("Row %1").arg(rows - 9)), 1) << Said().toStdString();
    EXPECT_EQ(Deepest, 1);
}

// Legends that do not read (a text that is no base64; an image block whose picture is damaged)
// are drawn as their bare pictures and named like any picture that cannot be shown, in the
// preview's one message; a legend that reads is drawn and not named.
TEST_F(MainWindowPictureMessages, ALegendThatDoesNotReadIsNamed)
{
    const QByteArray good = OneCellLegend("Good legend");
    const QByteArray damagedBlock =
        good.left(good.indexOf("[Cell_R0_C0]")) + "[Cell_R0_C0]\r\nWidth=200\r\nUseImage=1\r\nCellImageID=7\r\n" +
        legendfixture::Block(7, "XX" + legendfixture::Bmp(40, 40, qRgb(0, 0, 255)).mid(2));
    QImage bare(4, 2, QImage::Format_RGB32);
    bare.fill(DistinctLegendBitmapColour());
    const QByteArray brokenText = hostile::PngWithChunks(
        EncodeImage(bare),
        hostile::PngTextChunk("zTXt", "QuorvatelLegend", hostile::Deflated("!!not base64!!" + good.toBase64())));
    const QByteArray pictures[] = {brokenText, LegendPictureBytes(damagedBlock, DistinctLegendBitmapColour()),
                                   LegendPictureBytes(good, DistinctLegendBitmapColour())};
    Open(Write(QStringLiteral("legends.gant"), ProjectDocument(1, {}, [&](TPrintPreviewOptions& AGantt) {
                   for (int i = 0; i < 3; ++i) {
                       TOverlayImageEntity* overlay = AGantt.OverlayImages.Add();
                       overlay->Picture = Taken(pictures[i]);
                       overlay->WidthMM = 60;
                       overlay->HeightMM = 10;
                       overlay->Stretched = true;
                       overlay->AutoAlignTo = false;
                       overlay->AlignTo = TOverlayAlignToMode::atTopLeft;
                       overlay->DistanceX_MM = 10;
                       overlay->DistanceY_MM = 20 + 15 * i;
                   }
                   // The thin picture of the next test beside them, for the screenshot.
                   QImage thin(1, 200, QImage::Format_RGB32);
                   thin.fill(Qt::red);
                   AGantt.Header.LeftSection.IsImage = true;
                   AGantt.Header.LeftSection.Picture = Taken(EncodeImage(thin));
               })));
    Settle();
    ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    InPreview([&](TfrmGanttPrintPreview_2* AWindow) {
        SettleWithLegends(AWindow);
        EXPECT_TRUE(testutil::SaveScreenshot(AWindow, QStringLiteral("preview-legends-not-read")));
    });
    ASSERT_EQ(messages.Asked.size(), 1) << Said().toStdString();
    const QString said = Said();
    EXPECT_TRUE(said.startsWith(NotShown)) << said.toStdString();
    for (int overlay = 1; overlay <= 2; ++overlay)
        EXPECT_EQ(said.count(QStringLiteral("the overlay picture %1: the legend it carries cannot be read").arg(overlay)), 1)
            << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("the overlay picture 3"))) << said.toStdString();
}

// A 1 x 200 header picture stretched into its section (0.27 pixels wide at the section's
// height) is drawn a pixel wide on the preview's page and printed into the PDF.
TEST_F(MainWindowPictureMessages, AHeaderPictureFarThinnerThanItsSectionIsDrawn)
{
    QImage thin(1, 200, QImage::Format_RGB32);
    thin.fill(Qt::red);
    Open(Write(QStringLiteral("thin.gant"), ProjectDocument(1, {}, [&](TPrintPreviewOptions& AGantt) {
                   AGantt.Header.LeftSection.IsImage = true;
                   AGantt.Header.LeftSection.ImageMode = TFooterHeaderImageDisplayMode::idmStretch;
                   AGantt.Header.LeftSection.Picture = Taken(EncodeImage(thin));
               })));
    Settle();
    const QString pdf = dir.filePath(QStringLiteral("thin.pdf"));
    dialogs.Always(TStdDialogKind::SaveFile, [pdf](TStdDialogCall& ACall) {
        ACall.Text = pdf;
        return true;
    });
    int red = -1;
    InPreview([&](TfrmGanttPrintPreview_2* AWindow) {
        SettlePreview(AWindow);
        red = RedOnPage(AWindow);
        EXPECT_TRUE(testutil::SaveScreenshot(AWindow, QStringLiteral("preview-thin-header-picture")));
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TfrmGanttPrintForm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(dialog->bnOkBtn, Qt::LeftButton);
        });
        QTest::mouseClick(AWindow->bnPrintPlan, Qt::LeftButton);
    });
    EXPECT_GE(red, 5) << "the header picture is not drawn on the page";
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().contains("/Subtype /Image")) << "the header picture is not printed";
    EXPECT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
}
