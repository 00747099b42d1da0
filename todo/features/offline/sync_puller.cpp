// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sync_puller.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

#include "todo/features/offline/merge_rules.h"
#include "todo/features/offline/quoted.h"
#include "todo/features/offline/sent_evidence.h"
#include "todo/features/offline/sync_log.h"
#include "todo/features/offline/task_copies.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/preferences/preferences.h"
#include "todo/features/todo_api/todo_changes.h"

namespace velmora {

SyncPuller::SyncPuller(SyncState& state, Hooks hooks)
    : _state(state), _hooks(std::move(hooks)), _historyDaysUsed(Preferences::defaultHistoryDays) {}

std::optional<qint64> SyncPuller::since(int historyDays) const {
    return historyDays == _historyDaysUsed ? _version : std::nullopt;
}

void SyncPuller::merge(const TodoChanges& changes, int historyDays) {
    _takeSent(changes);
    _version = changes.version();
    _historyDaysUsed = historyDays;
    if (changes.full()) {
        _mergeFull(changes);
    } else {
        _state.markLoaded();
        _mergeRemovedLists(changes);
    }
    for (const TodoList& list : changes.lists()) {
        _state.putList(list);
    }
    qCDebug(lcSync).noquote() << tracedDevice(&_state) << "pull"
                              << (changes.full() ? "full" : "since") << changes.version()
                              << changes.tasks().size() << "tasks";
    for (const Task& task : changes.tasks()) {
        qCDebug(lcSync).noquote() << tracedDevice(&_state) << "pulled" << traced(task);
        _state.putServer(task);
        const TaskKey key = taskKey(task.listId(), task.created());
        const RecordPtr record = _state.recordAt(key);
        const std::optional<qint64> baseModified =
            record && record->base() ? record->base()->modified() : std::nullopt;
        if (record && baseModified != task.modified()) {
            rebase(record, task);
        }
    }
}

// Records still marked as sent belong to requests whose answer never came, told apart by their
// numbers; the server took each request whole or not at all. When it took one, what was sent is
// the version the server built on, whatever the base was: it becomes the base, so that another
// device's later edit merges field by field and its deletion stands. The stamp of that version
// was in the lost answer, so the base has none and the answer's task rebases the record; one the
// answer lacks is settled by the next send.
void SyncPuller::_takeSent(const TodoChanges& changes) {
    std::map<quint64, QList<RecordPtr>> batches;
    _state.forEachRecord([&batches](const RecordPtr& record) {
        if (record->sent()) {
            batches[record->sentBatch()].append(record);
        }
    });
    if (batches.empty()) {
        return;
    }
    QHash<TaskKey, const Task*> answered;
    for (const Task& task : changes.tasks()) {
        answered.insert(taskKey(task.listId(), task.created()), &task);
    }
    for (const auto& [number, batch] : batches) {
        _takeSentBatch(batch, changes, answered);
    }
}

void SyncPuller::_takeSentBatch(const QList<RecordPtr>& batch, const TodoChanges& changes,
                                const QHash<TaskKey, const Task*>& answered) {
    QList<SentTask> sent;
    for (const RecordPtr& record : batch) {
        const TaskKey key = record->key();
        const Task* server = answered.value(key);
        if (!server && !changes.full()) {
            server = _state.serverTasks().find(key);
        }
        sent.append({record->base(), *record->sent(),
                     server ? std::optional<Task>(*server) : std::nullopt, record->late()});
    }
    const QList<SentEvidence> evidence = batchEvidence(sent, !changes.full());
    const bool taken = batchTaken(evidence);
    if (lcSync().isDebugEnabled()) {
        for (qsizetype i = 0; i < batch.size(); ++i) {
            qCDebug(lcSync).noquote()
                << tracedDevice(&_state) << "unanswered batch" << batch[i]->sentBatch()
                << traced(*batch[i]->sent()) << "evidence" << int(evidence[i]) << "late"
                << batch[i]->late().size() << "taken" << taken;
        }
    }
    if (!taken) {
        return;
    }
    for (const RecordPtr& record : batch) {
        // A task the server shows as sent is settled by the rebase, like any other.
        const Task* server = answered.value(record->key());
        if (!server || !sameContent(*server, *record->sent())) {
            record->setBase(withModified(*record->sent(), std::nullopt));
            record->setSent(std::nullopt);
        }
    }
}

// The answer holds everything: lists it lacks are gone, except those still to be made here.
void SyncPuller::_mergeFull(const TodoChanges& changes) {
    QSet<QString> answered;
    for (const TodoList& list : changes.lists()) {
        answered.insert(list.id());
    }
    QStringList known = _state.listIds();
    _state.forEachRecord(
        [&known](const RecordPtr& record) { known.append(record->current().listId()); });
    known.removeDuplicates();
    for (const QString& id : known) {
        if (!answered.contains(id) && !id.startsWith(QLatin1String("local:"))) {
            _hooks.lostList(id);
        }
    }
    _state.forgetServer();
}

void SyncPuller::_mergeRemovedLists(const TodoChanges& changes) {
    for (const QString& id : changes.removedListIds()) {
        const bool cameBack = std::any_of(changes.lists().cbegin(), changes.lists().cend(),
                                          [&id](const TodoList& list) { return list.id() == id; });
        if (!cameBack) {
            _hooks.lostList(id);
            continue;
        }
        // The answer's tasks bring the list's tasks anew.
        _state.removeServerTasksIn(id);
    }
}

void SyncPuller::rebase(const RecordPtr& record, const Task& task) {
    if (_state.recordAt(record->key()) != record) {
        return;
    }
    // A copy that arrived late is what the server built on, whatever the base was.
    const Task* late = record->lateLike(task);
    const bool tookLate = late && sameContent(*late, task);
    const std::optional<Task> ancestor = late ? std::optional<Task>(*late) : record->base();
    qCDebug(lcSync).noquote() << tracedDevice(&_state) << "rebase" << traced(record->current())
                              << "base" << traced(record->base()) << "sent"
                              << traced(record->sent()) << "late" << record->late().size() << "onto"
                              << traced(task) << "late like" << (late != nullptr) << "took late"
                              << tookLate;
    record->clearLate();
    if (tookLate || (record->sent() && sameContent(*record->sent(), task))) {
        // The server took what was sent, now or earlier.
        record->setBase(task);
        record->setSent(std::nullopt);
    } else if (!ancestor) {
        // A task made elsewhere under the same id.
        if (sameContent(record->current(), task)) {
            _state.removeRecord(record);
        } else {
            _renumber(record);
        }
        return;
    } else {
        // Nothing of this device's own is lost when it changed nothing beyond the ancestor.
        const bool ownChange = !sameContent(*ancestor, record->current());
        const Merged merged = mergeTask(*ancestor, record->current(), task);
        const bool followUpBack = merged.dropFollowers && _followUpDeleted(record->current());
        record->setBase(task);
        record->setCurrent(merged.current);
        record->setSent(std::nullopt);
        if (merged.dropFollowers) {
            _dropFollowers(task);
        }
        if (followUpBack) {
            _hooks.raiseNotice(
                SyncNotice(QT_TRANSLATE_NOOP("SyncNotice",
                                             "%1 was also checked off on another device, so its "
                                             "next occurrence is back though you deleted it."),
                           {quoted(task.name())}));
        }
        if (merged.overwritten && ownChange) {
            _hooks.raiseNotice(
                SyncNotice(QT_TRANSLATE_NOOP("SyncNotice",
                                             "%1 was also changed on another device, so some "
                                             "of your changes to it were not saved."),
                           {quoted(task.name())}));
        }
    }
    if (sameContent(record->current(), task)) {
        _state.removeRecord(record);
    } else {
        record->setCurrent(withModified(record->current(), task.modified()));
    }
}

void SyncPuller::_renumber(const RecordPtr& record) {
    _state.removeRecordAt(record->key());
    const Task& old = record->current();
    const QString listId = old.listId();
    const qint64 oldId = old.created();
    const qint64 id = _hooks.newId(listId);
    qCDebug(lcSync).noquote() << tracedDevice(&_state) << "renumber" << traced(old) << "to" << id;
    _state.add(std::make_shared<TaskRecord>(std::nullopt, withCreated(old, id), std::nullopt,
                                            record->fromGuest()));
    // Only links made here follow the task; a link the server's version already has points at
    // the server's task under the old id (a follow-up made elsewhere, say).
    _state.forEachRecord([&](const RecordPtr& other) {
        const Task& task = other->current();
        const std::optional<Task>& base = other->base();
        const bool prev = task.prev() == oldId && !(base && base->prev() == oldId);
        const bool next = task.next() == oldId && !(base && base->next() == oldId);
        if (task.listId() != listId || (!prev && !next)) {
            return;
        }
        Task relinked = prev ? task.withPrev(id) : task;
        other->setCurrent(next ? std::move(relinked).withNext(id) : std::move(relinked));
    });
}

// The follow-up this device started for `mine` was deleted here before any server had it; the
// other device's follow-up, which replaces it, then shows the occurrence again.
bool SyncPuller::_followUpDeleted(const Task& mine) const {
    if (mine.deleted() || !mine.next()) {
        return false;
    }
    const RecordPtr followUp = _state.recordAt(taskKey(mine.listId(), *mine.next()));
    return !followUp || followUp->current().deleted();
}

// Both devices started a follow-up of `task`: the local chain of follow-ups goes.
void SyncPuller::_dropFollowers(const Task& task) {
    QSet<qint64> chain{task.created()};
    bool removed = true;
    while (removed) {
        removed = false;
        QList<RecordPtr> followers;
        _state.forEachRecord([&](const RecordPtr& record) {
            const Task& current = record->current();
            if (!record->base() && current.listId() == task.listId() && current.prev() &&
                chain.contains(*current.prev())) {
                followers.append(record);
            }
        });
        for (const RecordPtr& record : followers) {
            qCDebug(lcSync).noquote()
                << tracedDevice(&_state) << "drop follower" << traced(record->current());
            chain.insert(record->current().created());
            _state.removeRecord(record);
            removed = true;
        }
    }
}

// The server showed no sign of what was sent. It may still arrive, held up on the way, so the
// copy is kept to recognise it by, and a change it could overwrite stays pending to be sent.
void SyncPuller::settleUnanswered() {
    QList<RecordPtr> settled;
    _state.forEachRecord([this, &settled](const RecordPtr& record) {
        record->makeSentLate();
        const Task& current = record->current();
        const bool noChange =
            record->base() ? sameContent(*record->base(), current) : current.deleted();
        if (noChange && record->late().isEmpty()) {
            settled.append(record);
        }
        qCDebug(lcSync).noquote() << tracedDevice(&_state) << "unanswered" << traced(current)
                                  << "late" << record->late().size() << "settled"
                                  << (noChange && record->late().isEmpty());
    });
    for (const RecordPtr& record : settled) {
        _state.removeRecord(record);
    }
}

}  // namespace velmora
