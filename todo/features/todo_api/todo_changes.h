// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "core/base/json.h"
#include "todo/features/tasks/task.h"
#include "todo/features/todo_api/todo_list.h"

namespace velmora {

/// The answer of a change fetch: what changed since a cursor, or the whole state when `full`.
class TodoChanges {
public:
    TodoChanges(qint64 version, bool full, QString defaultListId, QList<TodoList> lists,
                QList<Task> tasks, QStringList removedListIds,
                std::optional<Json> preferences = std::nullopt);

    /// The cursor to send as "since" next time.
    qint64 version() const { return _version; }
    /// The answer holds the complete state rather than the changes since the cursor.
    bool full() const { return _full; }
    const QString& defaultListId() const { return _defaultListId; }
    /// Lists that changed, or all lists when full.
    const QList<TodoList>& lists() const { return _lists; }
    /// Tasks that changed, deleted ones included; or all tasks when full.
    const QList<Task>& tasks() const { return _tasks; }
    /// Lists the user no longer has.
    const QStringList& removedListIds() const { return _removedListIds; }
    /// The user's preferences object; none means unchanged.
    const std::optional<Json>& preferences() const { return _preferences; }

    /// Needs "version", "full", "defaultListId", "lists", "tasks" and "removedListIds";
    /// "preferences" is an object, null or missing. A missing member or one of the wrong kind,
    /// in the answer or in any list or task of it, throws TypeError.
    static TodoChanges fromJson(const Json& json);

private:
    qint64 _version;
    bool _full;
    QString _defaultListId;
    QList<TodoList> _lists;
    QList<Task> _tasks;
    QStringList _removedListIds;
    std::optional<Json> _preferences;
};

}  // namespace velmora
