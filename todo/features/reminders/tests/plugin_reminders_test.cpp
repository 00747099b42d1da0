// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/plugin_reminders.h"

#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QPromise>
#include <QSignalSpy>

#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "todo/features/model_base/calendar_days.h"

namespace velmora {
namespace {

// The platform's notification service as the test wants it to answer; records every call.
class FakeNotifications : public NotificationService {
public:
    // Tests the reminder device that sits on a notification service, using a fake service that
    // logs its asynchronous calls as text and can be told to wait, refuse or throw. The fixture
    // creates the device on first use, because a new device starts its set-up by itself and the
    // fake must be configured before that. `ready` completes the set-up and empties the log, so
    // that tests can compare the log with exactly the calls they caused.
    bool schedulesAhead() const override { return ahead; }

    QCoro::Task<bool> initialize() override {
        // Logged before the gate, so a test can see that a set-up has begun while it is still
        // held.
        calls.append("initialize");
        if (setUpGate) {
            co_await setUpGate->future();
        }
        co_return setUp;
    }

    QCoro::Task<std::optional<bool>> requestPermission() override {
        calls.append("permission");
        co_return answer;
    }

    QCoro::Task<void> show(int id, QString title, QString body) override {
        // Both texts go into one `arg` call, so a percent sequence in the title is not taken for
        // the body's place.
        calls.append(QStringLiteral("show %1 %2: %3").arg(id).arg(title, body));
        co_await _step();
    }

    // The body is not logged. The moment is logged as it arrives, so a UTC time shows by its
    // trailing Z.
    QCoro::Task<void> schedule(int id, QString title, QString, QDateTime at) override {
        calls.append(
            QStringLiteral("schedule %1 %2 %3").arg(id).arg(title, at.toString(Qt::ISODate)));
        co_await _step();
    }

    QCoro::Task<void> cancelPending() override {
        calls.append("cancelPending");
        co_await _step();
    }

    QCoro::Task<void> cancelAll() override {
        calls.append("cancelAll");
        co_await _step();
    }

    bool ahead = true;
    bool setUp = true;
    std::optional<bool> answer = true;
    QStringList calls;
    /// While set, the set-up waits for it.
    std::shared_ptr<QPromise<void>> setUpGate;
    /// While set, every step waits for it.
    std::shared_ptr<QPromise<void>> gate;
    /// The call whose text starts with this fails.
    QString failing;

private:
    // Common end of the notification calls: wait at the gate, then fail if asked to. It looks at
    // the last logged call, which is its own only as long as the device runs operations one at a
    // time.
    QCoro::Task<void> _step() {
        if (gate) {
            co_await gate->future();
        }
        // The check for empty is needed because every string starts with the empty one.
        if (!failing.isEmpty() && calls.last().startsWith(failing)) {
            throw NotificationException(QStringLiteral("The service refused."));
        }
    }
};

Reminder reminder(const QDateTime& at, const QString& title) {
    return Reminder{at, QStringLiteral("Now\n  - Water plants"), title};
}

class PluginRemindersTest : public ::testing::Test {
protected:
    PluginReminders& device() {
        if (!_device) {
            // The clock reads `_now` whenever the device asks, not once at creation.
            _device = std::make_unique<PluginReminders>(_service, [this] { return _now; });
        }
        return *_device;
    }

    void ready() {
        device();
        ASSERT_TRUE(waitUntil([&] { return _device->available(); }));
        _service->calls.clear();
    }

    std::shared_ptr<FakeNotifications> _service = std::make_shared<FakeNotifications>();
    QDateTime _now = localDateTime(QDate(2026, 5, 12), QTime(10, 0));
    std::unique_ptr<PluginReminders> _device;
};

TEST_F(PluginRemindersTest, ChecksTheServiceAtOnceAndTellsWhenItIsAvailable) {
    // Set before the device exists, so that its first set-up hangs and the spy is in place before
    // `changed` can be emitted.
    _service->setUpGate = std::make_shared<QPromise<void>>();
    _service->setUpGate->start();
    PluginReminders& reminders = device();
    QSignalSpy changes(&reminders, &ReminderDevice::changed);
    EXPECT_FALSE(reminders.available());
    _service->setUpGate->finish();
    ASSERT_TRUE(waitUntil([&] { return reminders.available(); }));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(_service->calls, QStringList({"initialize"}));
    // Set up once: later operations go straight to the service.
    awaitTask(reminders.cancelAll());
    EXPECT_EQ(_service->calls, QStringList({"initialize", "cancelAll"}));
}

TEST_F(PluginRemindersTest, AFailedSetUpFailsTheOperationAndIsTriedAgainByTheNext) {
    _service->setUp = false;
    PluginReminders& reminders = device();
    // EXPECT_THROW checks only the type, so the inner catch compares the message and throws the
    // exception on.
    EXPECT_THROW(
        {
            try {
                awaitTask(reminders.show(reminder(_now, "Velmora: 1 task to do")));
            } catch (const NotificationException& e) {
                EXPECT_EQ(e.message(), "Notifications could not be set up.");
                throw;
            }
        },
        NotificationException);
    EXPECT_FALSE(reminders.available());
    EXPECT_THROW(awaitTask(reminders.askPermission()), NotificationException);

    _service->setUp = true;
    awaitTask(reminders.cancelAll());
    EXPECT_TRUE(reminders.available());
    // One at creation, then one each for `show`, `askPermission` and `cancelAll`.
    EXPECT_EQ(_service->calls.filter("initialize").size(), 4);
}

TEST_F(PluginRemindersTest, ASetUpThatFailedAtStartIsTriedAgainOnRequest) {
    _service->setUp = false;
    PluginReminders& reminders = device();
    ASSERT_TRUE(waitUntil([&] { return _service->calls.size() == 1; }));
    // The call is logged before its result is handled, so the event loop gets a turn to let the
    // failure arrive.
    QCoreApplication::processEvents();
    EXPECT_FALSE(reminders.available());

    QSignalSpy changes(&reminders, &ReminderDevice::changed);
    reminders.retrySetUp();
    ASSERT_TRUE(waitUntil([&] { return _service->calls.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(reminders.available());
    EXPECT_EQ(changes.size(), 0);

    _service->setUp = true;
    reminders.retrySetUp();
    // Asked twice while the first is under way: one set-up.
    reminders.retrySetUp();
    ASSERT_TRUE(waitUntil([&] { return reminders.available(); }));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(_service->calls, QStringList({"initialize", "initialize", "initialize"}));
    // Once the device is available, a retry does nothing: the count stays at 3.
    reminders.retrySetUp();
    QCoreApplication::processEvents();
    EXPECT_EQ(_service->calls.size(), 3);
}

TEST_F(PluginRemindersTest, ScheduleReplacesThePendingPlanAndSkipsMomentsGoneBy) {
    ready();
    QList<Reminder> plan;
    for (int day = 0; day < 14; ++day) {
        plan.append(reminder(localDateTime(QDate(2026, 5, 12).addDays(day), QTime(9, 0)),
                             QStringLiteral("Day %1").arg(day)));
    }
    awaitTask(device().schedule(plan));
    // One `cancelPending` and 13 reminders: of the 14 days, day 0 at 9:00 lies before the
    // fixture's 10:00.
    ASSERT_EQ(_service->calls.size(), 14);
    EXPECT_EQ(_service->calls[0], "cancelPending");
    // Today's nine o'clock has passed: ids 101 to 113, at the moments in UTC.
    for (int day = 1; day < 14; ++day) {
        // The index fits because `cancelPending` takes the place of the skipped day 0. Ids count
        // from 100 by position in the plan, so skipping a day does not shift the others.
        EXPECT_EQ(_service->calls[day], QStringLiteral("schedule %1 Day %2 %3")
                                            .arg(100 + day)
                                            .arg(day)
                                            .arg(plan[day].at.toUTC().toString(Qt::ISODate)));
        EXPECT_TRUE(_service->calls[day].endsWith("Z"));
    }

    _service->calls.clear();
    // An empty plan still clears what was pending.
    awaitTask(device().schedule({}));
    EXPECT_EQ(_service->calls, QStringList({"cancelPending"}));
}

TEST_F(PluginRemindersTest, OperationsRunOneAfterAnotherInTheOrderAskedFor) {
    ready();
    _service->gate = std::make_shared<QPromise<void>>();
    _service->gate->start();
    const QDateTime tomorrow = _now.addDays(1);
    bool firstDone = false, cancelDone = false, secondDone = false;
    // The task is moved into the coroutine's own frame, and the flag shows when it has finished
    // without the test awaiting it.
    auto run = [](QCoro::Task<void> task, bool& done) -> QCoro::Task<void> {
        co_await std::move(task);
        done = true;
    };
    auto first = run(device().schedule({reminder(tomorrow, "First")}), firstDone);
    auto cancel = run(device().cancelAll(), cancelDone);
    auto second = run(device().schedule({reminder(tomorrow, "Second")}), secondDone);
    // The condition is never true, so this only runs the event loop for a while, giving an
    // operation that wrongly overlaps the chance to show up in the log.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(_service->calls, QStringList({"cancelPending"}));

    _service->gate->finish();
    ASSERT_TRUE(waitUntil([&] { return secondDone; }));
    EXPECT_TRUE(firstDone && cancelDone);
    const QString at = tomorrow.toUTC().toString(Qt::ISODate);
    // Each `schedule` clears the pending ones itself, and both reminders are first in their plan,
    // hence id 100 twice.
    EXPECT_EQ(_service->calls,
              QStringList({"cancelPending", "schedule 100 First " + at, "cancelAll",
                           "cancelPending", "schedule 100 Second " + at}));
}

TEST_F(PluginRemindersTest, AFailureFailsOnlyItsOwnOperation) {
    ready();
    _service->failing = "show";
    EXPECT_THROW(awaitTask(device().show(reminder(_now, "Velmora: 2 tasks to do"))),
                 NotificationException);
    // Must succeed although the operation before it threw: a failure does not block those that
    // follow.
    awaitTask(device().cancelAll());
    EXPECT_EQ(_service->calls,
              QStringList({"show 1 Velmora: 2 tasks to do: Now\n  - Water plants", "cancelAll"}));
}

TEST_F(PluginRemindersTest, PermissionIsTheServicesAnswerOrFalseWithoutOne) {
    ready();
    for (const auto& [answer, expected] :
         {std::pair{std::optional(true), true}, std::pair{std::optional(false), false},
          std::pair{std::optional<bool>(), false}}) {
        _service->answer = answer;
        EXPECT_EQ(awaitTask(device().askPermission()), expected);
    }
}

TEST_F(PluginRemindersTest, SchedulesOnlyWhenTheServiceKeepsNotificationsWhileTheAppIsClosed) {
    _service->ahead = false;
    EXPECT_FALSE(device().schedules());
    // The same device now gives the other answer, so it asks the service each time instead of
    // remembering.
    _service->ahead = true;
    EXPECT_TRUE(device().schedules());
}

TEST(NoRemindersTest, IsNotAvailableAndDoesNothing) {
    NoReminders none;
    EXPECT_FALSE(none.available());
    EXPECT_FALSE(none.schedules());
    EXPECT_FALSE(awaitTask(none.askPermission()));
    awaitTask(none.schedule({}));
    awaitTask(none.cancelAll());
}

TEST(MakeReminderDeviceTest, UsesTheHostsNotificationServiceWhenThereIsOne) {
    PlatformRegistry registry;
    EXPECT_FALSE(makeReminderDevice(registry)->available());
    EXPECT_NE(dynamic_cast<NoReminders*>(makeReminderDevice(registry).get()), nullptr);

    registry.registerService(NotificationService::channel, std::make_shared<FakeNotifications>());
    const auto device = makeReminderDevice(registry);
    EXPECT_NE(dynamic_cast<PluginReminders*>(device.get()), nullptr);
    // Nothing but creating the device has been done, so its set-up must have started by itself.
    EXPECT_TRUE(waitUntil([&] { return device->available(); }));
}

}  // namespace
}  // namespace velmora
