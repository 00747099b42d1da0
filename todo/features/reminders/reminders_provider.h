// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/providers/provider.h"
#include "todo/features/reminders/reminder_runner.h"

namespace velmora {

/// How reminder runners read the clock and wait; the system's unless a test installs its own.
struct ReminderTiming {
    ReminderRunner::Clock clock;
    ReminderRunner::TimerFactory timers;
};

extern const Provider<ReminderTiming> reminderTimingProvider;

/// The running reminders of the current user, or none. A runner exists while the device can show
/// reminders, the session is known, the switch is on and a user's store exists; any change of
/// these disposes it and, when they still hold, starts a new one (for another user's store after
/// a change of session). Without a runner, a device that schedules has every notification of the
/// app cancelled. The root view keeps this built for the life of the app.
extern const Provider<std::shared_ptr<ReminderRunner>> remindersProvider;

}  // namespace velmora
