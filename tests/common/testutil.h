#pragma once

#include <QImage>
#include <QString>
#include <ostream>

// QString values in GoogleTest messages as text (found by argument-dependent lookup).
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testutil {

// A white image of the given size for painting tests.
QImage BlankImage(int width, int height);

// Folder of the test fixtures (tests/ in the source tree).
QString DataPath(const QString& relative);

} // namespace testutil
