// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "core/tests/support/fault_proxy.h"
#include "core/tests/support/time_zone_scope.h"
#include "todo/features/offline/sync_activity.h"
#include "todo/features/offline/tests/sync_devices.h"

namespace velmora {
namespace {

using testing::Device;

// A fixed local time, so the expected texts hold on any day. The constants derived from it must
// stay below it, since globals of one file are initialised from top to bottom.
const QDateTime kNow(QDate(2026, 3, 9), QTime(15, 30, 20));

struct TextCase {
    const char* name;
    bool guest;
    bool syncing;
    bool offline;
    qsizetype pendingCount;
    std::optional<QString> failure;
    std::optional<QDateTime> syncedAt;
    const char* text;

    SyncActivity activity() const {
        SyncActivity result;
        result.guest = guest;
        result.syncing = syncing;
        result.offline = offline;
        result.pendingCount = pendingCount;
        result.failure = failure;
        result.syncedAt = syncedAt;
        return result;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the bytes of
// the struct.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class SyncActivityTextTest : public ::testing::TestWithParam<TextCase> {};

// Several fields can be set at once, and the cases fix which one wins: a run in progress hides
// both offline and 3 waiting changes, a failure hides 2 waiting changes, and a waiting change
// hides the age of the last good run.
TEST_P(SyncActivityTextTest, SaysWhereSyncingStands) {
    // Decoded as UTF-8 because some expected texts contain an ellipsis character.
    EXPECT_EQ(syncActivityText(GetParam().activity(), kNow), QString::fromUtf8(GetParam().text));
}

const QDateTime kRecently = kNow.addSecs(-40);
// 7 minutes and 5 seconds: ages are rounded down, so this reads as 7 min.
const QDateTime kMinutesAgo = kNow.addSecs(-7 * 60 - 5);
// Typed as nullopt_t so that it fits both the failure and the time column, which are optionals of
// different types.
const std::nullopt_t kNever = std::nullopt;
const QString kServerFailure = QStringLiteral("Something went wrong on the server.");

// Columns: guest, syncing, offline, changes waiting, the last run's failure, the last good run.
INSTANTIATE_TEST_SUITE_P(
    States, SyncActivityTextTest,
    ::testing::Values(
        TextCase{"synced40SecondsAgo", false, false, false, 0, kNever, kRecently,
                 "Synced just now"},
        TextCase{"syncedAMinuteAgo", false, false, false, 0, kNever, kNow.addSecs(-60),
                 "Synced 1 min ago"},
        TextCase{"synced7MinutesAgo", false, false, false, 0, kNever, kMinutesAgo,
                 "Synced 7 min ago"},
        TextCase{"synced59MinutesAgo", false, false, false, 0, kNever, kNow.addSecs(-59 * 60 - 59),
                 "Synced 59 min ago"},
        TextCase{"syncedAnHourAgo", false, false, false, 0, kNever, kNow.addSecs(-3600),
                 "Synced at 14:30"},
        TextCase{"syncedYesterday", false, false, false, 0, kNever,
                 QDateTime(QDate(2026, 3, 8), QTime(9, 5)), "Synced at 09:05"},
        TextCase{"clockSetBack", false, false, false, 0, kNever, kNow.addSecs(300),
                 "Synced just now"},
        TextCase{"running", false, true, false, 0, kNever, kMinutesAgo, "Syncing…"},
        TextCase{"runningWhileOffline", false, true, true, 3, kNever, kNever, "Syncing…"},
        TextCase{"firstRunNotEnded", false, false, false, 0, kNever, kNever, "Syncing…"},
        TextCase{"oneWaiting", false, false, false, 1, kNever, kMinutesAgo, "1 change waiting"},
        TextCase{"threeWaitingNeverSynced", false, false, false, 3, kNever, kNever,
                 "3 changes waiting"},
        TextCase{"offline", false, false, true, 2, kNever, kMinutesAgo,
                 "Offline: changes stay on this device"},
        TextCase{"failed", false, false, false, 2, kServerFailure, kMinutesAgo,
                 "Sync failed: Something went wrong on the server."},
        TextCase{"guest", true, false, false, 4, kNever, kNever, "On this device only"}),
    [](const auto& info) { return std::string(info.param.name); });

// The ages count real minutes across a change of the clocks, and "Synced at" shows the local
// wall-clock time on either side of it.
struct ZoneCase {
    const char* zone;
    /// When the zone's clocks change in 2026 (UTC).
    QDateTime change;
    /// Wall-clock time 50 minutes before the change, and 10 minutes after it.
    const char* before;
    const char* after;
};

void PrintTo(const ZoneCase& c, std::ostream* out) {
    *out << c.zone;
}

class SyncActivityZoneTest : public ::testing::TestWithParam<ZoneCase> {
protected:
    // Built from the parameter before the test body runs and kept as a member, so it covers the
    // whole body.
    TimeZoneScope _zone{GetParam().zone};
};

// Names an instant in UTC, so it does not shift with the zone in force when the parameters are
// made.
QDateTime utc(int month, int day, int hour) {
    return QDateTime(QDate(2026, month, day), QTime(hour, 0), Qt::UTC);
}

TEST_P(SyncActivityZoneTest, AgesAndTimesFollowTheClockChange) {
    const QDateTime change = GetParam().change;
    // Sets only the time of the last good run, so the text depends on the two instants alone.
    const auto textAt = [](const QDateTime& synced, const QDateTime& now) {
        SyncActivity activity;
        activity.syncedAt = synced;
        return syncActivityText(activity, now);
    };
    // 20 minutes before the change to 25 after is 45 real minutes. Subtracting wall-clock times
    // would give 105 in Berlin (01:40 to 03:25) and 15 on Lord Howe (01:40 to 01:55).
    EXPECT_EQ(textAt(change.addSecs(-20 * 60), change.addSecs(25 * 60)),
              QStringLiteral("Synced 45 min ago"));
    // 70 minutes apart, past the hour at which the text turns from an age to a time. The sync lies
    // before the change and now after it, so the old offset must be used: in Berlin 00:10 UTC
    // shows as 01:10.
    EXPECT_EQ(textAt(change.addSecs(-50 * 60), change.addSecs(20 * 60)),
              QStringLiteral("Synced at ") + QLatin1String(GetParam().before));
    // Again 70 minutes, but with the sync after the change, so the new offset applies: on Lord
    // Howe 15:10 UTC shows as 01:40.
    EXPECT_EQ(textAt(change.addSecs(10 * 60), change.addSecs(80 * 60)),
              QStringLiteral("Synced at ") + QLatin1String(GetParam().after));
}

// UTC is the control: its clocks do not change, so its two times lie exactly an hour apart.
INSTANTIATE_TEST_SUITE_P(
    Zones, SyncActivityZoneTest,
    ::testing::Values(ZoneCase{"UTC", utc(3, 8, 7), "06:10", "07:10"},
                      // Summer time starts: 02:00 becomes 03:00.
                      ZoneCase{"America/New_York", utc(3, 8, 7), "01:10", "03:10"},
                      ZoneCase{"Europe/Berlin", utc(3, 29, 1), "01:10", "03:10"},
                      // Summer time ends: 02:00 becomes 01:30.
                      ZoneCase{"Australia/Lord_Howe", utc(4, 4, 15), "01:10", "01:40"}),
    [](const auto& info) {
        std::string name = info.param.zone;
        // GoogleTest allows only letters, digits and underscores in these names, so
        // America/New_York becomes America_New_York.
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

// What an engine should report after a good run with nothing left over: the time is set and the
// other fields keep their defaults.
SyncActivity syncedAt(const QDateTime& at) {
    SyncActivity activity;
    activity.syncedAt = at;
    return activity;
}

// The engine's side: what its runs leave behind, against the real server.
class EngineActivityTest : public ::testing::Test {
protected:
    EngineActivityTest() : proxy(server.port()) {
        token = server.registerUser(QStringLiteral("ana@example.com"));
    }

    // Goes through the proxy, so queued faults reach the engine, and returns once the first run is
    // over.
    TodoSync& open() { return device.open(QStringLiteral("ana"), proxy.baseUrl(), token); }

    // The order of these members matters: the proxy needs the server's port when it is built, and
    // the device, destroyed first, closes its engine while the proxy and server still exist.
    ReferenceServer server;
    FaultProxy proxy;
    QString token;
    Device device;
};

TEST_F(EngineActivityTest, AGoodRunIsRememberedAcrossRestarts) {
    device.now = kNow;
    TodoSync& first = open();
    EXPECT_EQ(first.activity(), syncedAt(kNow));

    // The engine's clock reads device.now at each call, so this moves time on without a new
    // engine.
    device.now = kNow.addSecs(25 * 60);
    // Queued after the first engine's good run, which would otherwise have met the fault, and
    // before the start that should meet it.
    proxy.enqueue(Fault::DropBeforeServer);
    // build() closes and destroys the previous engine, so first must not be used from here on. The
    // device's store stays, and the second engine can know the earlier sync time only from there.
    TodoSync& second = device.build(QStringLiteral("ana"), proxy.baseUrl(), token);
    awaitTask(second.start());
    EXPECT_TRUE(second.activity().offline);
    // The failed run leaves the time of the last good one: still kNow, although the clock is 25
    // minutes further on.
    EXPECT_EQ(second.activity().syncedAt, kNow);
    EXPECT_EQ(syncActivityText(second.activity(), *device.now),
              QStringLiteral("Offline: changes stay on this device"));
}

TEST_F(EngineActivityTest, AServerFailureIsTheReasonUntilARunGoesWell) {
    device.now = kNow;
    TodoSync& engine = open();
    const QString inbox = *engine.defaultListId();

    // Queued after open(), so the fault hits the sync below and not the first run.
    proxy.enqueue(Fault::Status500);
    // Moved on so that a failed run that wrongly stamped its time would show up as kNow plus 120
    // seconds.
    device.now = kNow.addSecs(120);
    engine.save({engine.newTask(inbox).withName("Milk")});
    awaitTask(engine.sync());
    const SyncActivity failed = engine.activity();
    EXPECT_FALSE(failed.offline);
    EXPECT_EQ(failed.failure, QStringLiteral("Something went wrong on the server."));
    // The new task was not accepted by the server, so it stays queued for the next run.
    EXPECT_EQ(failed.pendingCount, 1);
    EXPECT_EQ(failed.syncedAt, kNow);

    // The single fault is used up, so this run succeeds: it sends the task, clears the failure and
    // stamps the current 120 seconds.
    awaitTask(engine.sync());
    EXPECT_EQ(engine.activity(), syncedAt(kNow.addSecs(120)));
}

TEST_F(EngineActivityTest, TheGuestNeverSyncs) {
    // Without a base URL the device builds the engine with no repository, so it has no server to
    // talk to.
    TodoSync& guest = device.open(QStringLiteral("guest"));
    guest.save({guest.newTask(*guest.defaultListId()).withName("Local")});
    EXPECT_EQ(syncActivityText(guest.activity(), kNow), QStringLiteral("On this device only"));
}

}  // namespace
}  // namespace velmora
