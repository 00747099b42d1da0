// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/one_shot_timer.h"
#include "core/async/run_end.h"
#include "core/base/json.h"
#include "todo/features/offline/cache_snapshot.h"
#include "todo/features/offline/cache_store.h"
#include "todo/features/offline/list_record.h"
#include "todo/features/offline/ordered_map.h"
#include "todo/features/offline/run_scheduler.h"
#include "todo/features/offline/snapshot_writer.h"
#include "todo/features/offline/sync_activity.h"
#include "todo/features/offline/sync_alive.h"
#include "todo/features/offline/sync_notice.h"
#include "todo/features/offline/sync_puller.h"
#include "todo/features/offline/sync_pusher.h"
#include "todo/features/offline/sync_state.h"
#include "todo/features/offline/task_ids.h"
#include "todo/features/offline/task_record.h"
#include "todo/features/preferences/preferences.h"
#include "todo/features/tasks/task.h"
#include "todo/features/todo_api/todo_list.h"

namespace velmora {

class ApiException;
class TodoRepository;

/// The in-memory store of one user's lists and tasks, and the engine that keeps it in step with
/// the server. Screens read from it and send every change through it; it applies a change at
/// once, records it as pending, saves a snapshot on the device and asks for a sync run.
/// One engine per signed-in user, and one for the guest ("guest"), which never talks to the
/// server.
///
/// Everything runs on the UI thread. `changed` fires after every change of what it shows. Waiting
/// steps re-check after every wait whether the engine was closed or destroyed.
class TodoSync : public QObject {
    Q_OBJECT

public:
    /// The current local time.
    using Clock = std::function<QDateTime()>;
    /// One byte from a cryptographically secure generator.
    using RandomByte = std::function<quint8()>;

    static constexpr const char* guestUser = "guest";
    static constexpr NoticeText saveFailedNotice = QT_TRANSLATE_NOOP(
        "SyncNotice",
        "Could not save on this device. Recent changes may be lost if the app closes.");

    static constexpr const char* failedRunPrefix = QT_TR_NOOP("Sync failed: ");
    static constexpr NoticeText failedRunNotice =
        QT_TRANSLATE_NOOP("SyncNotice", "Sync failed: %1");
    static constexpr const char* noAnswerError = QT_TR_NOOP("The server did not answer.");
    /// The longest pause between runs that bring nothing.
    static constexpr std::chrono::microseconds longestDelay = RunScheduler::longestDelay;

    /// `repository` is none for the guest. `clock`, `randomByte` and `timer` default to the
    /// system's.
    TodoSync(std::shared_ptr<TodoRepository> repository, std::shared_ptr<CacheStore> store,
             std::chrono::microseconds interval, QString userId, Clock clock = {},
             RandomByte randomByte = {}, std::unique_ptr<OneShotTimer> timer = {});
    ~TodoSync() override;

    // Queries; none of them changes anything.

    const QString& userId() const { return _userId; }
    bool isGuest() const;
    /// The lists have been loaded (from the device or the server).
    bool loaded() const { return _state.loaded(); }
    /// The server's lists with pending renames, then the lists created here and not yet on the
    /// server. Empty while not loaded.
    QList<TodoList> lists() const;
    /// The list as `lists` shows it; a "local:" id of a list the server has made finds it.
    std::optional<TodoList> list(const QString& listId) const;
    /// The server's id of a list created here once the server has made it, else `id`. Every
    /// query and edit that takes a list id maps it through this first.
    QString currentListId(const QString& id) const;
    /// The live tasks of a list: the server's order, then new tasks; pending changes shown. An
    /// undated repeating task is shown with its next due date (not stored).
    QList<Task> tasksFor(const QString& listId) const;
    /// Calls `visit` with every live task of every list as `tasksFor` shows it, in one pass and
    /// without copying the store: for screens that sum up all lists. The engine must not change
    /// meanwhile.
    void forEachTask(const std::function<void(const Task&)>& visit) const;
    /// The task as shown, or none when there is none or it is deleted.
    std::optional<Task> task(const QString& listId, qint64 created) const;
    /// The confirmed preferences with the pending patch applied.
    Preferences preferences() const;
    /// Task records + list records + 1 for a pending preference patch.
    qsizetype pendingCount() const;
    bool offline() const { return _offline; }
    bool syncing() const { return _syncing; }
    std::optional<QString> notice() const;
    const std::optional<QString>& loadError() const { return _loadError; }
    const std::optional<QString>& defaultListId() const { return _defaultListId; }
    /// Where syncing stands: a run under way, how the last one ended, what waits to be sent.
    SyncActivity activity() const;

    // Edits; each returns at once. Before the lists are loaded, saving, creating a list and
    // changing preferences do nothing.

    /// A new, unsaved task in the list with a fresh id.
    Task newTask(const QString& listId, std::optional<double> priority = std::nullopt);
    /// Records changed tasks as pending; a task that changes nothing is skipped.
    void save(const QList<Task>& tasks);
    /// `save` for deleted tasks brought back under their own ids. Once the server has confirmed
    /// a deletion the store keeps nothing of the task, so its record starts from the tombstone:
    /// the server then takes it on the tombstone instead of refusing it as a new task, and the
    /// task keeps its `created`.
    void restoreTasks(const QList<Task>& tasks);
    /// Saves the task checked off now, with its new follow-ups; gives what it saved, the
    /// checked-off task first.
    QList<Task> checkOffTask(const Task& task);
    void uncheckTask(const Task& task);
    void deleteTask(const Task& task);
    /// Creates a list to be made on the server; gives its "local:" id, or none for the guest, an
    /// empty name or while not loaded.
    std::optional<QString> createList(const QString& name);
    void renameList(const QString& listId, const QString& name);
    /// Adds a patch to the pending one. Throws TypeError when `patch` is not a JSON object.
    void changePreferences(const Json& patch);
    void dismissNotice();

    /// Moves a task to another list on the server; it arrives here with the following pull.
    /// Gives the moved task as the server answered (its id in the target list may differ).
    /// Fails with ApiException "guest", "network" or "unsent_changes" (pending changes in the
    /// source list, a task the server does not have, or a target list not made yet).
    QCoro::Task<std::optional<Task>> moveTask(Task task, QString targetListId);
    /// Deletes a list on the server, then here with its tasks. The server's refusal reaches the
    /// caller unchanged; "guest" and "network" as for `moveTask`.
    QCoro::Task<void> deleteList(QString listId);
    /// Syncs and waits for the snapshot; true when nothing is pending any more.
    QCoro::Task<bool> signOut();

    /// Asks for a sync run and gives the run to wait for; a request during a run makes it take
    /// another pass. The guest engine only saves its snapshot.
    QCoro::Task<void> sync();
    /// The application went to the foreground (true) or elsewhere (false).
    void setActive(bool active);
    /// The pause before the next scheduled run.
    std::chrono::microseconds delay() const { return _scheduler.delay(); }
    std::optional<QDateTime> lastSync() const { return _scheduler.lastRun(); }
    /// Waits for the snapshot writes queued so far; true when the latest was saved.
    QCoro::Task<bool> whenSaved();

    /// Loads the stored snapshot (and takes up a guest's data), then syncs. Called once.
    QCoro::Task<void> start();
    /// Closes the engine. A signed-in engine first leaves a copy of its data, owned by its user,
    /// in the guest slot, so that guest use starts from it.
    void dispose();

signals:
    void changed();

private:
    using RecordPtr = SyncState::RecordPtr;
    using ListRecordPtr = SyncState::ListRecordPtr;
    using RepositoryPtr = std::shared_ptr<TodoRepository>;
    /// What a step takes before it waits, to tell afterwards whether the engine was destroyed or
    /// closed meanwhile.
    using Alive = SyncAlive;
    friend class SyncAlive;

    // Runs and timing.
    QCoro::Task<void> _runSync(RepositoryPtr repository, RunEnd<> done);
    QCoro::Task<bool> _runPasses(RepositoryPtr repository);
    void _endRun(bool ok);
    QCoro::Task<void> _syncNow();
    bool _anySent() const;
    /// A step could not reach the server, or the server failed it: the run stops there.
    void _stopped(const ApiException& error);

    // Pushing; `_pusher` sends and takes the answers.
    QCoro::Task<bool> _push(RepositoryPtr repository);
    /// The user no longer has the list (a pull or a push said so): it goes with its pending
    /// changes, and a notice tells of changes lost.
    void _lostList(const QString& id);

    void _record(const QList<Task>& tasks, bool fromTombstone);

    // Pulling; `_puller` merges what it brings.
    QCoro::Task<bool> _pull(RepositoryPtr repository);
    bool _adoptGuest();

    void _edited();
    QFuture<bool> _persist();
    QCoro::Task<void> _clearGuestAfter(QFuture<bool> write);
    CacheSnapshot _snapshot(const std::optional<QString>& owner) const;
    void _restore(const CacheSnapshot& snapshot);
    /// `_restore` with the snapshot's server tasks already keyed (off the UI thread).
    void _restore(const CacheSnapshot& snapshot, TaskTable serverTasks);
    void _notifyChanged();
    /// Shows a problem. Problems found before listeners hear of the first are shown together,
    /// so that no lost change goes unreported.
    void _raiseNotice(const SyncNotice& notice);
    qint64 _newId(const QString& listId);
    QString _newClientId();

    std::shared_ptr<TodoRepository> _repository;
    std::shared_ptr<CacheStore> _store;
    QString _userId;
    Clock _clock;
    RandomByte _randomByte;
    bool _started = false;
    // The start is still reading the device; a run now would be overwritten by what it reads.
    bool _reading = false;
    // Settles when the start has read the device and ended its own run.
    QFuture<void> _startRun;

    TaskIds _ids;
    SyncState _state;
    SyncPuller _puller;
    Json _preferences = Json::object();
    Json _preferencePatch = Json::object();
    SyncPusher _pusher;
    std::optional<QString> _defaultListId;
    // A guest's data waiting to be taken into this account.
    std::optional<CacheSnapshot> _guestSnapshot;
    // Guest engine: the user whose data the guest store holds.
    std::optional<QString> _guestOwner;
    bool _offline = false;
    bool _syncing = false;
    bool _again = false;
    bool _closed = false;
    // What `notice` shows: the problems raised before listeners were last told; none when empty.
    QList<SyncNotice> _notice;
    // The problems raised since listeners were last told.
    QList<SyncNotice> _unseenNotices;
    std::optional<QString> _loadError;
    // Why the current or last run stopped, when the server failed it.
    std::optional<QString> _runFailure;
    // The current pass of the run got the server's changes after sending its own.
    bool _reached = false;
    // When a run last reached the server and ended well; kept in the store between starts.
    std::optional<QDateTime> _syncedAt;
    // The run in progress; its future settles when the run ends.
    std::optional<QFuture<void>> _running;
    SnapshotWriter _writer;
    RunScheduler _scheduler;
};

}  // namespace velmora
