#pragma once

// The interface language chosen in Option.ini (section "Language", key "LangIndex",
// default 3 = English) in the configuration folder.
int StoredLanguageIndex();
// Applies the stored language; an index outside 0..13 keeps the default texts.
void ApplyStoredLanguage();
