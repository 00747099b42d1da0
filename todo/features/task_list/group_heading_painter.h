// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include "todo/features/task_list/row_style.h"
#include "todo/features/tasks/task_group.h"

class QPainter;

namespace velmora {

/// What a group heading shows.
struct HeadingLook {
    TaskGroup group;
    qsizetype count;
    bool expanded;
    bool add;  // an add button; otherwise a gap of the same width
    bool selected;
    bool hovered;
};

/// Paints a group heading in `rect`: a tinted band with the expand chevron, the group's label,
/// the count and the add button.
void paintGroupHeading(QPainter& painter, const RowStyle& style, const QRect& rect,
                       const HeadingLook& look);

}  // namespace velmora
