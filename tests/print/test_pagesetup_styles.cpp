// The page setup's header, footer and title previews in every visual style: what is typed
// can be read.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>

#include "../render/renderfixture.h"
#include "dlgganttprintpreview_columnsselect.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "optionini.h"
#include "stylemanager.h"
#include "testutil.h"

namespace {

// Pixels of the area that stand out clearly from its background (the colour at its corner).
int ContrastingPixels(const QImage& AImage, const QRect& AArea)
{
    const QColor background = AImage.pixelColor(AArea.topLeft());
    int count = 0;
    for (int y = AArea.top(); y <= AArea.bottom(); ++y)
        for (int x = AArea.left(); x <= AArea.right(); ++x) {
            const QColor c = AImage.pixelColor(x, y);
            if (std::abs(qGray(c.rgb()) - qGray(background.rgb())) > 100)
                ++count;
        }
    return count;
}

} // namespace

TEST(PageSetupStyles, TypedTextIsVisibleInEveryStyle)
{
    renderfixture::TSampleChart chart(3);
    for (int style = 0; style <= 5; ++style) {
        SCOPED_TRACE(style);
        ASSERT_TRUE(OptionIni::WriteStyle(style, TStyleManager::StyleNames().value(style)));
        TPrintPreviewOptions options;
        // Black text on the sections' and the title's own colours, as a new project has them.
        options.Header.LeftSection.Text = QStringLiteral("Header typed here");
        options.Header.LeftSection.Font.Color = clBlack;
        options.Title.Text = QStringLiteral("Title typed here");
        options.Title.Font.Color = clBlack;
        TPageSetupDlg dialog(nullptr, &chart);
        dialog.ShowPrintPreviewOptions(&options);
        dialog.resize(900, 640);
        dialog.show();
        const QImage box = dialog.findChild<QWidget*>(QStringLiteral("pnSection1"))->grab().toImage();
        const int caption = box.height() / 3;
        EXPECT_GT(ContrastingPixels(box, QRect(5, caption + 4, box.width() - 12, box.height() - caption - 12)), 30);
        const QImage title = dialog.lbTitlePreview->grab().toImage();
        EXPECT_GT(ContrastingPixels(title, title.rect().adjusted(1, 1, -1, -1)), 30);
        // The header and footer page, as the user sees the previews.
        if (auto* pages = dialog.findChild<QTabWidget*>())
            pages->setCurrentIndex(1);
        ASSERT_TRUE(testutil::SaveScreenshot(&dialog, QStringLiteral("page_setup_style_%1").arg(style)));
    }
    OptionIni::WriteStyle(OptionIni::DefaultStyleIndex, QString::fromLatin1(OptionIni::DefaultStyleName));
}

TEST(PageSetupStyles, ThePrintableColumnsHeadingCanBeReadInADarkStyle)
{
    const QString before = TStyleManager::ActiveStyleName();
    ASSERT_TRUE(TStyleManager::TrySetStyle(TStyleManager::StyleNames().value(5)));
    {
        TfrmColumnsSelect dialog;
        dialog.show();
        QLabel* heading = dialog.lbHeading;
        const QImage image = heading->grab().toImage();
        EXPECT_GT(ContrastingPixels(image, image.rect()), 30);
        ASSERT_TRUE(testutil::SaveScreenshot(&dialog, QStringLiteral("columnsselect_dark")));
    }
    TStyleManager::TrySetStyle(before.isEmpty() ? QStringLiteral("Windows10") : before);
}
