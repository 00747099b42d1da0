// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/floating_button.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "core/widgets/snack_bar.h"

namespace velmora {

// Works out the button's rectangle from the page's size and lifts it when a message bar would
// overlap it. A resize or show of the page places it at once, while children coming to or leaving
// the window place it on a later event loop turn.
FloatingButtonPlace::FloatingButtonPlace(QWidget* button, QWidget* page, int margin, QSize minimum)
    : QObject(button), _button(button), _page(page), _margin(margin), _minimum(minimum) {
    page->installEventFilter(this);
}

void FloatingButtonPlace::place() {
    if (!_button->isVisible()) {
        return;
    }
    const QSize size = _button->sizeHint().expandedTo(_button->minimumSize()).expandedTo(_minimum);
    int bottom = _page->height() - _margin;
    if (const std::optional<QRect> bar = SnackBar::shownIn(_page->window())) {
        // The bar is mapped from window to page coordinates, because the button's geometry is set
        // relative to the page.
        const QRect barHere(_page->mapFrom(_page->window(), bar->topLeft()), bar->size());
        const QRect alone(QPoint(_page->width() - size.width() - _margin, bottom - size.height()),
                          size);
        // The test uses the resting place, not the present one, so a lifted button drops back once
        // the bar is gone. With margin 16 and a bar top at 540, the bottom edge becomes 532.
        if (alone.intersects(barHere)) {
            bottom = barHere.top() - _margin / 2;
        }
    }
    _button->setGeometry(_page->width() - size.width() - _margin, bottom - size.height(),
                         size.width(), size.height());
    _button->raise();
}

bool FloatingButtonPlace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _page && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        _watchWindow();
        place();
    } else if (watched == _window &&
               (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
        // Message bars are children of the window; a new one is placed once it is shown.
        QTimer::singleShot(0, this, &FloatingButtonPlace::place);
    }
    return QObject::eventFilter(watched, event);
}

// The page may move to another window (a router view's page does once it is shown).
void FloatingButtonPlace::_watchWindow() {
    if (_window == _page->window()) {
        return;
    }
    // The old window loses the filter, or its children would still trigger placing.
    if (_window) {
        _window->removeEventFilter(this);
    }
    _window = _page->window();
    _window->installEventFilter(this);
}

}  // namespace velmora
