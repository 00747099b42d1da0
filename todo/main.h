// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <memory>
#include <vector>

#include "core/api/server_address.h"
#include "core/api/token_store.h"
#include "core/providers/provider_container.h"
#include "core/storage/key_value_store.h"
#include "core/widgets/app_engine.h"

namespace velmora {

/// Entry of the application library: opens the device preferences, builds the stores that
/// live over them and over the secure storage, and hands the root view to `engine`; when the
/// preferences cannot be opened, it hands over a page that says so instead.
QCoro::Task<void> main(AppEngine& engine);

/// The device preferences from the host, or in memory when the host has none. Throws
/// StorageException when the host's cannot be opened.
QCoro::Task<std::shared_ptr<KeyValueStore>> openPreferences(const PlatformRegistry& registry);

/// The token store over the host's secure storage; in memory when the host offers none.
std::shared_ptr<TokenStore> makeTokenStore(const PlatformRegistry& registry);

/// The server addresses over the device preferences, with the host's "--server" for this run.
/// Throws FormatException when that address is not usable.
std::shared_ptr<ServerAddressStore> makeServerAddresses(std::shared_ptr<KeyValueStore> preferences,
                                                        const PlatformRegistry& registry);

/// The values the program installs in place of providers that have no usable default.
std::vector<ProviderOverride> appOverrides(std::shared_ptr<TokenStore> tokenStore,
                                           std::shared_ptr<KeyValueStore> preferences,
                                           const PlatformRegistry& registry,
                                           std::shared_ptr<ServerAddressStore> servers);

/// The provider scope with `overrides` around the root view.
std::unique_ptr<QWidget> createAppScope(std::vector<ProviderOverride> overrides);

}  // namespace velmora
