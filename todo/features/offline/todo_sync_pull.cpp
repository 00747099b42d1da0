// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/api_exception.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {

// Gives true when the answer changed something or the server was reached after a failure.
QCoro::Task<bool> TodoSync::_pull(RepositoryPtr repository) {
    const Alive alive(this);
    const int history = preferences().historyDays();
    // The window is passed along because the starting point for changes depends on it.
    const std::optional<qint64> since = _puller.since(history);
    const std::optional<int> historyAsked =
        history == Preferences::defaultHistoryDays ? std::optional<int>() : history;
    try {
        const TodoChanges changes = co_await repository->fetchChanges(historyAsked, since);
        if (!alive.open()) {
            co_return false;
        }
        // Read before both are cleared, so that a recovery counts as a change even if the answer
        // is empty.
        const bool back = _offline || _loadError;
        _offline = false;
        _loadError.reset();
        const Json preferencesBefore = _preferences;
        _defaultListId = changes.defaultListId();
        if (changes.preferences()) {
            _preferences = *changes.preferences();
        }
        _puller.merge(changes, history);
        // The window may have changed during the call or through the answer; the merged data is
        // for the old one, so another pass is needed.
        if (preferences().historyDays() != history) {
            _again = true;
        }
        co_return back || _preferences != preferencesBefore || changes.full() ||
            !changes.lists().isEmpty() || !changes.tasks().isEmpty() ||
            !changes.removedListIds().isEmpty();
    } catch (const ApiException& e) {
        if (alive) {
            _stopped(e);
            // A set load error makes _runPasses stop, or leaves the sync time as it was.
            _loadError = e.message();
        }
    } catch (const TimeoutException&) {
        // A closed engine that still exists may record the failure; one that is gone must not be
        // touched.
        if (alive) {
            _offline = true;
            _loadError = tr(noAnswerError);
        }
    }
    co_return false;
}

}  // namespace velmora
