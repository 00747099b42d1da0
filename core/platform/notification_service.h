// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/base/errors.h"
#include "core/platform/platform_service.h"

namespace velmora {

/// The notification service failed an operation (no answer, or an error of its own).
class NotificationException : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

/// The device's local notifications: shown at once or scheduled for a moment, under numeric ids.
class NotificationService : public PlatformService {
public:
    static constexpr const char* channel = "velmora/local_notifications";

    /// Whether scheduled notifications appear while the program is not running. When false they
    /// are kept by the running program and come only while it is open.
    virtual bool schedulesAhead() const = 0;

    /// Prepares the service; false when it cannot be set up (for example when no notification
    /// server answers).
    virtual QCoro::Task<bool> initialize() = 0;
    /// Asks the user to allow alerts and sounds; nothing when the platform gives no answer.
    /// Throws NotificationException when the service cannot be reached.
    virtual QCoro::Task<std::optional<bool>> requestPermission() = 0;
    virtual QCoro::Task<void> show(int id, QString title, QString body) = 0;
    /// Schedules a notification for `at` (a moment in UTC), replacing one with the same id.
    virtual QCoro::Task<void> schedule(int id, QString title, QString body, QDateTime at) = 0;
    /// Cancels the scheduled notifications that were not shown yet.
    virtual QCoro::Task<void> cancelPending() = 0;
    /// Cancels every notification of the app, scheduled or shown.
    virtual QCoro::Task<void> cancelAll() = 0;
};

}  // namespace velmora
