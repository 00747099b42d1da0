// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/plugin_reminders.h"

#include <QCoroFuture>
#include <QPointer>
#include <QScopeGuard>

#include "core/async/detach.h"
#include "core/async/run_end.h"
#include "todo/features/reminders/reminders_log.h"

namespace velmora {

namespace {

// Finishes the promise however the operation holding it ends.
}  // namespace

// Passes reminders to a notification service one operation at a time. Scheduling, showing,
// cancelling and retried set-up go through `_next`, which makes each wait for the one before;
// asking permission bypasses that queue. Each operation first awaits `_initialize`, which returns
// at once when the service is ready and otherwise tries again. Since this object may be gone after
// a wait, coroutines keep their own pointer to the service and check a QPointer before using
// members again.
PluginReminders::PluginReminders(std::shared_ptr<NotificationService> plugin, Clock clock)
    : _plugin(std::move(plugin)), _queue(QtFuture::makeReadyFuture()), _clock(std::move(clock)) {
    retrySetUp();
}

void PluginReminders::retrySetUp() {
    // `_settingUp` stays set until the queued attempt ends, so repeated calls do not pile up
    // further attempts.
    if (_ready || _settingUp) {
        return;
    }
    _settingUp = true;
    const auto operation = [this] { return _setUp(); };
    detach(_next(operation), [](const std::exception& e) {
        qCInfo(lcReminders) << "reminders are not available:" << e.what();
    });
}

QCoro::Task<void> PluginReminders::_setUp() {
    QPointer<PluginReminders> self(this);
    std::exception_ptr failure;
    try {
        co_await _initialize();
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared after a failure too, or later calls of `retrySetUp` would return early and never
    // queue another attempt.
    if (self) {
        _settingUp = false;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QDateTime PluginReminders::_now() const {
    return _clock ? _clock() : QDateTime::currentDateTime();
}

QCoro::Task<void> PluginReminders::_initialize() {
    if (_ready) {
        co_return;
    }
    QPointer<PluginReminders> self(this);
    const auto plugin = _plugin;
    const bool ok = co_await plugin->initialize();
    if (!ok) {
        throw NotificationException(QString::fromLatin1(setUpFailed));
    }
    // `askPermission` runs outside the queue and may have finished the set-up during the wait; the
    // second check keeps `changed` from firing twice.
    if (self && !_ready) {
        _ready = true;
        _available = true;
        emit changed();
    }
}

QCoro::Task<void> PluginReminders::_next(std::function<QCoro::Task<void>()> operation) {
    const QFuture<void> previous = _queue;
    const RunEnd<> done;
    // Replaced before the first wait, so operations line up in call order: a second call awaits
    // the first one's future.
    _queue = done.future();
    // Runs when the operation throws as well; otherwise one failure would leave all later
    // operations waiting.
    const auto settle = qScopeGuard([done] { done.finish(); });
    QPointer<PluginReminders> self(this);
    co_await previous;
    if (self) {
        co_await operation();
    }
}

QCoro::Task<bool> PluginReminders::askPermission() {
    const auto plugin = _plugin;
    co_await _initialize();
    const std::optional<bool> answer = co_await plugin->requestPermission();
    co_return answer.value_or(false);
}

// Each operation is a named local: GCC 12 destroys a lambda made inside a co_await expression
// twice.
QCoro::Task<void> PluginReminders::schedule(QList<Reminder> reminders) {
    const auto operation = [this, reminders] { return _schedule(reminders); };
    co_await _next(operation);
}

QCoro::Task<void> PluginReminders::show(Reminder reminder) {
    const auto operation = [this, reminder] { return _show(reminder); };
    co_await _next(operation);
}

QCoro::Task<void> PluginReminders::cancelAll() {
    const auto operation = [this] { return _cancelAll(); };
    co_await _next(operation);
}

QCoro::Task<void> PluginReminders::_schedule(QList<Reminder> reminders) {
    QPointer<PluginReminders> self(this);
    const auto plugin = _plugin;
    co_await _initialize();
    // The old plan goes first, because a shorter new one would not reuse all of its ids.
    co_await plugin->cancelPending();
    for (qsizetype i = 0; i < reminders.size() && self; ++i) {
        const Reminder& reminder = reminders[i];
        // A moment gone by the time it is scheduled is skipped, not shown late.
        if (reminder.at > _now()) {
            // Ids follow list positions, skipped entries included: if the first of three is past,
            // the others still get 101 and 102.
            co_await plugin->schedule(firstScheduledId + int(i), reminder.title, reminder.body,
                                      reminder.at.toUTC());
        }
    }
}

QCoro::Task<void> PluginReminders::_show(Reminder reminder) {
    const auto plugin = _plugin;
    co_await _initialize();
    co_await plugin->show(shownId, reminder.title, reminder.body);
}

QCoro::Task<void> PluginReminders::_cancelAll() {
    const auto plugin = _plugin;
    co_await _initialize();
    co_await plugin->cancelAll();
}

std::shared_ptr<ReminderDevice> makeReminderDevice(const PlatformRegistry& registry) {
    if (auto service = registry.find<NotificationService>()) {
        return std::make_shared<PluginReminders>(std::move(service));
    }
    return std::make_shared<NoReminders>();
}

}  // namespace velmora
