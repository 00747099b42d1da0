// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/api_exception.h"
#include "todo/features/offline/quoted.h"
#include "todo/features/offline/task_copies.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {

namespace {

// Sends list creations, list renames and changed settings to the server and works each answer into
// the local state. A list record goes through _pushList, which leaves success to _pushListAnswer
// and errors to _listFailed; settings travel as one patch. The results share one meaning: true
// lets the push go on, even after a refusal that was dealt with, and false stops it. Edits can
// arrive during each request, so what was sent is compared with what is there afterwards, and
// _again asks for another pass when they differ.
bool isRefusal(int status) {
    return status == 400 || status == 403 || status == 404;
}

}  // namespace

// Sends one list creation or rename; gives false when the push has to stop.
QCoro::Task<bool> TodoSync::_pushList(RepositoryPtr repository, ListRecordPtr record) {
    const Alive alive(this);
    // C++ allows no co_await inside a catch block, so the error is carried out of it and handled
    // below.
    std::optional<ApiException> refusal;
    try {
        co_return co_await _pushListAnswer(repository, record);
    } catch (const TimeoutException&) {
        if (alive) {
            // The record stays in place after a timeout, so a later run can send it again.
            _offline = true;
        }
        co_return false;
    } catch (const ApiException& e) {
        refusal = e;
    }
    if (!alive.open()) {
        co_return false;
    }
    co_return co_await _listFailed(repository, record, *refusal);
}

QCoro::Task<bool> TodoSync::_pushListAnswer(RepositoryPtr repository, ListRecordPtr record) {
    const Alive alive(this);
    // Kept because the record can be renamed while the request is on its way.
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
    // Saved before the next record is sent, so the stored state already knows that this one
    // arrived.
    _persist();
    _notifyChanged();
    co_return true;
}

// Sorts an error into three cases: a refusal drops the record, a 409 drops it after the server's
// list is fetched, and anything else keeps it and stops the push.
QCoro::Task<bool> TodoSync::_listFailed(RepositoryPtr repository, ListRecordPtr record,
                                        ApiException error) {
    const Alive alive(this);
    const int status = error.statusCode();
    if (isRefusal(status)) {
        _refuseList(record, error, std::nullopt);
        co_return true;
    }
    if (status != 409) {
        _stopped(error);
        co_return false;
    }
    // Someone else changed the list first: take its present state.
    std::optional<TodoList> server;
    try {
        server = co_await repository->fetchList(record->listId());
    } catch (const std::exception&) {
        // The rename record is still there, so the conflict is met again in a later run.
        co_return false;
    }
    if (!alive.open()) {
        co_return false;
    }
    // The server's list goes in before the record is removed, so its name is in place once the
    // rename is gone.
    _state.putList(*server);
    _refuseList(record, error, server->name());
    co_return true;
}

// If "Shop" was sent and the record still says "Shop", the rename is done. If it says "Shopping"
// by now, the record stays and takes the new version as its base, since the old one is out of date
// after this rename.
void TodoSync::_renamed(const ListRecordPtr& record, const QString& sentName,
                        const TodoList& list) {
    _state.putList(list);
    if (record->name() == sentName) {
        // Another record may have taken this id during the request; only the one that was sent may
        // be removed.
        if (_state.listRecordAt(record->listId()) == record) {
            _state.listRecords().remove(record->listId());
        }
    } else {
        // Renamed again while on its way: the newer name goes in the next pass.
        record->setBaseVersion(list.version());
        _again = true;
    }
}

// Replaces the local id with the server's, first for the list and then for the task records in it.
void TodoSync::_listMade(const ListRecordPtr& record, const TodoList& list) {
    const QString localId = record->listId();
    _state.putList(list);
    _state.listMade(localId, list.id());
    _state.listRecords().remove(localId);
    // A creation cannot be sent twice, so a name that differs from the server's becomes a rename.
    // Created as "Home" and changed to "House" meanwhile, the list gets a rename record to "House"
    // under its new id.
    if (record->name() != list.name()) {
        _state.listRecords().insert(
            list.id(),
            std::make_shared<ListRecord>(list.id(), record->name(), std::nullopt, list.version()));
        _again = true;
    }
    _moveRecords(localId, list.id());
}

void TodoSync::_moveRecords(const QString& from, const QString& to) {
    // Collected first, because the loop below changes the table that forEach walks through.
    QList<RecordPtr> moving;
    _state.records().forEach([&from, &moving](const TaskKey&, const RecordPtr& record) {
        if (record->current().listId() == from) {
            moving.append(record);
        }
    });
    for (const RecordPtr& record : moving) {
        // Removed under its old key before the list id changes, then added again so that it is
        // filed under the new list.
        _state.records().remove(record->key());
        record->setCurrent(withListId(record->current(), to));
        _state.add(record);
    }
}

// The server's name is given only after a conflict; without it, a refused rename is reported with
// the error's own message.
void TodoSync::_refuseList(const ListRecordPtr& record, const ApiException& error,
                           const std::optional<QString>& serverName) {
    _state.listRecords().remove(record->listId());
    if (record->isCreation()) {
        _listRefused(record, error);
    } else if (serverName) {
        // If the other device chose the same name, the wish is fulfilled and no notice is needed.
        if (*serverName != record->name()) {
            _raiseNotice(tr("%1 was changed on another device, so your rename to %2 was not saved.")
                             .arg(quoted(*serverName), quoted(record->name())));
        }
    } else {
        _raiseNotice(
            tr("Could not rename the list to %1: %2").arg(quoted(record->name()), error.message()));
    }
    _persist();
    _notifyChanged();
}

void TodoSync::_listRefused(const ListRecordPtr& record, const ApiException& error) {
    // Tasks written in the refused list are saved by moving them to the default list; if none is
    // known, the list is dropped from the state.
    if (_defaultListId) {
        _moveRecords(record->listId(), *_defaultListId);
    } else {
        _state.dropList(record->listId());
    }
    _raiseNotice(
        tr("Could not create the list %1: %2").arg(quoted(record->name()), error.message()));
}

void TodoSync::_lostList(const QString& id) {
    // The name and the unsent changes are looked up before the removal below, which would leave
    // nothing to report.
    const std::optional<TodoList> shown = list(id);
    const bool pending = _state.hasRecordIn(id) || _state.listRecords().contains(id);
    _state.listRecords().remove(id);
    _state.dropList(id);
    // Losing a list without unsent changes costs the user no work, so it passes without a notice.
    if (!pending) {
        return;
    }
    _raiseNotice(shown ? tr("You no longer have the list %1, so your unsent changes to it were not "
                            "saved.")
                             .arg(quoted(shown->name()))
                       : tr("You no longer have the list, so your unsent changes to it were not "
                            "saved."));
}

QCoro::Task<bool> TodoSync::_pushPreferences(RepositoryPtr repository) {
    if (_preferencePatch.empty()) {
        co_return true;
    }
    const Alive alive(this);
    // A copy, to tell after the request whether more settings were changed meanwhile.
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
            // The whole patch stays: if one setting was sent and a second was added meanwhile, the
            // next pass sends both.
            _again = true;
        }
    } catch (const TimeoutException&) {
        if (alive) {
            _offline = true;
        }
        co_return false;
    } catch (const ApiException& e) {
        refusal = e;
    }
    // Reached after success as well as after a refusal; a refusal that was dealt with still has to
    // be saved and shown.
    if (!alive.open() || (refusal && !_preferencesRefused(*refusal))) {
        co_return false;
    }
    _persist();
    _notifyChanged();
    co_return true;
}

// Gives false when the refusal stops the push (no answer, or a failure of the server).
bool TodoSync::_preferencesRefused(const ApiException& error) {
    const int status = error.statusCode();
    if (status == 400) {
        // Kept, the same patch would be sent and refused again in each run.
        _preferencePatch = Json::object();
        _raiseNotice(tr("Could not save your settings: %1").arg(error.message()));
        return true;
    }
    // The patch is kept here and the rest of the push may go on.
    if (status == 404) {
        return true;
    }
    _stopped(error);
    return false;
}

}  // namespace velmora
