/*
 * Reads the language index and style name stored in the option file and applies them, using the
 * defaults when a stored value is out of range or names no known style.
 */
#include "languagesetup.h"

#include "ganttresources.h"
#include "languageswitch.h"
#include "optionini.h"
#include "stylemanager.h"

int StoredLanguageIndex()
{
    const int index = OptionIni::LangIndex();
    // Any index outside 0..LanguageCount-1, negative ones included, gives the default.
    return index >= 0 && index < LanguageCount ? index : OptionIni::DefaultLangIndex;
}

void ApplyStoredLanguage()
{
    ApplyLanguage(StoredLanguageIndex());
}

QString ApplyStoredStyle()
{
    const QString name = OptionIni::StyleName();
    if (TStyleManager::TrySetStyle(name))
        return name;
    const QString fallback = QString::fromLatin1(OptionIni::DefaultStyleName);
    // The fallback's own result goes unchecked; its name is returned either way.
    TStyleManager::TrySetStyle(fallback);
    return fallback;
}
