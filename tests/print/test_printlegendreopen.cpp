// A legend added from a legend file prints as lines and searchable text, inside the rectangle
// its entry gives, also after the project was saved and opened again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "dlgganttprintform.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "ganttprintsettingsfile.h"
#include "legendfixture.h"
#include "messages.h"
#include "pdftext.h"
#include "previewwindowfixture.h"

using namespace printfixture;

namespace {

// The text of the printed first page, and whether the PDF holds any picture.
struct TPrinted {
    // Page text with tabs turned into spaces, so multi-word phrases such as "Critical path" can be
    // matched as one string.
    QString Text;
    // Starts true and is only cleared when the written PDF can be opened and holds no image
    // object. A failed print or an unreadable file therefore counts as "has a picture".
    bool HasPicture = true;
};

// Opens the sample's window and prints only page 0 as one copy. It then reads the first page's
// text and scans the raw PDF bytes for an image subtype. If PrintPages fails, it returns empty
// text with HasPicture still true.
TPrinted PrintFirstPage(TWindowSample& ASample)
{
    TPrinted printed;
    TfrmGanttPrintPreview_2* w = ASample.Open();
    TPdfOutput pdf;
    // On failure nothing is read back, so a text check on the result fails instead of matching a
    // stale file.
    if (!w->PrintPages({0}, 1))
        return printed;
    const QStringList pages = pdftext::PageTexts(pdf.FileName);
    printed.Text = pages.value(0);
    // The PDF text extraction can return tabs between words, and the tests search for the phrases
    // with single spaces.
    printed.Text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QFile file(pdf.FileName);
    // A plain byte search of the file: any "/Subtype /Image" entry anywhere in the PDF counts, not
    // only one on the first page.
    printed.HasPicture = !file.open(QIODevice::ReadOnly) || file.readAll().contains("/Subtype /Image");
    return printed;
}

// One legend row 30 high with two cells 120 wide, whose texts are the two phrases the tests look
// for on the printed page.
const QByteArray TwoCellLegend =
    "[Legende]\r\nVersion=1.0\r\nRows=1\r\nBorders=0\r\n[Row0]\r\nCells=2\r\nHeight=30\r\n"
    "[Cell_R0_C0]\r\nWidth=120\r\nText=Critical path\r\n[Cell_R0_C1]\r\nWidth=120\r\nText=Milestone\r\n";

// Page setup, Legend and Images, Add... the file, OK: as a user adds a legend in the window.
void AddOverlayInPageSetup(TfrmGanttPrintPreview_2* AWindow, TStandardDialogsGuard& ADialogs, const QString& AFile)
{
    // Queues the file the scripted open-file dialog returns, so the Add... click picks this legend
    // without a real dialog.
    ADialogs.OpenFile(AFile);
    // The zero-delay timer fires inside the modal page setup dialog's event loop, after the click
    // below has opened it and while that click is still blocked.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TPageSetupDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTabBar* tabs = dialog->PageControl->tabBar();
        // Clicks the centre of the overlays tab so the Add button belongs to the visible page.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TPageSetupDlg::tsOverlays).center());
        QTest::mouseClick(dialog->bnOverlayAdd, Qt::LeftButton);
        // OK commits the added overlay to the settings; cancelling would leave OverlayImages
        // empty.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(AWindow->bnPageSetup, Qt::LeftButton);
}

// Print, OK in the print dialog: every page into the PDF of APdf.
void PrintInPrintDialog(TfrmGanttPrintPreview_2* AWindow)
{
    // Same pattern as the page setup: the queued click runs once the print dialog's modal loop is
    // running.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmGanttPrintForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->bnOkBtn, Qt::LeftButton);
    });
    // Returns only after the print dialog closed and the pages were printed.
    QTest::mouseClick(AWindow->bnPrintPlan, Qt::LeftButton);
}

// The overlay's rectangle on the printed page, in points from the paper's top left.
QRectF OverlayOnPaper(TfrmGanttPrintPreview_2* AWindow, const TOverlayImageEntity* AEntry)
{
    // Example: an entry 10 mm from the left edge of the paint rect lies 10 × 72 / 25.4 ≈ 28.35
    // points to the right of the paint rect's left edge.
    constexpr double PointsPerMM = 72 / 25.4;
    // The entry's distances are measured from the printable area's corner, not from the paper
    // edge, so the paint rect's origin in points is added.
    const QPointF origin = AWindow->Printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
    return QRectF(origin.x() + AEntry->DistanceX_MM * PointsPerMM, origin.y() + AEntry->DistanceY_MM * PointsPerMM,
                  AEntry->WidthMM * PointsPerMM, AEntry->HeightMM * PointsPerMM);
}

} // namespace

TEST(PrintLegendReopen, ALegendPrintsInsideItsRectangleAlsoAfterSaveAndOpen)
{
    QTemporaryDir dir;
    const QString legend = legendfixture::WriteFile(dir, QStringLiteral("plan.leg"), TwoCellLegend);
    TWindowSample added;
    TfrmGanttPrintPreview_2* w = added.Open();
    TScriptedMessageService messages;
    TPdfOutput pdf;
    // The PDF output's dialog guard supplies the scripted file answer for the Add... click.
    AddOverlayInPageSetup(w, pdf.Dialogs, legend);
    // Lets the window apply the changed settings before they are counted and copied.
    added.Settle();
    ASSERT_EQ(added.Sample.Settings()->OverlayImages.Count(), 1);
    // No scripted file answer is left over, so the Add... click did go through the file dialog.
    ASSERT_EQ(pdf.Dialogs.Pending(), 0);
    TWindowSample reopened;
    // Saving and opening again is done in memory: the settings are turned into attributes and read
    // into a fresh sample.
    ReadPrintSettings(PrintSettingsAttributes(*added.Sample.Settings()), *reopened.Sample.Settings());

    // Both windows are printed and checked the same way; SCOPED_TRACE tells which one a failure
    // belongs to.
    for (TWindowSample* sample : {&added, &reopened}) {
        const char* name = sample == &added ? "added" : "saved and opened again";
        SCOPED_TRACE(name);
        TfrmGanttPrintPreview_2* window = sample->Open();
        PrintInPrintDialog(window);
        const std::vector<pdftext::TPdfPage> pages = pdftext::Pages(pdf.FileName);
        ASSERT_FALSE(pages.empty());
        // The expected rectangle is taken from each sample's own entry, so the reopened copy must
        // keep the distances and size.
        const QRectF box = OverlayOnPaper(window, sample->Sample.Settings()->OverlayImages.Items(0));
        // A rectangle more than 5 points high ensures the legend got a real size, so the
        // containment check tests placement.
        ASSERT_GT(box.height(), 5);
        for (const QString& word : {QStringLiteral("Critical path"), QStringLiteral("Milestone")}) {
            // Each phrase must be one text run of its own, so it is searchable as a whole.
            const auto run = std::find_if(pages[0].Runs.begin(), pages[0].Runs.end(),
                                          [&](const pdftext::TPdfRun& ARun) { return ARun.Text().replace(QLatin1Char('\t'), QLatin1Char(' ')) == word; });
            ASSERT_NE(run, pages[0].Runs.end()) << word.toStdString();
            const QRectF drawn = run->Bounds();
            // Half a point of slack on every side absorbs rounding of the glyph bounds.
            EXPECT_TRUE(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
                << word.toStdString() << " at " << drawn.x() << ", " << drawn.y() << " size " << drawn.width() << " x "
                << drawn.height() << " in " << box.x() << ", " << box.y() << " size " << box.width() << " x "
                << box.height();
            // The font size must stay below the box height, so text scaled to fit the box cannot
            // still overflow it.
            EXPECT_LT(run->Size, box.height()) << word.toStdString();
            // Shown, not clipped away by what the page drew before.
            EXPECT_TRUE(run->Visible.contains(drawn)) << word.toStdString();
        }
        if (!testutil::ScreenshotDir().isEmpty()) {
            const QString copy = testutil::ScreenshotDir() + QStringLiteral("/print_legend_%1.pdf")
                                                                 .arg(sample == &added ? "added" : "reopened");
            // An old copy is removed first because QFile::copy does not overwrite an existing
            // file.
            QFile::remove(copy);
            QFile::copy(pdf.FileName, copy);
        }
        // Removed so the next iteration's checks read only what that print wrote.
        QFile::remove(pdf.FileName);
    }
}

TEST(PrintLegendReopen, ALegendFromAFilePrintsAsTextAfterSaveAndOpen)
{
    QTemporaryDir dir;
    const QString legend = legendfixture::WriteFile(
        dir, QStringLiteral("plan.leg"),
        "[Legende]\r\nVersion=1.0\r\nRows=1\r\nBorders=0\r\n[Row0]\r\nCells=2\r\nHeight=30\r\n"
        "[Cell_R0_C0]\r\nWidth=120\r\nText=Critical path\r\n[Cell_R0_C1]\r\nWidth=120\r\nText=Milestone\r\n");
    // Holds the saved attributes outside the block, so the first sample and its dialog are
    // destroyed before the reopen.
    TXmlAttributes saved;
    {
        TWindowSample sample;
        TScriptedMessageService messages;
        TPageSetupDlg dialog(nullptr, &sample.Sample.Chart);
        dialog.ShowPrintPreviewOptions(sample.Sample.Settings());
        // Adds the legend through the dialog's own method rather than by clicks; the dialog's
        // options only reach the settings through GetPrintPreviewOptions below.
        ASSERT_TRUE(dialog.AddOverlayFile(legend));
        dialog.GetPrintPreviewOptions(sample.Sample.Settings());
        saved = PrintSettingsAttributes(*sample.Sample.Settings());
    }
    // The legend file is gone by the time the project is opened again.
    ASSERT_TRUE(QFile::remove(legend));

    TWindowSample reopened;
    ReadPrintSettings(saved, *reopened.Sample.Settings());
    ASSERT_EQ(reopened.Sample.Settings()->OverlayImages.Count(), 1);
    // With the file deleted, the two phrases can only come from the legend data stored in the
    // saved settings.
    const TPrinted printed = PrintFirstPage(reopened);
    EXPECT_TRUE(printed.Text.contains(QStringLiteral("Critical path"))) << printed.Text.toStdString();
    EXPECT_TRUE(printed.Text.contains(QStringLiteral("Milestone")));
    // The legend is printed as text, not as an image.
    EXPECT_FALSE(printed.HasPicture);

    // Saved again, the picture keeps its bytes.
    auto picture = [](const TXmlAttributes& AAttributes) {
        // Returns the first attribute with that exact name, or an empty array if it is absent; an
        // empty result on both sides would compare equal, hence the check on saved first.
        for (const auto& [name, value] : AAttributes)
            if (name == "Overlayimagesidfilename0")
                return value;
        return QByteArray();
    };
    EXPECT_FALSE(picture(saved).isEmpty());
    // Saving the reopened settings again must yield the same bytes for the overlay's picture
    // attribute.
    EXPECT_EQ(picture(PrintSettingsAttributes(*reopened.Sample.Settings())), picture(saved));
}

// A picture whose embedded legend is damaged still opens and prints as the picture it is.
TEST(PrintLegendReopen, ADamagedLegendInAPicturePrintsThePicture)
{
    TWindowSample sample;
    // A solid 40 × 20 image with a text entry under the legend key whose value is not valid legend
    // data.
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.setText(QStringLiteral("QuorvatelLegend"), QStringLiteral("not a legend \x01\x02"));
    TOverlayImageEntity* e = sample.Sample.Settings()->OverlayImages.Add();
    e->Picture = PictureFromImage(image);
    e->WidthMM = 40;
    e->HeightMM = 20;
    TWindowSample reopened;
    // The damaged entry must survive the save-and-read cycle without the overlay being dropped or
    // emptied.
    ReadPrintSettings(PrintSettingsAttributes(*sample.Sample.Settings()), *reopened.Sample.Settings());
    ASSERT_EQ(reopened.Sample.Settings()->OverlayImages.Count(), 1);
    EXPECT_FALSE(reopened.Sample.Settings()->OverlayImages.Items(0)->Picture.Empty());
    // The image is printed as an image, not replaced by legend text.
    EXPECT_TRUE(PrintFirstPage(reopened).HasPicture);
}
