// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

using ChangesTest = ServerTest;

// Hands back the whole reply, so a test can read the status and error body of a refused push. The
// client is taken by value, so each call can be given a fresh one.
Reply pushReply(ApiClient c, const Json& tasks) {
    return c.post("/v1/todo/changes", Json{{"tasks", tasks}});
}

TEST_P(ChangesTest, StoredTasksComeBackInOrderWithANewStamp) {
    const auto ann = signUp("ann");
    auto rich = taskJson(ann.defaultListId, 20, "Call #mum");
    // The keys are deliberately out of alphabetical order and one value is nested. A store that
    // sorted them would put alpha first, and the text comparison further down would then fail.
    rich["fields"] =
        Json{{"zeta", 1}, {"due", 1700000000000}, {"repeat", {{"days", 7}}}, {"alpha", "x"}};
    rich["completed"] = 1700000001000;
    rich["priority"] = nullptr;
    // The ids go in as 20, then 10, so a reply sorted by id would swap them and fail the two
    // checks on created below.
    const auto stored = push(ann, Json::array({rich, taskJson(ann.defaultListId, 10, "second")}));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["created"], 20);
    EXPECT_EQ(stored[1]["created"], 10);
    // All tasks of one request share one stamp. Other tests rely on this when they read the stamp
    // of a single task only.
    EXPECT_EQ(stored[0]["modified"], stored[1]["modified"]);
    // Field maps keep their order: clients compare them as sent.
    EXPECT_EQ(stored[0]["fields"].dump(), rich["fields"].dump());
    EXPECT_EQ(stored[0]["completed"], rich["completed"]);
    EXPECT_TRUE(stored[0]["priority"].is_null());
    // baseModified belongs to the request: it names the version a change was made from, and must
    // not come back as part of the stored task.
    EXPECT_FALSE(stored[0].contains("baseModified"));

    // An edit of a held task must carry the stamp of the version it replaces. The accepted edit
    // then gets a strictly larger stamp, which makes the old one stale.
    auto edited = taskJson(ann.defaultListId, 10, "second, edited", stored[1]["modified"]);
    const auto again = push(ann, Json::array({edited}));
    EXPECT_GT(again[0]["modified"].get<std::int64_t>(), stored[1]["modified"].get<std::int64_t>());
    EXPECT_EQ(again[0]["name"], "second, edited");
    // A push without tasks is valid and answers with an empty array, not an error.
    EXPECT_EQ(push(ann, Json::array()), Json::array());
}

struct ConflictCase {
    const char* what;
    std::int64_t created;
    // Turns a stamp the server really gave out into the base to send, because the stamps are not
    // known until the test runs. An empty optional stands for a change without a base.
    std::function<std::optional<std::int64_t>(std::int64_t stored)> base;
    // Whether the conflict should report null as the current version, which is the case when the
    // server holds nothing under that id.
    bool currentIsNull;
};

// Prepares one live task (id 1) and one tombstone (id 2), then sends changes whose base does not
// match what is held. Since every request must be refused whole, the state stays the same and all
// cases can share it.
TEST_P(ChangesTest, ChangesFromAnotherVersionConflictAndNothingIsStored) {
    const auto ann = signUp("ann");
    const auto list = ann.defaultListId;
    const auto stored =
        push(ann, Json::array({taskJson(list, 1, "live"), taskJson(list, 2, "dead")}));
    // A deletion is an ordinary push with the deleted flag set, so it needs the current stamp as
    // its base too.
    auto tombstone = taskJson(list, 2, "dead", stored[1]["modified"]);
    tombstone["deleted"] = true;
    const auto dead = push(ann, Json::array({tombstone}))[0];
    const std::int64_t liveStamp = stored[0]["modified"];

    const ConflictCase cases[] = {
        {"held task without base", 1, [](auto) { return std::nullopt; }, false},
        {"held task with an old base", 1, [](auto s) { return s - 1; }, false},
        {"tombstone without base", 2, [](auto) { return std::nullopt; }, false},
        {"base the server never held", 3, [](auto s) { return s; }, true},
    };
    for (const auto& c : cases) {
        // Id 1 is measured against the live stamp, ids 2 and 3 against the tombstone's. For id 3
        // this gives a stamp that is real but belongs to another task, so the conflict comes from
        // the missing task and not from an odd number.
        const auto base = c.base(c.created == 1 ? liveStamp : dead["modified"].get<std::int64_t>());
        // The new task 99 would be accepted alone. It goes first, so a server that stored tasks
        // one by one would already have written it when it met the conflict.
        const auto reply = pushReply(
            client(ann),
            Json::array({taskJson(list, 99, "innocent"), taskJson(list, c.created, "mine", base)}));
        ASSERT_EQ(reply.status, 409) << c.what;
        EXPECT_EQ(reply.errorCode(), "todo_conflict");
        const auto& conflicts = reply.body["error"]["conflicts"];
        // Only the clashing task is listed. This also guards the refusal: had task 99 been stored
        // in the first round, the second would send it again without a base and get two conflicts.
        ASSERT_EQ(conflicts.size(), 1u) << c.what;
        EXPECT_EQ(conflicts[0]["listId"], list);
        EXPECT_EQ(conflicts[0]["created"], c.created);
        EXPECT_EQ(conflicts[0]["current"].is_null(), c.currentIsNull) << c.what;
        // A deleted task is reported as its full tombstone, not as null, so the client learns the
        // stamp it needs to bring the task back.
        if (c.created == 2) {
            EXPECT_EQ(conflicts[0]["current"], dead);
        }
    }
    // The innocent task of every refused request was not stored either.
    EXPECT_TRUE(findBy(sync(ann)["tasks"], "created", 99).is_null());
}

// Both tasks are held and both are sent again without a base. The count of 2 shows that checking
// goes on after the first conflict, so a client can settle them all at once.
TEST_P(ChangesTest, EveryConflictOfARequestIsReported) {
    const auto ann = signUp("ann");
    push(ann,
         Json::array({taskJson(ann.defaultListId, 1, "a"), taskJson(ann.defaultListId, 2, "b")}));
    const auto reply = pushReply(client(ann), Json::array({taskJson(ann.defaultListId, 1, "x"),
                                                           taskJson(ann.defaultListId, 2, "y")}));
    ASSERT_EQ(reply.status, 409);
    EXPECT_EQ(reply.body["error"]["conflicts"].size(), 2u);
}

TEST_P(ChangesTest, DeletionsAreKeptAsTombstones) {
    const auto ann = signUp("ann");
    const auto stored = push(ann, Json::array({taskJson(ann.defaultListId, 1, "a")}));
    auto tombstone = taskJson(ann.defaultListId, 1, "a", stored[0]["modified"]);
    tombstone["deleted"] = true;
    // The reply to a deletion contains the tombstone itself, while the sync below leaves it out.
    // The reply is therefore where this test gets the new stamp.
    const auto dead = push(ann, Json::array({tombstone}))[0];
    EXPECT_TRUE(dead["deleted"].get<bool>());
    EXPECT_EQ(sync(ann)["tasks"], Json::array());
    // Bringing it back needs the tombstone's stamp.
    const auto revived =
        push(ann, Json::array({taskJson(ann.defaultListId, 1, "a", dead["modified"])}));
    // The revived task was sent by taskJson without setting deleted to true, and that is enough to
    // clear the flag once the base matches.
    EXPECT_FALSE(revived[0]["deleted"].get<bool>());
}

TEST_P(ChangesTest, TasksOfListsTheUserCannotReachAreRefused) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    // Another user's list and a list that does not exist must give the same answer, so the reply
    // does not tell a stranger which list ids are in use.
    for (const std::string& listId : {bob.defaultListId, std::string("no-such-list")}) {
        // The first task is in order and the second is not. The empty syncs at the end show that
        // the good one was not stored on its own.
        const auto reply = pushReply(client(ann), Json::array({taskJson(ann.defaultListId, 1, "ok"),
                                                               taskJson(listId, 2, "sneaky")}));
        EXPECT_EQ(reply.status, 404) << listId;
        EXPECT_EQ(reply.errorCode(), "todo_list_not_found");
    }
    EXPECT_EQ(sync(ann)["tasks"], Json::array());
    EXPECT_EQ(sync(bob)["tasks"], Json::array());
}

TEST_P(ChangesTest, TasksBreakingALimitAreRefused) {
    const auto ann = signUp("ann");
    const auto list = ann.defaultListId;
    // Builds a task that is valid except for one member, so a refusal can only be due to that
    // member. The id is 5 unless created is the key being replaced.
    auto with = [&](const char* key, Json value) {
        auto task = taskJson(list, 5, "t");
        task[key] = std::move(value);
        return task;
    };
    std::string astral;
    // 129 characters of two units make 258 UTF-16 units, though only 129 code points. A limit
    // counted in code points would let a name through that is refused here.
    for (int i = 0; i < 129; ++i) {
        astral += "\U0001F600";  // two UTF-16 units each
    }
    Json bigFields = Json::object();
    // The value alone has 65536 characters, so the key, quotes and braces around it push the map's
    // text over the limit.
    bigFields["notes"] = std::string(65536, 'n');
    Json tooMany = Json::array();
    // 501 tasks with the distinct ids 1001 to 1501, so the number of tasks is the only thing wrong
    // with the request.
    for (int i = 1; i <= 501; ++i) {
        tooMany.push_back(taskJson(list, 1000 + i, "t"));
    }
    auto noList = taskJson(list, 5, "t");
    noList.erase("listId");

    // Each entry is a complete tasks array and must be answered with 400 and invalid_task. The too
    // large id is 2^64 - 1, which does not fit a signed 64-bit number. The repeated task has the
    // same list and id with two different names.
    const std::pair<const char*, Json> cases[] = {
        {"no list", Json::array({noList})},
        {"list id not text", Json::array({with("listId", 7)})},
        {"empty list id", Json::array({with("listId", "")})},
        {"created zero", Json::array({with("created", 0)})},
        {"created negative", Json::array({with("created", -5)})},
        {"created fractional", Json::array({with("created", 1.5)})},
        {"created text", Json::array({with("created", "5")})},
        {"created too large", Json::array({with("created", 18446744073709551615ull)})},
        {"name too long", Json::array({with("name", astral)})},
        {"name not text", Json::array({with("name", 3)})},
        {"fields too large", Json::array({with("fields", bigFields)})},
        {"fields not a map", Json::array({with("fields", Json::array())})},
        {"completed not a number", Json::array({with("completed", "yesterday")})},
        {"priority not a number", Json::array({with("priority", "high")})},
        {"deleted not a flag", Json::array({with("deleted", 1)})},
        {"base not a number", Json::array({with("baseModified", "3")})},
        {"task not an object", Json::array({"task"})},
        {"the same task twice", Json::array({taskJson(list, 5, "a"), taskJson(list, 5, "b")})},
        {"more than 500 tasks", tooMany},
    };
    for (const auto& [what, tasks] : cases) {
        const auto reply = pushReply(client(ann), tasks);
        EXPECT_EQ(reply.status, 400) << what;
        EXPECT_EQ(reply.errorCode(), "invalid_task") << what;
        EXPECT_FALSE(reply.body["error"]["message"].get<std::string>().empty());
    }
    // None of the refused requests left anything behind. The pushes below depend on it: they use
    // id 5 again without a base, which would conflict if a task 5 were held.
    EXPECT_EQ(sync(ann)["tasks"], Json::array());

    // Right at the limits is fine; null members read as their defaults.
    astral.resize(astral.size() - 4);
    // The text {"notes":""} is 12 characters long without the value, so the whole map comes to
    // exactly 65536.
    bigFields["notes"] = std::string(65536 - 12, 'n');
    auto roomy = with("fields", bigFields);
    // Needs an id other than 5, since the same task twice in one request is refused.
    roomy["created"] = 6;
    auto nulls = taskJson(list, 7, "t");
    for (const char* key : {"name", "fields", "deleted", "completed", "priority"}) {
        nulls[key] = nullptr;
    }
    const auto stored = push(ann, Json::array({with("name", astral), roomy, nulls}));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0]["name"], astral);
    EXPECT_EQ(stored[1]["fields"], bigFields);
    EXPECT_EQ(stored[2]["name"], "");
    EXPECT_EQ(stored[2]["fields"], Json::object());
    EXPECT_FALSE(stored[2]["deleted"].get<bool>());
    // Dropping one task leaves 500, the largest number a request may hold.
    tooMany.erase(tooMany.end() - 1);
    EXPECT_EQ(push(ann, tooMany).size(), 500u);
}

// The id is passed as text because it is part of the path. This lets a test send one that is not a
// number, such as "five".
Reply moveReply(ApiClient c, const std::string& from, const std::string& created,
                const Json& body) {
    return c.post("/v1/todo/lists/" + from + "/tasks/" + created + "/move", body);
}

// A move answers with two tasks: first the tombstone left in the source list, then the live copy
// in the target. The target list is empty here, so the task can keep its id 5.
TEST_P(ChangesTest, MoveLeavesATombstoneAndTheSameTaskInTheTarget) {
    const auto ann = signUp("ann");
    const std::string target = createList(ann, "Work")["id"];
    auto task = taskJson(ann.defaultListId, 5, "Report #work");
    task["fields"] = Json{{"notes", "draft"}, {"due", 1700000000000}};
    const auto stored = push(ann, Json::array({task}))[0];

    const auto reply =
        moveReply(client(ann), ann.defaultListId, "5",
                  Json{{"targetListId", target}, {"baseModified", stored["modified"]}});
    ASSERT_EQ(reply.status, 200) << reply.text;
    const auto& tasks = reply.body["tasks"];
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]["listId"], ann.defaultListId);
    EXPECT_TRUE(tasks[0]["deleted"].get<bool>());
    EXPECT_EQ(tasks[1]["listId"], target);
    EXPECT_EQ(tasks[1]["created"], 5);
    EXPECT_FALSE(tasks[1]["deleted"].get<bool>());
    EXPECT_EQ(tasks[1]["name"], stored["name"]);
    EXPECT_EQ(tasks[1]["fields"], stored["fields"]);
    // The copy counts as a new version, so the stamp from before the move is no longer a valid
    // base for it.
    EXPECT_GT(tasks[1]["modified"].get<std::int64_t>(), stored["modified"].get<std::int64_t>());

    // The sync must show the target copy alone and exactly as the move reported it, so a client
    // can use the reply without syncing again.
    const auto live = sync(ann)["tasks"];
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], tasks[1]);
}

// Ids 5 and 6 are taken in the target, so the task that was 5 arrives as 7. A client has to read
// the id from the reply and cannot assume that it stayed the same.
TEST_P(ChangesTest, MovedTaskTakesTheNextFreeIdInTheTarget) {
    const auto ann = signUp("ann");
    const std::string target = createList(ann, "Work")["id"];
    const auto stored =
        push(ann, Json::array({taskJson(ann.defaultListId, 5, "moving"),
                               taskJson(target, 5, "here"), taskJson(target, 6, "too")}));
    const auto reply =
        moveReply(client(ann), ann.defaultListId, "5",
                  Json{{"targetListId", target}, {"baseModified", stored[0]["modified"]}});
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(reply.body["tasks"][1]["created"], 7);
}

// The move there leaves a tombstone under id 5 in the default list. On the way back that id counts
// as free, so the task returns as 5 and replaces the tombstone instead of becoming 6.
TEST_P(ChangesTest, ATaskMovedBackTakesItsOwnIdOverItsTombstone) {
    const auto ann = signUp("ann");
    const std::string work = createList(ann, "Work")["id"];
    const auto stored = push(ann, Json::array({taskJson(ann.defaultListId, 5, "round trip")}))[0];
    const auto there =
        moveReply(client(ann), ann.defaultListId, "5",
                  Json{{"targetListId", work}, {"baseModified", stored["modified"]}});
    ASSERT_EQ(there.status, 200) << there.text;
    const auto moved = there.body["tasks"][1];

    const auto back =
        moveReply(client(ann), work, "5",
                  Json{{"targetListId", ann.defaultListId}, {"baseModified", moved["modified"]}});
    ASSERT_EQ(back.status, 200) << back.text;
    const auto& home = back.body["tasks"][1];
    EXPECT_EQ(home["listId"], ann.defaultListId);
    EXPECT_EQ(home["created"], 5);
    EXPECT_FALSE(home["deleted"].get<bool>());
    // Exactly one task is live after the round trip, so the copy in the other list is gone as
    // well.
    EXPECT_EQ(sync(ann)["tasks"], Json::array({home}));
}

// Each case differs from a valid move in one respect. As all of them are refused, the task and its
// stamp stay the same and serve for every case.
TEST_P(ChangesTest, MoveRefusesStaleOrMissingTasksAndForeignLists) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const std::string target = createList(ann, "Work")["id"];
    const auto stored = push(ann, Json::array({taskJson(ann.defaultListId, 5, "t")}))[0];
    const std::int64_t stamp = stored["modified"];

    struct Case {
        const char* what;
        std::string from;
        std::string created;
        Json body;
        int status;
        std::string code;
    };
    // A task that is not there counts as a conflict (409), like a stale or null base, while a list
    // out of reach is 404 at either end of the move. Requests that make no sense in themselves get
    // 400.
    const Case cases[] = {
        {"stale base",
         ann.defaultListId,
         "5",
         {{"targetListId", target}, {"baseModified", stamp - 1}},
         409,
         "todo_conflict"},
        {"no base",
         ann.defaultListId,
         "5",
         {{"targetListId", target}, {"baseModified", nullptr}},
         409,
         "todo_conflict"},
        {"no such task",
         ann.defaultListId,
         "6",
         {{"targetListId", target}, {"baseModified", stamp}},
         409,
         "todo_conflict"},
        {"target of another user",
         ann.defaultListId,
         "5",
         {{"targetListId", bob.defaultListId}, {"baseModified", stamp}},
         404,
         "todo_list_not_found"},
        {"source of another user",
         bob.defaultListId,
         "5",
         {{"targetListId", target}, {"baseModified", stamp}},
         404,
         "todo_list_not_found"},
        {"same list",
         ann.defaultListId,
         "5",
         {{"targetListId", ann.defaultListId}, {"baseModified", stamp}},
         400,
         "invalid_request"},
        {"id not a number",
         ann.defaultListId,
         "five",
         {{"targetListId", target}, {"baseModified", stamp}},
         400,
         "invalid_request"},
        {"no target", ann.defaultListId, "5", {{"baseModified", stamp}}, 400, "invalid_request"},
    };
    for (const auto& c : cases) {
        const auto reply = moveReply(client(ann), c.from, c.created, c.body);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.text;
        EXPECT_EQ(reply.errorCode(), c.code) << c.what;
    }
    // Repeats the stale move to look into its body: the conflict carries the version the server
    // holds, as it does for a push.
    const auto conflict = moveReply(client(ann), ann.defaultListId, "5",
                                    Json{{"targetListId", target}, {"baseModified", stamp - 1}});
    EXPECT_EQ(conflict.body["error"]["conflicts"][0]["current"], stored);
    EXPECT_EQ(sync(ann)["tasks"], Json::array({stored}));
}

// Runs each test above once for every store that bothStores() lists, so the stores have to behave
// alike.
INSTANTIATE_TEST_SUITE_P(Stores, ChangesTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
