// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists_screen/to_do_count.h"

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {

bool isToDo(const Task& task, qint64 today) {
    if (task.deleted() || task.isCompleted()) {
        return false;
    }
    // Every open task has an open group by its priority, so only the available window decides;
    // neither the priority nor a sort is needed.
    const auto due = task.due();
    const auto available = task.availableDays();
    return !(due && available && daysFromDay(*due, today) > *available);
}

qsizetype toDoCount(const QList<Task>& tasks, qint64 today) {
    return std::count_if(tasks.cbegin(), tasks.cend(),
                         [today](const Task& task) { return isToDo(task, today); });
}

QHash<QString, qsizetype> toDoCounts(const TodoSync& sync, qint64 today) {
    QHash<QString, qsizetype> counts;
    // Tasks of one list mostly come one after another: look the list up only when it changes.
    qsizetype* into = nullptr;
    QString intoId;
    sync.forEachTask([&](const Task& task) {
        if (!isToDo(task, today)) {
            return;
        }
        if (!into || QStringView(task.listId()) != QStringView(intoId)) {
            intoId = task.listId();
            into = &counts[intoId];
        }
        ++*into;
    });
    return counts;
}

}  // namespace velmora
