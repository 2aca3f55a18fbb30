#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "ganttresources.h"
#include "inifiles.h"
#include "languagesetup.h"
#include "paths.h"

TEST(LanguageSetup, ReadsLangIndexFromOptionIniWithEnglishAsDefault)
{
    const QString path = QDir(ConfigurationFolder()).filePath("Option.ini");
    QFile::remove(path);
    EXPECT_EQ(StoredLanguageIndex(), 3);
    TIniFile(path).WriteInteger("Language", "LangIndex", 5);
    EXPECT_EQ(StoredLanguageIndex(), 5);
    TIniFile(path).WriteInteger("Language", "LangIndex", 3);
    ApplyStoredLanguage();
    EXPECT_EQ(CurrentLanguageIndex(), 3);
    EXPECT_EQ(ResStr(TResId::rsInput), "Input");
    QFile::remove(path);
}
