// Pages of more distinct legends than any count: the preview draws every legend on its page and
// thumbnails once read and then reads nothing more; a print job reads each distinct legend
// once, on the worker, and the PDF holds every legend's words.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

#include "dlgganttprintform.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "ganttprintsettingsfile.h"
#include "ganttprojectfile.h"
#include "imagelist.h"
#include "legenddrawings.h"
#include "legendpicture.h"
#include "pdftext.h"
#include "picturecache.h"
#include "projectfiletests.h"
#include "testutil.h"

namespace {

// A project of ARows rows whose Gantt page settings hold ALegends overlays of distinct legends.
QByteArray DistinctLegendsDocument(int ALegends, int ARows)
{
    TImageList images;
    TGanttChart chart;
    for (int r = 0; r < ARows; ++r)
        chart.DataController()->AddRow();
    TPrintPreviewOptions gantt;
    ResetPrintSettings(gantt);
    // At full size: many rows print on several pages.
    gantt.FitToPage = false;
    gantt.Zoom = 1.0;
    AddDistinctLegendOverlays(gantt.OverlayImages, ALegends);
    TGanttProjectFile file(&chart, &images);
    file.SetPrintSettings({&gantt, nullptr, nullptr});
    return file.WriteDocument();
}

// Counts the legends read for its life, and those read on the window's thread.
struct TLegendReadings {
    static inline std::atomic<int> Reads{0};
    static inline std::atomic<int> OnWindowThread{0};
    TLegendReadings()
    {
        Reset();
        TLegendDrawings::ReadHook() = [] {
            ++Reads;
            if (QThread::currentThread() == qApp->thread())
                ++OnWindowThread;
        };
    }
    ~TLegendReadings()
    {
        TLegendDrawings::Instance().WaitForReadings();
        TLegendDrawings::ReadHook() = nullptr;
    }
    TLegendReadings(const TLegendReadings&) = delete;
    TLegendReadings& operator=(const TLegendReadings&) = delete;
    static void Reset()
    {
        Reads = 0;
        OnWindowThread = 0;
    }
};

// The print preview opens the real window, with only the PDF printer installed.
struct MainWindowLegendOverlays : TProjectFilesWindow {
    TLegendReadings readings;

    void SetUp() override
    {
        TProjectFilesWindow::SetUp();
        TGanttPrintPreview::SetInstalledPrinterCountForTest(0);
        TGanttPrintPreview::SetWindowFactory(nullptr);
        TLegendDrawings::Instance().Clear();
    }
    void TearDown() override
    {
        TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
        TProjectFilesWindow::TearDown();
    }
    QString Said() const { return messages.Asked.join(QLatin1Char('\n')); }

    // Until the preview has read what its pages draw, decoded their pictures and drawn them
    // again: every reading and decoding asked for has ended, the page chains have run, and two
    // rounds of that read nothing more. A preview that never settles ends after 40 rounds.
    static void SettlePreview(TfrmGanttPrintPreview_2* AWindow)
    {
        int quiet = 0;
        for (int round = 0; round < 40 && quiet < 2; ++round) {
            const int before = TLegendReadings::Reads;
            TLegendDrawings::Instance().WaitForReadings();
            testutil::SettlePictures();
            while (AWindow->ThreadsRunning() > 0)
                QCoreApplication::processEvents();
            const bool still = TLegendReadings::Reads == before && TPictureCache::Instance().Decodings() == 0;
            quiet = still ? quiet + 1 : 0;
        }
    }
    // The pixels of the image that show a legend's bare picture.
    static int BarePictures(const QImage& AImage)
    {
        const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
        int bare = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                bare += IsDistinctLegendBitmapColour(line[x]);
        }
        return bare;
    }
};

}  // namespace

// File > Print... with 17, 32 and 256 distinct legends on the page: once settled the page and
// its thumbnail show every legend drawn, none as its bare picture, each legend was read once,
// and the preview reads nothing more.
TEST_F(MainWindowLegendOverlays, ThePreviewDrawsEveryLegendOnceReadAndThenReadsNothingMore)
{
    for (const int legends : {17, 32, 256}) {
        SCOPED_TRACE(legends);
        TLegendDrawings::Instance().Clear();
        TLegendReadings::Reset();
        Open(Write(QStringLiteral("legends-%1.gant").arg(legends), DistinctLegendsDocument(legends, 1)));
        testutil::SettlePictures();
        ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
        ASSERT_EQ(form->GanttPrintPreview_Gantt()->PageSettings()->OverlayImages.Count(), legends);
        EXPECT_EQ(TLegendReadings::Reads.load(), 0) << "the open read a legend";

        int settledReads = -1;
        int moreReads = -1;
        int barePage = -1;
        int bareThumbnails = -1;
        int thumbnails = 0;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            SettlePreview(window);
            settledReads = TLegendReadings::Reads;
            const TRect& page = window->ADrawRectPage;
            barePage = BarePictures(
                window->Preview->Bitmap.copy(QRect(page.Left, page.Top, page.Width(), page.Height())));
            bareThumbnails = BarePictures(window->ThumbnailsImg->Bitmap);
            for (const TPageInfo& info : window->Pages.PreviewPages)
                thumbnails += info.thumbnailShown;
            EXPECT_TRUE(testutil::SaveScreenshot(window, QStringLiteral("preview-distinct-legends-%1").arg(legends)));
            // Nothing more is read however long it stays open.
            SettlePreview(window);
            moreReads = TLegendReadings::Reads - settledReads;
            window->close();
        });
        form->bnPrintPreview();
        // The preview marks the project changed: the next file opens without asking to save it.
        form->SetModified(false);
        EXPECT_EQ(settledReads, legends) << "legends read again";
        EXPECT_EQ(moreReads, 0);
        EXPECT_EQ(TLegendReadings::OnWindowThread.load(), 0);
        EXPECT_EQ(barePage, 0) << "legends drawn as their bare picture on the page";
        EXPECT_GE(thumbnails, 1);
        EXPECT_EQ(bareThumbnails, 0) << "legends drawn as their bare picture on a thumbnail";
        EXPECT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
    }
}

// Print, OK, to a PDF with 17, 32 and 256 distinct legends over pages of many rows, the
// drawings the preview read let go first: the job reads each distinct legend once, on the
// worker, never on the window's thread, and every page of the PDF holds every legend's words.
TEST_F(MainWindowLegendOverlays, PrintingReadsEachLegendOnceOffTheWindowsThread)
{
    for (const int legends : {17, 32, 256}) {
        SCOPED_TRACE(legends);
        TLegendDrawings::Instance().Clear();
        Open(Write(QStringLiteral("print-legends-%1.gant").arg(legends), DistinctLegendsDocument(legends, 150)));
        testutil::SettlePictures();
        ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();

        const QString pdf = dir.filePath(QStringLiteral("legends-%1.pdf").arg(legends));
        dialogs.Always(TStdDialogKind::SaveFile, [pdf](TStdDialogCall& ACall) {
            ACall.Text = pdf;
            return true;
        });
        int jobReads = -1;
        int jobOnWindowThread = -1;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            SettlePreview(window);
            TLegendDrawings::Instance().Clear();
            TLegendReadings::Reset();
            QTimer::singleShot(0, [] {
                auto* dialog = qobject_cast<TfrmGanttPrintForm*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                QTest::mouseClick(dialog->bnOkBtn, Qt::LeftButton);
            });
            QTest::mouseClick(window->bnPrintPlan, Qt::LeftButton);
            jobReads = TLegendReadings::Reads;
            jobOnWindowThread = TLegendReadings::OnWindowThread;
            window->close();
        });
        form->bnPrintPreview();
        // The preview marks the project changed: the next file opens without asking to save it.
        form->SetModified(false);
        ASSERT_TRUE(messages.Asked.isEmpty()) << Said().toStdString();
        const QStringList pages = pdftext::PageTexts(pdf);
        ASSERT_GE(pages.size(), 2);
        EXPECT_EQ(jobReads, legends);
        EXPECT_EQ(jobOnWindowThread, 0);
        for (int p = 0; p < pages.size(); ++p) {
            int missing = 0;
            for (int i = 0; i < legends; ++i)
                missing += !pages[p].contains(DistinctLegendWords(i));
            EXPECT_EQ(missing, 0) << "page " << p + 1;
        }
    }
}
