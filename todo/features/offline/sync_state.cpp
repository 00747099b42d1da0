// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sync_state.h"

#include "todo/features/offline/task_copies.h"
#include "todo/features/offline/task_key.h"

namespace velmora {

// Lays pending changes over the server's copies at query time, so showing them alters neither
// side. Task queries share one merge walk over the server table and the records, while list
// queries put a record's name over the server's list. A record and the server's version of the
// same task have equal keys, which is how the pending one hides the other. Queries for a single
// list or task first translate the list id, while the methods that change state use ids as given.
// A record's key follows its current task, so a stored record must leave the map before its list
// id changes.
QList<TodoList> SyncState::shownLists() const {
    QList<TodoList> shown;
    if (!_lists) {
        return shown;
    }
    _lists->forEach([this, &shown](const QString& id, const TodoList& list) {
        const ListRecordPtr record = listRecordAt(id);
        shown.append(record ? list.withName(record->name()) : list);
    });
    // A pending rename of a list absent from the server's lists is skipped here: only a creation
    // can stand as a list by itself.
    _listRecords.forEach([&shown](const QString&, const ListRecordPtr& record) {
        if (record->isCreation()) {
            shown.append(TodoList(record->listId(), record->name(), QStringLiteral("owner"), 0));
        }
    });
    return shown;
}

std::optional<TodoList> SyncState::list(const QString& listId) const {
    if (!_lists) {
        return std::nullopt;
    }
    const QString id = currentListId(listId);
    const ListRecordPtr record = listRecordAt(id);
    if (const TodoList* list = _lists->find(id)) {
        return record ? list->withName(record->name()) : *list;
    }
    if (record && record->isCreation()) {
        return TodoList(record->listId(), record->name(), QStringLiteral("owner"), 0);
    }
    return std::nullopt;
}

// The lookup is one step, not a chain. An id with no entry comes back unchanged, so server ids and
// local ids not yet made pass through.
QString SyncState::currentListId(const QString& id) const {
    return _renamedIds.value(id, id);
}

QList<Task> SyncState::tasksFor(const QString& listId, const QDateTime& now) const {
    const QString id = currentListId(listId);
    QList<Task> shown;
    _visitLive(
        &id, [&shown](const Task& task) { shown.append(task); }, now);
    return shown;
}

void SyncState::forEachTask(const std::function<void(const Task&)>& visit,
                            const QDateTime& now) const {
    _visitLive(nullptr, visit, now);
}

// With server tasks A, B, C and records for B and D, this visits A, the pending B, C, then D.
// `pending` points into the records, so `visit` must not change the records or the server tasks.
void SyncState::_visitLive(const QString* listId, const std::function<void(const Task&)>& visit,
                           const QDateTime& now) const {
    const auto inList = [listId](const Task& task) { return !listId || task.listId() == *listId; };
    QHash<TaskKey, const Task*> pending;
    _records.forEach([&](const TaskKey& key, const RecordPtr& record) {
        if (inList(record->current())) {
            pending.insert(key, &record->current());
        }
    });
    const auto show = [this, &visit, &now](const Task& task) {
        if (!task.deleted()) {
            visit(_defaultDues.shown(task, now));
        }
    };
    _serverTasks.forEach([&](const TaskKey& key, const Task& task) {
        if (!inList(task)) {
            return;
        }
        // Most tasks have no pending change; skip hashing their keys once none is left.
        const auto found = pending.isEmpty() ? pending.cend() : pending.constFind(key);
        if (found == pending.cend()) {
            show(task);
            return;
        }
        show(**found);
        // Erasing keeps the second loop from showing the task again, and it is done even for a
        // pending deletion, which `show` skipped. It also lets `pending` run empty, which ends the
        // key lookups.
        pending.erase(found);
    });
    _records.forEach([&](const TaskKey& key, const RecordPtr&) {
        if (const auto found = pending.constFind(key); found != pending.cend()) {
            show(**found);
        }
    });
}

std::optional<Task> SyncState::task(const QString& listId, qint64 created) const {
    const TaskKey key = taskKey(currentListId(listId), created);
    if (const RecordPtr record = recordAt(key)) {
        // A record decides alone: a pending deletion returns none instead of falling through to
        // the server's version, which is still live.
        return record->current().deleted() ? std::nullopt : std::optional<Task>(record->current());
    }
    const Task* server = _serverTasks.find(key);
    return server && !server->deleted() ? std::optional<Task>(*server) : std::nullopt;
}

SyncState::RecordPtr SyncState::recordAt(const TaskKey& key) const {
    const RecordPtr* record = _records.find(key);
    return record ? *record : nullptr;
}

SyncState::ListRecordPtr SyncState::listRecordAt(const QString& id) const {
    const ListRecordPtr* record = _listRecords.find(id);
    return record ? *record : nullptr;
}

// Pending deletions count too, and the id is compared as given, so a local id finds nothing once
// its records have moved to the server's id.
bool SyncState::hasRecordIn(const QString& listId) const {
    bool found = false;
    _records.forEach([&listId, &found](const TaskKey&, const RecordPtr& record) {
        found = found || record->current().listId() == listId;
    });
    return found;
}

bool SyncState::isUnmade(const QString& id) const {
    const ListRecordPtr record = listRecordAt(id);
    return record && record->isCreation();
}

// This is about stored keys, not visible tasks: a pending deletion makes it true although `task`
// returns none.
bool SyncState::holds(const TaskKey& key) const {
    return _serverTasks.contains(key) || _records.contains(key);
}

QList<TodoList> SyncState::serverLists() const {
    return _lists ? _lists->values().toList() : QList<TodoList>();
}

QStringList SyncState::listIds() const {
    return _lists ? _lists->keys() : QStringList();
}

const TodoList* SyncState::serverList(const QString& id) const {
    return _lists ? _lists->find(id) : nullptr;
}

void SyncState::restore(const CacheSnapshot& snapshot, TaskTable serverTasks) {
    _lists.emplace();
    for (const TodoList& list : snapshot.lists()) {
        _lists->insert(list.id(), list);
    }
    _serverTasks = std::move(serverTasks);
    _records.clear();
    for (const TaskRecord& record : snapshot.records()) {
        // Each record is copied into a new shared pointer, so pointers handed out before the
        // restore no longer match and `removeRecord` ignores them.
        add(std::make_shared<TaskRecord>(record));
    }
    _listRecords.clear();
    for (const ListRecord& record : snapshot.listRecords()) {
        addListRecord(std::make_shared<ListRecord>(record));
    }
}

void SyncState::markLoaded() {
    // Without this check, `emplace` would replace lists already known with an empty map.
    if (!_lists) {
        _lists.emplace();
    }
}

void SyncState::forgetServer() {
    _lists.emplace();
    _serverTasks.clear();
}

void SyncState::add(RecordPtr record) {
    // The key is taken before the pointer is moved; within a single call the move could happen
    // first and leave `record` null.
    const TaskKey key = record->key();
    _records.insert(key, std::move(record));
}

void SyncState::removeRecord(const RecordPtr& record) {
    const TaskKey key = record->key();
    // Pointers are compared, not contents: if a newer record has replaced this one under the same
    // key, the newer change stays.
    if (recordAt(key) == record) {
        _records.remove(key);
    }
}

void SyncState::removeRecordAt(const TaskKey& key) {
    _records.remove(key);
}

void SyncState::moveRecords(const QString& fromListId, const QString& toListId) {
    // Collected first, because the records must not change while they are being walked.
    QList<RecordPtr> moving;
    forEachRecord([&fromListId, &moving](const RecordPtr& record) {
        if (record->current().listId() == fromListId) {
            moving.append(record);
        }
    });
    for (const RecordPtr& record : moving) {
        // The old key must be removed before `setCurrent`, since `key()` then gives the new list's
        // key and the old entry could not be found through the record. Only `current` changes
        // list; `base` and `sent` keep the old id.
        _records.remove(record->key());
        record->setCurrent(withListId(record->current(), toListId));
        add(record);
    }
}

void SyncState::putServer(const Task& task) {
    const TaskKey key = taskKey(task.listId(), task.created());
    // Removing deleted tasks here keeps tombstones out of the table, so a task the server reports
    // as deleted also loses its earlier live version.
    if (task.deleted()) {
        _serverTasks.remove(key);
    } else {
        _serverTasks.insert(key, task);
    }
}

void SyncState::removeServerTask(const TaskKey& key) {
    _serverTasks.remove(key);
}

void SyncState::removeServerTasksIn(const QString& listId) {
    QList<TaskKey> keys;
    _serverTasks.forEach([&listId, &keys](const TaskKey& key, const Task& task) {
        if (task.listId() == listId) {
            keys.append(key);
        }
    });
    for (const TaskKey& key : keys) {
        _serverTasks.remove(key);
    }
}

void SyncState::addListRecord(ListRecordPtr record) {
    const QString id = record->listId();
    _listRecords.insert(id, std::move(record));
}

void SyncState::removeListRecord(const ListRecordPtr& record) {
    if (listRecordAt(record->listId()) == record) {
        _listRecords.remove(record->listId());
    }
}

void SyncState::removeListRecordAt(const QString& id) {
    _listRecords.remove(id);
}

void SyncState::putList(const TodoList& list) {
    // Before loading, the list is ignored: creating the map for it would make `loaded` true with
    // only this one list known.
    if (_lists) {
        _lists->insert(list.id(), list);
    }
}

// Pending list records and renamed ids are left alone, so a list record under `id` has to be
// removed separately.
void SyncState::dropList(const QString& id) {
    if (_lists) {
        _lists->remove(id);
    }
    removeServerTasksIn(id);
    QList<TaskKey> recordKeys;
    _records.forEach([&id, &recordKeys](const TaskKey& key, const RecordPtr& record) {
        if (record->current().listId() == id) {
            recordKeys.append(key);
        }
    });
    for (const TaskKey& key : recordKeys) {
        _records.remove(key);
    }
}

// Only the translation is stored. From here on, queries with the local id look under the server's
// id, so they find the pending tasks only after `moveRecords` has moved them there, and the list
// only after `putList` or with a record under the new id.
void SyncState::listMade(const QString& localId, const QString& serverId) {
    _renamedIds.insert(localId, serverId);
}

}  // namespace velmora
