// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/settings/toggle_switch.h"

#include <QPainter>
#include <QPainterPath>

#include "core/theme/app_theme.h"

namespace velmora {

namespace {

// Draws the switch from its checked, enabled and focus state, without any state of its own. The
// size hint adds a margin for the focus ring on each side of the track, and painting places the
// track inside that margin, centred vertically.
constexpr int kTrackWidth = 48;
constexpr int kTrackHeight = 28;
constexpr int kFocusRing = 3;

}  // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return {kTrackWidth + 2 * kFocusRing, kTrackHeight + 2 * kFocusRing};
}

bool ToggleSwitch::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    const AppTheme theme = themeOf(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(kFocusRing, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const qreal radius = track.height() / 2;
    if (hasFocus()) {
        painter.setPen(QPen(theme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        // The outline lies 2 outside the track and its pen adds 1 more, which just fills the
        // margin of 3.
        painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }
    // Set after the ring is drawn, so it dims only the track and the knob.
    if (!isEnabled()) {
        painter.setOpacity(0.38);
    }
    const bool on = isChecked();
    painter.setPen(on ? Qt::NoPen : QPen(theme.outline, 2));
    painter.setBrush(on ? theme.primary : theme.surfaceContainer);
    painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

    // On, the knob is 28 - 8 = 20 wide and ends 4 before the track's right edge; off, it is 28 -
    // 12 = 16 wide and starts 6 from the left. The gaps above and below are the same 4 and 6.
    const qreal knob = on ? track.height() - 8 : track.height() - 12;
    const qreal knobX = on ? track.right() - 4 - knob : track.left() + 6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? theme.onPrimary : theme.outline);
    painter.drawEllipse(QRectF(knobX, track.center().y() - knob / 2, knob, knob));
}

}  // namespace velmora
