// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace velmora {

/// Turns the event loop until `condition` holds or `timeoutMs` passes; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

}  // namespace velmora
