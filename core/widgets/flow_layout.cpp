// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace velmora {

// Keeps an owned list of layout items and places them in rows with one routine, `_arrange`.
// `heightForWidth` runs it without moving anything, and `setGeometry` runs it again to apply the
// same positions.
FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), _spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // The layout owns its items, and QLayout's destructor does not delete them.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    _items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= _items.size()) {
        return nullptr;
    }
    return _items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const {
    return _arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : _items) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int FlowLayout::_arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize size = item->sizeHint();
        // `right()` is one less than the true edge, hence the + 1. In a width of 100 with spacing
        // 8, items 40 wide start at 0 and 48; a third would end at 136, so it wraps. The first
        // test keeps an item wider than the row from leaving an empty row above it.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + _spacing;
            rowHeight = 0;
        }
        if (apply) {
            item->setGeometry(QRect(QPoint(x, y), size));
        }
        x += size.width() + _spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

}  // namespace velmora
