/*
 * Registers accounts, checks passwords and issues bearer tokens. registerAccount and login both do
 * their password work outside the write transaction and end in openSession, which stores a hash of
 * the new token. Later requests bring the token itself, and authenticate and logout hash it again
 * to find its row.
 */
#include "server/service/account_service.h"

#include "server/api_error.h"
#include "server/crypto/secrets.h"
#include "server/rules/list_rules.h"
#include "server/rules/text_rules.h"

namespace velmora::server {
namespace {

ApiError invalidToken() {
    return ApiError(401, "invalid_token", "Your session has ended. Sign in again.");
}

ApiError invalidCredentials() {
    return ApiError(401, "invalid_credentials", "Wrong email or password.");
}

}  // namespace

// Runs inside the caller's transaction, so the user, the default list and the owner's membership
// appear together or not at all. The list and the membership carry the same version. A missing
// hash leaves an account that registerAccount can complete later.
User createAccount(StoreTxn& txn, const std::string& email,
                   const std::optional<std::string>& passwordHash) {
    const auto version = txn.nextVersion();
    User user{newId(), email, std::nullopt, passwordHash, newId()};
    txn.insertUser(user);
    txn.insertList(TodoList{user.defaultListId, user.id, std::string(defaultListName), version},
                   std::nullopt);
    txn.insertMember(user.defaultListId, user.id, ownerRole, version);
    return user;
}

Session AccountService::registerAccount(const Credentials& credentials) {
    const auto email = normaliseEmail(credentials.email);
    checkEmail(email);
    checkPassword(credentials.password);
    // Hashing takes a while; it runs before the write lock is taken.
    const auto hash = hashPassword(credentials.password);
    return _store.write([&](StoreTxn& txn) {
        auto user = txn.userByEmail(email);
        if (user && user->passwordHash) {
            throw ApiError(409, "email_taken", "An account with this email already exists.");
        }
        // The account made by sharing keeps its id, and with it the lists it was given; only the
        // password is added.
        if (user) {
            txn.setPasswordHash(user->id, hash);
            user->passwordHash = hash;
        } else {
            user = createAccount(txn, email, hash);
        }
        return openSession(txn, *user);
    });
}

Session AccountService::login(const Credentials& credentials) {
    const auto email = normaliseEmail(credentials.email);
    const auto found = _store.read([&](StoreTxn& txn) { return txn.userByEmail(email); });
    // Null stands for an unknown address as well as an account without a password, so both get the
    // same answer as a wrong password.
    const std::string* hash = found && found->passwordHash ? &*found->passwordHash : nullptr;
    if (!verifyPassword(hash, credentials.password)) {
        throw invalidCredentials();
    }
    return _store.write([&](StoreTxn& txn) {
        auto user = txn.userById(found->id);
        // The password was verified against an earlier read. If the account or its hash has
        // changed since, that result no longer counts.
        if (!user || user->passwordHash != found->passwordHash) {
            throw invalidCredentials();
        }
        return openSession(txn, *user);
    });
}

Session AccountService::openSession(StoreTxn& txn, User user) {
    auto token = newToken();
    // The plain token leaves only in the returned Session; the store gets its hash.
    txn.insertToken(tokenHash(token), user.id);
    return Session{std::move(token), std::move(user)};
}

void AccountService::logout(std::string_view token) {
    _store.write([&](StoreTxn& txn) { txn.deleteToken(tokenHash(token)); });
}

std::string AccountService::authenticate(std::string_view token) {
    if (token.empty()) {
        throw invalidToken();
    }
    auto userId = _store.read([&](StoreTxn& txn) { return txn.userIdForToken(tokenHash(token)); });
    if (!userId) {
        throw invalidToken();
    }
    return *userId;
}

User AccountService::user(const std::string& userId) {
    auto user = _store.read([&](StoreTxn& txn) { return txn.userById(userId); });
    if (!user) {
        throw invalidToken();
    }
    return *user;
}

}  // namespace velmora::server
