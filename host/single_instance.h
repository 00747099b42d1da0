// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

namespace velmora {

/// One running program per user data folder. The first launch owns a session-bus name made
/// from the folder; a later launch on the same folder hands its request to it and ends, while
/// launches on other folders (tests, separate profiles) run side by side. Without a session bus
/// every launch runs on its own, as before.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velmora.Todo.Instance")

public:
    static constexpr const char* objectPath = "/org/velmora/Todo";

    SingleInstance(QDBusConnection bus, const QString& dataFolder, QObject* parent = nullptr);

    /// "org.velmora.Todo.i" followed by a hash of the folder's absolute path.
    static QString busName(const QString& dataFolder);

    /// Whether there is a session bus to meet other launches on.
    bool hasBus() const { return _bus.isConnected(); }
    /// Takes the name and answers requests under it; false when another launch holds it.
    bool claim();
    /// Asks the launch holding the name to raise its window, or to add a task named `add`;
    /// true when it took the request.
    bool forward(const std::optional<QString>& add);

public slots:
    Q_SCRIPTABLE void Activate();
    Q_SCRIPTABLE void AddTask(const QString& name);

signals:
    void activateRequested();
    void addRequested(const QString& name);

private:
    QDBusConnection _bus;
    QString _name;
};

}  // namespace velmora
