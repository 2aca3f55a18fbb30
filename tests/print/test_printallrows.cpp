// Every page printed through the preview's Print button as a user prints it: a page of the
// printer holds a fraction of a chart pixel less than a page laid out in screen pixels would,
// which over 300 rows at 141 % makes a page row more; the preview lays its pages out for the
// printer and shows that page row, and the job prints all of its pages: the chart's whole
// height is on paper.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "dlgganttprintform.h"
#include "messages.h"
#include "pdftext.h"
#include "previewwindowfixture.h"
#include "testutil.h"

using namespace printfixture;

namespace {

// 300 rows at 141 %, typed in the settings panel: laid out in screen pixels they take 22 page
// rows, on the printer 23.
TfrmGanttPrintPreview_2* OpenAt141(TWindowSample& ASample)
{
    // No thumbnails: the strip would draw every page after each choice.
    ASample.Window->actThumbnails->trigger();
    TfrmGanttPrintPreview_2* w = ASample.Open();
    ClickRadio(w->chkZoom);
    TypeAndReturn(w->edPrintZoom, QStringLiteral("141"));
    ASample.Settle();
    return w;
}

// The pages' texts, tabs as blanks.
QString PrintedText(const QString& APdf)
{
    return pdftext::PageTexts(APdf).join(QLatin1Char('\n')).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

} // namespace

TEST(PrintAllRows, EveryPageOfThePrintersLayoutIsPrintedWithTheLastRow)
{
    TScriptedMessageService messages;
    TWindowSample sample(300);
    TfrmGanttPrintPreview_2* w = OpenAt141(sample);
    const int screenPages = w->Pages.PageCount;

    TPdfOutput pdf;
    PrintAllInPrintDialog(w);

    // The layout the job made for the printer, as the job makes it.
    TGanttPrintPages printer(&sample.Sample.Preview);
    printer.PrinterCaps = w->Pages.PrinterCaps;
    TPrepareValues values;
    ASSERT_EQ(printer.PreparePreview(GetDeviceCaps(w->Printer), true, values), TPrepareResult::rsOK);
    // The preview showed the printer's pages.
    ASSERT_EQ(printer.PageCount, screenPages);
    EXPECT_EQ(PdfPageCount(pdf.FileName), printer.PageCount);
    EXPECT_TRUE(PrintedText(pdf.FileName).contains(QStringLiteral("Task 300"))) << "the last row is on no page";
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('|')).toStdString();
}

// The pages the preview counts are the pages printed, and a page named by the number the
// preview gives it prints as it prints among all pages: the page shown as the current page, a
// typed range up to the last page. (Laid out in screen pixels, the preview counted a page row
// less than the printer printed, and no range reached the printer's last page row.)
TEST(PrintAllRows, ThePageShownAndThePagesNamedAreThePagesPrinted)
{
    TScriptedMessageService messages;
    TWindowSample sample(300);
    TfrmGanttPrintPreview_2* w = OpenAt141(sample);
    const int across = w->Pages.Pages.X;
    const int count = w->Pages.PageCount;
    ASSERT_EQ(w->edMaxPages->text(), QString::number(count));
    QStringList all;
    {
        TPdfOutput pdf;
        PrintAllInPrintDialog(w);
        all = pdftext::PageTexts(pdf.FileName);
    }
    ASSERT_EQ(all.size(), count) << "the preview counts other pages than it prints";

    // The first page of the last page row, chosen by its number.
    const int first = count - across + 1;
    TypeAndReturn(w->edCurrentPage, QString::number(first));
    sample.Settle();
    ASSERT_EQ(w->Pages.CurPageID, first - 1);
    testutil::SaveScreenshot(w, QStringLiteral("print-preview-last-page-row"));
    const struct {
        const char* Name;
        std::function<void(TfrmGanttPrintForm*)> Choose;
        int First;
        int Last;
    } cases[] = {
        {"current page", [](TfrmGanttPrintForm* d) { d->cbPrintCurrent->setChecked(true); }, first, first},
        {"from that page on",
         [&](TfrmGanttPrintForm* d) { QTest::keyClicks(d->edPageNumbers, QString::number(first) + QStringLiteral("-")); },
         first, count},
        {"the last page",
         [&](TfrmGanttPrintForm* d) { QTest::keyClicks(d->edPageNumbers, QString::number(count)); }, count, count},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPdfOutput pdf;
        PrintChosenInPrintDialog(w, c.Choose);
        EXPECT_EQ(pdftext::PageTexts(pdf.FileName), all.mid(c.First - 1, c.Last - c.First + 1));
        if (c.First == c.Last && c.Last == first && !testutil::ScreenshotDir().isEmpty()) {
            const QString copy = testutil::ScreenshotDir() + QStringLiteral("/print-current-page.pdf");
            QFile::remove(copy);
            QFile::copy(pdf.FileName, copy);
        }
    }
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('|')).toStdString();
}
