// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "todo/features/tasks/task.h"

namespace velmora {

// Copies of a task with one of the members the user never edits changed; the engine needs them
// when it moves, renumbers or stamps pending tasks.

Task withListId(const Task& task, const QString& listId);
Task withModified(const Task& task, std::optional<qint64> modified);
/// The task under another id, never stored by the server (no `modified`).
Task withCreated(const Task& task, qint64 created);

}  // namespace velmora
