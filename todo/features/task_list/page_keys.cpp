// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/page_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace velmora {

PageKeys::PageKeys(QWidget* page, QWidget* primer, std::function<bool()> add,
                   std::function<void()> find)
    : QObject(page), _page(page), _primer(primer), _add(std::move(add)), _find(std::move(find)) {
    qApp->installEventFilter(this);
}

PageKeys::~PageKeys() {
    qApp->removeEventFilter(this);
}

bool PageKeys::isTextField(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) {
        return true;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->isEditable();
    }
    // A read-only text edit counts as no text field, while a line edit or spin box counts even
    // when read-only.
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) {
        return !edit->isReadOnly();
    }
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !edit->isReadOnly();
    }
    return false;
}

bool PageKeys::eventFilter(QObject* watched, QEvent* event) {
    // Qt delivers a press to the window object before the widget. The type test skips that one and
    // makes the cast to QWidget in _isTop valid.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        return _handle(watched, static_cast<QKeyEvent*>(event));
    }
    return false;
}

bool PageKeys::_typesText(QWidget* target) const {
    // Right after a dialog closes the window waits to be made active again and no widget has the
    // focus, yet Qt hands keys to the window's focus child, where Ctrl+F may have put the search.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        focus = target->window()->focusWidget();
    }
    for (QWidget* widget : {target, focus}) {
        if (widget && widget != _primer && isTextField(widget)) {
            return true;
        }
    }
    return false;
}

bool PageKeys::_isTop(QObject* target) const {
    if (!_page || !_page->isVisible() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
        return false;
    }
    // A key typed into another window (a sheet, a dialog) is not the page's.
    return static_cast<QWidget*>(target)->window() == _page->window();
}

bool PageKeys::_handle(QObject* target, QKeyEvent* event) {
    if (event->isAutoRepeat() || !_isTop(target)) {
        return false;
    }
    const Qt::KeyboardModifiers held = event->modifiers();
    if (event->matches(QKeySequence::Find)) {
        _find();
        return true;
    }
    if (held & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) {
        return false;
    }
    const QString text = event->text();
    if (text != QLatin1String("n") && text != QLatin1String("+")) {
        return false;
    }
    if (_typesText(static_cast<QWidget*>(target))) {
        return false;
    }
    return _add();
}

}  // namespace velmora
