// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/slot_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace velmora {

// Keys whose hashes fall into a few buckets, so that probes run long, wrap around the end of the
// table and removals have to shift whole clusters.
struct Crowded {
    int value = 0;
    int hash = 0;
    bool operator==(const Crowded& other) const { return value == other.value; }
};
// The seed is ignored, so keys share a hash exactly when a test gives them one, in each run alike.
// Equality compares the value alone, so keys with one hash still differ.
size_t qHash(const Crowded& key, size_t) noexcept {
    return size_t(key.hash);
}

namespace {

struct Spread {
    const char* name;
    int hashes;  // distinct hash values among the keys
    // Added to value % hashes. Values run from 0 to 599, so 5 hashes put 120 keys on each. With 3
    // hashes and an offset of 0x7ffffffd the largest is 0x7fffffff, the top of a 32-bit int; a
    // fourth would overflow.
    int hashOffset;
};

void PrintTo(const Spread& spread, std::ostream* out) {
    *out << spread.name;
}

class SlotIndexTest : public ::testing::TestWithParam<Spread> {};

TEST_P(SlotIndexTest, AgreesWithAPlainMapThroughRandomChanges) {
    const Spread spread = GetParam();
    SlotIndex<Crowded> index;
    std::map<int, qsizetype> expected;  // key value -> slot
    std::map<qsizetype, int> keyOfSlot;
    // Reads the live map, and at() throws for a slot already taken out, so an index that still
    // asks about a removed slot fails the test.
    const auto keyAt = [&](qsizetype slot) {
        const int value = keyOfSlot.at(slot);
        return Crowded{value, spread.hashOffset + value % spread.hashes};
    };
    const auto keyOf = [&](int value) {
        return Crowded{value, spread.hashOffset + value % spread.hashes};
    };
    std::mt19937 random(7);
    qsizetype nextSlot = 0;
    for (int step = 0; step < 20000; ++step) {
        const int value = int(random() % 600);
        const Crowded key = keyOf(value);
        const auto found = index.find(key, keyAt);
        const auto known = expected.find(value);
        ASSERT_EQ(found.has_value(), known != expected.end()) << "step " << step;
        if (found) {
            ASSERT_EQ(*found, known->second) << "step " << step;
        }
        // The draw comes before the check of found, so each step uses two random numbers whatever
        // the index holds. About a third of the hits are taken; the others change nothing.
        if (random() % 3 == 0 && found) {
            // take() is handed keyAt, so keyOfSlot must still hold the slot here. The map entry
            // goes last, because known->second is read until then.
            ASSERT_EQ(index.take(key, keyAt), std::optional<qsizetype>(known->second));
            keyOfSlot.erase(known->second);
            expected.erase(known);
        } else if (!found) {
            index.insert(key, nextSlot);
            keyOfSlot[nextSlot] = value;
            // Slot numbers are not reused, so a stale entry cannot pass for a newer one.
            expected[value] = nextSlot++;
        }
        ASSERT_EQ(index.size(), qsizetype(expected.size()));
    }
    // Also reaches keys that no step has looked up since a removal last moved them.
    for (const auto& [value, slot] : expected) {
        EXPECT_EQ(index.find(keyOf(value), keyAt), std::optional<qsizetype>(slot));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spreads, SlotIndexTest,
    ::testing::Values(Spread{"distinct", 1 << 20, 0}, Spread{"fewHashes", 5, 0},
                      Spread{"oneHash", 1, 0},
                      // Hashes at the top of the table: clusters wrap to its start.
                      Spread{"atTheEnd", 3, 0x7ffffffd}),
    [](const ::testing::TestParamInfo<Spread>& info) { return std::string(info.param.name); });

TEST(SlotIndex, ReservedRoomIsUsedAndAnEmptyIndexFindsNothing) {
    SlotIndex<Crowded> index;
    const auto keyAt = [](qsizetype slot) { return Crowded{int(slot), int(slot)}; };
    EXPECT_EQ(index.find(Crowded{1, 1}, keyAt), std::nullopt);
    EXPECT_EQ(index.take(Crowded{1, 1}, keyAt), std::nullopt);
    index.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        index.insert(Crowded{i, i}, i);
    }
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(index.find(Crowded{i, i}, keyAt), std::optional<qsizetype>(i));
    }
    EXPECT_EQ(index.find(Crowded{1000, 1000}, keyAt), std::nullopt);
}

}  // namespace
}  // namespace velmora
