#pragma once

#include <QString>
#include <QStringList>
#include <string_view>
#include <type_traits>

// Enumerations whose value names are stored as text (project files write "gtGantt",
// "bcFinishToStart" ...). DECLARE_NAMED_ENUM declares an enum class and its name table;
// EnumName and EnumFromName convert in both directions.
template <typename E>
struct TEnumNames;

namespace enumnames_detail {
QStringList Split(std::string_view list);
}

#define DECLARE_NAMED_ENUM(Name, ...)                                                   \
    enum class Name { __VA_ARGS__ };                                                    \
    template <>                                                                         \
    struct TEnumNames<Name> {                                                           \
        static const QStringList& Names()                                               \
        {                                                                               \
            static const QStringList names = enumnames_detail::Split(#__VA_ARGS__);     \
            return names;                                                               \
        }                                                                               \
    };

template <typename E>
int EnumCount()
{
    return static_cast<int>(TEnumNames<E>::Names().size());
}

template <typename E>
QString EnumName(E value)
{
    const QStringList& names = TEnumNames<E>::Names();
    const int i = static_cast<int>(value);
    return i >= 0 && i < names.size() ? names[i] : QString();
}

template <typename E>
bool EnumFromName(const QString& name, E& value)
{
    const int i = static_cast<int>(TEnumNames<E>::Names().indexOf(name));
    if (i < 0)
        return false;
    value = static_cast<E>(i);
    return true;
}

// The value of an ordinal read from a file; false when it is out of range.
template <typename E>
bool EnumFromOrdinal(int ordinal, E& value)
{
    if (ordinal < 0 || ordinal >= EnumCount<E>())
        return false;
    value = static_cast<E>(ordinal);
    return true;
}
