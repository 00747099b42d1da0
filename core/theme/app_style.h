// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

namespace velmora {

/// The colours of check box and radio button indicators in a palette of the app.
struct IndicatorColors {
    QColor border;      // the box or circle of an unchecked indicator
    QColor fill;        // the box of a checked check box, the ring and dot of a chosen radio
    QColor mark;        // the tick on a checked box
    QColor background;  // inside an unchecked indicator
};

IndicatorColors indicatorColors(const QPalette& palette);

/// The WCAG 2.1 contrast ratio of two opaque colours, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

/// Fusion with the app's own touches: indicators whose border stands out in light and dark
/// themes, and a focus ring in the theme's primary colour on every control that takes focus
/// from the keyboard.
class AppStyle : public QProxyStyle {
    Q_OBJECT

public:
    /// Over Fusion.
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

/// Draws the focus ring around `rect`, inside it, in the primary colour of `palette`.
void drawFocusRing(QPainter& painter, const QRectF& rect, const QPalette& palette,
                   qreal radius = 4);

}  // namespace velmora
