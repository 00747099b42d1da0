// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "todo/features/todo_api/todo_list.h"

class QWidget;

namespace velmora {

/// The "Move to" dialog: one option per list ("move-to-" + list id), showing its name. Gives
/// the chosen list, or nothing when the dialog is closed otherwise.
QCoro::Task<std::optional<TodoList>> chooseMoveTarget(QWidget* parent, QList<TodoList> targets);

/// "Delete this task?" with the task's name and the buttons "Cancel" and "Delete"
/// ("confirm-delete-task"); true after "Delete".
QCoro::Task<bool> confirmDeleteTask(QWidget* parent, QString name);

/// "Discard this task?" (a new task) or "Discard your changes?" with the buttons "Keep editing"
/// ("keep-editing", the default) and "Discard" ("confirm-discard"); true after "Discard".
QCoro::Task<bool> confirmDiscard(QWidget* parent, bool isNew);

}  // namespace velmora
