// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/base/errors.h"
#include "todo/features/todo_api/todo_changes.h"
#include "todo/features/todo_api/todo_list.h"
#include "todo/features/todo_api/todo_member.h"

namespace velmora {
namespace {

TEST(TodoListTest, ReadsAndWritesItsJsonForm) {
    const TodoList list = TodoList::fromJson(
        Json::parse(R"({"id":"l1","name":"Home","role":"owner","version":12,"extra":true})"));
    EXPECT_EQ(list,
              TodoList(QStringLiteral("l1"), QStringLiteral("Home"), QStringLiteral("owner"), 12));
    EXPECT_EQ(dumpJson(list.toJson()), R"({"id":"l1","name":"Home","role":"owner","version":12})");
    EXPECT_EQ(TodoList::fromJson(list.toJson()), list);
}

// Absent and null both read as 0, and 7.9 loses its fraction. 9007199254740993 is 2^53 + 1, which
// a double can't hold, so reading integers through a double would give 9007199254740992 and fail
// that row. 1e300 is clamped to the largest qint64, where a plain cast would be undefined
// behaviour.
TEST(TodoListTest, VersionIsOptionalAndTakenAsAnInteger) {
    const struct {
        const char* json;
        qint64 version;
    } rows[] = {
        {R"({"id":"a","name":"n","role":"owner"})", 0},
        {R"({"id":"a","name":"n","role":"owner","version":null})", 0},
        {R"({"id":"a","name":"n","role":"owner","version":7.9})", 7},
        {R"({"id":"a","name":"n","role":"owner","version":9007199254740993})", 9007199254740993},
        {R"({"id":"a","name":"n","role":"owner","version":1e300})",
         std::numeric_limits<qint64>::max()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(TodoList::fromJson(Json::parse(row.json)).version(), row.version);
    }
}

// Unlike version, the members id, name and role have no default, so leaving one out throws. A
// version in quotes is not converted, and a root that is not an object is refused too.
TEST(TodoListTest, MissingOrWrongMembersAreTypeErrors) {
    for (const char* json :
         {R"({"name":"n","role":"owner"})", R"({"id":5,"name":"n","role":"o"})",
          R"({"id":"a","name":null,"role":"owner"})", R"({"id":"a","name":"n"})",
          R"({"id":"a","name":"n","role":"owner","version":"3"})", "[]", "null"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(TodoList::fromJson(Json::parse(json)), TypeError);
    }
}

// A role the code doesn't know, here "anything", may write but is not an owner; of these rows only
// "viewer" can't write.
TEST(TodoListTest, RoleDecidesOwnershipAndWriting) {
    const struct {
        const char* role;
        bool owner;
        bool write;
    } rows[] = {{"owner", true, true},
                {"editor", false, true},
                {"viewer", false, false},
                {"anything", false, true}};
    for (const auto& row : rows) {
        const TodoList list(QStringLiteral("a"), QStringLiteral("n"), QString::fromUtf8(row.role));
        EXPECT_EQ(list.isOwner(), row.owner) << row.role;
        EXPECT_EQ(list.canWrite(), row.write) << row.role;
    }
}

TEST(TodoMemberTest, ReadsWithOrWithoutADisplayName) {
    const TodoMember named = TodoMember::fromJson(Json::parse(
        R"({"userId":"u1","email":"a@example.com","role":"owner","displayName":"Ann"})"));
    EXPECT_EQ(named, TodoMember(QStringLiteral("u1"), QStringLiteral("a@example.com"),
                                QStringLiteral("owner"), QStringLiteral("Ann")));
    // A missing and a null display name must give the same nullopt, and the round trip has to keep
    // it whichever form toJson() writes.
    for (const char* json : {R"({"userId":"u2","email":"b@example.com","role":"editor"})",
                             R"({"userId":"u2","email":"b@example.com","role":"editor",)"
                             R"("displayName":null})"}) {
        SCOPED_TRACE(json);
        const TodoMember member = TodoMember::fromJson(Json::parse(json));
        EXPECT_EQ(member.displayName(), std::nullopt);
        EXPECT_EQ(TodoMember::fromJson(member.toJson()), member);
    }
}

// The display name may be missing or null, but a number in its place is still an error. The last
// row is a bare JSON string instead of an object.
TEST(TodoMemberTest, MissingOrWrongMembersAreTypeErrors) {
    for (const char* json :
         {R"({"email":"b@example.com","role":"editor"})",
          R"({"userId":"u","email":null,"role":"editor"})",
          R"({"userId":"u","email":"e","role":1})",
          R"({"userId":"u","email":"e","role":"editor","displayName":3})", R"("member")"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(TodoMember::fromJson(Json::parse(json)), TypeError);
    }
}

// Parses the text anew at each call, so a test can change or erase members without affecting
// another. The second task is a deleted one, which still arrives as a full entry with its own
// stamp.
Json changesJson() {
    return Json::parse(R"({
        "version": 41, "full": false, "defaultListId": "l1",
        "lists": [{"id": "l1", "name": "Todo", "role": "owner", "version": 3}],
        "tasks": [
            {"listId": "l1", "created": 1700000000000, "modified": 40, "completed": null,
             "priority": 1.5, "name": "Buy milk", "fields": {"notes": "2 l"}, "deleted": false},
            {"listId": "l1", "created": 1700000000001, "modified": 41, "completed": null,
             "priority": null, "name": "Gone", "fields": {}, "deleted": true}],
        "removedListIds": ["l9"],
        "preferences": {"historydays": 30}})");
}

TEST(TodoChangesTest, ReadsEveryMember) {
    const TodoChanges changes = TodoChanges::fromJson(changesJson());
    EXPECT_EQ(changes.version(), 41);
    EXPECT_FALSE(changes.full());
    EXPECT_EQ(changes.defaultListId(), QStringLiteral("l1"));
    // ASSERT stops the test here, because the indexing below would be out of range on an empty
    // list.
    ASSERT_EQ(changes.lists().size(), 1);
    EXPECT_EQ(changes.lists()[0].version(), 3);
    ASSERT_EQ(changes.tasks().size(), 2);
    EXPECT_EQ(changes.tasks()[0].name(), QStringLiteral("Buy milk"));
    EXPECT_EQ(changes.tasks()[0].modified(), 40);
    EXPECT_EQ(changes.tasks()[0].notes(), QStringLiteral("2 l"));
    EXPECT_TRUE(changes.tasks()[1].deleted());
    EXPECT_EQ(changes.removedListIds(), QStringList{QStringLiteral("l9")});
    EXPECT_EQ(changes.preferences(), Json::parse(R"({"historydays":30})"));
}

// Both forms give nullopt and neither throws, which sets preferences apart from the other members
// of the answer.
TEST(TodoChangesTest, NullOrMissingPreferencesMeanUnchanged) {
    Json json = changesJson();
    json["preferences"] = nullptr;
    EXPECT_EQ(TodoChanges::fromJson(json).preferences(), std::nullopt);
    json.erase("preferences");
    EXPECT_EQ(TodoChanges::fromJson(json).preferences(), std::nullopt);
}

TEST(TodoChangesTest, AMissingOrWrongMemberFailsTheWholeAnswer) {
    // The key "preferences" is not in this list because it may be missing.
    for (const char* key :
         {"version", "full", "defaultListId", "lists", "tasks", "removedListIds"}) {
        SCOPED_TRACE(key);
        Json json = changesJson();
        json.erase(key);
        EXPECT_THROW(TodoChanges::fromJson(json), TypeError);
    }
    // Each row replaces one member of an otherwise valid answer, so the throw must come from that
    // member. Faults further down count as well: one list without a role, or one number among the
    // removed ids, fails the whole answer.
    const struct {
        const char* key;
        Json value;
    } wrong[] = {
        {"version", "41"},
        {"full", 1},
        {"defaultListId", nullptr},
        {"lists", Json::object()},
        {"lists", Json::parse(R"([{"id":"x","name":"n"}])")},
        {"tasks", Json::parse(R"([{"created":1,"name":"no list id"}])")},
        {"tasks", Json::parse(R"(["task"])")},
        {"removedListIds", Json::parse(R"(["a", 5])")},
        {"preferences", Json::array()},
    };
    for (const auto& row : wrong) {
        // The inner parentheses are needed: they make a std::string first, while row.key + " = "
        // would try to add two char pointers.
        SCOPED_TRACE(row.key + (" = " + row.value.dump()));
        Json json = changesJson();
        json[row.key] = row.value;
        EXPECT_THROW(TodoChanges::fromJson(json), TypeError);
    }
    // A default-constructed Json is null.
    EXPECT_THROW(TodoChanges::fromJson(Json()), TypeError);
}

}  // namespace
}  // namespace velmora
