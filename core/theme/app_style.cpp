// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/app_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <cmath>

#include "core/theme/app_theme.h"

namespace velmora {

namespace {

// Paints check boxes, radio buttons and focus rings itself and leaves the rest to Fusion.
// Indicators and focus rectangles replace the base drawing in `drawPrimitive`, while push buttons
// and tool buttons are painted by the base first and then get a ring on top. No colours are
// stored: each drawing derives them from the palette in the style option through `themeOf`, so a
// new palette shows at the next paint. `contrastRatio` takes no part in the painting and works on
// the colours alone.
constexpr qreal kRingWidth = 2;

// Undoes the sRGB curve for a channel from 0 to 1, with a straight segment near black. A value of
// 0.5 gives about 0.214 in linear light.
double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha is ignored.
double luminance(const QColor& color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// Both flags are needed: focus alone, such as after a mouse click, shows no ring.
bool showsFocus(const QStyleOption& option) {
    return (option.state & QStyle::State_HasFocus) &&
           (option.state & QStyle::State_KeyboardFocusChange);
}

void drawCheckIndicator(QPainter& painter, const QStyleOption& option) {
    const IndicatorColors colors = indicatorColors(option.palette);
    const QRectF box = QRectF(option.rect).adjusted(1, 1, -1, -1);
    // A partly checked box counts as on, so it gets the filled box too.
    const bool on = option.state & (QStyle::State_On | QStyle::State_NoChange);
    painter.setPen(QPen(on ? colors.fill : colors.border, 1.5));
    painter.setBrush(on ? colors.fill : colors.background);
    // Half the pen width of 1.5, which keeps the outline within the box.
    painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    painter.setPen(QPen(colors.mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Comes before the checked state, so a partly checked box gets a dash over the middle half of
    // its width instead of a tick.
    if (option.state & QStyle::State_NoChange) {
        const qreal y = box.center().y();
        painter.drawLine(QPointF(box.left() + box.width() * 0.25, y),
                         QPointF(box.right() - box.width() * 0.25, y));
    } else if (option.state & QStyle::State_On) {
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
        painter.drawPath(tick);
    }
}

void drawRadioIndicator(QPainter& painter, const QStyleOption& option) {
    const IndicatorColors colors = indicatorColors(option.palette);
    // The shorter side keeps the circle round in an oblong rectangle, with a pixel free on each
    // side: 16 by 20 gives 14.
    const qreal side = std::min(option.rect.width(), option.rect.height()) - 2;
    const QRectF circle(QPointF(0, 0), QSizeF(side, side));
    const QRectF placed = circle.translated(QRectF(option.rect).center() - circle.center());
    const bool on = option.state & QStyle::State_On;
    painter.setPen(QPen(on ? colors.fill : colors.border, 1.5));
    painter.setBrush(colors.background);
    painter.drawEllipse(placed.adjusted(0.75, 0.75, -0.75, -0.75));
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.fill);
        // Leaves a dot of 46% of the circle's width: with a side of 14 the inset is 3.78 and the
        // dot about 6.4 wide.
        const qreal inset = side * 0.27;
        painter.drawEllipse(placed.adjusted(inset, inset, -inset, -inset));
    }
}

}  // namespace

IndicatorColors indicatorColors(const QPalette& palette) {
    const AppTheme theme = themeOf(palette);
    // The light theme's primary green is a shade too pale to stand out 3:1 from white.
    const QColor fill =
        theme.brightness == Brightness::Light ? theme.primary.darker(120) : theme.primary;
    // Positional, in the field order of `IndicatorColors`. The background comes from the palette
    // itself, the others from the theme.
    return {theme.onSurfaceVariant, fill, theme.onPrimary, palette.color(QPalette::Base)};
}

// Taking the larger luminance first makes the order of the arguments irrelevant. White and black
// give 1.05 / 0.05 = 21, equal colours 1.
double contrastRatio(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

void drawFocusRing(QPainter& painter, const QRectF& rect, const QPalette& palette, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(themeOf(palette).primary, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so moving in by half its width keeps the whole stroke inside
    // `rect`.
    const qreal half = kRingWidth / 2;
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}

// The proxy style takes ownership of the Fusion style.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
    switch (element) {
        case PE_FrameFocusRect:
            drawFocusRing(*painter, option->rect, option->palette);
            return;
        case PE_IndicatorCheckBox:
        case PE_IndicatorItemViewItemCheck: {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            if (!(option->state & State_Enabled)) {
                // Fades the whole indicator, because its colours are the same for enabled and
                // disabled controls. The restore below ends the fade.
                painter->setOpacity(0.38);
            }
            drawCheckIndicator(*painter, *option);
            painter->restore();
            return;
        }
        case PE_IndicatorRadioButton: {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            if (!(option->state & State_Enabled)) {
                painter->setOpacity(0.38);
            }
            drawRadioIndicator(*painter, *option);
            painter->restore();
            return;
        }
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    // The base paints first; otherwise the button would cover the ring.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && showsFocus(*option)) {
        // Half the height as radius makes the ring's ends round: 20 for a button 40 high.
        drawFocusRing(*painter, option->rect, option->palette, option->rect.height() / 2.0);
    }
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Tool buttons are complex controls, so their ring can't be drawn in `drawControl`.
    if (control == CC_ToolButton && showsFocus(*option)) {
        drawFocusRing(*painter, option->rect, option->palette, 6);
    }
}

}  // namespace velmora
