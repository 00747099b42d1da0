// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/elided_label.h"

#include <QEvent>
#include <QTextDocument>

namespace velmora {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
    _full = text;
    // Tooltips guess at rich text; a name like "<b>x</b>" must show as typed.
    setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
    setAccessibleName(text);
    _elide();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    _elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        _elide();
    }
}

void ElidedLabel::_elide() {
    // A line break in someone else's list name would otherwise grow the row.
    QString line = _full;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    setText(fontMetrics().elidedText(line, Qt::ElideRight, qMax(width(), 1)));
}

}  // namespace velmora
