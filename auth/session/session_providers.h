// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "auth/session/auth_controller.h"
#include "auth/session/auth_repository.h"
#include "auth/session/user_cache.h"
#include "core/api/api_client.h"
#include "core/providers/provider.h"

namespace velmora {

/// The one HTTP client of the server; an invalid token signs the user out.
extern const Provider<std::shared_ptr<ApiClient>> apiClientProvider;
extern const Provider<std::shared_ptr<UserCache>> userCacheProvider;
extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
extern const NotifierProvider<AuthController> authProvider;

}  // namespace velmora
