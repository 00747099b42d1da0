// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

#include "todo/features/task_list/row_style.h"

namespace velmora {

/// Where the parts of a task row sit; a part the row does not show has an empty rectangle.
struct TaskRowLayout {
    QRect check;  // the whole tappable area around the box
    QRect text;   // the block of the name and the date line
    QRect name;
    QRect when;  // the date line's text only
    QRect notes;
    QRect repeat;
    QRect drag;
};

/// The parts of a task row drawn in `rect`, from left to right: check box, text block, notes
/// and repeat buttons, then the drag handle or a small gap.
TaskRowLayout layoutTaskRow(const QRect& rect, const RowStyle& style, const QString* dateLine,
                            bool notes, bool repeat, bool handle);

/// Where the parts of a group heading sit.
struct HeadingLayout {
    QRect band;  // the tinted band, below a gap that sets groups apart
    QRect chevron;
    QRect label;
    QRect count;  // the count's text
    QRect add;    // the add button, or the gap that keeps counts aligned
};

HeadingLayout layoutHeading(const QRect& rect, const RowStyle& style, const QString& count);

}  // namespace velmora
