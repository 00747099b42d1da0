// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QList>
#include <chrono>
#include <memory>
#include <optional>

#include "core/api/api_client.h"
#include "todo/features/tasks/task.h"
#include "todo/features/todo_api/todo_changes.h"
#include "todo/features/todo_api/todo_list.h"
#include "todo/features/todo_api/todo_member.h"

namespace velmora {

/// A task to send, with the server's stamp of the version the change starts from (none for a
/// task the server does not have yet).
struct TaskChange {
    Task task;
    std::optional<qint64> baseModified;
};

/// The client side of the server's lists-and-tasks API. It turns answers into model values and
/// decides nothing about what they mean.
///
/// Every operation has a time limit: without a whole answer in time it fails with
/// TimeoutException (the request is cancelled). Other failures are the ApiException of the
/// client, FormatException for an answer that is not JSON or does not fit the request, and
/// TypeError for an answer with a missing member or one of the wrong kind. Ids are
/// percent-encoded into paths; an id that cannot be (empty, "." or "..") fails with
/// FormatException before anything is sent.
class TodoRepository {
public:
    static constexpr std::chrono::milliseconds defaultLimit{30'000};

    explicit TodoRepository(std::shared_ptr<ApiClient> client,
                            std::chrono::milliseconds limit = defaultLimit);

    std::chrono::milliseconds limit() const { return _limit; }

    /// `history`: days of completed tasks to include; `since`: the cursor of the previous
    /// answer. Either is left out of the query when none.
    QCoro::Task<TodoChanges> fetchChanges(std::optional<int> history, std::optional<qint64> since);
    /// Sends task changes; gives the stored tasks, one per change in the same order.
    QCoro::Task<QList<Task>> apply(QList<TaskChange> changes);
    QCoro::Task<TodoList> createList(QString name, QString clientId);
    /// `version` is the list's version the rename starts from.
    QCoro::Task<TodoList> renameList(QString listId, QString name, qint64 version);
    QCoro::Task<void> deleteList(QString listId, qint64 version);
    QCoro::Task<TodoList> fetchList(QString listId);
    /// Moves a task to another list; gives the answer's tasks (the tombstone and the new task).
    QCoro::Task<QList<Task>> move(Task task, QString targetListId);
    QCoro::Task<QList<TodoMember>> members(QString listId);
    QCoro::Task<TodoMember> share(QString listId, QString email);
    QCoro::Task<void> revoke(QString listId, QString userId);
    /// Sends a preference patch; gives the merged preferences object.
    QCoro::Task<Json> updatePreferences(Json patch);

private:
    std::shared_ptr<ApiClient> _client;
    std::chrono::milliseconds _limit;
};

}  // namespace velmora
