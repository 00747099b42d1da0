// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

using ListsTest = ServerTest;

std::string listPath(const Json& list) {
    return "/v1/todo/lists/" + list["id"].get<std::string>();
}

// The version comes from the copy passed in, so a list read before a later change produces a stale
// version and a 409.
std::string withVersion(const Json& list) {
    return listPath(list) + "?version=" + std::to_string(list["version"].get<std::int64_t>());
}

TEST_P(ListsTest, CreateGivesTheListWithItsOwnerRole) {
    const auto ann = signUp("ann");
    // The spaces around the name are there to be trimmed by the server.
    const auto list = createList(ann, "  Groceries ");
    EXPECT_EQ(list["name"], "Groceries");
    EXPECT_EQ(list["role"], "owner");
    EXPECT_GT(list["version"].get<std::int64_t>(), 0);
    EXPECT_EQ(client(ann).get(listPath(list)).body, list);
    // Two lists: the default one that came with the account, and this one.
    EXPECT_EQ(sync(ann)["lists"].size(), 2u);
}

TEST_P(ListsTest, CreationIsIdempotentPerClientId) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const Json body{{"name", "Work"}, {"clientId", "local:abc"}};
    const auto first = client(ann).post("/v1/todo/lists", body);
    const auto again = client(ann).post("/v1/todo/lists", body);
    ASSERT_EQ(first.status, 200);
    // The whole body is compared, version included, so the repeated request must neither create a
    // list nor touch the existing one.
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(sync(ann)["lists"].size(), 2u);

    // A client id counts per user: the same id sent by bob makes a list of his own.
    const auto other = client(bob).post("/v1/todo/lists", body);
    EXPECT_NE(other.body["id"], first.body["id"]);
    // The same name under another client id is a new list, so the name plays no part in spotting a
    // repeat.
    const auto fresh =
        client(ann).post("/v1/todo/lists", Json{{"name", "Work"}, {"clientId", "local:def"}});
    EXPECT_NE(fresh.body["id"], first.body["id"]);
}

TEST_P(ListsTest, NamesMustBeShortAndNotBlank) {
    const auto ann = signUp("ann");
    const auto list = createList(ann, "Work");
    // An empty name, one that is blank once trimmed, and one a single character over the limit.
    // The 100 characters accepted further down show that the limit itself is allowed.
    for (const std::string& name : {std::string(), std::string(" \t "), std::string(101, 'x')}) {
        const auto created = client(ann).post("/v1/todo/lists", Json{{"name", name}});
        EXPECT_EQ(created.status, 400);
        EXPECT_EQ(created.errorCode(), "invalid_name");
        const auto renamed =
            client(ann).patch(listPath(list), Json{{"name", name}, {"version", list["version"]}});
        EXPECT_EQ(renamed.errorCode(), "invalid_name");
    }
    EXPECT_EQ(client(ann).post("/v1/todo/lists", Json{{"name", 5}}).errorCode(), "invalid_name");
    EXPECT_EQ(createList(ann, std::string(100, 'x'))["name"], std::string(100, 'x'));
    // None of the refused renames got through.
    EXPECT_EQ(client(ann).get(listPath(list)).body["name"], "Work");
}

TEST_P(ListsTest, AUserOwnsAtMostAHundredLists) {
    const auto ann = signUp("ann");
    // Starting at 1 creates 99 lists, which with the default list makes 100. The next one would be
    // the 101st.
    for (int i = 1; i < 100; ++i) {
        createList(ann, "List " + std::to_string(i));
    }
    const auto reply = client(ann).post("/v1/todo/lists", Json{{"name", "One too many"}});
    EXPECT_EQ(reply.status, 403);
    EXPECT_EQ(reply.errorCode(), "list_limit");
}

TEST_P(ListsTest, RenameNeedsTheCurrentVersion) {
    const auto ann = signUp("ann");
    const auto list = createList(ann, "Work");
    const auto renamed =
        client(ann).patch(listPath(list), Json{{"name", "Job"}, {"version", list["version"]}});
    ASSERT_EQ(renamed.status, 200) << renamed.text;
    EXPECT_EQ(renamed.body["name"], "Job");
    EXPECT_EQ(renamed.body["role"], "owner");
    // The rename raises the version, so the number in `list` is out of date from here on and the
    // second rename with it must conflict.
    EXPECT_GT(renamed.body["version"].get<std::int64_t>(), list["version"].get<std::int64_t>());

    const auto stale =
        client(ann).patch(listPath(list), Json{{"name", "Other"}, {"version", list["version"]}});
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.errorCode(), "version_conflict");
    EXPECT_EQ(client(ann).get(listPath(list)).body["name"], "Job");
    // A missing version is an error of its own; it is not taken as permission to overwrite
    // whatever is there.
    EXPECT_EQ(client(ann).patch(listPath(list), Json{{"name", "Other"}}).status, 400);
}

TEST_P(ListsTest, DeleteRemovesTheListAndItsTasks) {
    const auto ann = signUp("ann");
    const auto list = createList(ann, "Work");
    // One task goes into the doomed list and one into the default list, to show that the deletion
    // takes the first and spares the second.
    push(ann, Json::array({taskJson(list["id"], 1, "a"), taskJson(ann.defaultListId, 2, "b")}));

    // The three refused deletions carry an outdated version, no version and one that is not a
    // number. The list has to survive them all for the real deletion below.
    const auto stale = client(ann).del(listPath(list) + "?version=1");
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.errorCode(), "version_conflict");
    EXPECT_EQ(client(ann).del(listPath(list)).status, 400);
    EXPECT_EQ(client(ann).del(listPath(list) + "?version=new").status, 400);

    // The version from the list's creation is still current here, although a task has been pushed
    // into the list since: pushing tasks does not raise the version of their list.
    const auto deleted = client(ann).del(withVersion(list));
    EXPECT_EQ(deleted.status, 204);
    EXPECT_EQ(client(ann).get(listPath(list)).status, 404);
    const auto state = sync(ann);
    EXPECT_EQ(state["lists"].size(), 1u);
    ASSERT_EQ(state["tasks"].size(), 1u);
    EXPECT_EQ(state["tasks"][0]["listId"], ann.defaultListId);
    // Its tasks went with it: pushing to it now finds no list.
    const auto late = client(ann).post(
        "/v1/todo/changes", Json{{"tasks", Json::array({taskJson(list["id"], 3, "c")})}});
    EXPECT_EQ(late.errorCode(), "todo_list_not_found");
}

TEST_P(ListsTest, TheDefaultListCannotBeDeleted) {
    const auto ann = signUp("ann");
    // The list is read first so that its current version can be sent; the refusal then comes from
    // its being the default list and not from a version conflict.
    const auto list = client(ann).get("/v1/todo/lists/" + ann.defaultListId).body;
    const auto reply = client(ann).del(withVersion(list));
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.errorCode(), "todo_default_list");
    EXPECT_EQ(reply.body["error"]["message"],
              "This is your default todo list, which can't be deleted.");
}

TEST_P(ListsTest, OnlyTheOwnerRenamesOrDeletes) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const auto list = createList(ann, "Shared");
    share(ann, list["id"], "bob@example.com");
    // Read as bob, the list shows his own role. It also gives him the current version, so the
    // refusals below must come from that role and not from a stale number.
    const auto current = client(bob).get(listPath(list)).body;
    EXPECT_EQ(current["role"], "editor");

    const auto rename =
        client(bob).patch(listPath(list), Json{{"name", "Mine"}, {"version", current["version"]}});
    EXPECT_EQ(rename.status, 403);
    EXPECT_EQ(rename.errorCode(), "forbidden");
    const auto remove = client(bob).del(withVersion(current));
    EXPECT_EQ(remove.status, 403);
    EXPECT_EQ(client(ann).get(listPath(list)).body["name"], "Shared");
}

// Runs each test of the suite once per store kind; `storeName` supplies the ending of the test
// names. A parameterized suite that is never instantiated would run nothing.
INSTANTIATE_TEST_SUITE_P(Stores, ListsTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
