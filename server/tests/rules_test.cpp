// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "server/api_error.h"
#include "server/json/json_body.h"
#include "server/rules/preference_rules.h"
#include "server/rules/sync_rules.h"
#include "server/rules/task_rules.h"
#include "server/rules/text_rules.h"

namespace velmora::server {
namespace {

// Checks the server's rule functions directly: plain values go in, and a result, an ApiError or a
// JsonSyntaxError comes out. storedTask builds a small task for the conflict and history cases,
// where only the modification stamp and the deleted flag vary. Limits are tested on both sides of
// the boundary, so a limit that moves by one breaks a case. The text cases spell out UTF-8 bytes,
// because the expected counts and ranges depend on the encoding.
Task storedTask(std::int64_t modified, bool deleted = false) {
    Task task;
    task.listId = "l";
    task.created = 1;
    task.modified = modified;
    task.deleted = deleted;
    return task;
}

TEST(TaskRules, ConflictsAreChangesFromAnotherVersion) {
    struct Case {
        std::optional<Task> stored;
        std::optional<std::int64_t> base;
        bool conflict;
    };
    // A base is the version that the change was made from. With nothing stored, a base of 5
    // conflicts because that version is not there, while no base means a new task. A deleted task
    // is compared like a live one: base 5 matches, and a missing base conflicts.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},
        {std::nullopt, 5, true},
        {storedTask(5), 5, false},
        {storedTask(5), 4, true},
        {storedTask(5), std::nullopt, true},
        {storedTask(5, true), 5, false},
        {storedTask(5, true), std::nullopt, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isConflict(c.stored, c.base), c.conflict);
    }
}

TEST(TaskRules, MovedTasksTakeTheNextFreeId) {
    const std::set<std::int64_t> taken{5, 6, 8};
    auto isTaken = [&](std::int64_t id) { return taken.count(id) > 0; };
    // A free id comes back unchanged. From 5 the search passes 5 and 6 and stops at 7, so the
    // taken 8 is not reached.
    EXPECT_EQ(nextFreeCreated(4, isTaken), 4);
    EXPECT_EQ(nextFreeCreated(5, isTaken), 7);
    EXPECT_EQ(nextFreeCreated(8, isTaken), 9);
    // There is no id after the largest 64-bit value, and adding one to it would be signed
    // overflow, so a search that finds everything taken has to end in an error.
    EXPECT_THROW(
        nextFreeCreated(std::numeric_limits<std::int64_t>::max(), [](auto) { return true; }),
        ApiError);
}

TEST(SyncRules, CursorsAreServedBetweenTheFloorAndTheCounter) {
    // Without a cursor there is nothing to continue from. Both ends of the range are included:
    // with floor 0 and counter 10, 0 and 10 are served and 11 is not; with floor 4, 3 is too old
    // and 4 is served.
    EXPECT_FALSE(canServeSince(std::nullopt, 0, 10));
    EXPECT_TRUE(canServeSince(0, 0, 10));
    EXPECT_TRUE(canServeSince(10, 0, 10));
    EXPECT_FALSE(canServeSince(11, 0, 10));
    EXPECT_FALSE(canServeSince(3, 4, 10));
    EXPECT_TRUE(canServeSince(4, 4, 10));
    EXPECT_FALSE(canServeSince(-1, 0, 10));
}

TEST(SyncRules, HistoryKeepsOpenRecentAndDeletedTasks) {
    const std::int64_t now = 1'000 * dayMillis;
    const auto cutoff = historyCutoff(now, 30);
    EXPECT_EQ(cutoff, now - 30 * dayMillis);
    auto task = storedTask(1);
    // The task has no completion time yet, so it stays although its modification stamp of 1 is far
    // older than the cutoff.
    EXPECT_TRUE(withinHistory(task, cutoff));
    task.completed = cutoff;
    EXPECT_TRUE(withinHistory(task, cutoff));
    // The cutoff itself still counts as recent; one millisecond earlier falls out.
    task.completed = cutoff - 1;
    EXPECT_FALSE(withinHistory(task, cutoff));
    // Deletion outweighs age: the completion time that was just refused now passes.
    task.deleted = true;
    EXPECT_TRUE(withinHistory(task, cutoff));
    // Absurd lengths are clamped rather than overflowing.
    EXPECT_LT(historyCutoff(now, std::numeric_limits<std::int64_t>::max()), now);
}

TEST(PreferenceRules, NullRemovesAndNotifyMergesOneLevel) {
    const Json stored{
        {"historydays", 30}, {"notify", {{"time", 900}, {"sound", true}}}, {"x", {{"a", 1}}}};
    // The null removes historydays. Inside notify the patch is merged key by key, so time goes
    // from 900 to 1000 and sound disappears. Merging stops there: x is replaced whole and loses
    // its a.
    const auto merged =
        mergePreferences(stored, Json{{"historydays", nullptr},
                                      {"notify", {{"time", 1000}, {"sound", nullptr}}},
                                      {"x", {{"b", 2}}},
                                      {"new", "v"}});
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(merged, (Json{{"notify", {{"time", 1000}}}, {"x", {{"b", 2}}}, {"new", "v"}}));
    // A stored notify that is not an object cannot be merged into, so the new object takes its
    // place.
    EXPECT_EQ(mergePreferences(Json{{"notify", 3}}, Json{{"notify", {{"time", 1}}}}),
              (Json{{"notify", {{"time", 1}}}}));
    EXPECT_THROW(checkPreferences(Json::array()), ApiError);
    // The value alone is as long as the limit; the key, quotes and braces take the JSON text past
    // it.
    EXPECT_THROW(checkPreferences(Json{{"k", std::string(maxPreferencesBytes, 'x')}}), ApiError);
}

TEST(TextRules, LengthsCountAsClientsCount) {
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("\xC3\xA9"), 1u);          // é
    EXPECT_EQ(utf16Length("\xE2\x82\xAC"), 1u);      // €
    // Four UTF-8 bytes hold one code point, which UTF-16 writes as a surrogate pair: length 2
    // here, but a code point count of 1 below.
    EXPECT_EQ(utf16Length("\xF0\x9F\x98\x80"), 2u);  // an emoji outside the basic plane
    EXPECT_EQ(codePointCount("\xF0\x9F\x98\x80"), 1u);
}

TEST(TextRules, AddressesAreTrimmedLowerCasedAndChecked) {
    EXPECT_EQ(normaliseEmail("  Ann.Smith@Example.COM\t"), "ann.smith@example.com");
    for (const char* bad : {"", "ann", "@x", "ann@", "a b@c", "a\x01@b"}) {
        EXPECT_THROW(checkEmail(bad), ApiError) << bad;
    }
    EXPECT_NO_THROW(checkEmail("ann@example.com"));
    // The check also returns the trimmed name. A name of spaces only is empty after trimming and
    // is refused.
    EXPECT_EQ(checkListName("  Work  "), "Work");
    EXPECT_THROW(checkListName("   "), ApiError);
}

TEST(TextRules, NamesHoldNoControlOrDirectionCharacters) {
    struct Case {
        std::string text;
        bool control;
        bool direction;
    };
    // The text with a NUL gives its length of 3, since a plain literal would be cut at the NUL. A
    // hex escape takes in every hex digit after it, so the letter that follows one in a new row
    // must not be a to f.
    const Case cases[] = {
        {"Buy milk", false, false},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", false, false},  // été € emoji
        {"\xE2\x80\x8F", false, false},  // a right-to-left mark is allowed
        {std::string("a\0b", 3), true, false},
        {"tab\there", true, false},
        {"line\nbreak", true, false},
        {"bell\x07", true, false},
        {"del\x7F", true, false},
        {"next line \xC2\x85", true, false},               // U+0085, a C1 control
        {"csi \xC2\x9B", true, false},                     // U+009B
        {"nbsp \xC2\xA0", false, false},                   // U+00A0 is no control
        {"evil\xE2\x80\xAEtxt.exe", false, true},          // U+202E right-to-left override
        {"\xE2\x80\xAA", false, true},                     // U+202A
        {"\xE2\x81\xA6isolate\xE2\x81\xA9", false, true},  // U+2066 .. U+2069
        {"\xE2\x81\xA5", false, false},                    // U+2065, unassigned, not an isolate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasControlCharacter(c.text), c.control) << c.text;
        EXPECT_EQ(hasDirectionControl(c.text), c.direction) << c.text;
        EXPECT_EQ(isPlainName(c.text), !c.control && !c.direction) << c.text;
    }
    // The second argument lists control characters to let through. The carriage return is not
    // among them and is still found.
    EXPECT_FALSE(hasControlCharacter("notes\twith\nlines", "\t\n"));
    EXPECT_TRUE(hasControlCharacter("carriage\rreturn", "\t\n"));
}

TEST(JsonBody, ReadsLinearlyKeepsOrderAndLimitsDepth) {
    // For a repeated key the last value wins but the first position stays: b becomes 3 and still
    // comes before a.
    const auto value = parseJson(R"({"b":1,"a":2,"b":3})");
    EXPECT_EQ(value.dump(), R"({"b":3,"a":2})");
    // Depth 64 is the deepest accepted; 64 opening and 64 closing brackets make the 128
    // characters.
    EXPECT_EQ(parseJson(std::string(64, '[') + std::string(64, ']')).dump().size(), 128u);
    EXPECT_THROW(parseJson(std::string(65, '[') + std::string(65, ']')), JsonSyntaxError);
    // Among these are a number too large for a double, half of a surrogate pair, a byte that is
    // not valid UTF-8, and text after a complete value.
    for (const char* bad : {"", "{", "[1,]", "1e999", "\"\\ud800\"", "\"\xff\"", "{} x"}) {
        EXPECT_THROW(parseJson(bad), JsonSyntaxError) << bad;
    }
}

}  // namespace
}  // namespace velmora::server
