// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/async/detach.h"
#include "core/base/errors.h"
#include "todo/features/offline/merge_rules.h"
#include "todo/features/offline/sync_log.h"
#include "todo/features/offline/task_copies.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/tasks/repeating_tasks.h"

namespace velmora {

namespace {

// The server's version of the task is newer than the last pull, so the follow-up it links to
// may be on the server without having reached this device yet: it is not taken for deleted.
bool linkedAheadOfPulls(const SyncState& state, const std::optional<qint64>& pulled,
                        const TaskKey& key, qint64 id) {
    const Task* server = state.serverTasks().find(key);
    return server && pulled && server->next() == id && server->modified().value_or(0) > *pulled;
}

}  // namespace

Task TodoSync::newTask(const QString& listId, std::optional<double> priority) {
    const QString id = currentListId(listId);
    return Task(_newId(id), id, QString(), std::nullopt, std::nullopt, priority);
}

void TodoSync::save(const QList<Task>& tasks) {
    _record(tasks, false);
}

void TodoSync::restoreTasks(const QList<Task>& tasks) {
    // The guest's deletions never reach a server, so there is no tombstone to start from.
    _record(tasks, !isGuest());
}

void TodoSync::_record(const QList<Task>& tasks, bool fromTombstone) {
    if (!loaded()) {
        return;
    }
    bool changed = false;
    for (const Task& given : tasks) {
        const QString listId = currentListId(given.listId());
        const Task task = listId == given.listId() ? given : withListId(given, listId);
        const TaskKey key = taskKey(listId, task.created());
        const RecordPtr record = _state.recordAt(key);
        if (!record) {
            const Task* server = _state.serverTasks().find(key);
            if (server ? sameContent(*server, task) : task.deleted()) {
                continue;
            }
            std::optional<Task> base = server ? std::optional<Task>(*server) : std::nullopt;
            if (!server && fromTombstone) {
                // Its stamp is unknown here; the server names it when it refuses the first send.
                base = withModified(task, std::nullopt).withDeleted();
            }
            qCDebug(lcSync).noquote()
                << tracedDevice(&_state) << "edit" << traced(task) << "base" << traced(base);
            _state.add(
                std::make_shared<TaskRecord>(std::move(base), task, std::nullopt, isGuest()));
        } else {
            qCDebug(lcSync).noquote() << tracedDevice(&_state) << "edit" << traced(task);
            record->setCurrent(task);
            // A change that came back to where it started is no change, unless it is in flight
            // or an earlier copy of it may still arrive.
            const bool backToStart =
                record->base() ? sameContent(*record->base(), task) : task.deleted();
            if (backToStart && !record->sent() && record->late().isEmpty() &&
                !_pusher.isUnanswered(record)) {
                _state.removeRecordAt(key);
            }
        }
        changed = true;
    }
    if (changed) {
        _edited();
    }
}

QList<Task> TodoSync::checkOffTask(const Task& task) {
    const QString listId = currentListId(task.listId());
    const TaskKey key = taskKey(listId, task.created());
    const QList<Task> done = checkOff(
        task,
        [this, &listId, &key](qint64 id) {
            return this->task(listId, id).has_value() ||
                   linkedAheadOfPulls(_state, _puller.version(), key, id);
        },
        [this, &listId] { return _newId(listId); }, _clock());
    save(done);
    return done;
}

void TodoSync::uncheckTask(const Task& task) {
    save({uncheck(task)});
}

void TodoSync::deleteTask(const Task& task) {
    save({task.withDeleted()});
}

std::optional<QString> TodoSync::createList(const QString& name) {
    const QString trimmed = name.trimmed();
    if (isGuest() || !loaded() || trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QString clientId = _newClientId();
    const QString id = QStringLiteral("local:") + clientId;
    _state.addListRecord(std::make_shared<ListRecord>(id, trimmed, clientId, 0));
    _edited();
    return id;
}

void TodoSync::renameList(const QString& listId, const QString& name) {
    const QString trimmed = name.trimmed();
    const QString id = currentListId(listId);
    const std::optional<TodoList> shown = list(id);
    if (trimmed.isEmpty() || !shown || shown->name() == trimmed) {
        return;
    }
    if (const ListRecordPtr record = _state.listRecordAt(id)) {
        record->setName(trimmed);
    } else {
        _state.addListRecord(
            std::make_shared<ListRecord>(id, trimmed, std::nullopt, shown->version()));
    }
    _edited();
}

void TodoSync::changePreferences(const Json& patch) {
    if (!patch.is_object()) {
        throw TypeError(QStringLiteral("A preference patch must be a JSON object."));
    }
    if (!loaded() || patch.empty()) {
        return;
    }
    // Joined to the earlier unsent patch, so that a second change does not lose the first.
    _preferencePatch = combinePatches(_preferencePatch, patch);
    _edited();
}

void TodoSync::dismissNotice() {
    _notice.clear();
    _notifyChanged();
}

void TodoSync::_edited() {
    // The guest's `sync` writes the snapshot itself; writing here too would store it twice.
    if (_repository) {
        _persist();
    }
    _notifyChanged();
    _scheduler.resetDelay();
    detach(sync());
}

}  // namespace velmora
