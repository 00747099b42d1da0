// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/outside_tasks.h"

#include <QLoggingCategory>

#include "core/router/paths.h"
#include "todo/app_router.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/shell/recognise_dates_store.h"
#include "todo/features/tasks/quick_add.h"

// Queues lines of text asked for from outside and turns them into tasks once a loaded store has a
// list that can take them. A new request, a replaced store and a change in the store each end in
// _addWaiting. It either returns with the queue untouched or empties the queue and saves all the
// tasks in one call.
Q_LOGGING_CATEGORY(lcOutside, "velmora.startup.outside")

namespace velmora {

namespace {

// The list of the page in view, as its path names it.
std::optional<QString> shownListId(const Router& router) {
    return paths::listIdIn(router.location().path());
}

// Read as the editor's quick add reads a name, in the user's language and only while the user
// has dates recognised: "Call Ann tomorrow" is due tomorrow.
Task fromLine(Task task, const QString& line, bool recogniseDates) {
    if (!recogniseDates) {
        return std::move(task).withName(line);
    }
    const QuickAdd parsed = parseQuickAdd(line, QDateTime::currentDateTime(), QLocale());
    // A line read wholly as a date or repeat would leave a task without a name, so the full line
    // becomes the name.
    if (parsed.isEmpty() || parsed.name.trimmed().isEmpty()) {
        return std::move(task).withName(line);
    }
    return parsed.applyTo(task);
}

}  // namespace

OutsideTasks::OutsideTasks(ProviderContainer& container, std::shared_ptr<TaskRequests> requests,
                           QObject* parent)
    : QObject(parent), _container(container), _requests(std::move(requests)) {
    connect(_requests.get(), &TaskRequests::requested, this, &OutsideTasks::_takeRequests);
    _engineSubscription = container.listen(todoSyncProvider, [this](const auto&) { _useEngine(); });
    _useEngine();
    // Takes what was requested before the signal was connected.
    _takeRequests();
}

void OutsideTasks::_takeRequests() {
    _waiting += _requests->take();
    _addWaiting();
}

void OutsideTasks::_useEngine() {
    // Drops the link to the former store first, so that only the current one triggers adding.
    disconnect(_engineChanges);
    _engine = _container.read(todoSyncProvider).get();
    if (_engine) {
        _engineChanges = connect(_engine, &TodoSync::changed, this, &OutsideTasks::_addWaiting);
    }
    _addWaiting();
}

void OutsideTasks::_addWaiting() {
    if (_waiting.isEmpty() || !_engine || !_engine->loaded()) {
        return;
    }
    const std::shared_ptr<Router> router = _container.read(routerProvider);
    std::optional<QString> listId = shownListId(*router);
    // The path may name a list the store does not have; the default list is used then.
    if (!listId || !_engine->list(_engine->currentListId(*listId))) {
        listId = _engine->defaultListId();
    }
    const std::optional<TodoList> list =
        listId ? _engine->list(_engine->currentListId(*listId)) : std::nullopt;
    // The lines stay queued, and the next request or store change tries again.
    if (!list || !list->canWrite()) {
        return;
    }
    const bool recogniseDates = _container.read(recogniseDatesProvider);
    QList<Task> tasks;
    // The queue is emptied before saving, so a `changed` signal sent during the save finds nothing
    // to add twice.
    for (const QString& line : std::exchange(_waiting, {})) {
        tasks.append(fromLine(_engine->newTask(list->id()), line, recogniseDates));
    }
    qCInfo(lcOutside) << "adding" << tasks.size() << "task(s) asked for from outside";
    _engine->save(tasks);
}

}  // namespace velmora
