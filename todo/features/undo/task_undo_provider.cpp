// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/undo/task_undo_provider.h"

#include "todo/features/offline/todo_sync_providers.h"

namespace velmora {

// Builds an undo stack for the engine it watches, or gives null while there is none; the stack
// gets a bare pointer and does not own the engine.
const Provider<std::shared_ptr<TaskUndoStack>> taskUndoStackProvider(
    QStringLiteral("taskUndoStackProvider"), [](Ref& ref) -> std::shared_ptr<TaskUndoStack> {
        const std::shared_ptr<TodoSync> sync = ref.watch(todoSyncProvider);
        if (!sync) {
            return nullptr;
        }
        return std::make_shared<TaskUndoStack>(sync.get());
    });

}  // namespace velmora
