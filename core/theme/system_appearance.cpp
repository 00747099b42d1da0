// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/system_appearance.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

namespace velmora {

namespace {
// Learns from the desktop portal over D-Bus whether a dark appearance is preferred. The
// constructor sends one asynchronous read and subscribes to the portal's change signal; both
// answers end in `_update`, which unwraps the value and emits `changed` only when the preference
// flips. The results arrive through the event loop, so a new object reports light at first.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
// Other values count as light.
constexpr uint preferDark = 1;

// The portal wraps the value in one or two variants depending on its version.
QVariant unwrap(QVariant value) {
    // Peels one layer per round: a 1 inside two variants takes two rounds.
    while (value.canConvert<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    // A value that is still in D-Bus wire form has to be extracted before it can be read as a
    // number.
    if (value.canConvert<QDBusArgument>()) {
        QDBusVariant inner;
        value.value<QDBusArgument>() >> inner;
        value = inner.variant();
    }
    return value;
}
}  // namespace

SystemAppearance::SystemAppearance(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a session bus the object stays light and never emits `changed`.
        return;
    }
    // Asked without waiting: a slow or missing portal must not hold up the first window. The
    // answer, when it comes, is applied like a change.
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    // Gives up after 500 ms. As a child of this object, the watcher goes with it if the answer is
    // still pending.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 500), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                const QDBusMessage reply = call->reply();
                // An error or a timeout leaves the preference as it is.
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    _update(reply.arguments().first());
                }
                // The watcher is still emitting its signal here, so it can't be deleted at once.
                call->deleteLater();
            });
    // The string-based slot is matched by its signature at run time, so a changed parameter type
    // would break the connection without a compile error.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(_settingChanged(QString, QString, QDBusVariant)));
}

void SystemAppearance::_settingChanged(const QString& group, const QString& key,
                                       const QDBusVariant& value) {
    // The signal reports other settings as well.
    if (group == appearanceGroup && key == colorSchemeKey) {
        _update(value.variant());
    }
}

void SystemAppearance::_update(const QVariant& scheme) {
    // A value that is no number converts to 0 and so means light.
    const bool dark = unwrap(scheme).toUInt() == preferDark;
    if (dark != _dark) {
        // Stored before the signal, so listeners that ask `prefersDark` get the new value.
        _dark = dark;
        emit changed();
    }
}

}  // namespace velmora
