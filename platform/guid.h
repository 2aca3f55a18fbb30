#pragma once

#include <QString>
#include <QUuid>
#include <functional>

// Bar identities. Written as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} in upper case.
using TGUID = QUuid;

inline TGUID CreateGUID() { return QUuid::createUuid(); }
inline QString GUIDToString(const TGUID& g) { return g.toString(QUuid::WithBraces).toUpper(); }
inline TGUID StringToGUID(const QString& s) { return QUuid::fromString(s); }
inline bool IsEqualGUID(const TGUID& a, const TGUID& b) { return a == b; }

template <>
struct std::hash<QUuid> {
    size_t operator()(const QUuid& g) const noexcept { return qHash(g); }
};
