// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/providers/provider.h"
#include "todo/features/undo/task_undo_stack.h"

namespace velmora {

/// The undo stack of the current user's engine: a new, empty one with every new engine, so
/// signing out or in empties it; none while there is no engine.
extern const Provider<std::shared_ptr<TaskUndoStack>> taskUndoStackProvider;

}  // namespace velmora
