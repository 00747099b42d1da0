// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/run_scheduler.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// Turns run results and foreground changes into starts of a one-shot timer that calls `_run`.
// `scheduleAfterSync` adjusts `_delay` and starts the timer with it, `setActive` stops the timer
// or catches up, and `_schedule` replaces a pending start. After `close` nothing is started again.
RunScheduler::RunScheduler(std::chrono::microseconds interval, bool timed,
                           std::unique_ptr<OneShotTimer> timer, Clock clock,
                           std::function<void()> run)
    : _interval(interval),
      _timed(timed),
      _timer(timer ? std::move(timer) : std::make_unique<QtOneShotTimer>()),
      _clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime)),
      _run(std::move(run)),
      _delay(interval) {}

void RunScheduler::resetDelay() {
    _delay = _interval;
}

void RunScheduler::scheduleAfterSync(bool ok) {
    _lastRun = _clock();
    if (ok) {
        _delay = _interval;
    } else {
        // Without changes, a 60 s pause becomes 90 s, then 135 s, up to the cap.
        const auto grown = std::chrono::microseconds(std::llround(double(_delay.count()) * 1.5));
        _delay = std::min(grown, longestDelay);
    }
    _schedule(_delay);
}

void RunScheduler::setActive(bool active, bool running) {
    if (_closed || active == _active) {
        return;
    }
    _active = active;
    if (!active) {
        _timer->stop();
        return;
    }
    _delay = _interval;
    if (running) {
        return;
    }
    // A clock set back counts as a long absence.
    const auto since = std::chrono::milliseconds(_lastRun ? _lastRun->msecsTo(_clock()) : -1);
    // With a 60 s interval and a run 20 s ago, the timer gets 40 s; no run yet gives -1 and runs
    // at once.
    if (since >= std::chrono::milliseconds::zero() && since < _interval) {
        _schedule(_interval - since);
    } else {
        _run();
    }
}

void RunScheduler::close() {
    _closed = true;
    _timer->stop();
}

void RunScheduler::_schedule(std::chrono::microseconds duration) {
    _timer->stop();
    if (_closed || !_active || !_timed || _interval <= std::chrono::microseconds::zero()) {
        return;
    }
    _timer->start(duration, _run);
}

}  // namespace velmora
