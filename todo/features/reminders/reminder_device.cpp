// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/reminder_device.h"

namespace velmora {

// Completes permission, scheduling, showing and cancelling at once and without effect, answering
// false for permission, and makes this device the provider's default, so that reading it yields an
// object instead of null.
QCoro::Task<bool> NoReminders::askPermission() {
    co_return false;
}

QCoro::Task<void> NoReminders::schedule(QList<Reminder>) {
    co_return;
}

QCoro::Task<void> NoReminders::show(Reminder) {
    co_return;
}

QCoro::Task<void> NoReminders::cancelAll() {
    co_return;
}

const Provider<std::shared_ptr<ReminderDevice>> reminderDeviceProvider(
    QStringLiteral("reminderDeviceProvider"),
    [](Ref&) -> std::shared_ptr<ReminderDevice> { return std::make_shared<NoReminders>(); });

}  // namespace velmora
