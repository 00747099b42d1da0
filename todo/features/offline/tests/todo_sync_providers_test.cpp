// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/todo_sync_providers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/platform/app_lifecycle.h"
#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/tests/support/event_loop.h"
#include "todo/features/offline/tests/sync_devices.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::namesIn;

// These tests check which sync engine the app's providers hand out for a sign-in state, and when
// that engine is kept, replaced or closed. startApp builds a provider container over a reference
// server and an empty device, so it has to run before auth, engine or startedEngine. A test then
// moves the sign-in state or the lifecycle and reads the engine again. What happened is judged
// from outside the engine: by the number of listeners on the lifecycle and by the sync requests in
// the server's log.
const User kAna(QStringLiteral("user-1"), QStringLiteral("ana@example.com"));

// A list as one line, so that a failure shows it as text.
std::string line(const QStringList& items) {
    return items.join(QStringLiteral(" | ")).toStdString();
}

// The sign-in state as the test sets it, in place of the server's session check.
class SetAuth : public AuthController {
public:
    explicit SetAuth(AuthState first) : _first(std::move(first)) {}
    AuthState build() override { return _first; }
    // Makes setState callable from a test, so a change of user reaches the providers that watch
    // authProvider without any sign-in request.
    void become(AuthState state) { setState(std::move(state)); }

private:
    AuthState _first;
};

// The application going to the background and back, as the test says.
class SwitchedLifecycle : public AppLifecycle {
public:
    explicit SwitchedLifecycle(bool resumed) : _resumed(resumed) {}
    bool resumed() const override { return _resumed; }
    void become(bool resumed) {
        // The value is stored before the signal goes out, so a listener that asks resumed() in its
        // slot gets the new answer.
        _resumed = resumed;
        emit resumedChanged(resumed);
    }
    // QObject::receivers is protected, so only a subclass can give out the count. The text in
    // SIGNAL has to match the signal's signature, or the count is 0 whatever is connected.
    int listeners() const { return receivers(SIGNAL(resumedChanged(bool))); }

private:
    bool _resumed;
};

// The app's providers over the real server and a real store; the sign-in state, the lifecycle
// and the interval are the test's.
class TodoSyncProvidersTest : public ::testing::Test {
protected:
    // The account is registered once per test, because each test gets its own fixture. Apps
    // started one after another in the same test share this server and token, though each has a
    // new device.
    TodoSyncProvidersTest() { _token = _server.registerUser(kAna.email()); }

    void startApp(AuthState first, std::chrono::microseconds interval = 20s, bool resumed = true,
                  std::vector<ProviderOverride> more = {}) {
        // The container goes first because it holds the store and the lifecycle. The store goes
        // next, before line by line the folder with its database file is replaced.
        _app.reset();
        // A fresh device each time, so nothing is left from an earlier app.
        _store.reset();
        _folder = std::make_unique<QTemporaryDir>();
        _store = std::make_shared<PrefsCacheStore>(
            SqliteKeyValueStore::open(_folder->filePath(QStringLiteral("preferences.sqlite"))));
        _lifecycle = std::make_shared<SwitchedLifecycle>(resumed);
        // The sign-in builder copies the state, since it may run only when a provider is first
        // read, after startApp has returned.
        std::vector<ProviderOverride> overrides = {
            authProvider.overrideWith([first] { return std::make_unique<SetAuth>(first); }),
            apiBaseUrlProvider.overrideWithValue(_server.baseUrl()),
            tokenStoreProvider.overrideWithValue(std::make_shared<MemoryTokenStore>(_token)),
            cacheStoreProvider.overrideWithValue(_store),
            appLifecycleProvider.overrideWithValue(_lifecycle),
            syncIntervalProvider.overrideWithValue(interval),
        };
        overrides.insert(overrides.end(), more.begin(), more.end());
        _app = std::make_unique<ProviderContainer>(std::move(overrides));
    }

    // The cast holds because startApp overrides authProvider with a SetAuth in each app. The
    // reference is good only until _app is reset.
    SetAuth& auth() { return static_cast<SetAuth&>(_app->notifier(authProvider)); }
    std::shared_ptr<TodoSync> engine() { return _app->read(todoSyncProvider); }

    /// The engine of the current user once its start and first run are over.
    std::shared_ptr<TodoSync> startedEngine() {
        // Waiting for !syncing() alone could end before the first run has begun, so lastSync is
        // asked for too. A guest engine has no runs and would not get a lastSync, hence the
        // exception. With no engine the check fails and null is returned, so callers assert on the
        // result before using it.
        auto sync = engine();
        EXPECT_TRUE(sync);
        if (sync) {
            EXPECT_TRUE(waitUntil([&sync] {
                return sync->loaded() && !sync->syncing() && (sync->isGuest() || sync->lastSync());
            }));
        }
        return sync;
    }

    int pulls() const {
        // The multiline option lets ^ match at the start of each logged request, not just at the
        // start of the log. The space after the path keeps longer paths out of the count.
        static const QRegularExpression pull(QStringLiteral("^GET /api/v1/todo/sync "),
                                             QRegularExpression::MultilineOption);
        return int(_server.log().count(pull));
    }

    // Members are destroyed from the last to the first: the container, then the lifecycle and the
    // store, then the folder that holds the database, and the server at the end.
    ReferenceServer _server;
    QString _token;
    std::unique_ptr<QTemporaryDir> _folder;
    std::shared_ptr<PrefsCacheStore> _store;
    std::shared_ptr<SwitchedLifecycle> _lifecycle;
    std::unique_ptr<ProviderContainer> _app;
};

TEST_F(TodoSyncProvidersTest, EachSignInStateGetsItsEngine) {
    struct Case {
        const char* what;
        AuthState state;
        std::chrono::microseconds interval;
        // No value means that the provider gives no engine at all in this state.
        std::optional<QString> userId;
        QStringList built;
        int listeners;
    };
    // The order matters: the repository's builder notes itself before it watches the client
    // provider, which makes the client's builder run second.
    const QStringList server = {"todoRepositoryProvider", "apiClientProvider"};
    const std::vector<Case> cases = {
        {"not known yet", AuthState::unknown(), 20s, std::nullopt, {}, 0},
        {"signed out", AuthState::signedOut(), 20s, std::nullopt, {}, 0},
        {"guest", AuthState::guest(), 20s, "guest", {}, 0},
        {"signed in", AuthState::signedIn(kAna), 20s, "user-1", server, 1},
        {"signed in, no timer", AuthState::signedIn(kAna), 0s, "user-1", server, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Real builders that also note that they ran.
        QStringList built;
        startApp(c.state, c.interval, true,
                 {apiClientProvider.overrideWith([&built](Ref& ref) {
                      built.append("apiClientProvider");
                      return std::make_shared<ApiClient>(ref.watch(apiBaseUrlProvider),
                                                         ref.watch(tokenStoreProvider));
                  }),
                  todoRepositoryProvider.overrideWith([&built](Ref& ref) {
                      built.append("todoRepositoryProvider");
                      return std::make_shared<TodoRepository>(ref.watch(apiClientProvider));
                  })});

        // Without a user there is no engine to wait for, and startedEngine would report that as a
        // failure.
        const std::shared_ptr<TodoSync> sync = c.userId ? startedEngine() : engine();
        EXPECT_EQ(sync ? std::optional<QString>(sync->userId()) : std::nullopt, c.userId);
        EXPECT_EQ(line(built), line(c.built));
        // Only an engine with a server and a timer listens to the lifecycle. With an interval of 0
        // the engine still does its first run, but there is no pause to restart.
        EXPECT_EQ(_lifecycle->listeners(), c.listeners);
        if (sync && !sync->isGuest()) {
            // Loaded from the server.
            EXPECT_TRUE(sync->defaultListId());
            EXPECT_FALSE(sync->offline());
            EXPECT_EQ(sync->delay(), c.interval);
        }
        // The overriding builders refer to this round's list of names, so the container is dropped
        // before that list goes out of scope.
        _app.reset();
    }
}

TEST_F(TodoSyncProvidersTest, TheEngineFollowsTheAppToTheBackgroundAndBack) {
    struct Case {
        const char* what;
        bool resumedAtStart;
        QList<bool> changes;
        // An idle run makes the pause 30 s; only coming back to the front resets it to 20 s.
        std::chrono::microseconds pause;
    };
    const std::vector<Case> cases = {
        {"stays in front", true, {}, 30s},
        {"goes to the background and comes back", true, {false, true}, 20s},
        {"starts in the background and comes to the front", false, {true}, 20s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startApp(AuthState::signedIn(kAna), 20s, c.resumedAtStart);
        const std::shared_ptr<TodoSync> sync = startedEngine();
        ASSERT_TRUE(sync);
        // startedEngine has already seen the first run. This second one finds nothing new, so the
        // pause grows from 20 s to 30 s, in the background as well, because runs that are asked
        // for are not held back there.
        awaitTask(sync->sync());
        ASSERT_EQ(sync->delay(), 30s);
        const int pullsBefore = pulls();

        for (bool resumed : c.changes) {
            _lifecycle->become(resumed);
        }
        EXPECT_EQ(sync->delay(), c.pause);
        // Back within the interval: the rest of it is waited for, no run starts.
        EXPECT_FALSE(sync->syncing());
        EXPECT_EQ(pulls(), pullsBefore);
        _app.reset();
    }
}

TEST_F(TodoSyncProvidersTest, ChoosingGuestUseClosesTheUsersEngineAndKeepsItsData) {
    startApp(AuthState::signedIn(kAna));
    const std::shared_ptr<TodoSync> user = startedEngine();
    ASSERT_TRUE(user && user->defaultListId());
    const QString inbox = *user->defaultListId();
    // newTask only makes the task; save records it. After the run nothing is pending, so what the
    // guest sees below is data the server has already taken.
    user->save({user->newTask(inbox).withName("Water plants")});
    awaitTask(user->sync());
    ASSERT_EQ(user->pendingCount(), 0);

    auth().become(AuthState::guest());
    const std::shared_ptr<TodoSync> guest = startedEngine();
    ASSERT_TRUE(guest);
    // The guest engine is a new object that shows the same list id and task, so the data went from
    // one engine to the other through the device.
    EXPECT_NE(guest, user);
    EXPECT_TRUE(guest->isGuest());
    EXPECT_EQ(guest->defaultListId(), inbox);
    EXPECT_EQ(line(namesIn(*guest, inbox)), "Water plants");
    EXPECT_EQ(_lifecycle->listeners(), 0);

    // The user's engine is closed: asking it for a run reaches nobody.
    const int pullsBefore = pulls();
    awaitTask(user->sync());
    EXPECT_EQ(pulls(), pullsBefore);
}

TEST_F(TodoSyncProvidersTest, OnlyAChangeOfUserReplacesTheEngine) {
    startApp(AuthState::signedIn(kAna));
    const std::shared_ptr<TodoSync> first = startedEngine();
    ASSERT_TRUE(first);

    // Same id, new name: the auth state changes, but the engine must stay the same object. The run
    // below adds exactly one pull, which shows that it was not closed either.
    auth().become(AuthState::signedIn(User(kAna.id(), kAna.email(), QStringLiteral("Ana Lima"))));
    EXPECT_EQ(engine(), first);
    const int pullsBefore = pulls();
    awaitTask(first->sync());
    EXPECT_EQ(pulls(), pullsBefore + 1);

    auth().become(AuthState::signedOut());
    EXPECT_EQ(engine(), nullptr);
    EXPECT_EQ(_lifecycle->listeners(), 0);
    // The test's own pointer keeps the replaced engine alive, so it can still be called. The count
    // stays at pullsBefore + 1 because a closed engine sends nothing.
    awaitTask(first->sync());
    EXPECT_EQ(pulls(), pullsBefore + 1);

    auth().become(AuthState::signedIn(User(QStringLiteral("user-2"), kAna.email())));
    const std::shared_ptr<TodoSync> second = startedEngine();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->userId(), "user-2");
    // One listener, not two: the first user's engine has left the lifecycle and only the new one
    // is connected.
    EXPECT_EQ(_lifecycle->listeners(), 1);
}

}  // namespace
}  // namespace velmora
