// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/name_links.h"

#include <QPainter>

namespace velmora {

// Splits a task name into plain and link pieces, paints it on one line and finds the link under a
// point. The pieces from linkPiecesOf feed both drawName and linkAt, which add up the same text
// widths from the left edge. Both therefore need the same rect, metrics and pieces, or a click
// misses the link that was painted. An empty list stands for a name without links, which drawName
// paints as one text.
QList<TextPiece> linkPiecesOf(const QString& name) {
    if (!name.contains(QLatin1String("http"), Qt::CaseInsensitive) &&
        !name.contains(QLatin1String("www."), Qt::CaseInsensitive)) {
        return {};
    }
    QList<TextPiece> pieces = splitLinks(name);
    const bool linked =
        std::any_of(pieces.cbegin(), pieces.cend(), [](const TextPiece& p) { return p.link; });
    return linked ? pieces : QList<TextPiece>();
}

void drawName(QPainter& painter, const QRect& rect, const QFontMetrics& metrics,
              const QString& name, const QList<TextPiece>& pieces, const QColor& textColor,
              const QColor& linkColor) {
    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (pieces.isEmpty()) {
        painter.setPen(textColor);
        painter.drawText(rect, flags, metrics.elidedText(name, Qt::ElideRight, rect.width()));
        return;
    }
    const QFont plain = painter.font();
    QFont underlined = plain;
    underlined.setUnderline(true);
    int x = rect.left();
    for (const TextPiece& piece : pieces) {
        const int width = metrics.horizontalAdvance(piece.text);
        // QRect::right() is the last pixel inside, hence the 1: with left 10 and width 100,
        // right() is 109 and the first piece has 100 pixels of room.
        const int room = rect.right() + 1 - x;
        painter.setPen(piece.link ? linkColor : textColor);
        painter.setFont(piece.link ? underlined : plain);
        const QRect box(x, rect.top(), room, rect.height());
        if (width > room) {
            painter.drawText(box, flags, metrics.elidedText(piece.text, Qt::ElideRight, room));
            break;
        }
        painter.drawText(box, flags, piece.text);
        x += width;
    }
    // The loop may end on the underlined font, which would leak into whatever the caller paints
    // next.
    painter.setFont(plain);
}

std::optional<QUrl> linkAt(const QRect& rect, const QFontMetrics& metrics,
                           const QList<TextPiece>& pieces, const QPoint& pos) {
    if (!rect.contains(pos)) {
        return std::nullopt;
    }
    int x = rect.left();
    for (const TextPiece& piece : pieces) {
        // Cut at the rect's edge as in drawName: with left 10, width 100 and pieces 60 and 80
        // wide, the second spans 70 to 109, so its ellipsis still counts as the link.
        const int end = std::min(x + metrics.horizontalAdvance(piece.text), rect.right() + 1);
        if (pos.x() >= x && pos.x() < end) {
            return piece.link;
        }
        x = end;
        if (x > rect.right()) {
            break;
        }
    }
    return std::nullopt;
}

}  // namespace velmora
