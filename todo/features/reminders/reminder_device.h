// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <memory>

#include "core/providers/provider.h"
#include "todo/features/reminders/reminder_planner.h"

namespace velmora {

/// What the reminders need from the device's notifications. The operations complete later and
/// may fail; callers catch and log or show the error.
class ReminderDevice : public QObject {
    Q_OBJECT

public:
    /// Reminders can work on this device; false hides the settings and starts no runner.
    virtual bool available() const = 0;
    /// Notifications can be scheduled for later and appear while the app is closed. False: the
    /// device can only show one now, so reminders come only while the app is open.
    virtual bool schedules() const = 0;

    /// Asks the user to allow notifications; true when allowed.
    virtual QCoro::Task<bool> askPermission() = 0;
    /// Replaces all scheduled reminders with `reminders`.
    virtual QCoro::Task<void> schedule(QList<Reminder> reminders) = 0;
    /// Shows `reminder` at once.
    virtual QCoro::Task<void> show(Reminder reminder) = 0;
    /// Removes every notification of the app, scheduled or shown.
    virtual QCoro::Task<void> cancelAll() = 0;
    /// Sets the device up again when that failed before (the service was not ready yet), so
    /// that reminders become available once it works; does nothing otherwise.
    virtual void retrySetUp() {}

signals:
    /// `available` or `schedules` changed (for example once the device has been checked).
    void changed();
};

/// A device without notifications: reminders are not available and every operation does
/// nothing.
class NoReminders : public ReminderDevice {
    Q_OBJECT

public:
    bool available() const override { return false; }
    bool schedules() const override { return false; }
    QCoro::Task<bool> askPermission() override;
    QCoro::Task<void> schedule(QList<Reminder> reminders) override;
    QCoro::Task<void> show(Reminder reminder) override;
    QCoro::Task<void> cancelAll() override;
};

/// The notification back end; `NoReminders` unless start-up installs the device's.
extern const Provider<std::shared_ptr<ReminderDevice>> reminderDeviceProvider;

}  // namespace velmora
