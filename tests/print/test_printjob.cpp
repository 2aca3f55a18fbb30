// A print job as the user meets it: settings touched while it prints, and a PDF that is
// replaced only by a complete job.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <string_view>

#include "dlgganttprintformprogress.h"
#include "ganttimagebars.h"
#include "gantttextbars.h"
#include "messages.h"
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
    // Pictures and notes reaching over several rows, the table's first column and the
    // chart's header repeated on every page, pages cut on row and column edges.
    const std::vector<TGanttRow*>& rows = sample.Sample.Chart.VisibleRows();
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 160));
    for (size_t i = 0; i + 4 < rows.size(); i += 4) {
        const TDateTime day = EncodeDate(2025, 1, 8) + static_cast<int>(i % 40);
        auto* image = static_cast<TGanttImageBar*>(AddBar(rows[i], TGanttBarType::btImageBar, day, day + 4));
        image->SetPicture(PictureFromImage(picture));
        image->SetHeight(70);
        auto* note = static_cast<TGanttTextBar*>(AddBar(rows[i + 1], TGanttBarType::btTextBar, day + 5, day + 9));
        note->SetColor(0xE0FFFF);
        note->SetHeight(60);
        note->SetTitle(QStringLiteral("Note %1").arg(i));
    }
    TPrintPreviewOptions* s = sample.Sample.Settings();
    s->Zoom = 0.5;
    s->PageBreak = s->ColumnBreak = s->HeaderOnEachPage = true;
    s->SetColumnsOnEachPage({QStringLiteral("Task")});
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
