// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "todo/features/tasks/task.h"

namespace velmora {

class TaskUndoStack;
class TodoSync;

/// The task changes a user makes, each saved through the store and kept as one step of the
/// undo stack. A change on a list the user may only view, or one that changes nothing, makes no
/// step. Each edit gives the number of its step (0 for none), for an "Undo" meant for it alone.
class TaskEdits {
public:
    TaskEdits(TodoSync& sync, TaskUndoStack* stack);

    /// The action names of the steps, as the "Undo ACTION" entries show them.
    static QString addAction();
    static QString editAction();
    static QString checkOffAction();
    static QString uncheckAction();
    static QString deleteAction();
    static QString moveAction();
    static QString reorderAction();
    static QString importAction();
    static QString replaceAction();

    /// A new task, or a copy.
    quint64 add(const Task& task);
    quint64 edit(const Task& edited);
    /// Checks the task off; a repeating task's follow-ups belong to the same step.
    quint64 checkOff(const Task& task);
    quint64 uncheck(const Task& task);
    quint64 remove(const Task& task);
    /// The tasks whose stored priority a drag rewrote.
    quint64 reorder(const QList<Task>& changed);
    quint64 import(const QList<Task>& added);
    /// The tasks a find and replace changed.
    quint64 replace(const QList<Task>& changed);
    /// Moves the task on the server (see `TodoSync::moveTask`, whose failures reach the caller).
    QCoro::Task<quint64> move(Task task, QString targetListId);

private:
    quint64 _record(const QString& action, const QList<Task>& touched,
                    const std::function<QList<Task>()>& save);
    bool _writable(const QString& listId) const;

    QPointer<TodoSync> _sync;
    QPointer<TaskUndoStack> _stack;
};

}  // namespace velmora
