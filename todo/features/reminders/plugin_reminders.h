// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QFuture>
#include <functional>
#include <memory>

#include "core/platform/notification_service.h"
#include "core/platform/platform_registry.h"
#include "todo/features/reminders/reminder_device.h"

namespace velmora {

/// Reminders through the device's local notification service. Scheduling, showing and
/// cancelling run strictly one after another in the order asked for, so a later operation never
/// overtakes an earlier one; a failure fails only its own operation.
///
/// The service is checked at once, without waiting: `available` turns true (and `changed` fires)
/// once it has been set up. A failed set-up is tried again by the next operation and by
/// `retrySetUp`.
class PluginReminders : public ReminderDevice {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr const char* setUpFailed = "Notifications could not be set up.";
    /// The id of a reminder shown at once; a second one replaces the first.
    static constexpr int shownId = 1;
    /// The id of the first day of a scheduled plan; the following days count up from it.
    static constexpr int firstScheduledId = 100;

    /// `clock` (the current moment) defaults to the system's.
    explicit PluginReminders(std::shared_ptr<NotificationService> plugin, Clock clock = {});

    bool available() const override { return _available; }
    bool schedules() const override { return _plugin->schedulesAhead(); }
    QCoro::Task<bool> askPermission() override;
    QCoro::Task<void> schedule(QList<Reminder> reminders) override;
    QCoro::Task<void> show(Reminder reminder) override;
    QCoro::Task<void> cancelAll() override;
    void retrySetUp() override;

private:
    QCoro::Task<void> _initialize();
    /// `_initialize` asked for by `retrySetUp`.
    QCoro::Task<void> _setUp();
    /// Runs `operation` once every operation asked for before it has finished.
    QCoro::Task<void> _next(std::function<QCoro::Task<void>()> operation);
    QCoro::Task<void> _schedule(QList<Reminder> reminders);
    QCoro::Task<void> _show(Reminder reminder);
    QCoro::Task<void> _cancelAll();
    QDateTime _now() const;

    std::shared_ptr<NotificationService> _plugin;
    bool _ready = false;
    // The end of the chain of operations: settles when the last one asked for has finished.
    QFuture<void> _queue;
    Clock _clock;
    bool _available = false;
    bool _settingUp = false;
};

/// The reminders of this device: over the host's notification service, or `NoReminders` when the
/// host offers none.
std::shared_ptr<ReminderDevice> makeReminderDevice(const PlatformRegistry& registry);

}  // namespace velmora
