// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/api/token_store.h"
#include "core/providers/provider.h"

namespace velmora {

/// The token store; the program must install one at start-up.
extern const Provider<std::shared_ptr<TokenStore>> tokenStoreProvider;
/// The server's base address; the program must install it at start-up.
extern const Provider<QString> apiBaseUrlProvider;

}  // namespace velmora
