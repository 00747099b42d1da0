// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/icons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace velmora {

// Loads a bundled SVG, recolours it by replacing text in its source and draws it at one and two
// times `size`. A file that cannot be opened gives a null icon.
QIcon themedIcon(const QString& name, const QColor& color, int size) {
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The icons are drawn in black; recolour them for the theme.
    QByteArray svg = file.readAll();
    svg.replace("#000", color.name().toLatin1());
    QSvgRenderer renderer(svg);
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        // With size 24 the second pixmap has 48 pixels, and the ratio makes it count as 24 on
        // high-density screens.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace velmora
