// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QUrl>
#include <optional>

#include "core/widgets/linked_text.h"

class QPainter;

namespace velmora {

/// The pieces of a task name that holds a link; empty for plain text, the common case, which is
/// told apart without running the link pattern.
QList<TextPiece> linkPiecesOf(const QString& name);

/// Draws a name on one line in `rect`, cut with an ellipsis when too long; link pieces are
/// underlined in `linkColor`.
void drawName(QPainter& painter, const QRect& rect, const QFontMetrics& metrics,
              const QString& name, const QList<TextPiece>& pieces, const QColor& textColor,
              const QColor& linkColor);

/// The link drawn under `pos` by `drawName`, if any.
std::optional<QUrl> linkAt(const QRect& rect, const QFontMetrics& metrics,
                           const QList<TextPiece>& pieces, const QPoint& pos);

}  // namespace velmora
