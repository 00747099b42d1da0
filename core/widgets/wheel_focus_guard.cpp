// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/wheel_focus_guard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QWheelEvent>

namespace velmora {

void WheelFocusGuard::install(QCoreApplication* app) {
    if (!app || app->findChild<WheelFocusGuard*>(QString(), Qt::FindDirectChildrenOnly)) {
        return;
    }
    app->installEventFilter(new WheelFocusGuard(app));
}

bool WheelFocusGuard::guards(const QObject* widget) {
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

bool WheelFocusGuard::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the application passes here: the cheap test of its type comes first.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Polish && type != QEvent::Wheel) || !guards(watched)) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish && widget->focusPolicy() == Qt::WheelFocus) {
        // The wheel must not hand them the focus either.
        widget->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel && !widget->hasFocus()) {
        _passOn(widget, static_cast<QWheelEvent*>(event));
        return true;
    }
    return false;
}

void WheelFocusGuard::_passOn(QWidget* from, QWheelEvent* event) {
    // Handed up the parents until one takes it, as Qt does with a wheel event nobody wants.
    QPointF position = event->position();
    for (QWidget* widget = from; !widget->isWindow() && widget->parentWidget();) {
        position = widget->mapToParent(position);
        widget = widget->parentWidget();
        QWheelEvent passed(position, event->globalPosition(), event->pixelDelta(),
                           event->angleDelta(), event->buttons(), event->modifiers(),
                           event->phase(), event->inverted(), event->source(),
                           event->pointingDevice());
        passed.setAccepted(true);
        QCoreApplication::sendEvent(widget, &passed);
        if (passed.isAccepted()) {
            return;
        }
    }
}

}  // namespace velmora
