// What a printed PDF says, read back page by page as a search finds it: every part of the
// chart on some page, each page's text only what the page shows, words as typed.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "dlgganttprintpreview_pagesetupdlg.h"
#include "ganttcell.h"
#include "ganttrows.h"
#include "legendfixture.h"
#include "messages.h"
#include "pdftext.h"
#include "previewwindowfixture.h"

using namespace printfixture;

namespace {

// The text runs of each page, blanks as typed.
std::vector<QStringList> PrintedRuns(TfrmGanttPrintPreview_2* AWindow)
{
    TPdfOutput pdf;
    std::vector<int> all;
    for (int i = 0; i < AWindow->Pages.PageCount; ++i)
        all.push_back(i);
    std::vector<QStringList> pages;
    if (!AWindow->PrintPages(all, 1))
        return pages;
    for (QString text : pdftext::PageTexts(pdf.FileName))
        pages.push_back(text.replace(QLatin1Char('\t'), QLatin1Char(' ')).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    return pages;
}

} // namespace

TEST(PrintPdfText, EachPageCarriesOnlyTheTextItShows)
{
    TWindowSample sample;
    TPrintPreviewOptions* s = sample.Sample.Settings();
    s->PageBreak = true;
    TfrmGanttPrintPreview_2* w = sample.Open();
    const TPoint grid = w->Pages.Pages;
    ASSERT_GE(grid.Y, 2);
    const std::vector<QStringList> pages = PrintedRuns(w);
    ASSERT_EQ(static_cast<int>(pages.size()), grid.X * grid.Y);
    // With rows kept whole, each task's name is on one page row only, and a page row with
    // the table shows its names once.
    for (int i = 1; i <= 60; ++i) {
        const QString name = QStringLiteral("Task %1").arg(i);
        std::vector<int> rowsWithIt;
        for (int y = 0; y < grid.Y; ++y) {
            const int found = static_cast<int>(pages[static_cast<size_t>(y * grid.X)].count(name));
            if (found > 0)
                rowsWithIt.push_back(y);
        }
        EXPECT_EQ(rowsWithIt.size(), 1u) << name.toStdString();
    }
    // The months' captions: the first page column does not reach March.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("January")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("March")));
}

TEST(PrintPdfText, WordsKeepTheirPlainLetters)
{
    TWindowSample sample;
    sample.Sample.Chart.VisibleRows()[0]->Cells(0)->SetText(QStringLiteral("fire alarm office"));
    TfrmGanttPrintPreview_2* w = sample.Open();
    const std::vector<QStringList> pages = PrintedRuns(w);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("fire alarm office"))) << pages[0].join(QLatin1Char('|')).toStdString();
}

TEST(PrintPdfText, FittingToPageWidthsPrintsTheEndOfTheChartWithRepeatedColumns)
{
    TWindowSample sample;
    TPrintPreviewOptions* s = sample.Sample.Settings();
    s->SetColumnsOnEachPage({QStringLiteral("Task")});
    TfrmGanttPrintPreview_2* w = sample.Open();
    QTest::mouseClick(w->chkFitToPageWidths, Qt::LeftButton);
    w->edPagesWidth->setValue(2);
    sample.Settle();
    ASSERT_EQ(w->Pages.Pages.X, 2);
    const std::vector<QStringList> pages = PrintedRuns(w);
    ASSERT_GE(pages.size(), 2u);
    // The chart runs to 31 March: the second page shows its last days after the repeated
    // column, and the table's names are repeated.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("31")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("30")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("March")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Task 1")));
}

TEST(PrintPdfText, ARepeatedHeaderTakesItsHeightOncePerPage)
{
    TWindowSample sample;
    TPrintPreviewOptions* s = sample.Sample.Settings();
    s->PageBreak = true;
    s->HeaderOnEachPage = true;
    TfrmGanttPrintPreview_2* w = sample.Open();
    const TPoint grid = w->Pages.Pages;
    const TPrepareValues& v = w->Pages.PrepValues_Preview;
    ASSERT_GE(grid.Y, 3);
    // Below the header (the chart's own on the first page, the repeated one further down)
    // a page holds as many whole rows of 25 as fit.
    const int fit = (v.GraphPrintAreaSize.Y - v.RepeatedOffsetHeaderPX) / 25;
    const std::vector<QStringList> pages = PrintedRuns(w);
    ASSERT_EQ(static_cast<int>(pages.size()), grid.X * grid.Y);
    for (int y = 0; y + 1 < grid.Y; ++y) {
        QSet<QString> names;
        for (const QString& run : pages[static_cast<size_t>(y * grid.X)])
            if (run.startsWith(QStringLiteral("Task ")))
                names.insert(run);
        EXPECT_EQ(names.size(), fit) << "page row " << y + 1;
    }
}

TEST(PrintPdfText, AvoidingColumnBreaksKeepsEveryDayWholeAndTheRepeatedColumns)
{
    TWindowSample sample;
    TPrintPreviewOptions* s = sample.Sample.Settings();
    s->ColumnBreak = true;
    s->GanttRangeEnd = EncodeDate(2025, 9, 30);
    s->SetColumnsOnEachPage({QStringLiteral("Task")});
    TfrmGanttPrintPreview_2* w = sample.Open();
    const int across = w->Pages.Pages.X;
    ASSERT_GE(across, 4);
    const std::vector<QStringList> pages = PrintedRuns(w);
    ASSERT_GE(static_cast<int>(pages.size()), across);
    // Right of the table, pages show the repeated column and then whole days: each day's
    // number once, the next page going on with the next day.
    std::vector<int> days;
    for (int x = 1; x < across; ++x) {
        const QStringList& page = pages[static_cast<size_t>(x)];
        EXPECT_TRUE(page.contains(QStringLiteral("Task 1"))) << "page " << x + 1;
        for (const QString& run : page) {
            bool number = false;
            const int day = run.toInt(&number);
            if (number)
                days.push_back(day);
        }
    }
    ASSERT_FALSE(days.empty());
    for (size_t i = 1; i < days.size(); ++i)
        EXPECT_TRUE(days[i] == days[i - 1] + 1 || (days[i] == 1 && days[i - 1] >= 28))
            << days[i - 1] << " then " << days[i];
    EXPECT_EQ(days.back(), 30);
}

TEST(PrintPdfText, ALegendOverlayPrintsAsTextAndLinesNotAsAPicture)
{
    TWindowSample sample;
    QTemporaryDir dir;
    const QString legend = legendfixture::WriteFile(
        dir, QStringLiteral("plan.leg"),
        "[Legende]\r\nVersion=1.0\r\nRows=1\r\nBorders=0\r\n[Row0]\r\nCells=2\r\nHeight=30\r\n"
        "[Cell_R0_C0]\r\nWidth=120\r\nText=Critical path\r\n[Cell_R0_C1]\r\nWidth=120\r\nText=Milestone\r\n");
    {
        TScriptedMessageService messages;
        TPageSetupDlg dialog(nullptr, &sample.Sample.Chart);
        dialog.ShowPrintPreviewOptions(sample.Sample.Settings());
        ASSERT_TRUE(dialog.AddOverlayFile(legend));
        dialog.GetPrintPreviewOptions(sample.Sample.Settings());
    }
    ASSERT_EQ(sample.Sample.Settings()->OverlayImages.Count(), 1);
    TfrmGanttPrintPreview_2* w = sample.Open();
    TPdfOutput pdf;
    ASSERT_TRUE(w->PrintPages({0}, 1));
    QStringList pages = pdftext::PageTexts(pdf.FileName);
    ASSERT_EQ(pages.size(), 1);
    pages[0].replace(QLatin1Char('\t'), QLatin1Char(' '));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Critical path"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Milestone")));
    QFile file(pdf.FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("/Subtype /Image"));
}

// Search finds only what a reader sees: every glyph of the text layer lies inside the clip it
// was shown in, on the paper. Rows of two lines cut at the pages' ends under the repeated
// header, a title spread over the page columns and bar texts beside bars at the pages' edges,
// on Letter paper with the margins 30 and 5 mm.
TEST(PrintPdfText, EveryWordInTheTextLayerIsOnThePageWhereItShows)
{
    TWindowSample sample;
    TPrintPreviewOptions* s = sample.Sample.Settings();
    s->Paperformat = QStringLiteral("Letter");
    s->MarginLeftMM = 30;
    s->MarginRightMM = 5;
    s->PageBreak = false;
    s->HeaderOnEachPage = true;
    s->Title.Text = QStringLiteral("Structural works and steel frame of the new hall, phase one");
    s->Title.TitleOnEachPage = false;
    for (TGanttRow* row : sample.Sample.Chart.VisibleRows()) {
        row->SetHeight(37);
        row->Cells(0)->SetText(row->Cells(0)->Text() + QStringLiteral(" steel frame R001 Phase 1"));
    }
    TfrmGanttPrintPreview_2* w = sample.Open();
    ASSERT_GE(w->Pages.Pages.Y, 2);
    TPdfOutput pdf;
    std::vector<int> all;
    for (int i = 0; i < w->Pages.PageCount; ++i)
        all.push_back(i);
    ASSERT_TRUE(w->PrintPages(all, 1));
    const std::vector<pdftext::TPdfPage> pages = pdftext::Pages(pdf.FileName);
    ASSERT_EQ(static_cast<int>(pages.size()), w->Pages.PageCount);
    QStringList hidden;
    QString text;
    for (size_t p = 0; p < pages.size(); ++p) {
        const QRectF paper(QPointF(0, 0), pages[p].Size);
        for (const pdftext::TPdfRun& run : pages[p].Runs) {
            text += run.Text().replace(QLatin1Char('\t'), QLatin1Char(' ')) + QLatin1Char('\n');
            const QRectF visible = run.Visible.intersected(paper).adjusted(-0.3, -0.3, 0.3, 0.3);
            for (const pdftext::TPdfGlyph& glyph : run.Glyphs)
                if (!visible.contains(glyph.Box)) {
                    hidden << QStringLiteral("page %1: \"%2\" of \"%3\" at %4, %5")
                                  .arg(p + 1)
                                  .arg(glyph.Text, run.Text())
                                  .arg(glyph.Box.x(), 0, 'f', 1)
                                  .arg(glyph.Box.y(), 0, 'f', 1);
                    break;
                }
        }
    }
    EXPECT_TRUE(hidden.isEmpty()) << hidden.size() << " runs partly hidden:\n"
                                  << hidden.mid(0, 12).join(QLatin1Char('\n')).toStdString();
    // What the pages show whole is still found.
    EXPECT_TRUE(text.contains(QStringLiteral("January"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("steel frame"))) << text.toStdString();
    if (!testutil::ScreenshotDir().isEmpty()) {
        const QString copy = testutil::ScreenshotDir() + QStringLiteral("/print_textlayer.pdf");
        QFile::remove(copy);
        QFile::copy(pdf.FileName, copy);
    }
}
