// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_rows.h"

#include "todo/features/model_base/calendar_days.h"

namespace velmora {

// Lays grouped tasks out as one flat run of rows and maps row numbers back to a group and a place
// in it. The constructor stores a heading row and a length per group, in the order of
// `TaskGroup::values()`, and the lookups work from these alone.
QString groupKey(const QString& listId, TaskGroup group) {
    return QStringLiteral("todo:") + listId + QLatin1Char(':') + group.name();
}

bool isExpanded(const QSet<QString>& flipped, const QString& listId, TaskGroup group) {
    const bool isFlipped = flipped.contains(groupKey(listId, group));
    return group.isCompleted() ? isFlipped : !isFlipped;
}

bool showsWhenEmpty(TaskGroup group) {
    return !group.isCompleted() && group != TaskGroup::unavailable;
}

TaskRows::TaskRows(GroupedTasks groups, const QDateTime& now,
                   const std::function<bool(TaskGroup)>& expanded)
    : _groups(std::move(groups)), _now(now), _today(localDayOf(now)) {
    // Groups skipped below keep -1, the mark of a hidden group; 0 would be a valid heading row.
    _first.fill(-1);
    for (const TaskGroup group : TaskGroup::values()) {
        const qsizetype tasks = _groups[group].size();
        const int i = group.index();
        _expanded[i] = expanded(group);
        if (tasks == 0 && !showsWhenEmpty(group)) {
            continue;
        }
        // With 3 tasks in an expanded group and then 5 in a collapsed one, the headings land on
        // rows 0 and 4, the lengths are 4 and 1, and the size is 5.
        _first[i] = _size;
        _length[i] = 1 + (_expanded[i] ? tasks : 0);
        _size += _length[i];
    }
}

// Groups are stored in row order, so the first shown one ending past `row` holds it. For a group
// starting at row 4, row 4 gives -1, the heading, and row 6 gives task 1.
TaskRows::Place TaskRows::_locate(qsizetype row) const {
    for (const TaskGroup group : TaskGroup::values()) {
        const int i = group.index();
        if (_first[i] >= 0 && row < _first[i] + _length[i]) {
            return {group, row - _first[i] - 1};
        }
    }
    Q_ASSERT_X(false, "TaskRows", "row out of range");
    return {TaskGroup::unavailable, -1};
}

const Task* TaskRows::task(qsizetype row) const {
    const Place place = _locate(row);
    return place.index < 0 ? nullptr : &_groups[place.group][place.index];
}

std::optional<qsizetype> TaskRows::headingRow(TaskGroup group) const {
    const qsizetype first = _first[group.index()];
    return first >= 0 ? std::optional(first) : std::nullopt;
}

std::optional<qsizetype> TaskRows::taskRow(qint64 created) const {
    for (const TaskGroup group : TaskGroup::values()) {
        const int i = group.index();
        // Tasks of a collapsed group have no row.
        if (_first[i] < 0 || !_expanded[i]) {
            continue;
        }
        const QList<Task>& tasks = _groups[group];
        for (qsizetype k = 0; k < tasks.size(); ++k) {
            if (tasks[k].created() == created) {
                return _first[i] + 1 + k;
            }
        }
    }
    return std::nullopt;
}

// Counts tasks, not rows, so collapsed groups count in full.
qsizetype TaskRows::openCount() const {
    qsizetype count = 0;
    for (const TaskGroup group : TaskGroup::values()) {
        if (!group.isCompleted() && group != TaskGroup::unavailable) {
            count += _groups[group].size();
        }
    }
    return count;
}

}  // namespace velmora
