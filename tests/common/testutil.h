#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <ostream>

// QString values in GoogleTest messages as text (found by argument-dependent lookup).
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *os << (i ? ", \"" : "\"") << texts[i].toStdString() << '"';
    *os << '}';
}

namespace testutil {

// A white image of the given size for painting tests.
QImage BlankImage(int width, int height);

// Folder of the test fixtures (tests/ in the source tree).
QString DataPath(const QString& relative);

} // namespace testutil
