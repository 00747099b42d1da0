// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>

#include "server/api_error.h"
#include "server/crypto/secrets.h"
#include "server/service/account_service.h"
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

namespace fs = std::filesystem;

// Checks how long a session lives and what ends it, at two levels. SessionLifetime calls
// AccountService on a real store whose clock is the fixture's own counter, so days pass without
// waiting. Sessions goes through the HTTP API and holds several tokens of one account to see which
// survive a logout-all or a password change.
Json credentials(const std::string& email, const std::string& password = testPassword) {
    return Json{{"email", email}, {"password", password}};
}

/// The account service on a real database in a temporary folder, with a clock the test moves.
class SessionLifetime : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { initialiseSecrets(); }
    // This runs before the fixture's members are destroyed, so the store is still open while its
    // folder is removed.
    void TearDown() override { fs::remove_all(folder); }

    // The cast comes after the multiplication, so the fraction counts: 89.9 days is not cut to 89.
    void advanceDays(double days) { now += static_cast<std::int64_t>(days * millisPerDay); }

    // The order of these members matters. The store's initialiser uses folder, now and database,
    // and accounts uses the store, so each must be declared after what it needs; destruction then
    // runs the other way round.
    std::string folder = ServerProcess::temporaryFolder();
    std::int64_t now = 1'800'000'000'000;
    TestDatabase database{GetParam()};
    // An empty location means that the store is a file in the temporary folder. The clock reads
    // now at each call, so advanceDays takes effect on the open store.
    std::unique_ptr<Store> store =
        openStore(database.location().empty() ? folder + "/server.db" : database.location(),
                  [this] { return now; });
    AccountService accounts{*store, 90};
};

TEST_P(SessionLifetime, ATokenEndsAfterNinetyDaysWithoutUse) {
    const auto token = accounts.registerAccount({"ann@example.com", testPassword}).token;
    advanceDays(89.9);
    EXPECT_NO_THROW(accounts.authenticate(token));
    // Each use starts the ninety days again.
    advanceDays(89.9);
    EXPECT_NO_THROW(accounts.authenticate(token));
    // The clock is now 179.8 days past registration, so the second check passed only because the
    // first use renewed the token. Another 90.1 days without use ends it.
    advanceDays(90.1);
    EXPECT_THROW(accounts.authenticate(token), ApiError);
}

TEST_P(SessionLifetime, EndedTokensAreDroppedFromTheDatabase) {
    const auto used = accounts.registerAccount({"ann@example.com", testPassword}).token;
    const auto unused = accounts.login({"ann@example.com", testPassword}, "127.0.0.1").token;
    // At the cleanup on day 120 the used token has been idle for 60 days and the other for 120, so
    // only the second is past ninety.
    advanceDays(60);
    accounts.authenticate(used);
    advanceDays(60);
    accounts.dropEndedSessions();
    // Looks the tokens up in the store itself: authenticate would refuse an ended token whether or
    // not it had been removed.
    const auto left = store->read([&](StoreTxn& txn) {
        return std::pair(txn.tokenUse(tokenHash(used)), txn.tokenUse(tokenHash(unused)));
    });
    EXPECT_TRUE(left.first.has_value());
    EXPECT_FALSE(left.second.has_value());
}

using Sessions = ServerTest;

TEST_P(Sessions, LogoutAllEndsEverySessionOfTheAccountOnly) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    // A second sign-in gives the same account another token, so the test can tell ending all
    // sessions from ending the caller's own.
    const auto second = client().post("/v1/auth/login", credentials("ann@example.com"));
    ASSERT_EQ(second.status, 200);

    const auto out = client(ann).post("/v1/auth/logout-all");
    EXPECT_EQ(out.status, 204) << out.text;
    EXPECT_EQ(client(ann).get("/v1/me").errorCode(), "invalid_token");
    EXPECT_EQ(client(second.body["token"].get<std::string>()).get("/v1/me").errorCode(),
              "invalid_token");
    EXPECT_EQ(client(bob).get("/v1/me").status, 200);
    EXPECT_EQ(client().post("/v1/auth/logout-all").errorCode(), "invalid_token");
}

TEST_P(Sessions, ChangingThePasswordKeepsThisSessionAndEndsTheOthers) {
    const auto ann = signUp("ann");
    const auto other = client().post("/v1/auth/login", credentials("ann@example.com"));
    ASSERT_EQ(other.status, 200);
    const std::string newPassword = "a brand new secret";

    const auto changed = client(ann).post(
        "/v1/auth/password", Json{{"oldPassword", testPassword}, {"newPassword", newPassword}});
    EXPECT_EQ(changed.status, 204) << changed.text;
    EXPECT_EQ(client(ann).get("/v1/me").status, 200);
    EXPECT_EQ(client(other.body["token"].get<std::string>()).get("/v1/me").errorCode(),
              "invalid_token");
    // Both sign-ins are needed: the first shows that the old password stopped working, the second
    // that the new one was stored.
    EXPECT_EQ(client().post("/v1/auth/login", credentials("ann@example.com")).status, 401);
    EXPECT_EQ(client().post("/v1/auth/login", credentials("ann@example.com", newPassword)).status,
              200);
}

TEST_P(Sessions, APasswordChangeNeedsTheCurrentPasswordAndAStrongNewOne) {
    const auto ann = signUp("ann");
    struct Case {
        Json body;
        int status;
        std::string code;
    };
    // A wrong old password gives 403, but a missing one gives 400 with the same code. A missing
    // new password is treated as a weak one.
    const Case cases[] = {
        {{{"oldPassword", "not the password"}, {"newPassword", "long enough"}},
         403,
         "wrong_password"},
        {{{"oldPassword", testPassword}, {"newPassword", "short"}}, 400, "weak_password"},
        {{{"newPassword", "long enough"}}, 400, "wrong_password"},
        {{{"oldPassword", testPassword}}, 400, "weak_password"},
    };
    for (const auto& c : cases) {
        const auto reply = client(ann).post("/v1/auth/password", c.body);
        EXPECT_EQ(reply.status, c.status) << c.body.dump();
        EXPECT_EQ(reply.errorCode(), c.code) << c.body.dump();
    }
    // After all the refusals the token and the old password still work, so no refused request
    // changed the account.
    EXPECT_EQ(client(ann).get("/v1/me").status, 200);
    EXPECT_EQ(client().post("/v1/auth/login", credentials("ann@example.com")).status, 200);
}

// A TEST_P body runs only for the parameters given here, once for each store kind.
INSTANTIATE_TEST_SUITE_P(Stores, SessionLifetime, bothStores(), storeName);
INSTANTIATE_TEST_SUITE_P(Stores, Sessions, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
