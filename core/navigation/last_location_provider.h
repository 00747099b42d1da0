// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/navigation/last_location.h"
#include "core/providers/provider.h"

namespace velmora {

// Gives everyone reading through one container the same LastLocation, built on first use.
extern const Provider<std::shared_ptr<LastLocation>> lastLocationProvider;

}  // namespace velmora
