// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/spinner.h"

#include <QPainter>

namespace velmora {

// Draws a rotating three-quarter arc, with a timer that moves the angle and requests a repaint.
// The timer runs only between the show and hide events, so a hidden spinner costs no ticks.
Spinner::Spinner(int diameter, QWidget* parent) : QWidget(parent), _diameter(diameter) {
    setFixedSize(diameter, diameter);
    setAccessibleName(tr("Loading"));
    _timer.setInterval(16);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _angle = (_angle + 6) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax(2.0, _diameter / 10.0);
    QPen pen(palette().color(QPalette::Highlight), stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Inset by a full stroke width, so the thick line and its round caps are not clipped at the
    // edge.
    const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise; the negated start makes the
    // ring turn clockwise.
    painter.drawArc(ring, -_angle * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent*) {
    _timer.start();
}

void Spinner::hideEvent(QHideEvent*) {
    _timer.stop();
}

}  // namespace velmora
