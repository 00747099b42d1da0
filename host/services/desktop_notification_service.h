// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/async/lifetime.h"
#include "core/platform/notification_service.h"

namespace velmora {

/// Notifications through the freedesktop notification service (org.freedesktop.Notifications)
/// on the session bus. That service can only show a notification now, so scheduled ones are kept
/// by this object and come only while the program runs.
///
/// Nothing here blocks the caller: the bus is first reached on a worker thread and every call is
/// asynchronous with a time limit.
class DesktopNotificationService : public NotificationService {
public:
    /// Opens the bus connection; called off the UI thread.
    using Connect = std::function<QDBusConnection()>;

    static constexpr std::chrono::milliseconds defaultCallLimit{10'000};

    /// `connect` defaults to the session bus.
    explicit DesktopNotificationService(Connect connect = {},
                                        std::chrono::milliseconds callLimit = defaultCallLimit);
    ~DesktopNotificationService() override;

    bool schedulesAhead() const override { return false; }
    QCoro::Task<bool> initialize() override;
    QCoro::Task<std::optional<bool>> requestPermission() override;
    QCoro::Task<void> show(int id, QString title, QString body) override;
    QCoro::Task<void> schedule(int id, QString title, QString body, QDateTime at) override;
    QCoro::Task<void> cancelPending() override;
    QCoro::Task<void> cancelAll() override;

    /// Ids scheduled and not shown yet.
    QList<int> pendingIds() const;

private:
    QCoro::Task<std::optional<QDBusConnection>> _bus();
    /// Calls `method` of the notification service; throws NotificationException on no answer or
    /// an error answer.
    QCoro::Task<QDBusMessage> _call(QString method, QVariantList arguments);
    QCoro::Task<void> _notify(int id, QString title, QString body);

    Connect _connect;
    std::chrono::milliseconds _callLimit;
    std::optional<QDBusConnection> _connection;
    // The server reads the body as markup, so user text must be escaped.
    bool _bodyMarkup = false;
    std::map<int, std::unique_ptr<QTimer>> _pending;
    // Our id → the server's id of the notification last shown under it.
    QHash<int, uint> _shown;
    // Cleared on destruction, so that a call still on its way finds the service gone.
    Lifetime _lifetime;
};

}  // namespace velmora
