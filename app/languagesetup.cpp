#include "languagesetup.h"

#include <QDir>

#include "ganttresources.h"
#include "inifiles.h"
#include "paths.h"

int StoredLanguageIndex()
{
    TIniFile ini(QDir(ConfigurationFolder()).filePath(QStringLiteral("Option.ini")));
    return ini.ReadInteger(QStringLiteral("Language"), QStringLiteral("LangIndex"), 3);
}

void ApplyStoredLanguage()
{
    SetLanguage(StoredLanguageIndex());
}
