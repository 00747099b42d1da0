// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/reminders_provider.h"
#include "core/tests/support/switched_lifecycle.h"

#include <gtest/gtest.h>

#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/api/token_store.h"
#include "core/platform/app_lifecycle.h"
#include "core/tests/support/event_loop.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/reminders/reminder_store.h"
#include "todo/features/reminders/tests/reminder_fakes.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::ManualTimers;
using testing::RecordingDevice;

// Both periods come from the runner itself, so a timer looked up by its period matches the one the
// runner starts.
constexpr auto kSettle = ReminderRunner::defaultSettleDelay;
constexpr auto kCheck = ReminderRunner::defaultCheckPeriod;
// Tests read and write this key directly in the store, so it has to be the key that
// ReminderStore::preferences uses.
const QString kKey = "velmora.todo.reminders";

// The ids must match the users startApp seeds a cache for; otherwise planned would find no task to
// compare with.
const User kAna(QStringLiteral("user-1"), QStringLiteral("ana@example.com"));
const User kBo(QStringLiteral("user-2"), QStringLiteral("bo@example.com"));

// Starts in the state it is given and changes only when a test calls become, so no real sign-in
// takes part.
class SetAuth : public AuthController {
public:
    explicit SetAuth(AuthState first) : _first(std::move(first)) {}
    AuthState build() override { return _first; }
    void become(AuthState state) { setState(std::move(state)); }

private:
    AuthState _first;
};

// The device's preferences; writes fail while the test says so.
class DevicePreferences : public KeyValueStore {
public:
    // The wrapped store is shared with the fixture, so a test can look at what really reached it.
    explicit DevicePreferences(std::shared_ptr<KeyValueStore> store) : _store(std::move(store)) {}
    std::optional<QString> getString(const QString& key) const override {
        return _store->getString(key);
    }
    std::optional<bool> getBool(const QString& key) const override { return _store->getBool(key); }
    std::optional<QStringList> getStringList(const QString& key) const override {
        return _store->getStringList(key);
    }
    bool contains(const QString& key) const override { return _store->contains(key); }
    // The flag is tested first: while it is set the wrapped store is not touched, the old value
    // stays and the caller gets false.
    bool setString(const QString& key, const QString& value) override {
        return !failWrites && _store->setString(key, value);
    }
    bool setBool(const QString& key, bool value) override {
        return !failWrites && _store->setBool(key, value);
    }
    bool setStringList(const QString& key, const QStringList& value) override {
        return !failWrites && _store->setStringList(key, value);
    }
    // Unlike the setters, removal ignores failWrites.
    bool remove(const QString& key) override { return _store->remove(key); }

    bool failWrites = false;

private:
    std::shared_ptr<KeyValueStore> _store;
};

// The app's reminder providers over real stores in a temporary folder; the session, the device,
// the timers and the clock are the test's. Nothing answers at the server's address, so the
// users' stores load from the device and stay offline.
class RemindersProviderTest : public ::testing::Test {
protected:
    // The old container goes before its device is replaced. Preferences survive in _kv, while the
    // new device starts with an empty record of calls.
    void startApp(AuthState first, bool schedules = true, bool available = true) {
        _app.reset();
        _device = std::make_shared<RecordingDevice>(available, schedules);
        auto cache = std::make_shared<PrefsCacheStore>(_kv);
        // Every user gets one list and one task carrying the user's id, such as "Task of user-1",
        // so a plan's text shows whose store it was made from.
        for (const QString user : {"user-1", "user-2", "guest"}) {
            awaitTask(cache->write(user, CacheSnapshot({TodoList("list-" + user, "Todo", "owner")},
                                                       {Task(1, "list-" + user, "Task of " + user)},
                                                       {}, {}, "list-" + user)));
        }
        // The session factory copies `first` because it may run after startApp has returned. The
        // clock and timers refer to members of the fixture, which must therefore outlive the
        // container.
        _app = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            authProvider.overrideWith([first] { return std::make_unique<SetAuth>(first); }),
            apiBaseUrlProvider.overrideWithValue(QStringLiteral("http://127.0.0.1:9/api")),
            tokenStoreProvider.overrideWithValue(std::make_shared<MemoryTokenStore>("token")),
            cacheStoreProvider.overrideWithValue(cache),
            syncIntervalProvider.overrideWithValue(0us),
            appLifecycleProvider.overrideWithValue(_lifecycle),
            reminderDeviceProvider.overrideWithValue(_device),
            reminderStoreProvider.overrideWithValue(ReminderStore::preferences(_preferences)),
            reminderTimingProvider.overrideWithValue(
                ReminderTiming{[this] { return _now; }, _timers.factory()}),
        });
    }

    // The cast holds because startApp overrides authProvider with a SetAuth.
    SetAuth& auth() { return static_cast<SetAuth&>(_app->notifier(authProvider)); }
    std::shared_ptr<ReminderRunner> runner() { return _app->read(remindersProvider); }
    void turn(bool on) { _app->notifier(remindersOnProvider).choose(on); }

    // The runner's store has loaded and its first plan is handed over.
    void planned(const QString& user) {
        // Holding the runner keeps it alive through the wait, so all the checks look at the same
        // one. A failed ASSERT leaves only this helper, not the calling test.
        const auto current = runner();
        ASSERT_TRUE(current);
        EXPECT_EQ(current->source()->userId(), user);
        // Loading is asynchronous, so the event loop has to turn until it ends. Firing the settle
        // timer earlier could plan without the task.
        ASSERT_TRUE(waitUntil([&] { return current->source()->loaded(); }));
        _timers.fire(kSettle);
        ASSERT_FALSE(_device->scheduled.isEmpty());
        // Only the latest plan counts, as earlier ones may belong to another user. For user-2 the
        // body is "Now", then "  - Task of user-2" on the next line.
        EXPECT_EQ(_device->scheduled.last()[0].body, "Now\n  - Task of " + user);
    }

    // Declared before the store, so the folder is removed only after the fixture has let go of the
    // database inside it.
    QTemporaryDir _folder;
    std::shared_ptr<KeyValueStore> _kv =
        SqliteKeyValueStore::open(_folder.filePath(QStringLiteral("preferences.sqlite")));
    std::shared_ptr<DevicePreferences> _preferences = std::make_shared<DevicePreferences>(_kv);
    std::shared_ptr<SwitchedLifecycle> _lifecycle = std::make_shared<SwitchedLifecycle>();
    ManualTimers _timers;
    QDateTime _now = QDateTime(QDate(2026, 5, 12), QTime(10, 0));
    std::shared_ptr<RecordingDevice> _device;
    // Declared last and so destroyed first, while the clock, timers and device that its overrides
    // use still exist.
    std::unique_ptr<ProviderContainer> _app;
};

TEST_F(RemindersProviderTest, TheRunnerFollowsTheSessionAndCancelsWhenNoUserIsLeft) {
    // With the switch already on, only the session decides whether there is a runner.
    _kv->setBool(kKey, true);
    startApp(AuthState::unknown());
    EXPECT_FALSE(runner());
    EXPECT_TRUE(_device->calls.isEmpty());  // nothing is cancelled while the session is unknown

    auth().become(AuthState::signedIn(kAna));
    planned("user-1");
    // Keeping the old runner alive also makes the comparison below sound: a new runner cannot
    // reuse its address.
    const auto first = runner();
    // Leaves one plan waiting, so that the change of user has something to drop.
    first->refresh();
    ASSERT_EQ(_timers.pendingCount(), 1);

    // Another user: the old runner stops, its pending plan with it, and a new one starts
    // planning for the new store.
    auth().become(AuthState::signedIn(kBo));
    EXPECT_NE(runner(), first);
    // One timer, not two: the old runner's is gone and this one belongs to the new runner.
    EXPECT_EQ(_timers.pendingCount(), 1);
    planned("user-2");

    auth().become(AuthState::signedOut());
    EXPECT_FALSE(runner());
    EXPECT_FALSE(_timers.anyPending());
    EXPECT_EQ(_device->calls.last(), "cancelAll");

    // A guest counts as a user with a store of their own, unlike the signed-out state.
    auth().become(AuthState::guest());
    planned("guest");
}

TEST_F(RemindersProviderTest, TheSwitchStartsAndStopsTheRunnerAndIsKeptOnTheDevice) {
    // The temporary folder is new, so no switch is stored and it reads as off.
    startApp(AuthState::signedIn(kAna));
    EXPECT_FALSE(_app->read(remindersOnProvider));
    EXPECT_FALSE(runner());
    // The exact list shows that a known user with the switch off causes one cancel and nothing
    // else.
    EXPECT_EQ(_device->calls, QStringList({"cancelAll"}));

    turn(true);
    // getBool gives an optional, so a missing value fails this check just as false would.
    EXPECT_EQ(_kv->getBool(kKey), true);
    planned("user-1");
    // A change is waiting to be planned when the switch goes off: nothing more is handed over.
    runner()->refresh();
    ASSERT_TRUE(_timers.pending(kSettle));
    // Counted before switching off, so a plan that still slipped through would show as a larger
    // number.
    const qsizetype handed = _device->scheduled.size();
    turn(false);
    EXPECT_FALSE(runner());
    EXPECT_FALSE(_timers.anyPending());
    EXPECT_EQ(_device->scheduled.size(), handed);
    EXPECT_EQ(_device->calls.last(), "cancelAll");
    EXPECT_EQ(_kv->getBool(kKey), false);

    // Per device, not per user: the switch survives a change of user and a restart.
    turn(true);
    auth().become(AuthState::signedIn(kBo));
    startApp(AuthState::signedIn(kBo));
    EXPECT_TRUE(_app->read(remindersOnProvider));
    planned("user-2");
}

TEST_F(RemindersProviderTest, LiveModeRunsTheCheckAndCancelsNothing) {
    _kv->setBool(kKey, true);
    // The second argument makes a device that does not schedule, so the runner works through its
    // periodic check instead.
    startApp(AuthState::guest(), false);
    ASSERT_TRUE(runner());
    EXPECT_TRUE(_timers.pending(kCheck));
    turn(false);
    EXPECT_FALSE(runner());
    EXPECT_FALSE(_timers.anyPending());
    // Still empty after switching off, where a scheduling device would have received cancelAll.
    EXPECT_TRUE(_device->calls.isEmpty());
}

TEST_F(RemindersProviderTest, NoRunnerUntilTheDeviceCanShowReminders) {
    _kv->setBool(kKey, true);
    startApp(AuthState::signedIn(kAna), true, false);
    EXPECT_FALSE(runner());
    EXPECT_TRUE(_device->calls.isEmpty());
    // Nothing else changes here, so the runner that planned finds can only come from the device's
    // own signal.
    _device->becomeAvailable();
    planned("user-1");
}

TEST_F(RemindersProviderTest, ADeviceNotReadyAtStartIsSetUpAgainOnResume) {
    _kv->setBool(kKey, true);
    startApp(AuthState::signedIn(kAna), true, false);
    EXPECT_FALSE(runner());
    _lifecycle->become(false);
    _lifecycle->become(true);
    EXPECT_EQ(_device->retries, 1);
    EXPECT_FALSE(runner());

    _device->readyOnRetry = true;
    _lifecycle->become(false);
    _lifecycle->become(true);
    planned("user-1");
    // Set up: resuming no longer asks the device to set up again.
    const int retries = _device->retries;
    _lifecycle->become(false);
    _lifecycle->become(true);
    EXPECT_EQ(_device->retries, retries);
}

TEST_F(RemindersProviderTest, ComingBackToTheForegroundTakesAnotherLook) {
    _kv->setBool(kKey, true);
    startApp(AuthState::signedIn(kAna));
    planned("user-1");
    // The settle timer has just been fired, so any start counted from here on comes from the
    // lifecycle changes.
    const int starts = _timers.starts();
    _lifecycle->become(false);
    EXPECT_EQ(_timers.starts(), starts);
    _lifecycle->become(true);
    EXPECT_TRUE(_timers.pending(kSettle));
    // Exactly one start for the whole round trip: going to the background adds none and coming
    // back adds one.
    EXPECT_EQ(_timers.starts(), starts + 1);
}

TEST(ReminderStoreTest, ReadsTheDevicesSwitchAndKeepsItsOwnWhenTheDeviceFails) {
    // A store made without preferences holds the switch in memory only and begins as off.
    ReminderStore memory;
    EXPECT_FALSE(memory.read());
    memory.write(true);
    EXPECT_TRUE(memory.read());

    QTemporaryDir folder;
    auto kv = SqliteKeyValueStore::open(folder.filePath("preferences.sqlite"));
    // release gives ownership to the shared pointer and leaves kv null, so only the shared pointer
    // closes the store.
    auto device = std::make_shared<DevicePreferences>(std::shared_ptr<KeyValueStore>(kv.release()));
    auto stored = ReminderStore::preferences(device);
    EXPECT_FALSE(stored->read());
    stored->write(true);
    // A new store over the same device has no memory of the write, so the value must come from the
    // preferences.
    EXPECT_TRUE(ReminderStore::preferences(device)->read());

    // A value of the wrong kind reads as off; a failed write only keeps the memory copy.
    device->setString(kKey, "yes");
    EXPECT_FALSE(ReminderStore::preferences(device)->read());
    // Clears the text value first, so that the last check sees a missing key and not a wrong kind.
    device->remove(kKey);
    device->failWrites = true;
    stored->write(true);
    EXPECT_TRUE(stored->read());
    EXPECT_FALSE(ReminderStore::preferences(device)->read());
}

}  // namespace
}  // namespace velmora
