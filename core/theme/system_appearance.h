// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusVariant>
#include <QObject>

namespace velmora {

/// Whether the desktop prefers a dark appearance, read from the desktop portal and followed
/// while the program runs. Light until the portal has answered, and without a portal.
class SystemAppearance : public QObject {
    Q_OBJECT

public:
    explicit SystemAppearance(QObject* parent = nullptr);
    bool prefersDark() const { return _dark; }

signals:
    void changed();

private slots:
    void _settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void _update(const QVariant& scheme);
    bool _dark = false;
};

}  // namespace velmora
