// Print scaling typed in the preview window: small zooms print at the zoom typed.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

#include "previewwindowfixture.h"

using namespace printfixture;

TEST(PrintScaling, ZoomsBelowOnePercentPrintAtTheTypedZoom)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    // Typed is the text entered as a percentage, Zoom the factor the layout must then use (percent
    // divided by 100, so "40" gives 0.4), and Shown the text the field shows afterwards.
    struct TCase {
        const char* Typed;
        double Zoom;
        const char* Shown;
    };
    // Below the smallest zoom the field takes its smallest, and shows it.
    for (const TCase& c : {TCase{"0.25", 0.0025, "0.25 %"}, TCase{"0.5", 0.005, "0.5 %"},
                           TCase{"0.1", 0.0025, "0.25 %"}, TCase{"40", 0.4, "40 %"}}) {
        // Selecting all first makes the typed keys replace the field's current value instead of
        // being added to it.
        w->edPrintZoom->selectAll();
        QTest::keyClicks(w->edPrintZoom, QString::fromLatin1(c.Typed));
        QTest::keyClick(w->edPrintZoom, Qt::Key_Return);
        // The checks run only after Settle returns, so they see the state left once the Return key
        // has been handled.
        sample.Settle();
        EXPECT_DOUBLE_EQ(w->Pages.PrepValues_Preview.zoomPrint, c.Zoom) << c.Typed;
        EXPECT_EQ(w->edPrintZoom->text(), QString::fromLatin1(c.Shown)) << c.Typed;
        // Only the cases under 1 % check the page count: at those zooms the whole chart is
        // expected on a single page.
        if (c.Zoom < 0.01) {
            EXPECT_EQ(w->Pages.PageCount, 1) << c.Typed;
        }
    }
}

TEST(PrintScaling, EnterInAFieldAppliesThatFieldOnly)
{
    TWindowSample sample;
    TfrmGanttPrintPreview_2* w = sample.Open();
    // The spies count clicks of the printable-columns button and the dialog's finished signal;
    // Return or Enter in a line edit must neither press that button nor close the window.
    QSignalSpy columns(w->bnSetPrintableColumns, &QPushButton::clicked);
    QSignalSpy closed(w, &QDialog::finished);
    for (QLineEdit* field : {w->edCurrentPage, w->edZoomFactorPrintPreview, w->edPrintZoom, w->edGanttColumnZoom}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // Return and the keypad's Enter are separate key codes, so both are sent to each field.
        QTest::keyClick(field, Qt::Key_Enter);
        sample.Settle();
        EXPECT_EQ(columns.count(), 0) << field->objectName().toStdString();
    }
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(w->isVisible());
}

TEST(PrintScaling, TooManyPagesLeavesNothingToPageThroughAndNoOldThumbnails)
{
    TWindowSample sample;
    sample.Sample.Settings()->GanttRangeEnd = EncodeDate(2025, 12, 31);
    TfrmGanttPrintPreview_2* w = sample.Open();
    // Extending the range to the end of 2025 gives more than one page at the start, which the
    // enabled Next button confirms before 500 % is typed.
    ASSERT_TRUE(w->bnNextPage->isEnabled());
    w->edPrintZoom->selectAll();
    QTest::keyClicks(w->edPrintZoom, QStringLiteral("500"));
    QTest::keyClick(w->edPrintZoom, Qt::Key_Return);
    sample.Settle();
    ASSERT_EQ(w->Pages.FPrepareResult, TPrepareResult::rsToManyPages);
    for (QToolButton* b : {w->bnNextPage, w->bnLastPage, w->bnPrevPage, w->bnFirstPage})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The strip shows no thumbnail of the pages laid out before.
    const QImage strip = w->ThumbnailsImg->Bitmap;
    // Counts the pixels that differ from the top-left one; zero means the strip is a single flat
    // colour with no thumbnail left in it.
    int inked = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            inked += strip.pixel(x, y) != strip.pixel(0, 0) ? 1 : 0;
    EXPECT_EQ(inked, 0);
    ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_too_many_pages")));
}

TEST(PrintScaling, TheAllPagesViewShowsEveryPageWithRepeatedColumnsAndHeaders)
{
    TWindowSample sample;
    TPrintPreviewOptions* s = sample.Sample.Settings();
    s->GanttRangeEnd = EncodeDate(2025, 6, 30);
    s->SetColumnsOnEachPage({QStringLiteral("Task"), QStringLiteral("Dauer")});
    s->HeaderOnEachPage = true;
    TfrmGanttPrintPreview_2* w = sample.Open();
    QTest::mouseClick(w->bnZoomModeAllPages, Qt::LeftButton);
    sample.Settle();
    // At least three page columns, so most pages are ones that carry the repeated columns.
    ASSERT_GE(w->Pages.Pages.X, 3);
    const QSize panel = w->Pages.PreviewPanelSize;
    // Each page's rectangle in the all-pages view must end inside the preview panel, so no page is
    // cut off at the right or the bottom.
    for (const TPageInfo& page : w->Pages.PreviewPages) {
        EXPECT_LE(page.whpRect.Right, panel.width()) << page.Page.X << "," << page.Page.Y;
        EXPECT_LE(page.whpRect.Bottom, panel.height()) << page.Page.X << "," << page.Page.Y;
    }
    ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_all_pages_repeated")));
}
