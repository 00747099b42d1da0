// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/undo/task_edits.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include "todo/features/offline/merge_rules.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/undo/task_undo_stack.h"

namespace velmora {

namespace {

// Its tr() gives these texts their translation context, which lupdate can read.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TaskEdits)
};

// Two absent versions count as equal; one absent and one present count as different, which is how
// a made or deleted task shows up as a change.
bool sameVersion(const std::optional<Task>& a, const std::optional<Task>& b) {
    return a && b ? sameContent(*a, *b) : a.has_value() == b.has_value();
}

}  // namespace

QString TaskEdits::addAction() {
    return Texts::tr("add task");
}
QString TaskEdits::editAction() {
    return Texts::tr("edit");
}
QString TaskEdits::checkOffAction() {
    return Texts::tr("check-off");
}
QString TaskEdits::uncheckAction() {
    return Texts::tr("uncheck");
}
QString TaskEdits::deleteAction() {
    return Texts::tr("delete");
}
QString TaskEdits::moveAction() {
    return Texts::tr("move");
}
QString TaskEdits::reorderAction() {
    return Texts::tr("reorder");
}
QString TaskEdits::importAction() {
    return Texts::tr("import");
}
QString TaskEdits::replaceAction() {
    return Texts::tr("find and replace");
}

// Both are held as QPointer, so neither is kept alive here. Without a stack the edits are still
// saved, but they return 0.
TaskEdits::TaskEdits(TodoSync& sync, TaskUndoStack* stack) : _sync(&sync), _stack(stack) {}

quint64 TaskEdits::add(const Task& task) {
    return _record(addAction(), {task}, [&] {
        _sync->save({task});
        return QList<Task>{task};
    });
}

// The passed task already carries the new values, so the version to go back to comes from the
// store, which _record reads before this save runs.
quint64 TaskEdits::edit(const Task& edited) {
    return _record(editAction(), {edited}, [&] {
        _sync->save({edited});
        return QList<Task>{edited};
    });
}

// Returns the store's own list of saved tasks instead of just `task`, so that follow-ups it made
// enter the same step.
quint64 TaskEdits::checkOff(const Task& task) {
    return _record(checkOffAction(), {task}, [&] { return _sync->checkOffTask(task); });
}

quint64 TaskEdits::uncheck(const Task& task) {
    return _record(uncheckAction(), {task}, [&] {
        _sync->uncheckTask(task);
        return QList<Task>{task};
    });
}

quint64 TaskEdits::remove(const Task& task) {
    return _record(deleteAction(), {task}, [&] {
        _sync->deleteTask(task);
        return QList<Task>{task};
    });
}

quint64 TaskEdits::reorder(const QList<Task>& changed) {
    return _record(reorderAction(), changed, [&] {
        _sync->save(changed);
        return changed;
    });
}

quint64 TaskEdits::import(const QList<Task>& added) {
    return _record(importAction(), added, [&] {
        _sync->save(added);
        return added;
    });
}

quint64 TaskEdits::replace(const QList<Task>& changed) {
    return _record(replaceAction(), changed, [&] {
        _sync->save(changed);
        return changed;
    });
}

// Takes its arguments by value because they must last across the wait for the store. It bypasses
// _record, whose save callback has to finish at once.
QCoro::Task<quint64> TaskEdits::move(Task task, QString targetListId) {
    // Local copies, so that nothing after the co_await reads a member: this object may be gone by
    // then, and either pointer may have turned null.
    const QPointer<TodoSync> sync = _sync;
    const QPointer<TaskUndoStack> stack = _stack;
    if (!sync) {
        co_return quint64(0);
    }
    // Asked before the move, while the task is still in its source list.
    const bool writable = _writable(task.listId());
    const std::optional<Task> moved = co_await sync->moveTask(task, targetListId);
    if (!moved || !stack || !writable) {
        co_return quint64(0);
    }
    co_return stack->push(std::make_unique<MoveStep>(moveAction(), task, *moved));
}

// Notes every touched task as the store holds it before and after `save`, which gives the tasks
// it saved; the tasks that came out different make the step.
quint64 TaskEdits::_record(const QString& action, const QList<Task>& touched,
                           const std::function<QList<Task>()>& save) {
    if (!_sync) {
        return 0;
    }
    TodoSync& sync = *_sync;
    // Ids are resolved through currentListId on each call, so a task carrying an outdated list id
    // still finds its stored version, and the keys before and after the save agree.
    const auto stored = [&sync](const Task& task) {
        return sync.task(sync.currentListId(task.listId()), task.created());
    };
    QHash<TaskKey, std::optional<Task>> before;
    for (const Task& task : touched) {
        before.insert(taskKey(sync.currentListId(task.listId()), task.created()), stored(task));
    }
    // Only the first touched task's list is asked, so callers should pass tasks of one list. The
    // answer decides about the undo step alone; save runs either way.
    const bool writable = !touched.isEmpty() && _writable(touched.first().listId());
    const QList<Task> saved = save();
    if (!_stack || !writable) {
        return 0;
    }
    QList<StepChange> changes;
    QSet<TaskKey> seen;
    for (const Task& task : saved) {
        const TaskKey key = taskKey(sync.currentListId(task.listId()), task.created());
        // A task reported twice would otherwise enter the step twice with the same pair of
        // versions.
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        // Tasks saved beyond those touched are new: a check-off's follow-ups.
        const std::optional<Task> was = before.value(key);
        // Read back from the store, since what it holds after saving is what a later undo compares
        // against.
        const std::optional<Task> now = stored(task);
        if (!sameVersion(was, now)) {
            changes.append({was, now});
        }
    }
    // Pushing a step discards those that could be redone, so an edit that saved identical content
    // must not push one.
    if (changes.isEmpty()) {
        return 0;
    }
    return _stack->push(std::make_unique<ChangeStep>(action, std::move(changes)));
}

// Uses _sync unchecked, so callers test it first. A list the store does not know counts as not
// writable.
bool TaskEdits::_writable(const QString& listId) const {
    const std::optional<TodoList> list = _sync->list(_sync->currentListId(listId));
    return list && list->canWrite();
}

}  // namespace velmora
