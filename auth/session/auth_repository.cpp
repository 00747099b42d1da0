// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/session/auth_repository.h"

#include "core/api/api_exception.h"
#include "core/base/errors.h"

namespace velmora {

namespace {
// Exchanges credentials for a token and a user, and keeps both for the next start. login() and
// registerUser() differ only in path and share _store(); the two sign-outs share _signOut(), which
// forgets the local session whatever the server says. restoreSession() asks the server who the
// stored token belongs to and falls back on the cached user when no verdict comes. The token store
// and the user cache are written and cleared together by these paths.
Json credentials(const QString& email, const QString& password) {
    Json body = Json::object();
    body["email"] = toStdString(email);
    body["password"] = toStdString(password);
    return body;
}
}  // namespace

// A null userCache is replaced by a new UserCache, so the methods use _userCache without a test.
// The client and the token store have no such fallback and must not be null.
AuthRepository::AuthRepository(std::shared_ptr<ApiClient> client,
                               std::shared_ptr<TokenStore> tokenStore,
                               std::shared_ptr<UserCache> userCache,
                               std::chrono::milliseconds restoreTimeLimit)
    : _client(std::move(client)),
      _tokenStore(std::move(tokenStore)),
      _userCache(userCache ? std::move(userCache) : std::make_shared<UserCache>()),
      _restoreLimit(restoreTimeLimit) {}

QCoro::Task<User> AuthRepository::login(QString email, QString password) {
    auto reply =
        co_await _client->post(QStringLiteral("/v1/auth/login"), credentials(email, password));
    co_return co_await _store(std::move(reply));
}

QCoro::Task<User> AuthRepository::registerUser(QString email, QString password) {
    auto reply =
        co_await _client->post(QStringLiteral("/v1/auth/register"), credentials(email, password));
    co_return co_await _store(std::move(reply));
}

QCoro::Task<User> AuthRepository::_store(std::optional<Json> reply) {
    // A missing reply, one that is not an object and a token that is not a string all end in the
    // same error, before anything is stored.
    if (!reply || !reply->is_object() || !reply->contains("token") ||
        !(*reply)["token"].is_string()) {
        throw TypeError(QStringLiteral("The sign-in answer has no \"token\" string"));
    }
    co_await _tokenStore->write(toQString((*reply)["token"].get<std::string>()));
    if (!reply->contains("user") || !(*reply)["user"].is_object()) {
        throw TypeError(QStringLiteral("The sign-in answer has no \"user\" object"));
    }
    User user = User::fromJson((*reply)["user"], answerJson);
    _userCache->write(user);
    co_return user;
}

QCoro::Task<void> AuthRepository::_forget() {
    co_await _tokenStore->remove();
    _userCache->clear();
}

QCoro::Task<void> AuthRepository::logout() {
    co_await _signOut(QStringLiteral("/v1/auth/logout"));
}

QCoro::Task<void> AuthRepository::logoutEverywhere() {
    co_await _signOut(QStringLiteral("/v1/auth/logout-all"));
}

QCoro::Task<void> AuthRepository::_signOut(QString path) {
    // C++ does not allow co_await inside a catch block, so the exception is kept, _forget() runs
    // after it, and the caller still gets the error.
    std::exception_ptr failure;
    try {
        co_await _client->post(path);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await _forget();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<std::optional<User>> AuthRepository::restoreSession() {
    if (!(co_await _tokenStore->read())) {
        // Without a token no request is made, and a user left in the cache is dropped with it.
        _userCache->clear();
        co_return std::nullopt;
    }
    try {
        const auto reply = co_await _client->get(QStringLiteral("/v1/me"), _restoreLimit);
        User user = User::fromJson(reply.value_or(Json()), answerJson);
        _userCache->write(user);
        co_return user;
    } catch (const ApiException& e) {
        // Only 401 means the token was refused: it leaves the block and reaches _forget() below. A
        // 503, say, proves nothing about the token, so the token stays and the cached user is
        // returned.
        if (e.statusCode() != 401) {
            co_return _userCache->read();
        }
    } catch (const TimeoutException&) {
        co_return _userCache->read();
    }
    co_await _forget();
    co_return std::nullopt;
}

}  // namespace velmora
