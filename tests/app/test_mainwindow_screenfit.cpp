// The main window on the user's screen: it starts inside the screen's free area, every ribbon
// group can be reached in a long-worded language, the File page opens inside the window in
// a right-to-left language too, and a hidden ribbon group is laid out only once it is shown.

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "ganttresources.h"
#include "languageswitch.h"
#include "mainwindowtests.h"
#include "menu_file_frm.h"
#include "testutil.h"

namespace {

constexpr int ArabicLanguageIndex = 0;
constexpr int GermanLanguageIndex = 5;

// The window as the application starts it: made, then shown maximised. A window system without a
// window manager ignores the maximised state, so the window's own size must already fit.
struct MainWindowOnScreen : TOptionsForgotten {
    // Starts in the language stored by an earlier run, as the window reads it while it is made.
    void Start(int ALanguage)
    {
        ASSERT_TRUE(OptionIni::WriteLanguage(ALanguage, LanguageCode(ALanguage)));
        form = std::make_unique<TfrmMain>();
        form->show();
        QApplication::processEvents();
    }
    QRect Available() const { return form->screen()->availableGeometry(); }
};

} // namespace

TEST_F(MainWindowOnScreen, StartsInsideTheScreensFreeArea)
{
    Start(EnglishLanguageIndex);
    EXPECT_TRUE(Available().contains(form->frameGeometry()))
        << "window " << form->frameGeometry().width() << "x" << form->frameGeometry().height() << " on "
        << Available().width() << "x" << Available().height();
}

// The German captions make the Start page wider than the screen: the page scrolls inside the window
// so that its last group, Chart, can be reached.
TEST_F(MainWindowOnScreen, EveryRibbonGroupCanBeReachedInGerman)
{
    Start(GermanLanguageIndex);
    auto* group = form->findChild<QWidget*>(QStringLiteral("scToolGroupPanel5"));
    ASSERT_NE(group, nullptr);
    QScrollArea* area = nullptr;
    for (QWidget* w = group->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(area, nullptr);
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect shown(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    const QRect chart(group->mapToGlobal(QPoint(0, 0)), group->size());
    EXPECT_TRUE(shown.contains(chart)) << "Chart group at x " << chart.left() << ".." << chart.right()
                                       << ", ribbon shows " << shown.left() << ".." << shown.right();
    EXPECT_TRUE(Available().contains(shown));
}

// Arabic mirrors the window: the File button sits at the right, and the page opens leftwards from
// it, inside the window, with every command on the screen.
TEST_F(MainWindowOnScreen, TheFilePageOpensInsideTheWindowRightToLeft)
{
    Start(ArabicLanguageIndex);
    ASSERT_EQ(form->layoutDirection(), Qt::RightToLeft);
    QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("scGPButton1")), Qt::LeftButton);
    QApplication::processEvents();
    auto* page = form->findChild<TfrmMenu_File*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    EXPECT_TRUE(testutil::SaveScreenshot(page, QStringLiteral("file-page-arabic")));
    EXPECT_TRUE(form->frameGeometry().contains(page->frameGeometry()))
        << "page at x " << page->frameGeometry().left() << ".." << page->frameGeometry().right() << ", window "
        << form->frameGeometry().left() << ".." << form->frameGeometry().right();
    for (auto* button : page->findChildren<QPushButton*>()) {
        const QRect r(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(Available().contains(r)) << button->text().toStdString();
    }
    // Mirrored: the commands stand at the page's right, next to the File button.
    auto* pager = page->findChild<QWidget*>(QStringLiteral("scAppPager1"));
    ASSERT_NE(pager, nullptr);
    EXPECT_GT(pager->geometry().center().x(), page->width() / 2);
    page->CloseUp(false);
}

// The legend group is hidden; laying it out would measure its captions and load the fonts of their
// script (megabytes for a window that never shows them). Shown, it is laid out like any other.
TEST_F(MainWindowOnScreen, AHiddenRibbonGroupIsLaidOutOnlyWhenShown)
{
    Start(EnglishLanguageIndex);
    auto* legend = form->findChild<QWidget*>(QStringLiteral("scToolGroupPanel13"));
    ASSERT_NE(legend, nullptr);
    ASSERT_NE(legend->layout(), nullptr);
    auto* chart = form->findChild<QWidget*>(QStringLiteral("scToolGroupPanel5"));
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(legend->isHidden());
    EXPECT_FALSE(chart->layout()->geometry().isNull());
    EXPECT_TRUE(legend->layout()->geometry().isNull());

    legend->setVisible(true);
    QApplication::processEvents();
    EXPECT_FALSE(legend->layout()->geometry().isNull());
    for (auto* label : legend->findChildren<QLabel*>())
        EXPECT_GT(label->width(), 0) << label->text().toStdString();
}
