// The page setup's header, footer and title previews in every visual style: what is typed
// can be read.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../render/renderfixture.h"
#include "dlgganttprintpreview_columnsselect.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "optionini.h"
#include "stylemanager.h"
#include "darkstyles.h"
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

// The greatest difference in grey between the ring of pixels just inside ABox and the ground
// beside it (two pixels left of its middle).
int OutlineContrast(const QImage& AImage, const QRect& ABox)
{
    const int ground = qGray(AImage.pixel(ABox.left() - 2, ABox.center().y()));
    int contrast = 0;
    for (int x = ABox.left(); x <= ABox.right(); ++x)
        for (int y : {ABox.top(), ABox.bottom()})
            contrast = std::max(contrast, std::abs(qGray(AImage.pixel(x, y)) - ground));
    for (int y = ABox.top(); y <= ABox.bottom(); ++y)
        for (int x : {ABox.left(), ABox.right()})
            contrast = std::max(contrast, std::abs(qGray(AImage.pixel(x, y)) - ground));
    return contrast;
}

} // namespace

// Unchecked check boxes show their square: the options and the list of columns printed on
// each page, in every dark style.
TEST(PageSetupStyles, UncheckedCheckBoxesStandOutInTheDarkStyles)
{
    renderfixture::TSampleChart chart(3);
    InEveryDarkStyle([&](int style) {
        TPrintPreviewOptions options;
        options.PageBreak = options.ColumnBreak = options.HeaderOnEachPage = false;
        TPageSetupDlg dialog(nullptr, &chart);
        dialog.ShowPrintPreviewOptions(&options);
        ShowOnGanttChartPage(dialog);
        ASSERT_EQ(dialog.ActivePage(), TPageSetupDlg::tsGanttChart);
        for (QCheckBox* box : {dialog.cbRowPageBreak, dialog.cbColumnPageBreak, dialog.cbHeaderOnEachPage}) {
            ASSERT_FALSE(box->isChecked());
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            const QImage image = box->parentWidget()->grab().toImage();
            EXPECT_GE(OutlineContrast(image, indicator.translated(box->pos())), 60) << box->text().toStdString();
        }
        QListWidget* columns = dialog.clbColumns;
        ASSERT_GT(columns->count(), 0);
        ASSERT_EQ(columns->item(0)->checkState(), Qt::Unchecked);
        QStyleOptionViewItem item;
        item.initFrom(columns->viewport());
        item.rect = columns->visualItemRect(columns->item(0));
        item.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        item.text = columns->item(0)->text();
        const QRect check = columns->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, columns);
        EXPECT_GE(OutlineContrast(columns->viewport()->grab().toImage(), check), 60) << "the columns printed on each page";
        ASSERT_TRUE(testutil::SaveScreenshot(&dialog, QStringLiteral("page_setup_checkboxes_%1").arg(style)));
    });
}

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
