// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tests/support/event_loop.h"

#include <QTest>

namespace velmora {

// Leaves the waiting to Qt Test, which processes events between checks of the condition.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace velmora
