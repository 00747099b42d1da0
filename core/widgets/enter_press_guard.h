// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QCoreApplication;

namespace velmora {

/// Lets Enter press a page's focused push button, as Space does. A dialog already gives that to
/// its buttons and keeps Enter for its default button otherwise; a page, not being a dialog,
/// gives nothing, so a keyboard user's Enter on "Continue" did nothing. One guard watches the
/// whole application.
class EnterPressGuard : public QObject {
    Q_OBJECT

public:
    /// Installs the guard on `app` once; later calls do nothing.
    static void install(QCoreApplication* app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterPressGuard(QObject* parent) : QObject(parent) {}
};

}  // namespace velmora
