// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "todo/features/offline/sync_notice.h"
#include "todo/features/offline/sync_state.h"

namespace velmora {

class TodoChanges;

/// Takes what the server reports into the engine's state: the lists and tasks of a pull, the
/// batch whose answer was lost, and the pending records the server's newer versions rebase.
/// The engine owns it, fetches the changes and keeps its own flags.
class SyncPuller {
public:
    using RecordPtr = SyncState::RecordPtr;
    /// What merging asks of the engine.
    struct Hooks {
        /// A fresh task id in the list, free in the state.
        std::function<qint64(const QString& listId)> newId;
        /// Shows a problem to the user.
        std::function<void(const SyncNotice& notice)> raiseNotice;
        /// The user no longer has the list: it goes, with its pending changes.
        std::function<void(const QString& listId)> lostList;
    };

    SyncPuller(SyncState& state, Hooks hooks);

    /// The cursor to ask for changes since; none, for everything, when the history length
    /// differs from the one the cursor was obtained with.
    std::optional<qint64> since(int historyDays) const;
    /// The change cursor of the last successful pull; never saved.
    const std::optional<qint64>& version() const { return _version; }
    /// Takes the answer of a pull that asked for `historyDays` of history.
    void merge(const TodoChanges& changes, int historyDays);
    /// Moves a pending record onto the server's newer version of its task.
    void rebase(const RecordPtr& record, const Task& task);
    /// The server showed no sign of what was sent: settles the records accordingly.
    void settleUnanswered();

private:
    void _takeSent(const TodoChanges& changes);
    void _takeSentBatch(const QList<RecordPtr>& batch, const TodoChanges& changes,
                        const QHash<TaskKey, const Task*>& answered);
    void _mergeFull(const TodoChanges& changes);
    void _mergeRemovedLists(const TodoChanges& changes);
    void _renumber(const RecordPtr& record);
    bool _followUpDeleted(const Task& mine) const;
    void _dropFollowers(const Task& task);

    SyncState& _state;
    Hooks _hooks;
    std::optional<qint64> _version;
    // The history length the change cursor was obtained with.
    int _historyDaysUsed;
};

}  // namespace velmora
