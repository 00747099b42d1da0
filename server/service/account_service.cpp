// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/service/account_service.h"

#include "server/api_error.h"
#include "server/crypto/secrets.h"
#include "server/rules/list_rules.h"
#include "server/rules/text_rules.h"

namespace velmora::server {
namespace {

// Creates accounts, checks passwords and turns bearer tokens into user ids. Sign-up and sign-in
// both end in openSession, which stores only the token's hash and hands the plain token to the
// caller; authenticate later hashes what the client sends and looks that up. Login and
// changePassword share one throttle, which they ask before checking a password and tell about the
// outcome afterwards. Password hashing and checking stay outside write transactions, so login
// compares the account again inside its own.
ApiError invalidToken() {
    return ApiError(401, "invalid_token", "Your session has ended. Sign in again.");
}

ApiError invalidCredentials() {
    return ApiError(401, "invalid_credentials", "Wrong email or password.");
}

// Both divisions round up, so the client isn't told to come back too early: 60001 ms gives 61
// seconds and "2 minutes", and 1 ms gives 1 second and "1 minute".
ApiError tooManyAttempts(std::int64_t waitMillis) {
    const auto seconds = (waitMillis + 999) / 1000;
    const auto minutes = (seconds + 59) / 60;
    const auto message = "Too many attempts. Try again in " + std::to_string(minutes) +
                         (minutes == 1 ? " minute." : " minutes.");
    return ApiError(429, "too_many_attempts", message, Json{{"retryAfter", seconds}});
}

// Marking a token as used costs a write, so it is done at most this often per token.
constexpr std::int64_t tokenTouchMillis = 60 * 60 * 1000;

}  // namespace

// Runs inside the caller's transaction, so the account, its default list and the owner's
// membership appear together or not at all. The list's id is chosen with the user, because each
// row names the other. Without a password hash the account can't be signed in to until
// registerAccount claims it.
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
        // Only an account with a password counts as taken. One made by sharing is claimed instead
        // and keeps its id, and with it the lists already shared with that address.
        if (user && user->passwordHash) {
            throw ApiError(409, "email_taken", "An account with this email already exists.");
        }
        if (user) {
            txn.setPasswordHash(user->id, hash);
            user->passwordHash = hash;
        } else {
            user = createAccount(txn, email, hash);
        }
        return openSession(txn, *user);
    });
}

void AccountService::checkThrottle(const std::string& email, const std::string& address) {
    if (const auto wait = _throttle.waitMillis(email, address); wait > 0) {
        throw tooManyAttempts(wait);
    }
}

Session AccountService::login(const Credentials& credentials, const std::string& address) {
    const auto email = normaliseEmail(credentials.email);
    checkThrottle(email, address);
    const auto found = _store.read([&](StoreTxn& txn) { return txn.userByEmail(email); });
    // An unknown email and an account without a password both give a null hash and take the same
    // path as a wrong password, so the answer doesn't tell them apart. The code below needs a
    // false result for null, because it reads found->id.
    const std::string* hash = found && found->passwordHash ? &*found->passwordHash : nullptr;
    if (!verifyPassword(hash, credentials.password)) {
        _throttle.recordFailure(email, address);
        throw invalidCredentials();
    }
    _throttle.recordSuccess(email);
    return _store.write([&](StoreTxn& txn) {
        auto user = txn.userById(found->id);
        // The password was checked against an earlier read. If it was changed since then, the
        // hashes differ and no session opens, so a login with the old password can't slip in after
        // changePassword has ended the other sessions.
        if (!user || user->passwordHash != found->passwordHash) {
            throw invalidCredentials();
        }
        return openSession(txn, *user);
    });
}

Session AccountService::openSession(StoreTxn& txn, User user) {
    auto token = newToken();
    // The user id is read here, before the return statement moves the user away.
    txn.insertToken(tokenHash(token), user.id);
    return Session{std::move(token), std::move(user)};
}

void AccountService::logout(std::string_view token) {
    _store.write([&](StoreTxn& txn) { txn.deleteToken(tokenHash(token)); });
}

void AccountService::logoutEverywhere(const std::string& userId) {
    // The second argument names a token hash to spare; empty means none is kept, while
    // changePassword passes the hash of its own token.
    _store.write([&](StoreTxn& txn) { txn.deleteTokensOf(userId, {}); });
}

void AccountService::changePassword(const std::string& userId, std::string_view token,
                                    const PasswordChange& change, const std::string& address) {
    const auto found = user(userId);
    // Uses the same throttle records as login, so wrong guesses here also delay sign-ins for this
    // email and address, and the other way round.
    checkThrottle(found.email, address);
    const std::string* hash = found.passwordHash ? &*found.passwordHash : nullptr;
    if (!verifyPassword(hash, change.oldPassword)) {
        _throttle.recordFailure(found.email, address);
        throw ApiError(403, "wrong_password", "The current password is wrong.");
    }
    _throttle.recordSuccess(found.email);
    // Checked only once the old password has proved right, so a new password that breaks the rules
    // isn't counted as a failed attempt.
    checkPassword(change.newPassword);
    const auto newHash = hashPassword(change.newPassword);
    // The new hash and the end of the other sessions go in one transaction, so no old session
    // outlives the old password.
    _store.write([&](StoreTxn& txn) {
        txn.setPasswordHash(userId, newHash);
        txn.deleteTokensOf(userId, tokenHash(token));
    });
}

std::string AccountService::authenticate(std::string_view token) {
    if (token.empty()) {
        throw invalidToken();
    }
    const auto hash = tokenHash(token);
    std::int64_t now = 0;
    const auto use = _store.read([&](StoreTxn& txn) {
        now = txn.now();
        return txn.tokenUse(hash);
    });
    if (!use || now - use->lastUsedAt > _sessionLifetime) {
        throw invalidToken();
    }
    // The stored time can lag behind the real last use by up to an hour. A token used at 0 and
    // again after 59 minutes keeps the time 0, so its lifetime still runs from there.
    if (now - use->lastUsedAt > tokenTouchMillis) {
        _store.write([&](StoreTxn& txn) { txn.touchToken(hash); });
    }
    return use->userId;
}

void AccountService::dropEndedSessions() {
    // authenticate already refuses these tokens by their age, so this only clears storage and can
    // run at any time.
    _store.write([&](StoreTxn& txn) { txn.deleteTokensUnusedSince(txn.now() - _sessionLifetime); });
}

User AccountService::user(const std::string& userId) {
    auto user = _store.read([&](StoreTxn& txn) { return txn.userById(userId); });
    // A user that no longer exists is answered like an ended session, which sends the client back
    // to sign-in.
    if (!user) {
        throw invalidToken();
    }
    return *user;
}

}  // namespace velmora::server
