// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/dialog_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_heading.h"

namespace velmora {

DialogLayout::DialogLayout(QDialog* dialog, const QString& title)
    : _dialog(dialog),
      _heading(dialogHeading(title, dialog)),
      _scroll(new QScrollArea(dialog)),
      _bodyWidget(new QWidget(_scroll)),
      _body(new QVBoxLayout(_bodyWidget)),
      _buttons(new QHBoxLayout()) {
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(_heading);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(12);
    _scroll->setWidget(_bodyWidget);
    // Only the body stretches, so when height is short it scrolls while the heading and buttons
    // stay in view.
    layout->addWidget(_scroll, 1);
    _buttons->setSpacing(8);
    // The leading stretch pushes the buttons to the right edge, in the order they are added.
    _buttons->addStretch(1);
    layout->addLayout(_buttons);
}

QPushButton* DialogLayout::addButton(const QString& label, const QString& key, bool filled) {
    auto* button = new QPushButton(label, _dialog);
    // Push buttons in a dialog are auto-default from the start, so Enter could press any of them;
    // here only a filled one becomes the default.
    button->setAutoDefault(false);
    if (filled) {
        button->setProperty("filled", true);
        button->setDefault(true);
    }
    return addButton(button, key);
}

// Takes ready-made buttons too. The accessible name is read once, so the text must be set before;
// a BusyButton then keeps its name while its label is blank.
QPushButton* DialogLayout::addButton(QPushButton* button, const QString& key) {
    button->setObjectName(key);
    button->setAccessibleName(button->text());
    _buttons->addWidget(button);
    return button;
}

ErrorLabel::ErrorLabel(const QString& key, QWidget* parent) : QLabel(parent) {
    setObjectName(key);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setVisible(false);
    _recolor();
}

// nullopt hides the label, while an empty string leaves it visible but blank. Showing or hiding it
// makes the surrounding layout recalculate.
void ErrorLabel::setMessage(const std::optional<QString>& message) {
    setText(message.value_or(QString()));
    setAccessibleName(text());
    setVisible(message.has_value());
}

// A theme switch arrives as a palette change, and the error colour has to be taken again from the
// new palette.
void ErrorLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        _recolor();
    }
}

void ErrorLabel::_recolor() {
    const QColor color = themeOf(palette()).error;
    // setPalette() itself triggers another PaletteChange; this check ends the cycle once the
    // colour matches.
    if (palette().color(QPalette::WindowText) != color) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, color);
        setPalette(p);
    }
}

QLabel* textLine(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text, so that names or messages containing markup are shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace velmora
