// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "todo/features/offline/cache_snapshot.h"
#include "todo/features/offline/list_record.h"
#include "todo/features/offline/ordered_map.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/task_record.h"
#include "todo/features/tasks/default_due_cache.h"
#include "todo/features/tasks/task.h"
#include "todo/features/todo_api/todo_list.h"

namespace velmora {

/// The key a task gives itself.
struct OwnTaskKey {
    TaskKey operator()(const Task& task) const { return taskKey(task.listId(), task.created()); }
};

/// Tasks under their own keys: the map keeps no copy of each key.
using TaskTable = OrderedMap<Task, TaskKey, OwnTaskKey>;

/// What the sync engine holds in memory: the server's lists and tasks, the pending records of
/// tasks and lists, and the ids the server gave to lists created here; with the queries that
/// show them as the user sees them (pending changes applied). The engine owns it and changes
/// it; the queries change nothing.
class SyncState {
public:
    using RecordPtr = std::shared_ptr<TaskRecord>;
    using ListRecordPtr = std::shared_ptr<ListRecord>;

    /// The lists have been loaded (from the device or the server).
    bool loaded() const { return _lists.has_value(); }
    /// The server's lists with pending renames, then the lists created here and not yet on the
    /// server. Empty while not loaded.
    QList<TodoList> shownLists() const;
    /// The list as `shownLists` shows it; a "local:" id of a list the server has made finds it.
    std::optional<TodoList> list(const QString& listId) const;
    /// The server's id of a list created here once the server has made it, else `id`.
    QString currentListId(const QString& id) const;
    /// The live tasks of a list: the server's order, then new tasks; pending changes shown. An
    /// undated repeating task is shown with its next due date at `now`.
    QList<Task> tasksFor(const QString& listId, const QDateTime& now) const;
    /// `visit` with every live task of every list as `tasksFor` shows it, in one pass.
    void forEachTask(const std::function<void(const Task&)>& visit, const QDateTime& now) const;
    /// The task as shown, or none when there is none or it is deleted.
    std::optional<Task> task(const QString& listId, qint64 created) const;

    RecordPtr recordAt(const TaskKey& key) const;
    ListRecordPtr listRecordAt(const QString& id) const;
    /// Some pending task record is in the list.
    bool hasRecordIn(const QString& listId) const;
    /// A list created here that the server has not made yet.
    bool isUnmade(const QString& id) const;
    /// A server task or a record is stored under `key`.
    bool holds(const TaskKey& key) const;
    /// The ids of the server's lists in their order; none while not loaded.
    QStringList listIds() const;
    /// The server's version of the list, or null; valid until the lists change.
    const TodoList* serverList(const QString& id) const;
    /// `visit(record)` for every pending task record in order. The records must not change
    /// meanwhile.
    template <class Visit>
    void forEachRecord(Visit&& visit) const {
        _records.forEach([&visit](const TaskKey&, const RecordPtr& record) { visit(record); });
    }
    /// The pending list records in order; a copy that later changes do not reach.
    const SharedSequence<ListRecordPtr>& listRecordsInOrder() const {
        return _listRecords.values();
    }
    /// The server's version of every task, tombstones excluded.
    const TaskTable& serverTasks() const { return _serverTasks; }

    /// The server's lists in their order, pending renames not applied; none while not loaded.
    QList<TodoList> serverLists() const;
    /// The pending task records.
    qsizetype recordCount() const { return _records.size(); }
    /// The pending list records.
    qsizetype listRecordCount() const { return _listRecords.size(); }

    /// Takes the lists and records of a stored snapshot and its server tasks, already keyed, in
    /// place of everything held; the ids the server gave to lists made here stay.
    void restore(const CacheSnapshot& snapshot, TaskTable serverTasks);
    /// From now on the lists count as loaded, with those known so far.
    void markLoaded();
    /// Forgets the server's lists and tasks; the lists stay loaded, with none.
    void forgetServer();

    /// Stores the record under its key, replacing any there.
    void add(RecordPtr record);
    /// Removes the record only while it is the one stored under its key.
    void removeRecord(const RecordPtr& record);
    /// Removes whatever record is stored under `key`.
    void removeRecordAt(const TaskKey& key);
    /// Moves the task records of one list into another, each to the end of the order.
    void moveRecords(const QString& fromListId, const QString& toListId);
    /// Keeps the server's version of a task; a deleted one is forgotten.
    void putServer(const Task& task);
    /// Forgets the server's version of the task under `key`.
    void removeServerTask(const TaskKey& key);
    /// Forgets the server's versions of the tasks of a list.
    void removeServerTasksIn(const QString& listId);

    /// Stores the list record under its list's id, replacing any there.
    void addListRecord(ListRecordPtr record);
    /// Removes the list record only while it is the one stored under its list's id.
    void removeListRecord(const ListRecordPtr& record);
    /// Removes whatever list record is stored under `id`.
    void removeListRecordAt(const QString& id);
    /// Keeps the server's version of a list once the lists are loaded.
    void putList(const TodoList& list);
    /// Forgets the list with its server tasks and task records.
    void dropList(const QString& id);
    /// The server made the list created here as `localId` under `serverId`.
    void listMade(const QString& localId, const QString& serverId);

private:
    // The live tasks as shown: the server's order with pending changes over it, then tasks only
    // pending here; only those of `*listId` when one is given.
    void _visitLive(const QString* listId, const std::function<void(const Task&)>& visit,
                    const QDateTime& now) const;

    std::optional<OrderedMap<TodoList>> _lists;
    TaskTable _serverTasks;
    OrderedMap<RecordPtr, TaskKey> _records;
    OrderedMap<ListRecordPtr> _listRecords;
    // A list created here: its "local:" id → the id the server gave it.
    QHash<QString, QString> _renamedIds;
    // Undated tasks as lists show them.
    mutable DefaultDueCache _defaultDues;
};

}  // namespace velmora
