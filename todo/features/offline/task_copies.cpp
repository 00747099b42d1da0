// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/task_copies.h"

namespace velmora {

// Each function rebuilds the task through its full constructor with the changed part swapped in,
// leaving the source untouched. A part added to that constructor must be passed on in all three,
// or copies would lose it.
Task withListId(const Task& task, const QString& listId) {
    return Task(task.created(), listId, task.name(), task.modified(), task.completed(),
                task.storedPriority(), task.fields(), task.deleted());
}

Task withModified(const Task& task, std::optional<qint64> modified) {
    return Task(task.created(), task.listId(), task.name(), modified, task.completed(),
                task.storedPriority(), task.fields(), task.deleted());
}

Task withCreated(const Task& task, qint64 created) {
    return Task(created, task.listId(), task.name(), std::nullopt, task.completed(),
                task.storedPriority(), task.fields(), task.deleted());
}

}  // namespace velmora
