#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/model.h"
#include "server/storage/store.h"

namespace velmora::server {

struct Credentials {
    std::string email;
    std::string password;
};

struct Session {
    std::string token;
    User user;
};

/// Accounts and bearer tokens.
class AccountService {
public:
    explicit AccountService(Store& store) : _store(store) {}

    /// Creates an account, or claims one made by sharing that has no password yet.
    Session registerAccount(const Credentials& credentials);
    Session login(const Credentials& credentials);
    void logout(std::string_view token);
    /// The user id of a bearer token; throws 401 "invalid_token" when it is missing or unknown.
    std::string authenticate(std::string_view token);
    User user(const std::string& userId);

private:
    Session openSession(StoreTxn& txn, User user);

    Store& _store;
};

/// Makes an account with its default list "Todo"; used by sign-up and by sharing.
User createAccount(StoreTxn& txn, const std::string& email,
                   const std::optional<std::string>& passwordHash);

}  // namespace velmora::server
