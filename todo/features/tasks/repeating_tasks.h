// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "todo/features/tasks/repeat_rule.h"
#include "todo/features/tasks/task.h"

namespace velmora {

// Repeating tasks: the next due date under a rule, the check-off that makes the follow-ups, the
// reopening of a task and the reading of its history. None of these stores anything: tasks go in,
// new tasks come out, and the caller saves them.

/// One past occurrence of a task.
struct HistoryEntry {
    qint64 completedAt;
    QString taskName;
    bool operator==(const HistoryEntry&) const = default;
};

/// Whether the task's list still holds a live (not deleted) task with the given id.
using TaskExists = std::function<bool(qint64 id)>;
/// A new, unused `created` value for the task's list on each call.
using NewTaskId = std::function<qint64()>;
/// The live task with the given id in the task's list, or none (deleted tasks count as missing).
using TaskLookup = std::function<std::optional<Task>(qint64 id)>;

/// The next due moment under the task's rule, or none when the rule has no interval.
std::optional<QDateTime> nextDueDate(const Task& task, const QDateTime& now);

/// The task with its first due date when it has none and its rule gives one.
Task withDefaultDue(const Task& task, const QDateTime& now);

/// Completes the task at `now` and makes its follow-ups: the checked-off task first, then the
/// next series step and the next occurrence.
QList<Task> checkOff(const Task& task, const TaskExists& exists, const NewTaskId& newId,
                     const QDateTime& now);

/// The follow-ups of a task already marked completed (see `checkOff`).
QList<Task> recur(const Task& task, const NewTaskId& newId, const QDateTime& now);

/// The task reopened; its "next" link and follow-ups stay as they are.
Task uncheck(const Task& task);

/// The completions along the task's "prev" chain, newest first.
QList<HistoryEntry> historyOf(const Task& task, const TaskLookup& lookup);

/// Whether the moment's day is an allowed day of the month; on the last day of a month every
/// listed number above the month's length (up to 9 more, so 32 too) is met.
bool isMonthDay(const QDateTime& moment, const std::optional<QList<qint64>>& monthDays);

}  // namespace velmora
