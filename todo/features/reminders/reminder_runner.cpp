// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/reminder_runner.h"

#include <QCoroFuture>
#include <QPointer>

#include "core/async/detach.h"
#include "core/async/run_end.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/reminders/reminders_log.h"

namespace velmora {

namespace {

// Both texts are joined into one string before streaming, because noquote() only drops the quotes;
// the stream would still put a space between two parts.
void logFailure(const char* what, const std::exception& e) {
    qCWarning(lcReminders).noquote() << QString::fromLatin1(what) + QString::fromUtf8(e.what());
}

// Runs a sync and settles `done` when it ends, however it ends.
QCoro::Task<void> syncThenSettle(std::shared_ptr<TodoSync> source, RunEnd<> done) {
    try {
        // A failed sync is caught here so that done.finish() is still reached; otherwise a waiter
        // would sit out the full time limit.
        co_await source->sync();
    } catch (const std::exception& e) {
        qCInfo(lcReminders) << "sync before the reminder failed:" << e.what();
    }
    done.finish();
}

// Milliseconds become microseconds to match lateLimit. Found 65 minutes after the moment,
// 3'900'000 ms gives 3'900'000'000, above 3'600'000'000, so it is late; exactly one hour is not.
bool isLate(const QDateTime& due, const QDateTime& now) {
    return due.msecsTo(now) * 1000 > ReminderRunner::lateLimit.count();
}

}  // namespace

// The mode is read from the device once, here, and stays fixed for the life of the runner. It is
// asked through _device because the parameter has already been moved from.
ReminderRunner::ReminderRunner(std::shared_ptr<TodoSync> source,
                               std::shared_ptr<ReminderDevice> device,
                               std::chrono::microseconds settleDelay,
                               std::chrono::microseconds checkPeriod, Clock clock,
                               TimerFactory timers)
    : _source(std::move(source)),
      _device(std::move(device)),
      _settleDelay(settleDelay),
      _checkPeriod(checkPeriod),
      _clock(std::move(clock)),
      _timers(std::move(timers)),
      _live(!_device->schedules()) {
    if (!_timers) {
        _timers = [] { return std::make_unique<QtOneShotTimer>(); };
    }
}

ReminderRunner::~ReminderRunner() {
    dispose();
}

QDateTime ReminderRunner::_now() const {
    return _clock ? _clock() : QDateTime::currentDateTime();
}

void ReminderRunner::start() {
    if (_disposed) {
        return;
    }
    _listening = connect(_source.get(), &TodoSync::changed, this, &ReminderRunner::_changed);
    if (_live) {
        _aim();
        _checkEvery();
    } else {
        // The first plan takes the same path as a later change, so it also waits for the settle
        // delay.
        _changed();
    }
}

void ReminderRunner::refresh() {
    _changed();
}

void ReminderRunner::_changed() {
    if (_disposed) {
        return;
    }
    if (_live) {
        // Task changes are read when the reminder is shown; only a new time moves the moment.
        if (_source->loaded() && _source->preferences().reminderTime() != _time) {
            _aim();
        }
        return;
    }
    // One timer serves every change, so a burst of edits ends in one plan.
    if (!_settleTimer) {
        _settleTimer = _timers();
    }
    _settleTimer->start(_settleDelay, [this] {
        detach(plan(),
               [](const std::exception& e) { logFailure("Could not plan reminders: ", e); });
    });
}

// Sets or clears _time and _nextAt together; check() relies on this when it reads *_time after
// testing only _nextAt.
void ReminderRunner::_aim() {
    if (!_source->loaded()) {
        _time.reset();
        _nextAt.reset();
        return;
    }
    _time = _source->preferences().reminderTime();
    const QDateTime now = _now();
    const QDateTime today = reminderTimeOn(now, *_time);
    // Reached only with a loaded store, so an aim that came too early does not use up the one
    // chance to take today's passed moment. With the time at 09:00, a first aim at 09:40 picks
    // 09:00 today; a later aim at 09:40 asks for the next moment.
    const bool opening = !std::exchange(_aimed, true);
    // Opened a little after today's moment: today's reminder is still due.
    _nextAt =
        opening && today <= now && !isLate(today, now) ? today : nextReminderTime(now, *_time);
}

void ReminderRunner::_checkEvery() {
    if (!_checkTimer) {
        _checkTimer = _timers();
    }
    _checkTimer->start(_checkPeriod, [this] {
        if (_disposed) {
            return;
        }
        // Armed again before the check runs, so a slow sync or a failure in check() does not end
        // the series.
        _checkEvery();
        detach(check(),
               [](const std::exception& e) { logFailure("Could not show the reminder: ", e); });
    });
}

QList<Task> ReminderRunner::_tasks() const {
    QList<Task> tasks;
    for (const TodoList& list : _source->lists()) {
        tasks.append(_source->tasksFor(list.id()));
    }
    return tasks;
}

QCoro::Task<void> ReminderRunner::plan() {
    if (_disposed || !_source->loaded()) {
        co_return;
    }
    const QList<Reminder> next =
        planReminders(_tasks(), _now(), _source->preferences().reminderTime());
    if (_planned && *_planned == next) {
        co_return;
    }
    // Remembered before the wait, so a second plan() with the same list meanwhile returns early
    // instead of handing it over twice.
    _planned = next;
    // The runner may be destroyed while the device works, so members are touched afterwards only
    // through this guard.
    QPointer<ReminderRunner> self(this);
    const auto device = _device;
    try {
        co_await device->schedule(next);
    } catch (const std::exception& e) {
        // Handed over again at the next change.
        if (self) {
            _planned.reset();
        }
        logFailure("Could not schedule reminders: ", e);
    }
}

QCoro::Task<void> ReminderRunner::check() {
    if (_disposed) {
        co_return;
    }
    // The store had not loaded at the last aim. This check only sets the moment; a later one shows
    // the reminder.
    if (!_nextAt) {
        _aim();
        co_return;
    }
    const QDateTime now = _now();
    if (now < *_nextAt) {
        co_return;
    }
    const QDateTime due = *_nextAt;
    // Moved on before the first wait, so overlapping checks cannot show the same moment twice. It
    // also means that a skipped, empty or failed reminder is not tried again.
    _nextAt = nextReminderTime(now, *_time);
    if (isLate(due, now)) {
        qCInfo(lcReminders) << "skipped the reminder of" << due << "found at" << now;
        co_return;
    }
    QPointer<ReminderRunner> self(this);
    co_await _syncAtMost(syncLimit);
    if (!self || _disposed) {
        co_return;
    }
    // Tasks and clock are read anew, as the sync may have taken seconds and changed the lists.
    const std::optional<Reminder> reminder = reminderFor(_tasks(), _now());
    if (!reminder) {
        co_return;
    }
    const auto device = _device;
    try {
        co_await device->show(*reminder);
    } catch (const std::exception& e) {
        logFailure("Could not show the reminder: ", e);
    }
}

// Waits for whichever comes first, the end of the sync or the limit. The limit does not cancel the
// sync, which goes on with its own hold on the store.
QCoro::Task<void> ReminderRunner::_syncAtMost(std::chrono::microseconds limit) {
    const RunEnd<> done;
    const QFuture<void> settled = done.future();
    detach(syncThenSettle(_source, done));
    if (!_syncTimer) {
        _syncTimer = _timers();
    }
    // A slow sync only delays the reminder; it is then shown from what the store has.
    _syncTimer->start(limit, [done] { done.finish(); });
    QPointer<ReminderRunner> self(this);
    co_await settled;
    if (self) {
        _syncTimer->stop();
    }
}

// May run twice, by the owner and again by the destructor; each step can be repeated.
void ReminderRunner::dispose() {
    _disposed = true;
    for (auto* timer : {_settleTimer.get(), _checkTimer.get(), _syncTimer.get()}) {
        if (timer) {
            timer->stop();
        }
    }
    disconnect(_listening);
}

}  // namespace velmora
