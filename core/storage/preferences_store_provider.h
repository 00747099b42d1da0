// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/providers/provider.h"
#include "core/storage/key_value_store.h"

namespace velmora {

/// The device preferences opened at start-up, for the stores that need the shared instance
/// (the cache snapshots); in memory until start-up installs the device one.
extern const Provider<std::shared_ptr<KeyValueStore>> preferencesStoreProvider;

}  // namespace velmora
