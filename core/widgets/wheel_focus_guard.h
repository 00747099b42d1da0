// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QCoreApplication;
class QWheelEvent;
class QWidget;

namespace velmora {

/// Keeps the mouse wheel from changing drop-downs, spin boxes and time pickers that the pointer
/// only passes over while the user scrolls: they take the wheel only while they have the
/// keyboard focus, and otherwise the wheel scrolls what holds them. One guard watches the whole
/// application.
class WheelFocusGuard : public QObject {
    Q_OBJECT

public:
    /// Installs the guard on `app` once; later calls do nothing.
    static void install(QCoreApplication* app);

    /// Whether `widget` is a control whose value the wheel changes.
    static bool guards(const QObject* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelFocusGuard(QObject* parent) : QObject(parent) {}
    static void _passOn(QWidget* from, QWheelEvent* event);
};

}  // namespace velmora
