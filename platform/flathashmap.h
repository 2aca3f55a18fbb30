#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "guid.h"

// A hash map in one array (open addressing, linear probing, erasure by shifting the entries
// after it back), for keys that are cheap to copy and compare, such as GUIDs and addresses.
// A look-up costs one or two cache misses where a map of nodes costs a pointer chase more,
// and an entry costs no allocation of its own. Pointers to values stay good only until the
// next insertion or erasure.
template <class K, class V, class H>
class TFlatHashMap {
public:
    int Size() const { return static_cast<int>(FSize); }
    bool Empty() const { return FSize == 0; }

    V* Find(const K& AKey)
    {
        const size_t i = Locate(AKey);
        return i == NotFound ? nullptr : &FSlots[i].Value;
    }
    const V* Find(const K& AKey) const { return const_cast<TFlatHashMap*>(this)->Find(AKey); }
    bool Contains(const K& AKey) const { return Locate(AKey) != NotFound; }

    // The value of AKey; a new key gets AValue. The flag tells whether the key was new.
    std::pair<V*, bool> Insert(const K& AKey, V AValue)
    {
        if ((FSize + 1) * 8 > FSlots.size() * 7)
            Rehash(FSlots.empty() ? 16 : FSlots.size() * 2);
        const size_t mask = FSlots.size() - 1;
        for (size_t i = H()(AKey) & mask;; i = (i + 1) & mask) {
            TSlot& slot = FSlots[i];
            if (!slot.Used) {
                slot.Key = AKey;
                slot.Value = std::move(AValue);
                slot.Used = true;
                ++FSize;
                return {&slot.Value, true};
            }
            if (slot.Key == AKey)
                return {&slot.Value, false};
        }
    }

    bool Erase(const K& AKey)
    {
        size_t hole = Locate(AKey);
        if (hole == NotFound)
            return false;
        const size_t mask = FSlots.size() - 1;
        // Each later entry of the run moves into the hole unless its home slot lies
        // cyclically after the hole (then it would no longer be found from there).
        for (size_t i = (hole + 1) & mask; FSlots[i].Used; i = (i + 1) & mask) {
            const size_t home = H()(FSlots[i].Key) & mask;
            const bool stays = hole <= i ? hole < home && home <= i : hole < home || home <= i;
            if (stays)
                continue;
            FSlots[hole] = std::move(FSlots[i]);
            hole = i;
        }
        FSlots[hole] = TSlot();
        --FSize;
        return true;
    }

    void Clear()
    {
        FSlots.clear();
        FSize = 0;
    }

    // Room for ACount entries without growing.
    void Reserve(size_t ACount)
    {
        size_t size = FSlots.empty() ? 16 : FSlots.size();
        while (ACount * 8 > size * 7)
            size *= 2;
        if (size != FSlots.size())
            Rehash(size);
    }

    // Every entry, in no particular order.
    template <class F>
    void ForEach(F AVisit) const
    {
        for (const TSlot& slot : FSlots)
            if (slot.Used)
                AVisit(slot.Key, slot.Value);
    }

private:
    static constexpr size_t NotFound = SIZE_MAX;
    struct TSlot {
        K Key{};
        V Value{};
        bool Used = false;
    };

    size_t Locate(const K& AKey) const
    {
        if (FSlots.empty())
            return NotFound;
        const size_t mask = FSlots.size() - 1;
        for (size_t i = H()(AKey) & mask;; i = (i + 1) & mask) {
            const TSlot& slot = FSlots[i];
            if (!slot.Used)
                return NotFound;
            if (slot.Key == AKey)
                return i;
        }
    }

    void Rehash(size_t ASize)
    {
        std::vector<TSlot> old(ASize);
        old.swap(FSlots);
        const size_t mask = ASize - 1;
        for (TSlot& slot : old) {
            if (!slot.Used)
                continue;
            size_t i = H()(slot.Key) & mask;
            while (FSlots[i].Used)
                i = (i + 1) & mask;
            FSlots[i] = std::move(slot);
        }
    }

    std::vector<TSlot> FSlots;
    size_t FSize = 0;
};

struct TAddressHash {
    size_t operator()(const void* AAddress) const noexcept
    {
        return static_cast<size_t>(MixBits(reinterpret_cast<uintptr_t>(AAddress)));
    }
};

template <class V>
using TGUIDMap = TFlatHashMap<TGUID, V, TGUIDHash>;
