// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoroFuture>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include "core/async/detach.h"
#include "core/async/run_end.h"
#include "core/base/errors.h"
#include "todo/features/offline/sync_log.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {

namespace {

// What `SyncState::putServer` of every task into an empty map gives (a deleted task removes its
// key), on the snapshot's own storage; needs no engine, so it may run on another thread.
TaskTable keyed(const SharedSequence<Task>& tasks) {
    return TaskTable::adopting(tasks, [](const Task& task) { return task.deleted(); });
}

// Keys a snapshot's server tasks on a worker thread: the bulk of a restore, kept off the UI.
QFuture<TaskTable> keyedInBackground(const std::optional<CacheSnapshot>& snapshot) {
    if (!snapshot) {
        return QtFuture::makeReadyFuture(TaskTable());
    }
    return QtConcurrent::run([tasks = snapshot->tasks()] { return keyed(tasks); });
}

}  // namespace

QCoro::Task<void> TodoSync::start() {
    if (_started) {
        throw StateError(QStringLiteral("The sync engine was started already."));
    }
    _started = true;
    _reading = true;
    const RunEnd<> startRun;
    _startRun = startRun.future();
    // However the start ends, runs asked for meanwhile stop waiting.
    const auto settle = qScopeGuard([startRun] { startRun.finish(); });
    const Alive alive(this);
    const std::shared_ptr<CacheStore> store = _store;
    std::optional<CacheSnapshot> own;
    std::optional<CacheSnapshot> guest;
    // Both slots are read before anything is shown, so that nothing read later replaces an edit
    // made on the screens meanwhile. The user's own data, left in the guest slot at sign-out with
    // any guest edits, is newer than what is stored under the user, whose slot is then not read:
    // after every sign-out and every close, that spares reading the whole store twice.
    if (!isGuest()) {
        try {
            guest = co_await store->read(QString::fromLatin1(guestUser));
        } catch (const std::exception& e) {
            qCWarning(lcSync) << "Could not read the guest data:" << e.what();
        }
    }
    if (!alive.open()) {
        co_return;
    }
    const bool ownInGuestSlot = guest && guest->owner() == _userId;
    if (!ownInGuestSlot) {
        try {
            own = co_await store->read(_userId);
        } catch (const std::exception& e) {
            // A failed read ends the reading: no guest data is taken over either.
            qCWarning(lcSync) << "Could not read the saved data:" << e.what();
            guest.reset();
        }
    }
    if (!alive.open()) {
        co_return;
    }
    if (!isGuest()) {
        const std::optional<qint64> syncedAt = co_await store->readSyncedAt(_userId);
        if (!alive.open()) {
            co_return;
        }
        if (syncedAt) {
            _syncedAt = QDateTime::fromMSecsSinceEpoch(*syncedAt);
        }
    }
    const std::optional<CacheSnapshot>& shown = ownInGuestSlot ? guest : own;
    TaskTable shownTasks = co_await keyedInBackground(shown);
    if (!alive.open()) {
        co_return;
    }
    if (shown) {
        _restore(*shown, std::move(shownTasks));
    }
    _reading = false;
    if (isGuest()) {
        if (_state.listIds().isEmpty()) {
            _state.markLoaded();
            _state.putList(TodoList(QStringLiteral("local"), QStringLiteral("Todo"),
                                    QStringLiteral("owner"), 0));
            _defaultListId = QStringLiteral("local");
        }
        _notifyChanged();
        _persist();
        co_return;
    }
    if (ownInGuestSlot) {
        detach(_clearGuestAfter(_persist()));
    } else if (guest && guest->hasContent()) {
        _guestSnapshot = std::move(guest);
    }
    co_await sync();
}

// Empties the guest slot only once its data is safely under the user's own key, and not when
// the engine was closed meanwhile (its closing wrote the slot anew).
QCoro::Task<void> TodoSync::_clearGuestAfter(QFuture<bool> write) {
    const Alive alive(this);
    const std::shared_ptr<CacheStore> store = _store;
    const bool saved = co_await SnapshotWriter::saved(write);
    if (!saved || !alive.open()) {
        co_return;
    }
    try {
        co_await store->clear();
    } catch (const std::exception& e) {
        qCWarning(lcSync) << "Could not clear the guest data:" << e.what();
    }
}

void TodoSync::_restore(const CacheSnapshot& snapshot) {
    _restore(snapshot, keyed(snapshot.tasks()));
}

void TodoSync::_restore(const CacheSnapshot& snapshot, TaskTable serverTasks) {
    _state.restore(snapshot, std::move(serverTasks));
    if (isGuest()) {
        _guestOwner = snapshot.owner();
    }
    _defaultListId = snapshot.defaultListId();
    _preferences = snapshot.preferences();
    _preferencePatch = snapshot.preferencePatch();
    _notifyChanged();
}

CacheSnapshot TodoSync::_snapshot(const std::optional<QString>& owner) const {
    // Records are mutable, so they are copied; tasks are immutable and shared.
    QList<TaskRecord> records;
    records.reserve(_state.recordCount());
    _state.forEachRecord([&records](const RecordPtr& record) { records.append(*record); });
    QList<ListRecord> listRecords;
    listRecords.reserve(_state.listRecordCount());
    for (const ListRecordPtr& record : _state.listRecordsInOrder()) {
        listRecords.append(*record);
    }
    return CacheSnapshot(_state.serverLists(), _state.serverTasks().values(), std::move(records),
                         std::move(listRecords), _defaultListId, owner, _preferences,
                         _preferencePatch);
}

QFuture<bool> TodoSync::_persist() {
    if (_closed || !loaded()) {
        return _writer.latest();
    }
    const std::optional<QString> owner = isGuest() ? _guestOwner : std::nullopt;
    return _writer.write(_userId, _snapshot(owner), [this, alive = Alive(this)] {
        if (alive) {
            _raiseNotice(SyncNotice(saveFailedNotice));
            _notifyChanged();
        }
    });
}

QCoro::Task<bool> TodoSync::whenSaved() {
    co_return co_await SnapshotWriter::saved(_writer.latest());
}

void TodoSync::dispose() {
    if (_closed) {
        return;
    }
    if (!isGuest() && loaded() && !_guestSnapshot) {
        _writer.write(QString::fromLatin1(guestUser), _snapshot(_userId));
    }
    _closed = true;
    _scheduler.close();
    disconnect(this, &TodoSync::changed, nullptr, nullptr);
}

}  // namespace velmora
