// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/enter_press_guard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace velmora {

// Turns Enter on a focused push button outside a dialog into a click, through one event filter on
// the application. The filter is a direct child of the application, which is how a second install
// finds it and returns.
void EnterPressGuard::install(QCoreApplication* app) {
    if (!app || app->findChild<EnterPressGuard*>(QString(), Qt::FindDirectChildrenOnly)) {
        return;
    }
    app->installEventFilter(new EnterPressGuard(app));
}

bool EnterPressGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(watched);
    // Keypad Enter carries KeypadModifier, so that flag is masked out, while Ctrl+Enter and the
    // like pass through. Default and auto-default buttons are left to Qt's own handling.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) || !button || !button->isEnabled() ||
        button->autoDefault() || button->isDefault() || qobject_cast<QDialog*>(button->window())) {
        return false;
    }
    button->click();
    return true;
}

}  // namespace velmora
