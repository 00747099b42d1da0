// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/app_lifecycle.h"

#include <QGuiApplication>

namespace velmora {

namespace {

// Reduces Qt's application states to one flag, true for active and inactive. The constructor takes
// the starting state and connects to later changes, which pass through _follow.
bool isResumed(Qt::ApplicationState state) {
    return state == Qt::ApplicationActive || state == Qt::ApplicationInactive;
}

}  // namespace

QtAppLifecycle::QtAppLifecycle() {
    // Without a QGuiApplication the cast gives null, and the flag keeps its default of true.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        _resumed = isResumed(app->applicationState());
        connect(app, &QGuiApplication::applicationStateChanged, this, &QtAppLifecycle::_follow);
    }
}

void QtAppLifecycle::_follow(Qt::ApplicationState state) {
    const bool resumed = isResumed(state);
    // Going from active to inactive maps true to true, so nothing is emitted.
    if (resumed != _resumed) {
        _resumed = resumed;
        emit resumedChanged(resumed);
    }
}

const Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider(
    QStringLiteral("appLifecycleProvider"),
    [](Ref&) -> std::shared_ptr<AppLifecycle> { return std::make_shared<QtAppLifecycle>(); });

}  // namespace velmora
