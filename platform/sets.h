/*
 * Keeps enumeration values as bits of one 64-bit word, each value at bit number
 * static_cast<unsigned>(v). Membership, union (+), difference (-) and intersection (*) are single
 * bitwise operations. Every enumerator used must have an underlying value from 0 to 63.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

// A set of enumeration values of at most 64 members (like Delphi's "set of" types).
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            FBits |= Bit(v);
    }

    constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
    constexpr TSet& Include(E v) { FBits |= Bit(v); return *this; }
    constexpr TSet& Exclude(E v) { FBits &= ~Bit(v); return *this; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr uint64_t Bits() const { return FBits; }
    static constexpr TSet FromBits(uint64_t bits) { TSet s; s.FBits = bits; return s; }

    constexpr TSet operator+(const TSet& o) const { return FromBits(FBits | o.FBits); }
    // Clears the bits of o. For example {0,2} - {2,5} is 0b101 & ~0b100100, which is 0b1, the set
    // {0}.
    constexpr TSet operator-(const TSet& o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(const TSet& o) const { return FromBits(FBits & o.FBits); }
    constexpr TSet& operator+=(const TSet& o) { FBits |= o.FBits; return *this; }
    constexpr TSet& operator-=(const TSet& o) { FBits &= ~o.FBits; return *this; }
    friend constexpr bool operator==(const TSet&, const TSet&) = default;

private:
    // The value 3 gives 0b1000. A value of 64 or more shifts past the word, which is undefined
    // behaviour.
    static constexpr uint64_t Bit(E v) { return uint64_t(1) << static_cast<unsigned>(v); }
    uint64_t FBits = 0;
};
