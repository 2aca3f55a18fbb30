// A print job as the user meets it: settings touched while it prints, and a PDF that is
// replaced only by a complete job.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QSemaphore>
#include <QWheelEvent>
#include <atomic>
#include <functional>
#include <string_view>

#include "dlgganttprintformprogress.h"
#include "ganttimagebars.h"
#include "gantttextbars.h"
#include "messages.h"
#include "picturecache.h"
#include "previewsettle.h"
#include "previewwindowfixture.h"

using namespace printfixture;

namespace {

void ClickCancel(QDialog* AProgress)
{
    QTest::mouseClick(static_cast<TfrmPrintProgress*>(AProgress)->bnCancel, Qt::LeftButton);
}

// One notch of the wheel over the middle of the widget.
void Wheel(QWidget* AWidget, int ADelta, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    const QPointF at(AWidget->width() / 2.0, AWidget->height() / 2.0);
    QWheelEvent event(at, AWidget->mapToGlobal(at), QPoint(), QPoint(0, ADelta), Qt::NoButton, AModifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(AWidget, &event);
}

struct TJobCase {
    const char* Name;
    // Sent while the job prints, after its second page.
    std::function<void()> Act;
};

// Prints every page of the open window undisturbed, then once for each case with the case's
// action sent during the job: each job's PDF equals the undisturbed one. AAfter checks the
// window and the PDF after each job; the window is then put back to its size.
void ExpectJobsUndisturbed(TWindowSample& ASample, const std::vector<TJobCase>& ACases,
                           const std::function<void(const TJobCase&, const QString&)>& AAfter)
{
    TfrmGanttPrintPreview_2* w = ASample.Window.get();
    const int count = w->Pages.PageCount;
    ASSERT_GE(count, 4);
    std::vector<int> all;
    for (int i = 0; i < count; ++i)
        all.push_back(i);

    TPdfSummary expected;
    {
        TPdfOutput pdf;
        ASSERT_TRUE(w->PrintPages(all, 1));
        expected = ReadPdfSummary(pdf.FileName);
    }
    ASSERT_EQ(static_cast<int>(expected.MediaBoxes.size()), count);

    for (const TJobCase& c : ACases) {
        TPdfOutput pdf;
        bool running = false;
        w->OnPagePrinted = [&](int AIndex, QDialog*) {
            if (AIndex != 1)
                return;
            running = w->PrintJobRunning();
            c.Act();
        };
        EXPECT_TRUE(w->PrintPages(all, 1)) << c.Name;
        EXPECT_TRUE(running) << c.Name;
        EXPECT_EQ(ReadPdfSummary(pdf.FileName), expected) << c.Name;
        EXPECT_FALSE(w->PrintJobRunning());
        AAfter(c, pdf.FileName);
        if (!w->isVisible())
            w->show();
        w->resize(1100, 760);
        ASample.Settle();
    }
    w->OnPagePrinted = nullptr;
}

// Pictures (APicture) and notes reaching over several rows of the sample, the table's first
// column and the chart's header repeated on every page, pages cut on row and column edges.
TPrintPreviewOptions* PicturesAndNotes(TWindowSample& ASample, const TPicture& APicture)
{
    const std::vector<TGanttRow*>& rows = ASample.Sample.Chart.VisibleRows();
    for (size_t i = 0; i + 4 < rows.size(); i += 4) {
        const TDateTime day = EncodeDate(2025, 1, 8) + static_cast<int>(i % 40);
        auto* image = static_cast<TGanttImageBar*>(AddBar(rows[i], TGanttBarType::btImageBar, day, day + 4));
        image->SetPicture(APicture);
        image->SetHeight(70);
        auto* note = static_cast<TGanttTextBar*>(AddBar(rows[i + 1], TGanttBarType::btTextBar, day + 5, day + 9));
        note->SetColor(0xE0FFFF);
        note->SetHeight(60);
        note->SetTitle(QStringLiteral("Note %1").arg(i));
    }
    TPrintPreviewOptions* s = ASample.Sample.Settings();
    s->Zoom = 0.5;
    s->PageBreak = s->ColumnBreak = s->HeaderOnEachPage = true;
    s->SetColumnsOnEachPage({QStringLiteral("Task")});
    return s;
}

const QRgb SolidColour = qRgb(200, 40, 160);

QImage SolidImage(int AWidth, int AHeight)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(SolidColour);
    return image;
}

// The indices of every page of the window.
std::vector<int> AllPages(const TfrmGanttPrintPreview_2* AWindow)
{
    std::vector<int> all;
    for (int i = 0; i < AWindow->Pages.PageCount; ++i)
        all.push_back(i);
    return all;
}

// Every page printed to a PDF, and what the PDF holds.
TPdfSummary PrintedPdf(TfrmGanttPrintPreview_2* AWindow)
{
    TPdfOutput pdf;
    EXPECT_TRUE(AWindow->PrintPages(AllPages(AWindow), 1));
    return ReadPdfSummary(pdf.FileName);
}

// The largest image a PDF holds.
QSize LargestPdfImage(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSize largest;
    const QRegularExpression image(QStringLiteral("/Subtype /Image\\s*/Width (\\d+)\\s*/Height (\\d+)"));
    for (auto it = image.globalMatch(QString::fromLatin1(file.readAll())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
        if (!largest.isValid() || size.width() > largest.width())
            largest = size;
    }
    return largest;
}

// Holds every decoding of a picture at its start until Open, for its life.
struct TDecodeGate {
    QSemaphore Gate;
    TDecodeGate()
    {
        TPictureCache::DecodeHook() = [this] {
            Gate.acquire();
            Gate.release();
        };
    }
    ~TDecodeGate()
    {
        Open();
        TPictureCache::Instance().WaitForDecodings();
        TPictureCache::DecodeHook() = nullptr;
    }
    TDecodeGate(const TDecodeGate&) = delete;
    TDecodeGate& operator=(const TDecodeGate&) = delete;
    void Open()
    {
        if (Gate.available() == 0)
            Gate.release();
    }
};

} // namespace

TEST(PrintJob, PrintsTheLayoutItStartedWithWhateverIsTouchedMeanwhile)
{
    TScriptedMessageService messages;
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    const std::vector<TJobCase> cases = {
        {"portrait", [w] { QTest::mouseClick(w->bnHochformat, Qt::LeftButton); }},
        {"paper", [w] { QTest::keyClick(w->cbPaperformats, Qt::Key_Down); }},
        {"pages tall", [w] {
             QTest::mouseClick(w->chkFitToPageHeights, Qt::LeftButton);
             QTest::keyClick(w->edPagesHeight, Qt::Key_Up);
         }},
        {"print zoom", [w] {
             w->edPrintZoom->selectAll();
             QTest::keyClicks(w->edPrintZoom, QStringLiteral("40"));
             QTest::keyClick(w->edPrintZoom, Qt::Key_Return);
         }},
        {"time-scale zoom", [w] { QTest::mouseClick(w->GanttFlatButton2, Qt::LeftButton); }},
        {"margin drag", [w] {
             const QPoint from(w->ADrawRectPage.Left + 40, w->ADrawRectPage.Top + 3);
             QTest::mousePress(w->Preview, Qt::LeftButton, {}, from);
             QTest::mouseMove(w->Preview, from + QPoint(0, 60));
             QTest::mouseRelease(w->Preview, Qt::LeftButton, {}, from + QPoint(0, 60));
         }},
        {"page setup", [w] {
             // Should the dialog open, it is closed again.
             QTimer::singleShot(0, [] {
                 if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                     dialog->reject();
             });
             QTest::mouseClick(w->bnPageSetup, Qt::LeftButton);
         }},
        {"all pages view and resize", [w] {
             QTest::mouseClick(w->bnZoomModeAllPages, Qt::LeftButton);
             w->resize(700, 520);
         }},
    };
    const double zoom = sample.Sample.Settings()->Zoom;
    ExpectJobsUndisturbed(sample, cases, [&](const TJobCase& c, const QString&) {
        // Nothing was changed behind the job's back, and the window is usable again.
        EXPECT_EQ(sample.Sample.Settings()->Zoom, zoom) << c.Name;
        EXPECT_TRUE(w->bnHochformat->isEnabled()) << c.Name;
        EXPECT_TRUE(w->Preview->isEnabled()) << c.Name;
    });
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST(PrintJob, AnExistingPdfIsReplacedOnlyByACompleteJob)
{
    TScriptedMessageService messages;
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    TPdfOutput pdf;
    const QByteArray old("%PDF-1.4 the plan of last week");
    auto writeOld = [&] {
        QFile file(pdf.FileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(old);
    };
    auto content = [&] {
        QFile file(pdf.FileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto leftovers = [&] { return QDir(pdf.Dir.path()).entryList(QDir::Files | QDir::Hidden); };
    writeOld();

    // Cancelled half-way: the old file is as it was, and no half-written file stays beside it.
    w->OnPagePrinted = [&](int AIndex, QDialog* AProgress) {
        if (AIndex == 1)
            ClickCancel(AProgress);
    };
    EXPECT_FALSE(w->PrintPages({0, 1, 2, 3}, 1));
    EXPECT_EQ(content(), old);
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("out.pdf")});

    // Complete: the new document replaces it.
    w->OnPagePrinted = nullptr;
    EXPECT_TRUE(w->PrintPages({0, 1, 2}, 1));
    EXPECT_EQ(PdfPageCount(pdf.FileName), 3);
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("out.pdf")});
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST(PrintJob, ThePdfPrinterIsShownAsWhatItIsAndKeepsItsStoredName)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    const int pdf = w->cbPrinters->findData(DefaultPrinterName);
    ASSERT_GE(pdf, 0);
    EXPECT_EQ(w->cbPrinters->itemText(pdf), QStringLiteral("PDF"));
    EXPECT_EQ(w->cbPrinters->currentIndex(), pdf);
    QTest::keyClick(w->cbPaperformats, Qt::Key_Down);
    EXPECT_EQ(sample.Sample.Settings()->PrinterName, DefaultPrinterName);
    ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_pdf_printer")));
}

TEST(PrintJob, WhatTheUserDoesInThePreviewMeanwhileNeitherChangesNorStopsTheJob)
{
    TScriptedMessageService messages;
    TWindowSample sample;
    TPrintPreviewOptions* s = PicturesAndNotes(sample, PictureFromImage(SolidImage(12, 8)));
    TfrmGanttPrintPreview_2* w = sample.Open();

    // The wheel over the page reaches the page panel, keys the window.
    QWidget* page = w->ScrollBox1->viewport();
    auto keys = [w](std::initializer_list<QKeyCombination> AKeys) {
        for (QKeyCombination k : AKeys)
            QTest::keyClick(w, k.key(), k.keyboardModifiers());
    };
    const std::vector<TJobCase> cases = {
        {"wheel", [page] { Wheel(page, -120); }},
        {"Shift+wheel", [page] { Wheel(page, -120, Qt::ShiftModifier); }},
        {"Ctrl+wheel in", [page] { Wheel(page, 120, Qt::ControlModifier); }},
        {"Ctrl+wheel out", [page] { Wheel(page, -120, Qt::ControlModifier); }},
        {"zoom keys", [&] { keys({Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Minus}); }},
        {"toolbar zoom", [w] {
             QTest::mouseClick(w->bnZoomIn, Qt::LeftButton);
             w->edZoomFactorPrintPreview->selectAll();
             QTest::keyClicks(w->edZoomFactorPrintPreview, QStringLiteral("250"));
             QTest::keyClick(w->edZoomFactorPrintPreview, Qt::Key_Return);
         }},
        {"page keys", [&] { keys({Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home}); }},
        {"Escape", [&] {
             keys({Qt::Key_Escape});
             testutil::SaveScreenshot(w, QStringLiteral("print_job_escape_meanwhile"));
         }},
        {"resize", [w] { w->resize(760, 540); }},
    };
    const double zoom = s->PreviewZoom;
    ExpectJobsUndisturbed(sample, cases, [&](const TJobCase& c, const QString& APdf) {
        // The preview stays open and shows the pages at the zoom it had.
        EXPECT_TRUE(w->isVisible()) << c.Name;
        EXPECT_EQ(s->PreviewZoom, zoom) << c.Name;
        if (c.Name == std::string_view("Ctrl+wheel in") && !testutil::ScreenshotDir().isEmpty())
            QFile::copy(APdf, testutil::ScreenshotDir() + QStringLiteral("/print_job_zoomed_meanwhile.pdf"));
    });
    EXPECT_TRUE(messages.Asked.isEmpty());
}

// What a job prints depends neither on when the decodings the preview asked for end nor on the
// sizes the cache holds a picture at: the preview's pictures decoded while the job waits for
// its own in the middle of a page, and the picture held beforehand at a size near the one
// printed. Each PDF equals the one printed once the preview has settled.
TEST(PrintJob, ThePdfDependsNeitherOnWhenDecodingsEndNorOnTheSizesHeld)
{
    TScriptedMessageService messages;
    // Printed at less than its own size, so that a larger size held may serve in its place;
    // not decoded at any size yet.
    TPicture picture;
    picture.TakeBytes(EncodeImage(SolidImage(1600, 1200)));
    TWindowSample sample;
    PicturesAndNotes(sample, picture);
    TfrmGanttPrintPreview_2* w = nullptr;
    TPdfSummary meanwhile;
    {
        TDecodeGate gate;
        w = sample.Open();
        TPictureCache& cache = TPictureCache::Instance();
        const int asked = cache.Decodings();
        ASSERT_GT(asked, 0) << "the preview asked for no decoding";
        // Turns of the event loop until the job has asked for its own decoding: the job then
        // waits for it in the middle of its first page, and the turn runs there. It lets every
        // decoding end, and the preview hears of its own.
        bool inPage = false;
        std::function<void()> turn = [&] {
            if (!w->PrintJobRunning() || cache.Decodings() == asked) {
                QTimer::singleShot(0, w, turn);
                return;
            }
            inPage = true;
            gate.Open();
            cache.WaitForDecodings();
            QCoreApplication::processEvents();
        };
        QTimer::singleShot(0, w, turn);
        meanwhile = PrintedPdf(w);
        EXPECT_TRUE(inPage);
        // The preview draws its page again with the pictures once the job has ended.
        while (w->ThreadsRunning() > 0)
            QCoreApplication::processEvents();
        EXPECT_FALSE(testutil::ColourBounds(w->Preview->Bitmap, SolidColour).isEmpty())
            << "the preview does not show the pictures decoded while the job printed";
    }
    SettlePreview(w);
    const TPdfSummary settled = PrintedPdf(w);
    ASSERT_FALSE(settled.Streams.empty());
    EXPECT_EQ(meanwhile, settled) << "decodings ended while the job drew a page";

    // Held in the cache before the job at sizes near the one printed: that size itself, then
    // one as long of other proportions, and one a little larger that fits the drawing too.
    QSize printed;
    {
        TPdfOutput pdf;
        ASSERT_TRUE(w->PrintPages(AllPages(w), 1));
        printed = LargestPdfImage(pdf.FileName);
    }
    ASSERT_TRUE(printed.isValid());
    ASSERT_LT(printed.width() * 5 / 4, picture.Width()) << "printed at its own size";
    TPictureCache& cache = TPictureCache::Instance();
    cache.Clear();
    ASSERT_FALSE(picture.ImageFor(printed, true).isNull());
    picture.ImageFor(printed.width() >= printed.height() ? QSize(printed.width(), printed.height() / 3)
                                                         : QSize(printed.width() / 3, printed.height()),
                     false);
    cache.WaitForDecodings();
    ASSERT_FALSE(picture.ImageFor(printed * 5 / 4, true).isNull());
    ASSERT_EQ(cache.Count(), 3);
    EXPECT_EQ(PrintedPdf(w), settled) << "a size held near the one printed was printed";
}
