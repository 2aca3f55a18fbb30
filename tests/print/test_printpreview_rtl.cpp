// The preview window and its page setup in Arabic, laid out right to left: the page arrows
// point the way their mirrored buttons lead, and the left and right margin fields stay beside
// the margin they edit on the page miniature, which shows the page as it prints.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>

#include "dlgganttprintpreview_pagesetupdlg.h"
#include "ganttresources.h"
#include "previewwindowfixture.h"
#include "testutil.h"

using namespace printfixture;

namespace {

constexpr int ArabicLanguageIndex = 0;

// The language and its layout direction, as the options dialog applies them, for the test's
// length.
struct TLanguage {
    explicit TLanguage(int AIndex)
    {
        SetLanguage(AIndex);
        QGuiApplication::setLayoutDirection(AIndex == ArabicLanguageIndex ? Qt::RightToLeft : Qt::LeftToRight);
    }
    ~TLanguage()
    {
        SetLanguage(EnglishLanguageIndex);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

// What a button shows, cut to the pixels that stand out from its ground.
QImage Drawn(QWidget* AButton)
{
    const QImage image = AButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int ground = qGray(image.pixel(0, 0));
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - ground) > 60)
                box |= QRect(x, y, 1, 1);
    return image.copy(box);
}

int CenterX(const QWidget* AWidget)
{
    return AWidget->mapToGlobal(AWidget->rect().center()).x();
}

} // namespace

// The toolbar runs right to left in Arabic: the first page's button stands at the right, and
// every arrow shows as the mirror image of what it shows in English.
TEST(PrintPreviewRightToLeft, PageArrowsPointTheWayTheirButtonsLead)
{
    std::map<QString, QImage> english;
    for (int language : {EnglishLanguageIndex, ArabicLanguageIndex}) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        const TLanguage inLanguage(language);
        TWindowSample sample;
        TfrmGanttPrintPreview_2* w = sample.Open();
        ASSERT_EQ(w->isRightToLeft(), language == ArabicLanguageIndex);
        // In the middle of the pages, so that every arrow is enabled.
        QTest::mouseClick(w->bnNextPage, Qt::LeftButton);
        QTest::mouseClick(w->bnNextPage, Qt::LeftButton);
        ASSERT_GE(w->Pages.PageCount, 3);
        ASSERT_TRUE(w->bnFirstPage->isEnabled() && w->bnLastPage->isEnabled());
        EXPECT_EQ(CenterX(w->bnFirstPage) > CenterX(w->bnLastPage), language == ArabicLanguageIndex);
        for (QToolButton* button : {w->bnFirstPage, w->bnPrevPage, w->bnNextPage, w->bnLastPage}) {
            const QImage drawn = Drawn(button);
            ASSERT_FALSE(drawn.isNull()) << button->objectName().toStdString();
            if (language == EnglishLanguageIndex)
                english[button->objectName()] = drawn;
            else
                EXPECT_EQ(drawn, english[button->objectName()].mirrored(true, false))
                    << button->objectName().toStdString();
        }
        ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_%1").arg(LanguageCode(language))));
    }
}

// The page setup opened from the preview: the Left field left of the miniature, Right right of
// it, in English and in Arabic.
TEST(PrintPreviewRightToLeft, SideMarginFieldsStayBesideTheirMargins)
{
    for (int language : {EnglishLanguageIndex, ArabicLanguageIndex}) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        const TLanguage inLanguage(language);
        TWindowSample sample;
        TfrmGanttPrintPreview_2* w = sample.Open();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TPageSetupDlg*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (!dialog)
                return;
            QTabBar* tabs = dialog->PageControl->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TPageSetupDlg::tsPrintSettings).center());
            EXPECT_EQ(dialog->isRightToLeft(), language == ArabicLanguageIndex);
            // The miniature stands in the middle column, below the Top field.
            const int page = CenterX(dialog->MarginField(TMarginField::Top));
            EXPECT_LT(CenterX(dialog->MarginField(TMarginField::Left)), page);
            EXPECT_GT(CenterX(dialog->MarginField(TMarginField::Right)), page);
            EXPECT_TRUE(
                testutil::SaveScreenshot(dialog, QStringLiteral("page_setup_margins_%1").arg(LanguageCode(language))));
            dialog->reject();
        });
        QTest::mouseClick(w->bnPageSetup, Qt::LeftButton);
        sample.Settle();
        EXPECT_TRUE(seen);
    }
}
