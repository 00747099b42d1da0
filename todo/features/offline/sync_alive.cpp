// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sync_alive.h"

#include "todo/features/offline/todo_sync.h"

namespace velmora {

SyncAlive::SyncAlive(TodoSync* engine) : _engine(engine) {}

bool SyncAlive::open() const {
    // QPointer turns null once the engine is destroyed, so `_closed` is read only while it exists.
    return _engine && !_engine->_closed;
}

}  // namespace velmora
