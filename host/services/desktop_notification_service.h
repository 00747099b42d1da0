#pragma once

#include <QHash>
#include <QTimer>
#include <map>
#include <memory>

#include "core/platform/notification_service.h"

namespace velmora {

/// Notifications through the freedesktop notification service over D-Bus. Scheduled
/// notifications are kept by this service inside the running program.
class DesktopNotificationService : public NotificationService {
public:
    QCoro::Task<bool> initialize() override;
    QCoro::Task<std::optional<bool>> requestPermission() override;
    QCoro::Task<void> show(int id, QString title, QString body) override;
    QCoro::Task<void> schedule(int id, QString title, QString body, QDateTime at) override;
    QCoro::Task<void> cancelPending() override;
    QCoro::Task<void> cancelAll() override;

    /// Ids scheduled and not shown yet.
    QList<int> pendingIds() const;

private:
    QCoro::Task<void> _notify(int id, QString title, QString body);

    std::map<int, std::unique_ptr<QTimer>> _pending;
    QHash<int, uint> _shown;
};

}  // namespace velmora
