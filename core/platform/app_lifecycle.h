// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

#include "core/providers/provider.h"

namespace velmora {

/// Whether the application is in the foreground. An interface so that code reacting to it can
/// be tested without a window system.
class AppLifecycle : public QObject {
    Q_OBJECT

public:
    virtual bool resumed() const = 0;

signals:
    /// The application came to the foreground (true) or left it (false).
    void resumedChanged(bool resumed);
};

/// Follows the GUI application's state. A desktop window that is merely unfocused is still on
/// screen, so only hidden and suspended count as the background.
class QtAppLifecycle : public AppLifecycle {
    Q_OBJECT

public:
    QtAppLifecycle();
    bool resumed() const override { return _resumed; }

private:
    void _follow(Qt::ApplicationState state);

    bool _resumed = true;
};

extern const Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider;

}  // namespace velmora
