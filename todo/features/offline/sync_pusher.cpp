// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sync_pusher.h"

#include "core/api/api_exception.h"
#include "todo/features/offline/failure_kind.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {

// Runs one push in a fixed order, list records, then the preference patch, then tasks, and stops
// at the first step that gives false. The preferences and the patch are references to the engine's
// own objects, so a push changes them in place. The engine may be gone after any wait, so each
// coroutine takes an alive handle beforehand and checks it before touching a member again.
SyncPusher::SyncPusher(SyncState& state, Json& preferences, Json& preferencePatch, Hooks hooks)
    : _state(state),
      _preferences(preferences),
      _preferencePatch(preferencePatch),
      _hooks(std::move(hooks)) {}

QCoro::Task<bool> SyncPusher::push(RepositoryPtr repository) {
    const SyncAlive alive = _hooks.alive();
    const SharedSequence<ListRecordPtr> listRecords = _state.listRecordsInOrder();
    for (const ListRecordPtr& record : listRecords) {
        // A list deleted while an earlier record was on its way is not made again.
        if (_state.listRecordAt(record->listId()) != record) {
            continue;
        }
        const bool pushed = co_await _pushList(repository, record);
        if (!alive || !pushed) {
            co_return false;
        }
    }
    // Lists go before tasks because _nextBatch leaves out the tasks of lists the server has not
    // made yet.
    const bool preferencesPushed = co_await _pushPreferences(repository);
    if (!alive || !preferencesPushed) {
        co_return false;
    }
    co_return co_await _pushTasks(repository);
}

QCoro::Task<bool> SyncPusher::_pushPreferences(RepositoryPtr repository) {
    if (_preferencePatch.empty()) {
        co_return true;
    }
    const SyncAlive alive = _hooks.alive();
    // A copy, since the pending patch may change during the wait; comparing the two afterwards
    // shows whether it did.
    const Json patch = _preferencePatch;
    std::optional<ApiException> refusal;
    try {
        const Json answer = co_await repository->updatePreferences(patch);
        if (!alive.open()) {
            co_return false;
        }
        _preferences = answer;
        if (_preferencePatch == patch) {
            _preferencePatch = Json::object();
        } else {
            // If {a: 1} was sent and the patch is now {a: 1, b: 2}, the whole patch stays pending
            // and goes again in the next pass.
            _hooks.again();
        }
    } catch (const TimeoutException&) {
        if (alive) {
            _hooks.timedOut();
        }
        co_return false;
    } catch (const ApiException& e) {
        refusal = e;
    }
    // The open check comes first, so _preferencesRefused touches members only while the engine is
    // there.
    if (!alive.open() || (refusal && !_preferencesRefused(*refusal))) {
        co_return false;
    }
    _hooks.persist();
    _hooks.notifyChanged();
    co_return true;
}

// Gives false when the failure stops the push (no answer, a failure of the server, or a refusal
// that says nothing about the patch).
bool SyncPusher::_preferencesRefused(const ApiException& error) {
    if (failureKind(error) == FailureKind::Refused) {
        const int status = error.statusCode();
        if (status == 400) {
            _preferencePatch = Json::object();
            _hooks.raiseNotice(
                SyncNotice(QT_TRANSLATE_NOOP("SyncNotice", "Could not save your settings: %1"),
                           {error.message()}));
            return true;
        }
        // Unlike after a 400, the patch stays pending here, yet the push goes on to the tasks.
        if (status == 404) {
            return true;
        }
    }
    _hooks.stopped(error);
    return false;
}

}  // namespace velmora
