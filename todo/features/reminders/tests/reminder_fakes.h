// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>

#include "core/async/one_shot_timer.h"
#include "core/platform/notification_service.h"
#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/reminders/reminder_device.h"
#include "todo/features/reminders/reminder_runner.h"

namespace velmora::testing {

/// Timers that fire only when the test says so. Every timer made is kept, so that the test can
/// find the one started with a given delay.
class ManualTimers {
public:
    struct State {
        std::optional<std::chrono::microseconds> pending;
        std::function<void()> onFire;
        int starts = 0;
    };

    class Timer : public OneShotTimer {
    public:
        explicit Timer(std::shared_ptr<State> state) : _state(std::move(state)) {}
        void start(std::chrono::microseconds delay, std::function<void()> onFire) override {
            _state->pending = delay;
            _state->onFire = std::move(onFire);
            ++_state->starts;
        }
        void stop() override {
            _state->pending.reset();
            _state->onFire = nullptr;
        }
        bool isActive() const override { return _state->pending.has_value(); }

    private:
        std::shared_ptr<State> _state;
    };

    ReminderRunner::TimerFactory factory() {
        return [states = _states] {
            auto state = std::make_shared<State>();
            states->push_back(state);
            return std::make_unique<Timer>(state);
        };
    }

    /// Whether a timer of `delay` is running.
    bool pending(std::chrono::microseconds delay) const { return find(delay) != nullptr; }

    bool anyPending() const { return pendingCount() > 0; }

    /// How many timers are running.
    int pendingCount() const {
        int running = 0;
        for (const auto& state : *_states) {
            running += state->pending ? 1 : 0;
        }
        return running;
    }

    /// Fires the running timer of `delay`, as the event loop would once its time has come.
    void fire(std::chrono::microseconds delay) {
        const auto state = find(delay);
        ASSERT_TRUE(state) << "no timer of " << delay.count() << " us is running";
        state->pending.reset();
        auto onFire = std::move(state->onFire);
        onFire();
    }

    /// How often timers were started, over all timers.
    int starts() const {
        int total = 0;
        for (const auto& state : *_states) {
            total += state->starts;
        }
        return total;
    }

private:
    std::shared_ptr<State> find(std::chrono::microseconds delay) const {
        for (const auto& state : *_states) {
            if (state->pending == delay) {
                return state;
            }
        }
        return nullptr;
    }

    std::shared_ptr<std::vector<std::shared_ptr<State>>> _states =
        std::make_shared<std::vector<std::shared_ptr<State>>>();
};

/// A reminder device that records what it is asked and answers as the test says.
class RecordingDevice : public ReminderDevice {
    Q_OBJECT

public:
    RecordingDevice(bool available, bool schedules)
        : _available(available), _schedules(schedules) {}

    bool available() const override { return _available; }
    bool schedules() const override { return _schedules; }

    void becomeAvailable() {
        _available = true;
        emit changed();
    }

    void retrySetUp() override {
        ++retries;
        if (readyOnRetry && !_available) {
            becomeAvailable();
        }
    }

    QCoro::Task<bool> askPermission() override {
        calls.append("askPermission");
        if (gate) {
            co_await gate->future();
        }
        if (permissionError) {
            throw NotificationException(*permissionError);
        }
        co_return permission;
    }

    QCoro::Task<void> schedule(QList<Reminder> reminders) override {
        calls.append("schedule");
        scheduled.append(reminders);
        _failOnce();
        co_return;
    }

    QCoro::Task<void> show(Reminder reminder) override {
        calls.append("show");
        shown.append(reminder);
        _failOnce();
        co_return;
    }

    QCoro::Task<void> cancelAll() override {
        calls.append("cancelAll");
        _failOnce();
        co_return;
    }

    QStringList calls;
    QList<QList<Reminder>> scheduled;
    QList<Reminder> shown;
    bool permission = true;
    /// How often the set-up was tried again; the next try finds the service ready when
    /// `readyOnRetry` is set.
    int retries = 0;
    bool readyOnRetry = false;
    std::optional<QString> permissionError;
    /// While set, `askPermission` waits for it.
    std::shared_ptr<QPromise<void>> gate;
    /// The next operation fails with this error.
    std::optional<QString> failure;

private:
    void _failOnce() {
        if (auto error = std::exchange(failure, std::nullopt)) {
            throw NotificationException(*error);
        }
    }

    bool _available;
    bool _schedules;
};

/// A user's store on a real preferences database in a temporary folder, loaded from a snapshot
/// with the given lists and tasks. The guest's never talks to a server.
struct TestStore {
    QTemporaryDir folder;
    std::shared_ptr<PrefsCacheStore> cache;
    std::shared_ptr<TodoSync> sync;

    TestStore() {
        cache = std::make_shared<PrefsCacheStore>(
            SqliteKeyValueStore::open(folder.filePath(QStringLiteral("preferences.sqlite"))));
    }

    ~TestStore() { close(); }

    void close() {
        if (sync) {
            sync->dispose();
            awaitTask(sync->whenSaved());
            sync.reset();
        }
    }

    TodoSync& open(const QList<TodoList>& lists, const QList<Task>& tasks,
                   TodoSync::Clock clock = {}, Json preferences = Json::object(),
                   std::shared_ptr<TodoRepository> repository = {},
                   const QString& user = QStringLiteral("guest")) {
        close();
        awaitTask(cache->write(
            user, CacheSnapshot(lists, SharedSequence<Task>(tasks), {}, {},
                                lists.isEmpty() ? std::nullopt : std::optional(lists[0].id()),
                                std::nullopt, std::move(preferences))));
        sync = std::make_shared<TodoSync>(repository, cache, std::chrono::microseconds::zero(),
                                          user, std::move(clock));
        awaitTask(sync->start());
        return *sync;
    }
};

}  // namespace velmora::testing
