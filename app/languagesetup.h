#pragma once

#include <QString>

// The interface language and visual style stored in Option.ini, applied at start-up.

// The stored language index; a value that names none of the fourteen languages (a damaged
// or hand-edited file) gives English (3).
int StoredLanguageIndex();
// Applies the stored language (texts and layout direction).
void ApplyStoredLanguage();
// Applies the style named by "StyleName"; an unknown name applies the default
// "Windows10 Dark". Returns the name applied.
QString ApplyStoredStyle();
