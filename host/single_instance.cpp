// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/single_instance.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>

#include "host/services/host_log.h"

namespace velmora {

namespace {

// A launch that hangs must not keep the next one waiting long.
constexpr int kAnswerMs = 5000;

}  // namespace

// Only works out the name; nothing appears on the bus until claim().
SingleInstance::SingleInstance(QDBusConnection bus, const QString& dataFolder, QObject* parent)
    : QObject(parent), _bus(std::move(bus)), _name(busName(dataFolder)) {}

QString SingleInstance::busName(const QString& dataFolder) {
    const QByteArray path = QDir::cleanPath(QDir(dataFolder).absolutePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex();
    // The 32 hex digits carry 128 bits of the hash. The "i" before them is needed because an
    // element of a D-Bus name must not begin with a digit.
    return QStringLiteral("org.velmora.Todo.i") + QString::fromLatin1(hash.left(32));
}

bool SingleInstance::claim() {
    if (!hasBus()) {
        return false;
    }
    // Both steps before the name is visible, so no request finds it unanswered.
    if (!_bus.registerObject(QString::fromLatin1(objectPath), this,
                             QDBusConnection::ExportScriptableSlots)) {
        qCWarning(lcHost) << "cannot answer other launches:" << _bus.lastError().message();
        return false;
    }
    // Without queueing, a taken name is refused at once instead of being handed over later, and no
    // later launch can replace the owner.
    const auto reply =
        _bus.interface()->registerService(_name, QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        return true;
    }
    _bus.unregisterObject(QString::fromLatin1(objectPath));
    return false;
}

bool SingleInstance::forward(const std::optional<QString>& add) {
    if (!hasBus()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        _name, QString::fromLatin1(objectPath), QStringLiteral("org.velmora.Todo.Instance"),
        add ? QStringLiteral("AddTask") : QStringLiteral("Activate"));
    if (add) {
        call << *add;
    }
    // Blocks for up to 5000 ms; main() calls this before it has a window to keep responsive.
    const QDBusMessage reply = _bus.call(call, QDBus::Block, kAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcHost) << "the running launch did not answer:" << reply.errorMessage();
        return false;
    }
    return true;
}

// The slot names are the D-Bus method names, which forward() sends as strings, so both must change
// together.
void SingleInstance::Activate() {
    emit activateRequested();
}

// A blank name is dropped without an error, so the forwarding launch still counts it as taken. "
// Buy milk " is emitted as "Buy milk".
void SingleInstance::AddTask(const QString& name) {
    if (!name.trimmed().isEmpty()) {
        emit addRequested(name.trimmed());
    }
}

}  // namespace velmora
