#include "todo/features/offline/todo_sync.h"

#include <QRandomGenerator>

#include "core/async/detach.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/tasks/repeating_tasks.h"

namespace velmora {

namespace {

// Problems shown by name at once; beyond them the notice gives only their number.
constexpr qsizetype kShownNotices = 8;

}  // namespace

TodoSync::TodoSync(std::shared_ptr<TodoRepository> repository, std::shared_ptr<CacheStore> store,
                   std::chrono::microseconds interval, QString userId, Clock clock,
                   RandomByte randomByte, std::unique_ptr<OneShotTimer> timer)
    : _repository(std::move(repository)),
      _store(std::move(store)),
      _userId(std::move(userId)),
      _clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime)),
      _randomByte(randomByte ? std::move(randomByte) : RandomByte([] {
          return quint8(QRandomGenerator::system()->bounded(256));
      })),
      _writer(_store),
      _scheduler(interval, _repository != nullptr, std::move(timer), _clock,
                 [this] { detach(sync()); }) {}

TodoSync::~TodoSync() = default;

bool TodoSync::isGuest() const {
    return _userId == QLatin1String(guestUser);
}

QList<TodoList> TodoSync::lists() const {
    QList<TodoList> shown;
    if (!_lists) {
        return shown;
    }
    _lists->forEach([this, &shown](const QString& id, const TodoList& list) {
        const ListRecordPtr record = _listRecordAt(id);
        shown.append(record ? list.withName(record->name()) : list);
    });
    _listRecords.forEach([&shown](const QString&, const ListRecordPtr& record) {
        if (record->isCreation()) {
            shown.append(TodoList(record->listId(), record->name(), QStringLiteral("owner"), 0));
        }
    });
    return shown;
}

std::optional<TodoList> TodoSync::list(const QString& listId) const {
    if (!_lists) {
        return std::nullopt;
    }
    const QString id = currentListId(listId);
    const ListRecordPtr record = _listRecordAt(id);
    if (const TodoList* list = _lists->find(id)) {
        return record ? list->withName(record->name()) : *list;
    }
    if (record && record->isCreation()) {
        return TodoList(record->listId(), record->name(), QStringLiteral("owner"), 0);
    }
    return std::nullopt;
}

QString TodoSync::currentListId(const QString& id) const {
    return _renamedIds.value(id, id);
}

QList<Task> TodoSync::tasksFor(const QString& listId) const {
    const QString id = currentListId(listId);
    const QDateTime now = _clock();
    QList<Task> shown;
    QHash<QString, const Task*> pending;
    _records.forEach([&id, &pending](const QString& key, const RecordPtr& record) {
        if (record->current().listId() == id) {
            pending.insert(key, &record->current());
        }
    });
    const auto show = [this, &shown, &now](const Task& task) {
        if (!task.deleted()) {
            shown.append(_defaultDues.shown(task, now));
        }
    };
    _serverTasks.forEach([&](const QString& key, const Task& task) {
        if (task.listId() != id) {
            return;
        }
        const auto found = pending.constFind(key);
        if (found == pending.cend()) {
            show(task);
            return;
        }
        show(**found);
        pending.erase(found);
    });
    _records.forEach([&](const QString& key, const RecordPtr&) {
        if (const auto found = pending.constFind(key); found != pending.cend()) {
            show(**found);
        }
    });
    return shown;
}

void TodoSync::forEachTask(const std::function<void(const Task&)>& visit) const {
    const QDateTime now = _clock();
    QHash<QString, const Task*> pending;
    _records.forEach([&pending](const QString& key, const RecordPtr& record) {
        pending.insert(key, &record->current());
    });
    const auto show = [this, &visit, &now](const Task& task) {
        if (!task.deleted()) {
            visit(_defaultDues.shown(task, now));
        }
    };
    _serverTasks.forEach([&](const QString& key, const Task& task) {
        // Most tasks have no pending change; skip hashing their keys once none is left.
        const auto found = pending.isEmpty() ? pending.cend() : pending.constFind(key);
        if (found == pending.cend()) {
            show(task);
            return;
        }
        show(**found);
        pending.erase(found);
    });
    _records.forEach([&](const QString& key, const RecordPtr&) {
        if (const auto found = pending.constFind(key); found != pending.cend()) {
            show(**found);
        }
    });
}

std::optional<Task> TodoSync::task(const QString& listId, qint64 created) const {
    const QString key = taskKey(currentListId(listId), created);
    if (const RecordPtr record = _recordAt(key)) {
        return record->current().deleted() ? std::nullopt : std::optional<Task>(record->current());
    }
    const Task* server = _serverTasks.find(key);
    return server && !server->deleted() ? std::optional<Task>(*server) : std::nullopt;
}

Preferences TodoSync::preferences() const {
    return Preferences(applyPatch(_preferences, _preferencePatch));
}

qsizetype TodoSync::pendingCount() const {
    return _records.size() + _listRecords.size() + (_preferencePatch.empty() ? 0 : 1);
}

void TodoSync::_notifyChanged() {
    if (!_closed) {
        _unseenNotices.clear();
        emit changed();
    }
}

void TodoSync::_raiseNotice(const QString& text) {
    if (!_unseenNotices.contains(text)) {
        _unseenNotices.append(text);
    }
    QStringList shown = _unseenNotices.mid(0, kShownNotices);
    if (_unseenNotices.size() > kShownNotices) {
        shown.append(QStringLiteral("…and %1 more.").arg(_unseenNotices.size() - kShownNotices));
    }
    _notice = shown.join(QLatin1Char('\n'));
}

void TodoSync::_add(RecordPtr record) {
    const QString key = record->key();
    _records.insert(key, std::move(record));
}

void TodoSync::_putServer(const Task& task) {
    const QString key = taskKey(task.listId(), task.created());
    if (task.deleted()) {
        _serverTasks.remove(key);
    } else {
        _serverTasks.insert(key, task);
    }
}

void TodoSync::_dropList(const QString& id) {
    if (_lists) {
        _lists->remove(id);
    }
    QStringList serverKeys;
    _serverTasks.forEach([&id, &serverKeys](const QString& key, const Task& task) {
        if (task.listId() == id) {
            serverKeys.append(key);
        }
    });
    for (const QString& key : serverKeys) {
        _serverTasks.remove(key);
    }
    QStringList recordKeys;
    _records.forEach([&id, &recordKeys](const QString& key, const RecordPtr& record) {
        if (record->current().listId() == id) {
            recordKeys.append(key);
        }
    });
    for (const QString& key : recordKeys) {
        _records.remove(key);
    }
}

bool TodoSync::_isUnmade(const QString& id) const {
    const ListRecordPtr record = _listRecordAt(id);
    return record && record->isCreation();
}

qint64 TodoSync::_newId(const QString& listId) {
    const QDateTime now = _clock();
    qint64 id = _ids.next(now);
    while (_serverTasks.contains(taskKey(listId, id)) || _records.contains(taskKey(listId, id))) {
        id = _ids.next(now);
    }
    return id;
}

QString TodoSync::_newClientId() {
    QString id;
    for (int i = 0; i < 8; ++i) {
        id += QStringLiteral("%1").arg(_randomByte(), 2, 16, QLatin1Char('0'));
    }
    return id;
}

TodoSync::RecordPtr TodoSync::_recordAt(const QString& key) const {
    const RecordPtr* record = _records.find(key);
    return record ? *record : nullptr;
}

TodoSync::ListRecordPtr TodoSync::_listRecordAt(const QString& id) const {
    const ListRecordPtr* record = _listRecords.find(id);
    return record ? *record : nullptr;
}

bool TodoSync::_hasRecordIn(const QString& listId) const {
    bool found = false;
    _records.forEach([&listId, &found](const QString&, const RecordPtr& record) {
        found = found || record->current().listId() == listId;
    });
    return found;
}

// Removes the record only while it is the one stored under its key.
void TodoSync::_removeRecord(const RecordPtr& record) {
    const QString key = record->key();
    if (_recordAt(key) == record) {
        _records.remove(key);
    }
}

}  // namespace velmora
