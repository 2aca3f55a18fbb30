// A project whose page settings hold a large picture as the page background, opened and
// previewed through the window: the picture's text is read once, away from the window's
// thread, and File > Print... takes the picture read instead of reading the settings' text
// again; a save still writes the picture's bytes as they were.

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <random>

#include "ganttprintoptions.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "imageencode.h"
#include "menu_file_frm.h"
#include "pagepicturesdocument.h"
#include "picture.h"
#include "picturetext.h"
#include "previewsettle.h"
#include "projectfiletests.h"

namespace {

// Counts, while it lives, the characters of picture texts read or made on the window's thread.
struct TWindowThreadPictureTexts {
    static inline std::atomic<qint64> Characters{0};
    TWindowThreadPictureTexts()
    {
        Characters = 0;
        PictureTextHookForTests = [](qsizetype ALength) {
            if (QThread::currentThread() == qApp->thread())
                Characters += ALength;
        };
    }
    ~TWindowThreadPictureTexts() { PictureTextHookForTests = nullptr; }
    TWindowThreadPictureTexts(const TWindowThreadPictureTexts&) = delete;
    TWindowThreadPictureTexts& operator=(const TWindowThreadPictureTexts&) = delete;
};

// A PNG of noise: its bytes stand for a picture of many megabytes (about 200 kB).
QByteArray NoisePng()
{
    QImage image(256, 256, QImage::Format_RGB32);
    std::mt19937 rng(5);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rng() | 0xFF000000u);
    return EncodeImage(image, "PNG");
}

struct MainWindowPageBackground : TProjectFilesWindow {
    void SetUp() override
    {
        TProjectFilesWindow::SetUp();
        TGanttPrintPreview::SetInstalledPrinterCountForTest(0);
        TGanttPrintPreview::SetWindowFactory(nullptr);
    }
    void TearDown() override
    {
        TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
        TProjectFilesWindow::TearDown();
    }
    // File > Print...: the preview opens and draws its pages; the background it shows.
    TPicture PrintPreviewBackground()
    {
        TPicture shown;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            SettlePreview(window);
            shown = window->PrintPreviewOptions->Background.Picture;
            window->close();
        });
        QTest::mouseClick(form->scGPButton1, Qt::LeftButton);
        QTest::mouseClick(form->frmMenu_File()->Item(5), Qt::LeftButton);  // Print
        return shown;
    }
};

}  // namespace

// The open reads the picture's text on its workers; neither the open nor any File > Print...
// reads or makes that text on the window's thread, and the preview's background is the
// picture the open read. A save writes its bytes back.
TEST_F(MainWindowPageBackground, TheSettingsPictureIsReadOnceAndNeverOnTheWindowsThread)
{
    const QByteArray png = NoisePng();
    const QString path = Write(QStringLiteral("background.gant"), PageBackgroundDocument(png));
    const TWindowThreadPictureTexts texts;
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        Open(path);
        ASSERT_EQ(form->GanttChart1->AbsoluteRowCount(), 1) << messages.Asked.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(TWindowThreadPictureTexts::Characters.load(), 0) << "the open read the picture's text";
        for (int print = 0; print < 2; ++print) {
            const TPicture shown = PrintPreviewBackground();
            EXPECT_EQ(shown.Bytes(), png);
            EXPECT_EQ(TWindowThreadPictureTexts::Characters.load(), 0)
                << "File > Print... " << print + 1 << " read the picture's text";
        }
        // The preview marks the project changed: the next open asks nothing.
        form->SetModified(false);
    }
    EXPECT_TRUE(Document().contains(PictureHexText(png)));
}
