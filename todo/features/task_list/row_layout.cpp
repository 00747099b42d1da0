// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/row_layout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Computes the rectangles of a task row and of a group heading from the row's rect, the font
// heights and the parts shown. Both layouts work inwards from the two edges: fixed squares are
// placed first, and the name or label gets the width left between them. Right edges are inclusive,
// as in QRect, so squareAt adds 1 to make the square end exactly on the given pixel.
QRect squareAt(int right, int centerY, int size) {
    return QRect(right - size + 1, centerY - size / 2, size, size);
}

}  // namespace

TaskRowLayout layoutTaskRow(const QRect& rect, const RowStyle& style, const QString* dateLine,
                            bool notes, bool repeat, bool handle) {
    TaskRowLayout layout;
    const int centerY = rect.center().y();
    layout.check = QRect(rect.left() + 4, centerY - RowStyle::kCheckArea / 2, RowStyle::kCheckArea,
                         RowStyle::kCheckArea);
    // From here on `right` is the last free pixel, and each part shown moves it left. In a row 400
    // wide starting at 0, the handle takes 348 to 395, repeat 308 to 347 and notes 268 to 307,
    // which leaves `right` at 267.
    int right = rect.right() - 4;
    if (handle) {
        layout.drag = squareAt(right, centerY, RowStyle::kHandle);
        right = layout.drag.left() - 1;
    } else {
        right -= RowStyle::kNoHandleGap;
    }
    if (repeat) {
        layout.repeat = squareAt(right, centerY, RowStyle::kIconButton);
        right = layout.repeat.left() - 1;
    }
    if (notes) {
        layout.notes = squareAt(right, centerY, RowStyle::kIconButton);
        right = layout.notes.left() - 1;
    }
    const int left = layout.check.right() + 5;
    // Continuing that row, the check area ends at 51, so the text starts at 56 and is 267 - 4 - 56
    // + 1 = 208 wide. In a very narrow row the width stops at 0 rather than going negative.
    layout.text = QRect(left, rect.top(), std::max(0, right - 4 - left + 1), rect.height());
    const int nameHeight = style.nameMetrics().height();
    if (!dateLine) {
        layout.name = QRect(left, centerY - nameHeight / 2, layout.text.width(), nameHeight);
        return layout;
    }
    const int dateHeight = style.dateMetrics().height();
    // Centres both lines and the 2 pixels between them as one block: heights 20 and 16 in a row of
    // 56 give a top of 9, so the date line starts at 31.
    const int top = rect.top() + (rect.height() - nameHeight - 2 - dateHeight) / 2;
    layout.name = QRect(left, top, layout.text.width(), nameHeight);
    // The advance rounded up: a width rounded down would make the painter elide the line.
    const int dateWidth =
        std::min(int(std::ceil(QFontMetricsF(style.dateFont()).horizontalAdvance(*dateLine))) + 1,
                 layout.text.width());
    layout.when = QRect(left, top + nameHeight + 2, dateWidth, dateHeight);
    return layout;
}

HeadingLayout layoutHeading(const QRect& rect, const RowStyle& style, const QString& count) {
    HeadingLayout layout;
    layout.band = rect.adjusted(0, RowStyle::kHeadingGap, 0, 0);
    // Centred on the band, not on the whole rect, so the parts stay clear of the gap above it.
    const int centerY = layout.band.center().y();
    layout.chevron = QRect(rect.left() + 4, centerY - RowStyle::kCheckArea / 2,
                           RowStyle::kCheckArea, RowStyle::kCheckArea);
    layout.add = squareAt(rect.right() - 4, centerY, RowStyle::kHeadingAdd);
    const int countWidth = style.countMetrics().horizontalAdvance(count);
    const int countHeight = style.countMetrics().height();
    // The count is set against the add button's place, so its right end stays put as the number
    // grows and only the label loses width.
    layout.count = QRect(layout.add.left() - 4 - countWidth, centerY - countHeight / 2, countWidth,
                         countHeight);
    const int left = layout.chevron.right() + 5;
    const int labelHeight = style.headingMetrics().height();
    layout.label = QRect(left, centerY - labelHeight / 2,
                         std::max(0, layout.count.left() - 12 - left), labelHeight);
    return layout;
}

}  // namespace velmora
