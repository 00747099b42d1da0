// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/services/desktop_notification_service.h"

#include <QCoroDBusPendingCall>
#include <QCoroFuture>
#include <QDBusPendingCall>
#include <QtConcurrent/QtConcurrentRun>

#include "core/app_name.h"
#include "core/async/detach.h"
#include "host/services/host_log.h"

namespace velmora {

namespace {

// Speaks the freedesktop notification protocol over D-Bus in coroutines. Requests pass through
// _call(), which gets the connection from _bus(), sends with a time limit and turns anything but a
// normal reply into a NotificationException. initialize() learns whether the server reads markup,
// which later decides how _notify() sends the body. Timers for scheduled notifications wait in
// _pending, while _shown keeps the server ids needed to replace or close what is on screen. The
// object may be destroyed during a co_await, so a Lifetime watch is taken before the wait and
// tested before members are touched again.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The icon and desktop entry installed with the program.
const QString kAppId = QStringLiteral("velmora-todo");

// The protocol types urgency as a D-Bus byte, hence the uchar; a plain int would travel as INT32.
QVariantMap notificationHints() {
    return {{QStringLiteral("desktop-entry"), kAppId},
            {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(Connect connect,
                                                       std::chrono::milliseconds callLimit)
    : _connect(std::move(connect)), _callLimit(callLimit) {}

DesktopNotificationService::~DesktopNotificationService() = default;

// Connects on first use and keeps the result. A failed attempt stores nothing, so the next call
// tries again.
QCoro::Task<std::optional<QDBusConnection>> DesktopNotificationService::_bus() {
    if (!_connection) {
        // Connecting may wait for the bus (or for an autolaunch): never on the UI thread.
        const Lifetime::Watch alive = _lifetime.watch();
        // Copied out so that the worker thread does not reach into a service that may be destroyed
        // meanwhile.
        const Connect connect = _connect;
        // A named local: GCC 12 destroys a lambda made inside a co_await expression twice.
        const auto open = [connect] { return connect ? connect() : QDBusConnection::sessionBus(); };
        const QDBusConnection bus = co_await QtConcurrent::run(open);
        if (!alive) {
            co_return std::nullopt;
        }
        if (!bus.isConnected()) {
            qCInfo(lcHost) << "no session bus:" << bus.lastError().message();
            co_return std::nullopt;
        }
        _connection = bus;
    }
    // As const: QCoro's co_return moves from a non-const lvalue, which would empty the member.
    co_return std::as_const(_connection);
}

QCoro::Task<QDBusMessage> DesktopNotificationService::_call(QString method,
                                                            QVariantList arguments) {
    const auto bus = co_await _bus();
    if (!bus) {
        throw NotificationException(QStringLiteral("There is no session bus."));
    }
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    const QDBusPendingCall call = bus->asyncCall(message, int(_callLimit.count()));
    const QDBusMessage reply = co_await call;
    // A timeout arrives as an error message as well, so this one test covers both a refusal and
    // silence.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw NotificationException(
            QStringLiteral("The notification service did not answer (%1).").arg(reply.errorName()));
    }
    co_return reply;
}

// One call serves as availability probe and as the source of _bodyMarkup. Only
// NotificationException becomes false; other exceptions reach the caller.
QCoro::Task<bool> DesktopNotificationService::initialize() {
    const Lifetime::Watch alive = _lifetime.watch();
    try {
        const QDBusMessage reply =
            co_await _call(QStringLiteral("GetCapabilities"), QVariantList());
        if (alive) {
            // value(0) yields an invalid variant when the reply has no arguments, which gives an
            // empty list and leaves markup off.
            const QStringList capabilities = reply.arguments().value(0).toStringList();
            _bodyMarkup = capabilities.contains(QStringLiteral("body-markup"));
        }
        co_return true;
    } catch (const NotificationException& e) {
        qCInfo(lcHost) << "notifications are not available:" << e.message();
        co_return false;
    }
}

// Unlike initialize(), this lets the NotificationException through: the caller gets true or an
// exception, not an empty optional.
QCoro::Task<std::optional<bool>> DesktopNotificationService::requestPermission() {
    // The desktop has no permission prompt: a notification server that answers is a yes.
    co_await _call(QStringLiteral("GetServerInformation"), QVariantList());
    co_return true;
}

QCoro::Task<void> DesktopNotificationService::_notify(int id, QString title, QString body) {
    const Lifetime::Watch alive = _lifetime.watch();
    // The order and types follow the signature of Notify, so the fallback id must be unsigned. Id
    // 0 asks for a new notification and a known one replaces it: if id 7 was last shown as server
    // id 42, showing 7 again sends 42. The final -1 leaves the expiry to the server.
    const QVariantList arguments = {appName(),
                                    _shown.value(id, 0u),
                                    kAppId,
                                    title,
                                    _bodyMarkup ? body.toHtmlEscaped() : body,
                                    QStringList(),
                                    notificationHints(),
                                    -1};
    const QDBusMessage reply = co_await _call(QStringLiteral("Notify"), arguments);
    if (alive) {
        _shown.insert(id, reply.arguments().value(0).toUInt());
    }
}

QCoro::Task<void> DesktopNotificationService::show(int id, QString title, QString body) {
    co_await _notify(id, title, body);
}

// Finishes as soon as the timer is running, not when the notification appears. Scheduling an id
// again replaces its timer, and destroying the old one stops it.
QCoro::Task<void> DesktopNotificationService::schedule(int id, QString title, QString body,
                                                       QDateTime at) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // A time already past is raised to zero: five seconds ago gives -5000, so the wait is 0 and
    // the timer fires when the event loop next turns.
    const qint64 wait = std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(at));
    timer->setInterval(std::chrono::milliseconds(wait));
    // The lambda may use this because _pending owns the timer, which goes when the service goes.
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, title, body] {
        _pending.erase(id);
        // Nobody awaits this task, so a failure can only be logged.
        detach(_notify(id, title, body), [](const std::exception& e) {
            qCWarning(lcHost) << "a scheduled notification could not be shown:" << e.what();
        });
    });
    timer->start();
    _pending[id] = std::move(timer);
    co_return;
}

// Destroying the timers stops them; notifications already shown stay on screen.
QCoro::Task<void> DesktopNotificationService::cancelPending() {
    _pending.clear();
    co_return;
}

QCoro::Task<void> DesktopNotificationService::cancelAll() {
    _pending.clear();
    const Lifetime::Watch alive = _lifetime.watch();
    // Copied and cleared before the first co_await, so one shown while the loop waits is recorded
    // in _shown and not wiped, and the loop does not walk a hash that changes.
    const QList<uint> shown = _shown.values();
    _shown.clear();
    for (const uint serverId : shown) {
        try {
            const QVariantList arguments = {serverId};
            co_await _call(QStringLiteral("CloseNotification"), arguments);
        } catch (const NotificationException& e) {
            // The server answers a notification closed already with an error.
            qCDebug(lcHost) << "closing a notification:" << e.message();
        }
        // Tested after a failed call too, since the next pass uses the object again.
        if (!alive) {
            co_return;
        }
    }
}

// Ids come in ascending order, as std::map keeps its keys, not in order of due time.
QList<int> DesktopNotificationService::pendingIds() const {
    QList<int> ids;
    for (const auto& [id, timer] : _pending) {
        ids.append(id);
    }
    return ids;
}

}  // namespace velmora
