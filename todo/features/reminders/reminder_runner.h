// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/one_shot_timer.h"
#include "todo/features/reminders/reminder_device.h"
#include "todo/features/reminders/reminder_planner.h"

namespace velmora {

class TodoSync;

/// Keeps the device's reminders in step with one user's store. With a device that schedules,
/// it plans the next days 2 seconds after the last change and hands over a plan that differs
/// from the last one; with a device that can only show a notification now (live mode), it checks
/// every 30 seconds whether today's reminder moment has come and then shows it itself.
///
/// Failures of the device are logged, never shown; nothing happens after `dispose`.
class ReminderRunner : public QObject {
    Q_OBJECT

public:
    /// The current local time.
    using Clock = std::function<QDateTime()>;
    /// Makes the timers the runner waits with.
    using TimerFactory = std::function<std::unique_ptr<OneShotTimer>()>;

    static constexpr std::chrono::microseconds defaultSettleDelay{2'000'000};
    static constexpr std::chrono::microseconds defaultCheckPeriod{30'000'000};
    /// The longest wait for a sync before a live reminder; it is shown from the store afterwards.
    static constexpr std::chrono::microseconds syncLimit{20'000'000};
    /// A reminder found later than this after its moment (the computer slept through it, or the
    /// app opened later) is skipped for that day.
    static constexpr std::chrono::microseconds lateLimit{3'600'000'000};

    /// `clock` and `timers` default to the system's.
    ReminderRunner(std::shared_ptr<TodoSync> source, std::shared_ptr<ReminderDevice> device,
                   std::chrono::microseconds settleDelay = defaultSettleDelay,
                   std::chrono::microseconds checkPeriod = defaultCheckPeriod, Clock clock = {},
                   TimerFactory timers = {});
    ~ReminderRunner() override;

    const std::shared_ptr<TodoSync>& source() const { return _source; }
    /// Live mode: the next reminder moment, none while the store has not loaded.
    const std::optional<QDateTime>& nextAt() const { return _nextAt; }

    /// Begins: follows the store's changes and starts the mode the device asks for.
    void start();
    /// Takes another look, as after a change of the store; for the app coming back to the
    /// foreground.
    void refresh();
    /// Scheduling mode: plans the coming days and hands over a plan that differs from the last.
    QCoro::Task<void> plan();
    /// Live mode: shows today's reminder when its moment has come.
    QCoro::Task<void> check();
    /// Stops for good: cancels both timers and stops following the store.
    void dispose();

private:
    void _changed();
    void _aim();
    void _checkEvery();
    QCoro::Task<void> _syncAtMost(std::chrono::microseconds limit);
    QList<Task> _tasks() const;
    QDateTime _now() const;

    std::shared_ptr<TodoSync> _source;
    std::shared_ptr<ReminderDevice> _device;
    std::chrono::microseconds _settleDelay;
    std::chrono::microseconds _checkPeriod;
    Clock _clock;
    TimerFactory _timers;
    bool _live;
    std::unique_ptr<OneShotTimer> _settleTimer;
    std::unique_ptr<OneShotTimer> _checkTimer;
    std::unique_ptr<OneShotTimer> _syncTimer;
    std::optional<QList<Reminder>> _planned;
    std::optional<QDateTime> _nextAt;
    std::optional<int> _time;
    // The first aim may take today's moment if it passed less than an hour ago (a late opening).
    bool _aimed = false;
    bool _disposed = false;
    QMetaObject::Connection _listening;
};

}  // namespace velmora
