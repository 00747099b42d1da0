// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>

#include "todo/features/tasks/task.h"

namespace velmora {

class TodoSync;

/// Whether the task is still to do on the local day `today` (`localDayOf(now)`): it is in an
/// open group other than "Unavailable". Deleted tasks, completed ones and tasks still waiting
/// for their available window are not.
bool isToDo(const Task& task, qint64 today);

/// How many of `tasks` are still to do on `today`.
qsizetype toDoCount(const QList<Task>& tasks, qint64 today);

/// How many tasks are still to do on `today` in each list of the engine, by list id, counted in
/// one pass over its tasks; a list with none has no entry.
QHash<QString, qsizetype> toDoCounts(const TodoSync& sync, qint64 today);

}  // namespace velmora
