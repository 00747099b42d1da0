// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/midnight_timer.h"

#include "todo/features/model_base/calendar_days.h"

namespace velmora {

// Keeps a one-shot timer aimed just past the next local midnight. start reads the clock and gets
// the wait from delayFrom; when the timer ends, _fire starts it again before it calls back, so one
// start repeats daily until stop.
MidnightTimer::MidnightTimer(std::function<QDateTime()> clock, std::unique_ptr<OneShotTimer> timer,
                             std::function<void()> onNewDay)
    : _clock(std::move(clock)), _timer(std::move(timer)), _onNewDay(std::move(onNewDay)) {}

std::chrono::microseconds MidnightTimer::delayFrom(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const QDateTime next = localDateTime(local.date().addDays(1), QTime(0, 0, 1));
    // At 23:59:50 the wait is 11000 ms. The floor of one second rules out a zero or negative wait.
    const qint64 ms = std::max<qint64>(local.msecsTo(next), 1000);
    return std::chrono::milliseconds(ms);
}

void MidnightTimer::start() {
    _timer->start(delayFrom(_clock()), [this] { _fire(); });
}

void MidnightTimer::stop() {
    _timer->stop();
}

void MidnightTimer::_fire() {
    // Set again first: the callback may rebuild a screen that outlives this round.
    start();
    _onNewDay();
}

}  // namespace velmora
