// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/api_exception.h"
#include "todo/features/offline/failure_kind.h"
#include "todo/features/offline/quoted.h"
#include "todo/features/offline/sync_pusher.h"
#include "todo/features/offline/task_copies.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {

namespace {

// Of the server's refusals, those of the list as sent.
bool refusesList(const ApiException& error) {
    // A 409 is left out because _listFailed answers it by fetching the list's present state.
    const int status = error.statusCode();
    return status == 400 || status == 403 || status == 404;
}

}  // namespace

// Sends one list creation or rename; gives false when the push has to stop.
QCoro::Task<bool> SyncPusher::_pushList(RepositoryPtr repository, ListRecordPtr record) {
    const SyncAlive alive = _hooks.alive();
    std::optional<ApiException> refusal;
    try {
        // Awaited inside the try, so that a failed request reaches the catches below and not the
        // caller.
        co_return co_await _pushListAnswer(repository, record);
    } catch (const TimeoutException&) {
        if (alive) {
            _hooks.timedOut();
        }
        co_return false;
    } catch (const ApiException& e) {
        // C++ allows no co_await in a catch block, so the refusal is carried out of it and
        // _listFailed is awaited further down.
        refusal = e;
    }
    if (!alive.open()) {
        co_return false;
    }
    // The refusal is set here, as the other ways out of the try have already returned.
    co_return co_await _listFailed(repository, record, *refusal);
}

QCoro::Task<bool> SyncPusher::_pushListAnswer(RepositoryPtr repository, ListRecordPtr record) {
    const SyncAlive alive = _hooks.alive();
    // The record can be renamed during the wait, so _renamed needs the name that really went out
    // to tell whether a newer one is pending.
    const QString sentName = record->name();
    if (record->isCreation()) {
        const TodoList list = co_await repository->createList(sentName, *record->clientId());
        if (!alive.open()) {
            co_return false;
        }
        _listMade(record, list);
    } else {
        const TodoList list =
            co_await repository->renameList(record->listId(), sentName, record->baseVersion());
        if (!alive.open()) {
            co_return false;
        }
        _renamed(record, sentName, list);
    }
    _hooks.persist();
    _hooks.notifyChanged();
    co_return true;
}

// Sorts a failure three ways: a 400, 403 or 404 settles the record and lets the push go on, a 409
// does so after a fetch, and anything else stops the run. The error is taken by value because it
// is used again after the fetch, when a reference could dangle.
QCoro::Task<bool> SyncPusher::_listFailed(RepositoryPtr repository, ListRecordPtr record,
                                          ApiException error) {
    const SyncAlive alive = _hooks.alive();
    const bool refused = failureKind(error) == FailureKind::Refused;
    if (refused && refusesList(error)) {
        _refuseList(record, error, std::nullopt);
        co_return true;
    }
    if (!refused || error.statusCode() != 409) {
        _hooks.stopped(error);
        co_return false;
    }
    // Someone else changed the list first: take its present state.
    std::optional<TodoList> server;
    // A fetch that fails stops the run as any failed request does, so its status tells why.
    try {
        server = co_await repository->fetchList(record->listId());
    } catch (const TimeoutException&) {
        if (alive) {
            _hooks.timedOut();
        }
        co_return false;
    } catch (const ApiException& failure) {
        if (alive.open()) {
            _hooks.stopped(failure);
        }
        co_return false;
    }
    if (!alive.open()) {
        co_return false;
    }
    // Stored before _refuseList saves and notifies, so that both already see the server's name.
    _state.putList(*server);
    _refuseList(record, error, server->name());
    co_return true;
}

void SyncPusher::_renamed(const ListRecordPtr& record, const QString& sentName,
                          const TodoList& list) {
    _state.putList(list);
    // If "B" was sent and the user chose "C" meanwhile, the record stays with "C", now based on
    // the version that "B" produced.
    if (record->name() == sentName) {
        _state.removeListRecord(record);
    } else {
        // Renamed again while on its way: the newer name goes in the next pass.
        record->setBaseVersion(list.version());
        _hooks.again();
    }
}

// Swaps the local id for the server's. The local id is copied first because it is needed after the
// record has left the state. The server's list and the link between the two ids are stored before
// the pending records move over.
void SyncPusher::_listMade(const ListRecordPtr& record, const TodoList& list) {
    const QString localId = record->listId();
    _state.putList(list);
    _state.listMade(localId, list.id());
    _state.removeListRecordAt(localId);
    // A list sent as "Home" and renamed "House" during the wait comes back as "Home", so "House"
    // is queued as a new record under the server's id and version.
    if (record->name() != list.name()) {
        _state.addListRecord(
            std::make_shared<ListRecord>(list.id(), record->name(), std::nullopt, list.version()));
        _hooks.again();
    }
    // Once under the server's id, these tasks can go out in the task step of this same push.
    _state.moveRecords(localId, list.id());
}

// The record leaves the state whatever the case, so the refused name is not sent again. The
// caller's pointer keeps it alive for the notices below.
void SyncPusher::_refuseList(const ListRecordPtr& record, const ApiException& error,
                             const std::optional<QString>& serverName) {
    _state.removeListRecordAt(record->listId());
    if (record->isCreation()) {
        _listRefused(record, error);
    } else if (serverName) {
        // When both devices chose the same name the user has what they asked for, so no notice is
        // raised.
        if (*serverName != record->name()) {
            _hooks.raiseNotice(
                SyncNotice(QT_TRANSLATE_NOOP("SyncNotice",
                                             "%1 was changed on another device, so your "
                                             "rename to %2 was not saved."),
                           {quoted(*serverName), quoted(record->name())}));
        }
    } else {
        _hooks.raiseNotice(
            SyncNotice(QT_TRANSLATE_NOOP("SyncNotice", "Could not rename the list to %1: %2"),
                       {quoted(record->name()), error.message()}));
    }
    _hooks.persist();
    _hooks.notifyChanged();
}

// Tasks waiting in the refused list move to the default list when there is one; otherwise the list
// is dropped from the state. Either way the user is told.
void SyncPusher::_listRefused(const ListRecordPtr& record, const ApiException& error) {
    if (const std::optional<QString> defaultListId = _hooks.defaultListId()) {
        _state.moveRecords(record->listId(), *defaultListId);
    } else {
        _state.dropList(record->listId());
    }
    _hooks.raiseNotice(
        SyncNotice(QT_TRANSLATE_NOOP("SyncNotice", "Could not create the list %1: %2"),
                   {quoted(record->name()), error.message()}));
}

}  // namespace velmora
