// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/preferences/preferences.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

// Checks how stored preferences are read and how patches change them. One table feeds raw values
// to the getters and expects either the value or its default; the other sends the same base and
// patch through both patch functions. The last test ties these together: applying a combined patch
// must give the same result as applying its two parts in turn.
struct ReadCase {
    const char* what;
    Json values;
    int historyDays;
    int reminderTime;
};

// The two values are judged separately, so a bad one does not spoil the other. The accepted ranges
// are 1 to 36500 days and 0 to 2359 for the time: 36500 and 0 are kept, 36501 and 2400 fall back.
// 975 is within range but fails on its 75 minutes, and 930.5 reads as 930.
const ReadCase kReadCases[] = {
    {"nothing stored", Json::object(), 365, 900},
    {"usable values", {{"historydays", 30}, {"notify", {{"time", 2359}}}}, 30, 2359},
    {"text numbers", {{"historydays", " 30 "}, {"notify", {{"time", "745"}}}}, 30, 745},
    {"decimals are floored", {{"historydays", 30.9}, {"notify", {{"time", 930.5}}}}, 30, 930},
    {"zero days, minutes past 59", {{"historydays", 0}, {"notify", {{"time", 975}}}}, 365, 900},
    {"too many days, negative time",
     {{"historydays", 40000}, {"notify", {{"time", -5}}}},
     365,
     900},
    {"words", {{"historydays", "many"}, {"notify", {{"time", "nine"}}}}, 365, 900},
    {"the limits", {{"historydays", 36500}, {"notify", {{"time", 0}}}}, 36500, 0},
    {"just past the limits", {{"historydays", 36501}, {"notify", {{"time", 2400}}}}, 365, 900},
    {"notify is not an object", {{"notify", 930}}, 365, 900},
    {"not finite", {{"historydays", std::numeric_limits<double>::infinity()}}, 365, 900},
};

TEST(Preferences, ReadsEachValueWithinItsLimitsOrAsItsDefault) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        const Preferences preferences(c.values);
        EXPECT_EQ(preferences.historyDays(), c.historyDays);
        EXPECT_EQ(preferences.reminderTime(), c.reminderTime);
    }
}

TEST(Preferences, DateStyleIsTheStyleWithTheStoredKey) {
    EXPECT_EQ(Preferences(Json{{"dateformat", "yy-mm-dd D"}}).dateStyle(), DateStyle::iso);
    EXPECT_EQ(Preferences(Json{{"dateformat", "D, M d, yy"}}).dateStyle(),
              DateStyle::monthNameDayYear);
    EXPECT_EQ(Preferences(Json{{"dateformat", "dd.mm.yy"}}).dateStyle(), std::nullopt);
    // A value that is not a string reads as no style, just like an unknown key.
    EXPECT_EQ(Preferences(Json{{"dateformat", 3}}).dateStyle(), std::nullopt);
    EXPECT_EQ(Preferences().dateStyle(), std::nullopt);
}

TEST(Preferences, AnythingButAnObjectReadsAsEmpty) {
    // The array is dropped on construction, so values() returns an object whatever was passed in.
    EXPECT_EQ(Preferences(Json::array({1, 2})).values(), Json::object());
    EXPECT_EQ(Preferences(nullptr).historyDays(), 365);
}

// The results `applied` and `combined` differ only in rows whose patch holds a null.
struct PatchCase {
    const char* what;
    Json base;
    Json patch;
    Json applied;
    Json combined;
};

// Key order in the expected objects counts. A null for a present key keeps that key's place,
// giving dateformat before x, while a null for a missing key is appended after x.
const PatchCase kPatchCases[] = {
    {"a new key is added at the end",
     {{"historydays", 30}},
     {{"dateformat", "iso"}},
     {{"historydays", 30}, {"dateformat", "iso"}},
     {{"historydays", 30}, {"dateformat", "iso"}}},
    {"a value is replaced in place",
     {{"historydays", 30}, {"x", 1}},
     {{"historydays", 60}},
     {{"historydays", 60}, {"x", 1}},
     {{"historydays", 60}, {"x", 1}}},
    {"null removes when applied and stays when combined",
     {{"dateformat", "iso"}, {"x", 1}},
     {{"dateformat", nullptr}},
     {{"x", 1}},
     {{"dateformat", nullptr}, {"x", 1}}},
    {"null for a missing key",
     {{"x", 1}},
     {{"dateformat", nullptr}},
     {{"x", 1}},
     {{"x", 1}, {"dateformat", nullptr}}},
    {"notify is merged one level down",
     {{"notify", {{"time", 900}, {"sound", "bell"}}}},
     {{"notify", {{"time", 730}}}},
     {{"notify", {{"time", 730}, {"sound", "bell"}}}},
     {{"notify", {{"time", 730}, {"sound", "bell"}}}}},
    {"null inside notify",
     {{"notify", {{"time", 900}, {"sound", "bell"}}}},
     {{"notify", {{"sound", nullptr}}}},
     {{"notify", {{"time", 900}}}},
     {{"notify", {{"time", 900}, {"sound", nullptr}}}}},
    {"notify over a value that is not an object",
     {{"notify", 5}},
     {{"notify", {{"time", 730}}}},
     {{"notify", {{"time", 730}}}},
     {{"notify", {{"time", 730}}}}},
    {"other objects are replaced whole",
     {{"view", {{"a", 1}, {"b", 2}}}},
     {{"view", {{"a", 3}}}},
     {{"view", {{"a", 3}}}},
     {{"view", {{"a", 3}}}}},
    {"a patch that is not an object changes nothing",
     {{"x", 1}},
     Json::array({1}),
     {{"x", 1}},
     {{"x", 1}}},
};

TEST(Preferences, PatchesAreAppliedAndCombined) {
    for (const PatchCase& c : kPatchCases) {
        SCOPED_TRACE(c.what);
        const Json applied = applyPatch(c.base, c.patch);
        const Json combined = combinePatches(c.base, c.patch);
        // Comparing the written text makes a wrong key order fail as well as a wrong value.
        EXPECT_EQ(applied.dump(), c.applied.dump());
        EXPECT_EQ(combined.dump(), c.combined.dump());
    }
}

TEST(Preferences, CombinedPatchHasTheEffectOfBothInTurn) {
    const Json stored = {{"dateformat", "iso"}, {"notify", {{"time", 900}, {"sound", "bell"}}}};
    const Json earlier = {{"dateformat", "D m/d/yy"}, {"notify", {{"time", 730}}}};
    // Leaves out "notify", so the earlier patch's time of 730 has to come through the combination
    // unchanged.
    const Json later = {{"dateformat", nullptr}, {"historydays", 30}};
    const Json combined = combinePatches(earlier, later);
    EXPECT_EQ(
        combined.dump(),
        Json({{"dateformat", nullptr}, {"notify", {{"time", 730}}}, {"historydays", 30}}).dump());
    // Both sides end with time 730, sound "bell" and 30 history days. The sound comes from the
    // stored object alone, so "notify" must be merged here and not replaced.
    EXPECT_EQ(applyPatch(stored, combined), applyPatch(applyPatch(stored, earlier), later));
    // Had combining erased the key instead of keeping its null, the stored "iso" would still be
    // there.
    EXPECT_FALSE(applyPatch(stored, combined).contains("dateformat"));
}

}  // namespace
}  // namespace velmora
