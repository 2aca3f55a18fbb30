#pragma once

#include <QImage>
#include <QString>

namespace testutil {

// A white image of the given size for painting tests.
QImage BlankImage(int width, int height);

// Folder of the test fixtures (tests/ in the source tree).
QString DataPath(const QString& relative);

} // namespace testutil
