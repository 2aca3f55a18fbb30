#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QTemporaryDir>

#include "ganttchartview.h"
#include "ganttdrawer.h"
#include "printfixture.h"

using namespace printfixture;
using renderfixture::CountColor;
using renderfixture::InkBounds;
using renderfixture::PixelColor;

namespace {

constexpr TColor TitleColor = 0x4080F0;
constexpr TColor PageColor = 0xF0F8E8;
constexpr TColor SectionColor = 0x30C030;

// Every page of the printout onto images, saved for a person to look at.
std::vector<QImage> RenderAll(TPrintSample& ASample, const QString& AName)
{
    std::vector<QImage> images;
    for (const TPageInfo& page : ASample.Pages.PreviewPages) {
        images.push_back(ASample.RenderPage(page.Page.X, page.Page.Y));
        testutil::SaveScreenshot(images.back(), QStringLiteral("print-%1-page-%2-%3")
                                                    .arg(AName)
                                                    .arg(page.Page.Y)
                                                    .arg(page.Page.X));
    }
    return images;
}

// Prints every page through a PDF printer; returns the number of pages the file holds.
int PrintToPdf(TPrintSample& ASample, const QString& AFile)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(AFile);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASample.Pages.PrinterCaps = GetDeviceCaps(printer);
    TPrepareValues& v = ASample.Pages.PrepValues_Preview;
    if (ASample.Pages.PreparePreview(GetDeviceCaps(printer), true, v) != TPrepareResult::rsOK)
        return -1;
    QPainter painter(&printer);
    TCanvas canvas(&painter);
    for (size_t i = 0; i < ASample.Pages.PreviewPages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        const TPoint p = ASample.Pages.PreviewPages[i].Page;
        ASample.Pages.GetPagePreview(canvas, p.X, p.Y, 1.0, false, v);
    }
    painter.end();
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<int>(file.readAll().count("/Type /Page\n") + 0);
}

} // namespace

TEST(PrintRender, EveryGanttPageShowsItsPartOfTheChart)
{
    TPrintSample sample(40);
    TPrintPreviewOptions* s = sample.Settings();
    s->Zoom = 1.2;
    s->HeaderOnEachPage = true;
    s->PageBreak = true;
    s->Title.Text = QStringLiteral("Sample plan");
    s->Title.Color = TitleColor;
    s->Title.TitleOnEachPage = false;
    s->Background.UseColor = true;
    s->Background.Color = PageColor;
    s->Header.LeftSection.Text = QStringLiteral("Header [Page]/[Pages]");
    s->Header.CenterSection.Color = clNone;
    s->Header.CenterSection.Text = QStringLiteral("transparent");
    s->Header.RightSection.Color = SectionColor;
    s->Footer.RightSection.Text = QStringLiteral("[PageFromPages]");
    ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
    ASSERT_GE(sample.Pages.Pages.X, 2);
    ASSERT_GE(sample.Pages.Pages.Y, 2);
    const TPrepareValues& v = sample.Pages.PrepValues_Preview;
    const std::vector<QImage> images = RenderAll(sample, QStringLiteral("gantt"));
    const TColor headerColor = PixelColor(images[0], v.PrintArea.Left + 40, v.PrintArea.Top + 5);

    for (size_t i = 0; i < images.size(); ++i) {
        const QImage& page = images[i];
        const TPoint at = sample.Pages.PreviewPages[i].Page;
        SCOPED_TRACE(testing::Message() << "page " << at.X << "," << at.Y);
        EXPECT_EQ(page.size(), QSize(v.ResPageSize.X, v.ResPageSize.Y));
        // The background fills the page outside the chart, the chart draws inside it.
        EXPECT_EQ(PixelColor(page, 3, page.height() - 3), PageColor);
        EXPECT_FALSE(InkBounds(page, v.PrintArea, PageColor).IsEmpty());
        // The title runs over the first page row only.
        const TPoint title(v.PageTitleArea.Left + 5, v.PageTitleArea.Top + 5);
        EXPECT_EQ(PixelColor(page, title.X, title.Y) == TitleColor, at.Y == 1);
        // The header section without colour is not filled: the background shows.
        const TRect centre(v.PageHeaderArea.Left + v.PageHeaderArea.Width() / 3 + 2, v.PageHeaderArea.Top + 30,
                           v.PageHeaderArea.Left + 2 * v.PageHeaderArea.Width() / 3 - 2, v.PageHeaderArea.Bottom);
        EXPECT_GT(CountColor(page, centre, PageColor), centre.Width() * centre.Height() / 2);
        // The three sections share the header's whole width.
        EXPECT_EQ(PixelColor(page, v.PageHeaderArea.Right - 2, v.PageHeaderArea.Top + 2), SectionColor);
        // Every page row starts with the chart's header (the repeated one from row 2 on).
        if (at.X == 1) {
            EXPECT_EQ(PixelColor(page, v.PrintArea.Left + 40, v.PrintArea.Top + 5), headerColor);
        }
    }
}

TEST(PrintRender, LowerPagesShowTheChartAsOneTallPictureWould)
{
    // One chart pixel is one target pixel: page row 2 must match the same rows of the chart
    // painted whole, which catches a wrong origin and rows skipped wrongly above the page.
    TPrintSample sample(60);
    TPrintPreviewOptions* s = sample.Settings();
    s->PreviewZoomMode = TPreviewZoomMode::pzmOnePage;
    s->BorderVisible = false;
    ASSERT_EQ(sample.Prepare(ReferenceTarget()), TPrepareResult::rsOK);
    const TPrepareValues& v = sample.Pages.PrepValues_Preview;
    ASSERT_DOUBLE_EQ(v.PageSize.X / std::round(v.GraphSize.X), 1.0);
    ASSERT_GE(sample.Pages.Pages.Y, 3);

    QImage whole = testutil::BlankImage(v.GanttSize.X, v.GanttSize.Y);
    {
        TCanvas canvas(&whole);
        sample.Chart.Drawer()->Draw(canvas, TRect(0, 0, v.GanttSize.X, v.GanttSize.Y), true, true, true, true);
    }
    for (int row = 2; row <= 3; ++row) {
        SCOPED_TRACE(row);
        const QImage page = sample.RenderPage(1, row);
        const int chartTop = (row - 1) * v.PrintArea.Height();
        int differing = 0;
        for (int y = v.PrintArea.Top; y < v.PrintArea.Bottom; ++y)
            for (int x = v.PrintArea.Left; x < v.PrintArea.Right; ++x) {
                const int cy = chartTop + y - v.PrintArea.Top;
                const int cx = x - v.PrintArea.Left;
                if (cy < whole.height() && cx < whole.width() && page.pixel(x, y) != whole.pixel(cx, cy))
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST(PrintRender, FittedPagesWithBreaksStartOnARowsEdge)
{
    // A page's chart height in whole chart pixels differs from the paper's by a fraction; were
    // pages placed by the paper, the difference would add up until later pages began inside
    // a row, cutting its bar and printing part of it twice.
    TPrintSample sample(1200);
    TPrintPreviewOptions* s = sample.Settings();
    s->ScaleToPagesHeight = true;
    s->ScaleToPageHeightCount = 12;
    s->PageBreak = s->HeaderOnEachPage = true;
    s->PreviewZoom = 4;
    ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
    const TPrepareValues& v = sample.Pages.PrepValues_Preview;
    ASSERT_EQ(sample.Pages.Pages.Y, 12);
    const int HH = static_cast<int>(std::lround(v.zoomPreview * v.RepeatedOffsetHeader * v.zoomPrint));
    for (int y : {2, 8, 12}) {
        SCOPED_TRACE(y);
        const QImage page = sample.RenderPage(1, y);
        // Below the repeated header the first row is whole: the first row edge (a grid line
        // across the days right of every bar) lies a row's height down, not earlier.
        const double k = v.zoomPreview * v.zoomPrint * v.fy;
        const int left = v.PrintArea.Left + static_cast<int>((v.GanttSize.X - 200) * k);
        const int right = v.PrintArea.Left + static_cast<int>((v.GanttSize.X - 20) * k);
        int edge = 0;
        for (int dy = 2; dy < 40 && edge == 0; ++dy) {
            int inked = 0;
            for (int x = left; x < right; ++x)
                inked += page.pixel(x, v.PrintArea.Top + HH + dy) != qRgb(255, 255, 255) ? 1 : 0;
            if (inked == right - left)
                edge = dy;
        }
        EXPECT_NEAR(edge, 25 * k, 2);
    }
}

TEST(PrintRender, PagesOfEveryGraphTypePrintToPdf)
{
    const QString dir = testutil::ScreenshotDir();
    QTemporaryDir temp;
    for (TGraphType graph : {TGraphType::gtGantt, TGraphType::gtPert, TGraphType::gtAOA}) {
        SCOPED_TRACE(EnumName(graph).toStdString());
        TPrintSample sample(30, graph);
        sample.Settings()->Zoom = 1.5;
        sample.Settings()->Footer.CenterSection.Text = QStringLiteral("[PageFromPages]");
        ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
        const std::vector<QImage> images = RenderAll(sample, EnumName(graph));
        EXPECT_EQ(static_cast<int>(images.size()), sample.Pages.PageCount);

        const QString file = (dir.isEmpty() ? temp.path() : dir) + QStringLiteral("/print-%1.pdf").arg(EnumName(graph));
        const int pdfPages = PrintToPdf(sample, file);
        EXPECT_EQ(pdfPages, sample.Pages.PageCount);
        EXPECT_GE(pdfPages, 2);
    }
}
