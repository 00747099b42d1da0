// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/list_commands.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>

#include "core/async/detach.h"
#include "core/async/off_thread.h"
#include "core/base/errors.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/find_replace/find_replace_dialog.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/task_list/undo_offer.h"
#include "todo/features/tasks/task_transfer.h"
#include "todo/features/transfer/export_dialog.h"
#include "todo/features/transfer/import_dialog.h"
#include "todo/features/undo/task_edits.h"
#include "todo/features/undo/task_undo_stack.h"

namespace velmora {

namespace {

using Screen = QPointer<QWidget>;
using Engine = QPointer<TodoSync>;
using Stack = QPointer<TaskUndoStack>;

// A screen that still exists but is hidden counts as gone too, so no dialog or message is raised
// over it.
bool stillShown(const Screen& screen, const Engine& sync) {
    return screen && sync && screen->isVisible();
}

// The parameters are taken by value because the coroutine outlives the call that starts it.
QCoro::Task<void> exportList(Screen screen, Engine sync, QString listId, QString listName) {
    if (!stillShown(screen, sync)) {
        co_return;
    }
    const QString id = sync->currentListId(listId);
    const std::optional<TodoList> list = sync->list(id);
    // A guest has no history limit to pass on, so the dialog gets none.
    const std::optional<int> historyDays =
        sync->isGuest() ? std::nullopt : std::optional(sync->preferences().historyDays());
    // The engine's present name wins; the name from the menu is used when the engine no longer
    // knows the list.
    co_await showExportDialog(screen, historyDays, list ? list->name() : listName,
                              QDateTime::currentDateTime(), sync->tasksFor(id));
}

// Ids of an import that carries none, until the engine hands out real ones.
class Placeholders {
public:
    // Gives -1, -2, -3 and so on, so placeholders within one import never clash.
    qint64 next() { return --_last; }
    // Rests on real ids never being negative; a negative one would be replaced on import.
    static bool holds(qint64 id) { return id < 0; }

private:
    qint64 _last = 0;
};

// Reads the text on a worker thread against the ids the list holds now, then, back on the UI
// thread, gives fresh ids from the engine and skips what arrived in the list meanwhile.
QCoro::Task<ImportResult> readImport(Engine sync, QString listId, QString text) {
    if (!sync) {
        co_return ImportResult{};
    }
    // A copy of the ids is made up front, so the worker can look for duplicates without touching
    // the engine.
    QSet<qint64> present;
    for (const Task& task : sync->tasksFor(sync->currentListId(listId))) {
        present.insert(task.created());
    }
    auto parse = [text = std::move(text), present = std::move(present), listId,
                  now = QDateTime::currentDateTime()] {
        Placeholders ids;
        return parseImport(
            text, [&present](qint64 id) { return present.contains(id); }, listId,
            [&ids] { return ids.next(); }, now);
    };
    ImportResult read = co_await offThread<ImportResult>(std::move(parse));
    // The engine may have been destroyed during the parse; the import then counts as empty.
    if (!sync) {
        co_return ImportResult{};
    }
    // The id is asked for again since it may have changed during the parse, and every task is
    // rebuilt to carry this one.
    const QString id = sync->currentListId(listId);
    ImportResult result{{}, read.skipped, read.shortened};
    for (const Task& task : read.added) {
        if (Placeholders::holds(task.created())) {
            result.added.append(Task(sync->newTask(id).created(), id, task.name(), std::nullopt,
                                     task.completed(), task.storedPriority(), task.fields()));
        } else if (sync->task(id, task.created())) {
            // Added to the parser's own count: 2 skipped there and 1 that arrived meanwhile are
            // reported as 3.
            ++result.skipped;
        } else {
            result.added.append(Task(task.created(), id, task.name(), std::nullopt,
                                     task.completed(), task.storedPriority(), task.fields()));
        }
    }
    co_return result;
}

QString importedText(qsizetype count) {
    return count == 1 ? QObject::tr("1 task imported")
                      : QString::number(count) + QObject::tr(" tasks imported");
}

QCoro::Task<void> importInto(Screen screen, Engine sync, Stack stack, QString listId) {
    if (!stillShown(screen, sync)) {
        co_return;
    }
    // A named local: GCC 12 destroys a lambda made inside a co_await expression twice.
    const auto read = [sync, listId](QString text) {
        return readImport(sync, listId, std::move(text));
    };
    const std::optional<ImportResult> result = co_await showImportDialog(screen, read);
    if (!result || !stillShown(screen, sync)) {
        co_return;
    }
    const quint64 step = TaskEdits(*sync, stack).import(result->added);
    co_await showImportSummary(screen, *result);
    if (step != 0 && stillShown(screen, sync)) {
        offerUndo(screen, stack, importedText(result->added.size()), step);
    }
}

// Only 1 takes the singular; 0 gives "Changed 0 tasks".
QString changedText(qsizetype count) {
    return count == 1 ? QObject::tr("Changed 1 task")
                      : QObject::tr("Changed ") + QString::number(count) + QObject::tr(" tasks");
}

// The tasks of the list with these ids, as they are now.
QList<Task> chosenTasks(const TodoSync& sync, const QString& listId, const QSet<qint64>& ids) {
    QList<Task> chosen;
    for (const Task& task : sync.tasksFor(sync.currentListId(listId))) {
        if (ids.contains(task.created())) {
            chosen.append(task);
        }
    }
    return chosen;
}

// The worker's results for the tasks that stayed as they were while it ran; the tasks that a pull
// or a check-off changed meanwhile are done again on their current copies, and deleted ones are
// left out, so nothing that landed during the wait is overwritten.
QList<Task> replacedOnCurrent(const QList<Task>& before, const QList<Task>& replaced,
                              const QList<Task>& current, const FindReplace& request) {
    QHash<qint64, Task> read;
    for (const Task& task : before) {
        read.insert(task.created(), task);
    }
    QSet<qint64> unchanged;
    QList<Task> stale;
    for (const Task& task : current) {
        const auto it = read.constFind(task.created());
        if (it != read.constEnd() && *it == task) {
            unchanged.insert(task.created());
        } else {
            stale.append(task);
        }
    }
    QList<Task> result;
    for (const Task& task : replaced) {
        if (unchanged.contains(task.created())) {
            result.append(task);
        }
    }
    result += findAndReplace(stale, request).tasks;
    return result;
}

QCoro::Task<void> findReplaceIn(Screen screen, Engine sync, Stack stack, QString listId) {
    if (!stillShown(screen, sync)) {
        co_return;
    }
    // A named local: GCC 12 destroys a lambda made inside a co_await expression twice.
    const auto tasksNow = [sync, listId] {
        return sync ? sync->tasksFor(sync->currentListId(listId)) : QList<Task>();
    };
    const std::optional<FindReplaceChoice> choice =
        co_await showFindReplaceDialog(screen, tasksNow);
    if (!choice || !stillShown(screen, sync)) {
        co_return;
    }
    // The change is worked out again on the list as it is now: another device may have changed
    // or deleted a task while the preview was open.
    const QList<Task> chosen = chosenTasks(*sync, listId, choice->tasks);
    auto replace = [chosen, request = choice->request] {
        return findAndReplace(chosen, request).tasks;
    };
    const QList<Task> replaced = co_await offThread<QList<Task>>(std::move(replace));
    if (!stillShown(screen, sync)) {
        co_return;
    }
    const QList<Task> changed = replacedOnCurrent(
        chosen, replaced, chosenTasks(*sync, listId, choice->tasks), choice->request);
    const quint64 step = TaskEdits(*sync, stack).replace(changed);
    offerUndo(screen, stack, changedText(changed.size()), step);
}

void run(QCoro::Task<void>&& task, Screen screen) {
    detach(std::move(task), [screen](const std::exception& error) {
        if (screen) {
            SnackBar::showMessage(screen, userMessage(error));
        }
    });
}

}  // namespace

QList<MainMenuItem> listCommands(QWidget* screen, TodoSync& sync, const TodoList& list,
                                 TaskUndoStack* stack) {
    const Screen context(screen);
    const Engine engine(&sync);
    const Stack steps(stack);
    const QString listId = list.id();
    const QString listName = list.name();
    QList<MainMenuItem> items;
    if (list.canWrite()) {
        items.append({QStringLiteral("menu-find-replace"), QObject::tr("Find and replace"),
                      [=] { run(findReplaceIn(context, engine, steps, listId), context); }});
        items.append({QStringLiteral("menu-import"), QObject::tr("Import"),
                      [=] { run(importInto(context, engine, steps, listId), context); }});
    }
    items.append({QStringLiteral("menu-export"), QObject::tr("Export"),
                  [=] { run(exportList(context, engine, listId, listName), context); }});
    return items;
}

}  // namespace velmora
