#pragma once

#include <QString>
#include <QUuid>
#include <cstdint>
#include <cstring>
#include <functional>

// Bar identities. Written as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} in upper case.
using TGUID = QUuid;

inline TGUID CreateGUID() { return QUuid::createUuid(); }
inline QString GUIDToString(const TGUID& g) { return g.toString(QUuid::WithBraces).toUpper(); }
inline TGUID StringToGUID(const QString& s) { return QUuid::fromString(s); }
inline bool IsEqualGUID(const TGUID& a, const TGUID& b) { return a == b; }

// All bits of a 64-bit value spread over all bits of the result.
inline uint64_t MixBits(uint64_t AValue)
{
    AValue ^= AValue >> 33;
    AValue *= 0xff51afd7ed558ccdull;
    AValue ^= AValue >> 33;
    AValue *= 0xc4ceb9fe1a85ec53ull;
    return AValue ^ (AValue >> 33);
}

// The one hash of GUIDs, for every table they key. GUIDs read from files may differ in a few
// bits only (counted up in two places, say), so all 16 bytes are mixed: Qt's own hash folds
// the four 32-bit words together with XOR, under which such GUIDs all hash alike.
struct TGUIDHash {
    size_t operator()(const TGUID& AGUID) const noexcept
    {
        const uint64_t high = (uint64_t(AGUID.data1) << 32) | (uint64_t(AGUID.data2) << 16) | AGUID.data3;
        uint64_t low;
        std::memcpy(&low, AGUID.data4, sizeof low);
        return static_cast<size_t>(MixBits(high ^ MixBits(low)));
    }
};

template <>
struct std::hash<QUuid> : TGUIDHash {};
