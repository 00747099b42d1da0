// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/api_providers.h"

#include "core/base/errors.h"

namespace velmora {

// Defines the two values that server access depends on, with defaults that throw instead of
// inventing a value. An override must be in place before the first read, which otherwise ends in
// an UnimplementedError naming the provider.
const Provider<std::shared_ptr<TokenStore>> tokenStoreProvider(
    QStringLiteral("tokenStoreProvider"), [](Ref&) -> std::shared_ptr<TokenStore> {
        throw UnimplementedError(QStringLiteral("The app must override tokenStoreProvider."));
    });

// The return type is spelled out because a lambda that only throws would be deduced as returning
// void.
const Provider<QString> apiBaseUrlProvider(QStringLiteral("apiBaseUrlProvider"),
                                           [](Ref&) -> QString {
                                               throw UnimplementedError(QStringLiteral(
                                                   "The app must override apiBaseUrlProvider."));
                                           });

}  // namespace velmora
