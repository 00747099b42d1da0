// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "todo/features/tasks/repeating_tasks.h"
#include "todo/features/tasks/task.h"

namespace velmora {

/// The outcome of reading transfer text.
struct ImportResult {
    /// The tasks to add, in the order of the input.
    QList<Task> added;
    /// Input elements that gave no task.
    int skipped = 0;
    /// Added tasks whose name, notes or series had to be cut to the length limits.
    int shortened = 0;
};

/// The transfer text of a list's tasks: a compact JSON array of the live tasks by `created`.
QString exportTasks(const QList<Task>& tasks);

/// Reads transfer text (or hand-written JSON close to it) into new tasks of the list `listId`.
/// `exists` tells whether the list already holds a live task with a given id; `newId` gives a
/// fresh id. Fails with FormatException "Unrecognized data format" for text that is not a JSON
/// array of objects, and with a FormatException for a "priority" text that is not a number.
ImportResult parseImport(const QString& text, const TaskExists& exists, const QString& listId,
                         const NewTaskId& newId, const QDateTime& now);

/// The message of every import of text that is not a JSON array of task objects.
inline constexpr const char* kUnrecognizedDataFormat = "Unrecognized data format";

/// Deepest nesting of JSON accepted for import: far beyond any task, and shallow enough that
/// copying or writing a value never exhausts the stack.
inline constexpr int kMaxImportDepth = 64;

/// Largest field map of one imported task, in bytes of UTF-8 JSON.
inline constexpr qsizetype kMaxImportedFieldsBytes = 65'536;

}  // namespace velmora
