// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/session/auth_controller.h"

#include <QTimer>

#include "auth/auth_log.h"
#include "auth/session/session_providers.h"
#include "core/api/api_base_url.h"
#include "core/api/server_address.h"

namespace velmora {

AuthController::AuthController() : _alive(std::make_shared<bool>(true)) {}

AuthController::~AuthController() {
    _alive.reset();
}

AuthState AuthController::build() {
    std::weak_ptr<bool> alive = _alive;
    // Restoring reads providers and may set the state, so it never runs inside build.
    QTimer::singleShot(0, [this, alive] {
        if (!alive.expired()) {
            restoreSession();
        }
    });
    return AuthState::unknown();
}

QCoro::Task<void> AuthController::restoreSession() {
    std::weak_ptr<bool> alive = _alive;
    std::optional<User> user;
    try {
        user = co_await ref().read(authRepositoryProvider)->restoreSession();
    } catch (const std::exception& e) {
        // A malformed answer must not leave the splash page waiting for good.
        qCWarning(lcAuth) << "the stored session could not be checked:" << e.what();
    }
    if (alive.expired()) {
        co_return;
    }
    setState(user ? AuthState::signedIn(*user) : AuthState::signedOut());
}

QCoro::Task<void> AuthController::login(QString email, QString password) {
    std::weak_ptr<bool> alive = _alive;
    User user = co_await ref().read(authRepositoryProvider)->login(email, password);
    if (!alive.expired()) {
        setState(AuthState::signedIn(user));
    }
}

QCoro::Task<void> AuthController::registerUser(QString email, QString password) {
    std::weak_ptr<bool> alive = _alive;
    User user = co_await ref().read(authRepositoryProvider)->registerUser(email, password);
    if (!alive.expired()) {
        setState(AuthState::signedIn(user));
    }
}

QCoro::Task<void> AuthController::logout() {
    co_await _signOut(false);
}

QCoro::Task<void> AuthController::logoutEverywhere() {
    co_await _signOut(true);
}

QCoro::Task<void> AuthController::_signOut(bool everywhere) {
    std::weak_ptr<bool> alive = _alive;
    try {
        auto repository = ref().read(authRepositoryProvider);
        if (everywhere) {
            co_await repository->logoutEverywhere();
        } else {
            co_await repository->logout();
        }
    } catch (const std::exception& e) {
        qCInfo(lcAuth) << "signing out on the server failed:" << e.what();
    }
    if (!alive.expired()) {
        setState(AuthState::signedOut());
    }
}

void AuthController::continueAsGuest() {
    setState(AuthState::guest());
}

QCoro::Task<void> AuthController::useServer(QString baseUrl) {
    std::weak_ptr<bool> alive = _alive;
    const QString checked = checkApiBaseUrl(baseUrl);
    if (state().status == AuthStatus::SignedIn) {
        co_await logout();
    }
    if (!alive.expired()) {
        ref().notifier(serverAddressProvider).choose(checked);
    }
}

void AuthController::sessionExpired() {
    setState(AuthState::signedOut(true));
}

}  // namespace velmora
