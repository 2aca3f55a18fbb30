// Every page printed through the preview's Print button as a user prints it: the printer's
// layout may hold a page row more than the screen's (a page of the printer holds a fraction of
// a chart pixel less), and the job prints all of its pages: the chart's whole height is on paper.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "dlgganttprintform.h"
#include "messages.h"
#include "pdftext.h"
#include "previewwindowfixture.h"

using namespace printfixture;

TEST(PrintAllRows, EveryPageOfThePrintersLayoutIsPrintedWithTheLastRow)
{
    TScriptedMessageService messages;
    // 300 rows at 141 %: the screen lays them out on 22 page rows, the printer on 23.
    TWindowSample sample(300);
    // No thumbnails: the strip would draw every page after each choice.
    sample.Window->actThumbnails->trigger();
    TfrmGanttPrintPreview_2* w = sample.Open();
    QTest::mouseClick(w->chkZoom, Qt::LeftButton, {}, QPoint(8, w->chkZoom->height() / 2));
    w->edPrintZoom->setFocus();
    QTest::keyClick(w->edPrintZoom, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->edPrintZoom, QStringLiteral("141"));
    QTest::keyClick(w->edPrintZoom, Qt::Key_Return);
    sample.Settle();
    const int screenPages = w->Pages.PageCount;

    TPdfOutput pdf;
    PrintAllInPrintDialog(w);

    // The layout the job made for the printer, as the job makes it.
    TGanttPrintPages printer(&sample.Sample.Preview);
    printer.PrinterCaps = w->Pages.PrinterCaps;
    TPrepareValues values;
    ASSERT_EQ(printer.PreparePreview(GetDeviceCaps(w->Printer), true, values), TPrepareResult::rsOK);
    ASSERT_GT(printer.PageCount, screenPages);
    EXPECT_EQ(PdfPageCount(pdf.FileName), printer.PageCount);
    const QStringList pages = pdftext::PageTexts(pdf.FileName);
    QString text = pages.join(QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("Task 300"))) << "the last row is on no page";
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('|')).toStdString();
}
