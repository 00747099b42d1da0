// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/session/session_providers.h"

#include "core/api/api_providers.h"

namespace velmora {

// Wires the session objects together: the repository is built from the HTTP client, the token
// store and the user cache, and the client reports back to the auth notifier through a callback.
const Provider<std::shared_ptr<ApiClient>> apiClientProvider(
    QStringLiteral("apiClientProvider"), [](Ref& ref) {
        // The callback is kept by the client after this builder returns, so it captures the
        // container's address, not `ref`. The container must outlive every call of it.
        ProviderContainer* container = &ref.container();
        return std::make_shared<ApiClient>(
            ref.watch(apiBaseUrlProvider), ref.watch(tokenStoreProvider),
            [container] { container->notifier(authProvider).sessionExpired(); });
    });

const Provider<std::shared_ptr<UserCache>> userCacheProvider(
    QStringLiteral("userCacheProvider"), [](Ref&) { return std::make_shared<UserCache>(); });

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    QStringLiteral("authRepositoryProvider"), [](Ref& ref) {
        return std::make_shared<AuthRepository>(ref.watch(apiClientProvider),
                                                ref.watch(tokenStoreProvider),
                                                ref.watch(userCacheProvider));
    });

const NotifierProvider<AuthController> authProvider(QStringLiteral("authProvider"));

}  // namespace velmora
