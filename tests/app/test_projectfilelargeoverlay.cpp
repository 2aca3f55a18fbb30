// An overlay picture of the page settings larger than 64 MiB, opened through the main window:
// it shows on the preview's page and the next save writes its bytes back unchanged.

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "projectfiletests.h"
#include "projectgenerator.h"
#include "previewsettle.h"
#include "testutil.h"

namespace {

struct LargeOverlayPicture : TFileDialogAnswers {
    ~LargeOverlayPicture() override
    {
        TGanttPrintPreview::SetWindowFactory(nullptr);
        TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
    }
};

// The text of the attribute AName in the document (empty when it is missing).
QByteArray AttributeText(const QByteArray& ADocument, const QByteArray& AName)
{
    const QByteArray key = ' ' + AName + "=\"";
    const qsizetype at = ADocument.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    return ADocument.mid(from, ADocument.indexOf('"', from) - from);
}

// The document of a project file, whatever its size.
QByteArray WholeDocumentInFile(const QString& APath)
{
    QFile f(APath);
    QByteArray doc;
    QString error;
    if (!f.open(QIODevice::ReadOnly) ||
        !ZipReadEntry(f.readAll(), QStringLiteral("data.xml"), ProjectPassword(), MaxProjectDocumentSize, doc, error))
        ADD_FAILURE() << "cannot read " << APath.toStdString() << ": " << error.toStdString();
    return doc;
}

}  // namespace

// A picture of a scanned plan or a photo can take more than 64 MiB; here a small PNG padded
// past that with bytes the decoder does not read, so that the file packs small.
TEST_F(LargeOverlayPicture, IsShownAndSavedWithItsBytes)
{
    TGanttPrintPreview::SetInstalledPrinterCountForTest(0);
    TGanttPrintPreview::SetWindowFactory(nullptr);
    TfrmMain form;
    form.resize(1200, 800);
    const QColor colour(40, 150, 90);
    const QByteArray standIn = projectgen::PngBytes(Qt::red);
    TOverlayImageEntity* overlay = form.GanttPrintPreview_Gantt()->PageSettings()->OverlayImages.Add();
    ASSERT_TRUE(overlay->Picture.LoadFromBytes(standIn));
    overlay->WidthMM = 60;
    overlay->HeightMM = 40;
    overlay->DistanceX_MM = 30;
    overlay->DistanceY_MM = 40;
    overlay->AutoAlignTo = false;
    saveNames << Path(QStringLiteral("made.gant"));
    QTest::mouseClick(RibbonCommand(form, "Save_Button"), Qt::LeftButton);

    // Only its text is kept, to spare the memory of a sanitizer build.
    QByteArray large = projectgen::PngBytes(colour, 16);
    large.append(QByteArray((64 << 20) + 1 - large.size(), '\0'));
    const QByteArray largeText = large.toHex().toUpper();
    large.clear();
    QByteArray doc = DocumentInFile(Path(QStringLiteral("made.gant")));
    const QByteArray name = "Overlayimagesidfilename0";
    ASSERT_EQ(AttributeText(doc, name), standIn.toHex().toUpper());
    doc.replace(standIn.toHex().toUpper(), largeText);
    OpenBytes(form, PackedProject(doc), QStringLiteral("large-overlay.gant"));
    doc.clear();
    ASSERT_EQ(form.GantteFileName, Path(QStringLiteral("large-overlay.gant")));
    EXPECT_TRUE(Said().isEmpty()) << Said().toStdString();

    // The page of the preview shows it.
    QColor shown;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // The overlay's picture is decoded on a worker once the page asks for it.
        SettlePreview(window);
        TOverlayImageEntity* picture = window->PrintPreviewOptions->OverlayImages.Items(0);
        TRect r;
        window->Pages.GetOverlayImageRect(picture, window->Pages.PrepValues_Preview, r, true, window->ADrawRectPage);
        // Below the picture's diagonal line.
        shown = window->Preview->Bitmap.pixelColor(QPoint(r.Left + r.Width() / 4, r.Top + r.Height() * 3 / 4));
        EXPECT_TRUE(testutil::SaveScreenshot(window, QStringLiteral("large-overlay-preview")));
        window->close();
    });
    form.bnPrintPreview();
    // Within the rounding of the page's colours.
    EXPECT_LE(std::abs(shown.red() - colour.red()) + std::abs(shown.green() - colour.green()) +
                  std::abs(shown.blue() - colour.blue()),
              3)
        << shown.name().toStdString();

    saveNames << Path(QStringLiteral("saved.gant"));
    QTest::mouseClick(RibbonCommand(form, "SaveAs_Button"), Qt::LeftButton);
    const QByteArray saved = AttributeText(WholeDocumentInFile(Path(QStringLiteral("saved.gant"))), name);
    EXPECT_EQ(saved.size(), largeText.size());
    EXPECT_TRUE(saved == largeText) << saved.left(60).toStdString() << "...";
}
