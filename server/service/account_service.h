// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/model.h"
#include "server/service/sign_in_throttle.h"
#include "server/storage/store.h"

namespace velmora::server {

struct Credentials {
    std::string email;
    std::string password;
};

struct PasswordChange {
    std::string oldPassword;
    std::string newPassword;
};

inline constexpr std::int64_t millisPerDay = 24LL * 60 * 60 * 1000;
inline constexpr int defaultSessionDays = 90;

struct Session {
    std::string token;
    User user;
};

/// Accounts and bearer tokens. A token ends when it goes unused for the session lifetime.
class AccountService {
public:
    explicit AccountService(Store& store, int sessionDays = defaultSessionDays,
                            SignInThrottle::Clock throttleClock = SignInThrottle::steadyClock)
        : _store(store),
          _sessionLifetime(sessionDays * millisPerDay),
          _throttle(std::move(throttleClock)) {}

    /// Creates an account, or claims one made by sharing that has no password yet.
    Session registerAccount(const Credentials& credentials);
    /// Throws 429 "too_many_attempts" while the account or the address is backing off.
    Session login(const Credentials& credentials, const std::string& address);
    void logout(std::string_view token);
    /// Revokes every token of the user, the one of this request too.
    void logoutEverywhere(const std::string& userId);
    /// Sets a new password after checking the old one; every other session of the user ends.
    void changePassword(const std::string& userId, std::string_view token,
                        const PasswordChange& change, const std::string& address);
    /// The user id of a bearer token; throws 401 "invalid_token" when it is missing, unknown or
    /// unused for longer than the session lifetime.
    std::string authenticate(std::string_view token);
    User user(const std::string& userId);
    /// Drops the tokens that have ended.
    void dropEndedSessions();

private:
    Session openSession(StoreTxn& txn, User user);
    void checkThrottle(const std::string& email, const std::string& address);

    Store& _store;
    std::int64_t _sessionLifetime;
    SignInThrottle _throttle;
};

/// Makes an account with its default list "Todo"; used by sign-up and by sharing.
User createAccount(StoreTxn& txn, const std::string& email,
                   const std::optional<std::string>& passwordHash);

}  // namespace velmora::server
