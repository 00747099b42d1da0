// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

#include "todo/features/shell/main_menu.h"
#include "todo/features/todo_api/todo_list.h"

namespace velmora {

class TaskUndoStack;
class TodoSync;

/// The task list page's own menu entries for `list`: "Find and replace" and "Import" when the
/// list may be edited, and "Export". Each opens its dialog over `screen` and does nothing after
/// it when the screen has gone meanwhile. An import and a find and replace are steps of `stack`,
/// offered for undo in their message.
QList<MainMenuItem> listCommands(QWidget* screen, TodoSync& sync, const TodoList& list,
                                 TaskUndoStack* stack = nullptr);

}  // namespace velmora
