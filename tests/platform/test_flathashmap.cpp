#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>

#include "flathashmap.h"

namespace {

// Few home slots, so that runs of entries grow long and wrap round the end of the array.
struct TCrowdingHash {
    size_t operator()(int AKey) const noexcept { return static_cast<size_t>(AKey % 5) * 3 + 13; }
};

} // namespace

// Any mix of insertions and erasures leaves every key findable with its value, also after
// entries were shifted back over the end of the array, and the map grows as it fills.
TEST(FlatHashMap, KeepsWhatAMapOfNodesKeeps)
{
    for (const int keys : {8, 40, 300}) {
        TFlatHashMap<int, int, TCrowdingHash> flat;
        std::unordered_map<int, int> nodes;
        std::mt19937 rng(keys);
        for (int step = 0; step < 4000; ++step) {
            const int key = static_cast<int>(rng() % keys);
            if (rng() % 3 == 0) {
                EXPECT_EQ(flat.Erase(key), nodes.erase(key) == 1) << keys << " " << step;
            } else {
                const auto [value, added] = flat.Insert(key, step);
                const auto [it, nodeAdded] = nodes.emplace(key, step);
                ASSERT_EQ(added, nodeAdded) << keys << " " << step;
                EXPECT_EQ(*value, it->second);
            }
            ASSERT_EQ(flat.Size(), static_cast<int>(nodes.size()));
            for (int k = 0; k < keys; ++k) {
                const int* found = flat.Find(k);
                const auto it = nodes.find(k);
                ASSERT_EQ(found != nullptr, it != nodes.end()) << keys << " " << step << " key " << k;
                if (found) {
                    EXPECT_EQ(*found, it->second);
                }
            }
        }
    }
}

// GUIDs that differ in one bit anywhere are told apart and spread over the slots.
TEST(FlatHashMap, GUIDsThatDifferInOneBitSpreadOut)
{
    const auto guidWithBit = [](int ABit) {
        uint8_t bytes[16] = {};
        bytes[ABit / 8] = static_cast<uint8_t>(1u << (ABit % 8));
        return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
    };
    TGUIDMap<int> map;
    for (int bit = 0; bit < 128; ++bit)
        map.Insert(guidWithBit(bit), bit);
    std::vector<size_t> homes;
    for (int bit = 0; bit < 128; ++bit) {
        const int* found = map.Find(guidWithBit(bit));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, bit);
        homes.push_back(TGUIDHash()(guidWithBit(bit)) & 255);
    }
    std::sort(homes.begin(), homes.end());
    EXPECT_GT(std::unique(homes.begin(), homes.end()) - homes.begin(), 64) << "distinct home slots of 256";
}
