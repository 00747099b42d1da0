// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <functional>
#include <memory>

#include "core/async/one_shot_timer.h"
#include "core/providers/provider.h"

namespace velmora {

/// The time the task list screen works with, and the timers it waits with; tests replace both.
struct ScreenClock {
    /// The current local time.
    std::function<QDateTime()> now;
    /// A new one-shot timer.
    std::function<std::unique_ptr<OneShotTimer>()> timer;
};

/// The device's clock and the event loop's timers.
extern const Provider<ScreenClock> screenClockProvider;

}  // namespace velmora
