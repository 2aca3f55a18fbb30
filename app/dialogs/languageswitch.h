#pragma once

// Applying an interface language to the running application: its texts and its layout direction
// (right to left for Arabic). Every place that applies a language goes through here.

// Applies the language's table and lays the application out in the language's direction;
// an index outside 0..13 changes nothing and returns false.
bool ApplyLanguage(int index);
