// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/linked_text.h"
#include "todo/features/preferences/date_style.h"
#include "todo/features/tasks/repeating_tasks.h"
#include "todo/features/tasks/task.h"

namespace velmora {

/// What the user picked in a task's details sheet.
enum class DetailsAction { edit, copy, move, remove };

/// The action's key name: "edit", "copy", "move" or "delete".
QString nameOf(DetailsAction action);

/// Shows the task's details in a modal sheet rising from the bottom of `parent`'s window and
/// gives the chosen action, or nothing when the sheet is dismissed. `history` is newest first.
QCoro::Task<std::optional<DetailsAction>> showTaskDetails(QWidget* parent, LinkOpener opener,
                                                          bool moveAllowed, bool writeAllowed,
                                                          std::optional<DateStyle> dateStyle,
                                                          QList<HistoryEntry> history,
                                                          QDateTime now, Task task);

}  // namespace velmora
