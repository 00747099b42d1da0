// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "todo/features/tasks/task.h"

namespace velmora {

// Lets GoogleTest show a task as its JSON in failure messages.
inline void PrintTo(const Task& task, std::ostream* out) {
    *out << task.toJson().dump();
}

}  // namespace velmora
