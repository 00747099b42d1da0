// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/base/json.h"
#include "todo/features/offline/list_record.h"
#include "todo/features/offline/shared_sequence.h"
#include "todo/features/offline/task_record.h"
#include "todo/features/tasks/task.h"
#include "todo/features/todo_api/todo_list.h"

namespace velmora {

/// The saved state of one user's store: the server's lists and tasks, the pending changes, and
/// the synced preferences with their pending patch.
class CacheSnapshot {
public:
    CacheSnapshot() = default;
    CacheSnapshot(QList<TodoList> lists, SharedSequence<Task> tasks, QList<TaskRecord> records,
                  QList<ListRecord> listRecords,
                  std::optional<QString> defaultListId = std::nullopt,
                  std::optional<QString> owner = std::nullopt, Json preferences = Json::object(),
                  Json preferencePatch = Json::object());

    const QList<TodoList>& lists() const { return _lists; }
    /// The server's versions.
    const SharedSequence<Task>& tasks() const { return _tasks; }
    const QList<TaskRecord>& records() const { return _records; }
    const QList<ListRecord>& listRecords() const { return _listRecords; }
    /// The account's default list.
    const std::optional<QString>& defaultListId() const { return _defaultListId; }
    /// For the guest snapshot: the user whose data it holds.
    const std::optional<QString>& owner() const { return _owner; }
    /// The synced preferences as the server last confirmed them.
    const Json& preferences() const { return _preferences; }
    /// Preference changes not confirmed yet.
    const Json& preferencePatch() const { return _preferencePatch; }

    /// Tasks, records or list records; lists alone do not count.
    bool hasContent() const;

    /// The stored document: "version" 1, "owner", "defaultListId", "lists", "tasks", "records",
    /// "listRecords", "preferences", "preferencePatch".
    Json toJson() const;
    /// Throws TypeError unless "lists", "tasks", "records" and "listRecords" are arrays of
    /// readable objects and "defaultListId" and "owner" are text or null. Preferences that are
    /// not objects read as empty; "version" is ignored.
    static CacheSnapshot fromJson(const Json& json);

private:
    QList<TodoList> _lists;
    SharedSequence<Task> _tasks;
    QList<TaskRecord> _records;
    QList<ListRecord> _listRecords;
    std::optional<QString> _defaultListId;
    std::optional<QString> _owner;
    Json _preferences = Json::object();
    Json _preferencePatch = Json::object();
};

}  // namespace velmora
