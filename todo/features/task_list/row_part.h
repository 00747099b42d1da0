// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

#include "todo/features/tasks/task_group.h"

namespace velmora {

/// The painted parts of a task row and of a group heading that react to the mouse.
enum class RowPart {
    row,     // the whole row: "task-" + created, or "group-" + group name for a heading
    check,   // "check-" + created
    when,    // the date line, "when-" + created
    notes,   // "notes-" + created
    repeat,  // "repeat-" + created
    drag,    // "drag-" + created
    link,    // a link in the name; no key of its own
    count,   // a heading's count, "count-" + group name
    add,     // a heading's add button, "add-" + group name
};

/// The key of a part of a task row.
QString partKey(RowPart part, const Task& task);
/// The key of a part of a group heading.
QString partKey(RowPart part, TaskGroup group);

/// A key taken apart: the part, and the task's stamp or the group's name after the dash.
struct ParsedPartKey {
    RowPart part;
    bool heading;
    QString id;
};
std::optional<ParsedPartKey> parsePartKey(const QString& key);

}  // namespace velmora

Q_DECLARE_METATYPE(velmora::RowPart)
