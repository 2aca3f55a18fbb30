// A legend added from a legend file prints as lines and searchable text also after the
// project was saved and opened again.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
    QString Text;
    bool HasPicture = true;
};

TPrinted PrintFirstPage(TWindowSample& ASample)
{
    TPrinted printed;
    TfrmGanttPrintPreview_2* w = ASample.Open();
    TPdfOutput pdf;
    if (!w->PrintPages({0}, 1))
        return printed;
    const QStringList pages = pdftext::PageTexts(pdf.FileName);
    printed.Text = pages.value(0);
    printed.Text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QFile file(pdf.FileName);
    printed.HasPicture = !file.open(QIODevice::ReadOnly) || file.readAll().contains("/Subtype /Image");
    return printed;
}

} // namespace

TEST(PrintLegendReopen, ALegendFromAFilePrintsAsTextAfterSaveAndOpen)
{
    QTemporaryDir dir;
    const QString legend = legendfixture::WriteFile(
        dir, QStringLiteral("plan.leg"),
        "[Legende]\r\nVersion=1.0\r\nRows=1\r\nBorders=0\r\n[Row0]\r\nCells=2\r\nHeight=30\r\n"
        "[Cell_R0_C0]\r\nWidth=120\r\nText=Critical path\r\n[Cell_R0_C1]\r\nWidth=120\r\nText=Milestone\r\n");
    TXmlAttributes saved;
    {
        TWindowSample sample;
        TScriptedMessageService messages;
        TPageSetupDlg dialog(nullptr, &sample.Sample.Chart);
        dialog.ShowPrintPreviewOptions(sample.Sample.Settings());
        ASSERT_TRUE(dialog.AddOverlayFile(legend));
        dialog.GetPrintPreviewOptions(sample.Sample.Settings());
        saved = PrintSettingsAttributes(*sample.Sample.Settings());
    }
    // The legend file is gone by the time the project is opened again.
    ASSERT_TRUE(QFile::remove(legend));

    TWindowSample reopened;
    ReadPrintSettings(saved, *reopened.Sample.Settings());
    ASSERT_EQ(reopened.Sample.Settings()->OverlayImages.Count(), 1);
    const TPrinted printed = PrintFirstPage(reopened);
    EXPECT_TRUE(printed.Text.contains(QStringLiteral("Critical path"))) << printed.Text.toStdString();
    EXPECT_TRUE(printed.Text.contains(QStringLiteral("Milestone")));
    EXPECT_FALSE(printed.HasPicture);

    // Saved again, the picture keeps its bytes.
    auto picture = [](const TXmlAttributes& AAttributes) {
        for (const auto& [name, value] : AAttributes)
            if (name == "Overlayimagesidfilename0")
                return value;
        return QByteArray();
    };
    EXPECT_FALSE(picture(saved).isEmpty());
    EXPECT_EQ(picture(PrintSettingsAttributes(*reopened.Sample.Settings())), picture(saved));
}

// A picture whose embedded legend is damaged still opens and prints as the picture it is.
TEST(PrintLegendReopen, ADamagedLegendInAPicturePrintsThePicture)
{
    TWindowSample sample;
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.setText(QStringLiteral("QuorvatelLegend"), QStringLiteral("not a legend \x01\x02"));
    TOverlayImageEntity* e = sample.Sample.Settings()->OverlayImages.Add();
    e->Picture = PictureFromImage(image);
    e->WidthMM = 40;
    e->HeightMM = 20;
    TWindowSample reopened;
    ReadPrintSettings(PrintSettingsAttributes(*sample.Sample.Settings()), *reopened.Sample.Settings());
    ASSERT_EQ(reopened.Sample.Settings()->OverlayImages.Count(), 1);
    EXPECT_FALSE(reopened.Sample.Settings()->OverlayImages.Items(0)->Picture.Empty());
    EXPECT_TRUE(PrintFirstPage(reopened).HasPicture);
}
