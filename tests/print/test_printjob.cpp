// A print job as the user meets it: settings touched while it prints, and a PDF that is
// replaced only by a complete job.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "dlgganttprintformprogress.h"
#include "messages.h"
#include "previewwindowfixture.h"

using namespace printfixture;

namespace {

void ClickCancel(QDialog* AProgress)
{
    QTest::mouseClick(static_cast<TfrmPrintProgress*>(AProgress)->bnCancel, Qt::LeftButton);
}

} // namespace

TEST(PrintJob, PrintsTheLayoutItStartedWithWhateverIsTouchedMeanwhile)
{
    TScriptedMessageService messages;
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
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

    struct TCase {
        const char* Name;
        std::function<void()> Act;
    };
    const TCase cases[] = {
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
    for (const TCase& c : cases) {
        TPdfOutput pdf;
        const double zoom = sample.Sample.Settings()->Zoom;
        bool locked = false;
        w->OnPagePrinted = [&](int AIndex, QDialog*) {
            if (AIndex != 1)
                return;
            locked = w->PrintJobRunning();
            c.Act();
        };
        EXPECT_TRUE(w->PrintPages(all, 1)) << c.Name;
        EXPECT_TRUE(locked) << c.Name;
        EXPECT_EQ(ReadPdfSummary(pdf.FileName), expected) << c.Name;
        // Nothing was changed behind the job's back, and the window is usable again.
        EXPECT_EQ(sample.Sample.Settings()->Zoom, zoom) << c.Name;
        EXPECT_FALSE(w->PrintJobRunning());
        EXPECT_TRUE(w->bnHochformat->isEnabled()) << c.Name;
        EXPECT_TRUE(w->Preview->isEnabled()) << c.Name;
        w->resize(1100, 760);
        sample.Settle();
    }
    w->OnPagePrinted = nullptr;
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
