// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

namespace velmora {

class TodoSync;

/// Taken by a step of the sync engine before it waits: afterwards it tells whether the engine
/// still exists, and whether it is still open (neither destroyed nor closed). The step keeps it
/// in its own frame, so it can still be asked once the engine and its parts are gone.
class SyncAlive {
public:
    explicit SyncAlive(TodoSync* engine);
    explicit operator bool() const { return !_engine.isNull(); }
    bool open() const;

private:
    QPointer<TodoSync> _engine;
};

}  // namespace velmora
