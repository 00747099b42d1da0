// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/async/one_shot_timer.h"

namespace velmora {

// Holds one callback for a single-shot timer: `start` stores it and arms the timer, the timeout
// takes it out and runs it, and `stop` drops it unrun.
QtOneShotTimer::QtOneShotTimer() {
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&_timer, &QTimer::timeout, [this] {
        // The callback may start the timer again, which replaces `_onFire`.
        const std::function<void()> onFire = std::move(_onFire);
        // Cleared explicitly because a moved-from function has no specified state, and before the
        // call so that a callback stored by a restart survives.
        _onFire = nullptr;
        if (onFire) {
            onFire();
        }
    });
}

void QtOneShotTimer::start(std::chrono::microseconds delay, std::function<void()> onFire) {
    _onFire = std::move(onFire);
    _timer.start(std::chrono::ceil<std::chrono::milliseconds>(delay));
}

void QtOneShotTimer::stop() {
    _timer.stop();
    _onFire = nullptr;
}

bool QtOneShotTimer::isActive() const {
    return _timer.isActive();
}

}  // namespace velmora
