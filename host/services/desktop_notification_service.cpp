#include "host/services/desktop_notification_service.h"
#include "core/async/detach.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingReply>
#include <QLoggingCategory>

#include "core/base/errors.h"

Q_LOGGING_CATEGORY(lcNotify, "velmora.notifications")

namespace velmora {

namespace {

std::unique_ptr<QDBusInterface> notificationsInterface() {
    return std::make_unique<QDBusInterface>(QStringLiteral("org.freedesktop.Notifications"),
                                            QStringLiteral("/org/freedesktop/Notifications"),
                                            QStringLiteral("org.freedesktop.Notifications"),
                                            QDBusConnection::sessionBus());
}

}  // namespace

QCoro::Task<bool> DesktopNotificationService::initialize() {
    co_return QDBusConnection::sessionBus().isConnected();
}

QCoro::Task<std::optional<bool>> DesktopNotificationService::requestPermission() {
    // The desktop has no permission prompt: a notification server that answers is a yes.
    auto iface = notificationsInterface();
    QDBusPendingReply<QString, QString, QString, QString> reply =
        co_await iface->asyncCall(QStringLiteral("GetServerInformation"));
    if (reply.isError()) {
        co_return std::nullopt;
    }
    co_return true;
}

QCoro::Task<void> DesktopNotificationService::_notify(int id, QString title, QString body) {
    auto iface = notificationsInterface();
    QDBusPendingReply<uint> reply = co_await iface->asyncCall(
        QStringLiteral("Notify"), QStringLiteral("Velmora Todo"), _shown.value(id, 0u),
        QStringLiteral("velmora-todo"), title, body, QStringList(), QVariantMap(), -1);
    if (reply.isError()) {
        throw StateError(
            QStringLiteral("The notification could not be shown: %1").arg(reply.error().message()));
    }
    _shown.insert(id, reply.value());
}

QCoro::Task<void> DesktopNotificationService::show(int id, QString title, QString body) {
    co_await _notify(id, title, body);
}

QCoro::Task<void> DesktopNotificationService::schedule(int id, QString title, QString body,
                                                       QDateTime at) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::VeryCoarseTimer);
    const qint64 wait = std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(at));
    timer->setInterval(std::chrono::milliseconds(wait));
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, title, body] {
        _pending.erase(id);
        detach(_notify(id, title, body),
               [](const std::exception& e) { qCWarning(lcNotify) << e.what(); });
    });
    timer->start();
    _pending[id] = std::move(timer);
    co_return;
}

QCoro::Task<void> DesktopNotificationService::cancelPending() {
    _pending.clear();
    co_return;
}

QCoro::Task<void> DesktopNotificationService::cancelAll() {
    _pending.clear();
    auto iface = notificationsInterface();
    for (uint serverId : std::as_const(_shown)) {
        co_await iface->asyncCall(QStringLiteral("CloseNotification"), serverId);
    }
    _shown.clear();
}

QList<int> DesktopNotificationService::pendingIds() const {
    QList<int> ids;
    for (const auto& [id, timer] : _pending) {
        ids.append(id);
    }
    return ids;
}

}  // namespace velmora
