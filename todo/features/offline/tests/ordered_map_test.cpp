// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/ordered_map.h"

#include <gtest/gtest.h>

#include <QtConcurrent/QtConcurrentRun>
#include <vector>

namespace velmora {
namespace {

// Checks a map that keeps its keys in insertion order and hands out its values as a shared
// sequence. The tests change a map through insert, remove and clear, then read keys, values, size
// and find to see that these agree. Sequences taken before a change are read again after it, once
// on another thread, because a handed-out sequence must keep its old contents. The last tests
// build a map by adopting a ready sequence of entries, some standing for removals, and check what
// is left.
QStringList valuesOf(const SharedSequence<QString>& values) {
    return values.toList();
}

TEST(OrderedMap, KeepsInsertionOrder) {
    OrderedMap<QString> map;
    map.insert("b", "1");
    map.insert("a", "2");
    map.insert("c", "3");
    // Inserting under a key already present replaces the value in place, so a keeps the second
    // position and the values read 1, 4, 3.
    map.insert("a", "4");
    EXPECT_EQ(map.keys(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(valuesOf(map.values()), QStringList({"1", "4", "3"}));
    EXPECT_TRUE(map.remove("b"));
    EXPECT_FALSE(map.remove("b"));
    // A removed key gives up its place: inserted again, b goes behind a and c instead of returning
    // to the front.
    map.insert("b", "5");
    EXPECT_EQ(map.keys(), QStringList({"a", "c", "b"}));
    EXPECT_EQ(*map.find("b"), "5");
    EXPECT_EQ(map.find("x"), nullptr);
    EXPECT_EQ(map.size(), 3);
}

TEST(OrderedMap, ValuesHandedOutStayAsTheyWere) {
    OrderedMap<QString> map;
    for (int i = 0; i < 1000; ++i) {
        map.insert(QString::number(i), QString::number(i));
    }
    const SharedSequence<QString> before = map.values();
    map.insert("5", "changed");
    map.remove("700");
    map.insert("new", "new");
    EXPECT_EQ(before.size(), 1000);
    // Keys were inserted from 0 upwards, so a position in the sequence equals the number stored
    // there.
    EXPECT_EQ(before.toList().at(5), "5");
    EXPECT_EQ(before.toList().at(700), "700");
    EXPECT_EQ(map.values().toList().at(5), "changed");
    EXPECT_EQ(map.values().toList().last(), "new");
    // Replacing the value of 5 adds nothing, and one removal and one new key cancel out: 1000 - 1
    // + 1.
    EXPECT_EQ(map.size(), 1000);
}

// A value that gives its own key, as tasks do.
struct NumberAsKey {
    QString operator()(int value) const { return QString::number(value); }
};

template <class Map>
class OrderedMapOfNumbers : public ::testing::Test {};
using MapsOfNumbers = ::testing::Types<OrderedMap<int>, OrderedMap<int, QString, NumberAsKey>>;
// The typed test runs once for the plain map and once for the map that derives keys through
// NumberAsKey. The key passed to insert must then equal what the functor gives for the value.
TYPED_TEST_SUITE(OrderedMapOfNumbers, MapsOfNumbers);

TYPED_TEST(OrderedMapOfNumbers, StaysInOrderThroughManyRemovals) {
    TypeParam map;
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        map.insert(QString::number(i), i);
    }
    const SharedSequence<int> before = map.values();
    for (int i = 0; i < 3000; ++i) {
        // Multiples of 7 stay, 0 to 2996, which leaves 429 of the 3000 keys.
        if (i % 7 != 0) {
            map.remove(QString::number(i));
        } else {
            expected.append(QString::number(i));
        }
    }
    EXPECT_EQ(map.keys(), expected);
    EXPECT_EQ(map.size(), expected.size());
    for (const QString& key : expected) {
        // A missing key must end the test here, as the next line dereferences the pointer.
        ASSERT_NE(map.find(key), nullptr);
        EXPECT_EQ(*map.find(key), key.toInt());
    }
    EXPECT_EQ(before.size(), 3000);
    map.clear();
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(map.keys().isEmpty());
}

TEST(OrderedMap, ACopyCanBeReadOnAnotherThreadWhileTheMapChanges) {
    OrderedMap<QString> map;
    for (int i = 0; i < 5000; ++i) {
        map.insert(QString::number(i), QString::number(i));
    }
    const SharedSequence<QString> copy = map.values();
    // The lambda captures the sequence by value, so the other thread works on its own handle and
    // does not touch the map.
    QFuture<qint64> sum = QtConcurrent::run([copy] {
        qint64 total = 0;
        for (int round = 0; round < 20; ++round) {
            for (const QString& value : copy) {
                total += value.toInt();
            }
        }
        return total;
    });
    for (int i = 0; i < 5000; i += 3) {
        // The text x converts to 0, so a replacement that leaked into the copy would lower the
        // sum.
        map.insert(QString::number(i), QStringLiteral("x"));
        map.remove(QString::number(i + 1));
    }
    // The numbers 0 to 4999 add up to 12,497,500, and 20 rounds give 249,950,000. Asking for the
    // result waits for the other thread.
    EXPECT_EQ(sum.result(), 20 * qint64(4999) * 5000 / 2);
}

// A value with its key and a version; a negative version stands for a removal.
struct Entry {
    int key = 0;
    int version = 0;
    // Comparing the version too makes the checks fail when an adopted map keeps an outdated entry
    // under the right key.
    bool operator==(const Entry&) const = default;
};
struct KeyOfEntry {
    int operator()(const Entry& entry) const { return entry.key; }
};
using EntryMap = OrderedMap<Entry, int, KeyOfEntry>;

TEST(OrderedMap, AnAdoptedSequenceGivesWhatInsertingOneByOneGives) {
    const std::vector<std::pair<const char*, std::vector<Entry>>> cases = {
        {"plain", {{1, 0}, {2, 0}, {3, 0}}},
        {"a later version keeps the first place", {{1, 0}, {2, 0}, {1, 1}, {3, 0}}},
        {"a removal drops the key", {{1, 0}, {2, 0}, {1, -1}, {3, 0}}},
        {"a key back after its removal goes last", {{1, 0}, {2, 0}, {1, -1}, {3, 0}, {1, 2}}},
        {"a removal of an unknown key", {{4, -1}, {1, 0}}},
        {"only removals", {{1, 0}, {1, -1}}},
    };
    for (const auto& [name, entries] : cases) {
        // The expected map replays the entries in order. For a key back after its removal this
        // gives 2, 3, 1, with version 2 under key 1.
        EntryMap expected;
        for (const Entry& entry : entries) {
            if (entry.version < 0) {
                expected.remove(entry.key);
            } else {
                expected.insert(entry.key, entry);
            }
        }
        const SharedSequence<Entry> sequence(QList<Entry>(entries.begin(), entries.end()));
        EntryMap adopted =
            EntryMap::adopting(sequence, [](const Entry& entry) { return entry.version < 0; });
        EXPECT_EQ(adopted.values().toList(), expected.values().toList()) << name;
        EXPECT_EQ(adopted.keys(), expected.keys()) << name;
        EXPECT_EQ(adopted.size(), expected.size()) << name;
        // The sequence handed in is not changed by what the map settled.
        EXPECT_EQ(sequence.toList(), QList<Entry>(entries.begin(), entries.end())) << name;
        // Key 9 occurs in none of the cases, so this shows that an adopted map still takes new
        // keys.
        adopted.insert(9, Entry{9, 0});
        EXPECT_EQ(adopted.find(9)->version, 0) << name;
    }
}

TEST(OrderedMap, AnAdoptedSequenceOfMostlyRemovalsKeepsTheRest) {
    QList<Entry> entries;
    for (int i = 0; i < 2000; ++i) {
        entries.append(Entry{i, 0});
    }
    for (int i = 0; i < 1900; ++i) {
        entries.append(Entry{i, -1});
    }
    const EntryMap map = EntryMap::adopting(SharedSequence<Entry>(entries),
                                            [](const Entry& entry) { return entry.version < 0; });
    // Of 3900 entries, 1900 remove an earlier one, which leaves the keys 1900 to 1999.
    EXPECT_EQ(map.size(), 100);
    EXPECT_EQ(map.keys().first(), 1900);
    EXPECT_NE(map.find(1999), nullptr);
    EXPECT_EQ(map.find(5), nullptr);
}

}  // namespace
}  // namespace velmora
