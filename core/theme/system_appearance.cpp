#include "core/theme/system_appearance.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace velmora {

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
constexpr uint preferDark = 1;

// The portal wraps the value in one or two variants depending on its version.
QVariant unwrap(QVariant value) {
    while (value.canConvert<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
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
        return;
    }
    QDBusInterface settings(portalService, portalPath, settingsInterface, bus);
    settings.setTimeout(500);
    const QDBusMessage reply =
        settings.call(QStringLiteral("Read"), appearanceGroup, colorSchemeKey);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        _apply(reply.arguments().first());
    }
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(_settingChanged(QString, QString, QDBusVariant)));
}

void SystemAppearance::_settingChanged(const QString& group, const QString& key,
                                       const QDBusVariant& value) {
    if (group == appearanceGroup && key == colorSchemeKey) {
        const bool before = _dark;
        _apply(value.variant());
        if (before != _dark) {
            emit changed();
        }
    }
}

void SystemAppearance::_apply(const QVariant& scheme) {
    _dark = unwrap(scheme).toUInt() == preferDark;
}

}  // namespace velmora
