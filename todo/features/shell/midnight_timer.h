// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>

#include "core/async/one_shot_timer.h"

namespace velmora {

/// Calls back one second past every local midnight, so that what depends on the day (dates,
/// groups, counts) moves on without the user doing anything.
class MidnightTimer {
public:
    MidnightTimer(std::function<QDateTime()> clock, std::unique_ptr<OneShotTimer> timer,
                  std::function<void()> onNewDay);

    /// Sets the timer for one second past the next local midnight.
    void start();
    void stop();

    /// The wait from `now` until 00:00:01 of the next local day (later when that time falls
    /// into a daylight-saving gap).
    static std::chrono::microseconds delayFrom(const QDateTime& now);

private:
    void _fire();

    std::function<QDateTime()> _clock;
    std::unique_ptr<OneShotTimer> _timer;
    std::function<void()> _onNewDay;
};

}  // namespace velmora
