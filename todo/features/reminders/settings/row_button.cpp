// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/settings/row_button.h"

#include <QPainter>

#include "core/theme/app_theme.h"

namespace velmora {

// Paints a clickable row's background only while it is hovered, pressed or focused, and leaves it
// bare otherwise. The enter and leave handlers ask for a repaint, and painting reads the pointer
// state afresh instead of keeping a flag of its own.
RowButton::RowButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void RowButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void RowButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

void RowButton::paintEvent(QPaintEvent*) {
    const bool hovered = underMouse() && isEnabled();
    if (!hovered && !isDown() && !hasFocus()) {
        return;
    }
    const AppTheme theme = themeOf(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 so that the focus pen, 2 wide and centred on the edge, stays inside the widget.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(hasFocus() ? QPen(theme.primary, 2) : Qt::NoPen);
    painter.setBrush(hovered || isDown() ? theme.secondaryContainer : Qt::transparent);
    painter.drawRoundedRect(area, 8, 8);
}

}  // namespace velmora
