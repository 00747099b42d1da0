// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "todo/features/tasks/task.h"

namespace velmora {

/// One task as a step of the user found it and as the step left it.
struct StepChange {
    /// None when the step made the task.
    std::optional<Task> before;
    /// None when the step deleted the task.
    std::optional<Task> after;
};

/// Which of the two versions of a step's tasks to go to: `before` undoes it, `after` redoes it.
enum class StepSide { before, after };

/// The task as the store holds it now, by its list and id; none when it is deleted or gone.
using CurrentTask = std::function<std::optional<Task>(const QString& listId, qint64 created)>;

/// Why a task of a step could not be taken back.
enum class Blocked { changedElsewhere, deletedElsewhere };

/// What the store must save to take a step's tasks to one side.
struct Reversal {
    /// Changed tasks, deletions among them, for `TodoSync::save`.
    QList<Task> saves;
    /// Deleted tasks to bring back under their own ids, for `TodoSync::restoreTasks`.
    QList<Task> restores;
    /// The first task that could not be taken back, by the name it has now, and why.
    std::optional<QString> blockedName;
    Blocked blocked = Blocked::changedElsewhere;

    bool changesSomething() const { return !saves.isEmpty() || !restores.isEmpty(); }
};

/// Takes each task of a step from the version on the other side to the version on `side`, as a
/// local edit on top of what the store holds now. Only what the step changed is taken back, and
/// only where it still holds the value the step set: field by field, as the merge rules merge.
/// A task is deleted or brought back only while nobody changed it since; a task deleted
/// elsewhere is not edited back. A link to a follow-up that stays, stays.
Reversal reverseStep(const QList<StepChange>& changes, StepSide side, const CurrentTask& current);

}  // namespace velmora
