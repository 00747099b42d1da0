// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSet>

#include "todo/features/offline/task_copies.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {

namespace {

// The guest's tasks to take into an account: new ones only, and on top of another user's data
// only those made during guest use.
QList<Task> tasksToAdopt(const CacheSnapshot& guest) {
    QList<Task> taken;
    for (const TaskRecord& record : guest.records()) {
        if (!record.base() && !record.current().deleted() &&
            (!guest.owner() || record.fromGuest())) {
            taken.append(record.current());
        }
    }
    return taken;
}

std::optional<qint64> relinked(const std::optional<qint64>& link, const QString& listId,
                               const QHash<TaskKey, qint64>& newIds) {
    if (!link) {
        return link;
    }
    const auto found = newIds.constFind(taskKey(listId, *link));
    return found == newIds.cend() ? link : std::optional<qint64>(*found);
}

}  // namespace

// Takes a guest's new tasks into the default list once the server has answered; links among
// them survive a change of ids.
bool TodoSync::_adoptGuest() {
    if (!_guestSnapshot || !_defaultListId || !_puller.version()) {
        return false;
    }
    const QString target = *_defaultListId;
    const QList<Task> taken = tasksToAdopt(*_guestSnapshot);
    QSet<qint64> chosen;
    QHash<TaskKey, qint64> newIds;
    for (const Task& task : taken) {
        const TaskKey key = taskKey(target, task.created());
        if (!_state.holds(key) && !chosen.contains(task.created())) {
            chosen.insert(task.created());
            continue;
        }
        qint64 id = _newId(target);
        while (chosen.contains(id)) {
            id = _newId(target);
        }
        chosen.insert(id);
        newIds.insert(taskKey(task.listId(), task.created()), id);
    }
    for (const Task& task : taken) {
        const qint64 id = newIds.value(taskKey(task.listId(), task.created()), task.created());
        const Task adopted = withListId(withCreated(task, id), target)
                                 .withPrev(relinked(task.prev(), task.listId(), newIds))
                                 .withNext(relinked(task.next(), task.listId(), newIds));
        _state.add(std::make_shared<TaskRecord>(std::nullopt, adopted, std::nullopt, false));
    }
    _guestSnapshot.reset();
    return true;
}

}  // namespace velmora
