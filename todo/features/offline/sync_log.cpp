// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sync_log.h"

// Debug lines trace the engine's decisions; off unless asked for (velmora.sync.debug=true).
Q_LOGGING_CATEGORY(lcSync, "velmora.sync", QtInfoMsg)

namespace velmora {

QString traced(const Task& task) {
    // An unset number prints as "-", which keeps it apart from 0.
    const auto text = [](const auto& value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    // One call fills all the places in a single pass, so a "%1" inside a task's name stays as
    // typed.
    return QStringLiteral("[%1/%2 \"%3\" m=%4 done=%5 prev=%6 next=%7%8]")
        .arg(task.listId(), QString::number(task.created()), task.name(), text(task.modified()),
             text(task.completed()), text(task.prev()), text(task.next()),
             task.deleted() ? QStringLiteral(" deleted") : QString());
}

QString tracedDevice(const void* state) {
    // Drops the low four bits and keeps the next twelve: 0x12345a0 gives "45a". Two engines can
    // share a tag.
    return QString::number(quintptr(state) >> 4 & 0xfff, 16);
}

QString traced(const std::optional<Task>& task) {
    return task ? traced(*task) : QStringLiteral("[none]");
}

}  // namespace velmora
