#pragma once

// Applying an interface language to the running application: its texts, Qt's own texts and its
// layout direction (right to left for Arabic). Every place that applies a language goes through
// here.

#include <QLocale>
#include <QString>

// Applies the language's table, loads Qt's translation of the language where Qt has one (Qt's
// English otherwise) and lays the application out in the language's direction; an index outside
// 0..13 changes nothing and returns false.
bool ApplyLanguage(int index);

// Where Qt's translations (qtbase_*.qm) are installed, the locale whose file a language loads,
// and whether one is loaded now.
QString QtTranslationsPath();
QLocale QtTranslationLocale(int index);
bool QtTranslationLoaded();
