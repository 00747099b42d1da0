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
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) {
        return !edit->isReadOnly();
    }
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !edit->isReadOnly();
    }
    return false;
}

bool PageKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        return _handle(watched, static_cast<QKeyEvent*>(event));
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
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != _primer && isTextField(focus)) {
        return false;
    }
    return _add();
}

}  // namespace velmora
