// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "todo/features/tasks/task.h"

namespace velmora {

/// The thirteen urgency groups a list is shown in. Open groups have a priority `level`,
/// completed groups an age bound `ageDays`.
class TaskGroup {
public:
    enum Value : int {
        completedThisYear,
        completedThisMonth,
        completedThisWeek,
        recentlyCompleted,
        overdue,
        now,
        next,
        soon,
        sometime,
        eventually,
        future,
        underConsideration,
        unavailable,
    };
    static constexpr int kCount = 13;

    constexpr TaskGroup(Value value) : _value(value) {}  // NOLINT(google-explicit-constructor)
    constexpr operator Value() const { return _value; }  // NOLINT(google-explicit-constructor)

    /// Every group, in value order.
    static const std::array<TaskGroup, kCount>& values();
    /// The open group with the given level, 0 to 7.
    static TaskGroup _open(int level);

    int index() const { return int(_value); }
    /// The value's name, used in screen keys ("recentlyCompleted").
    QString name() const;
    /// The heading text ("Recently completed").
    QString label() const;
    std::optional<int> level() const;
    std::optional<int> ageDays() const;
    bool isCompleted() const { return ageDays().has_value(); }

private:
    Value _value;
};

/// The tasks of a list by group: every group present, in value order.
class GroupedTasks {
public:
    const QList<Task>& operator[](TaskGroup group) const { return _lists[group.index()]; }
    QList<Task>& operator[](TaskGroup group) { return _lists[group.index()]; }

private:
    std::array<QList<Task>, TaskGroup::kCount> _lists;
};

/// The task's group at `now`, or none when it was completed a year ago or more.
std::optional<TaskGroup> groupOf(const Task& task, const QDateTime& now);

/// The group of an open task on a day from which its due day is `daysToDue` calendar days away
/// (not read for a task without a due date).
TaskGroup openGroupOf(const Task& task, qint64 daysToDue);

/// The tasks by group, each group sorted by `compareTasks`; deleted and too old tasks left out.
GroupedTasks groupTasks(const QList<Task>& tasks, const QDateTime& now);

/// The order within a group: open before completed, earlier check-off first, then priority,
/// then the older task first.
int compareTasks(const Task& a, const Task& b, const QDateTime& now);

/// Whether the user may drag the task to a new place: open and without a due date.
bool canDrag(const Task& task, const QDateTime& now);

/// The tasks (copies with new stored priorities) to save after dropping `tasks[index]` into
/// the open group `group`, whose tasks in shown order `tasks` is; empty when nothing changes.
QList<Task> reorder(TaskGroup group, const QList<Task>& tasks, qsizetype index,
                    const QDateTime& now);

/// Doubles in a total order: -0.0 before 0.0, NaN after every number and equal to NaN.
int compareDoubles(double a, double b);

}  // namespace velmora
