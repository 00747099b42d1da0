// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/todo_sync.h"

#include <QRandomGenerator>

#include "core/async/detach.h"
#include "todo/features/offline/quoted.h"
#include "todo/features/offline/task_key.h"

namespace velmora {

namespace {

// Problems shown by name at once; beyond them the notice gives only their number.
constexpr qsizetype kShownNotices = 8;

}  // namespace

// The members are initialised in the order the header declares them, not in the order written
// here. `_writer` and `_scheduler` come last and read `_store`, `_repository` and `_clock` from
// the members, because the parameters of the same names have been moved from by then. The
// callbacks capture `this`, so they hold only as long as the engine stays at its address.
TodoSync::TodoSync(std::shared_ptr<TodoRepository> repository, std::shared_ptr<CacheStore> store,
                   std::chrono::microseconds interval, QString userId, Clock clock,
                   RandomByte randomByte, std::unique_ptr<OneShotTimer> timer)
    : _repository(std::move(repository)),
      _store(std::move(store)),
      _userId(std::move(userId)),
      _clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime)),
      _randomByte(randomByte ? std::move(randomByte) : RandomByte([] {
          // The bound is exclusive: the results run from 0 to 255 and fit a quint8.
          return quint8(QRandomGenerator::system()->bounded(256));
      })),
      _puller(_state, {[this](const QString& listId) { return _newId(listId); },
                       [this](const SyncNotice& notice) { _raiseNotice(notice); },
                       [this](const QString& listId) { _lostList(listId); }}),
      _pusher(_state, _preferences, _preferencePatch,
              {.alive = [this] { return Alive(this); },
               .persist = [this] { return _persist(); },
               .notifyChanged = [this] { _notifyChanged(); },
               .raiseNotice = [this](const SyncNotice& notice) { _raiseNotice(notice); },
               .lostList = [this](const QString& listId) { _lostList(listId); },
               .rebase = [this](const RecordPtr& record,
                                const Task& task) { _puller.rebase(record, task); },
               .defaultListId = [this] { return _defaultListId; },
               .timedOut = [this] { _offline = true; },
               .stopped = [this](const ApiException& error) { _stopped(error); },
               .again = [this] { _again = true; }}),
      _writer(_store),
      _scheduler(interval, _repository != nullptr, std::move(timer), _clock,
                 [this] { detach(sync()); }) {}

TodoSync::~TodoSync() = default;

bool TodoSync::isGuest() const {
    return _userId == QLatin1String(guestUser);
}

QList<TodoList> TodoSync::lists() const {
    return _state.shownLists();
}

std::optional<TodoList> TodoSync::list(const QString& listId) const {
    return _state.list(listId);
}

QString TodoSync::currentListId(const QString& id) const {
    return _state.currentListId(id);
}

// The clock is read once for the whole call, so every task in one result is dated from the same
// moment.
QList<Task> TodoSync::tasksFor(const QString& listId) const {
    return _state.tasksFor(listId, _clock());
}

void TodoSync::forEachTask(const std::function<void(const Task&)>& visit) const {
    _state.forEachTask(visit, _clock());
}

std::optional<Task> TodoSync::task(const QString& listId, qint64 created) const {
    return _state.task(listId, created);
}

Preferences TodoSync::preferences() const {
    return Preferences(applyPatch(_preferences, _preferencePatch));
}

// Repeated edits of one task share a record, and preference changes merge into one patch. Two
// edited tasks, one renamed list and a patch of five keys give 2 + 1 + 1 = 4.
qsizetype TodoSync::pendingCount() const {
    return _state.recordCount() + _state.listRecordCount() + (_preferencePatch.empty() ? 0 : 1);
}

void TodoSync::_notifyChanged() {
    if (!_closed) {
        // Cleared before the signal, so a problem raised by a listener starts a new group.
        // `_notice` stays, since listeners read it in answer to the signal.
        _unseenNotices.clear();
        emit changed();
    }
}

std::optional<QString> TodoSync::notice() const {
    if (_notice.isEmpty()) {
        return std::nullopt;
    }
    return shownTogether(_notice, kShownNotices);
}

// Raising emits nothing; listeners hear of it at the next `_notifyChanged`. If A and B are raised
// before that, both are shown; if listeners are told between them, B replaces A.
void TodoSync::_raiseNotice(const SyncNotice& notice) {
    if (!_unseenNotices.contains(notice)) {
        _unseenNotices.append(notice);
    }
    _notice = _unseenNotices;
}

void TodoSync::_lostList(const QString& id) {
    // The name and the pending state are taken before the removals below, which delete what they
    // are read from.
    const std::optional<TodoList> shown = list(id);
    const bool pending = _state.hasRecordIn(id) || _state.listRecordAt(id) != nullptr;
    _state.removeListRecordAt(id);
    _state.dropList(id);
    // A list that goes without unsent changes loses nothing of the user's, so no notice is raised.
    if (!pending) {
        return;
    }
    _raiseNotice(shown ? SyncNotice(QT_TRANSLATE_NOOP("SyncNotice",
                                                      "You no longer have the list %1, so your "
                                                      "unsent changes to it were not saved."),
                                    {quoted(shown->name())})
                       : SyncNotice(QT_TRANSLATE_NOOP("SyncNotice",
                                                      "You no longer have the list, so your "
                                                      "unsent changes to it were not saved.")));
}

// The id is checked against `_state` but not reserved there. A caller that needs several before
// adding records must keep track of them itself, as `_adoptGuest` does with `chosen`.
qint64 TodoSync::_newId(const QString& listId) {
    const QDateTime now = _clock();
    qint64 id = _ids.next(now);
    // `now` stays the same throughout, so the loop relies on `_ids` giving a different id at each
    // call.
    while (_state.holds(taskKey(listId, id))) {
        id = _ids.next(now);
    }
    return id;
}

QString TodoSync::_newClientId() {
    QString id;
    for (int i = 0; i < 8; ++i) {
        // Padding to two digits keeps different bytes apart: unpadded, 1 then 16 and 17 then 0
        // would both read "110"; padded, they give "0110" and "1100". Eight bytes make 16 hex
        // digits.
        id += QStringLiteral("%1").arg(_randomByte(), 2, 16, QLatin1Char('0'));
    }
    return id;
}

}  // namespace velmora
