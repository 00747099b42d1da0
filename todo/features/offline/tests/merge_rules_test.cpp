// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/merge_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

// The creation time, list and stamp are fixed, so tasks built here differ only in what `mergeTask`
// and `sameContent` weigh.
Task task(Json fields = Json::object(), QString name = "Task",
          std::optional<qint64> completed = std::nullopt,
          std::optional<double> priority = std::nullopt) {
    return Task(1000, "list", std::move(name), 5, completed, priority, fields);
}

struct ValueCase {
    const char* what;
    Json a;
    Json b;
    bool same;
};

// Numbers compare by value across their JSON types, but not by way of a double: 9007199254740993
// is 2^53 + 1 and would round to 9007199254740992, making two different integers equal. Key order
// in a map is ignored, order in a list is not. A key holding null still differs from a missing
// key, and NaN doesn't equal itself.
const ValueCase kValueCases[] = {
    {"integer and decimal of one value", 2, 2.0, true},
    {"different numbers", 2, 3, false},
    {"signed and unsigned of one value", Json(qint64(7)), Json(quint64(7)), true},
    {"64-bit integers one apart", Json(qint64(9007199254740993)), Json(qint64(9007199254740992)),
     false},
    {"a number and its text", 2, "2", false},
    {"null and null", nullptr, nullptr, true},
    {"null and false", nullptr, false, false},
    {"maps in another key order",
     {{"a", 1}, {"b", {{"c", 2}, {"d", 3}}}},
     {{"b", {{"d", 3}, {"c", 2.0}}}, {"a", 1}},
     true},
    {"map with one more key", {{"a", 1}}, {{"a", 1}, {"b", nullptr}}, false},
    {"lists in order", Json::array({1, "x", Json::array({2})}),
     Json::array({1.0, "x", Json::array({2})}), true},
    {"lists in another order", Json::array({1, 2}), Json::array({2, 1}), false},
    {"an empty map and an empty list", Json::object(), Json::array(), false},
    {"not a number", std::numeric_limits<double>::quiet_NaN(),
     std::numeric_limits<double>::quiet_NaN(), false},
};

TEST(SameValue, ComparesDeeply) {
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sameValue(c.a, c.b), c.same);
        // Run both ways round because a comparison that walks the keys of only one map would miss
        // the extra key in the other.
        EXPECT_EQ(sameValue(c.b, c.a), c.same);
    }
}

TEST(SameContent, IgnoresStampListIdAndKeyOrder) {
    const Task a = task({{"due", 1}, {"notes", "n"}});
    // Differs from `a` in list, stamp, key order and priority. `a` has no priority and this one
    // has 1.5, so the match also shows that a missing priority counts as 1.5, while 2.5 below is a
    // difference.
    const Task b = Task(1000, "other", "Task", 99, std::nullopt, 1.5, {{"notes", "n"}, {"due", 1}});
    EXPECT_TRUE(sameContent(a, b));
    EXPECT_FALSE(sameContent(a, a.withName("Other")));
    EXPECT_FALSE(sameContent(a, a.withCompleted(7)));
    EXPECT_FALSE(sameContent(a, a.withStoredPriority(2.5)));
    EXPECT_FALSE(sameContent(a, a.withNotes("m")));
    // With a NaN priority a task isn't even the same as itself, so a caller can't take identity as
    // proof of equal content.
    const Task nan = a.withStoredPriority(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(sameContent(nan, nan));
}

TEST(SameContent, DeletedMatchesOnlyDeleted) {
    const Task live = task();
    // Has another name than the deleted task it is compared with: once both are deleted, the rest
    // of their content no longer matters.
    const Task gone = task().withName("Else").withDeleted();
    EXPECT_TRUE(sameContent(gone, task().withDeleted()));
    EXPECT_FALSE(sameContent(gone, live));
    EXPECT_FALSE(sameContent(live, gone));
}

struct MergeCase {
    const char* what;
    // The common starting point. A change is whatever differs from it, in `mine` for this device
    // and in `theirs` for the other side.
    Task base;
    Task mine;
    Task theirs;
    Task expected;
    // True when something changed here gave way to the other side. Making the same change on both
    // sides doesn't set it.
    bool overwritten;
    // True when the follow-up started here can't stay, because the other side has its own or has
    // deleted the task.
    bool dropFollowers;
};

// Has to stay above `kMergeCases`, which copies it while being built; objects in one source file
// are initialised from top to bottom.
const Task kBase = task({{"notes", "base"}});

// Where both sides changed one part, theirs stays: "Mine" against "Theirs" gives "Theirs" and sets
// `overwritten`. Two completion times, 10 and 20, also end as 20, but without the flag, as both
// sides wanted the task done. A deletion here yields to a change there, yet the follow-up 2001
// started before it is kept unless theirs has its own, such as 3001. A deletion there wins over a
// change here, unless the base was already deleted and the task was brought back here.
const MergeCase kMergeCases[] = {
    {"both renamed differently", kBase, kBase.withName("Mine"), kBase.withName("Theirs"),
     kBase.withName("Theirs"), true, false},
    {"both made the same change", kBase, kBase.withName("Same"), kBase.withName("Same"),
     kBase.withName("Same"), false, false},
    {"notes here, due elsewhere", task(), task().withNotes("mine"), task({{"due", 77}}),
     task({{"due", 77}, {"notes", "mine"}}), false, false},
    {"notes removed here, changed elsewhere", kBase, kBase.withNotes(std::nullopt),
     kBase.withNotes("theirs"), kBase.withNotes("theirs"), true, false},
    {"notes removed here only", kBase, kBase.withNotes(std::nullopt), kBase,
     kBase.withNotes(std::nullopt), false, false},
    {"checked off on both at different times", kBase, kBase.withCompleted(10),
     kBase.withCompleted(20), kBase.withCompleted(20), false, false},
    {"checked off here, renamed elsewhere", kBase, kBase.withCompleted(10),
     kBase.withName("Theirs"), kBase.withCompleted(10).withName("Theirs"), false, false},
    {"reopened here, checked off again elsewhere", kBase.withCompleted(10), kBase,
     kBase.withCompleted(20), kBase.withCompleted(20), true, false},
    {"priority none and 1.5 are different changes", task({}, "Task", std::nullopt, 1.5),
     task({}, "Task", std::nullopt, 3.0), task({}, "Task", std::nullopt, std::nullopt),
     task({}, "Task", std::nullopt, std::nullopt), true, false},
    {"both started a follow-up", kBase, kBase.withNext(2001), kBase.withNext(3001),
     kBase.withNext(3001), false, true},
    {"only this device started a follow-up", kBase, kBase.withNext(2001), kBase.withName("T"),
     kBase.withNext(2001).withName("T"), false, false},
    {"deleted elsewhere, changed here", kBase, kBase.withName("Mine"), kBase.withDeleted(),
     kBase.withDeleted(), true, false},
    {"deleted on both", kBase, kBase.withDeleted(), kBase.withDeleted(), kBase.withDeleted(), false,
     false},
    {"deleted elsewhere after a follow-up here", kBase, kBase.withNext(2001), kBase.withDeleted(),
     kBase.withDeleted(), true, true},
    {"deleted here, changed elsewhere", kBase, kBase.withDeleted(), kBase.withName("Theirs"),
     kBase.withName("Theirs"), true, false},
    {"checked off and deleted here, changed elsewhere", kBase,
     kBase.withCompleted(10).withNext(2001).withDeleted(), kBase.withName("Theirs"),
     kBase.withName("Theirs").withNext(2001), true, false},
    {"checked off and deleted here, checked off elsewhere", kBase,
     kBase.withCompleted(10).withNext(2001).withDeleted(), kBase.withCompleted(20).withNext(3001),
     kBase.withCompleted(20).withNext(3001), true, true},
    {"brought back here from a deletion that stands elsewhere", kBase.withDeleted(),
     kBase.withName("Back"), kBase.withDeleted(), kBase.withName("Back"), false, false},
    {"brought back here and elsewhere", kBase.withDeleted(), kBase.withName("Mine"),
     kBase.withName("Theirs"), kBase.withName("Theirs"), true, false},
    {"deleted again here after a deletion", kBase.withDeleted(), kBase.withDeleted(),
     kBase.withDeleted(), kBase.withDeleted(), false, false},
};

TEST(MergeTask, MergesMemberByMemberAndFieldByField) {
    for (const MergeCase& c : kMergeCases) {
        SCOPED_TRACE(c.what);
        const Merged merged = mergeTask(c.base, c.mine, c.theirs);
        // `sameContent` takes no priority and 1.5 as equal, so in the case about those two values
        // it is the `overwritten` flag that shows the removal counted as a change.
        EXPECT_TRUE(sameContent(merged.current, c.expected))
            << merged.current.toJson().dump() << " instead of " << c.expected.toJson().dump();
        EXPECT_EQ(merged.current.deleted(), c.expected.deleted());
        EXPECT_EQ(merged.overwritten, c.overwritten);
        EXPECT_EQ(merged.dropFollowers, c.dropFollowers);
    }
}

TEST(MergeTask, KeepsTheServersIdentityAndAFieldOrderOfBaseMineTheirs) {
    // Each side adds a key of its own, and theirs alone changes `b` from 1 to 2. Mine lists its
    // keys in another order but keeps their values, which isn't a change, so nothing is
    // overwritten.
    const Task base(1000, "list", "Task", 5, std::nullopt, std::nullopt, {{"a", 1}, {"b", 1}});
    const Task mine(1000, "list", "Task", 5, std::nullopt, std::nullopt,
                    {{"c", 1}, {"b", 1}, {"a", 1}});
    const Task theirs(1000, "list", "Task", 9, std::nullopt, std::nullopt,
                      {{"d", 1}, {"a", 1}, {"b", 2}});
    const Merged merged = mergeTask(base, mine, theirs);
    // Text is compared because the order counts: first the base's keys a and b, then c from mine,
    // then d from theirs, whatever order the two sides used themselves.
    EXPECT_EQ(merged.current.fields().dump(), R"({"a":1,"b":2,"c":1,"d":1})");
    // The stamp is theirs (9), not the 5 that base and mine share.
    EXPECT_EQ(merged.current.modified(), 9);
    EXPECT_EQ(merged.current.created(), 1000);
    EXPECT_EQ(merged.current.listId(), "list");
    EXPECT_FALSE(merged.overwritten);

    // A task brought back here from a deletion that still stands there takes its content whole
    // from mine, with the keys in mine's own order c, b, a. The stamp still comes from theirs.
    const Merged back = mergeTask(base.withDeleted(), mine, theirs.withDeleted());
    EXPECT_EQ(back.current.modified(), 9);
    EXPECT_EQ(back.current.fields().dump(), mine.fields().dump());
}

}  // namespace
}  // namespace velmora
