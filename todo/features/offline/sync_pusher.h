// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "core/base/json.h"
#include "todo/features/offline/batch_planner.h"
#include "todo/features/offline/sync_alive.h"
#include "todo/features/offline/sync_notice.h"
#include "todo/features/offline/sync_state.h"
#include "todo/features/todo_api/todo_list.h"

namespace velmora {

class ApiException;
class SentMarks;
class TodoRepository;

/// Sends what waits in the engine's state to the server: list creations and renames, the
/// preference patch, then the task records in batches, and takes each answer or refusal into
/// the state. The engine owns it, runs it once per pass and keeps its own flags.
class SyncPusher {
public:
    using RecordPtr = SyncState::RecordPtr;
    using ListRecordPtr = SyncState::ListRecordPtr;
    using RepositoryPtr = std::shared_ptr<TodoRepository>;
    /// What pushing asks of the engine.
    struct Hooks {
        /// Taken before every wait: whether the engine is still there, and open, afterwards.
        std::function<SyncAlive()> alive;
        /// Saves a snapshot of the engine; settles when it is written.
        std::function<QFuture<bool>()> persist;
        /// What the engine shows has changed.
        std::function<void()> notifyChanged;
        /// Shows a problem to the user.
        std::function<void(const SyncNotice& notice)> raiseNotice;
        /// The user no longer has the list: it goes, with its pending changes.
        std::function<void(const QString& listId)> lostList;
        /// Moves a pending record onto the server's newer version of its task.
        std::function<void(const RecordPtr& record, const Task& task)> rebase;
        /// The list that takes the tasks of a list the server would not make, if any.
        std::function<std::optional<QString>()> defaultListId;
        /// A request got no answer in time: the engine is offline and the run stops.
        std::function<void()> timedOut;
        /// The server could not be reached or failed the request: the run stops.
        std::function<void(const ApiException& error)> stopped;
        /// Something changed while it was on its way: the run takes another pass.
        std::function<void()> again;
    };

    /// `preferences` and `preferencePatch` are the engine's confirmed preferences and its
    /// pending patch, which a push of preferences settles.
    SyncPusher(SyncState& state, Json& preferences, Json& preferencePatch, Hooks hooks);

    /// Sends the list records, the preference patch and the task records; gives false when the
    /// run has to stop.
    QCoro::Task<bool> push(RepositoryPtr repository);
    /// The record's batch is on its way to the server in the current run.
    bool isUnanswered(const RecordPtr& record) const { return _unanswered.contains(record); }
    /// The run has ended: no batch is on its way any more.
    void runEnded() { _unanswered.clear(); }

private:
    using RecordSet = std::unordered_set<RecordPtr>;
    using Batch = BatchPlanner::Batch;

    // Tasks.
    QCoro::Task<bool> _pushTasks(RepositoryPtr repository);
    Batch _nextBatch(const RecordSet& done, const RecordSet& alone) const;
    void _markAhead(SentMarks& marks, const Batch& batch, const RecordSet& done,
                    const RecordSet& alone) const;
    void _confirm(const QList<RecordPtr>& batch, const QList<quint64>& revisions,
                  const QList<Task>& answer);
    void _clearSent(const QList<RecordPtr>& batch);
    void _forgetUnanswered(const QList<RecordPtr>& batch);
    void _resolve(const ApiException& error);
    void _drop(const QList<RecordPtr>& batch, const ApiException& error);

    // Lists.
    QCoro::Task<bool> _pushList(RepositoryPtr repository, ListRecordPtr record);
    QCoro::Task<bool> _pushListAnswer(RepositoryPtr repository, ListRecordPtr record);
    QCoro::Task<bool> _listFailed(RepositoryPtr repository, ListRecordPtr record,
                                  ApiException error);
    void _renamed(const ListRecordPtr& record, const QString& sentName, const TodoList& list);
    void _listMade(const ListRecordPtr& record, const TodoList& list);
    void _refuseList(const ListRecordPtr& record, const ApiException& error,
                     const std::optional<QString>& serverName);
    void _listRefused(const ListRecordPtr& record, const ApiException& error);

    // Preferences.
    QCoro::Task<bool> _pushPreferences(RepositoryPtr repository);
    bool _preferencesRefused(const ApiException& error);

    SyncState& _state;
    Json& _preferences;
    Json& _preferencePatch;
    Hooks _hooks;
    // Records whose batch is on its way to the server in the current run.
    RecordSet _unanswered;
};

}  // namespace velmora
