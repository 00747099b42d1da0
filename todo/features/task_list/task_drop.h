// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <optional>

#include "todo/features/task_list/task_rows.h"

namespace velmora {

/// What a drop saves: the group it landed in, which opens, and the tasks with new stored
/// priorities.
struct TaskDrop {
    TaskGroup group;
    QList<Task> changed;
};

// `to` is the dropped row's place in the sequence with the dragged row `from` taken out.

/// The group that a task row dragged from `from` lands in when dropped at `to`; none when the
/// place takes no task: above the first heading, in a completed group or in unavailable.
std::optional<TaskGroup> dropTarget(const TaskRows& rows, qsizetype from, qsizetype to);

/// The stored priorities that dropping row `from` at `to` changes; none when nothing changes,
/// including a row that may not be dragged.
std::optional<TaskDrop> dropTask(const TaskRows& rows, qsizetype from, qsizetype to,
                                 const QDateTime& now);

}  // namespace velmora
