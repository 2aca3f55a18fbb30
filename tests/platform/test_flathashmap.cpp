#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <unordered_map>
#include <unordered_set>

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

// GUIDs that differ in one bit anywhere, or that count up in two places at once (as
// generators write them: {5EEDkkkk-1A2B-4C3D-8E9F-ABCDEF00kkkk}), are told apart and spread
// over the slots, in our flat maps and in the standard containers alike.
TEST(FlatHashMap, PatternedGUIDsSpreadOut)
{
    const auto withBit = [](int AIndex) {
        uint8_t bytes[16] = {};
        bytes[AIndex / 8] = static_cast<uint8_t>(1u << (AIndex % 8));
        return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
    };
    const auto countedTwice = [](int AIndex) {
        const QString k = QStringLiteral("%1").arg(AIndex, 4, 16, QLatin1Char('0')).toUpper();
        return QUuid::fromString(QStringLiteral("{5EED%1-1A2B-4C3D-8E9F-ABCDEF00%1}").arg(k));
    };
    const struct {
        const char* Family;
        std::function<QUuid(int)> Make;
        int Count;
    } families[] = {{"one bit set", withBit, 128}, {"counted up in two places", countedTwice, 4096}};
    for (const auto& family : families) {
        SCOPED_TRACE(family.Family);
        TGUIDMap<int> map;
        std::unordered_set<QUuid> set;
        const size_t places = 2 * static_cast<size_t>(family.Count);
        std::vector<size_t> homes, buckets;
        for (int i = 0; i < family.Count; ++i) {
            map.Insert(family.Make(i), i);
            set.insert(family.Make(i));
            homes.push_back(TGUIDHash()(family.Make(i)) % places);
            buckets.push_back(std::hash<QUuid>()(family.Make(i)) % places);
        }
        ASSERT_EQ(map.Size(), family.Count);
        ASSERT_EQ(set.size(), static_cast<size_t>(family.Count));
        for (int i = 0; i < family.Count; ++i) {
            const int* found = map.Find(family.Make(i));
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(*found, i);
        }
        // Hashed at random, n keys land in about 0.79 n of 2 n slots.
        for (std::vector<size_t>* spread : {&homes, &buckets}) {
            std::sort(spread->begin(), spread->end());
            const auto distinct = std::unique(spread->begin(), spread->end()) - spread->begin();
            EXPECT_GT(distinct, family.Count / 2) << (spread == &homes ? "flat map" : "standard set");
        }
    }
}
