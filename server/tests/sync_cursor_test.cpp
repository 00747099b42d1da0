// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>

#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

using SyncCursorTest = ServerTest;

// Checks what the sync request answers with and without a cursor. A test changes tasks, lists or
// preferences through the API, keeps an earlier answer, and passes its version back through since,
// so that the next answer shows what happened in between. Tasks are told apart by small "created"
// numbers such as 1, 2 and 3, which createdOf collects for comparison. Each test runs once per
// store with a new server and an empty database, so the same account names can be used again.
constexpr std::int64_t day = 86'400'000;

std::int64_t nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Version 42 becomes "?since=42"; further parameters can follow with "&", as the history test
// does.
std::string since(const Json& answer) {
    return "?since=" + std::to_string(answer["version"].get<std::int64_t>());
}

// Sorting makes the comparison independent of the order of the answer. Duplicates are kept, so a
// task sent twice would fail a test.
std::vector<std::int64_t> createdOf(const Json& tasks) {
    std::vector<std::int64_t> ids;
    for (const auto& task : tasks) {
        ids.push_back(task["created"]);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_P(SyncCursorTest, FullAnswerHoldsEverythingLiveAndNoTombstones) {
    const auto ann = signUp("ann");
    const auto stored = push(ann, Json::array({taskJson(ann.defaultListId, 1, "keep"),
                                               taskJson(ann.defaultListId, 2, "drop")}));
    // A deletion is pushed like any other change: the same task with the modified stamp the server
    // gave it, and "deleted" set. Using stored[1] for task 2 relies on the reply keeping the order
    // of the push.
    auto tombstone = taskJson(ann.defaultListId, 2, "drop", stored[1]["modified"]);
    tombstone["deleted"] = true;
    push(ann, Json::array({tombstone}));

    const auto answer = sync(ann);
    std::vector<std::string> keys;
    for (const auto& [key, value] : answer.items()) {
        keys.push_back(key);
    }
    // Comparing vectors fixes the order of the members as well as their names, and an additional
    // member fails the test too.
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "full", "defaultListId", "lists", "tasks",
                                              "removedListIds", "preferences"}));
    EXPECT_TRUE(answer["full"].get<bool>());
    EXPECT_EQ(answer["defaultListId"], ann.defaultListId);
    EXPECT_EQ(answer["lists"].size(), 1u);
    ASSERT_EQ(answer["tasks"].size(), 1u);
    EXPECT_EQ(answer["tasks"][0], stored[0]);
    EXPECT_EQ(answer["removedListIds"], Json::array());
    EXPECT_EQ(answer["preferences"], Json::object());
}

TEST_P(SyncCursorTest, ChangesAfterTheCursorOnly) {
    const auto ann = signUp("ann");
    const auto first = push(ann, Json::array({taskJson(ann.defaultListId, 1, "old"),
                                              taskJson(ann.defaultListId, 2, "doomed")}));
    const auto before = sync(ann);

    auto tombstone = taskJson(ann.defaultListId, 2, "doomed", first[1]["modified"]);
    tombstone["deleted"] = true;
    push(ann, Json::array({taskJson(ann.defaultListId, 3, "new"), tombstone}));

    const auto answer = sync(ann, since(before));
    EXPECT_FALSE(answer["full"].get<bool>());
    EXPECT_EQ(answer["defaultListId"], ann.defaultListId);
    // Tasks in the default list changed, but the list itself did not, so it is not sent.
    EXPECT_EQ(answer["lists"], Json::array());
    EXPECT_EQ(createdOf(answer["tasks"]), (std::vector<std::int64_t>{2, 3}));
    EXPECT_TRUE(findBy(answer["tasks"], "created", 2)["deleted"].get<bool>());
    EXPECT_EQ(answer["removedListIds"], Json::array());
    // Null says that nothing changed since the cursor, unlike the empty object in a full answer.
    EXPECT_TRUE(answer["preferences"].is_null());
    EXPECT_GT(answer["version"].get<std::int64_t>(), before["version"].get<std::int64_t>());

    // Asking again from the newest version brings nothing and leaves the version where it was, so
    // reading does not move the counter.
    const auto quiet = sync(ann, since(answer));
    EXPECT_FALSE(quiet["full"].get<bool>());
    EXPECT_EQ(quiet["tasks"], Json::array());
    EXPECT_EQ(quiet["version"], answer["version"]);
}

TEST_P(SyncCursorTest, OneCounterStampsTasksListsAndAnswers) {
    const auto ann = signUp("ann");
    const auto stored = push(ann, Json::array({taskJson(ann.defaultListId, 1, "a")}));
    // The version of an answer equals the newest stamp given out, here the task's and below the
    // list's. That is what lets a single cursor cover both kinds of change.
    EXPECT_EQ(sync(ann)["version"], stored[0]["modified"]);
    const auto list = createList(ann, "Work");
    EXPECT_GT(list["version"].get<std::int64_t>(), stored[0]["modified"].get<std::int64_t>());
    EXPECT_EQ(sync(ann)["version"], list["version"]);
}

TEST_P(SyncCursorTest, CursorsTheServerCannotServeGetAFullAnswer) {
    const auto ann = signUp("ann");
    push(ann, Json::array({taskJson(ann.defaultListId, 1, "a")}));
    const auto version = sync(ann)["version"].get<std::int64_t>();
    // These lie just ahead of the newest version, far ahead of it, and below zero. The newest
    // version itself is still a valid cursor, as the quiet sync in ChangesAfterTheCursorOnly
    // shows.
    for (const auto cursor : {version + 1, version + 1000, std::int64_t{-1}}) {
        const auto answer = sync(ann, "?since=" + std::to_string(cursor));
        EXPECT_TRUE(answer["full"].get<bool>()) << cursor;
        EXPECT_EQ(answer["tasks"].size(), 1u);
        EXPECT_EQ(answer["preferences"], Json::object());
    }
}

TEST_P(SyncCursorTest, HistoryLeavesOutTasksCompletedLongAgo) {
    const auto ann = signUp("ann");
    const auto now = nowMillis();
    auto recent = taskJson(ann.defaultListId, 2, "done lately");
    recent["completed"] = now - 10 * day;
    auto old = taskJson(ann.defaultListId, 3, "done long ago");
    old["completed"] = now - 400 * day;
    // Taken before the push, so all three tasks are newer than this cursor; where task 3 is
    // missing below, its completion date is the reason.
    const auto before = sync(ann);
    const auto stored =
        push(ann, Json::array({taskJson(ann.defaultListId, 1, "open"), recent, old}));

    // Task 1 is open and appears whatever the history. Task 2, completed 10 days ago, drops out at
    // history=5, and task 3, at 400 days, needs history=500. Without the parameter the limit must
    // lie somewhere between 10 and 400 days.
    const std::pair<std::string, std::vector<std::int64_t>> cases[] = {
        {"", {1, 2}},
        {"?history=500", {1, 2, 3}},
        {"?history=5", {1}},
        {since(before), {1, 2}},
        {since(before) + "&history=500", {1, 2, 3}},
    };
    for (const auto& [query, expected] : cases) {
        EXPECT_EQ(createdOf(sync(ann, query)["tasks"]), expected) << query;
    }

    // A deletion still reaches every device, however old the task.
    const auto beforeDelete = sync(ann);
    // The copy keeps the completion date of 400 days ago and the sync below asks for no longer
    // history, so task 3 can appear only because it is a deletion.
    auto tombstone = old;
    tombstone["baseModified"] = stored[2]["modified"];
    tombstone["deleted"] = true;
    push(ann, Json::array({tombstone}));
    EXPECT_EQ(createdOf(sync(ann, since(beforeDelete))["tasks"]), (std::vector<std::int64_t>{3}));
}

TEST_P(SyncCursorTest, GainedListsComeWholeAndLostListsAreNamed) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const auto list = createList(ann, "Shared");
    const std::string listId = list["id"];
    push(ann, Json::array({taskJson(listId, 1, "a"), taskJson(listId, 2, "b")}));

    // Bob's cursor is newer than tasks 1 and 2, yet both must come once he gains the list.
    const auto start = sync(bob);
    share(ann, listId, "bob@example.com");
    const auto gained = sync(bob, since(start));
    ASSERT_EQ(gained["lists"].size(), 1u);
    EXPECT_EQ(gained["lists"][0]["role"], "editor");
    EXPECT_EQ(createdOf(gained["tasks"]), (std::vector<std::int64_t>{1, 2}));

    const auto shared = sync(bob);
    ASSERT_EQ(client(ann).del("/v1/todo/lists/" + listId + "/members/" + bob.userId).status, 204);
    const auto lost = sync(bob, since(shared));
    // A lost list is reported by its id alone; its tasks are not sent as deletions.
    EXPECT_EQ(lost["removedListIds"], Json::array({listId}));
    EXPECT_EQ(lost["lists"], Json::array());
    EXPECT_EQ(lost["tasks"], Json::array());

    // Shared again: the list is both removed and present, so the device reloads its tasks.
    share(ann, listId, "bob@example.com");
    // The cursor dates from before the removal, so this answer spans both the loss and the new
    // share.
    const auto back = sync(bob, since(shared));
    EXPECT_EQ(back["removedListIds"], Json::array({listId}));
    EXPECT_EQ(back["lists"].size(), 1u);
    EXPECT_EQ(createdOf(back["tasks"]), (std::vector<std::int64_t>{1, 2}));

    const auto beforeDelete = sync(ann);
    const auto version = client(ann).get("/v1/todo/lists/" + listId).body["version"];
    ASSERT_EQ(client(ann).del("/v1/todo/lists/" + listId + "?version=" + to_string(version)).status,
              204);
    for (const auto& account : {ann, bob}) {
        // Ann's cursor is used for Bob too, so versions are taken to be comparable between
        // accounts. The one list left to each below is their own default list.
        const auto answer = sync(account, since(beforeDelete));
        EXPECT_EQ(answer["removedListIds"], Json::array({listId}));
        EXPECT_EQ(sync(account)["lists"].size(), 1u);
    }
}

// A device that made a list knows the tasks it sent there before its cursor reaches the list, so
// a deletion after the cursor must reach it too; older tombstones it cannot know stay out.
TEST_P(SyncCursorTest, AListGainedAfterTheCursorBringsTheDeletionsMadeAfterIt) {
    const auto ann = signUp("ann");
    const auto list = createList(ann, "Garden");
    const std::string listId = list["id"];
    const auto stored = push(ann, Json::array({taskJson(listId, 1, "old"), taskJson(listId, 2, "a"),
                                               taskJson(listId, 3, "b")}));
    // Task 1 is deleted before Bob's cursor is taken and task 3 after it, which is the difference
    // under test.
    auto old = taskJson(listId, 1, "old", stored[0]["modified"]);
    old["deleted"] = true;
    push(ann, Json::array({old}));
    const auto bob = signUp("bob");
    const auto start = sync(bob);
    share(ann, listId, "bob@example.com");
    auto doomed = taskJson(listId, 3, "b", stored[2]["modified"]);
    doomed["deleted"] = true;
    push(ann, Json::array({doomed}));

    const auto gained = sync(bob, since(start));
    EXPECT_EQ(createdOf(gained["tasks"]), (std::vector<std::int64_t>{2, 3}));
    for (const auto& task : gained["tasks"]) {
        // A live task may lack the "deleted" member, which counts as false here. The equality
        // holds only if task 3 is deleted and task 2 is not.
        EXPECT_EQ(task.value("deleted", false), task["created"] == 3) << task.dump();
    }
}

TEST_P(SyncCursorTest, ListChangesReachEveryMember) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const std::string path = "/v1/todo/lists/" + createList(ann, "Shared")["id"].get<std::string>();
    share(ann, path.substr(path.rfind('/') + 1), "bob@example.com");
    const auto start = sync(bob);
    const auto version = client(ann).get(path).body["version"];
    ASSERT_EQ(client(ann).patch(path, Json{{"name", "Renamed"}, {"version", version}}).status, 200);

    const auto answer = sync(bob, since(start));
    ASSERT_EQ(answer["lists"].size(), 1u);
    EXPECT_EQ(answer["lists"][0]["name"], "Renamed");
    // The role is the reader's own: Bob stays an editor although the owner made the change.
    EXPECT_EQ(answer["lists"][0]["role"], "editor");
}

TEST_P(SyncCursorTest, PreferencesComeOnlyWhenChanged) {
    const auto ann = signUp("ann");
    const auto start = sync(ann);
    ASSERT_EQ(client(ann).patch("/v1/todo/preferences", Json{{"historydays", 30}}).status, 200);
    const auto changed = sync(ann, since(start));
    EXPECT_EQ(changed["preferences"], (Json{{"historydays", 30}}));
    // The version of the previous answer already covers the preference change, so it is not sent
    // twice.
    EXPECT_TRUE(sync(ann, since(changed))["preferences"].is_null());
}

TEST_P(SyncCursorTest, CursorsOlderThanTheRetainedHistoryGetAFullAnswer) {
    const auto ann = signUp("ann");
    const auto stored = push(ann, Json::array({taskJson(ann.defaultListId, 1, "gone")}));
    const auto old = sync(ann);
    auto tombstone = taskJson(ann.defaultListId, 1, "gone", stored[0]["modified"]);
    tombstone["deleted"] = true;
    push(ann, Json::array({tombstone}));
    const auto recent = sync(ann);
    ASSERT_EQ(server.stop(), 0);
    // Setting the times to 0 makes the deletion look as old as the epoch, while the version
    // numbers stay as they were. The server is stopped first and a second one is started on the
    // same data.
    execSql(
        server.databasePath(),
        "UPDATE tasks SET changed_at = 0 WHERE deleted = true; UPDATE lost_lists SET lost_at = 0;");

    ServerProcess restarted(server.databasePath());
    ApiClient c(restarted.port(), ann.token);
    // The old cursor predates a deletion that can no longer be reported, so only a full answer is
    // correct. The recent cursor was taken after that deletion and misses nothing.
    EXPECT_TRUE(c.get("/v1/todo/sync" + since(old)).body["full"].get<bool>());
    EXPECT_FALSE(c.get("/v1/todo/sync" + since(recent)).body["full"].get<bool>());
    // The pruned tombstone is gone: a change based on it is a conflict with nothing current.
    const auto reply = c.post(
        "/v1/todo/changes",
        Json{{"tasks", Json::array({taskJson(ann.defaultListId, 1, "gone", recent["version"])})}});
    EXPECT_EQ(reply.status, 409);
    EXPECT_TRUE(reply.body["error"]["conflicts"][0]["current"].is_null());
}

INSTANTIATE_TEST_SUITE_P(Stores, SyncCursorTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
