/*
 * Tests for the options dialog and the about box, plus a check of every built-in palette. Each
 * fixture test starts with the option file removed and English active. It drives the dialog's
 * combo boxes the way a user would, then reads the option file back and checks the language,
 * style, captions and layout direction the application now has. Language and style are stored in
 * separate sections of the file, and choosing one leaves the other untouched. TearDown restores
 * the application-wide style and palette that a style choice changes, so later tests see the look
 * they started with.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

#include "about_frm.h"
#include "appoption_frm.h"
#include "ganttresources.h"
#include "languageswitch.h"
#include "inifiles.h"
#include "optionini.h"
#include "stylemanager.h"
#include "testutil.h"

namespace {

// Each test starts without Option.ini, in English, and gives back the application's look.
class AppOption : public testing::Test {
protected:
    void SetUp() override
    {
        // Removing the file first makes the dialog fall back to its defaults; palette and style
        // name are saved because choosing a style replaces both for the whole application.
        QFile::remove(OptionIni::FileName());
        FPalette = QApplication::palette();
        FStyle = QApplication::style()->name();
        ApplyLanguage(EnglishLanguageIndex);
    }
    void TearDown() override
    {
        QFile::remove(OptionIni::FileName());
        // Setting English again undoes any language a test chose, including the right-to-left
        // layout that Arabic brings.
        ApplyLanguage(EnglishLanguageIndex);
        // Style first, then palette, so the saved palette is the one left in force.
        QApplication::setStyle(QStyleFactory::create(FStyle));
        QApplication::setPalette(FPalette);
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice;
    // emitting it by hand runs the same handlers a real pick would run.
    static void Choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    static TIniFile Ini() { return TIniFile(OptionIni::FileName()); }

    QPalette FPalette;
    QString FStyle;
};

// WCAG relative luminance from 0 (black) to 1 (white): each channel is linearised, then weighted,
// with green weighted most.
double Luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Ratio of the lighter to the darker luminance, each plus 0.05: white on black gives 1.05 / 0.05 =
// 21, and two equal colours give 1.
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// With no file the dialog shows English and style index 5, and it creates the option file's
// directory, but it writes no file while nothing is chosen.
TEST_F(AppOption, WithoutOptionIniOpensInEnglishWithStyleFiveAndWritesNothing)
{
    TfrmAppOption dialog;
    EXPECT_EQ(dialog.windowTitle(), u"Options");
    EXPECT_EQ(dialog.LanguageList()->count(), 14);
    EXPECT_EQ(dialog.LanguageList()->currentText(), u"English");
    EXPECT_EQ(dialog.LanguageList()->itemText(0), u"Arabic ");
    EXPECT_EQ(dialog.StyleList()->count(), 13);
    EXPECT_EQ(dialog.StyleList()->currentIndex(), 5);
    EXPECT_EQ(dialog.StyleList()->itemText(6), u"ZOR Purple");
    EXPECT_TRUE(QDir(QFileInfo(OptionIni::FileName()).path()).exists());
    EXPECT_FALSE(QFile::exists(OptionIni::FileName()));
    EXPECT_TRUE(testutil::SaveScreenshot(&dialog, QStringLiteral("dialog-options")));
}

// Language choices: what is stored, and what the dialog shows afterwards.
TEST_F(AppOption, LanguageChoiceAppliesStoresAndRecaptions)
{
    // Each case picks a language and gives the name stored for it and how style 6 is then listed;
    // a null Caption means only the translated rsOptions text is checked.
    const struct {
        int Index;
        const char16_t* LangName;
        const char16_t* Caption;     // the dialog's caption afterwards
        const char16_t* SixthStyle;  // how the style "Windows10 Purple" is listed
    } cases[] = {
        {1, u"简体中文,Chinese)", nullptr, u"紫荆"},
        {2, u"繁体中文,Chinese)", nullptr, u"紫荊"},
        {13, u"Svali", nullptr, u"ZOR Purple"},
        {0, u"Arabic", nullptr, u"ZOR Purple"},
        {3, u"English", u"Options", u"ZOR Purple"},
    };
    TfrmAppOption dialog;
    QSignalSpy changed(&dialog, &TfrmAppOption::LanguageChanged);
    // The applied style and the stored index are set apart (Sky versus index 3), so the loop can
    // tell that a language change rebuilds the style list from the file and reapplies no style.
    TStyleManager::TrySetStyle(QStringLiteral("Sky"));
    Ini().WriteInteger("Normal", "StyleIndex", 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        Choose(dialog.LanguageList(), c.Index);
        EXPECT_EQ(CurrentLanguageIndex(), c.Index);
        EXPECT_EQ(Ini().ReadString("Language", "LangName", ""), QString::fromUtf16(c.LangName));
        EXPECT_EQ(Ini().ReadInteger("Language", "LangIndex", -1), c.Index);
        EXPECT_EQ(dialog.StyleList()->itemText(6), QString::fromUtf16(c.SixthStyle));
        // The style entry follows the stored index; the applied style stays.
        EXPECT_EQ(dialog.StyleList()->currentIndex(), 3);
        EXPECT_EQ(TStyleManager::ActiveStyleName(), u"Sky");
        EXPECT_EQ(dialog.windowTitle(), ResStr(TResId::rsOptions));
        if (c.Caption) {
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(c.Caption));
        }
        // takeLast removes the last emission, so each case checks the index carried by the signal
        // it caused.
        EXPECT_EQ(changed.takeLast().at(0).toInt(), c.Index);
    }
}

TEST_F(AppOption, StyleChoiceAppliesTheStyleByItsNameAndStoresIt)
{
    TfrmAppOption dialog;
    // Entry 6 is listed under a display name, yet the style is applied and stored by its own name
    // together with its index.
    Choose(dialog.StyleList(), 6);  // listed as "ZOR Purple"
    EXPECT_EQ(TStyleManager::ActiveStyleName(), u"Windows10 Purple");
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), TStyleManager::StylePalette(6).color(QPalette::Highlight));
    EXPECT_EQ(Ini().ReadString("Normal", "StyleName", ""), u"Windows10 Purple");
    EXPECT_EQ(Ini().ReadInteger("Normal", "StyleIndex", -1), 6);
    EXPECT_EQ(CurrentLanguageIndex(), EnglishLanguageIndex);  // the language is untouched
}

// A damaged or hand-edited file selects no entry where a value lies outside a list.
TEST_F(AppOption, DamagedOptionIniSelectsWhatItCan)
{
    // Unreadable numbers fall back to the defaults (language 3, style 5); numbers outside 0..13 or
    // 0..12 select nothing, which is index -1; 5 and 12 are in range and kept.
    const struct {
        const char* LangIndex;
        const char* StyleIndex;
        int LanguageEntry;
        int StyleEntry;
    } cases[] = {{"abc", "x", 3, 5}, {"42", "99", -1, -1}, {"-1", "-4", -1, -1}, {"5", "12", 5, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LangIndex);
        Ini().WriteString("Language", "LangIndex", c.LangIndex);
        Ini().WriteString("Normal", "StyleIndex", c.StyleIndex);
        // A new dialog for each case, since the stored indices are what it selects when built.
        TfrmAppOption dialog;
        EXPECT_EQ(dialog.LanguageList()->currentIndex(), c.LanguageEntry);
        EXPECT_EQ(dialog.StyleList()->currentIndex(), c.StyleEntry);
    }
}

// Every style keeps its text readable: WCAG contrast of at least 4.5 for each text on its
// ground, and the dark styles are those that printing previews on black.
TEST(Styles, EveryStyleIsReadableAndDarkOnesAreDark)
{
    // Indices of the dark styles; both the manager's flag and a window luminance below 0.2 must
    // match this set.
    const std::set<int> dark{1, 5, 7, 9, 11};
    ASSERT_EQ(TStyleManager::StyleNames().size(), 13);
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(TStyleManager::StyleNames()[i].toStdString());
        const QPalette p = TStyleManager::StylePalette(i);
        EXPECT_GE(Contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), 4.5);
        EXPECT_GE(Contrast(p.color(QPalette::Text), p.color(QPalette::Base)), 4.5);
        EXPECT_GE(Contrast(p.color(QPalette::ButtonText), p.color(QPalette::Button)), 4.5);
        EXPECT_GE(Contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), 4.5);
        // Links need only 3.0, a lower bar than the texts above.
        EXPECT_GE(Contrast(p.color(QPalette::Link), p.color(QPalette::Base)), 3.0);
        EXPECT_EQ(TStyleManager::IsDarkStyle(i), dark.count(i) == 1);
        EXPECT_EQ(Luminance(p.color(QPalette::Window)) < 0.2, dark.count(i) == 1);
    }
    EXPECT_EQ(TStyleManager::IndexOfStyle("Cyan NIght"), 8);
    // Lookup goes by style name, so a name that only appears in the list is refused.
    EXPECT_FALSE(TStyleManager::TrySetStyle("ZOR Purple"));  // a display name, not a style
}

TEST_F(AppOption, AboutBoxCaptionFollowsTheLanguageAndOpensOnlyWebAddresses)
{
    {
        // The first box lives in its own scope, so it is gone before the language switches.
        TfrmAbout about;
        EXPECT_EQ(about.windowTitle(), u"About Quorvatel");
        EXPECT_TRUE(about.LinkLabel()->text().contains(u"https://"));
        EXPECT_TRUE(testutil::SaveScreenshot(&about, QStringLiteral("dialog-about")));
    }
    SetLanguage(5);
    EXPECT_EQ(TfrmAbout().windowTitle(), u"Über Quorvatel");
    // The flag picks one of two different pages, and the page for false uses https.
    EXPECT_NE(TfrmAbout::WebPage(true), TfrmAbout::WebPage(false));
    EXPECT_EQ(TfrmAbout::WebPage(false).scheme(), u"https");
    // Only web addresses open: a file URL, a script URL, another scheme and a bare path are each
    // refused.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "/usr/bin/env"})
        EXPECT_FALSE(TfrmAbout::OpenWebPage(QUrl(refused))) << refused;
}

// Arabic lays the application out right to left, the open windows included; leaving it turns
// the layout back.
TEST_F(AppOption, LayoutDirectionFollowsTheChosenLanguage)
{
    TfrmAppOption dialog;
    QWidget other;
    // Arabic is chosen twice in a row to show that repeating it keeps right to left, and it
    // alternates with two other languages to show that each switch turns the direction; the plain
    // widget shows that the whole application follows, not just the dialog.
    const struct {
        int Language;
        Qt::LayoutDirection Direction;
    } steps[] = {{0, Qt::RightToLeft}, {0, Qt::RightToLeft}, {6, Qt::LeftToRight}, {0, Qt::RightToLeft},
                 {1, Qt::LeftToRight}, {0, Qt::RightToLeft}, {EnglishLanguageIndex, Qt::LeftToRight}};
    for (const auto& step : steps) {
        Choose(dialog.LanguageList(), step.Language);
        EXPECT_EQ(CurrentLanguageIndex(), step.Language);
        EXPECT_EQ(QApplication::layoutDirection(), step.Direction) << step.Language;
        EXPECT_EQ(dialog.layoutDirection(), step.Direction) << step.Language;
        EXPECT_EQ(other.layoutDirection(), step.Direction) << step.Language;
    }
    // Index 14 lies past the last of the 14 languages and is refused, leaving the left to right of
    // the English step.
    EXPECT_FALSE(ApplyLanguage(14));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
}
