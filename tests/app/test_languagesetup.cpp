/*
 * Tests that the language index stored in Option.ini in the configuration folder is read back,
 * that applying it switches the resource strings and the layout direction, and that malformed
 * values fall back to English and the default style. Each test writes the ini file directly
 * through TIniFile, calls the apply functions, and removes the file at the end so later tests see
 * the defaults.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "ganttresources.h"
#include "inifiles.h"
#include "languagesetup.h"
#include "paths.h"
#include "stylemanager.h"

TEST(LanguageSetup, ReadsLangIndexFromOptionIniWithEnglishAsDefault)
{
    const QString path = QDir(ConfigurationFolder()).filePath("Option.ini");
    // With no Option.ini at all, the stored index reads as 3, the English index.
    QFile::remove(path);
    EXPECT_EQ(StoredLanguageIndex(), 3);
    TIniFile(path).WriteInteger("Language", "LangIndex", 5);
    EXPECT_EQ(StoredLanguageIndex(), 5);
    // Index 0 gives Arabic strings and a right-to-left layout, so both change back when index 3 is
    // applied below.
    TIniFile(path).WriteInteger("Language", "LangIndex", 0);
    ApplyStoredLanguage();
    EXPECT_EQ(ResStr(TResId::rsInput), u"إدخال");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    TIniFile(path).WriteInteger("Language", "LangIndex", 3);
    ApplyStoredLanguage();
    EXPECT_EQ(CurrentLanguageIndex(), 3);
    EXPECT_EQ(ResStr(TResId::rsInput), "Input");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    QFile::remove(path);
}

// A damaged or hand-edited Option.ini starts in English with the default style.
TEST(LanguageSetup, DamagedOptionIniFallsBackToTheDefaults)
{
    const QString path = QDir(ConfigurationFolder()).filePath("Option.ini");
    const struct {
        const char* LangIndex;
        const char* StyleName;
        int Language;
        const char* Style;
    } cases[] = {
        {"abc", "No such style", 3, "Windows10 Dark"},
        {"42", "", 3, "Windows10 Dark"},
        {"-1", "Windows10", 3, "Windows10"},
        {"5", "Silver", 5, "Silver"},
    };
    // Applying a style changes the application palette, so the palette is saved here and restored
    // with English after the loop.
    const QPalette palette = QApplication::palette();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LangIndex);
        TIniFile(path).WriteString("Language", "LangIndex", c.LangIndex);
        TIniFile(path).WriteString("Normal", "StyleName", c.StyleName);
        ApplyStoredLanguage();
        EXPECT_EQ(CurrentLanguageIndex(), c.Language);
        EXPECT_EQ(ApplyStoredStyle(), c.Style);
        EXPECT_EQ(TStyleManager::ActiveStyleName(), c.Style);
    }
    QFile::remove(path);
    SetLanguage(EnglishLanguageIndex);
    QApplication::setPalette(palette);
}
