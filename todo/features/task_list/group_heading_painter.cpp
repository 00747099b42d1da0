// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/group_heading_painter.h"

#include <QPainter>

#include "todo/features/task_list/row_layout.h"

namespace velmora {

namespace {

// Draws a group heading from a layout worked out for the given rectangle: first the band, then on
// top of it the chevron, the label, the count and, if asked for, the add button. Colours and fonts
// come from the row style, and nothing is kept between calls.
void drawCentered(QPainter& painter, const QRect& area, const QPixmap& pixmap) {
    const QSizeF size = pixmap.deviceIndependentSize();
    // QRect::center() rounds down to a whole pixel, hence the 1. In an area 24 wide from 0 the
    // centre is 11, so a pixmap 20 wide starts at 11 + 1 - 10 = 2 and leaves 2 on both sides.
    painter.drawPixmap(QPointF(area.center().x() + 1 - size.width() / 2,
                               area.center().y() + 1 - size.height() / 2),
                       pixmap);
}

}  // namespace

void paintGroupHeading(QPainter& painter, const RowStyle& style, const QRect& rect,
                       const HeadingLook& look) {
    const AppTheme& theme = style.theme();
    const QString count = QString::number(look.count);
    const HeadingLayout layout = layoutHeading(rect, style, count);
    QColor band = look.selected ? theme.secondaryContainer : theme.surfaceContainer;
    if (look.hovered && !look.selected) {
        // A factor below 100 makes darker() lighten, so hovering darkens a light theme and
        // brightens a dark one.
        band = band.darker(theme.brightness == Brightness::Light ? 103 : 90);
    }
    painter.fillRect(layout.band, band);
    drawCentered(painter, layout.chevron,
                 style.icon(look.expanded ? "chevron_down" : "chevron_right",
                            theme.onSurfaceVariant, RowStyle::kHeadingIcon));
    painter.setFont(style.headingFont());
    painter.setPen(theme.onSurface);
    painter.drawText(layout.label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     style.headingMetrics().elidedText(look.group.label(), Qt::ElideRight,
                                                       layout.label.width()));
    painter.setFont(style.countFont());
    painter.setPen(theme.onSurfaceVariant);
    painter.drawText(layout.count, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, count);
    // The layout is not told about this flag, so the label and count stay put without the button.
    if (look.add) {
        drawCentered(painter, layout.add,
                     style.icon("add_circle", theme.primary, RowStyle::kHeadingIcon));
    }
}

}  // namespace velmora
