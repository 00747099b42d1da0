// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QString>

#include "todo/features/tasks/task.h"

Q_DECLARE_LOGGING_CATEGORY(lcSync)

namespace velmora {

/// One task in a line of the debug trace: its key, name, stamp and the members sync decides on.
QString traced(const Task& task);
QString traced(const std::optional<Task>& task);
/// Which engine a trace line comes from: devices of one account share the user id.
QString tracedDevice(const void* state);

}  // namespace velmora
