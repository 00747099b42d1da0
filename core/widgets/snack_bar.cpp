// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/theme/app_theme.h"

namespace velmora {

namespace {
// Shows a transient message as a child widget laid over the bottom of a window. showMessage clears
// the window's earlier bars, then builds, places and raises a new one and starts its timer, which
// deletes the bar when it runs out. The variant with an action builds on the plain one and places
// the bar again once the button is in. An event filter on the window keeps the bar in position as
// the window is resized.
constexpr int kMargin = 16;
constexpr int kMaxWidth = 640;
}  // namespace

SnackBar::SnackBar(QWidget* window)
    : QFrame(window), _label(new QLabel(this)), _timer(new QTimer(this)) {
    setObjectName(QStringLiteral("snack-bar"));
    setAttribute(Qt::WA_StyledBackground, true);
    const AppTheme theme = themeOf(window->palette());
    // Inverse colours, so the bar stands out from the page in both themes.
    setStyleSheet(
        QStringLiteral(
            "QFrame#snack-bar { background: %1; border-radius: 6px; }"
            "QFrame#snack-bar QLabel { color: %2; }"
            "QFrame#snack-bar QPushButton { color: %3; border: none;"
            " padding: 0px 8px; min-height: 24px; font-weight: bold; background: transparent; }")
            .arg(theme.onSurface.name(), theme.surface.name(), theme.primaryContainer.name()));
    _label->setTextFormat(Qt::PlainText);
    _label->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(_label);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, &QObject::deleteLater);
    // The bar is a child and gets no resize events of its window, so it watches for them in
    // eventFilter.
    window->installEventFilter(this);
}

SnackBar* SnackBar::showMessage(QWidget* context, const QString& text) {
    QWidget* window = context->window();
    for (auto* old : window->findChildren<SnackBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The bar has no controls, so nothing of it can be on the stack here.
        delete old;
    }
    auto* bar = new SnackBar(window);
    bar->_label->setText(text);
    bar->setAccessibleName(text);
    // Placed after the text is set, since the height depends on how the text wraps.
    bar->_place();
    bar->show();
    bar->raise();
    bar->_timer->start(shownMs);
    return bar;
}

SnackBar* SnackBar::showMessage(QWidget* context, const QString& text, const QString& actionLabel,
                                std::function<void()> action) {
    SnackBar* bar = showMessage(context, text);
    bar->_action = std::move(action);
    bar->_button = new QPushButton(actionLabel, bar);
    bar->_button->setObjectName(QStringLiteral("snack-bar-action"));
    bar->_button->setAccessibleName(actionLabel);
    bar->_button->setCursor(Qt::PointingHandCursor);
    bar->layout()->addWidget(bar->_button);
    connect(bar->_button, &QPushButton::clicked, bar, &SnackBar::_runAction);
    // Shown now: the layout leaves out a hidden button, and the bar would be sized without it.
    bar->_button->show();
    bar->_place();
    return bar;
}

// The bar leaves its window first: the action may show the next message, which replaces every
// bar still there.
void SnackBar::_runAction() {
    // Moved to a local, so the call below does not depend on the bar's own member.
    const std::function<void()> action = std::move(_action);
    _action = nullptr;
    // Has to come before setParent(nullptr), after which parentWidget() no longer gives the
    // window.
    parentWidget()->removeEventFilter(this);
    hide();
    // Once detached, the bar is not found by showMessage's search for old bars, which would
    // otherwise delete it at once while its button's click is still being handled.
    setParent(nullptr);
    deleteLater();
    if (action) {
        action();
    }
}

void SnackBar::enterEvent(QEnterEvent* event) {
    QFrame::enterEvent(event);
    _timer->stop();
}

void SnackBar::leaveEvent(QEvent* event) {
    QFrame::leaveEvent(event);
    // No parent means _runAction has already detached the bar. Otherwise the full time starts
    // anew, not just what was left when the pointer entered.
    if (parentWidget()) {
        _timer->start(shownMs);
    }
}

std::optional<QRect> SnackBar::shownIn(const QWidget* window) {
    for (const auto* bar : window->findChildren<SnackBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible()) {
            return bar->geometry();
        }
    }
    return std::nullopt;
}

QString SnackBar::text() const {
    return _label->text();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        _place();
    }
    return QFrame::eventFilter(watched, event);
}

void SnackBar::_place() {
    const QWidget* window = parentWidget();
    const int width = std::min(kMaxWidth, window->width() - 2 * kMargin);
    // The button's width plus the gap the layout puts before it, or nothing for a plain message.
    const int button = _button ? _button->sizeHint().width() + layout()->spacing() : 0;
    // The 32 is the layout's left and right margins of 16 each. In a window 400 wide the bar gets
    // 368 and the label 336; a button taking 66 with its gap leaves 270. A very narrow window
    // would go below zero, hence the floor.
    _label->setFixedWidth(std::max(0, width - 32 - button));
    // Wraps the bar around the fixed label width; the move below needs the resulting size.
    adjustSize();
    move((window->width() - this->width()) / 2, window->height() - height() - kMargin);
}

}  // namespace velmora
