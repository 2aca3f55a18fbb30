/*
 * Turns the stringified enumerator list of DECLARE_NAMED_ENUM into trimmed names, in declaration
 * order.
 */
#include "enumnames.h"

namespace enumnames_detail {

QStringList Split(std::string_view list)
{
    QStringList names;
    for (const QString& part : QString::fromLatin1(list.data(), static_cast<qsizetype>(list.size())).split(QLatin1Char(','))) {
        QString name = part.trimmed();
        const int eq = name.indexOf(QLatin1Char('='));
        // An initializer is dropped: "a = 5" yields "a".
        if (eq >= 0)
            name = name.left(eq).trimmed();
        names << name;
    }
    return names;
}

} // namespace enumnames_detail
