// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>

#include "auth/session/session_providers.h"
#include "core/api/api_exception.h"
#include "core/api/api_providers.h"
#include "core/base/errors.h"
#include "core/storage/memory_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/reference_server.h"

namespace velmora {
namespace {

// These tests drive the auth controller through a provider container and check three outcomes
// together: the auth state, the token store and the cached user. A fixture wires its own token
// store and preferences into the container, and settle() then waits until the status is no longer
// Unknown. Handing one fixture's token store to another stands for the next start of the same app
// with the same token. The offline tests use a port that is not served, or a server that never
// replies, in place of the reference server.
const QString password = QStringLiteral("correct horse");

// A server that accepts connections and never answers, to run out the session check's time.
class SilentServer {
public:
    // No port is given, so the system picks a free one; baseUrl() has to ask the listening socket
    // for it.
    SilentServer() { _server.listen(QHostAddress::LocalHost); }
    QString baseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/api").arg(_server.serverPort());
    }

private:
    QTcpServer _server;
};

// One app's session over a real server: the token store, the preferences and the container.
class SessionFixture {
public:
    explicit SessionFixture(const QString& baseUrl,
                            std::shared_ptr<MemoryTokenStore> tokenStore = nullptr,
                            std::chrono::milliseconds restoreLimit = AuthRepository::restoreLimit)
        : tokens(tokenStore ? tokenStore : std::make_shared<MemoryTokenStore>()),
          container({tokenStoreProvider.overrideWithValue(tokens),
                     apiBaseUrlProvider.overrideWithValue(baseUrl),
                     userCacheProvider.overrideWithValue(UserCache::preferences(preferences)),
                     authRepositoryProvider.overrideWith([this, restoreLimit](Ref& ref) {
                         // The repository is built here so that a test can shorten restoreLimit,
                         // and so that it uses the very token store the test reads and writes. The
                         // lambda keeps `this`, so the fixture must stay at its address for as
                         // long as the container may call it.
                         return std::make_shared<AuthRepository>(
                             ref.watch(apiClientProvider), tokens, ref.watch(userCacheProvider),
                             restoreLimit);
                     })}) {}

    AuthState state() { return container.read(authProvider); }
    AuthController& auth() { return container.notifier(authProvider); }
    // The wait ends at any status other than Unknown, so callers must still check which one they
    // got. Tests that need a stored token or a cached user put them in place before calling this.
    bool settle() {
        state();
        return waitUntil([&] { return state().status != AuthStatus::Unknown; }, 10000);
    }

    std::shared_ptr<MemoryTokenStore> tokens;
    std::shared_ptr<MemoryKeyValueStore> preferences = std::make_shared<MemoryKeyValueStore>();
    // Declared last because members are initialised in declaration order: the overrides in its
    // initialiser use both `tokens` and `preferences`.
    ProviderContainer container;
};

class SessionTest : public ::testing::Test {
protected:
    ReferenceServer server;
};

// A cached user without a token must not count as a session. The entry is only an empty object, as
// the test is about the key being removed, not about its content.
TEST_F(SessionTest, NoStoredTokenEndsSignedOutAndForgetsCachedUser) {
    SessionFixture app(server.baseUrl());
    app.preferences->setString(QStringLiteral("signed_in_user"), QStringLiteral("{}"));
    ASSERT_TRUE(app.settle());
    EXPECT_EQ(app.state(), AuthState::signedOut());
    EXPECT_FALSE(app.preferences->contains(QStringLiteral("signed_in_user")));
}

TEST_F(SessionTest, RegisterThenRestoreOnNextStart) {
    SessionFixture first(server.baseUrl());
    ASSERT_TRUE(first.settle());
    awaitTask(first.auth().registerUser(QStringLiteral("ann@example.com"), password));
    ASSERT_EQ(first.state().status, AuthStatus::SignedIn);
    EXPECT_EQ(first.state().user->email(), QStringLiteral("ann@example.com"));

    // Only the token store is shared. The second fixture has empty preferences, so its user cannot
    // come from a cached copy and has to be fetched with the token.
    SessionFixture second(server.baseUrl(), first.tokens);
    ASSERT_TRUE(second.settle());
    EXPECT_EQ(second.state().user, first.state().user);
}

TEST_F(SessionTest, WrongPasswordLeavesStateAndReportsServerMessage) {
    SessionFixture app(server.baseUrl());
    ASSERT_TRUE(app.settle());
    awaitTask(app.auth().registerUser(QStringLiteral("bob@example.com"), password));
    // Signing out first gives the failed login a known state to leave unchanged, and the account
    // stays registered for the later login with the right password.
    awaitTask(app.auth().logout());
    EXPECT_EQ(app.state(), AuthState::signedOut());
    EXPECT_EQ(awaitTask(app.tokens->read()), std::nullopt);
    try {
        awaitTask(app.auth().login(QStringLiteral("bob@example.com"), QStringLiteral("wrong one")));
        // Reached only when the login did not throw. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "expected ApiException";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.statusCode(), 401);
        EXPECT_EQ(e.message(), QStringLiteral("Wrong email or password."));
    }
    EXPECT_EQ(app.state(), AuthState::signedOut());
    awaitTask(app.auth().login(QStringLiteral("bob@example.com"), password));
    EXPECT_EQ(app.state().status, AuthStatus::SignedIn);
}

TEST_F(SessionTest, TooManyWrongPasswordsReportTheServersWait) {
    SessionFixture app(server.baseUrl());
    ASSERT_TRUE(app.settle());
    awaitTask(app.auth().registerUser(QStringLiteral("eve@example.com"), password));
    awaitTask(app.auth().logout());
    // Attempts 1 to 5 are refused as wrong passwords with 401; attempt 6 gets 429, and only its
    // message is compared, since it carries the wait.
    for (int attempt = 1; attempt <= 6; ++attempt) {
        try {
            awaitTask(app.auth().login(QStringLiteral("eve@example.com"), QStringLiteral("nope")));
            FAIL() << "expected ApiException";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.statusCode(), attempt <= 5 ? 401 : 429) << attempt;
            if (attempt == 6) {
                EXPECT_EQ(e.message(), QStringLiteral("Too many attempts. Try again in 1 minute."));
            }
        }
    }
    EXPECT_EQ(app.state(), AuthState::signedOut());
}

TEST_F(SessionTest, SignOutEverywhereEndsTheOtherDevicesSessions) {
    SessionFixture laptop(server.baseUrl());
    ASSERT_TRUE(laptop.settle());
    awaitTask(laptop.auth().registerUser(QStringLiteral("fay@example.com"), password));
    // The phone has a token store of its own, so its login opens a second session on the same
    // account instead of reusing the laptop's.
    SessionFixture phone(server.baseUrl());
    ASSERT_TRUE(phone.settle());
    awaitTask(phone.auth().login(QStringLiteral("fay@example.com"), password));

    awaitTask(laptop.auth().logoutEverywhere());
    EXPECT_EQ(laptop.state(), AuthState::signedOut());
    EXPECT_EQ(awaitTask(laptop.tokens->read()), std::nullopt);
    // The restart reuses the phone's token, which the laptop's call should have ended on the
    // server, so restoring with it must finish signed out.
    SessionFixture phoneRestarted(server.baseUrl(), phone.tokens);
    ASSERT_TRUE(phoneRestarted.settle());
    EXPECT_EQ(phoneRestarted.state().status, AuthStatus::SignedOut);
}

TEST_F(SessionTest, RevokedTokenForgetsEverythingWithoutNotice) {
    SessionFixture app(server.baseUrl());
    ASSERT_TRUE(app.settle());
    awaitTask(app.auth().registerUser(QStringLiteral("cy@example.com"), password));
    awaitTask(app.tokens->write(QStringLiteral("not-a-real-token")));

    // The first app only supplies a real user to cache. This one starts with a token the server
    // does not know and a readable cached user, and has to drop both.
    SessionFixture restart(server.baseUrl());
    awaitTask(restart.tokens->write(QStringLiteral("not-a-real-token")));
    restart.preferences->setString(QStringLiteral("signed_in_user"),
                                   QString::fromUtf8(dumpJson(app.state().user->toJson())));
    ASSERT_TRUE(restart.settle());
    // The token is polled instead of read once, so the test does not depend on the store being
    // cleared before the status changes.
    ASSERT_TRUE(waitUntil([&] { return awaitTask(restart.tokens->read()) == std::nullopt; }));
    EXPECT_EQ(restart.state(), AuthState::signedOut(false));
    EXPECT_FALSE(restart.preferences->contains(QStringLiteral("signed_in_user")));
}

TEST_F(SessionTest, ExpiredTokenDuringUseSignsOutWithNotice) {
    SessionFixture app(server.baseUrl());
    ASSERT_TRUE(app.settle());
    awaitTask(app.auth().registerUser(QStringLiteral("dee@example.com"), password));
    // The token is swapped beneath a running session, and the request goes straight to the API
    // client, not through the controller. The state is checked right after the throw without
    // waiting, so the sign-out must have happened by then.
    awaitTask(app.tokens->write(QStringLiteral("revoked")));
    EXPECT_THROW(awaitTask(app.container.read(apiClientProvider)->get(QStringLiteral("/v1/me"))),
                 ApiException);
    EXPECT_EQ(app.state(), AuthState::signedOut(true));
}

// Failing to reach the server says nothing about the token, so it must survive in both cases. The
// cached user alone decides the status: signed in with one, signed out without.
TEST(SessionOfflineTest, UnreachableServerStartsWithCachedUserAndKeepsToken) {
    struct Case {
        const char* name;
        bool cached;
        AuthStatus expected;
    };
    const User user(QStringLiteral("u9"), QStringLiteral("eve@example.com"));
    for (const Case& c :
         {Case{"cached", true, AuthStatus::SignedIn}, Case{"none", false, AuthStatus::SignedOut}}) {
        SessionFixture app(QStringLiteral("http://127.0.0.1:1/api"));
        awaitTask(app.tokens->write(QStringLiteral("kept")));
        if (c.cached) {
            // This is a separate UserCache object, but it writes to the same preferences the
            // fixture's cache reads.
            UserCache::preferences(app.preferences)->write(user);
        }
        ASSERT_TRUE(app.settle()) << c.name;
        EXPECT_EQ(app.state().status, c.expected) << c.name;
        EXPECT_EQ(awaitTask(app.tokens->read()), QStringLiteral("kept")) << c.name;
    }
}

// The connection is accepted but no reply comes, so the 300 ms limit is what ends the check.
// Falling back must then give exactly the cached user.
TEST(SessionOfflineTest, SlowSessionCheckFallsBackToCachedUser) {
    SilentServer silent;
    SessionFixture app(silent.baseUrl(), nullptr, std::chrono::milliseconds(300));
    awaitTask(app.tokens->write(QStringLiteral("kept")));
    const User user(QStringLiteral("u7"), QStringLiteral("fay@example.com"), std::nullopt);
    UserCache::preferences(app.preferences)->write(user);
    ASSERT_TRUE(app.settle());
    EXPECT_EQ(app.state(), AuthState::signedIn(user));
}

TEST(UserTest, JsonRoundTripAndRequiredKeys) {
    const User noName(QStringLiteral("1"), QStringLiteral("a@b.c"));
    // Comparing bytes fixes the key order too, and shows that a missing name is written as null
    // instead of being left out.
    EXPECT_EQ(dumpJson(noName.toJson()),
              QByteArray(R"({"id":"1","email":"a@b.c","displayName":null})"));
    EXPECT_EQ(User::fromJson(noName.toJson(), storedJson), noName);
    // In turn: a missing id, a numeric id, an array in place of the object, and a display name
    // that is neither text nor null.
    for (const char* bad : {R"({"email":"a@b.c"})", R"({"id":1,"email":"a@b.c"})", R"([])",
                            R"({"id":"1","email":"a@b.c","displayName":5})"}) {
        EXPECT_THROW(User::fromJson(parseJson(bad), answerJson), TypeError) << bad;
    }
}

}  // namespace
}  // namespace velmora
