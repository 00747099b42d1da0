// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/platform_registry.h"

namespace velmora {

/// Registers the host's six platform services, in the order the library expects them.
void registerGeneratedPlugins(PlatformRegistry& registry);

}  // namespace velmora
