// The options and about commands of the main window, and its look in a light and a dark style.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "about_frm.h"
#include "appoption_frm.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttresources.h"
#include "languageswitch.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "menu_file_frm.h"
#include "messages.h"
#include "optionini.h"
#include "ribbon.h"
#include "stylemanager.h"
#include "testutil.h"

namespace {

struct MainWindowOptions : TOptionsForgotten {
    QPalette palette = QApplication::palette();
    QString style = QApplication::style()->name();

    void SetUp() override
    {
        ForgetStoredOptions();
        form = std::make_unique<TfrmMain>();
        ShowAtTestSize(*form);
    }
    void TearDown() override
    {
        TOptionsForgotten::TearDown();
        QApplication::setStyle(QStyleFactory::create(style));
        QApplication::setPalette(palette);
    }
    // Runs a command that shows a modal dialog, and acts on the dialog once it is up.
    template <class TDialog, class TAction>
    void WithModal(QAbstractButton* command, TAction action)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            action(*dialog);
            dialog->accept();
        });
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_TRUE(seen);
    }
};

void Choose(QComboBox* list, int index)
{
    list->setCurrentIndex(index);
    emit list->activated(index);
}

} // namespace

TEST_F(MainWindowOptions, LanguageChoiceRecaptionsTheMainWindowAtOnce)
{
    EXPECT_EQ(RibbonCommand(*form, "scButton49")->text(), u"Options");
    WithModal<TfrmAppOption>(RibbonCommand(*form, "scButton49"), [](TfrmAppOption& dialog) {
        Choose(dialog.LanguageList(), 5);
        EXPECT_EQ(dialog.windowTitle(), u"Optionen");
    });
    EXPECT_EQ(CurrentLanguageIndex(), 5);
    EXPECT_EQ(RibbonCommand(*form, "scButton49")->text(), u"Optionen");
    EXPECT_EQ(OptionIni::LangIndex(), 5);
    // A window made afterwards starts in the new language, as does the next start.
    SetLanguage(EnglishLanguageIndex);
    TfrmMain later;
    later.show();
    EXPECT_EQ(RibbonCommand(later, "scButton49")->text(), u"Optionen");
}

TEST_F(MainWindowOptions, StyleChoiceRestylesOpenWindowsAndSurvivesARestart)
{
    const QString dark = u"Windows10 Dark"_qs, light = u"Windows10"_qs;
    for (const QString& name : {light, dark}) {
        const int index = TStyleManager::IndexOfStyle(name);
        WithModal<TfrmAppOption>(RibbonCommand(*form, "scButton49"),
                             [&](TfrmAppOption& dialog) { Choose(dialog.StyleList(), index); });
        QApplication::processEvents();
        EXPECT_EQ(form->palette().color(QPalette::Window), TStyleManager::StylePalette(index).color(QPalette::Window));
        EXPECT_EQ(OptionIni::StyleName(), name);
        QApplication::processEvents();
        EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-style-") + QString(name).replace(u' ', u'-')));
    }
    // The next start applies the stored style while the window is made.
    TStyleManager::TrySetStyle(light);
    TfrmMain restarted;
    EXPECT_EQ(TStyleManager::ActiveStyleName(), dark);
}

TEST_F(MainWindowOptions, AboutCommandShowsTheAboutBox)
{
    WithModal<TfrmAbout>(RibbonCommand(*form, "scButton14"),
                         [](TfrmAbout& about) { EXPECT_EQ(about.windowTitle(), u"About Quorvatel"); });
}

// One language of each script, switched in the options dialog: the open main window is
// re-captioned and laid out in the language's direction, and the system has a font for the
// script (the pictures show whether the glyphs are real).
TEST_F(MainWindowOptions, EveryScriptReachesTheOpenMainWindow)
{
    const struct {
        int Language;
        QFontDatabase::WritingSystem Script;
        Qt::LayoutDirection Direction;
    } cases[] = {
        {4, QFontDatabase::Latin, Qt::LeftToRight},           {11, QFontDatabase::Cyrillic, Qt::LeftToRight},
        {0, QFontDatabase::Arabic, Qt::RightToLeft},          {6, QFontDatabase::Devanagari, Qt::LeftToRight},
        {1, QFontDatabase::SimplifiedChinese, Qt::LeftToRight}, {2, QFontDatabase::TraditionalChinese, Qt::LeftToRight},
        {8, QFontDatabase::Japanese, Qt::LeftToRight},        {9, QFontDatabase::Korean, Qt::LeftToRight},
    };
    for (const auto& c : cases) {
        const std::string code = LanguageCode(c.Language).toStdString();
        WithModal<TfrmAppOption>(RibbonCommand(*form, "scButton49"),
                             [&](TfrmAppOption& dialog) { Choose(dialog.LanguageList(), c.Language); });
        QApplication::processEvents();
        EXPECT_FALSE(QFontDatabase::families(c.Script).isEmpty()) << code;
        EXPECT_EQ(form->layoutDirection(), c.Direction) << code;
        EXPECT_EQ(RibbonCommand(*form, "scButton49")->text(), ResStr(TResId::rsOptions)) << code;
        EXPECT_EQ(form->GanttChart1->Columns()->Items(0)->Caption(), ResStr(TResId::rsMainColTaskName)) << code;
        EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main-window-") + LanguageCode(c.Language)));
    }
}

// A language switch re-captions the File page at once, and the page follows the language's
// direction: Arabic lays the commands out on the right.
TEST_F(MainWindowOptions, LanguageSwitchReachesTheFilePage)
{
    TfrmMenu_File* page = form->frmMenu_File();
    EXPECT_EQ(page->Item(0)->text(), u"New");
    WithModal<TfrmAppOption>(RibbonCommand(*form, "scButton49"),
                         [](TfrmAppOption& dialog) { Choose(dialog.LanguageList(), 0); });
    EXPECT_EQ(page->Item(0)->text(), ResStr(TResId::rsMainNew));
    EXPECT_EQ(page->Item(8)->text(), ResStr(TResId::rsMenuExit));
    EXPECT_NE(ResStr(TResId::rsMainNew), u"New");
    EXPECT_EQ(page->layoutDirection(), Qt::RightToLeft);
    page->resize(700, 520);
    page->show();
    QApplication::processEvents();
    EXPECT_GT(page->Item(0)->mapTo(page, QPoint()).x(), page->width() / 2);
    EXPECT_TRUE(testutil::SaveScreenshot(page, QStringLiteral("file-page-ar")));
}

// German and Russian captions run long: every button of every ribbon page shows its whole
// caption, and a window too narrow for a page scrolls the page instead of cutting captions.
TEST_F(MainWindowOptions, RibbonButtonsShowTheirWholeCaption)
{
    for (int language : {5, 11}) {
        const std::string code = LanguageCode(language).toStdString();
        WithModal<TfrmAppOption>(RibbonCommand(*form, "scButton49"),
                                 [&](TfrmAppOption& dialog) { Choose(dialog.LanguageList(), language); });
        for (int width : {1766, 900}) {
            form->resize(width, 800);
            for (int i = 0; i < form->scGPToolPager1->PageCount(); ++i) {
                form->scGPToolPager1->SetActivePageIndex(i);
                QApplication::processEvents();
                for (TRibbonButton* button : form->scGPToolPager1->Page(i)->findChildren<TRibbonButton*>()) {
                    if (button->isVisible() && button->Kind() != TRibbonButton::IconOnly) {
                        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                            << code << " " << width << " " << button->objectName().toStdString() << " \""
                            << button->text().toStdString() << "\"";
                    }
                }
            }
            form->scGPToolPager1->SetActivePageIndex(0);
            QApplication::processEvents();
            const QString name = QStringLiteral("main-window-ribbon-%1-%2").arg(LanguageCode(language)).arg(width);
            EXPECT_TRUE(testutil::SaveScreenshot(form.get(), name));
        }
    }
}

// A switch in the open window lays the ribbon out again at once, with no resize in between:
// every button of every page is as wide as its caption asks, in languages whose captions run
// longer than the English ones, one of them laid out right to left, and in a window too narrow
// for the page, which then scrolls.
TEST_F(MainWindowOptions, LanguageSwitchWidensTheRibbonAtOnce)
{
    const struct {
        int Width;
        int Language;
    } cases[] = {{1400, 5}, {1400, 0}, {900, 5}, {900, 11}};
    for (const auto& c : cases) {
        const std::string code = LanguageCode(c.Language).toStdString() + " " + std::to_string(c.Width);
        WithModal<TfrmAppOption>(RibbonCommand(*form, "scButton49"),
                                 [](TfrmAppOption& dialog) { Choose(dialog.LanguageList(), EnglishLanguageIndex); });
        form->resize(c.Width, 800);
        QApplication::processEvents();
        WithModal<TfrmAppOption>(RibbonCommand(*form, "scButton49"),
                                 [&](TfrmAppOption& dialog) { Choose(dialog.LanguageList(), c.Language); });
        QApplication::processEvents();
        // The page shown during the switch first, then the others as they are opened.
        for (int i = 0; i < form->scGPToolPager1->PageCount(); ++i) {
            form->scGPToolPager1->SetActivePageIndex(i);
            QApplication::processEvents();
            for (TRibbonButton* button : form->scGPToolPager1->Page(i)->findChildren<TRibbonButton*>()) {
                if (button->isVisible() && button->Kind() != TRibbonButton::IconOnly) {
                    EXPECT_GE(button->width(), button->sizeHint().width())
                        << code << " page " << i << " " << button->objectName().toStdString() << " \""
                        << button->text().toStdString() << "\"";
                }
            }
        }
        form->scGPToolPager1->SetActivePageIndex(0);
        QApplication::processEvents();
        EXPECT_TRUE(testutil::SaveScreenshot(
            form.get(), QStringLiteral("main-window-switched-%1-%2").arg(LanguageCode(c.Language)).arg(c.Width)));
    }
}
