#pragma once

// Visual styles applied to the whole application by name: each style is a palette of our own
// on Qt's Fusion widget style (with check boxes and radio buttons outlined so that they show
// on dark grounds), so every open window follows a switch at once and every window made later
// starts in it.

#include <QPalette>
#include <QString>
#include <QStringList>

namespace TStyleManager {

// The names of the styles, in the order of their numbers ("StyleIndex" of Option.ini).
const QStringList& StyleNames();
// The index of a name (compared exactly), -1 for a name that is no style.
int IndexOfStyle(const QString& name);
// Dark styles paint light text on dark ground; printing previews their titles on black.
bool IsDarkStyle(int index);
// The palette of a style; an index outside the list gives the palette of "Windows10".
QPalette StylePalette(int index);

// Applies the style of that name to the application and returns true; an unknown name
// changes nothing and returns false.
bool TrySetStyle(const QString& name);
// The name of the style applied last, empty before the first one.
QString ActiveStyleName();

} // namespace TStyleManager
