// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/reminder_runner.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include "core/api/api_client.h"
#include "core/api/token_store.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/reminders/tests/log_capture.h"
#include "todo/features/reminders/tests/reminder_fakes.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::LogCapture;
using testing::ManualTimers;
using testing::RecordingDevice;
using testing::TestStore;

// ManualTimers finds a timer by its delay alone, so these three must differ for a test to fire the
// one it means.
constexpr auto kSettle = ReminderRunner::defaultSettleDelay;
constexpr auto kCheck = ReminderRunner::defaultCheckPeriod;
constexpr auto kSyncLimit = ReminderRunner::syncLimit;

const TodoList kList("list-1", "Todo", "owner");
const QDate kDay(2026, 5, 12);

QDateTime at(QDate day, QTime time) {
    return localDateTime(day, time);
}

// The shape in which the synced preferences hold the reminder time, as an hhmm number.
Json notifyAt(int hhmm) {
    return Json{{"notify", Json{{"time", hhmm}}}};
}

// The undated task keeps each day's reminder from being empty. The rent is due three days after
// kDay, so reminders on kDay and the day after still count 1 task.
QList<Task> someTasks() {
    return {Task(1, "list-1", "Water plants"),
            Task(2, "list-1", "Pay rent").withDue(at(kDay.addDays(3), QTime(12, 0)))};
}

// The runner over a real guest store, with a recording device, manual timers and a clock the
// test sets; run under each test zone.
class ReminderRunnerTest : public ::testing::TestWithParam<const char*> {
protected:
    // Opening again disposes the sync opened before, so a reference returned earlier must not be
    // used afterwards.
    TodoSync& open(const QList<Task>& tasks, int hhmm = 900) {
        return _store.open({kList}, tasks, {}, notifyAt(hhmm));
    }

    // Needs an open store. The device is new on each run, so its recorded calls start from
    // nothing, while `_timers` keeps counting over all runs.
    ReminderRunner& run(bool schedules) {
        _device = std::make_shared<RecordingDevice>(true, schedules);
        _runner = std::make_unique<ReminderRunner>(
            _store.sync, _device, kSettle, kCheck, [this] { return _now; }, _timers.factory());
        _runner->start();
        return *_runner;
    }

    // Read from the store at the time of the call, so edits made by the test are included.
    QList<Task> tasks() const { return _store.sync->tasksFor(kList.id()); }

    // Fires the live check at `now` and waits for a reminder when one is due.
    void checkAt(const QDateTime& now, qsizetype shownAfter) {
        // The clock moves before the timer fires, because the check asks for the time while it
        // runs.
        _now = now;
        // This fails when no check timer is running, so each call also proves that the check
        // before it started the next.
        _timers.fire(kCheck);
        // `shownAfter` is the total since `run`, not what this check adds. A reminder may be shown
        // after `fire` has returned, hence the wait.
        EXPECT_TRUE(waitUntil([&] { return _device->shown.size() == shownAfter; }, 2000))
            << "shown " << _device->shown.size() << " at " << now.toString().toStdString();
    }

    // Declared first because `_now` below is built in local time and needs the zone in place.
    TimeZoneScope _zone{GetParam()};
    TestStore _store;
    ManualTimers _timers;
    QDateTime _now = at(kDay, QTime(10, 0));
    std::shared_ptr<RecordingDevice> _device;
    // Declared last and so destroyed first, while the device, clock, timers and store it uses
    // still exist.
    std::unique_ptr<ReminderRunner> _runner;
};

TEST_P(ReminderRunnerTest, SchedulingPlansTwoSecondsAfterTheLastChangeAndOnlyWhenThePlanDiffers) {
    TodoSync& sync = open(someTasks());
    run(true);
    EXPECT_TRUE(_timers.pending(kSettle));
    EXPECT_TRUE(_device->scheduled.isEmpty());
    _timers.fire(kSettle);
    ASSERT_EQ(_device->scheduled.size(), 1);
    EXPECT_EQ(_device->scheduled[0], planReminders(tasks(), _now, 900));
    EXPECT_EQ(_device->scheduled[0].size(), 14);  // the undated task is due now every day

    // A burst of edits hands over one plan, 2 seconds after the last.
    for (int i = 0; i < 10; ++i) {
        // Each save starts from the task as the last one left it. The count staying at 1 shows
        // that the edits only put the hand-over off.
        sync.save({sync.task("list-1", 1)->withName(QStringLiteral("Water plants %1").arg(i))});
        EXPECT_TRUE(_timers.pending(kSettle));
        EXPECT_EQ(_device->scheduled.size(), 1);
    }
    _timers.fire(kSettle);
    ASSERT_EQ(_device->scheduled.size(), 2);
    // The last name is the one in the plan, so the plan is made when the timer fires and not at
    // the first edit.
    EXPECT_TRUE(_device->scheduled[1][0].body.contains("Water plants 9"));

    // Notes are in no reminder: the same plan, nothing handed over.
    sync.save({sync.task("list-1", 1)->withNotes(QStringLiteral("rain water"))});
    // Notes do start the settle timer, or this would fail; it is the comparison with the last plan
    // that stops the hand-over.
    _timers.fire(kSettle);
    EXPECT_EQ(_device->scheduled.size(), 2);

    // A new time (a synced preference) plans at that time.
    sync.changePreferences(notifyAt(1830));
    _timers.fire(kSettle);
    ASSERT_EQ(_device->scheduled.size(), 3);
    for (const Reminder& reminder : _device->scheduled[2]) {
        EXPECT_EQ(reminder.at.time(), QTime(18, 30));
    }
    // The exact list also rules out a cancelAll between plans and a permission request by the
    // runner.
    EXPECT_EQ(_device->calls, QStringList({"schedule", "schedule", "schedule"}));
}

TEST_P(ReminderRunnerTest, AFailedHandOverIsLoggedAndRepeatedAtTheNextChange) {
    TodoSync& sync = open(someTasks());
    run(true);
    const LogCapture log;
    // The device clears this after throwing once, so the second hand-over succeeds.
    _device->failure = QStringLiteral("The service is gone.");
    _timers.fire(kSettle);
    EXPECT_TRUE(log.contains("Could not schedule reminders: The service is gone."));

    // The plan is the same, but the device never got it.
    sync.save({sync.task("list-1", 1)->withNotes(QStringLiteral("rain water"))});
    _timers.fire(kSettle);
    // The device records a plan before it throws, so the failed one is entry 0 and the repeat
    // entry 1.
    ASSERT_EQ(_device->scheduled.size(), 2);
    EXPECT_EQ(_device->scheduled[1], _device->scheduled[0]);
}

TEST_P(ReminderRunnerTest, LiveModeShowsTheReminderAtTheFirstCheckAfterItsMoment) {
    open(someTasks());
    _now = at(kDay, QTime(8, 59, 40));
    ReminderRunner& runner = run(false);
    EXPECT_EQ(runner.nextAt(), at(kDay, QTime(9, 0)));
    // Without scheduling there is no plan to settle; only the periodic check runs.
    EXPECT_FALSE(_timers.pending(kSettle));

    checkAt(at(kDay, QTime(8, 59, 55)), 0);
    checkAt(at(kDay, QTime(9, 0, 25)), 1);
    // `checkAt` has moved `_now`, so the expected reminder is built for 09:00:25, the time of the
    // check.
    EXPECT_EQ(_device->shown[0], *reminderFor(tasks(), _now));
    EXPECT_EQ(_device->shown[0].title, "Velmora: 1 task to do");
    // The aim has already moved to tomorrow, which is what keeps the next check from showing
    // today's reminder twice.
    EXPECT_EQ(runner.nextAt(), at(kDay.addDays(1), QTime(9, 0)));
    // The check goes on every 30 seconds, and shows nothing more that day.
    checkAt(at(kDay, QTime(9, 0, 55)), 1);
    checkAt(at(kDay.addDays(1), QTime(9, 0, 5)), 2);
    EXPECT_EQ(_device->shown[1].title, "Velmora: 1 task to do");
    EXPECT_EQ(_device->calls, QStringList({"show", "show"}));
}

TEST_P(ReminderRunnerTest, OpenedLessThanAnHourLateShowsTodaysReminderLaterNone) {
    struct Case {
        QTime opened;
        bool shownToday;
    };
    for (const Case& c :
         {Case{QTime(8, 0), false}, Case{QTime(9, 0), true}, Case{QTime(9, 20), true},
          Case{QTime(9, 59, 59), true}, Case{QTime(10, 0, 1), false}, Case{QTime(10, 30), false}}) {
        SCOPED_TRACE(c.opened.toString().toStdString());
        // The old runner goes first, since opening the store disposes the sync it was given.
        _runner.reset();
        open(someTasks());
        _now = at(kDay, c.opened);
        ReminderRunner& runner = run(false);
        // The check comes one second after opening. Opened at 09:59:59 it runs at 10:00:00,
        // exactly an hour late, and still shows the reminder.
        checkAt(_now.addSecs(1), c.shownToday ? 1 : 0);
        // Leaves out only the 08:00 case, whose next reminder is still today's.
        if (c.opened > QTime(9, 0) || c.shownToday) {
            EXPECT_EQ(runner.nextAt(), at(kDay.addDays(1), QTime(9, 0)));
        }
    }
}

TEST_P(ReminderRunnerTest, AReminderFoundMoreThanAnHourLateIsSkippedForThatDay) {
    open(someTasks());
    _now = at(kDay, QTime(8, 0));
    ReminderRunner& runner = run(false);
    // The computer slept through nine o'clock.
    checkAt(at(kDay, QTime(10, 5)), 0);
    // 10:05 is 65 minutes late. The skipped reminder still moves the aim on, so it cannot come up
    // again at a later check.
    EXPECT_EQ(runner.nextAt(), at(kDay.addDays(1), QTime(9, 0)));
    checkAt(at(kDay.addDays(1), QTime(9, 0, 10)), 1);
}

TEST_P(ReminderRunnerTest, AMidnightReminderComesAtTheFirstCheckOfTheNewDay) {
    open(someTasks(), 0);
    _now = at(kDay, QTime(23, 59, 40));
    ReminderRunner& runner = run(false);
    // 0 means midnight at the start of a day, so late in the evening the next one already belongs
    // to tomorrow.
    EXPECT_EQ(runner.nextAt(), at(kDay.addDays(1), QTime(0, 0)));
    checkAt(at(kDay, QTime(23, 59, 59)), 0);
    checkAt(at(kDay.addDays(1), QTime(0, 0, 10)), 1);
    EXPECT_EQ(runner.nextAt(), at(kDay.addDays(2), QTime(0, 0)));
}

// The day of each zone's clock change in 2026 (none in UTC).
QDate changeDayOf(const std::string& zone) {
    if (zone == "America/New_York") {
        return {2026, 3, 8};
    }
    if (zone == "Australia/Lord_Howe") {
        // Clocks go back half an hour here, while in New York they go forward a whole one.
        return {2026, 4, 5};
    }
    // UTC ends up here as well and gets an ordinary day.
    return {2026, 3, 29};
}

TEST_P(ReminderRunnerTest, TheTimeOfDayStaysLocalOverADaylightSavingChange) {
    const QDate change = changeDayOf(GetParam());
    for (const int hhmm : {900, 230}) {
        SCOPED_TRACE(hhmm);
        _runner.reset();
        open(someTasks(), hhmm);
        const QTime time(hhmm / 100, hhmm % 100);
        // Opened five seconds after the moment, so the reminder of the day before the change is
        // shown first and the aim then falls on the change itself.
        _now = at(change.addDays(-1), time).addSecs(5);
        ReminderRunner& runner = run(false);
        checkAt(_now.addSecs(10), 1);
        // 02:30 may not exist on that day: it is the moment the calendar makes of it.
        const QDateTime next = at(change, time);
        EXPECT_EQ(runner.nextAt(), next);
        // addSecs counts elapsed seconds, so these two checks lie just before and just after the
        // moment even where the wall clock jumps.
        checkAt(next.addSecs(-30), 1);
        checkAt(next.addSecs(10), 2);
        // A moment shifted by the change must not carry over: the day after is back at the set
        // time.
        EXPECT_EQ(runner.nextAt(), at(change.addDays(1), time));
    }
}

TEST_P(ReminderRunnerTest, LiveModeAimsOnceTheStoreHasLoadedAndReAimsForANewTime) {
    auto sync = std::make_shared<TodoSync>(nullptr, _store.cache, 0us, "guest");
    // Handed to the store so that `run` picks it up and the fixture disposes it at the end.
    _store.sync = sync;
    _now = at(kDay, QTime(7, 0));
    ReminderRunner& runner = run(false);
    // The reminder time is not known until the preferences are loaded, so there is no aim yet.
    EXPECT_EQ(runner.nextAt(), std::nullopt);
    awaitTask(sync->start());
    // Nothing was written to the cache, so this is the default time. No timer was fired: loading
    // alone sets the aim.
    EXPECT_EQ(runner.nextAt(), at(kDay, QTime(9, 0)));

    sync->changePreferences(notifyAt(815));
    EXPECT_EQ(runner.nextAt(), at(kDay, QTime(8, 15)));
    // A time already passed today waits for tomorrow: only an opening looks back.
    sync->changePreferences(notifyAt(630));
    // 06:30 is only thirty minutes before `_now`, within the hour that an opening would still
    // allow.
    EXPECT_EQ(runner.nextAt(), at(kDay.addDays(1), QTime(6, 30)));
}

TEST_P(ReminderRunnerTest, AFailedShowIsLoggedAndTheNextDayComesAsUsual) {
    open(someTasks());
    _now = at(kDay, QTime(8, 0));
    run(false);
    const LogCapture log;
    _device->failure = QStringLiteral("No server.");
    // The device records the reminder before it throws, so the failed one counts as shown.
    checkAt(at(kDay, QTime(9, 0, 10)), 1);
    EXPECT_TRUE(waitUntil([&] { return log.contains("Could not show the reminder: No server."); }));
    checkAt(at(kDay.addDays(1), QTime(9, 0, 10)), 2);
}

TEST_P(ReminderRunnerTest, NothingHappensAfterDispose) {
    for (const bool schedules : {true, false}) {
        SCOPED_TRACE(schedules);
        _runner.reset();
        TodoSync& sync = open(someTasks());
        // Ten seconds past the reminder time, so the live mode would have something to show if it
        // were still running.
        _now = at(kDay, QTime(9, 0, 10));
        ReminderRunner& runner = run(schedules);
        runner.dispose();
        EXPECT_FALSE(_timers.anyPending());
        // Taken after dispose, so that a timer started by the edit or by a direct call below shows
        // up as a higher count.
        const int starts = _timers.starts();
        sync.save({sync.task("list-1", 1)->withName(QStringLiteral("Changed"))});
        runner.refresh();
        // Both tasks must still finish on a disposed runner, or the wait would not end well.
        awaitTask(runner.plan());
        awaitTask(runner.check());
        EXPECT_EQ(_timers.starts(), starts);
        EXPECT_TRUE(_device->calls.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ReminderRunnerTest, ::testing::ValuesIn(kTestTimeZones),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // slash in America/New_York becomes an underscore.
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

// A server that takes connections and never answers.
class SilentServer {
public:
    // No port is given, so the system picks a free one. Connections succeed, but nothing reads
    // from them or replies.
    SilentServer() { _server.listen(QHostAddress::LocalHost); }
    QString baseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/api").arg(_server.serverPort());
    }

private:
    QTcpServer _server;
};

// A slow server delays a live reminder by at most the sync limit; it then comes from the store.
TEST(ReminderRunnerSync, ASlowSyncDelaysTheReminderAtMostTheLimit) {
    TestStore store;
    SilentServer server;
    auto repository = std::make_shared<TodoRepository>(
        std::make_shared<ApiClient>(server.baseUrl(), std::make_shared<MemoryTokenStore>("t")),
        std::chrono::milliseconds(60'000));
    // Started without its first run, which would wait for the silent server.
    store.sync = std::make_shared<TodoSync>(repository, store.cache, 0us, "user-1");
    awaitTask(store.cache->write(
        "user-1", CacheSnapshot({kList}, {Task(1, "list-1", "Water plants")}, {}, {}, "list-1")));
    // Kept but not awaited: the store loads from the cache first, and the rest would wait for the
    // server.
    QCoro::Task<void> starting = store.sync->start();
    ASSERT_TRUE(waitUntil([&] { return store.sync->loaded(); }));

    ManualTimers timers;
    QDateTime now = at(kDay, QTime(8, 59));
    auto device = std::make_shared<RecordingDevice>(true, false);
    ReminderRunner runner(
        store.sync, device, kSettle, kCheck, [&] { return now; }, timers.factory());
    runner.start();
    now = at(kDay, QTime(9, 0, 10));
    timers.fire(kCheck);
    // The check begins a sync and starts this timer beside it. Until one of them ends, the
    // reminder is held back.
    ASSERT_TRUE(waitUntil([&] { return timers.pending(kSyncLimit); }));
    EXPECT_TRUE(device->shown.isEmpty());
    timers.fire(kSyncLimit);
    ASSERT_TRUE(waitUntil([&] { return device->shown.size() == 1; }));
    // The text comes from the cached snapshot, as the server has sent nothing.
    EXPECT_EQ(device->shown[0].body, "Now\n  - Water plants");
    runner.dispose();
}

}  // namespace
}  // namespace velmora
