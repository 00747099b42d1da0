// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

using AccountsTest = ServerTest;

// Checks sign-up, sign-in, sessions and account storage by sending real HTTP requests to a server,
// with the whole suite run once per store. Tests make accounts with signUp() or a direct register
// call, act as a session through client(token), and read the resulting lists back with sync().
// This helper builds the body that register and login share; its default password is the one
// signUp() uses, so a login with only an address is expected to succeed for such an account.
Json credentials(const std::string& email, const std::string& password = testPassword) {
    return Json{{"email", email}, {"password", password}};
}

TEST_P(AccountsTest, RegisterGivesTokenUserAndDefaultList) {
    // The spaces and capitals are deliberate: the reply must hold the address trimmed and in lower
    // case.
    const auto reply = client().post("/v1/auth/register", credentials("  Ann@Example.COM "));
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
    EXPECT_EQ(reply.body["token"].get<std::string>().size(), 43u);
    EXPECT_EQ(reply.body["user"]["email"], "ann@example.com");
    EXPECT_TRUE(reply.body["user"]["displayName"].is_null());

    // The token from sign-up must work at once, without a separate login, and show the same user.
    const auto me = client(reply.body["token"].get<std::string>()).get("/v1/me");
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(me.body, reply.body["user"]);

    // Only the token is filled in, since this account came from a direct call and not from
    // signUp().
    const auto state = sync(Account{reply.body["token"], {}, {}, {}});
    ASSERT_EQ(state["lists"].size(), 1u);
    EXPECT_EQ(state["lists"][0]["name"], "Todo");
    EXPECT_EQ(state["lists"][0]["role"], "owner");
    EXPECT_EQ(state["defaultListId"], state["lists"][0]["id"]);
}

struct RefusedSignUp {
    std::string email;
    std::string password;
    int status;
    std::string code;
};

TEST_P(AccountsTest, RegisterRefusesBadAddressesAndPasswords) {
    // The lengths sit just past the limits: 243 letters plus the 12 of "@example.com" make 255
    // characters, one over the allowed 254, and "1234567" is one short of 8. A password that is
    // too long gets its own code, apart from one that is too weak.
    const RefusedSignUp cases[] = {
        {"no-at-sign.example.com", testPassword, 400, "invalid_email"},
        {"@example.com", testPassword, 400, "invalid_email"},
        {"ann@", testPassword, 400, "invalid_email"},
        {"ann smith@example.com", testPassword, 400, "invalid_email"},
        {std::string(243, 'a') + "@example.com", testPassword, 400, "invalid_email"},
        {"ann@example.com", "1234567", 400, "weak_password"},
        {"ann@example.com", std::string(1025, 'p'), 400, "invalid_password"},
    };
    for (const auto& c : cases) {
        const auto reply = client().post("/v1/auth/register", credentials(c.email, c.password));
        EXPECT_EQ(reply.status, c.status) << c.email;
        EXPECT_EQ(reply.errorCode(), c.code) << c.email;
        // The message only has to exist here, so its wording can change without touching this
        // table.
        EXPECT_FALSE(reply.body["error"]["message"].get<std::string>().empty());
    }
    // 254 characters and 8-character passwords are still fine.
    EXPECT_EQ(client()
                  .post("/v1/auth/register",
                        credentials(std::string(242, 'a') + "@example.com", "12345678"))
                  .status,
              200);
}

TEST_P(AccountsTest, AnAddressCanOnlyBeRegisteredOnce) {
    signUp("ann");
    // Differs from the address of signUp("ann") only in a space and capitals, so uniqueness must
    // be judged on the normalised form.
    const auto reply = client().post("/v1/auth/register", credentials(" ANN@example.com"));
    EXPECT_EQ(reply.status, 409);
    EXPECT_EQ(reply.errorCode(), "email_taken");
    EXPECT_EQ(reply.body["error"]["message"], "An account with this email already exists.");
}

TEST_P(AccountsTest, LoginChecksThePassword) {
    const auto ann = signUp("ann");
    const auto ok = client().post("/v1/auth/login", credentials("ANN@example.com "));
    ASSERT_EQ(ok.status, 200) << ok.text;
    EXPECT_EQ(ok.body["user"]["id"], ann.userId);
    // Each login opens a session of its own and does not hand out the token from sign-up again.
    EXPECT_NE(ok.body["token"], ann.token);

    // A wrong password and an unknown address must give the same status, code and text, so that
    // the reply does not tell whether an address has an account.
    for (const auto& wrong :
         {credentials("ann@example.com", "not the password"), credentials("nobody@example.com")}) {
        const auto reply = client().post("/v1/auth/login", wrong);
        EXPECT_EQ(reply.status, 401);
        EXPECT_EQ(reply.errorCode(), "invalid_credentials");
        EXPECT_EQ(reply.body["error"]["message"], "Wrong email or password.");
    }
}

TEST_P(AccountsTest, EveryRouteButSignInNeedsAValidToken) {
    const auto ann = signUp("ann");
    const std::string list = "/v1/todo/lists/" + ann.defaultListId;
    // No token, an invented one, and a real one with a character added: a match on the beginning
    // of a token must not be enough.
    for (const std::string& token : {std::string(), std::string("not-a-token"), ann.token + "x"}) {
        auto c = client(token);
        // Some of these requests name things that do not exist, such as the target list "x". They
        // must still get 401, so the token has to be checked before the ids are looked up.
        const Reply replies[] = {
            c.get("/v1/me"),
            c.post("/v1/auth/logout"),
            c.get("/v1/todo/sync"),
            c.post("/v1/todo/changes", Json{{"tasks", Json::array()}}),
            c.post("/v1/todo/lists", Json{{"name", "x"}}),
            c.get(list),
            c.patch(list, Json{{"name", "x"}, {"version", 1}}),
            c.del(list + "?version=1"),
            c.get(list + "/members"),
            c.post(list + "/members", Json{{"email", "bob@example.com"}}),
            c.del(list + "/members/" + ann.userId),
            c.post(list + "/tasks/1/move", Json{{"targetListId", "x"}}),
            c.patch("/v1/todo/preferences", Json::object()),
        };
        for (const auto& reply : replies) {
            EXPECT_EQ(reply.status, 401) << reply.text;
            EXPECT_EQ(reply.errorCode(), "invalid_token");
            EXPECT_EQ(reply.body["error"]["message"], "Your session has ended. Sign in again.");
        }
    }
}

TEST_P(AccountsTest, LogoutRevokesOnlyThatToken) {
    const auto ann = signUp("ann");
    // A second session of the same account, which must outlive the logout of the first.
    const auto second = client().post("/v1/auth/login", credentials("ann@example.com"));
    ASSERT_EQ(second.status, 200);

    const auto out = client(ann).post("/v1/auth/logout");
    EXPECT_EQ(out.status, 204);
    EXPECT_TRUE(out.text.empty());
    EXPECT_EQ(client(ann).get("/v1/me").errorCode(), "invalid_token");
    EXPECT_EQ(client(second.body["token"].get<std::string>()).get("/v1/me").status, 200);
}

TEST_P(AccountsTest, RegisteringClaimsAnAccountMadeBySharing) {
    const auto ann = signUp("ann");
    const auto list = createList(ann, "Groceries");
    // Nobody has registered this address yet, so sharing creates an account for it that has no
    // password.
    const auto member = share(ann, list["id"], "Bob@Example.com");

    // Nobody can sign in to an account without a password.
    EXPECT_EQ(client().post("/v1/auth/login", credentials("bob@example.com")).status, 401);
    // An empty password must not count as matching the missing one.
    EXPECT_EQ(client().post("/v1/auth/login", credentials("bob@example.com", "")).status, 401);

    const auto reply = client().post("/v1/auth/register", credentials("bob@example.com"));
    ASSERT_EQ(reply.status, 200) << reply.text;
    // Registering keeps the user id, so access granted earlier carries over: the two lists below
    // are Bob's own default list and "Groceries".
    EXPECT_EQ(reply.body["user"]["id"], member["userId"]);
    const auto state = sync(Account{reply.body["token"], {}, {}, {}});
    ASSERT_EQ(state["lists"].size(), 2u);
    EXPECT_FALSE(findBy(state["lists"], "id", list["id"]).is_null());

    // Once claimed, the address is taken.
    EXPECT_EQ(client().post("/v1/auth/register", credentials("bob@example.com")).errorCode(),
              "email_taken");
}

TEST_P(AccountsTest, SecretsNeverReachTheDatabaseOrTheLog) {
    const std::string password = "a very particular password";
    const auto reply = client().post("/v1/auth/register", credentials("ann@example.com", password));
    ASSERT_EQ(reply.status, 200);
    const auto token = reply.body["token"].get<std::string>();
    // The token is also put in the query, so it would show up in the log if query strings were
    // written there.
    EXPECT_EQ(client(token).get("/v1/me?token=" + token).status, 200);
    ASSERT_EQ(server.stop(), 0);

    const auto stored = storedText(server.databasePath());
    // Finding the hash prefix proves that the search really sees the stored password data; without
    // it, the two absences below would prove nothing. The request line looked for in the log
    // serves the same purpose.
    EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
    EXPECT_EQ(stored.find(password), std::string::npos);
    EXPECT_EQ(stored.find(token), std::string::npos);
    const auto log = server.logText();
    EXPECT_NE(log.find("POST /api/v1/auth/register 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find(password), std::string::npos);
}

TEST_P(AccountsTest, AccountsSurviveARestart) {
    const auto ann = signUp("ann");
    createList(ann, "Groceries");
    ASSERT_EQ(server.stop(), 0);

    // A new process on the same database: the old token, the lists and the password must all come
    // from storage, not from memory.
    ServerProcess restarted(server.databasePath());
    ApiClient c(restarted.port(), ann.token);
    EXPECT_EQ(c.get("/v1/me").status, 200);
    EXPECT_EQ(c.get("/v1/todo/sync").body["lists"].size(), 2u);
    EXPECT_EQ(
        ApiClient(restarted.port()).post("/v1/auth/login", credentials("ann@example.com")).status,
        200);
}

// Runs every TEST_P above once for each value of bothStores(); without this line none of them
// would run.
INSTANTIATE_TEST_SUITE_P(Stores, AccountsTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
