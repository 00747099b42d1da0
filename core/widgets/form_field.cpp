// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/form_field.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

// Stacks a caption, a line edit and a message label that stays hidden until `validate` finds a
// problem. The constructor connects no signals, so the owner decides when to validate.
FormField::FormField(const QString& label, const QString& key, Check check, QWidget* parent)
    : QWidget(parent), _check(std::move(check)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(label, this);
    layout->addWidget(caption);
    _edit = new QLineEdit(this);
    _edit->setObjectName(key);
    _edit->setAccessibleName(label);
    _edit->setMinimumHeight(36);
    caption->setBuddy(_edit);
    layout->addWidget(_edit);
    _error = new QLabel(this);
    _error->setObjectName(key + QStringLiteral("-message"));
    _error->setTextFormat(Qt::PlainText);
    QPalette red = _error->palette();
    // QLabel paints its text with WindowText, so the error colour is copied there from BrightText.
    red.setColor(QPalette::WindowText, red.color(QPalette::BrightText));
    _error->setPalette(red);
    _error->hide();
    layout->addWidget(_error);
}

bool FormField::validate() {
    // A field without a check passes with any text.
    const auto message = _check ? _check(_edit->text()) : std::nullopt;
    _error->setText(message.value_or(QString()));
    _error->setVisible(message.has_value());
    return !message;
}

QString FormField::errorText() const {
    // `isVisible` also needs the ancestors to be shown, so a field on a hidden page reports no
    // message.
    return _error->isVisible() ? _error->text() : QString();
}

}  // namespace velmora
