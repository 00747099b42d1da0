// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <chrono>
#include <memory>

#include "auth/session/user.h"
#include "auth/session/user_cache.h"
#include "core/api/api_client.h"
#include "core/api/token_store.h"

namespace velmora {

/// The server's sign-in endpoints, the stored token and the cached user.
class AuthRepository {
public:
    /// How long the session check at start may take before the cached user is used.
    static constexpr std::chrono::milliseconds restoreLimit{5000};

    AuthRepository(std::shared_ptr<ApiClient> client, std::shared_ptr<TokenStore> tokenStore,
                   std::shared_ptr<UserCache> userCache = std::make_shared<UserCache>(),
                   std::chrono::milliseconds restoreTimeLimit = restoreLimit);

    QCoro::Task<User> login(QString email, QString password);
    QCoro::Task<User> registerUser(QString email, QString password);
    /// Signs out on the server; the token and cached user go even when that fails.
    QCoro::Task<void> logout();
    /// Ends every session of the account on the server; the token and cached user go here even
    /// when that fails.
    QCoro::Task<void> logoutEverywhere();
    /// The user of the stored token, the cached user when the server is out of reach, or nothing.
    QCoro::Task<std::optional<User>> restoreSession();

private:
    QCoro::Task<User> _store(std::optional<Json> reply);
    QCoro::Task<void> _forget();
    QCoro::Task<void> _signOut(QString path);

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<TokenStore> _tokenStore;
    std::shared_ptr<UserCache> _userCache;
    std::chrono::milliseconds _restoreLimit;
};

}  // namespace velmora
