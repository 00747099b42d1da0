// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_drop.h"

#include <algorithm>

namespace velmora {

// Works out which group a dragged row lands in and which tasks need new stored priorities.
// dropTask asks dropTarget for the group first, then rebuilds that group's order with the dragged
// task in its new place and has reorder find the changes. Since `to` counts rows without the
// dragged one, positions are converted between the two sequences.
std::optional<TaskGroup> dropTarget(const TaskRows& rows, qsizetype from, qsizetype to) {
    if (from < 0 || from >= rows.size() || rows.isHeading(from) || to <= 0 || to >= rows.size()) {
        return std::nullopt;
    }
    // The row just above the drop place, in the sequence without the dragged row.
    const qsizetype above = to - 1 < from ? to - 1 : to;
    const TaskGroup group = rows.group(above);
    if (group.isCompleted() || group == TaskGroup::unavailable) {
        return std::nullopt;
    }
    return group;
}

std::optional<TaskDrop> dropTask(const TaskRows& rows, qsizetype from, qsizetype to,
                                 const QDateTime& now) {
    const std::optional<TaskGroup> group = dropTarget(rows, from, to);
    // dropTarget has already ruled out headings and bad indexes, so the task can be dereferenced.
    if (!group || !canDrag(*rows.task(from), now)) {
        return std::nullopt;
    }
    const Task dragged = *rows.task(from);
    QList<Task> others;
    for (const Task& task : rows.groups()[*group]) {
        // When the task stays in its group it must be left out here, or the insert below would
        // list it twice.
        if (task.created() != dragged.created()) {
            others.append(task);
        }
    }
    qsizetype place = 0;
    // A collapsed group shows no rows to count from, so the task goes to its top. Otherwise, with
    // the heading at 3, from 1 and to 5, the heading is at 2 in the shortened sequence and the
    // place is 5 - 2 - 1 = 2.
    if (rows.isExpanded(*group)) {
        const qsizetype heading = *rows.headingRow(*group);
        const qsizetype headingInCopy = heading < from ? heading : heading - 1;
        place = std::clamp<qsizetype>(to - headingInCopy - 1, 0, others.size());
    }
    others.insert(place, dragged);
    QList<Task> changed = reorder(*group, others, place, now);
    if (changed.isEmpty()) {
        return std::nullopt;
    }
    return TaskDrop{*group, std::move(changed)};
}

}  // namespace velmora
