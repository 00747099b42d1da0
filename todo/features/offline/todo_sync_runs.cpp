// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoroFuture>

#include "core/api/api_exception.h"
#include "core/async/detach.h"
#include "core/async/run_end.h"
#include "core/base/errors.h"
#include "todo/features/offline/failure_kind.h"
#include "todo/features/offline/sync_log.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {

// Runs synchronisation one run at a time and tells callers when it has ended. A run consists of
// passes: settle what an earlier run left unanswered, push local edits, pull the server's changes,
// then take over guest data. A call during a run starts no second one but sets _again, which adds
// a pass, and waits for the same future. Steps record their failures in shared fields, from which
// _endRun decides whether the sync time moves on. The engine can be closed or destroyed at each
// co_await, so its fields are touched only after a check.
QCoro::Task<void> TodoSync::sync() {
    if (_closed) {
        co_return;
    }
    if (_reading) {
        // A run now would be read over; the start's own run follows its reading.
        const QFuture<void> started = _startRun;
        co_await started;
        co_return;
    }
    if (!_repository) {
        // A guest has no server, so syncing means waiting for the local save.
        co_await QFuture<void>(_persist());
        co_return;
    }
    if (_running) {
        _again = true;
    } else {
        const RunEnd<> done;
        // Set before the run starts, because the run may reach its end, and clear this, before
        // detach returns.
        _running = done.future();
        detach(_runSync(_repository, done));
    }
    // A copy: the run clears `_running` when it ends, possibly before this resumes.
    const QFuture<void> run = _running ? *_running : QtFuture::makeReadyFuture();
    co_await run;
}

QCoro::Task<void> TodoSync::_runSync(RepositoryPtr repository, RunEnd<> done) {
    const Alive alive(this);
    _syncing = true;
    _runFailure.reset();
    _notifyChanged();
    bool ok = false;
    std::optional<QString> failure;
    try {
        ok = co_await _runPasses(repository);
    } catch (const std::exception& e) {
        failure = userMessage(e);
    }
    if (alive) {
        if (failure) {
            qCWarning(lcSync) << "Sync run failed:" << *failure;
            // An error noted by a step is more exact than this general one and is kept.
            _loadError = _loadError.value_or(tr(failedRunPrefix) + *failure);
            if (_notice.isEmpty()) {
                _notice = {SyncNotice(failedRunNotice, {*failure})};
            }
            _runFailure = *failure;
        }
        _endRun(ok);
    }
    // Done even if the engine is gone, or the callers waiting in sync() would hang.
    done.finish();
}

// The passes of one run; gives true when a pass brought changes. Throws what no step handles.
QCoro::Task<bool> TodoSync::_runPasses(RepositoryPtr repository) {
    const Alive alive(this);
    bool ok = false;
    do {
        // Cleared at the start of the pass, so that an edit made during it still leads to another
        // one.
        _again = false;
        _reached = false;
        if (_anySent()) {
            // A batch of an earlier run was never answered: see what the server took first.
            co_await _pull(repository);
            if (!alive.open() || _loadError) {
                co_return ok;
            }
            _puller.settleUnanswered();
        }
        const bool pushed = co_await _push(repository);
        // Without a complete push there is no pull, and _reached stays false.
        if (!alive.open() || !pushed) {
            co_return ok;
        }
        const bool pulled = co_await _pull(repository);
        if (!alive) {
            co_return ok;
        }
        _reached = !_loadError;
        if (pulled) {
            _persist();
            ok = true;
        }
        if (!_closed && _adoptGuest()) {
            const QFuture<bool> written = _persist();
            // Waits for the adopted data to be written under the user before the guest slot is
            // cleared.
            co_await QFuture<void>(written);
            if (!alive) {
                co_return true;
            }
            detach(_clearGuestAfter(written));
            // The adopted guest data has not been sent yet, so one more pass is needed.
            _again = true;
            ok = true;
        }
    } while (_again && !_closed);
    co_return ok;
}

QCoro::Task<bool> TodoSync::_push(RepositoryPtr repository) {
    return _pusher.push(std::move(repository));
}

void TodoSync::_endRun(bool ok) {
    _pusher.runEnded();
    // Cleared before listeners are told, so that a sync() they call starts a new run rather than
    // joining this finished one.
    _running.reset();
    _syncing = false;
    // Only a run whose last pass reached the server, with no failure noted, counts as a sync.
    if (_reached && !_runFailure && !_offline && !_closed) {
        _syncedAt = _clock();
        _store->writeSyncedAt(_userId, _syncedAt->toMSecsSinceEpoch());
    }
    _scheduler.scheduleAfterSync(ok);
    _notifyChanged();
}

void TodoSync::_stopped(const ApiException& error) {
    // An error is either a lost connection or a failure with a message to show, not both.
    _offline = failureKind(error) == FailureKind::Offline;
    if (!_offline) {
        _runFailure = error.message();
    }
}

SyncActivity TodoSync::activity() const {
    return {isGuest(), _syncing, _offline, pendingCount(), _runFailure, _syncedAt};
}

// A record with a sent part went out in a batch whose answer has not been worked in.
bool TodoSync::_anySent() const {
    bool found = false;
    _state.forEachRecord(
        [&found](const RecordPtr& record) { found = found || record->sent().has_value(); });
    return found;
}

void TodoSync::setActive(bool active) {
    _scheduler.setActive(active, _running.has_value());
}

// For edits the server must make first: sync() itself ends quietly when offline, so that case is
// turned into an exception here.
QCoro::Task<void> TodoSync::_syncNow() {
    if (!_repository) {
        throw ApiException::guest();
    }
    const Alive alive(this);
    co_await sync();
    if (alive && _offline) {
        throw ApiException::network();
    }
}

// True means that nothing is left unsent; false also covers an engine that went away while
// waiting.
QCoro::Task<bool> TodoSync::signOut() {
    const Alive alive(this);
    co_await sync();
    if (!alive) {
        co_return false;
    }
    // The run may have queued a save, so the latest write is awaited as well.
    co_await QFuture<void>(_writer.latest());
    if (!alive) {
        co_return false;
    }
    co_return pendingCount() == 0;
}

}  // namespace velmora
