// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "todo/features/tasks/task_group.h"

namespace velmora {

/// The collapsed-groups key of a list's group: "todo:" + list id + ":" + group name.
QString groupKey(const QString& listId, TaskGroup group);

/// Whether the group is shown open: open groups unless their key is in `flipped`, completed
/// groups only when it is.
bool isExpanded(const QSet<QString>& flipped, const QString& listId, TaskGroup group);

/// Whether the heading of the group is shown when it holds no task.
bool showsWhenEmpty(TaskGroup group);

/// The flat row sequence of a task list: for each shown group its heading row, then its task
/// rows while the group is expanded. Rows are addressed through per-group offsets, so building
/// the sequence costs nothing per task.
class TaskRows {
public:
    TaskRows() = default;
    /// The rows of `groups` (as `groupTasks` gives them) at `now`.
    TaskRows(GroupedTasks groups, const QDateTime& now,
             const std::function<bool(TaskGroup)>& expanded);

    qsizetype size() const { return _size; }
    const QDateTime& now() const { return _now; }
    /// The local day of `now` as a Julian day number.
    qint64 today() const { return _today; }
    const GroupedTasks& groups() const { return _groups; }

    TaskGroup group(qsizetype row) const { return _locate(row).group; }
    bool isHeading(qsizetype row) const { return _locate(row).index < 0; }
    /// The task of a task row; null for a heading row.
    const Task* task(qsizetype row) const;
    /// The number of tasks in the row's group.
    qsizetype count(qsizetype row) const { return _groups[group(row)].size(); }

    bool isShown(TaskGroup group) const { return _first[group.index()] >= 0; }
    bool isExpanded(TaskGroup group) const { return _expanded[group.index()]; }
    /// The row of the group's heading; none when the group is not shown.
    std::optional<qsizetype> headingRow(TaskGroup group) const;
    /// The row of the shown task with this stamp; none when it is not shown.
    std::optional<qsizetype> taskRow(qint64 created) const;
    /// The number of tasks in the open groups from overdue to under consideration.
    qsizetype openCount() const;

private:
    struct Place {
        TaskGroup group;
        qsizetype index;  // within the group's tasks; -1 for the heading
    };
    Place _locate(qsizetype row) const;

    GroupedTasks _groups;
    QDateTime _now;
    qint64 _today = 0;
    qsizetype _size = 0;
    std::array<qsizetype, TaskGroup::kCount> _first{};  // heading row, or -1
    std::array<qsizetype, TaskGroup::kCount> _length{};
    std::array<bool, TaskGroup::kCount> _expanded{};
};

}  // namespace velmora
