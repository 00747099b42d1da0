// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/api_exception.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {

// Edits that the server has to make first; they need everything else to have reached it.

QCoro::Task<std::optional<Task>> TodoSync::moveTask(Task task, QString targetListId) {
    const Alive alive(this);
    const RepositoryPtr repository = _repository;
    co_await _syncNow();
    if (!alive) {
        co_return std::nullopt;
    }
    const QString source = currentListId(task.listId());
    const QString target = currentListId(targetListId);
    const Task* server = _state.serverTasks().find(taskKey(source, task.created()));
    if (!server || _state.hasRecordIn(source) || _state.isUnmade(target)) {
        throw ApiException::unsentChanges();
    }
    const QList<Task> answer = co_await repository->move(*server, target);
    if (alive) {
        co_await sync();
    }
    // The answer is the tombstone left behind, then the task in its new list.
    co_return answer.size() == 2 ? std::optional<Task>(answer.last()) : std::nullopt;
}

QCoro::Task<void> TodoSync::deleteList(QString listId) {
    const Alive alive(this);
    const RepositoryPtr repository = _repository;
    co_await _syncNow();
    if (!alive) {
        co_return;
    }
    const QString id = currentListId(listId);
    if (!_state.isUnmade(id)) {
        const TodoList* list = _state.serverList(id);
        if (!list) {
            co_return;
        }
        co_await repository->deleteList(id, list->version());
        if (!alive) {
            co_return;
        }
    }
    _state.removeListRecordAt(id);
    _state.dropList(id);
    _edited();
}

}  // namespace velmora
