// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

using SharingTest = ServerTest;

// Checks list sharing through the HTTP API, with separate accounts as owner, editor and stranger.
// A test signs up its accounts, creates a list as ann, shares it by e-mail address, and then looks
// at the list from each side. Refusals are checked by status and error code, and then by reading
// the list or its members again, to show that nothing changed. The tests run once for each store
// kind.
std::string membersPath(const std::string& listId) {
    return "/v1/todo/lists/" + listId + "/members";
}

TEST_P(SharingTest, SharingGivesAnEditorWhoCanChangeTasks) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const auto list = createList(ann, "Shared");
    const std::string listId = list["id"];

    // The leading space and the capitals must be gone in the answer, and the address must still
    // find bob's existing account.
    const auto member = share(ann, listId, " BOB@example.com");
    EXPECT_EQ(member, (Json{{"userId", bob.userId},
                            {"email", "bob@example.com"},
                            {"role", "editor"},
                            {"displayName", nullptr}}));
    // Sharing counts as a change of the list, so its version must be higher than the one returned
    // at creation.
    EXPECT_GT(client(ann).get("/v1/todo/lists/" + listId).body["version"].get<std::int64_t>(),
              list["version"].get<std::int64_t>());

    // Read with bob's token, so this also shows that an editor may see the members. The owner
    // comes first.
    const auto members = client(bob).get(membersPath(listId));
    ASSERT_EQ(members.status, 200);
    ASSERT_EQ(members.body.size(), 2u);
    EXPECT_EQ(members.body[0]["userId"], ann.userId);
    EXPECT_EQ(members.body[0]["role"], "owner");
    EXPECT_EQ(members.body[1], member);

    // The task that the server stored for bob must reach ann's sync unchanged, with the same
    // stamps.
    const auto stored = push(bob, Json::array({taskJson(listId, 1, "from bob")}));
    EXPECT_EQ(findBy(sync(ann)["tasks"], "created", 1), stored[0]);
}

TEST_P(SharingTest, AnAddressWithoutAnAccountGetsOne) {
    const auto ann = signUp("ann");
    const std::string listId = createList(ann, "Shared")["id"];
    const auto member = share(ann, listId, "newcomer@example.com");
    EXPECT_EQ(member["email"], "newcomer@example.com");
    EXPECT_FALSE(member["userId"].get<std::string>().empty());
    // The two members are the owner and the newcomer.
    EXPECT_EQ(client(ann).get(membersPath(listId)).body.size(), 2u);
}

TEST_P(SharingTest, SharingIsRefusedWhereItMustBe) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const auto eve = signUp("eve");
    const std::string listId = createList(ann, "Shared")["id"];
    share(ann, listId, "bob@example.com");

    struct Case {
        const char* what;
        Account caller;
        Json body;
        int status;
        std::string code;
    };
    const Case cases[] = {
        {"editor shares", bob, {{"email", "carl@example.com"}}, 403, "forbidden"},
        {"stranger shares", eve, {{"email", "carl@example.com"}}, 404, "not_found"},
        {"bad address", ann, {{"email", "carl"}}, 400, "invalid_email"},
        {"address not text", ann, {{"email", 5}}, 400, "invalid_email"},
        {"already a member", ann, {{"email", "Bob@Example.com"}}, 409, "already_member"},
        {"the owner", ann, {{"email", "ann@example.com"}}, 409, "already_member"},
    };
    for (const auto& c : cases) {
        const auto reply = client(c.caller).post(membersPath(listId), c.body);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.text;
        EXPECT_EQ(reply.errorCode(), c.code) << c.what;
    }
    // Still only ann and bob: no refused request added anyone.
    EXPECT_EQ(client(ann).get(membersPath(listId)).body.size(), 2u);
}

TEST_P(SharingTest, AListIsSharedWithAtMostTenPeople) {
    const auto ann = signUp("ann");
    const std::string listId = createList(ann, "Shared")["id"];
    // The limit leaves out the owner: ten shares succeed and the eleventh is refused, which leaves
    // the 11 members checked at the end.
    for (int i = 1; i <= 10; ++i) {
        share(ann, listId, "friend" + std::to_string(i) + "@example.com");
    }
    const auto reply =
        client(ann).post(membersPath(listId), Json{{"email", "friend11@example.com"}});
    EXPECT_EQ(reply.status, 403);
    EXPECT_EQ(reply.errorCode(), "share_limit");
    EXPECT_EQ(client(ann).get(membersPath(listId)).body.size(), 11u);
}

TEST_P(SharingTest, RevokingTakesTheListAway) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const std::string listId = createList(ann, "Shared")["id"];
    share(ann, listId, "bob@example.com");
    const auto path = membersPath(listId) + "/";

    struct Case {
        const char* what;
        Account caller;
        std::string memberId;
        int status;
        std::string code;
    };
    // These run before the real removal, because bob must still be an editor for his attempt to
    // give 403.
    const Case refused[] = {
        {"editor revokes", bob, ann.userId, 403, "forbidden"},
        {"owner removed", ann, ann.userId, 400, "cannot_remove_owner"},
        {"not a member", ann, "nobody", 404, "not_found"},
    };
    for (const auto& c : refused) {
        const auto reply = client(c.caller).del(path + c.memberId);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.errorCode(), c.code) << c.what;
    }

    EXPECT_EQ(client(ann).del(path + bob.userId).status, 204);
    // Once removed, bob gets the same 404 as a stranger.
    EXPECT_EQ(client(bob).get("/v1/todo/lists/" + listId).status, 404);
    EXPECT_EQ(client(ann).get(membersPath(listId)).body.size(), 1u);
    // A change that bob sends after losing access, as a client that was offline might, must be
    // refused as well.
    const auto late = client(bob).post("/v1/todo/changes",
                                       Json{{"tasks", Json::array({taskJson(listId, 1, "x")})}});
    EXPECT_EQ(late.errorCode(), "todo_list_not_found");
}

TEST_P(SharingTest, StrangersLearnNothingAboutAList) {
    const auto ann = signUp("ann");
    const auto eve = signUp("eve");
    const std::string listId = createList(ann, "Secret plans")["id"];
    push(ann, Json::array({taskJson(listId, 1, "hidden task")}));
    const auto base = "/v1/todo/lists/" + listId;
    auto c = client(eve);
    // The initialisers run from top to bottom, so the requests are sent in this order. Whether
    // version 1 is current makes no difference: eve must get 404 either way.
    const Reply replies[] = {
        c.get(base),
        c.patch(base, Json{{"name", "Mine"}, {"version", 1}}),
        c.del(base + "?version=1"),
        c.get(base + "/members"),
        c.post(base + "/members", Json{{"email", "eve@example.com"}}),
        c.del(base + "/members/" + ann.userId),
    };
    for (const auto& reply : replies) {
        EXPECT_EQ(reply.status, 404) << reply.text;
        EXPECT_EQ(reply.errorCode(), "not_found");
        // The list's name must not slip out through an error message either.
        EXPECT_EQ(reply.text.find("Secret"), std::string::npos);
    }
    // The target is eve's own list, so the refusal can only come from the source list.
    const auto move = c.post(base + "/tasks/1/move",
                             Json{{"targetListId", eve.defaultListId}, {"baseModified", 1}});
    EXPECT_EQ(move.errorCode(), "todo_list_not_found");
    EXPECT_EQ(move.text.find("hidden"), std::string::npos);
    // Eve's one list is her default list, so nothing of ann's shows up in her sync.
    EXPECT_EQ(sync(eve)["lists"].size(), 1u);
    // The name is unchanged and the list is still there, so neither the patch nor the delete took
    // effect.
    EXPECT_EQ(client(ann).get(base).body["name"], "Secret plans");
}

INSTANTIATE_TEST_SUITE_P(Stores, SharingTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
